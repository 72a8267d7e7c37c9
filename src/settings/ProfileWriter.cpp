/*
 * Merges the rows shown in the window into the stored "|" lists and writes the profile section
 * back. SaveProfile reads the four stored lists, lets MergeShownRows compute the new ones without
 * touching the file, then writes everything inside one IniBatch that ends in commit(). Only the
 * first entry of a list, or the first two for DNS, comes from the window, so later ones must be
 * carried over from the stored text. SaveFavorite copies key by key in a batch of its own.
 */
#include "settings/ProfileWriter.h"

#include "settings/IniFile.h"
#include "settings/Lists.h"

namespace quillon {

namespace {

const QChar kBar = QLatin1Char('|');
// These are what Dotted yields for four empty fields; a partly filled row such as "10", "0", "",
// "1" gives "10.0..1" and so still counts as an entry.
const QString kEmptyAddressRow = QStringLiteral("...");
const QString kEmptyIpRow = QStringLiteral("...:...");

QString Dotted(const OctetRow& row)
{
    return row[0] + '.' + row[1] + '.' + row[2] + '.' + row[3];
}

// The stored list with its first entries replaced by the shown rows; a list shorter than the
// rows is filled with empty entries first.
QStringList WithShownRows(const QString& stored, const QStringList& rows)
{
    QStringList list = SplitList(stored, kBar);
    // Keeps list[i] in range below: a stored DNS list with one entry gets a second, empty one
    // before both are overwritten.
    while (list.size() < rows.size())
        list.append(QString());
    for (int i = 0; i < rows.size(); ++i)
        list[i] = rows[i];
    return list;
}

// A shown row whose fields are all empty stands for no entry, so the next one moves up.
QString Merged(QStringList list, const QString& emptyRow)
{
    // Needs at least one entry, which WithShownRows ensures by its padding. With A and B stored
    // and an empty row shown, the list goes from "...", B to B alone.
    if (list[0] == emptyRow)
        list[0].clear();
    if (list[0].isEmpty())
        list.removeFirst();
    return JoinList(list, kBar);
}

} // namespace

SavedLists MergeShownRows(const QString& storedIpList, const QString& storedGatewayList,
                          const QString& storedDnsList, const QString& storedWinsList,
                          const ShownProfile& shown)
{
    QStringList dns =
        WithShownRows(storedDnsList, {Dotted(shown.dnsPreferred), Dotted(shown.dnsAlternate)});
    // Has to happen before Merged, which looks at the first entry only. With both rows empty and a
    // third entry C stored, index 1 goes here and index 0 in Merged, which leaves C alone.
    if (dns[1] == kEmptyAddressRow)
        dns.removeAt(1);
    return SavedLists{
        Merged(WithShownRows(storedIpList, {Dotted(shown.ip) + ':' + Dotted(shown.mask)}),
               kEmptyIpRow),
        Merged(WithShownRows(storedGatewayList, {Dotted(shown.gateway)}), kEmptyAddressRow),
        Merged(dns, kEmptyAddressRow),
        Merged(WithShownRows(storedWinsList, {Dotted(shown.wins)}), kEmptyAddressRow),
    };
}

void SaveProfile(IniFile& ini, const QString& section, const ShownProfile& shown)
{
    const auto text = [&](const char* key) {
        return ini.readString(section, QLatin1String(key), {});
    };
    // The stored lists must be read before the writes below, since the new ones are built from
    // them.
    const SavedLists lists = MergeShownRows(text("IPList"), text("GatewayList"), text("DNSList"),
                                            text("WINSList"), shown);
    IniBatch batch(ini);
    const auto writeText = [&](const char* key, const QString& value) {
        ini.writeString(section, QLatin1String(key), value);
    };
    const auto writeFlag = [&](const char* key, bool value) {
        ini.writeBool(section, QLatin1String(key), value);
    };
    writeText("name", shown.name);
    // With no adapter selected this stores -1, the same number ReadProfile gives the editor for an
    // absent key.
    ini.writeInteger(section, QStringLiteral("DeviceID"), shown.deviceIndex);
    writeText("IPList", lists.ipList);
    writeText("GatewayList", lists.gatewayList);
    writeText("DNSList", lists.dnsList);
    writeText("WINSList", lists.winsList);
    writeFlag("IPradio", shown.ipRadio);
    writeFlag("DNSradio", shown.dnsRadio);
    writeFlag("chkIP", shown.chkIP);
    writeFlag("chkDNS", shown.chkDNS);
    writeFlag("chkComputername", shown.chkComputername);
    writeFlag("chkWorkgroup", shown.chkWorkgroup);
    writeFlag("chkDNSDomain", shown.chkDNSDomain);
    writeFlag("chkWINS", shown.chkWINS);
    writeFlag("chkScript", shown.chkScript);
    writeFlag("chkPrinter", shown.chkPrinter);
    writeText("ComputerName", shown.computerName);
    writeText("Workgroup", shown.workgroup);
    writeText("DNSDomain", shown.dnsDomain);
    writeText("PrinterName", shown.printerName);
    batch.commit();
}

void SaveFavorite(IniFile& ini, const QString& profileSection)
{
    const QString favorite = QStringLiteral("Fav");
    IniBatch batch(ini);
    // Values are copied as text whatever their type, and from the file, so edits that are still
    // only in the window are not part of the favorite.
    for (const QString& key : ini.sectionKeys(profileSection))
        ini.writeString(favorite, key, ini.readString(profileSection, key, {}));
    batch.commit();
}

} // namespace quillon
