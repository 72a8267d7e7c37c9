#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillon {

class IniFile;
struct AdapterEntry;

// Who reads a profile section decides the defaults of absent keys: the editor shows the IP and
// DNS groups ticked and static, the activation applies neither unless the file says so.
enum class ProfileReader { Editor, Activation };

// One static address with its subnet mask.
struct AddressWithMask {
    QString address;
    std::optional<QString> mask; // none when the stored entry has nothing after its ":"
    QString asStored; // the whole entry, for a message about it
};

// The groups a profile applies, one box each.
struct ProfileGroups {
    bool addresses = false; // addresses and gateways
    bool dnsServers = false;
    bool computerName = false;
    bool workgroup = false;
    bool dnsDomain = false;
    bool winsServers = false;
    bool printer = false;
    bool scripts = false;
};

struct ProfileScript {
    QString path; // empty: none
    int pauseSeconds = 0; // after the before script, before the after script
};

struct ProfileScripts {
    ProfileScript before;
    ProfileScript after;
};

// One profile (sections "0" to "5"), its lists split into entries.
struct Profile {
    QString name;
    // Editor: DeviceID read as an integer (default -1), as decimal text.
    // Activation: DeviceID read as text (absent gives ""), so "Device" + deviceId names the entry.
    QString deviceId;
    ProfileGroups groups;
    bool staticAddresses = false; // false: DHCP
    QList<AddressWithMask> addresses;
    QStringList gateways; // in order of preference
    bool staticDnsServers = false; // false: automatic
    QStringList dnsServers; // preferred, alternate, further
    QStringList winsServers; // primary, secondary, further
    QString computerName;
    QString workgroup;
    QString dnsDomain;
    QString printerName;
    ProfileScripts scripts;
    bool showInTray = false; // not read by the activation
};

Profile LoadProfile(const IniFile& ini, const QString& section, ProfileReader reader);

// The stored adapter entry the profile applies to: section "Device" + deviceId.
AdapterEntry ReadProfileAdapter(const IniFile& ini, const Profile& profile);

// The four script keys of a profile section.
ProfileScripts ReadProfileScripts(const IniFile& ini, const QString& section);
// In one replacement of the file.
void WriteProfileScripts(IniFile& ini, const QString& section, const ProfileScripts& scripts);

} // namespace quillon
