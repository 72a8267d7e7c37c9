/*
 * Fills one ProfileRecord from one section of the INI file, for either of two readers whose
 * defaults differ. The reader is turned once into a set of flag defaults, and three small lambdas
 * then fetch texts, flags and numbers with the section already bound. The lists are handed on as
 * stored text, without splitting.
 */
#include "settings/ProfileRecord.h"

#include "settings/IniFile.h"

namespace quillon {

namespace {

// The defaults in which the two readers differ; every other default is the same for both.
struct ReaderDefaults {
    bool ipRadio, dnsRadio, chkIP, chkDNS;
};

// For a section without chkIP the editor gets true and the activation false; a stored value reads
// the same for both.
constexpr ReaderDefaults kEditorDefaults{true, true, true, true};
constexpr ReaderDefaults kActivationDefaults{false, false, false, false};

} // namespace

ProfileRecord ReadProfile(const IniFile& ini, const QString& section, ProfileReader reader)
{
    const bool editor = reader == ProfileReader::Editor;
    const ReaderDefaults& defaults = editor ? kEditorDefaults : kActivationDefaults;
    const auto text = [&](const char* key) {
        return ini.readString(section, QLatin1String(key), {});
    };
    const auto flag = [&](const char* key, bool def) {
        return ini.readBool(section, QLatin1String(key), def);
    };
    const auto number = [&](const char* key) {
        return ini.readInteger(section, QLatin1String(key), 0);
    };

    ProfileRecord profile;
    profile.name = text("name");
    // A plain stored number such as 2 gives "2" on either branch; the two part only where the key
    // is absent or is no plain number.
    profile.deviceId = editor
        ? QString::number(ini.readInteger(section, QStringLiteral("DeviceID"), -1))
        : text("DeviceID");
    profile.ipRadio = flag("IPradio", defaults.ipRadio);
    profile.ipList = text("IPList");
    profile.gatewayList = text("GatewayList");
    profile.dnsRadio = flag("DNSradio", defaults.dnsRadio);
    profile.dnsList = text("DNSList");
    profile.winsList = text("WINSList");
    profile.chkIP = flag("chkIP", defaults.chkIP);
    profile.chkDNS = flag("chkDNS", defaults.chkDNS);
    profile.chkComputername = flag("chkComputername", false);
    profile.chkWorkgroup = flag("chkWorkgroup", false);
    profile.chkDNSDomain = flag("chkDNSDomain", false);
    profile.chkWINS = flag("chkWINS", false);
    profile.chkPrinter = flag("chkPrinter", false);
    profile.chkScript = flag("chkScript", false);
    profile.computerName = text("Computername");
    profile.workgroup = text("Workgroup");
    profile.dnsDomain = text("DNSDomain");
    profile.printerName = text("PrinterName");
    profile.scriptPath = text("ScriptPath");
    profile.scriptPath2 = text("ScriptPath2");
    profile.scriptDelayBefore = number("ScriptDelayBefore");
    profile.scriptDelayAfter = number("ScriptDelayAfter");
    // Left unread for the activation, the field keeps the false of its initialiser, so that reader
    // cannot tell a stored true from an absent key.
    if (editor)
        profile.showInTray = flag("ShowInTray", false);
    return profile;
}

} // namespace quillon
