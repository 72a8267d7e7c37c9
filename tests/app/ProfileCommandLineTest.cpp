/*
 * Tests the commands that list, show, check, export, import and match profiles, and the JSON forms
 * of these and of an activation. Each test fills a QuillonWorld with settings, and where needed
 * with provided profiles or a machine description, runs the program one or more times and reads
 * its output back. Runs in one world see what earlier ones left, which the export and import test
 * and the provided profile test depend on. JSON output is held against the published schema as
 * well as against single fields.
 */
#include "QuillonProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Shared by the refusals here: a number without a profile, a faulty file, and a provided profile
// that fits no adapter.
constexpr int kRefusedStatus = 2;
// A status of its own lets a script tell "would change" from "nothing to change", which is 0, and
// from a refusal.
constexpr int kWouldChangeStatus = 8;

// The simulated adapter has 10.0.0.1/8, IPv6 automatic and nothing else: profile 0 is in effect,
// 1 is not.
const QByteArray kSettings = "[Settings]\nLanguage=en\nDevices=1\n"
                             "[Device0]\nSettingID={sim0}\n"
                             "[0]\nname=Här\nDeviceID=0\nchkIP=1\nIPradio=1\n"
                             "IPList=10.0.0.1:255.0.0.0|\n"
                             "[1]\nname=Lab\nDeviceID=0\nchkIP=1\nIPradio=1\n"
                             "IPList=10.5.0.1:255.255.0.0|\nchkDNS=1\nDNSradio=1\n"
                             "DNSList=10.5.0.53|\nchkIPv6=1\nIPv6Method=off\n"
                             "[2]\nname=SET2\nShowInTray=1\n";

// Provided profiles are numbered from 6, in the order of their file names, after the user's own
// numbers. In the tests below 10-site.ini is thus 6 and 20-broken.ini is 7.
const QByteArray kProvided = "; from the administrator\n[Quillon]\nFormat=1\n[Adapter]\n"
                             "Name=\nMACAddress=\n[Profile]\nname=Site\nchkIP=1\nIPradio=0\n";
const QByteArray kBrokenProvided = "[Quillon]\nFormat=1\n[Profile]\nname=Bad\nchkIP=maybe\n";

// Validated with the schema in docs/ by Debian's python3-jsonschema.
QString SchemaProblem(const QByteArray& json)
{
    // Gives an empty string when the document fits, so callers compare with QString() and a failed
    // test prints the validator's complaint.
    QProcess python;
    // With -c, sys.argv[0] is "-c" itself, so the schema's path arrives as sys.argv[1]. The
    // document goes through standard input.
    python.start("python3",
                 {"-c",
                  "import json, sys, jsonschema\n"
                  "schema = json.load(open(sys.argv[1]))\n"
                  "jsonschema.validate(json.load(sys.stdin), schema)\n",
                  QUILLON_JSON_SCHEMA});
    python.write(json);
    // json.load reads to the end of its input, so without this the script would wait until the
    // time limit.
    python.closeWriteChannel();
    python.waitForFinished(20000);
    // Text that does not parse and a document that breaks the schema both raise an exception in
    // the script, which ends python with a nonzero status.
    if (python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        return {};
    // The end of the traceback is kept, since its beginning only lists the calls that led there.
    return QString::fromUtf8(python.readAllStandardError()).right(600);
}

// One command line that only reads. The exit code is part of the case because a check answers
// through it.
struct JsonCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* key; // a field the document has at its top
};

class JsonOutput : public ::testing::TestWithParam<JsonCase> { };

