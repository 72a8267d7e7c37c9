/*
 * Pins down which texts are accepted as IPv4 addresses, masks, gateways, servers and domain names,
 * and which result code a refused one gets. The Ipv4Text tests cover conversion between text,
 * numbers and prefix lengths. The StaticInput tests build on that form: lists of strings become
 * records with numeric addresses, or a single code for the whole list. Most tests are tables, so a
 * new case is usually one more row.
 */
#include "platform/linux/netlink/StaticInput.h"
#include "validation/Ipv4Text.h"
#include "validation/Names.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(Ipv4Text, ParsesOnlyFourDecimalOctets)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"192.168.1.10", true},
        {"0.0.0.0", true},
        {"255.255.255.255", true},
        {"010.1.1.1", true},
        {"300.1.1.1", false},
        {"1.2.3", false},
        {"", false},
        {"1.2.3.4.5", false},
        {"1..2.3", false},
        {" 1.2.3.4", false},
        {"1.2.3.4\n", false},
        {"1.2.3.-4", false},
        {"0x1.2.3.4", false},
        {"1234.1.1.1", false},
        {"a.b.c.d", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIpv4(QString::fromLatin1(c.text)).has_value(), c.valid) << c.text;
    // The first octet is the highest byte: 10, 1, 2 and 3 give 0x0a, 0x01, 0x02 and 0x03, hence
    // 0x0a010203.
    EXPECT_EQ(ParseIpv4(QStringLiteral("10.1.2.3")), 0x0a010203u);
    EXPECT_EQ(FormatIpv4(0xc0a8010au), QStringLiteral("192.168.1.10"));
}

TEST(Ipv4Text, MaskAndPrefixLengthConvertBothWays)
{
    for (int prefix = 1; prefix <= 32; ++prefix)
        EXPECT_EQ(MaskToPrefix(PrefixToMask(prefix)), prefix) << prefix;
    EXPECT_EQ(PrefixToMask(24), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(PrefixToMask(0), QStringLiteral("0.0.0.0"));
    for (const char* bad :
         {"255.0.255.0", "255.255.255.1", "0.255.255.255", "0.0.0.0", "255.255.256.0", ""})
        EXPECT_FALSE(MaskToPrefix(QString::fromLatin1(bad))) << bad;
}

TEST(Ipv4Text, BroadcastOnlyWhereTheSubnetHasOne)
{
    EXPECT_EQ(BroadcastOf(0x0a000005u, 24), 0x0a0000ffu);
    EXPECT_EQ(BroadcastOf(0x0a000005u, 8), 0x0affffffu);
    // A /31 holds two addresses and a /32 one, which leaves none over for broadcast.
    EXPECT_FALSE(BroadcastOf(0x0a000005u, 31));
    EXPECT_FALSE(BroadcastOf(0x0a000005u, 32));
}

TEST(StaticInput, AddressListsAreRefusedWithTheirCode)
{
    struct Case {
        QStringList addresses;
        QStringList masks;
        ResultCode expected;
    };
    const Case cases[] = {
        {{"10.0.0.5"}, {"255.255.255.0"}, rc::Done},
        {{"10.0.0.5", "10.0.1.5"}, {"255.255.255.0", "255.255.0.0"}, rc::Done},
        {{"300.1.1.1"}, {"255.255.255.0"}, rc::InvalidIPAddress},
        {{"1.2.3"}, {"255.255.255.0"}, rc::InvalidIPAddress},
        {{""}, {"255.255.255.0"}, rc::InvalidIPAddress},
        {{"0.0.0.0"}, {"255.255.255.0"}, rc::InvalidIPAddress},
        {{"0.1.2.3"}, {"255.255.255.0"}, rc::InvalidIPAddress},
        {{"224.0.0.5"}, {"255.255.255.0"}, rc::InvalidIPAddress},
        {{"255.255.255.255"}, {"255.255.255.0"}, rc::InvalidIPAddress},
        {{"1.0.0.1", "223.255.255.254"}, {"255.255.255.0", "255.255.255.0"}, rc::Done},
        {{"10.0.0.5", "10.0.0.6"}, {"255.255.255.0", "255.0.255.0"}, rc::InvalidSubnetMask},
        {{"10.0.0.5"}, {""}, rc::InvalidSubnetMask},
        {{"10.0.0.5", "10.0.0.6"}, {"255.255.255.0"}, rc::InvalidParameter},
        {{}, {}, rc::InvalidParameter},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseStaticAddresses(c.addresses, c.masks);
        EXPECT_EQ(parsed.result, c.expected) << c.addresses.join(',').toStdString();
        // A refusal gives no records at all, even when only the second mask is bad and the first
        // pair was fine.
        EXPECT_EQ(parsed.records.empty(), c.expected != rc::Done);
    }
}

TEST(StaticInput, AddressRecordsCarryPrefixAndRepeatsAreKeptOnce)
{
    // A repeat is the same address with the same prefix. The second entry equals the first and is
    // dropped; the third differs in its mask, 16 bits instead of 24, and stays.
    const auto parsed = ParseStaticAddresses({"10.0.0.5", "10.0.0.5", "10.0.0.5"},
                                             {"255.255.255.0", "255.255.255.0", "255.255.0.0"});
    ASSERT_EQ(parsed.result, rc::Done);
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records[0], (AddressRecord{0, 0x0a000005u, 24}));
    EXPECT_EQ(parsed.records[1], (AddressRecord{0, 0x0a000005u, 16}));
}

