/*
 * Compares the network seen on each recognised adapter with the one seen there last, and emits a
 * signal when a profile's network is newly there. SettledLinkChecks decides when to look. What was
 * seen and when an arrival was last told are kept per adapter in memory, so an adapter already on
 * a known network at the first check counts as arriving.
 */
#include "engine/NetworkArrivalWatch.h"

#include "engine/NetworkRecognition.h"
#include "engine/ProfileMatcher.h"
#include "platform/Platform.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <exception>

namespace quillon {

namespace {

// What tells the network apart; a new lease or a resolved router address is no new arrival.
QString Identity(const NetworkFingerprint& seen)
{
    NetworkFingerprint identity;
    identity.gateway = seen.gateway;
    identity.gatewayMac = seen.gatewayMac;
    identity.router6Mac = seen.router6Mac;
    identity.ssid = seen.ssid;
    return identity.unidentified() ? QString() : NetworkToText(identity);
}

} // namespace

NetworkArrivalWatch::NetworkArrivalWatch(Platform& platform, QString settingsPath,
                                         std::function<bool()> activationUnderWay, QObject* parent)
    : QObject(parent),
      platform_(platform),
      settingsPath_(std::move(settingsPath)),
      checks_(platform, kSettleMs, std::move(activationUnderWay), [this] { Check(); })
{
}

NetworkArrivalWatch::~NetworkArrivalWatch() = default;

void NetworkArrivalWatch::Start()
{
    checks_.Start([](const QString& reason) {
        // The tray's own watch says so; arrivals are then only looked for at start.
        qWarning("Quillon: arrivals at known networks go unseen: %s", qPrintable(reason));
    });
}

void NetworkArrivalWatch::Check()
{
    try {
        CheckNetworks();
    } catch (const std::exception& error) {
        qWarning("Quillon: the networks here cannot be read: %s", error.what());
    }
}

void NetworkArrivalWatch::CheckNetworks()
{
    const IniFile ini(settingsPath_);
    if (!ReadBoolSetting(ini, SettingKey::RecognizeNetworks))
        return;
    for (const RecognizedNetwork& network : NetworkRecognition(platform_).Recognize(ini)) {
        const QString identity = Identity(network.seen);
        // An adapter without an entry yields a null string, which equals the empty identity:
        // starting out without a network is no change.
        if (networkSeen_.value(network.settingId) == identity)
            continue;
        // Stored before the tests below, so an arrival that one of them drops is not told later
        // while the adapter stays there.
        networkSeen_[network.settingId] = identity;
        if (!network.profile)
            continue;
        const auto last = lastArrival_.constFind(network.settingId);
        if (last != lastArrival_.cend() && last->elapsed() < kFlapMs)
            continue;
        const ArrivalAction action = ReadArrivalAction(ini, QString::number(*network.profile));
        if (action == ArrivalAction::Nothing || ProfileIsInEffect(ini, *network.profile))
            continue;
        // Only a told arrival starts the minute: after one at 0 s, a return at 40 s is dropped and
        // one at 70 s is told.
        lastArrival_[network.settingId].start();
        emit arrived(*network.profile, network.profileName, action);
    }
}

bool NetworkArrivalWatch::ProfileIsInEffect(const IniFile& ini, int profile) const
{
    const ProfileMatcher::Result live = ProfileMatcher(platform_).Check(ini);
    return live.match && live.match->profile == profile;
}

} // namespace quillon
