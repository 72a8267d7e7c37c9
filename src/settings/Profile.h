#pragma once

#include "groups/ProfileGroupTable.h"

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
    // The whole entry as read, for a message about it; a write keeps it while address and mask
    // still match it, so fields after the mask survive. Empty for an entry made in memory.
    QString asStored;
};

// What a ticked IPv6 group does to the adapter.
enum class Ipv6Method {
    Automatic, // router advertisement, and DHCPv6 where the network offers it
    Manual,
    Disabled,
};

struct Ipv6Settings {
    // None when the stored method is not one this version knows; the activation refuses it
    // rather than guess.
    std::optional<Ipv6Method> method = Ipv6Method::Automatic;
    QStringList addresses; // each "address/prefix length", as entered
    QString gateway; // empty: none
    int gatewayMetric = 0; // 0: the system chooses
    QStringList dnsServers; // preferred, alternate, further

    bool operator==(const Ipv6Settings&) const = default;
};

struct ProfileScript {
    QString path; // empty: none
    int pauseSeconds = 0; // after the before script, before the after script
};

struct ProfileScripts {
    ProfileScript before;
    ProfileScript after;
};

// The proxy group's keys as stored; the engine reads them into the desktop's proxy.
struct ProfileProxy {
    int mode = 0; // 0 none, 1 manual, 2 automatic
    QString servers; // "host:port" for every protocol, or "http=host:port;https=…;ftp=…;socks=…"
    QString directHosts; // ";" between hosts
    QString autoConfigUrl; // empty with mode 2: the network's discovery
    bool operator==(const ProfileProxy&) const = default;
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
    Ipv6Settings ipv6;
    QString computerName;
    QString workgroup;
    QString dnsDomain;
    QString printerName;
    ProfileScripts scripts;
    ProfileProxy proxy;
    bool showInTray = false; // not read by the activation
};

// The section "Save as Favorite" writes and the favourite buttons read.
inline const QString kFavoriteSection = QStringLiteral("Fav");

Profile LoadProfile(const IniFile& ini, const QString& section, ProfileReader reader);

// Writes what the main window edits, in one replacement of the file and in this order: name,
// DeviceID (deviceId as a number), the four lists, the two radio pairs, the eight group boxes,
// the names, the printer and the proxy where the section has it or the profile sets it, then the
// IPv6 group likewise (so a profile that never used either is written as before). Scripts and
// ShowInTray have writes of their own; other keys stay.
void WriteProfile(IniFile& ini, const QString& section, const Profile& profile);

// The keys the tab captions and the tray menu read, without the rest of the profile.
// The method's name as IPv6Method stores it ("auto", "manual", "off").
QString Ipv6MethodName(Ipv6Method method);

QString ReadProfileName(const IniFile& ini, const QString& section);
void WriteProfileName(IniFile& ini, const QString& section, const QString& name);
bool ReadShowInTray(const IniFile& ini, const QString& section);
void WriteShowInTray(IniFile& ini, const QString& section, bool shown);

// Copies every key of the profile's section into "Fav", or back; keys only in the target stay.
void SaveFavorite(IniFile& ini, const QString& profileSection);
void LoadFavorite(IniFile& ini, const QString& profileSection);

// The stored adapter entry the profile applies to: section "Device" + deviceId.
AdapterEntry ReadProfileAdapter(const IniFile& ini, const Profile& profile);

// The four script keys of a profile section.
ProfileScripts ReadProfileScripts(const IniFile& ini, const QString& section);
// In one replacement of the file.
void WriteProfileScripts(IniFile& ini, const QString& section, const ProfileScripts& scripts);
// Removes both script paths; the pauses stay.
void ForgetProfileScripts(IniFile& ini, const QString& section);

} // namespace quillon
