#pragma once

#include "lang/Text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quillon {

// The progress dialog's result rows, one per group of an activation, in the dialog's order.
enum class ResultRow {
    IP,
    Gateway,
    IPv6,
    DNS,
    Computername,
    Workgroup,
    DNSDomain,
    WINS,
    Printer,
    Script,
    Proxy,
    NetworkCheck // shown only when the activation checks its network
};

// The groups a restore puts back, each checked by reading the state again afterwards.
enum class RestoredGroup {
    Addresses,
    Gateways,
    Ipv6,
    Dns,
    DnsDomain,
    Wins,
    ComputerName,
    Workgroup,
    Printer,
    Proxy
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
    bool proxy = false;
    bool ipv6 = false; // unticked: IPv6 stays as it is
};

// One group as every layer knows it, a row of the progress dialog each: the profile's box and
// keys, the dialog's labels and caption, and what a trial puts back.
struct ProfileGroupRow {
    ResultRow row;
    // The profile's box of the group (one box may tick two rows); none for the network check,
    // which has a box of its own beside the program's option.
    bool ProfileGroups::*tick;
    const char* tickKey;
    // Whether the box is ticked when the key is absent and the main window reads the profile
    // (the activation takes every absent box as unticked).
    bool tickedInTheEditor;
    // The keys of the profile section the group applies, in a fixed order per group (the list
    // first); nullptr after the last.
    std::array<const char*, 5> valueKeys;
    const char* captionLabel;
    const char* resultLabel;
    // The caption's texts, joined with " + ". A caption without any text shows `fixedCaption` in
    // every language.
    std::array<std::optional<Text>, 2> captionTexts;
    const char* fixedCaption;
    std::optional<RestoredGroup> restored;
    // The restored group's name in the pending file, and in the watcher's messages (English).
    const char* restoredKey;
    const char* restoredName;
    // An adapter checkpoint (NetworkManager's) holds the group and rolls it back by itself.
    bool inAdapterCheckpoint;
    // The progress dialog shows the row only once it has a result, so that profiles without
    // the group keep the dialog's height.
    bool shownOnlyWithResult = false;
};