// The world holds a broken provided profile too, so each of these commands must also cope with
// that file lying beside the good ones.
TEST_P(JsonOutput, FollowsTheSchemaAndChangesNothing)
{
    QuillonWorld world;
    world.WriteSettings(kSettings);
    world.ProvideProfile("10-site.ini", kProvided);
    world.ProvideProfile("20-broken.ini", kBrokenProvided);
    const QByteArray before = world.Settings();

    const auto run = world.Run(GetParam().arguments);

    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err.constData();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    // fromJson refuses text after the document, so this also fails when a message line slips into
    // standard output. The checks below need a parsed document, hence the assertion.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();
    EXPECT_TRUE(document.object().contains(GetParam().key)) << run.out.constData();
    EXPECT_EQ(SchemaProblem(run.out), QString());
    EXPECT_EQ(world.Settings(), before);
    // This matters most for the check cases: they carry -as, and --check must keep it from
    // applying anything.
    EXPECT_TRUE(world.MachineCalls().isEmpty());
}

// Number 6 is the provided 10-site.ini. The two check cases differ in status, 0 for the profile in
// effect and 8 for the other, and they give --json and --check in opposite order, as the order
// must not matter.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, JsonOutput,
    ::testing::Values(JsonCase{"List", {"--list", "--json"}, 0, "profiles"},
                      JsonCase{"Show", {"--show", "1", "--json"}, 0, "groups"},
                      JsonCase{"ShowProvided", {"--show", "6", "--json"}, 0, "groups"},
                      JsonCase{"CheckInEffect", {"-as", "0", "--check", "--json"}, 0, "changes"},
                      JsonCase{"CheckWouldChange",
                               {"-as", "1", "--json", "--check"},
                               kWouldChangeStatus,
                               "changes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileCommandLine, ListsTheUsersProfilesThenTheProvidedOnesBrokenOnesWithTheirError)
{
    QuillonWorld world;
    world.WriteSettings(kSettings);
    world.ProvideProfile("10-site.ini", kProvided);
    world.ProvideProfile("20-broken.ini", kBrokenProvided);

    const auto run = world.Run({"--list", "--json"});

    const QJsonArray profiles = QJsonDocument::fromJson(run.out).object()["profiles"].toArray();
    // Three profiles from the settings and two provided ones. The broken file keeps its entry, so
    // an administrator can see that it was found and why it is not usable.
    ASSERT_EQ(profiles.size(), 5) << run.out.constData();
    EXPECT_EQ(profiles[0]["name"].toString(), QString::fromUtf8("Här"));
    EXPECT_TRUE(profiles[0]["matches"].toBool());
    EXPECT_FALSE(profiles[1]["matches"].toBool());
    // The place in the array is not the profile's number: entry 3 is number 6, because numbers the
    // user has not filled are left out of the list.
    EXPECT_EQ(profiles[3]["number"].toInt(), 6);
    EXPECT_TRUE(profiles[3]["provided"].toBool());
    EXPECT_EQ(profiles[4]["number"].toInt(), 7);
    EXPECT_TRUE(profiles[4]["error"].toString().contains("line 5")) << run.out.constData();
}

TEST(ProfileCommandLine, CheckSaysWhichGroupsWouldChange)
{
    QuillonWorld world;
    world.WriteSettings(kSettings);

    const auto same = world.Run({"-as", "0", "--check"});
    const auto other = world.Run({"-as", "1", "--check"});
    // The settings have no section [4]. A check of it is refused, not answered with "nothing to
    // change".
    const auto none = world.Run({"-as", "4", "--check"});

    EXPECT_EQ(same.exitCode, 0) << same.out.constData();
    EXPECT_TRUE(same.out.contains("nothing to change")) << same.out.constData();
    EXPECT_EQ(other.exitCode, kWouldChangeStatus) << other.out.constData();
    EXPECT_TRUE(other.out.contains("addresses, ipv6, dnsServers")) << other.out.constData();
    EXPECT_EQ(none.exitCode, kRefusedStatus);
    // Stands after all three runs, so it covers the check that found differences as well.
    EXPECT_TRUE(world.MachineCalls().isEmpty());
}

TEST(ProfileCommandLine, ExportThenImportGivesTheSameProfileElsewhere)
{
    QuillonWorld world;
    world.WriteSettings(kSettings);
    const QString file = world.FilePath("lab.ini");

    // The three runs build on each other: the import reads the file the export wrote, and --show
    // reads the profile the import stored.
    const auto exported = world.Run({"--export", "1", file});
    const auto imported = world.Run({"--import", file});
    const auto shown = world.Run({"--show", "2", "--json"});

    EXPECT_EQ(exported.exitCode, 0) << exported.err.constData();
    EXPECT_EQ(imported.exitCode, 0) << imported.err.constData();
    // No number was given, so the program picks a place. Section [2] exists but holds only the
    // name SET2 and a tray flag, and counts as free.
    EXPECT_TRUE(imported.out.contains("imported as profile 2")) << imported.out.constData();
    const QJsonObject profile = QJsonDocument::fromJson(shown.out).object();
    EXPECT_EQ(profile["name"].toString(), "Lab");
    // A setting from inside a group shows that more than the name made the trip.
    EXPECT_EQ(profile["groups"]["dnsServers"]["servers"].toArray().first().toString(), "10.5.0.53");
}

// A profile's IPv6 group in both forms of --show: its keys in the file, its fields in the JSON.
TEST(ProfileCommandLine, ShowGivesTheIpv6Group)
{
    QuillonWorld world;
    // Profile 1 has a method but no chkIPv6, so its group is present without being applied.
    world.WriteSettings("[Settings]\nLanguage=en\n[Device0]\nSettingID={sim0}\n"
                        "[0]\nname=Dual\nDeviceID=0\nchkIPv6=1\nIPv6Method=manual\n"
                        "IPv6List=2001:db8::5/64|2001:db8::6/64|\nIPv6Gateway=fe80::1\n"
                        "IPv6GatewayMetric=20\nIPv6DNSList=2001:db8::53|\n"
                        "[1]\nname=Odd\nDeviceID=0\nIPv6Method=later\n");

    const auto file = world.Run({"--show", "0"});
    const auto json = world.Run({"--show", "0", "--json"});
    const auto unknown = world.Run({"--show", "1", "--json"});

    EXPECT_EQ(file.exitCode, 0) << file.err.constData();
    // Each line is looked for by itself, so the order of the keys in the shown file is left open.
    for (const char* line :
         {"chkIPv6=1", "IPv6Method=manual", "IPv6List=2001:db8::5/64|2001:db8::6/64|",
          "IPv6Gateway=fe80::1", "IPv6GatewayMetric=20", "IPv6DNSList=2001:db8::53|"})
        EXPECT_TRUE(file.out.contains(line)) << line << "\n" << file.out.constData();
    EXPECT_EQ(SchemaProblem(json.out), QString()) << json.out.constData();
    const QJsonObject shown = QJsonDocument::fromJson(json.out).object();
    const QJsonObject ipv6 = shown["groups"]["ipv6"].toObject();
    EXPECT_TRUE(ipv6["apply"].toBool());
    EXPECT_EQ(ipv6["method"].toString(), "manual");
    // The stored list ends with "|". That the last entry is the second address shows that the
    // closing separator adds no empty one.
    EXPECT_EQ(ipv6["addresses"].toArray().last().toString(), "2001:db8::6/64");
    EXPECT_EQ(ipv6["gateway"].toString(), "fe80::1");
    EXPECT_EQ(ipv6["gatewayMetric"].toInt(), 20);
    EXPECT_EQ(ipv6["dnsServers"].toArray().first().toString(), "2001:db8::53");
    // A method this version does not know is shown as unknown, not as one it is not.
    EXPECT_EQ(SchemaProblem(unknown.out), QString()) << unknown.out.constData();
    const QJsonObject oddShown = QJsonDocument::fromJson(unknown.out).object();
    const QJsonObject odd = oddShown["groups"]["ipv6"].toObject();
    EXPECT_TRUE(odd["method"].isNull()) << unknown.out.constData();
    // False because chkIPv6 is absent, whatever the method says.
    EXPECT_FALSE(odd["apply"].toBool());
}

TEST(ProfileCommandLine, ABadImportNamesTheLineAndWritesNothing)
{
    QuillonWorld world;
    world.WriteSettings(kSettings);
    const QByteArray before = world.Settings();
    const QString file = world.FilePath("bad.ini");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // DNSList is the fifth line and "ten" its second entry, the two positions the message has to
    // name. The first entry is a good address, so the test also shows that one bad entry refuses
    // the whole file.
    out.write("[Quillon]\nFormat=1\n[Profile]\nname=x\nDNSList=10.0.0.1|ten|\n");
    // QFile buffers its writes; closing puts the text on disk before the program reads it.
    out.close();

    const auto run = world.Run({"--import", file, "3"});
    const auto badNumber = world.Run({"--import", world.FilePath("lab.ini"), "6"});

    EXPECT_EQ(run.exitCode, kRefusedStatus);
    EXPECT_TRUE(run.err.contains("bad.ini:5: DNSList: entry 2")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("nothing imported")) << run.err.constData();
    EXPECT_EQ(badNumber.exitCode, kRefusedStatus);
    EXPECT_EQ(world.Settings(), before);
}

} // namespace

// This type and those below stand outside the unnamed namespace, so their names must not be used
// for something else in another file of the same test program.
struct ActivationCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* group;
    int code; // the group's result code
};

