#include "settings/SettingsKeys.h"
#include "settings/IniFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::FileBytes;

class SettingsKeysTest : public ::testing::Test, protected test::SettingsFolderFixture { };

// The two keys whose readers disagree on the default of an absent value.
TEST_F(SettingsKeysTest, KeysWithTwoReadersKeepBothDefaults)
{
    const IniFile empty(settingsPath());
    EXPECT_EQ(ReadTextSetting(empty, SettingKey::LastActive), "0");
    EXPECT_EQ(ReadIntegerSetting(empty, SettingKey::LastActive, SettingDefault::Other), -1);
    EXPECT_FALSE(ReadBoolSetting(empty, SettingKey::MinimizeNotExit));
    EXPECT_TRUE(ReadBoolSetting(empty, SettingKey::MinimizeNotExit, SettingDefault::Other));

    const IniFile stored(settingsWith("[Settings]\nLastActive=4\nMinimizeNotExit=0\n"));
    EXPECT_EQ(ReadIntegerSetting(stored, SettingKey::LastActive, SettingDefault::Other), 4);
    EXPECT_FALSE(ReadBoolSetting(stored, SettingKey::MinimizeNotExit, SettingDefault::Other));
}

TEST_F(SettingsKeysTest, WritesGoToSectionSettingsUnderTheStoredName)
{
    IniFile ini(settingsPath());
    WriteIntegerSetting(ini, SettingKey::CurrentTab, 3);
    WriteBoolSetting(ini, SettingKey::ADontShow, true);
    WriteTextSetting(ini, SettingKey::Language, "de");
    EXPECT_EQ(FileBytes(settingsPath()),
              "[Settings]\nCurrentTab=3\nADontShow=1\nLanguage=de\n");
    EXPECT_TRUE(HasSetting(ini, SettingKey::Language));
    EXPECT_FALSE(HasSetting(ini, SettingKey::Top));
}

TEST(SettingsKeysTableTest, AReadOfAnotherTypeThanTheKeysIsRefused)
{
    const IniFile ini(QStringLiteral("/nonexistent/settings.ini"));
    EXPECT_THROW(ReadBoolSetting(ini, SettingKey::Language), std::bad_variant_access);
    EXPECT_THROW(ReadBoolSetting(ini, SettingKey::SilentMode, SettingDefault::Other),
                 std::bad_optional_access);
}

} // namespace
} // namespace quillon
