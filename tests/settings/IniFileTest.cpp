/*
 * Exercises IniFile against real files: how text is looked up and converted, which bytes a write
 * changes, and what becomes of the file's mode, leftover temporary files and the object's own
 * state when a write succeeds, fails or is batched. A test usually puts a file in place, changes
 * it through an IniFile, and then compares the raw bytes or a freshly opened IniFile with what is
 * expected. Opening a second object matters, since the first one could answer from memory.
 */
#include "settings/IniFile.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

using test::FileBytes;
using test::PutFile;

class IniFileTest : public ::testing::Test, protected test::SettingsFolderFixture { };

// The result starts zeroed and stat's return code is not looked at, so a path that does not exist
// gives mode 0 and inode 0. The word "struct" is needed in front of the type because the function
// stat has the same name.
struct stat Stat(const QString& path)
{
    struct stat info { };
    stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Compared before and after a write, this shows whether the file was replaced: renaming a new file
// over the path changes the inode number, rewriting in place keeps it.
ino_t Inode(const QString& path)
{
    return Stat(path).st_ino;
}

// Holds one example of each oddity that the lookup table asks for, so changing a line here changes
// what the table means. A hex escape ends at the first character that is no hex digit, so "\xa9t"
// is one byte followed by the letter t.
const QByteArray kLookupFile = "; a comment\n"
                               "stray=before any section\n"
                               "[Settings]\n"
                               "Language = de  \n"
                               "Empty=\n"
                               "\tTabbed\t=\tvalue with  inner  blanks\t\n"
                               "[settings]\n"
                               "Language=fr\n"
                               "[Dup]\n"
                               "k=first\n"
                               "K=second\n"
                               "a line without an equals sign\n"
                               "=no key\n"
                               "; k=commented\n"
                               "  [ Spaced ]  \n"
                               " indented = yes\n"
                               "[Unicode]\n"
                               "Name=Büro \xc3\xa9t\xc3\xa9\n";

// One lookup, checked twice: the text that readString gives and whether valueExists agrees that
// the key is there.
struct LookupCase {
    const char* section;
    const char* key;
    const char* expected; // nullptr: the default
};

TEST_F(IniFileTest, LookupFollowsTheProfileFileRules)
{
    const IniFile ini(settingsWith(kLookupFile));
    const LookupCase cases[] = {
        {"Settings", "Language", "de"}, // blanks around the value go
        {"SETTINGS", "language", "de"}, // names ignore case; the first section wins
        {"Settings", "Empty", ""}, // present but empty is not the default
        {"Settings", "Tabbed", "value with  inner  blanks"},
        {"Dup", "k", "first"}, // the first of two keys wins
        {"dup", "K", "first"},
        {"Spaced", "indented", "yes"}, // blanks around header and key names go
        {"Unicode", "name", "Büro été"},
        {"Settings", "Missing", nullptr},
        {"Missing", "Language", nullptr},
        {"", "stray", nullptr}, // keys before the first section are not read
        {"Dup", "", nullptr}, // "=no key" has no key
        {"Dup", "; k", nullptr}, // comments are not keys
        {"Dup", "a line without an equals sign", nullptr},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // The default is a text that the file does not contain, so a key stored empty and a key
        // that is missing give different results.
        const QString value = ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                             QStringLiteral("<default>"));
        EXPECT_EQ(value, c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("<default>"));
        EXPECT_EQ(ini.valueExists(QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
                  c.expected != nullptr);
    }
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("spaced")));
    // The stray line before the first header does not create a section without a name.
    EXPECT_FALSE(ini.sectionExists(QString()));
    // k and K are one key, listed once in its first spelling. The line without an equals sign, the
    // line without a key and the comment add nothing to the list.
    EXPECT_EQ(ini.sectionKeys(QStringLiteral("dup")), QStringList{QStringLiteral("k")});
    EXPECT_EQ(ini.sectionKeys(QStringLiteral("Settings")),
              (QStringList{QStringLiteral("Language"), QStringLiteral("Empty"),
                           QStringLiteral("Tabbed")}));
    EXPECT_TRUE(ini.sectionKeys(QStringLiteral("Missing")).isEmpty());
}

struct NumberCase {
    const char* stored;
    int expected; // kNoNumber: the default
};
// None of the stored texts stands for this number, so reading it back can only mean that the
// default was used.
constexpr int kNoNumber = 4242;

