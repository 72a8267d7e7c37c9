/*
 * Pins down which settings.ini the program picks. QUILLON_SETTINGS decides first, then the
 * program's own folder if it is writable and not part of an installation, then the user's config
 * folder. SettingsPathFor takes the program folder as an argument, so these layouts can be built
 * in a temporary folder. Environment variables belong to the whole process and the fixture does
 * not restore them, so a test must set or clear those it depends on.
 */
#include "settings/SettingsPath.h"

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace quillon {
namespace {

class SettingsPathTest : public ::testing::Test, protected test::SettingsFolderFixture { };

TEST_F(SettingsPathTest, TheEnvironmentNamesTheFileOutright)
{
    qputenv("QUILLON_SETTINGS", filePath("elsewhere/my.ini").toUtf8());
    EXPECT_EQ(SettingsPath(), filePath("elsewhere/my.ini"));
    // The folder comes with a trailing slash, and elsewhere need not exist for either answer.
    EXPECT_EQ(SettingsFolder(), filePath("elsewhere") + "/");
    qputenv("QUILLON_SETTINGS", "relative.ini");
    EXPECT_EQ(SettingsPath(), QDir::current().absoluteFilePath("relative.ini"));
}

TEST_F(SettingsPathTest, BesideTheExecutableWhenTheFolderIsWritable)
{
    // An earlier test in the same process may have set it, and it would win over the executable's
    // folder.
    qunsetenv("QUILLON_SETTINGS");
    // Without a QCoreApplication the executable's folder comes from /proc/self/exe.
    const QString testFolder =
        QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
    EXPECT_EQ(SettingsPath(), testFolder + "/settings.ini");
    EXPECT_EQ(SettingsPathFor(filePath("")), QDir(filePath("")).filePath("settings.ini"));
}

TEST_F(SettingsPathTest, ConfigFolderWhenTheExecutableFolderCannotHoldIt)
{
    // A missing folder cannot take a file even when the tests run as root, which permission bits
    // alone would not stop.
    const QString unwritable = filePath("no-such-folder");
    qputenv("XDG_CONFIG_HOME", filePath("config").toUtf8());
    EXPECT_EQ(SettingsPathFor(unwritable), filePath("config/Quillon/settings.ini"));
    // A relative XDG_CONFIG_HOME is passed over, so the path is built from HOME and .config.
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    qputenv("HOME", filePath("home").toUtf8());
    EXPECT_EQ(SettingsPathFor(unwritable), filePath("home/.config/Quillon/settings.ini"));
}

TEST_F(SettingsPathTest, AnInstalledProgramKeepsItInTheConfigFolderThoughItMayWriteItsOwn)
{
    // bin/ beside share/quillon is the layout of an installation, wherever its prefix is.
    QDir(filePath("")).mkpath("prefix/bin");
    // This folder is what makes prefix/bin count as installed. The temporary folder is writable,
    // so without it the settings would stay beside the program.
    QDir(filePath("")).mkpath("prefix/share/quillon");
    qputenv("XDG_CONFIG_HOME", filePath("config").toUtf8());
    EXPECT_TRUE(IsInstalledProgramFolder(filePath("prefix/bin")));
    EXPECT_EQ(SettingsPathFor(filePath("prefix/bin")), filePath("config/Quillon/settings.ini"));
    // Root may write /usr/bin; the settings never go there unless a file already stands there.
    EXPECT_TRUE(IsInstalledProgramFolder("/usr/bin"));
    // Holds as long as the machine has no /usr/bin/settings.ini.
    EXPECT_EQ(SettingsPathFor("/usr/bin"), filePath("config/Quillon/settings.ini"));
}

TEST_F(SettingsPathTest, AnInstalledProgramUsesASettingsFileThatStandsBesideIt)
{
    QDir(filePath("")).mkpath("prefix/bin");
    QDir(filePath("")).mkpath("prefix/share/quillon");
    // The same layout as in the test before, but the existing file now outweighs the installation
    // rule.
    test::PutFile(filePath("prefix/bin/settings.ini"), "[Settings]\n");
    EXPECT_EQ(SettingsPathFor(filePath("prefix/bin")), filePath("prefix/bin/settings.ini"));
}

TEST_F(SettingsPathTest, ABuildTreeOrPortableFolderIsNotInstalled)
{
    QDir(filePath("")).mkpath("portable");
    EXPECT_FALSE(IsInstalledProgramFolder(filePath("portable")));
    EXPECT_EQ(SettingsPathFor(filePath("portable")), filePath("portable/settings.ini"));
}

} // namespace
} // namespace quillon
