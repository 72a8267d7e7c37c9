/*
 * Imports an exported profile into a settings.ini and checks which profile number and which
 * adapter it ends up with, or that a refusal is reported. The fixture writes the settings and
 * simulates the machine, FileFor writes the file to import, and Run hands both to ImportProfile
 * along with the simulated adapters. The tests then open settings.ini anew, so they judge what
 * reached the disk. Profile numbers, adapter table entries and connection names all come from the
 * constructor, and the expected values depend on them.
 */
#include "../engine/discovery/DiscoveryFixture.h"
#include "../settings/TestFiles.h"
#include "platform/sim/SimPlatform.h"
#include "settings/AdapterEntry.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "support/QStringPrinter.h"
#include "transfer/ProfileFile.h"
#include "transfer/ProfileTransfer.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Two adapters here; the table of settings.ini knows only the second one.
class Import : public testing::Test, public test::SettingsFolderFixture {
protected:
    // Profiles 0 and 2 hold settings of the user's, while 1 has just a name and a tray flag and
    // still counts as free. An import without a number therefore lands in 1. {eth0} is missing
    // from the adapter table, so matching it forces a new entry.
    Import()
    {
        SimState machine = MachineWith({ListedAdapter("eth0", "52:54:00:00:00:0A"),
                                        ListedAdapter("wlan0", "52:54:00:00:00:0B")});
        machine.connectionNames["{eth0}"] = "Wired";
        machine.connectionNames["{wlan0}"] = "Wireless";
        sim = std::make_unique<SimPlatform>(machine);
        settingsWith("[Settings]\nDevices=1\n[Device0]\nSettingID={wlan0}\n"
                     "[0]\nname=Mine\nchkIP=1\n[1]\nname=SET1\nShowInTray=1\n[2]\nname=Kept\n"
                     "DNSList=1.1.1.1|\n");
    }

    // Writes a valid file with one static address; only the adapter's name and MAC vary. Each call
    // overwrites the same site.ini.
    QString FileFor(const QString& name, const QString& mac)
    {
        ProfileFile file;
        file.profile.name = "Site";
        file.profile.groups.addresses = true;
        file.profile.staticAddresses = true;
        file.profile.addresses = {{"10.9.0.2", QString("255.255.255.0"), {}}};
        file.adapter = {name, mac};
        const QString path = filePath("site.ini");
        WriteProfileFile(path, file);
        return path;
    }

    // Without a profile number ImportProfile picks one itself. Without a question, an adapter that
    // matches nothing is left unset and reported in adapterProblem.
    ImportOutcome Run(const QString& file, std::optional<int> profile = std::nullopt,
                      const AdapterQuestion& ask = nullptr)
    {
        return ImportProfile(settingsPath(), file, profile, sim->adapters(), ask);
    }

    std::unique_ptr<SimPlatform> sim;
};

struct AdapterCase {
    const char* name;
    const char* fileName;
    const char* fileMac;
    const char* settingId; // what the stored profile's adapter entry is; "" none
};

class ImportAdapter : public Import, public testing::WithParamInterface<AdapterCase> { };

// MAC first (whatever the name says), then the name, else none; an adapter the table lacks is
// added after the others.
TEST_P(ImportAdapter, IsMatchedByMacThenByName)
{
    // In MacWinsOverName the name Wireless belongs to {wlan0}, but 52-54-00-00-00-0a is the MAC of
    // {eth0}, so {eth0} is expected although separators and case differ from the machine's form.
    // NameWhenNoMac has a MAC that no adapter here has, and "wireless" finds "Wireless" regardless
    // of case.
    const ImportOutcome outcome = Run(FileFor(GetParam().fileName, GetParam().fileMac));
    ASSERT_TRUE(outcome.refusal.isEmpty()) << outcome.refusal.toStdString();
    EXPECT_EQ(outcome.profile, 1) << "the first profile that holds nothing of the user's";
    const IniFile settings(settingsPath());
    const Profile stored = LoadProfile(settings, "1", ProfileReader::Activation);
    EXPECT_EQ(stored.name, "Site");
    EXPECT_EQ(ReadProfileAdapter(settings, stored).settingId, QString(GetParam().settingId));
    // A problem must be reported exactly when no adapter was found; the import itself still
    // succeeds.
    EXPECT_EQ(outcome.adapterProblem.isEmpty(), QString(GetParam().settingId) != "");
    // Profiles refer to adapters by their number in the table, so a new entry must not move the
    // existing ones.
    EXPECT_EQ(settings.readString("Device0", "SettingID", {}), "{wlan0}");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImportAdapter,
    testing::Values(AdapterCase{"MacWinsOverName", "Wireless", "52-54-00-00-00-0a", "{eth0}"},
                    AdapterCase{"NameWhenNoMac", "wireless", "02:00:00:00:00:01", "{wlan0}"},
                    AdapterCase{"NeitherIsHere", "Ethernet 3", "02:00:00:00:00:01", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Import, AsksWhenNothingMatchesAndStoresTheAnswer)
{
    QStringList offered;
    // The answer is an index into the offered list: 0 picks {eth0}, which the table lacks, so it
    // has to be added before profile 5 can refer to it.
    const ImportOutcome outcome =
        Run(FileFor("Ethernet 3", ""), 5, [&](const QList<DiscoveredAdapter>& adapters) {
            for (const DiscoveredAdapter& adapter : adapters)
                offered.append(adapter.entry.settingId);
            return std::optional<qsizetype>(0);
        });
    EXPECT_EQ(outcome.profile, 5);
    EXPECT_EQ(offered, (QStringList{"{eth0}", "{wlan0}"}));
    const IniFile settings(settingsPath());
    EXPECT_EQ(ReadProfileAdapter(settings, LoadProfile(settings, "5", ProfileReader::Activation))
                  .settingId,
              "{eth0}");
}

TEST_F(Import, ABrokenFileOrNoRoomWritesNothing)
{
    const QByteArray before = test::FileBytes(settingsPath());
    const QString broken = filePath("broken.ini");
    test::PutFile(broken, "[Quillon]\nFormat=1\n[Profile]\nname=x\nchkDNS=yes\n");
    // chkDNS=yes is the fifth line of the file, and the refusal has the form path:line: reason.
    EXPECT_EQ(Run(broken, 2).refusal, broken + ":5: chkDNS: \"yes\" is not 0 or 1");

    const QString good = FileFor("Wired", "");
    // With 0 and 2 already in use, a single ticked group in each of these four leaves no profile
    // free.
    for (const char* number : {"1", "3", "4", "5"}) {
        IniFile settings(settingsPath());
        settings.writeString(number, "chkIP", "1");
    }
    // Taken after the filling, so the comparison below sees only what the refused import did.
    const QByteArray full = test::FileBytes(settingsPath());
    EXPECT_TRUE(Run(good).refusal.contains("all six profiles are in use"));
    EXPECT_EQ(test::FileBytes(settingsPath()), full);
    EXPECT_NE(before, full);
}

TEST_F(Import, AnUnwritableSettingsFileIsReportedAndLeftAlone)
{
    const QString good = FileFor("Wired", "");
    // A folder in place of the file cannot be written even by root, whom file permissions would
    // not stop.
    QFile::remove(settingsPath());
    QDir().mkdir(settingsPath());
    const ImportOutcome outcome = Run(good, 0);
    EXPECT_FALSE(outcome.refusal.isEmpty());
    // No profile was stored, so -1 is returned although the caller asked for 0.
    EXPECT_EQ(outcome.profile, -1);
}

} // namespace
} // namespace quillon
