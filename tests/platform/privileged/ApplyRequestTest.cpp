// The request the program sends to the apply helper: what the program writes reads back as it
// was, and text that anyone else may have written is refused before anything is applied.
#include "platform/privileged/ApplyRequest.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(ApplyRequest, ValuesThatHoldBlanksPercentsAndWordsReadBackWhole)
{
    // The values are picked to upset a format of words split by blanks: a blank, a percent sign
    // and a non-ASCII letter in one name, an empty value alone, an empty value before a filled
    // one, and a step with no values. Each must keep its position and count.
    const ApplyRequest sent{
        QStringLiteral("enp3s0"),
        {{ApplyOperation::EnableStatic, {"10.0.0.2", "255.255.255.0", "10.1.0.2", "255.255.0.0"}},
         {ApplyOperation::JoinWorkgroup, {QStringLiteral("Büro 5% end")}},
         {ApplyOperation::SetDNSDomain, {QString()}},
         {ApplyOperation::SetWINSServer, {QString(), QStringLiteral("10.0.0.9")}},
         {ApplyOperation::UseAutomaticDNS, {}}}};
    const DecodedApplyRequest read = DecodeApplyRequest(EncodeApplyRequest(sent));
    ASSERT_TRUE(read.request) << qPrintable(read.error);
    EXPECT_EQ(read.request->adapter, sent.adapter);
    // Stops the test on a different count, because the loop indexes both lists by the same number.
    ASSERT_EQ(read.request->steps.size(), sent.steps.size());
    for (std::size_t i = 0; i < sent.steps.size(); ++i) {
        EXPECT_EQ(read.request->steps[i].operation, sent.steps[i].operation) << i;
        EXPECT_EQ(read.request->steps[i].values, sent.steps[i].values) << i;
    }
    // One request line per step: a value cannot start a line of its own.
    EXPECT_EQ(EncodeApplyRequest(sent).count('\n'), 8);
}

// Requests of one authorization follow each other on the helper's input: each is taken whole
// through its end line, never before it; a value that reads "end" ends nothing.
TEST(ApplyRequest, RequestsInTurnAreSplitAtTheirEndLines)
{
    const QByteArray first =
        EncodeApplyRequest({QStringLiteral("eth0"), {{ApplyOperation::SetDNSDomain, {"end"}}}});
    const QByteArray second = EncodeApplyRequest({QStringLiteral("lo"), {}});
    EXPECT_EQ(CompleteApplyRequestLength(first + second), first.size());
    EXPECT_EQ(CompleteApplyRequestLength(second), second.size());
    EXPECT_EQ(CompleteApplyRequestLength(first.chopped(1)), 0);
    EXPECT_EQ(CompleteApplyRequestLength("quillon-apply 1\nadapter eth0\ndns-domain end"), 0);
}

// The helper's answer to each request: codes and status read back as written, the reason whole;
// an answer still arriving is not taken, one of another form is refused.
TEST(ApplyRequest, RepliesReadBackWholeAndOnlyOnceComplete)
{
    const ApplyReply sent{ApplyStatus::Refused, {73}, QStringLiteral("step 2: a b%c\nd")};
    const QByteArray text = EncodeApplyReply(sent);
    const DecodedApplyReply read = DecodeApplyReply(text + "0\n");
    ASSERT_TRUE(read.reply);
    EXPECT_EQ(read.length, text.size());
    EXPECT_EQ(read.reply->status, ApplyStatus::Refused);
    EXPECT_EQ(read.reply->codes, std::vector<ResultCode>{73});
    EXPECT_EQ(read.reply->why, sent.why);
    EXPECT_EQ(EncodeApplyReply({ApplyStatus::Applied, {0, 1}, {}}), "0\n1\nstatus 0 %\n");
    for (const ApplyStatus status : {ApplyStatus::Applied, ApplyStatus::Refused,
                                     ApplyStatus::Malformed, ApplyStatus::ServiceFailed}) {
        const DecodedApplyReply again = DecodeApplyReply(EncodeApplyReply({status, {}, {}}));
        ASSERT_TRUE(again.reply);
        EXPECT_EQ(again.reply->status, status);
    }

    EXPECT_EQ(DecodeApplyReply("0\n1\nstat").length, 0);
    for (const QByteArray& other : {QByteArray("ok\n"), QByteArray("0\nstatus 4 %\n"),
                                    QByteArray("status 0\n"), QByteArray("status x %\n")}) {
        const DecodedApplyReply refused = DecodeApplyReply(other);
        EXPECT_FALSE(refused.reply) << other.constData();
        EXPECT_GT(refused.length, 0) << other.constData();
    }
}