inline constexpr std::array kProfileGroupRows{
    ProfileGroupRow{.row = ResultRow::IP,
                    .tick = &ProfileGroups::addresses,
                    .tickKey = "chkIP",
                    .tickedInTheEditor = true,
                    .valueKeys = {"IPList", "IPradio", nullptr, nullptr},
                    .captionLabel = "lblIP",
                    .resultLabel = "lblIPResult",
                    .captionTexts = {Text::Ip, Text::SubnetMask},
                    .fixedCaption = nullptr,
                    .restored = RestoredGroup::Addresses,
                    .restoredKey = "addresses",
                    .restoredName = "addresses",
                    .inAdapterCheckpoint = true},
    ProfileGroupRow{.row = ResultRow::Gateway,
                    .tick = &ProfileGroups::addresses,
                    .tickKey = "chkIP",
                    .tickedInTheEditor = true,
                    .valueKeys = {"GatewayList", nullptr, nullptr, nullptr},
                    .captionLabel = "lblGateway",
                    .resultLabel = "lblGatewayResult",
                    .captionTexts = {Text::DefaultGateway, std::nullopt},
                    .fixedCaption = nullptr,
                    .restored = RestoredGroup::Gateways,
                    .restoredKey = "gateways",
                    .restoredName = "default gateways",
                    .inAdapterCheckpoint = true},
    // Its own box, so that a profile made before it leaves the adapter's IPv6 alone. The DNS
    // servers have a list of their own: an older version reading DNSList takes each entry for
    // an IPv4 address.
    ProfileGroupRow{
        .row = ResultRow::IPv6,
        .tick = &ProfileGroups::ipv6,
        .tickKey = "chkIPv6",
        .tickedInTheEditor = false,
        .valueKeys = {"IPv6List", "IPv6Method", "IPv6Gateway", "IPv6GatewayMetric", "IPv6DNSList"},
        .captionLabel = "lblIPv6",
        .resultLabel = "lblIPv6Result",
        .captionTexts = {Text::Ipv6, std::nullopt},
        .fixedCaption = nullptr,
        .restored = RestoredGroup::Ipv6,
        .restoredKey = "ipv6",
        .restoredName = "IPv6",
        // NetworkManager's checkpoint holds the connection's ipv6 setting with the rest.
        .inAdapterCheckpoint = true,
        .shownOnlyWithResult = true},
    ProfileGroupRow{.row = ResultRow::DNS,
                    .tick = &ProfileGroups::dnsServers,
                    .tickKey = "chkDNS",
                    .tickedInTheEditor = true,
                    .valueKeys = {"DNSList", "DNSradio", nullptr, nullptr},
                    .captionLabel = "lblDNS",
                    .resultLabel = "lblDNSResult",
                    .captionTexts = {Text::DnsServer, std::nullopt},
                    .fixedCaption = nullptr,
                    .restored = RestoredGroup::Dns,
                    .restoredKey = "dnsServers",
                    .restoredName = "DNS servers",
                    .inAdapterCheckpoint = true},
    ProfileGroupRow{.row = ResultRow::Computername,
                    .tick = &ProfileGroups::computerName,
                    .tickKey = "chkComputername",
                    .tickedInTheEditor = false,
                    .valueKeys = {"ComputerName", nullptr, nullptr, nullptr},
                    .captionLabel = "lblComputername",
                    .resultLabel = "lblComputernameResult",
                    .captionTexts = {Text::PcName, std::nullopt},
                    .fixedCaption = nullptr,
                    .restored = RestoredGroup::ComputerName,
                    .restoredKey = "hostName",
                    .restoredName = "PC name",
                    .inAdapterCheckpoint = false},
    ProfileGroupRow{.row = ResultRow::Workgroup,
                    .tick = &ProfileGroups::workgroup,
                    .tickKey = "chkWorkgroup",
                    .tickedInTheEditor = false,
                    .valueKeys = {"Workgroup", nullptr, nullptr, nullptr},
                    .captionLabel = "lblWorkgroup",
                    .resultLabel = "lblWorkgroupResult",
                    .captionTexts = {Text::Workgroup, std::nullopt},
                    .fixedCaption = nullptr,
                    .restored = RestoredGroup::Workgroup,
                    .restoredKey = "workgroup",
                    .restoredName = "workgroup",
                    .inAdapterCheckpoint = false},
    ProfileGroupRow{.row = ResultRow::DNSDomain,
                    .tick = &ProfileGroups::dnsDomain,
                    .tickKey = "chkDNSDomain",
                    .tickedInTheEditor = false,
                    .valueKeys = {"DNSDomain", nullptr, nullptr, nullptr},
                    .captionLabel = "lblDNSDomain",
                    .resultLabel = "lblDNSDomainResult",
                    .captionTexts = {Text::DnsDomain, std::nullopt},
                    .fixedCaption = nullptr,
                    .restored = RestoredGroup::DnsDomain,
                    .restoredKey = "dnsDomain",
                    .restoredName = "DNS domain",
                    .inAdapterCheckpoint = true},
    ProfileGroupRow{.row = ResultRow::WINS,
                    .tick = &ProfileGroups::winsServers,
                    .tickKey = "chkWINS",
                    .tickedInTheEditor = false,
                    .valueKeys = {"WINSList", nullptr, nullptr, nullptr},
                    .captionLabel = "lblWINS",
                    .resultLabel = "lblWINSResult",
                    .captionTexts = {std::nullopt, std::nullopt},
                    .fixedCaption = "WINS",
                    .restored = RestoredGroup::Wins,
                    .restoredKey = "wins",
                    .restoredName = "WINS servers",
                    .inAdapterCheckpoint = false},
    ProfileGroupRow{.row = ResultRow::Printer,
                    .tick = &ProfileGroups::printer,
                    .tickKey = "chkPrinter",
                    .tickedInTheEditor = false,
                    .valueKeys = {"PrinterName", nullptr, nullptr, nullptr},
                    .captionLabel = "lblPrinter",
                    .resultLabel = "lblPrinterResult",
                    .captionTexts = {Text::Printer, std::nullopt},
                    .fixedCaption = nullptr,
                    .restored = RestoredGroup::Printer,
                    .restoredKey = "defaultPrinter",
                    .restoredName = "default printer",
                    .inAdapterCheckpoint = false},
    ProfileGroupRow{
        .row = ResultRow::Script,
        .tick = &ProfileGroups::scripts,
        .tickKey = "chkScript",
        .tickedInTheEditor = false,
        .valueKeys = {"ScriptPath", "ScriptDelayBefore", "ScriptPath2", "ScriptDelayAfter"},
        .captionLabel = "lblScript",
        .resultLabel = "lblScriptResult",
        .captionTexts = {Text::Script, std::nullopt},
        .fixedCaption = nullptr,
        .restored = std::nullopt,
        .restoredKey = nullptr,
        .restoredName = nullptr,
        .inAdapterCheckpoint = false},
    ProfileGroupRow{.row = ResultRow::Proxy,
                    .tick = &ProfileGroups::proxy,
                    .tickKey = "chkProxy",
                    .tickedInTheEditor = false,
                    // The mode (0 none, 1 manual, 2 automatic), the servers ("host:port" for
                    // all, else "http=host:port;https=…;ftp=…;socks=…"), the hosts reached
                    // directly (";" between), the configuration script's address.
                    .valueKeys = {"ProxyMode", "ProxyServer", "ProxyOverride",
                                  "ProxyAutoConfigURL"},
                    .captionLabel = "lblProxy",
                    .resultLabel = "lblProxyResult",
                    .captionTexts = {Text::Proxy, std::nullopt},
                    .fixedCaption = nullptr,
                    .restored = RestoredGroup::Proxy,
                    .restoredKey = "proxy",
                    .restoredName = "proxy",
                    .inAdapterCheckpoint = false,
                    .shownOnlyWithResult = true},
    ProfileGroupRow{.row = ResultRow::NetworkCheck,
                    .tick = nullptr,
                    .tickKey = "chkNetworkCheck",
                    .tickedInTheEditor = false,
                    .valueKeys = {"NetworkCheckHost", nullptr, nullptr, nullptr},
                    .captionLabel = "lblNetworkCheck",
                    .resultLabel = "lblNetworkCheckResult",
                    .captionTexts = {Text::NetworkCheck, std::nullopt},
                    .fixedCaption = nullptr,
                    .restored = std::nullopt,
                    .restoredKey = nullptr,
                    .restoredName = nullptr,
                    .inAdapterCheckpoint = false,
                    .shownOnlyWithResult = true},
};

