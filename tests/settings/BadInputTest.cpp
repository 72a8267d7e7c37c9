#include "settings/AdapterEntry.h"
#include "settings/AddressLists.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsKeys.h"
#include "settings/StartupReading.h"

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace quillon {
namespace {

using test::FileBytes;

QByteArray RandomBytes(int size)
{
    std::mt19937 random(7);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() % 256);
    // Make sure the parser meets the characters it looks for.
    bytes.replace(100, 12, QByteArray("\n[Settings]\n"));
    bytes.replace(300, 7, QByteArray("\nTop=7\n"));
    return bytes;
}

struct BadFile {
    const char* what;
    QByteArray bytes;
    std::function<void(const IniFile&)> check;
};

void Defaults(const IniFile& s)
{
    using enum SettingKey;
    EXPECT_EQ(ReadTextSetting(s, Language), "en");
    EXPECT_EQ(ReadIntegerSetting(s, Top), 200);
    EXPECT_EQ(ReadIntegerSetting(s, Left), 200);
    EXPECT_EQ(ReadIntegerSetting(s, CurrentTab), 1);
    EXPECT_EQ(ReadIntegerSetting(s, Devices), 0);
    EXPECT_FALSE(ReadBoolSetting(s, SilentMode));
    EXPECT_FALSE(ReadBoolSetting(s, MinimizeNotExit));
    EXPECT_TRUE(ReadBoolSetting(s, MinimizeNotExit, SettingDefault::Other));
}

const QByteArray kLongValue(1 << 20, 'x');

constexpr char kWithNul[] = "[Settings]\nLanguage=d\0e\nTop=1\0\n";

// Runs every reader over a file; none may crash, and none may change the file.
void ReadEverything(const QString& path)
{
    const IniFile ini(path);
    for (const QString& section : ini.sectionNames())
        ini.sectionKeys(section);
    for (int profile = 0; profile <= 5; ++profile) {
        const QString section = QString::number(profile);
        LoadProfile(ini, section, ProfileReader::Editor);
        ReadAdapterEntry(
            ini, AdapterSection(LoadProfile(ini, section, ProfileReader::Activation).deviceId));
        ReadProfileScripts(ini, section);
        for (AddressList list :
             {AddressList::IP, AddressList::Gateway, AddressList::DNS, AddressList::WINS})
            ReadAddressList(ini, section, list);
    }
    ReadAdapterTable(ini);
    TrayHintText(ini);
    PlaceMainWindow(ini, QSize(1920, 1080));
}

class BadInputTest : public ::testing::Test, protected test::SettingsFolderFixture { };

TEST_F(BadInputTest, ReadersFallBackAndNeverChangeTheFile)
{
    const BadFile files[] = {
        {"empty", "", Defaults},
        {"binary", RandomBytes(4096), [](const IniFile&) {}},
        {"truncated in a key", "[Settings]\nLanguage=de\nTo",
         [](const IniFile& s) {
             EXPECT_EQ(ReadTextSetting(s, SettingKey::Language), "de");
             EXPECT_EQ(ReadIntegerSetting(s, SettingKey::Top), 200);
         }},
        {"truncated in a header", "[Sett", Defaults},
        {"lines without =", "[Settings]\nLanguage\nTop 300\n[0]\nname\n", Defaults},
        {"keys outside any section", "Language=de\nTop=5\n[0]\nname=x\n", Defaults},
        {"values of the wrong kind",
         "[Settings]\nTop=abc\nLeft=1.5\nCurrentTab=\nDevices=-\nSilentMode=yes\n"
         "MinimizeNotExit=maybe\n",
         Defaults},
        {"duplicate sections and keys", "[Settings]\nTop=10\nTop=30\n[SETTINGS]\nTop=20\nLeft=5\n",
         [](const IniFile& s) {
             EXPECT_EQ(ReadIntegerSetting(s, SettingKey::Top), 10);
             EXPECT_EQ(ReadIntegerSetting(s, SettingKey::Left), 200);
         }},
        {"a very long value", "[Settings]\nLanguage=" + kLongValue + "\nTop=9\n",
         [](const IniFile& s) {
             EXPECT_EQ(ReadTextSetting(s, SettingKey::Language), QString(2047, 'x'));
             EXPECT_EQ(ReadIntegerSetting(s, SettingKey::Top), 9);
         }},
        {"a very long line without =", "[Settings]\n" + kLongValue + "\n", Defaults},
        {"a very long section name", "[" + kLongValue + "]\nTop=1\n", Defaults},
        {"invalid UTF-8",
         "[Settings]\nLanguage=\xff\xfe\n\xc3[0]\nname=\xc3\n[\xff]\n\xed\xa0\x80=1\n",
         [](const IniFile& s) {
             EXPECT_EQ(ReadTextSetting(s, SettingKey::Language), "\uFFFD\uFFFD");
         }},
        {"NUL bytes", QByteArray(kWithNul, sizeof kWithNul - 1),
         [](const IniFile& s) {
             EXPECT_EQ(ReadTextSetting(s, SettingKey::Language), QString::fromUtf8("d\0e", 3));
             EXPECT_EQ(ReadIntegerSetting(s, SettingKey::Top), 200);
         }},
        {"carriage returns alone", "[Settings]\rLanguage=de\rTop=5\r", Defaults},
    };
    for (const BadFile& file : files) {
        SCOPED_TRACE(file.what);
        const QString path = settingsWith(file.bytes);
        file.check(IniFile(path));
        ReadEverything(path);
        EXPECT_EQ(FileBytes(path), file.bytes);
    }
}

TEST_F(BadInputTest, MissingOrUnopenableFilesGiveDefaults)
{
    Defaults(IniFile(settingsPath()));
    ReadEverything(settingsPath());
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));

    QDir().mkpath(settingsPath());
    Defaults(IniFile(settingsPath()));
    ReadEverything(settingsPath());
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
}

TEST_F(BadInputTest, WritesIntoABadFileKeepItsOtherBytes)
{
    const QByteArray binary = RandomBytes(4096);
    const QString path = settingsWith(binary);
    IniFile(path).writeString("Settings", "Top", "8");
    EXPECT_EQ(IniFile(path).readInteger("Settings", "Top", 0), 8);
    EXPECT_EQ(FileBytes(path), QByteArray(binary).replace("\nTop=7\n", "\nTop=8\n"));
}

} // namespace
} // namespace quillon