// The limits hold exactly: a name of 15 characters (enx and a MAC address, as udev names USB
// adapters) and 32 steps are taken; 16 characters and 33 steps are not.
TEST(ApplyRequest, TheLimitsAreExact)
{
    const auto request = [](const QByteArray& adapter, int steps) {
        QByteArray text = "quillon-apply 1\nadapter " + adapter + '\n';
        for (int i = 0; i < steps; ++i)
            text += "dhcp\n";
        return DecodeApplyRequest(text + "end\n");
    };
    const DecodedApplyRequest longest = request("enx0123456789ab", 32);
    ASSERT_TRUE(longest.request) << qPrintable(longest.error);
    EXPECT_EQ(longest.request->adapter, "enx0123456789ab");
    EXPECT_EQ(longest.request->steps.size(), 32u);
    EXPECT_TRUE(request("enx0123456789abc", 1).error.contains("not an interface name"));
    EXPECT_TRUE(request("eth0", 33).error.contains("more than 32 steps"));
}

// A trial's IPv4 state goes to the helper whole: no address, metric 0, the broadcast address
// of each kind and the routes' origin; values of any other form are refused.
TEST(ApplyRequest, AnIpv4StateReadsBackWholeAndOtherFormsAreRefused)
{
    AdapterState state;
    state.addresses = {{"10.0.0.2", 24, std::nullopt},
                       {"10.1.0.2", 16, QString()},
                       {"10.2.0.2", 8, QStringLiteral("10.2.255.255")}};
    state.gateways = {{"10.0.0.1", 0, 3}, {"10.1.0.1", 4294967295u, 4}};
    AdapterState dhcp;
    dhcp.dhcp = true;
    for (const AdapterState& sent : {AdapterState{}, dhcp, state}) {
        const std::optional<AdapterState> read = AddressingOfValues(AddressingValues(sent));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, sent);
        for (std::size_t i = 0; i < sent.addresses.size(); ++i)
            EXPECT_EQ(read->addresses[i].broadcast, sent.addresses[i].broadcast) << i;
        for (std::size_t i = 0; i < sent.gateways.size(); ++i)
            EXPECT_EQ(read->gateways[i].origin, sent.gateways[i].origin) << i;
    }
    const QStringList refused[] = {
        {},
        {"manual", "0"},
        {"static", "1"},
        {"static", "1", "10.0.0.2", "33", "default"},
        {"static", "0", "10.0.0.1", "4294967296", "0"},
        {"static", "0", "10.0.0.1", "0", "256"},
        {"static", "0", "10.0.0.1", "0"},
        {"static", "-1"},
    };
    for (const QStringList& values : refused)
        EXPECT_FALSE(AddressingOfValues(values)) << qPrintable(values.join(' '));
}