class ActivationJson : public ::testing::TestWithParam<ActivationCase> { };

// Standard output holds the document alone; the result lines go to standard error.
TEST_P(ActivationJson, GivesEachGroupsWordAndCodeAndTheStatus)
{
    QuillonWorld world;
    world.WriteSettings(kTwoProfiles);

    const auto run = world.Run(GetParam().arguments);

    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err.constData();
    EXPECT_EQ(SchemaProblem(run.out), QString()) << run.out.constData();
    const QJsonObject document = QJsonDocument::fromJson(run.out).object();
    // The document repeats the process's exit status, so a reader that has only the output still
    // learns how the run ended.
    EXPECT_EQ(document["status"].toInt(), GetParam().exitCode);
    // Without this flag a document that lacks the group would pass, since the loop would then
    // compare nothing.
    bool seen = false;
    for (const QJsonValue result : document["results"].toArray()) {
        if (result["group"].toString() == GetParam().group) {
            seen = true;
            EXPECT_EQ(result["code"].toInt(), GetParam().code) << run.out.constData();
        }
    }
    EXPECT_TRUE(seen) << run.out.constData();
    EXPECT_TRUE(run.err.contains("Done")) << run.err.constData();
}

// The exit status and a group's code are separate numbers: profile 1 ends with status 1 while its
// addresses carry code 70. It is the same profile whose address row reads "Invalid" in the plain
// output.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ActivationJson,
    ::testing::Values(ActivationCase{"Applied", {"-as", "0", "--json"}, 0, "dnsServers", 0},
                      ActivationCase{"BadAddress", {"-as", "1", "--json"}, 1, "addresses", 70}),
    [](const auto& info) { return std::string(info.param.name); });

