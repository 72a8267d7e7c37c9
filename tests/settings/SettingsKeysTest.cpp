/*
 * Checks the typed access to settings through keys that carry a stored name, a value type and one
 * or two defaults. The fixture supplies a settings.ini path in a temporary folder, and each
 * IniFile there is opened over a file that is absent or holds known bytes. Reads are compared with
 * the default or the stored value, writes with the exact bytes on disk. The table test needs no
 * file, because a read of the wrong type is refused from the key's definition.
 */
#include "settings/SettingsKeys.h"
#include "settings/IniFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <tuple>

namespace quillon {
namespace {

using test::FileBytes;

class SettingsKeysTest : public ::testing::Test, protected test::SettingsFolderFixture { };

TEST_F(SettingsKeysTest, EveryKeyReadsItsDefaultWhenAbsentAndItsValueWhenStored)
{
    using enum SettingKey;
    // No file stands at this path yet. It has to be built before the next line, which writes to
    // the same path, so the checks on it rely on the content found at construction.
    const IniFile empty(settingsPath());
    const IniFile stored(settingsWith(
        "[Settings]\nLastActive=3\nLanguage=xx\nTop=10\nLeft=20\nCurrentTab=5\nDevices=2\n"
        "SilentMode=1\nMinimizeNotExit=1\nAutostart=1\nAutostartMinimized=1\nADontShow=1\n"
        "AName=41\nADomain=\nAPass=4242\nWebSite=https://a.example\nContactMail=m@a.example\n"));
    struct TextCase {
        SettingKey key;
        const char* absent;
        const char* stored;
    };
    // LastActive is read as text here and as an integer in the next test. ADomain is present but
    // empty in the file, so both of its columns are empty.
    const TextCase texts[] = {
        {LastActive, "0", "3"},
        {Language, "en", "xx"},
        {AName, "", "41"},
        {ADomain, "", ""},
        {APass, "", "4242"},
        {WebSite, "https://quillon.example.org", "https://a.example"},
        {ContactMail, "quillon@example.org", "m@a.example"},
    };
    for (const TextCase& c : texts) {
        EXPECT_EQ(ReadTextSetting(empty, c.key), c.absent) << DefinitionOf(c.key).name;
        EXPECT_EQ(ReadTextSetting(stored, c.key), c.stored) << DefinitionOf(c.key).name;
    }
    // Stored and default values differ in each row, so a reader that ignored the file would be
    // noticed.
    const std::tuple<SettingKey, int, int> numbers[] = {
        {Top, 200, 10}, {Left, 200, 20}, {CurrentTab, 1, 5}, {Devices, 0, 2}};
    for (const auto& [key, absent, value] : numbers) {
        EXPECT_EQ(ReadIntegerSetting(empty, key), absent) << DefinitionOf(key).name;
        EXPECT_EQ(ReadIntegerSetting(stored, key), value) << DefinitionOf(key).name;
    }
    for (SettingKey key : {SilentMode, MinimizeNotExit, Autostart, AutostartMinimized, ADontShow}) {
        EXPECT_FALSE(ReadBoolSetting(empty, key)) << DefinitionOf(key).name;
        EXPECT_TRUE(ReadBoolSetting(stored, key)) << DefinitionOf(key).name;
    }
}

// The two keys whose readers disagree on the default of an absent value.
TEST_F(SettingsKeysTest, KeysWithTwoReadersKeepBothDefaults)
{
    const IniFile empty(settingsPath());
    EXPECT_EQ(ReadTextSetting(empty, SettingKey::LastActive), "0");
    // SettingDefault::Other selects the key's second default: an absent LastActive is "0" as text
    // but -1 as an integer.
    EXPECT_EQ(ReadIntegerSetting(empty, SettingKey::LastActive, SettingDefault::Other), -1);
    EXPECT_FALSE(ReadBoolSetting(empty, SettingKey::MinimizeNotExit));
    EXPECT_TRUE(ReadBoolSetting(empty, SettingKey::MinimizeNotExit, SettingDefault::Other));

    const IniFile stored(settingsWith("[Settings]\nLastActive=4\nMinimizeNotExit=0\n"));
    // A stored value wins over both defaults: 4 instead of -1, and below 0 reads as false although
    // the other default is true.
    EXPECT_EQ(ReadIntegerSetting(stored, SettingKey::LastActive, SettingDefault::Other), 4);
    EXPECT_FALSE(ReadBoolSetting(stored, SettingKey::MinimizeNotExit, SettingDefault::Other));
}

TEST_F(SettingsKeysTest, WritesGoToSectionSettingsUnderTheStoredName)
{
    IniFile ini(settingsPath());
    WriteIntegerSetting(ini, SettingKey::CurrentTab, 3);
    WriteBoolSetting(ini, SettingKey::ADontShow, true);
    WriteTextSetting(ini, SettingKey::Language, "de");
    // The file is read while ini is still open, so each write must already have reached the disk.
    // Lines stand in the order of the writes, and true is stored as 1.
    EXPECT_EQ(FileBytes(settingsPath()), "[Settings]\nCurrentTab=3\nADontShow=1\nLanguage=de\n");
    EXPECT_TRUE(HasSetting(ini, SettingKey::Language));
    EXPECT_FALSE(HasSetting(ini, SettingKey::Top));
}

TEST(SettingsKeysTableTest, AReadOfAnotherTypeThanTheKeysIsRefused)
{
    const IniFile ini(QStringLiteral("/nonexistent/settings.ini"));
    // Language has a text default, so asking its variant for a bool throws. SilentMode is a bool
    // but has no second default, so the next check fails on the empty optional instead.
    EXPECT_THROW(ReadBoolSetting(ini, SettingKey::Language), std::bad_variant_access);
    EXPECT_THROW(ReadBoolSetting(ini, SettingKey::SilentMode, SettingDefault::Other),
                 std::bad_optional_access);
}

} // namespace
} // namespace quillon