TEST(ApplyRequest, AnIpv6StateReadsBackWholeAndOtherFormsAreRefused)
{
    Ipv6State manual;
    manual.mode = Ipv6Mode::Manual;
    manual.addresses = {{"2001:db8::5", 64, std::nullopt, AddressFamily::Ipv6},
                        {"fd00::5", 128, std::nullopt, AddressFamily::Ipv6}};
    manual.gateways = {{"fe80::1", 0}, {"2001:db8::1", 4294967295u}};
    manual.dnsServers = {"2001:db8::53", "fd00::53"};
    Ipv6State off;
    off.mode = Ipv6Mode::Off;
    Ipv6State automatic;
    automatic.addresses = {{"2001:db8::5", 64, std::nullopt, AddressFamily::Ipv6}};
    for (const Ipv6State& sent : {manual, off, automatic}) {
        const std::optional<Ipv6State> read = Ipv6StateOfValues(Ipv6Values(sent));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, sent);
    }
    const QStringList refused[] = {
        {},
        {"dhcp", "0", "0"},
        {"Manual", "0", "0"},
        {"manual", "0"},
        {"manual", "1", "2001:db8::5", "0"},
        {"manual", "1", "2001:db8::5", "129", "0"},
        {"manual", "1", "2001:db8::5", "-1", "0"},
        {"manual", "0", "1", "fe80::1", "4294967296"},
        {"manual", "0", "2", "fe80::1", "1"},
        {"manual", "129", "0"},
    };
    for (const QStringList& values : refused)
        EXPECT_FALSE(Ipv6StateOfValues(values)) << qPrintable(values.join(' '));
}

// One refused text, with a label that becomes part of the test's name and a piece of the error
// message expected for it.
struct BadRequest {
    const char* what;
    QByteArray text;
    const char* reason;
};

class RefusedRequest : public testing::TestWithParam<BadRequest> { };

TEST_P(RefusedRequest, IsRefusedWithItsReason)
{
    const DecodedApplyRequest read = DecodeApplyRequest(GetParam().text);
    EXPECT_FALSE(read.request);
    // Only a part of the message is compared, enough to show that the text was refused for the
    // intended reason and not for some earlier one.
    EXPECT_TRUE(read.error.contains(QLatin1String(GetParam().reason))) << qPrintable(read.error);
}

// A valid beginning, so that rows built on it fail at the line they add and not at the header.
const QByteArray kStart = "quillon-apply 1\nadapter eth0\n";

// Values are checked after percent decoding: "..%2F..%2Fetc" is a path, "%07" a control character
// and "%FF" is not UTF-8. The overlong adapter has 16 characters, one more than Linux allows for
// an interface name. Two blanks in a row make an empty word, which is refused instead of skipped.
// The last row is over the limit by the length of kStart.
INSTANTIATE_TEST_SUITE_P(
    ApplyRequest, RefusedRequest,
    testing::Values(
        BadRequest{"empty", "", "not a request"},
        BadRequest{"a shell script", "#!/bin/sh\nreboot\n", "not a request"},
        BadRequest{"unknown version", "quillon-apply 2\nadapter eth0\nend\n",
                   "unknown request version"},
        BadRequest{"truncated", kStart + "dhcp\n", "truncated"},
        BadRequest{"no adapter", "quillon-apply 1\ndhcp\nend\n", "adapter must come first"},
        BadRequest{"path as adapter", "quillon-apply 1\nadapter ..%2F..%2Fetc\nend\n",
                   "not an interface name"},
        BadRequest{"overlong adapter", "quillon-apply 1\nadapter abcdefghijklmnop\nend\n",
                   "not an interface name"},
        BadRequest{"unknown operation", kStart + "script %2Ftmp%2Fx\nend\n", "unknown operation"},
        BadRequest{"odd pairs", kStart + "static 10.0.0.2\nend\n", "wrong number of values"},
        BadRequest{"extra value", kStart + "dhcp now\nend\n", "wrong number of values"},
        BadRequest{"overlong value", kStart + "workgroup " + QByteArray(256, 'w') + "\nend\n",
                   "longer than"},
        BadRequest{"control character", kStart + "workgroup a%07b\nend\n", "control character"},
        BadRequest{"invalid UTF-8", kStart + "workgroup %FF\nend\n", "invalid UTF-8"},
        BadRequest{"empty word", kStart + "dns  10.0.0.1\nend\n", "empty word"},
        BadRequest{"text after the end", kStart + "end\ndhcp\n", "after the end"},
        BadRequest{"too large", kStart + QByteArray(MaxApplyRequestBytes, 'x'), "larger than"}),
    [](const testing::TestParamInfo<BadRequest>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "invalid
        // UTF-8" becomes "invalid_UTF_8". Labels must still differ after that change, since names
        // have to be unique. The cast matters because isalnum is undefined for negative values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
} // namespace quillon
