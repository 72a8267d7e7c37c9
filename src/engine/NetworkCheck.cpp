/*
 * Reads and writes a profile's network check settings, and runs the check itself. CheckNetwork
 * first gathers the addresses to ask from the adapter's state, then hands them to a worker thread
 * that puts the questions one after another, while the calling thread keeps handling events. The
 * worker returns the first failure as text, and the calling thread alone shows it on the result
 * row.
 */
#include "engine/NetworkCheck.h"

#include "engine/ActivationProgress.h"
#include "engine/Scripts.h"
#include "groups/ProfileGroupTable.h"
#include "lang/LangText.h"
#include "platform/Platform.h"
#include "rollback/MachineSnapshot.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <algorithm>
#include <future>

namespace quillon {

namespace {

// Each limit holds for a single question. With one gateway, two DNS servers and a connection, the
// limits add up to 3 + 3 + 3 + 5 = 14 seconds.
constexpr int kGatewayMs = 3000;
constexpr int kDnsServerMs = 3000;
constexpr int kConnectionMs = 5000;
constexpr int kEventsMs = 20;

const QString kProfileKey = QLatin1String(GroupRowOf(ResultRow::NetworkCheck).tickKey);
const QString kHostKey = QLatin1String(GroupRowOf(ResultRow::NetworkCheck).valueKeys[0]);

// What is asked, read on this thread, so that the worker only talks to the network.
struct Questions {
    QString settingId;
    QStringList gateways; // IPv4's, then IPv6's
    QStringList dnsServers;
    NetworkCheckChoice choice;
};

// The gateway traffic takes: that of the default route of the lowest metric.
void AddGateway(const std::vector<IpGateway>& gateways, QStringList& asked)
{
    // Of equal metrics the first listed wins: with 25, 10 and 10 the second gateway is asked. An
    // adapter without a gateway adds nothing, so that question is left out rather than failed.
    const auto lowest = std::min_element(
        gateways.begin(), gateways.end(),
        [](const IpGateway& a, const IpGateway& b) { return a.metric < b.metric; });
    if (lowest != gateways.end())
        asked.append(lowest->address);
}

Questions QuestionsFor(Platform& platform, const QString& settingId,
                       const NetworkCheckChoice& choice)
{
    const auto adapter = FindAdapter(platform, settingId);
    const AdapterState state = adapter->ReadState();
    Questions questions{settingId, {}, state.dnsServers.value_or(QStringList()), choice};
    AddGateway(state.gateways, questions.gateways);
    if (choice.ipv6 && state.ipv6) {
        AddGateway(state.ipv6->gateways, questions.gateways);
        questions.dnsServers.append(state.ipv6->dnsServers);
    }
    return questions;
}

// The first question not answered, in the current language; nullopt when all were.
std::optional<QString> Ask(NetworkProbe& probe, const Questions& q)
{
    // The questions go from the gateway outwards and stop at the first failure, so a dead gateway
    // is named instead of the servers that may lie behind it.
    for (const QString& gateway : q.gateways)
        if (!probe.GatewayAnswers(q.settingId, gateway, kGatewayMs))
            return LangText(Text::GatewayNoAnswer).arg(gateway);
    for (const QString& server : q.dnsServers)
        if (!probe.DnsServerAnswers(server, kDnsServerMs))
            return LangText(Text::DnsServerNoAnswer).arg(server);
    if (!q.choice.host.isEmpty() && !probe.AcceptsTcp(q.choice.host, q.choice.port, kConnectionMs))
        return LangText(Text::NoConnectionTo)
            .arg(q.choice.host + QLatin1Char(':') + QString::number(q.choice.port));
    return std::nullopt;
}

} // namespace

ProfileNetworkCheck ReadProfileNetworkCheck(const IniFile& ini, const QString& section)
{
    return {ini.readBool(section, kProfileKey, false),
            ini.readString(section, kHostKey, QString())};
}

void WriteProfileNetworkCheck(IniFile& ini, const QString& section,
                              const ProfileNetworkCheck& check)
{
    // A profile that never had the check keeps its section as it was.
    const ProfileNetworkCheck stored = ReadProfileNetworkCheck(ini, section);
    IniBatch batch(ini);
    if (check.ticked != stored.ticked)
        ini.writeBool(section, kProfileKey, check.ticked);
    if (check.target.trimmed() != stored.target)
        ini.writeString(section, kHostKey, check.target.trimmed());
    batch.commit();
}

NetworkCheckChoice ReadNetworkCheckChoice(const IniFile& ini, const QString& section)
{
    NetworkCheckChoice choice;
    const ProfileNetworkCheck own = ReadProfileNetworkCheck(ini, section);
    choice.enabled = own.ticked || ReadBoolSetting(ini, SettingKey::NetworkCheck);
    const QString target = own.target.trimmed();
    // Split at the last colon: "intranet:8080" gives the host "intranet" and port 8080. With
    // ":80", "intranet" or "intranet:70000" the host stays empty, and Ask then tries no
    // connection.
    const qsizetype colon = target.lastIndexOf(QLatin1Char(':'));
    bool number = false;
    const uint port = colon > 0 ? target.mid(colon + 1).toUInt(&number) : 0;
    if (number && port >= 1 && port <= 65535) {
        choice.host = target.left(colon);
        choice.port = static_cast<quint16>(port);
    }
    return choice;
}

bool CheckNetwork(Platform& platform, ActivationProgress& progress, const QString& settingId,
                  const NetworkCheckChoice& choice)
{
    progress.ShowResult(ResultRow::NetworkCheck, StepCode::UnderWay);
    NetworkProbe* probe = platform.networkProbe();
    if (!probe) {
        progress.ShowFailure(ResultRow::NetworkCheck, LangText(Text::NotAvailableHere));
        return false;
    }
    const Questions questions = QuestionsFor(platform, settingId, choice);
    // The worker uses questions by reference. The future is declared after it and so destroyed
    // first, and the destructor of a std::async future waits for the worker; the reference
    // therefore holds even if the loop below is left by an exception.
    std::future<std::optional<QString>> answer =
        std::async(std::launch::async, [probe, &questions] { return Ask(*probe, questions); });
    // Waiting in get() at once would block this thread until the last answer; polling leaves room
    // to handle events in between.
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        WaitWithMessages(kEventsMs);
    // An exception thrown in the worker is rethrown here, on the calling thread.
    const std::optional<QString> failure = answer.get();
    if (failure) {
        progress.ShowFailure(ResultRow::NetworkCheck, *failure);
        return false;
    }
    progress.ShowResult(ResultRow::NetworkCheck, StepCode::Done);
    return true;
}

} // namespace quillon