// Applied from a private copy: the user's settings.ini stays as it was, broken or unmatched
// provided profiles are refused with the reason.
TEST(ProvidedProfile, IsAppliedLikeTheUsersOwnWithoutTouchingTheirFile)
{
    QuillonWorld world;
    // Describes an adapter with a MAC address, by which the provided profile below can find it. It
    // is closed before the first run, so that the program reads the whole text.
    QFile machine(world.FilePath("machine.json"));
    ASSERT_TRUE(machine.open(QIODevice::WriteOnly | QIODevice::Truncate));
    machine.write(R"({"adapters":[{"SettingID":"{sim0}","Caption":"[00000001] sim",)"
                  R"("MACAddress":"52:54:00:00:00:01","IPAddress":["10.0.0.1"],)"
                  R"("IPSubnet":["255.0.0.0"]}]})");
    machine.close();
    world.WriteSettings(kSettings);
    // No adapter here is called "elsewhere", so the match must come from the MAC address. It is
    // written with hyphens here and with colons in machine.json, and the two must still compare
    // equal.
    world.ProvideProfile("10-site.ini",
                         "[Quillon]\nFormat=1\n[Adapter]\nName=elsewhere\n"
                         "MACAddress=52-54-00-00-00-01\n[Profile]\nname=Site\n"
                         "chkIP=1\nIPradio=1\nIPList=10.44.0.7:255.255.255.0|\n");
    world.ProvideProfile("20-broken.ini", kBrokenProvided);
    // Gives only a name, and no adapter bears it. The file is sound, so number 8 is refused for
    // want of an adapter, unlike number 7, which is refused for its content.
    world.ProvideProfile("30-other.ini",
                         "[Quillon]\nFormat=1\n[Adapter]\nName=wlan9\n"
                         "[Profile]\nname=Other\n");
    const QByteArray before = world.Settings();

    // Check, apply and check again must give 8, 0 and 0: the first sees a difference, the
    // activation removes it, and the last confirms that the simulated machine kept the new
    // address.
    const auto check = world.Run({"-as", "6", "--check"});
    const auto applied = world.Run({"-as", "6"});
    const auto again = world.Run({"-as", "6", "--check"});
    const auto broken = world.Run({"-as", "7"});
    const auto unmatched = world.Run({"-as", "8"});
    const auto unmatchedCheck = world.Run({"-as", "8", "--check"});
    // Three provided files take the numbers 6 to 8, so 9 is the first one with nothing behind it.
    const auto missing = world.Run({"-as", "9"});

    EXPECT_EQ(check.exitCode, kWouldChangeStatus) << check.out.constData();
    EXPECT_EQ(applied.exitCode, 0) << applied.err.constData();
    EXPECT_EQ(again.exitCode, 0) << again.out.constData();
    // The address stands only in the provided file, so finding it among the calls proves that its
    // settings reached the machine.
    EXPECT_TRUE(QJsonDocument(world.MachineCalls()).toJson().contains("10.44.0.7"));
    EXPECT_EQ(broken.exitCode, kRefusedStatus);
    EXPECT_TRUE(broken.err.contains("20-broken.ini:5: chkIP")) << broken.err.constData();
    EXPECT_EQ(unmatched.exitCode, kRefusedStatus);
    EXPECT_TRUE(unmatched.err.contains("wlan9")) << unmatched.err.constData();
    EXPECT_EQ(unmatchedCheck.exitCode, kRefusedStatus) << "nothing to change, said of no adapter";
    EXPECT_TRUE(unmatchedCheck.err.contains("wlan9")) << unmatchedCheck.err.constData();
    EXPECT_EQ(missing.exitCode, kRefusedStatus);
    // A start adds the sections the first start makes; nothing else may come in.
    const QString after = QString::fromUtf8(world.Settings());
    // Comparing the beginning allows sections added at the end, but no change to what the user
    // had.
    EXPECT_TRUE(after.startsWith(QString::fromUtf8(before))) << after.toStdString();
    EXPECT_FALSE(after.contains("Site")) << after.toStdString();
}

