#pragma once

#include <QString>
#include <array>

namespace quillon {

class IniFile;

// The texts of the main window's rows, four octet fields each, as typed (empty or not).
using OctetRow = std::array<QString, 4>;

// What the main window hands over when it saves a profile section.
struct ShownProfile {
    QString name; // caption of the selected tab
    int deviceIndex = -1; // selected adapter list position, -1 for none
    OctetRow ip, mask, gateway, dnsPreferred, dnsAlternate, wins;
    bool ipRadio = true; // static addresses selected
    bool dnsRadio = true; // static DNS selected
    bool chkIP = true, chkDNS = true, chkComputername = false, chkWorkgroup = false,
         chkDNSDomain = false, chkWINS = false, chkScript = false, chkPrinter = false;
    QString computerName, workgroup, dnsDomain, printerName;
};

// Writes a profile section from the shown rows: the rows replace the first entries of the
// stored lists, later entries stay; an all-empty row removes its entry so the next moves up.
void SaveProfile(IniFile& ini, const QString& section, const ShownProfile& shown);

// "Save as Favorite": copies every key of the profile's stored section into "Fav".
void SaveFavorite(IniFile& ini, const QString& profileSection);

// The list arithmetic alone (steps 2 to 5), for the four list keys: the new stored values.
struct SavedLists {
    QString ipList, gatewayList, dnsList, winsList;
};
SavedLists MergeShownRows(const QString& storedIpList, const QString& storedGatewayList,
                          const QString& storedDnsList, const QString& storedWinsList,
                          const ShownProfile& shown);

} // namespace quillon