TEST_F(IniFileTest, IntegersAreDecimalOrHexWithPrefix)
{
    // Hex text may fill the 32 bits of an int, so $FFFFFFFF gives -1, while 0x100000000 needs a
    // 33rd bit and gives the default. Decimal text ends at the signed limits: 2147483647 is read,
    // 2147483648 is not. The lowest value is spelled -2147483647 - 1 because 2147483648 does not
    // fit an int before the minus is applied.
    const NumberCase cases[] = {
        {"12", 12},
        {"-5", -5},
        {"+7", 7},
        {"0", 0},
        {"007", 7},
        {"0x1F", 31},
        {"0X10", 16},
        {"$ff", 255},
        {"$FFFFFFFF", -1},
        {"0x7fffffff", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", kNoNumber},
        {"-2147483649", kNoNumber},
        {"0x100000000", kNoNumber},
        {"", kNoNumber},
        {"12abc", kNoNumber},
        {"1e3", kNoNumber},
        {"1.5", kNoNumber},
        {"0x", kNoNumber},
        {"$", kNoNumber},
        {"$-1", kNoNumber},
        {"-", kNoNumber},
        {"1 2", kNoNumber},
        {"ff", kNoNumber},
        {"99999999999999999999", kNoNumber},
    };
    QByteArray file = "[N]\n";
    // Rows become keys by position, k0=12, k1=-5 and so on, so the reading loop below has to use
    // the same index.
    for (int i = 0; i < int(std::size(cases)); ++i)
        file += "k" + QByteArray::number(i) + "=" + cases[i].stored + "\n";
    const IniFile ini(settingsWith(file));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].stored);
        EXPECT_EQ(ini.readInteger(QStringLiteral("N"), QStringLiteral("k%1").arg(i), kNoNumber),
                  cases[i].expected);
    }
}

TEST_F(IniFileTest, BooleansAreAnyNonZeroIntegerAndWrittenAsOneOrZero)
{
    const IniFile ini(
        settingsWith("[B]\none=1\nseven=7\nminus=-1\nzero=0\nhexzero=0x0\nword=yes\nempty=\n"));
    const auto read = [&](const char* key, bool def) {
        return ini.readBool(QStringLiteral("B"), QLatin1String(key), def);
    };
    // The default passed is the opposite of the expected answer, so the result must come from the
    // stored number.
    EXPECT_TRUE(read("one", false));
    EXPECT_TRUE(read("seven", false));
    EXPECT_TRUE(read("minus", false));
    EXPECT_FALSE(read("zero", true));
    EXPECT_FALSE(read("hexzero", true));
    // A word that is no number gives back the default. Both defaults are tried because one alone
    // could not tell this from a fixed answer.
    EXPECT_TRUE(read("word", true));
    EXPECT_FALSE(read("word", false));
    EXPECT_TRUE(read("empty", true));
    EXPECT_TRUE(read("absent", true));

    IniFile out(settingsPath());
    out.writeBool(QStringLiteral("W"), QStringLiteral("t"), true);
    out.writeBool(QStringLiteral("W"), QStringLiteral("f"), false);
    out.writeInteger(QStringLiteral("W"), QStringLiteral("n"), -1);
    // The new section stands at the end of the file with its keys in the order written, and -1
    // stays a signed decimal.
    EXPECT_TRUE(FileBytes(settingsPath()).endsWith("[W]\nt=1\nf=0\nn=-1\n"));
}

TEST_F(IniFileTest, ReadsAtMost2047CharactersButStoresTheWholeValue)
{
    const QString longValue(5000, QLatin1Char('x'));
    {
        // This object ends with the block, so the readings below come from the file and not from
        // what the writer remembers.
        IniFile ini(settingsPath());
        ini.writeString(QStringLiteral("L"), QStringLiteral("long"), longValue);
        // A character outside the BMP must not be cut in half at the limit.
        ini.writeString(QStringLiteral("L"), QStringLiteral("emoji"),
                        QString(2046, QLatin1Char('a')) + QStringLiteral("\U0001F600"));
    }
    const IniFile ini(settingsPath());
    EXPECT_EQ(ini.readString(QStringLiteral("L"), QStringLiteral("long"), {}),
              longValue.left(2047));
    // The 2046 letters and the two UTF-16 units of the emoji make 2048, one more than the limit. A
    // cut at 2047 would keep half of the surrogate pair, so the reading ends at 2046.
    EXPECT_EQ(ini.readString(QStringLiteral("L"), QStringLiteral("emoji"), {}),
              QString(2046, QLatin1Char('a')));
    // The limit applies to reading alone: the file holds the 5000 characters on one line.
    EXPECT_TRUE(FileBytes(settingsPath()).contains("long=" + longValue.toUtf8() + "\n"));
}

