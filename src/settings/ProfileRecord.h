#pragma once

#include "settings/Profile.h"

#include <QString>

namespace quillon {

class IniFile;

// One profile (sections "0" to "5") with its four lists kept as stored, encoded with "|": the
// main window's editor still reads this form; everything else takes a Profile.
struct ProfileRecord {
    QString name;
    // Editor: DeviceID read as an integer (default -1), as decimal text.
    // Activation: DeviceID read as text (absent gives ""), so "Device" + deviceId names the entry.
    QString deviceId;
    bool ipRadio = true;
    QString ipList;
    QString gatewayList;
    bool dnsRadio = true;
    QString dnsList;
    QString winsList;
    bool chkIP = true;
    bool chkDNS = true;
    bool chkComputername = false;
    bool chkWorkgroup = false;
    bool chkDNSDomain = false;
    bool chkWINS = false;
    bool chkPrinter = false;
    bool chkScript = false;
    QString computerName;
    QString workgroup;
    QString dnsDomain;
    QString printerName;
    QString scriptPath;
    QString scriptPath2;
    int scriptDelayBefore = 0;
    int scriptDelayAfter = 0;
    bool showInTray = false; // not read by the activation
};

ProfileRecord ReadProfile(const IniFile& ini, const QString& section, ProfileReader reader);

} // namespace quillon
