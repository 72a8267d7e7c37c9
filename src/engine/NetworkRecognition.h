#pragma once

#include "platform/NetworkFingerprint.h"

#include <QList>
#include <QString>

#include <optional>

namespace quillon {

class IniFile;
class Platform;

// The network seen on one adapter and the profile that belongs to it.
struct RecognizedNetwork {
    QString settingId;
    NetworkFingerprint seen;
    std::optional<int> profile; // the section's number; nullopt when no profile knows it
    QString profileName;
};

// Which profile belongs to the network each adapter is on. Only adapters that a profile with
// networks applies to are looked at (reading a fingerprint may ask the network), in profile
// order; the first profile that knows the network wins.
class NetworkRecognition {
public:
    explicit NetworkRecognition(Platform& platform) : platform_(platform) { }

    // Empty where the machine cannot tell networks apart. Throws PlatformError when the
    // adapters cannot be read.
    QList<RecognizedNetwork> Recognize(const IniFile& ini) const;
    // The fingerprint of the adapter a profile applies to; nullopt when it has none there now
    // (no adapter, or nothing that identifies its network).
    std::optional<NetworkFingerprint> NetworkOfProfile(const IniFile& ini,
                                                       const QString& section) const;

private:
    Platform& platform_;
};

} // namespace quillon
