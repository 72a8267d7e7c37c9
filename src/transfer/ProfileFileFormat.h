#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quillon {

// The sections of a profile file (an export, or a profile an administrator provides).
inline const QString kFormatSection = QStringLiteral("Quillon");
inline const QString kAdapterSection = QStringLiteral("Adapter");
inline const QString kProfileSection = QStringLiteral("Profile");
inline const QString kProfileFileFormat = QStringLiteral("1");
inline const QString kFormatKey = QStringLiteral("Format");
inline const QString kAdapterNameKey = QStringLiteral("Name");
inline const QString kAdapterMacKey = QStringLiteral("MACAddress");

enum class ValueKind {
    Text,
    Format,
    Boolean,
    Seconds,
    AddressesWithMasks,
    Addresses,
    HostName,
    DomainName,
    Workgroup,
    HardwareAddress,
    Ipv6Method,
    Ipv6Entries, // address/prefix length|...
    Ipv6Address, // one, or empty for none
    Ipv6Addresses,
    Metric,
};

struct ProfileFileKey {
    QString section;
    QString key;
    ValueKind kind;
    QString meaning; // the comment an export writes about it
};

// Every key a profile file may hold, in the order an export explains them.
const QList<ProfileFileKey>& ProfileFileKeys();

// section in lower case; the key in any case. Nothing when the section has no such key.
std::optional<ValueKind> KindOfKey(const QString& section, const QString& key);
bool IsProfileFileSection(const QString& lowerCaseSection);

} // namespace quillon