// A file with CRLF line ends, comments, blank lines, unknown keys, odd spacing, bytes that are
// no UTF-8 and no line break at its end.
const QByteArray kLayoutFile = "\xEF\xBB\xBF; Quillon settings\r\n"
                               "[Settings]\r\n"
                               "Language = de  \r\n"
                               "Unknown=kept\r\n"
                               "\r\n"
                               "; belongs to the profile below\r\n"
                               "[0]\r\n"
                               "name=Home\r\n"
                               "Bytes=\xff\xfe\xc3(\r\n"
                               "name=duplicate\r\n"
                               "\r\n"
                               "[Fav]\r\n"
                               "IPList=1.2.3.4:255.0.0.0|";

// A change to make on a new copy of kLayoutFile and the complete file it must leave. Comparing
// whole files also covers the bytes the change should not touch, such as the byte order mark, the
// CRLF line ends and the invalid UTF-8.
struct LayoutCase {
    const char* what;
    std::function<void(IniFile&)> change;
    QByteArray expected;
};

TEST_F(IniFileTest, WritesChangeOnlyTheLinesTheyConcern)
{
    // The replace calls work on a copy of kLayoutFile, because QByteArray::replace changes its
    // object in place. A changed value keeps the key's spelling and the blanks around the equals
    // sign but loses the blanks at its end. A new key goes below the last key of its section,
    // above the blank line and comment that follow. The last line has no line break, so appending
    // first ends it with CRLF. Erasing a section removes what lies up to the next header,
    // including the comment that speaks of the profile below.
    const LayoutCase cases[] = {
        {"change a value", [](IniFile& ini) { ini.writeString("settings", "LANGUAGE", "fr"); },
         QByteArray(kLayoutFile).replace("Language = de  \r\n", "Language = fr\r\n")},
        {"add a key after the section's last key",
         [](IniFile& ini) { ini.writeString("Settings", "Top", "5"); },
         QByteArray(kLayoutFile).replace("Unknown=kept\r\n", "Unknown=kept\r\nTop=5\r\n")},
        {"add a key to the last section, which has no line break",
         [](IniFile& ini) { ini.writeString("Fav", "DNSList", ""); },
         kLayoutFile + "\r\nDNSList=\r\n"},
        {"add a section", [](IniFile& ini) { ini.writeString("Device0", "Caption", "eth0"); },
         kLayoutFile + "\r\n[Device0]\r\nCaption=eth0\r\n"},
        {"delete a key and its duplicate", [](IniFile& ini) { ini.deleteKey("0", "Name"); },
         QByteArray(kLayoutFile).replace("name=Home\r\n", "").replace("name=duplicate\r\n", "")},
        {"erase a section", [](IniFile& ini) { ini.eraseSection("fav"); },
         QByteArray(kLayoutFile).replace("[Fav]\r\nIPList=1.2.3.4:255.0.0.0|", "")},
        {"erase the first section", [](IniFile& ini) { ini.eraseSection("Settings"); },
         QByteArray(kLayoutFile)
             .replace("[Settings]\r\nLanguage = de  \r\nUnknown=kept\r\n\r\n"
                      "; belongs to the profile below\r\n",
                      "")},
        {"write into a section holding invalid UTF-8",
         [](IniFile& ini) { ini.writeString("0", "DeviceID", "1"); },
         QByteArray(kLayoutFile).replace("name=duplicate\r\n", "name=duplicate\r\nDeviceID=1\r\n")},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is put back for each row, so no case builds on the result of the one before.
        PutFile(settingsPath(), kLayoutFile);
        IniFile ini(settingsPath());
        c.change(ini);
        EXPECT_EQ(FileBytes(settingsPath()), c.expected);
        // The object reads what it wrote, and a fresh reading sees the same.
        EXPECT_EQ(IniFile(settingsPath()).sectionNames(), ini.sectionNames());
    }
}

TEST_F(IniFileTest, InvalidUtf8ReadsAsReplacementAndStaysInTheFile)
{
    const IniFile ini(settingsWith(kLayoutFile));
    // Each of the bytes ff, fe and c3 becomes one replacement character. c3 would start a two-byte
    // sequence, but "(" cannot continue it, so "(" is read as itself.
    EXPECT_EQ(ini.readString("0", "Bytes", {}), QStringLiteral("\uFFFD\uFFFD\uFFFD("));
    EXPECT_EQ(ini.readString("0", "name", {}), QStringLiteral("Home"));
}

