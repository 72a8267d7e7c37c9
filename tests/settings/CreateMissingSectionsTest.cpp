/*
 * Checks which sections CreateMissingSections adds to a settings file: all of them on a first
 * start, later only the absent ones, leaving present sections as they are.
 */
#include "settings/IniFile.h"
#include "settings/StartupReading.h"

#include "lang/LangText.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quillon {
namespace {

using test::FileBytes;

class CreateMissingSectionsTest : public ::testing::Test, protected test::SettingsFolderFixture { };

TEST_F(CreateMissingSectionsTest, FirstStartCreatesCategoriesAndSixProfiles)
{
    // Chosen before the call because the category's name is written in the current language, here
    // "Estándar" in UTF-8.
    SelectLanguage("es");
    IniFile ini(settingsPath());
    CreateMissingSections(ini);
    QByteArray expected = "[ProCats]\n1=Est\xc3\xa1ndar\n";
    for (int i = 0; i <= 5; ++i)
        expected += "[" + QByteArray::number(i) + "]\nShowInTray=1\nname=SET"
            + QByteArray::number(i) + "\n";
    EXPECT_EQ(FileBytes(settingsPath()), expected);
}

TEST_F(CreateMissingSectionsTest, ExistingSectionsStayAsTheyAre)
{
    SelectLanguage("en");
    // Sections without a key count as present too.
    const QByteArray complete = "[ProCats]\n1=Mine\n[0]\n[1]\nname=Home\n[2]\n[3]\n[4]\n[5]\n";
    const QString path = settingsWith(complete);
    struct stat before { };
    stat(QFile::encodeName(path).constData(), &before);
    IniFile ini(path);
    CreateMissingSections(ini);
    struct stat after { };
    stat(QFile::encodeName(path).constData(), &after);
    // A rewrite that puts a new file in place of the old would change the inode number even if the
    // bytes were equal.
    EXPECT_EQ(after.st_ino, before.st_ino); // nothing missing: the file is not even rewritten

    const QString partial = settingsWith("[1]\nname=Home\n");
    IniFile second(partial);
    CreateMissingSections(second);
    const IniFile back(partial);
    EXPECT_EQ(back.readString("ProCats", "1", {}), "Standard");
    EXPECT_EQ(back.readString("1", "name", {}), "Home");
    // Section 1 was there without this key, and a present section is not filled up.
    EXPECT_FALSE(back.valueExists("1", "ShowInTray"));
    EXPECT_EQ(back.readString("5", "name", {}), "SET5");
}

} // namespace
} // namespace quillon
