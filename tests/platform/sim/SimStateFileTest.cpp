/*
 * Checks the JSON file behind the simulated machine from two sides: the conversion between
 * SimState and JSON, and a SimPlatform that runs on such a file. The fixture gives each test its
 * own temporary folder; a test saves a state there, acts through the platform's interfaces and
 * reads the same path again to see what was stored. Failures are covered as well: unreadable or
 * malformed input, no path at all, and a folder that cannot be written to.
 */
#include "SimTestSupport.h"

#include "platform/PlatformError.h"
#include "platform/sim/SimPlatform.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace quillon {
namespace {

// A file that cannot be opened reads as empty, so the "missing" case below can be compared with
// its empty contents like the others.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE leaves only this helper, not the calling test, which runs on after a failed open
// with the failure recorded.
void WriteAll(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

class SimStateFile : public ::testing::Test {
protected:
    // The state as the file gives it back after a save.
    SimState RoundTrip(const SimState& state)
    {
        SaveSimState(path, state);
        return LoadSimState(path);
    }

    // A machine that runs on the file, which holds the state when it starts.
    std::unique_ptr<SimPlatform> RunningOn(const SimState& state)
    {
        SaveSimState(path, state);
        return std::make_unique<SimPlatform>(path);
    }

    // Must stay declared before path, whose initializer calls dir.filePath(); members are built in
    // the order of their declaration.
    QTemporaryDir dir;
    QString path = dir.filePath("machine.json");
};

TEST_F(SimStateFile, SampleLoadsAndSurvivesARoundTrip)
{
    const SimState sample = LoadSimState(QUILLON_SIM_SAMPLE_STATE);
    ASSERT_EQ(sample.adapters.size(), 3);
    EXPECT_EQ(sample.adapters[1].defaultIPGateway, std::nullopt);
    EXPECT_EQ(sample.adapters[0].dhcpLease->gateways, QStringList{"10.0.0.1"});
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(sample.scriptedResults.value("EnableStatic"), (QList<std::uint32_t>{81, 0}));
    // An adapter without IPv6 keys takes what the network offers and has been offered nothing.
    EXPECT_EQ(sample.adapters[0].ipv6, Ipv6State{});
    EXPECT_EQ(sample.adapters[0].routerAdvertisement, std::nullopt);
    EXPECT_EQ(sample.adapters[1].ipv6,
              (Ipv6State{Ipv6Mode::Manual,
                         {{"2001:db8:5::10", 64, std::nullopt, AddressFamily::Ipv6}},
                         {{"fe80::1", 100}},
                         {"2001:db8:5::53"}}));
    EXPECT_EQ(sample.adapters[1].routerAdvertisement->prefix, "fd77::/64");

    const SimState again = RoundTrip(sample);
    EXPECT_EQ(SimStateToJson(again), SimStateToJson(sample));
}

// The flags are the service's texts: only "True" is set; without one an adapter runs IP and has
// no DHCP client.
TEST_F(SimStateFile, FlagsAreTheServicesTexts)
{
    struct Case {
        const char* text;
        bool set;
    };
    for (const Case& c : {Case{"True", true}, Case{"False", false}, Case{"true", false},
                          Case{"", false}, Case{"1", false}}) {
        const SimState state = SimStateFromJson(QJsonObject{
            {"adapters", QJsonArray{QJsonObject{{"IPEnabled", c.text}, {"DHCPEnabled", c.text}}}}});
        EXPECT_EQ(state.adapters[0].ipEnabled, c.set) << c.text;
        EXPECT_EQ(state.adapters[0].dhcpEnabled, c.set) << c.text;
    }
    // An absent key differs from an empty text: "" above leaves ipEnabled false, while no key at
    // all gives true.
    const SimState absent = SimStateFromJson(QJsonObject{{"adapters", QJsonArray{QJsonObject{}}}});
    EXPECT_TRUE(absent.adapters[0].ipEnabled);
    EXPECT_FALSE(absent.adapters[0].dhcpEnabled);

    SimAdapter written;
    written.dhcpEnabled = true;
    SimState state;
    state.adapters = {written};
    const QJsonObject json = SimStateToJson(state);
    const QJsonObject adapter = json["adapters"].toArray()[0].toObject();
    // Only dhcpEnabled was set above, so this "True" comes from the default of SimAdapter.
    EXPECT_EQ(adapter["IPEnabled"], "True");
    EXPECT_EQ(adapter["DHCPEnabled"], "True");
}

// The two must not collapse into one value in the JSON: an empty list has to come back as an empty
// list and nullopt as nullopt.
TEST_F(SimStateFile, AbsentAndEmptyListsStayApart)
{
    SimState s;
    s.adapters = {StaticAdapter("{a}")};
    s.adapters[0].defaultIPGateway = QStringList{};
    s.adapters[0].dnsServerSearchOrder = std::nullopt;
    const SimAdapter a = RoundTrip(s).adapters[0];
    EXPECT_EQ(a.defaultIPGateway, QStringList{});
    EXPECT_EQ(a.dnsServerSearchOrder, std::nullopt);
}

TEST_F(SimStateFile, EveryChangeLandsInTheFile)
{
    SimState s;
    s.adapters = {StaticAdapter("{a}")};
    const auto sim = RunningOn(s);
    auto adapters = sim->adapters().Connect();
    ASSERT_EQ(adapters[0]->EnableStatic({"10.9.9.9"}, {"255.255.255.0"}), 0u);
    ASSERT_TRUE(sim->identity().SetComputerName("LAB7"));

    // sim is still alive here, so the calls themselves must have written the file, not the
    // platform's destructor.
    const SimState written = LoadSimState(path);
    EXPECT_EQ(written.adapters[0].ipAddress, QStringList{"10.9.9.9"});
    EXPECT_EQ(written.hostName, "LAB7");
    // Both changes above are logged in call order, so EnableStatic is entry 0. The size is
    // asserted first because the next lines index the list.
    ASSERT_EQ(written.calls.size(), 2);
    EXPECT_EQ(written.calls[0].method, "EnableStatic");
    EXPECT_EQ(written.calls[0].adapter, "{a}");
}

TEST_F(SimStateFile, EditsOfTheFileAreSeenByARunningMachine)
{
    SimState s;
    s.workgroup = "FIRST";
    const auto sim = RunningOn(s);
    EXPECT_EQ(sim->identity().WorkgroupName(), "FIRST");

    s.workgroup = "SECOND";
    s.scriptedResults.insert("JoinWorkgroup", {2224});
    // Replaces the file under the running machine. The calls after it pass only if the platform
    // reads the file again instead of using what it read at first.
    SaveSimState(path, s);
    EXPECT_EQ(sim->identity().WorkgroupName(), "SECOND");
    // The scripted 2224 is returned in place of a join, so the workgroup in the file stays
    // "SECOND".
    EXPECT_EQ(sim->identity().JoinWorkgroup("THIRD"), 2224);
    EXPECT_EQ(LoadSimState(path).workgroup, "SECOND");
}

struct BrokenFile {
    const char* name;
    QByteArray contents; // empty name: no file at all
    const char* messagePart;
};

TEST_F(SimStateFile, BrokenFilesAreReportedAndNeverReplaced)
{
    const std::vector<BrokenFile> cases{
        {"missing", {}, "Cannot read"},
        {"not json", "{\"adapters\": [", "not valid JSON"},
        {"not an object", "[1, 2]", "does not hold a JSON object"},
        {"wrong type", "{\"adapters\": [{\"IPAddress\": \"10.0.0.1\"}]}", "adapters[0].IPAddress"},
        {"wrong flag", "{\"connectFails\": \"yes\"}", "connectFails"},
        {"unknown IPv6 mode", "{\"adapters\": [{\"IPv6\": {\"mode\": \"dhcp\"}}]}",
         "adapters[0].IPv6.mode"},
        {"IPv6 address without a prefix",
         "{\"adapters\": [{\"IPv6\": {\"addresses\": [\"2001:db8::5\"]}}]}",
         "adapters[0].IPv6.addresses"},
    };
    for (const BrokenFile& c : cases) {
        // Every case starts without a file; otherwise "missing" or a later case could read what an
        // earlier one left.
        QFile::remove(path);
        if (!c.contents.isEmpty())
            WriteAll(path, c.contents);
        // Stands outside the try block: building the platform on a broken file must not throw. The
        // error is due at the first Connect().
        SimPlatform sim(path);
        try {
            sim.adapters().Connect();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const PlatformError& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos)
                << c.name << ": " << e.what();
        }
        // Unlike Connect(), these calls do not throw on a broken file: the reads give "" and
        // "[?]", and the change reports false. None of them may write a fresh state over the
        // user's file, which the checks after them compare byte for byte.
        EXPECT_EQ(sim.identity().ComputerName(), "") << c.name;
        EXPECT_FALSE(sim.identity().SetComputerName("NEW")) << c.name;
        EXPECT_EQ(sim.adapters().ConnectionName("{a}"), "[?]") << c.name;
        EXPECT_EQ(ReadAll(path), c.contents) << c.name;
        // ReadAll gives the same result for an absent file and an empty one, so existence is
        // checked separately.
        EXPECT_EQ(QFile::exists(path), !c.contents.isEmpty()) << c.name;
    }
}

TEST_F(SimStateFile, NoFileNamedIsAnError)
{
    // The braces matter: SimPlatform sim(QString()) would declare a function instead of a
    // variable.
    SimPlatform sim(QString{});
    EXPECT_THROW(sim.adapters().Connect(), PlatformError);
}

TEST_F(SimStateFile, AStateThatCannotBeWrittenIsAnError)
{
    // The folder "gone" is not created beforehand, and the save is expected to throw rather than
    // to make it.
    EXPECT_THROW(SaveSimState(dir.filePath("gone/machine.json"), SimState{}), PlatformError);
}

TEST_F(SimStateFile, AChangeThatCannotBeWrittenDoesNotCount)
{
    SimState s;
    s.hostName = "OLD";
    const auto sim = RunningOn(s);
    EXPECT_EQ(sim->identity().ComputerName(), "OLD");

    // Without its write bit the folder takes no new files, while the state file in it can still be
    // read.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // Root is not bound by mode bits, so the probe tries to create a file and the checks run only
    // where that failed.
    const bool modesHold = !QFile(dir.filePath("probe")).open(QIODevice::WriteOnly);
    if (modesHold) {
        EXPECT_THROW(sim->identity().SetComputerName("NEW"), PlatformError);
        // The refused name must not linger in memory either: the machine still answers "OLD".
        EXPECT_EQ(sim->identity().ComputerName(), "OLD");
    }
    // The write bit goes back before GTEST_SKIP can return, so that QTemporaryDir is able to
    // delete the folder's contents.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!modesHold)
        GTEST_SKIP() << "file modes do not bind this user (root)";
}

} // namespace
} // namespace quillon
