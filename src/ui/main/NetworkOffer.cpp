/*
 * Turns a finished activation into at most one question and stores the answer in the settings
 * file. The tests run from the cheapest to the dearest: the outcome first, then the stored
 * settings, then the lookup of the network itself. The dialog opens only once all of them have
 * passed.
 */
#include "ui/main/NetworkOffer.h"

#include "engine/Activation.h"
#include "engine/ActivationView.h"
#include "engine/KnownNetworks.h"
#include "engine/NetworkRecognition.h"
#include "lang/LangText.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsPath.h"

#include <QMessageBox>
#include <QWidget>

#include <algorithm>

namespace quillon {

namespace {

constexpr int kProfileCount = 6;

bool SomeProfileKnows(const IniFile& ini, const NetworkFingerprint& network)
{
    // Profile sections are named by their number as text, here "0" to "5".
    for (int number = 0; number < kProfileCount; ++number) {
        const QList<NetworkFingerprint> known = ReadProfileNetworks(ini, QString::number(number));
        if (std::any_of(known.begin(), known.end(),
                        [&](const auto& entry) { return SameNetwork(entry, network); }))
            return true;
    }
    return false;
}

} // namespace

NetworkOffer::NetworkOffer(Platform& platform, QWidget& window)
    : platform_(platform), window_(window)
{
}

void NetworkOffer::AfterActivation(const ActivationState& state, const ActivationOutcome& outcome)
{
    if (outcome.hadError || outcome.cancelled || state.Restored || state.NetworkCheckFailed)
        return;
    const QString& section = outcome.section;
    IniFile ini(SettingsPath());
    if (!ReadBoolSetting(ini, SettingKey::RecognizeNetworks) || ReadNetworkOffered(ini, section)
        || !ReadProfileNetworks(ini, section).isEmpty())
        return;
    // The result may be empty, so it is tested before `*network` is read.
    const auto network = NetworkRecognition(platform_).NetworkOfProfile(ini, section);
    if (!network || SomeProfileKnows(ini, *network))
        return;
    const QString name = ReadProfileName(ini, section);
    const auto answer = QMessageBox::question(&window_, LangText(Text::RememberThisNetwork), LangText(Text::RememberThisNetworkQuestion).arg(name));
    IniBatch batch(ini);
    // Written before the answer is looked at: a No uses up the offer for this profile just as a
    // Yes does.
    WriteNetworkOffered(ini, section);
    if (answer == QMessageBox::Yes)
        RememberProfileNetwork(ini, section, *network);
    batch.commit();
}

} // namespace quillon
