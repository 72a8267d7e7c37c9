// The Windows forms of the settings' platform parts: where settings.ini lives, the key of the
// stored account from BCrypt's MD5, and the atomic replacement of the file.
#include "settings/IniFile.h"
#include "settings/SettingsPath.h"
#include "settings/cipher/CredentialCipher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(WindowsSettingsTest, BesideTheProgramWhenItsFolderTakesFilesElseInAppData)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(SettingsPathFor(folder.path()), QDir(folder.path()).filePath("settings.ini"));
    // The probe that found the folder writable leaves nothing behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());

    qputenv("APPDATA", QDir::toNativeSeparators(folder.filePath("Roaming")).toUtf8());
    EXPECT_EQ(SettingsPathFor(folder.filePath("no-such-folder")),
              folder.filePath("Roaming/Quillon/settings.ini"));
}

TEST(WindowsSettingsTest, TheCredentialKeyIsTheMd5OfThePassphrase)
{
    // MD5("quiet harbour lamp stove"), the default passphrase.
    EXPECT_EQ(CredentialKey(), "7ca91fb8865abc22677ae485c3b8fb9f");
    EXPECT_EQ(DecryptText(EncryptText("Administrator", CredentialKey()), CredentialKey()),
              "Administrator");
}

TEST(WindowsSettingsTest, AFileHeldOpenElsewhereIsLeftWholeAndTheWriteSaysSo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("settings.ini");
    IniFile(path).writeString("Settings", "Language", "de");
    // Windows refuses to replace a file that another handle holds without FILE_SHARE_DELETE (as
    // Qt opens files): the write fails as a whole and says so.
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_THROW(IniFile(path).writeString("Settings", "Language", "fr"), IniWriteError);
    reader.close();
    EXPECT_EQ(IniFile(path).readString("Settings", "Language", ""), "de");
    IniFile(path).writeString("Settings", "Language", "fr");
    EXPECT_EQ(IniFile(path).readString("Settings", "Language", ""), "fr");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"settings.ini"}));
}

} // namespace
} // namespace quillon