TEST_F(IniFileTest, WritesTheSameValueWithoutTouchingTheFile)
{
    const QString path = settingsWith(kLayoutFile);
    const ino_t before = Inode(path);
    IniFile ini(path);
    // The stored line is "Language = de  ", which reads as "de". The value is therefore unchanged,
    // and the blanks in the line are no reason to write.
    ini.writeString("Settings", "Language", "de");
    // Removing a key or a section that is not there counts as no change either.
    ini.deleteKey("Settings", "Absent");
    ini.eraseSection("Absent");
    EXPECT_EQ(Inode(path), before);
    ini.writeString("Settings", "Language", "en");
    EXPECT_NE(Inode(path), before); // replaced, not rewritten in place
}

TEST_F(IniFileTest, LineBreaksInAValueCannotAddLines)
{
    IniFile ini(settingsPath());
    ini.writeString("0", "name", "evil\r\n[Settings]\nAPass=00");
    // Each line break character becomes one blank, so "\r\n" leaves two and "\n" one, and the text
    // stays on the line of its key. Otherwise the part after the break would be read as a header
    // and a key of its own.
    EXPECT_EQ(FileBytes(settingsPath()), "[0]\nname=evil  [Settings] APass=00\n");
    EXPECT_FALSE(IniFile(settingsPath()).sectionExists("Settings"));
    // Section names are treated the same way, or the header would be torn into two lines.
    ini.writeString("a\nb", "k", "v");
    EXPECT_TRUE(FileBytes(settingsPath()).endsWith("\n[a b]\nk=v\n"));
}

TEST_F(IniFileTest, WritesReachSectionsWithOddHeaders)
{
    // A carriage return inside a header, and a header without "]", name the section as read.
    const QString path = settingsWith("[x\ry]\n[open\n");
    // Both rounds change the same file, so the final comparison finds both keys. It also shows
    // that each went below the existing header and that no second header was added at the end.
    for (const char* name : {"x\ry", "open"}) {
        IniFile ini(path);
        ini.writeString(name, "k", "v");
        EXPECT_EQ(IniFile(path).readString(name, "k", {}), "v");
    }
    EXPECT_EQ(FileBytes(path), "[x\ry]\nk=v\n[open\nk=v\n");
}

TEST_F(IniFileTest, AStoredAdministratorAccountMakesTheFileTheOwnersAlone)
{
    // Found wider, the file is tightened by the next write; once the account is gone the
    // mode stays as it is.
    const QString path = settingsWith("[Settings]\nLanguage=en\n");
    // Sets a known starting mode, since the mode of a newly made file depends on the umask.
    chmod(QFile::encodeName(path).constData(), 0644);
    IniFile(path).writeString("Settings", "Top", "5");
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(Stat(path).st_mode & 07777, 0644u);
    IniFile(path).writeString("Settings", "AName", "0A1B");
    EXPECT_EQ(Stat(path).st_mode & 07777, 0600u);
    chmod(QFile::encodeName(path).constData(), 0664);
    // The key written has nothing to do with the account. The mode is tightened because AName
    // still has a value in the file.
    IniFile(path).writeString("Settings", "Top", "6");
    EXPECT_EQ(Stat(path).st_mode & 07777, 0600u);
    IniFile(path).writeString("Settings", "AName", "");
    EXPECT_EQ(Stat(path).st_mode & 07777, 0600u);
}

TEST_F(IniFileTest, ReplacingKeepsThePermissionsAndLeavesNoTemporaryFile)
{
    const QString path = settingsWith("[0]\nname=a\n");
    // Replacing makes a new file, which would get a mode of its own unless the old one is carried
    // over.
    chmod(QFile::encodeName(path).constData(), 0600);
    IniFile(path).writeString("0", "name", "b");
    EXPECT_EQ(Stat(path).st_mode & 07777, 0600u);
    // Hidden files are listed too, so a temporary file whose name begins with a dot would be found
    // as well.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("settings.ini")});
}

TEST_F(IniFileTest, CreatesTheFileAndItsFolder)
{
    const QString path = filePath("Quillon/settings.ini");
    IniFile ini(path);
    // A file that does not exist reads as an empty one. Only the write below makes the folder and
    // the file.
    EXPECT_FALSE(ini.sectionExists("0"));
    ini.writeString("0", "name", "SET0");
    EXPECT_EQ(FileBytes(path), "[0]\nname=SET0\n");
}

TEST_F(IniFileTest, AFailedWriteThrowsAndChangesNothing)
{
    // A regular file in the place of the folder makes the write fail for root as well, which
    // taking away permissions would not do.
    PutFile(filePath("blocker"), "a file where a folder should be");
    const QString path = filePath("blocker/settings.ini");
    IniFile ini(path);
    try {
        ini.writeString("0", "name", "x");
        FAIL() << "no error";
    } catch (const IniWriteError& error) {
        // The system's text for ENOTDIR is fetched and not spelled out, because its wording can
        // differ with platform and language.
        EXPECT_EQ(error.what(),
                  ("Unable to write to " + path + ": " + qt_error_string(ENOTDIR)).toStdString());
    }
    EXPECT_FALSE(ini.valueExists("0", "name")); // the object still describes the file
    EXPECT_EQ(FileBytes(filePath("blocker")), "a file where a folder should be");
}

