#include "settings/AdapterEntry.h"

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

namespace quillon {

namespace {

const QString kDevicePrefix = QStringLiteral("Device");

// "[00000007] ": the bracketed number in eight digits and a space.
constexpr int kCaptionIndexDigits = 8;
constexpr int kCaptionIndexLength = kCaptionIndexDigits + 3;

// A hand-edited count must not make us build millions of empty entries.
constexpr int kMaxAdapterEntries = 4096;

// The position n of a section named exactly "Device" + n, or -1.
int DevicePosition(const QString& sectionName)
{
    if (!sectionName.startsWith(kDevicePrefix, Qt::CaseInsensitive))
        return -1;
    const QString digits = sectionName.mid(kDevicePrefix.size());
    bool ok = false;
    const int position = digits.toInt(&ok);
    return ok && position >= 0 && QString::number(position) == digits ? position : -1;
}

} // namespace

QString AdapterCaption(std::uint32_t index, const QString& description)
{
    return QStringLiteral("[%1] ").arg(index, kCaptionIndexDigits, 10, QLatin1Char('0'))
        + description;
}

QString CaptionWithoutIndex(const QString& caption)
{
    return caption.mid(kCaptionIndexLength);
}

QString AdapterSection(int position)
{
    return kDevicePrefix + QString::number(position);
}

QString AdapterSection(const QString& deviceId)
{
    return kDevicePrefix + deviceId;
}

QList<AdapterEntry> ReadAdapterTable(const IniFile& ini)
{
    const int count = std::min(ReadIntegerSetting(ini, SettingKey::Devices), kMaxAdapterEntries);
    QList<AdapterEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.append(ReadAdapterEntry(ini, AdapterSection(i)));
    return entries;
}

AdapterEntry ReadAdapterEntry(const IniFile& ini, const QString& section)
{
    const auto text = [&](const char* key) {
        return ini.readString(section, QLatin1String(key), {});
    };
    return {text("Caption"), text("MACAddress"), text("ServiceName"), text("SettingID")};
}

void WriteAdapterTable(IniFile& ini, const QList<AdapterEntry>& entries)
{
    IniBatch batch(ini);
    const int oldCount = ReadIntegerSetting(ini, SettingKey::Devices);
    // Device0 .. Device<oldCount>: one more than were counted, which also clears an entry left
    // by a refresh that was cut short. Found by name, so a huge count costs nothing.
    if (oldCount >= 0) {
        for (const QString& name : ini.sectionNames()) {
            const int position = DevicePosition(name);
            if (position >= 0 && position <= oldCount)
                ini.eraseSection(name);
        }
    }
    for (int i = 0; i < entries.size(); ++i) {
        const QString section = AdapterSection(i);
        ini.writeString(section, QStringLiteral("Caption"), entries[i].caption);
        ini.writeString(section, QStringLiteral("MACAddress"), entries[i].macAddress);
        ini.writeString(section, QStringLiteral("ServiceName"), entries[i].serviceName);
        ini.writeString(section, QStringLiteral("SettingID"), entries[i].settingId);
    }
    WriteIntegerSetting(ini, SettingKey::Devices, int(entries.size()));
    batch.commit();
}

} // namespace quillon
