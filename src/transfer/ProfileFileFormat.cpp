/*
 * Keeps the one table of what a profile file may hold: an entry gives a key's section, spelling,
 * kind of value and explanation. ProfileFileKeys builds the table on its first call and hands out
 * the same list afterwards. KindOfKey searches that list, so the keys it recognises are exactly
 * the keys that are explained. IsProfileFileSection answers from the section constants and not
 * from the table, so a new section has to be added there as well as to the entries.
 */
#include "transfer/ProfileFileFormat.h"

namespace quillon {

namespace {

// Makes an entry of the [Profile] section from plain literals. Both texts pass through
// QLatin1String, which reads one byte as one character, so a literal with a character beyond
// Latin-1 would come out garbled.
ProfileFileKey InProfile(const char* key, ValueKind kind, const char* meaning)
{
    return {kProfileSection, QLatin1String(key), kind, QLatin1String(meaning)};
}

} // namespace

// Callers get a reference to one constant list that lives until the program's static objects are
// destroyed, so they can iterate over it without a copy.
const QList<ProfileFileKey>& ProfileFileKeys()
{
    using K = ValueKind;
    // Built once, even when several threads make the first call together. The order of the entries
    // counts: it is the order an export explains them in, and KindOfKey stops at the first match,
    // so a second entry for the same section and key would never be reached.
    static const QList<ProfileFileKey> keys{
        {kFormatSection, kFormatKey, K::Format, QStringLiteral("the version of this layout")},
        {kAdapterSection, kAdapterNameKey, K::Text,
         QStringLiteral("the adapter's connection name; matched when no adapter has the MAC "
                        "address")},
        {kAdapterSection, kAdapterMacKey, K::HardwareAddress,
         QStringLiteral("the adapter's hardware address, matched first")},
        InProfile("name", K::Text, "the profile's name, on its tab and in the tray menu"),
        InProfile("DeviceID", K::Text, "not used in a profile file: [Adapter] names the adapter"),
        InProfile("chkIP", K::Boolean, "1: apply the addresses and gateways"),
        InProfile("IPradio", K::Boolean, "1: the static addresses of IPList; 0: DHCP"),
        InProfile("IPList", K::AddressesWithMasks, "address:mask|address:mask|..."),
        InProfile("GatewayList", K::Addresses,
                  "default gateways in order of preference, each "
                  "followed by |"),
        InProfile("chkDNS", K::Boolean, "1: apply the DNS servers"),
        InProfile("DNSradio", K::Boolean, "1: the servers of DNSList; 0: automatic"),
        InProfile("DNSList", K::Addresses, "preferred|alternate|further..."),
        InProfile("chkIPv6", K::Boolean, "1: apply the IPv6 group; 0: IPv6 stays as it is"),
        InProfile("IPv6Method", K::Ipv6Method,
                  "auto (router advertisement, and DHCPv6 where offered), manual or off"),
        InProfile("IPv6List", K::Ipv6Entries, "address/prefix length|address/prefix length|..."),
        InProfile("IPv6Gateway", K::Ipv6Address, "the IPv6 default gateway (empty: none)"),
        InProfile("IPv6GatewayMetric", K::Metric, "its metric; 0: the system chooses"),
        InProfile("IPv6DNSList", K::Ipv6Addresses, "IPv6 DNS servers: preferred|alternate|..."),
        InProfile("chkWINS", K::Boolean, "1: apply the WINS servers"),
        InProfile("WINSList", K::Addresses, "primary|secondary|further..."),
        InProfile("chkComputername", K::Boolean, "1: set the PC name"),
        InProfile("ComputerName", K::HostName, "the PC name"),
        InProfile("chkWorkgroup", K::Boolean, "1: join the workgroup"),
        InProfile("Workgroup", K::Workgroup, "the workgroup"),
        InProfile("chkDNSDomain", K::Boolean, "1: set the adapter's DNS domain"),
        InProfile("DNSDomain", K::DomainName, "the DNS domain"),
        InProfile("chkPrinter", K::Boolean, "1: make PrinterName the default printer"),
        InProfile("PrinterName", K::Text, "the printer's name as the system lists it"),
        InProfile("chkScript", K::Boolean, "1: run the scripts before and after"),
        InProfile("ScriptPath", K::Text, "the script run before the changes (empty: none)"),
        InProfile("ScriptDelayBefore", K::Seconds, "seconds to wait after it"),
        InProfile("ScriptPath2", K::Text, "the script run after the changes (empty: none)"),
        InProfile("ScriptDelayAfter", K::Seconds, "seconds to wait before it"),
        InProfile("chkProxy", K::Boolean, "1: apply the proxy"),
        InProfile("ProxyMode", K::Text, "0: no proxy; 1: the servers of ProxyServer; 2: automatic"),
        InProfile("ProxyServer", K::Text,
                  "host:port for every protocol, or http=host:port;https=...;socks=..."),
        InProfile("ProxyOverride", K::Text, "hosts reached directly, ; between them"),
        InProfile("ProxyAutoConfigURL", K::Text,
                  "the proxy's configuration script (empty with mode 2: the network's own)"),
        InProfile("ShowInTray", K::Boolean, "1: list the profile in the tray menu"),
        InProfile("chkNetworkCheck", K::Boolean, "1: check the network after the changes"),
        InProfile("NetworkCheckHost", K::Text, "host:port the network check connects to"),
    };
    return keys;
}

// Needs the section as well as the key, because a name can stand in two sections: "name" is a key
// of both [Adapter] and [Profile], while MACAddress is found under "adapter" only.
std::optional<ValueKind> KindOfKey(const QString& section, const QString& key)
{
    for (const ProfileFileKey& entry : ProfileFileKeys()) {
        // Only the table's side of the section is lowered, so the caller must have lowered its
        // own: ("profile", "iplist") gives AddressesWithMasks, but ("Profile", "IPList") matches
        // no entry.
        if (entry.section.toLower() == section && entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return entry.kind;
    }
    // An unknown key stays distinct from a free text one, which would give ValueKind::Text.
    return std::nullopt;
}

bool IsProfileFileSection(const QString& lowerCaseSection)
{
    // The parameter is compared as it comes: "adapter" is a section, "Adapter" is not.
    return lowerCaseSection == kFormatSection.toLower()
        || lowerCaseSection == kAdapterSection.toLower()
        || lowerCaseSection == kProfileSection.toLower();
}

} // namespace quillon