constexpr const ProfileGroupRow& GroupRowOf(ResultRow row)
{
    return kProfileGroupRows[static_cast<std::size_t>(row)];
}

// The row whose trial puts back `group`.
constexpr const ProfileGroupRow& GroupRowOf(RestoredGroup group)
{
    for (const ProfileGroupRow& row : kProfileGroupRows) {
        if (row.restored == group)
            return row;
    }
    return kProfileGroupRows.front();
}

namespace group_table_check {

// Each row stands at its result row, each restored group has exactly one row, each caption has
// its words, a checkpoint holds only what comes back, and rows that share a box share its key.
constexpr bool TableIsConsistent()
{
    for (std::size_t i = 0; i < kProfileGroupRows.size(); ++i) {
        const ProfileGroupRow& row = kProfileGroupRows[i];
        if (static_cast<std::size_t>(row.row) != i || row.valueKeys[0] == nullptr)
            return false;
        if (!row.captionTexts[0].has_value() == (row.fixedCaption == nullptr))
            return false;
        if (row.inAdapterCheckpoint && !row.restored)
            return false;
        if (row.restored.has_value() != (row.restoredKey != nullptr)
            || row.restored.has_value() != (row.restoredName != nullptr))
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            const ProfileGroupRow& earlier = kProfileGroupRows[j];
            if (row.restored && earlier.restored == row.restored)
                return false;
            const bool sameBox = row.tick != nullptr && earlier.tick == row.tick;
            if (sameBox != (std::string_view(row.tickKey) == earlier.tickKey))
                return false;
            if (sameBox && row.tickedInTheEditor != earlier.tickedInTheEditor)
                return false;
        }
    }
    std::size_t restoredRows = 0;
    for (const ProfileGroupRow& row : kProfileGroupRows)
        restoredRows += row.restored ? 1 : 0;
    return kProfileGroupRows.size() == static_cast<std::size_t>(ResultRow::NetworkCheck) + 1
        && restoredRows == static_cast<std::size_t>(RestoredGroup::Proxy) + 1;
}
static_assert(TableIsConsistent());

} // namespace group_table_check

} // namespace quillon
