/*
 * Links profiles to networks by way of the adapter: a profile names its adapter, and the adapter's
 * fingerprint tells the network it is on. Recognize goes through the profile sections and compares
 * the fingerprints with the networks stored there, while NetworkOfProfile returns the fingerprint
 * for one section without comparing it. Neither keeps anything between calls.
 */
#include "engine/NetworkRecognition.h"

#include "engine/KnownNetworks.h"
#include "platform/Platform.h"
#include "settings/AdapterEntry.h"
#include "settings/Profile.h"

#include <algorithm>

namespace quillon {

namespace {

// Sections "0" to "5".
constexpr int kProfileCount = 6;

QString AdapterOfProfile(const IniFile& ini, const QString& section)
{
    return ReadProfileAdapter(ini, LoadProfile(ini, section, ProfileReader::Activation)).settingId;
}

bool HasAdapter(const AdapterConfigList& configs, const QString& settingId)
{
    return std::any_of(configs.begin(), configs.end(),
                       [&](const auto& config) { return config->SettingID() == settingId; });
}

} // namespace

QList<RecognizedNetwork> NetworkRecognition::Recognize(const IniFile& ini) const
{
    QList<RecognizedNetwork> seen;
    NetworkFingerprintReader* reader = platform_.fingerprints();
    if (!reader)
        return seen;
    const AdapterConfigList configs = platform_.adapters().Connect();
    for (int number = 0; number < kProfileCount; ++number) {
        const QString section = QString::number(number);
        const QList<NetworkFingerprint> known = ReadProfileNetworks(ini, section);
        const QString settingId = AdapterOfProfile(ini, section);
        if (known.isEmpty() || settingId.isEmpty() || !HasAdapter(configs, settingId))
            continue;
        auto adapter = std::find_if(seen.begin(), seen.end(), [&](const RecognizedNetwork& entry) {
            return entry.settingId == settingId;
        });
        if (adapter == seen.end()) {
            // Read once per adapter and reused: if profiles 0 and 3 share an adapter, the second
            // finds this entry and causes no further reading.
            seen.append({settingId, reader->ReadFingerprint(settingId), std::nullopt, {}});
            // Appending may move the list's storage and make older iterators invalid, so the
            // iterator is taken again.
            adapter = seen.end() - 1;
        }
        const bool belongs = std::any_of(known.begin(), known.end(), [&](const auto& network) {
            return SameNetwork(network, adapter->seen);
        });
        // An entry already claimed keeps its lower profile number; one that no profile claims is
        // still returned, without a profile.
        if (belongs && !adapter->profile) {
            adapter->profile = number;
            adapter->profileName = ReadProfileName(ini, section);
        }
    }
    return seen;
}

std::optional<NetworkFingerprint> NetworkRecognition::NetworkOfProfile(const IniFile& ini,
                                                                       const QString& section) const
{
    NetworkFingerprintReader* reader = platform_.fingerprints();
    const QString settingId = AdapterOfProfile(ini, section);
    // The tests run left to right, so the adapters are connected to only when there is a reader
    // and the profile names an adapter.
    if (!reader || settingId.isEmpty() || !HasAdapter(platform_.adapters().Connect(), settingId))
        return std::nullopt;
    const NetworkFingerprint network = reader->ReadFingerprint(settingId);
    if (network.unidentified())
        return std::nullopt;
    return network;
}

} // namespace quillon