TEST_F(IniFileTest, AFolderInPlaceOfTheFileReadsEmptyAndRefusesWrites)
{
    // Creates a folder under the very name that the settings file should have.
    QDir().mkpath(settingsPath());
    IniFile ini(settingsPath());
    // Reading gives the default and raises no error; it is the write that has to report the
    // trouble.
    EXPECT_EQ(ini.readString("Settings", "Language", "en"), "en");
    EXPECT_THROW(ini.writeString("Settings", "Language", "de"), IniWriteError);
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
}

TEST_F(IniFileTest, AnUnreadableFileIsNeverReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString path = settingsWith("[Settings]\nLanguage=de\n");
    // The owner can write the file but not read it. A write that took the unread file for an empty
    // one would replace the stored settings with the new key alone.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    IniFile ini(path);
    EXPECT_EQ(ini.readString("Settings", "Language", "en"), "en");
    EXPECT_THROW(ini.writeString("0", "name", "x"), IniWriteError);
    // Gives back the read permission, without which the comparison below could not see the
    // content.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(FileBytes(path), "[Settings]\nLanguage=de\n");
}

TEST_F(IniFileTest, AWriteRemovesOnlyTheTemporaryFilesThatKilledWritesLeft)
{
    const QString path = settingsWith("[0]\nname=a\n");
    // Each name misses one condition for removal: another ending, seven characters after the dash
    // where the removed name has six, a lock that is held, and the name of another settings file.
    const QStringList kept = {"settings.ini.backup", "settings.ini.quillon-1234567",
                              "settings.ini.quillon-Held00", "other.ini.quillon-Ab12Cd"};
    for (const QString& name : kept + QStringList{"settings.ini.quillon-Ab12Cd"})
        PutFile(filePath(name), "debris");
    // A writer that is still at work holds a lock on its temporary file.
    QFile held(filePath("settings.ini.quillon-Held00"));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    // A flock lock belongs to the open file description, so it also holds against another opening
    // of the file within this process. held must stay open until the write is over, as closing it
    // releases the lock.
    ASSERT_EQ(flock(held.handle(), LOCK_EX), 0);

    IniFile(path).writeString("0", "name", "b");

    // The folder is listed in order of name, so the expected names are sorted too. Only
    // settings.ini.quillon-Ab12Cd is gone.
    QStringList expected = kept + QStringList{"settings.ini"};
    expected.sort();
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), expected);
}

TEST_F(IniFileTest, ABatchWritesOnceOrNotAtAll)
{
    const QString path = settingsWith("[0]\nname=a\n");
    IniFile ini(path);
    {
        // This batch ends without a commit, so the end of the block has to undo both changes in
        // the object.
        IniBatch dropped(ini);
        ini.writeString("0", "name", "b");
        ini.eraseSection("0");
        // Inside a batch the object already shows its pending changes, though the file does not
        // have them yet.
        EXPECT_FALSE(ini.sectionExists("0"));
    }
    EXPECT_EQ(ini.readString("0", "name", {}), "a");
    EXPECT_EQ(FileBytes(path), "[0]\nname=a\n");

    const ino_t before = Inode(path);
    IniBatch batch(ini);
    ini.writeString("0", "name", "b");
    {
        // Committing an inner batch only hands its changes to the outer one. The file stays as it
        // was until the outer commit, which writes both sections together.
        IniBatch nested(ini);
        ini.writeString("1", "name", "c");
        nested.commit();
    }
    EXPECT_EQ(FileBytes(path), "[0]\nname=a\n");
    batch.commit();
    EXPECT_EQ(FileBytes(path), "[0]\nname=b\n[1]\nname=c\n");
    EXPECT_NE(Inode(path), before);
}

TEST_F(IniFileTest, AFailedBatchLeavesFileAndObjectAsTheyWere)
{
    PutFile(filePath("blocker"), "");
    IniFile ini(filePath("blocker/settings.ini"));
    IniBatch batch(ini);
    ini.writeString("0", "name", "b");
    EXPECT_THROW(batch.commit(), IniWriteError);
    // The batch is still in scope here, so it is the failed commit that put the object back, not
    // the batch's destructor.
    EXPECT_FALSE(ini.sectionExists("0"));
}

} // namespace
} // namespace quillon