// --which --json: one entry per adapter a profile with networks applies to, the profile known
// there or null, and the network's fields as the text lines have them.
TEST(WhichJson, NamesTheProfileOfEachAdaptersNetworkOrNull)
{
    QuillonWorld world;
    QFile machine(world.FilePath("machine.json"));
    ASSERT_TRUE(machine.open(QIODevice::WriteOnly | QIODevice::Truncate));
    machine.write(R"({"adapters":[)"
                  R"({"SettingID":"{sim0}","Caption":"[00000001] sim","network":)"
                  R"({"gateway":"192.168.1.1","gatewayMac":"02:00:00:00:0A:01","ssid":"Büro;1"}},)"
                  R"({"SettingID":"{sim1}","Caption":"[00000002] sim","network":)"
                  R"({"gateway":"192.168.1.1","gatewayMac":"02:00:00:00:0C:01"}}]})");
    machine.close();
    // Profile 0 asks for the MAC address that the first adapter sees. Profile 1 asks for one
    // ending in 0B:01 while the second adapter sees 0C:01, so the equal gateway address alone must
    // not make it match.
    world.WriteSettings("[Settings]\nLanguage=en\nDevices=2\n"
                        "[Device0]\nSettingID={sim0}\n[Device1]\nSettingID={sim1}\n"
                        "[0]\nname=Büro\nDeviceID=0\n"
                        "Networks=gateway=192.168.1.1;gatewayMac=02:00:00:00:0A:01\n"
                        "[1]\nname=Home\nDeviceID=1\n"
                        "Networks=gateway=192.168.1.1;gatewayMac=02:00:00:00:0B:01\n");

    const auto lines = world.Run({"--which"});
    const auto run = world.Run({"--which", "--json"});

    // One adapter with a known network is enough for status 0, though the other has none.
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(SchemaProblem(run.out), QString()) << run.out.constData();
    const QJsonObject document = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(document["status"].toInt(-1), 0);
    const QJsonArray networks = document["networks"].toArray();
    ASSERT_EQ(networks.size(), 2) << run.out.constData();
    EXPECT_EQ(networks[0]["adapter"].toString(), "{sim0}");
    // The default of -1 matters: with toInt's usual 0, a missing or null profile would pass as
    // profile 0.
    EXPECT_EQ(networks[0]["profile"].toInt(-1), 0);
    EXPECT_EQ(networks[0]["name"].toString(), QString::fromUtf8("Büro"));
    // The value itself, not the percent-encoded form the text line and settings.ini keep.
    EXPECT_EQ(networks[0]["network"]["ssid"].toString(), QString::fromUtf8("Büro;1"));
    EXPECT_EQ(networks[0]["network"]["gatewayMac"].toString(), "02:00:00:00:0A:01");
    EXPECT_EQ(networks[1]["adapter"].toString(), "{sim1}");
    // Null, and not a left-out field, keeps the entry's shape the same for known and unknown
    // networks.
    EXPECT_TRUE(networks[1]["profile"].isNull()) << run.out.constData();
    EXPECT_TRUE(networks[1]["name"].isNull()) << run.out.constData();
    EXPECT_EQ(networks[1]["network"]["gateway"].toString(), "192.168.1.1");
    EXPECT_EQ(lines.exitCode, 0);
    // The text form says "none" where the JSON has null, with tabs between the fields.
    EXPECT_TRUE(lines.out.contains("{sim1}\tnone\t")) << lines.out.constData();
}

// Nothing known anywhere: the document still comes, with the status that says so.
TEST(WhichJson, SaysNoneWasFoundWithStatusOne)
{
    QuillonWorld world;
    // The profile asks for a gateway MAC address, and no machine.json is written here that would
    // give the adapter one, so nothing can match.
    world.WriteSettings("[Settings]\nLanguage=en\n[Device0]\nSettingID={sim0}\n"
                        "[0]\nname=Home\nDeviceID=0\nNetworks=gatewayMac=02:00:00:00:0B:01\n");

    const auto run = world.Run({"--which", "--json"});

    EXPECT_EQ(run.exitCode, 1) << run.err.constData();
    EXPECT_EQ(SchemaProblem(run.out), QString()) << run.out.constData();
    const QJsonObject document = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(document["status"].toInt(-1), 1);
    // The adapter keeps its entry even without a match; an empty list would not say which adapter
    // was looked at.
    ASSERT_EQ(document["networks"].toArray().size(), 1) << run.out.constData();
    EXPECT_TRUE(document["networks"][0]["profile"].isNull());
    EXPECT_TRUE(document["networks"][0]["network"].toObject().isEmpty());
}