TEST(StaticInput, GatewaysGetTheirMetricsOrOneTwoThree)
{
    const auto given = ParseGateways({"10.0.0.1", "10.0.0.2"}, QStringList{"5", "7"});
    ASSERT_EQ(given.result, rc::Done);
    EXPECT_EQ(given.records[0].priority, 5u);
    EXPECT_EQ(given.records[1].priority, 7u);

    // Without metrics the gateways are numbered by position from 1, so the third gets 3.
    const auto numbered = ParseGateways({"10.0.0.1", "10.0.0.2", "10.0.0.3"}, std::nullopt);
    ASSERT_EQ(numbered.result, rc::Done);
    EXPECT_EQ(numbered.records[2], (RouteRecord{0, 0x0a000003u, 3}));

    // Unlike the address list, the gateway list may be empty.
    EXPECT_EQ(ParseGateways({}, std::nullopt).result, rc::Done);
    EXPECT_EQ(ParseGateways({"10.0.0.256"}, QStringList{"1"}).result, rc::InvalidGateway);
    EXPECT_EQ(ParseGateways({""}, std::nullopt).result, rc::InvalidGateway);
    for (const char* notAHost : {"0.0.0.0", "224.0.0.1", "255.255.255.255"})
        EXPECT_EQ(ParseGateways({notAHost}, std::nullopt).result, rc::InvalidGateway) << notAHost;
    // Trouble with the metrics, a wrong count or a text that is no number, is reported as
    // InvalidParameter; InvalidGateway is kept for the addresses.
    EXPECT_EQ(ParseGateways({"10.0.0.1"}, QStringList{"1", "2"}).result, rc::InvalidParameter);
    EXPECT_EQ(ParseGateways({"10.0.0.1"}, QStringList{"one"}).result, rc::InvalidParameter);
}

TEST(StaticInput, ServersMustAllBeAddresses)
{
    EXPECT_EQ(CheckServers({"10.0.0.53", "9.9.9.9"}), rc::Done);
    EXPECT_EQ(CheckServers({}), rc::Done);
    // One entry that is no address refuses the whole list. A line break inside an entry counts as
    // such, so an entry can't bring a second line with it.
    EXPECT_EQ(CheckServers({"10.0.0.53", "ns.example.org"}), rc::InvalidIPAddress);
    EXPECT_EQ(CheckServers({"10.0.0.53\nsearch evil"}), rc::InvalidIPAddress);
}

TEST(DomainName, AcceptsHostNamesOnly)
{
    for (const char* good : {"example.org", "corp", "a-b.example.org.", "_srv.x", "x1.y2"})
        EXPECT_TRUE(IsValidDomainName(QString::fromLatin1(good))) << good;
    for (const char* bad :
         {"", ".", "a..b", "-a.b", "a-.b", "a b", "a\nnameserver 1.1.1.1", "a/b", "corp.example\n"})
        EXPECT_FALSE(IsValidDomainName(QString::fromLatin1(bad))) << bad;
    // A label may have 63 characters at most; 64 is the first length refused.
    EXPECT_FALSE(IsValidDomainName(QString(64, QLatin1Char('a'))));
    EXPECT_TRUE(IsValidDomainName(QString(63, QLatin1Char('a'))));
}

} // namespace
} // namespace quillon
