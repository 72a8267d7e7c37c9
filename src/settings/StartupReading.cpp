#include "settings/StartupReading.h"

#include "settings/AddressLists.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

namespace quillon {

namespace {

const QString kLegacySection = QStringLiteral("1");

// The values of prefix1 .. prefix4 joined with ".", as the old file kept one octet a key.
QString JoinedOctets(const IniFile& ini, const QString& prefix)
{
    // Absent keys count as empty, so four missing octets give "...", the form UnlessEmptyRow looks
    // for.
    QStringList octets;
    for (int i = 1; i <= 4; ++i)
        octets.append(ini.readString(kLegacySection, prefix + QString::number(i), {}));
    return octets.join(QLatin1Char('.'));
}

QString Value(const IniFile& ini, const char* key)
{
    return ini.readString(kLegacySection, QLatin1String(key), {});
}

bool Has(const IniFile& ini, const char* key)
{
    return ini.valueExists(kLegacySection, QLatin1String(key));
}

// Compares the whole list, so only a list whose single entry is empty becomes an empty text.
QString UnlessEmptyRow(const QString& list, const char* emptyRow)
{
    return list == QLatin1String(emptyRow) ? QString() : list;
}

} // namespace

void MigrateLegacyKeys(IniFile& ini)
{
    if (!Has(ini, "IP1"))
        return;
    QString ipList = JoinedOctets(ini, QStringLiteral("IP")) + ':'
        + JoinedOctets(ini, QStringLiteral("Sub")) + '|';
    if (Has(ini, "2IP"))
        ipList += Value(ini, "2IP") + ':' + Value(ini, "2Sub") + '|';
    if (Has(ini, "3IP"))
        ipList += Value(ini, "3IP") + ':' + Value(ini, "3Sub") + '|';
    const QString gatewayList = JoinedOctets(ini, QStringLiteral("Gate")) + '|';
    QString dnsList = JoinedOctets(ini, QStringLiteral("DNSP")) + '|';
    if (!Value(ini, "DNSA1").isEmpty())
        dnsList += JoinedOctets(ini, QStringLiteral("DNSA")) + '|';
    for (const char* key : {"DNS3", "DNS4"}) {
        if (!Value(ini, key).isEmpty())
            dnsList += Value(ini, key) + '|';
    }
    const QString winsList = JoinedOctets(ini, QStringLiteral("WINS")) + '|';

    IniBatch batch(ini);
    ini.writeString(kLegacySection, AddressListKey(AddressList::IP),
                    UnlessEmptyRow(ipList, "...:...|"));
    ini.writeString(kLegacySection, AddressListKey(AddressList::Gateway),
                    UnlessEmptyRow(gatewayList, "...|"));
    ini.writeString(kLegacySection, AddressListKey(AddressList::DNS),
                    UnlessEmptyRow(dnsList, "...|"));
    ini.writeString(kLegacySection, AddressListKey(AddressList::WINS),
                    UnlessEmptyRow(winsList, "...|"));
    for (const char* prefix : {"IP", "Sub", "Gate", "DNSP", "DNSA", "WINS"}) {
        for (int i = 1; i <= 4; ++i)
            ini.deleteKey(kLegacySection, QLatin1String(prefix) + QString::number(i));
    }
    for (const char* key : {"2IP", "3IP", "2Sub", "3Sub", "DNS3", "DNS4"})
        ini.deleteKey(kLegacySection, QLatin1String(key));
    batch.commit();
}

QString TrayHintText(const IniFile& ini)
{
    // Read as text because the value is itself a section name: the usual default "0" leads to
    // section "0".
    const QString lastActive = ReadTextSetting(ini, SettingKey::LastActive);
    return QStringLiteral("Quillon \n\r")
        + ini.readString(lastActive, QStringLiteral("name"), QStringLiteral(" "));
}

QPoint PlaceMainWindow(const IniFile& ini, const QSize& screen)
{
    // A place too near the screen's far edges falls back to the default place.
    constexpr int kFallback = 200;
    int top = ReadIntegerSetting(ini, SettingKey::Top);
    int left = ReadIntegerSetting(ini, SettingKey::Left);
    // On a screen 1080 high a Top of 880 is kept and 881 becomes 200. Each axis is judged alone,
    // so one may fall back while the other keeps its stored value.
    if (top > screen.height() - kFallback)
        top = kFallback;
    if (left > screen.width() - kFallback)
        left = kFallback;
    return QPoint(left, top);
}

} // namespace quillon
