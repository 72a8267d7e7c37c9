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
    EXPECT_EQ(SettingsFolder(), filePath("elsewhere") + "/");
    qputenv("QUILLON_SETTINGS", "relative.ini");
    EXPECT_EQ(SettingsPath(), QDir::current().absoluteFilePath("relative.ini"));
}

TEST_F(SettingsPathTest, BesideTheExecutableWhenTheFolderIsWritable)
{
    qunsetenv("QUILLON_SETTINGS");
    // Without a QCoreApplication the executable's folder comes from /proc/self/exe.
    const QString testFolder =
        QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
    EXPECT_EQ(SettingsPath(), testFolder + "/settings.ini");
    EXPECT_EQ(SettingsPathFor(filePath("")), QDir(filePath("")).filePath("settings.ini"));
}

TEST_F(SettingsPathTest, ConfigFolderWhenTheExecutableFolderCannotHoldIt)
{
    const QString unwritable = filePath("no-such-folder");
    qputenv("XDG_CONFIG_HOME", filePath("config").toUtf8());
    EXPECT_EQ(SettingsPathFor(unwritable), filePath("config/Quillon/settings.ini"));
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    qputenv("HOME", filePath("home").toUtf8());
    EXPECT_EQ(SettingsPathFor(unwritable), filePath("home/.config/Quillon/settings.ini"));
}

} // namespace
} // namespace quillon
