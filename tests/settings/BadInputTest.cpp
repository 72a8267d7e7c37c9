/*
 * Feeds damaged and hostile settings files to IniFile and to the readers built on it. The first
 * part runs a table of broken contents through the readers and checks both the values they fall
 * back to and that the file keeps its bytes. The second part makes files of odd encodings, kinds,
 * modes and owners, then reads one setting, writes Settings/Top=8 and checks the value, the
 * messages and the bytes left behind. In both tables a case carries its own function, and each
 * case starts from a newly made file or folder.
 */
#include "settings/AdapterEntry.h"
#include "settings/AddressLists.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsKeys.h"
#include "settings/StartupReading.h"

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

using test::FileBytes;

// The fixed seed gives the same bytes on every run, so a failure can be repeated and two calls can
// be compared.
QByteArray RandomBytes(int size)
{
    std::mt19937 random(7);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() % 256);
    // Make sure the parser meets the characters it looks for.
    bytes.replace(100, 12, QByteArray("\n[Settings]\n"));
    // Both patches put in as many bytes as they take out, 12 and 7, so the size stays as asked,
    // provided it is at least 307. The key has to come after the header to fall inside a section.
    bytes.replace(300, 7, QByteArray("\nTop=7\n"));
    return bytes;
}

// The check runs on the freshly opened file, before the general run over the readers; what names
// the case in a failure.
struct BadFile {
    const char* what;
    QByteArray bytes;
    std::function<void(const IniFile&)> check;
};

// What the readers must give when a file holds nothing usable. Its signature is that of
// BadFile::check, so the table can name it directly.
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
    // The same key has a second default: with no usable value the answer is false by default but
    // true when the caller asks for the other one.
    EXPECT_TRUE(ReadBoolSetting(s, MinimizeNotExit, SettingDefault::Other));
}

// 1 << 20 is 1,048,576 characters.
const QByteArray kLongValue(1 << 20, 'x');

// An array and not a pointer, so that sizeof counts past the NUL bytes inside; a use must take off
// 1 for the closing NUL.
constexpr char kWithNul[] = "[Settings]\nLanguage=d\0e\nTop=1\0\n";

// Runs every reader over a file; none may crash, and none may change the file.
void ReadEverything(const QString& path)
{
    // Holds no expectations of its own: a crash ends the run, and the caller compares the file's
    // bytes afterwards.
    const IniFile ini(path);
    for (const QString& section : ini.sectionNames())
        ini.sectionKeys(section);
    for (int profile = 0; profile <= 5; ++profile) {
        const QString section = QString::number(profile);
        LoadProfile(ini, section, ProfileReader::Editor);
        // The section name is built from the device id just read, so damage in a profile is
        // carried on into the adapter lookup.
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
             // The Language line is complete and counts, while the cut key "To" is not "Top",
             // which keeps its default.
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
             // The first of two equal keys wins. Left stands only in the second section, which is
             // not consulted, so it falls back to 200.
             EXPECT_EQ(ReadIntegerSetting(s, SettingKey::Top), 10);
             EXPECT_EQ(ReadIntegerSetting(s, SettingKey::Left), 200);
         }},
        {"a very long value", "[Settings]\nLanguage=" + kLongValue + "\nTop=9\n",
         [](const IniFile& s) {
             // The value is cut to 2047 characters, but the line is still consumed whole: Top on
             // the next line is found.
             EXPECT_EQ(ReadTextSetting(s, SettingKey::Language), QString(2047, 'x'));
             EXPECT_EQ(ReadIntegerSetting(s, SettingKey::Top), 9);
         }},
        {"a very long line without =", "[Settings]\n" + kLongValue + "\n", Defaults},
        {"a very long section name", "[" + kLongValue + "]\nTop=1\n", Defaults},
        {"invalid UTF-8",
         "[Settings]\nLanguage=\xff\xfe\n\xc3[0]\nname=\xc3\n[\xff]\n\xed\xa0\x80=1\n",
         [](const IniFile& s) {
             // Two bytes that cannot occur in UTF-8 become one replacement character each, instead
             // of making the value or the file unreadable.
             EXPECT_EQ(ReadTextSetting(s, SettingKey::Language), "\uFFFD\uFFFD");
         }},
        {"NUL bytes", QByteArray(kWithNul, sizeof kWithNul - 1),
         [](const IniFile& s) {
             // The NUL stays inside the value, hence the explicit length 3; a plain C string would
             // end after "d". For Top the trailing NUL makes "1" no number, so the default
             // applies.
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
        // Compared after all the readers have run, so a reader that repaired or rewrote the file
        // would show.
        EXPECT_EQ(FileBytes(path), file.bytes);
    }
}

TEST_F(BadInputTest, MissingOrUnopenableFilesGiveDefaults)
{
    Defaults(IniFile(settingsPath()));
    ReadEverything(settingsPath());
    // Reading a missing file must not create it.
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));

    // A folder now takes the file's place: the path exists but cannot be read as a file.
    QDir().mkpath(settingsPath());
    Defaults(IniFile(settingsPath()));
    ReadEverything(settingsPath());
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
}

TEST_F(BadInputTest, WritesIntoABadFileKeepItsOtherBytes)
{
    const QByteArray binary = RandomBytes(4096);
    const QString path = settingsWith(binary);
    // Write and read each use an IniFile of their own, so the value checked comes from the disk
    // and not from memory.
    IniFile(path).writeString("Settings", "Top", "8");
    EXPECT_EQ(IniFile(path).readInteger("Settings", "Top", 0), 8);
    // Of the 4096 bytes only the digit 7 may become 8. Decoding the file as text and encoding it
    // again would change the bytes that are not valid text.
    EXPECT_EQ(FileBytes(path), QByteArray(binary).replace("\nTop=7\n", "\nTop=8\n"));
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

using test::PutFile;

constexpr uid_t kOtherUser = 65534;

QByteArray Utf16(const QString& text, QStringConverter::Encoding encoding)
{
    // WriteBom is what puts the byte order mark in front; with an explicit byte order the encoder
    // does not write one unasked.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

const QString kUtf16Text = QStringLiteral("[Settings]\r\nLanguage=de\r\n[0]\r\nname=Büro 東京\r\n");
// The new key goes to the end of [Settings], before the next header, with the file's own line
// ends. The letters beyond ASCII would show a write that lost the encoding.
const QString kUtf16Written =
    QStringLiteral("[Settings]\r\nLanguage=de\r\nTop=8\r\n[0]\r\nname=Büro 東京\r\n");
// This and the constants around it must stay above kHostileFiles: globals in one file are
// initialised in order, and the table builds its expected bytes from them.
const QByteArray kPlain = "[Settings]\nLanguage=de\n";
const QByteArray kPlainWritten = "[Settings]\nLanguage=de\nTop=8\n";
// 50 << 20 is 52,428,800 bytes.
const QByteArray kLongLine(50 << 20, 'x');

// Root marks cases that must give files to another user. NoRoot marks those that depend on root's
// rights being different from ours: root passes file modes and owns /etc/passwd.
enum class Needs { Nothing, Root, NoRoot };

// One hostile settings.ini: how it is made (returns the file a write would change, which is the
// settings path unless a link points elsewhere), what a reader sees, what a write of
// Settings/Top=8 leaves in that file (nullopt: what was there), and the messages.
struct HostileFile {
    const char* what;
    Needs needs;
    // An empty path means that there are no bytes to compare afterwards, as with a folder or a
    // pipe.
    std::function<QString(const test::SettingsFolderFixture&)> make;
    const char* language; // read from Settings/Language
    std::optional<QByteArray> written;
    const char* readError; // a part of IniFile::readError(); "" for none
    const char* writeError; // a part of the write's error; "" when the write succeeds
};

QString Plain(const test::SettingsFolderFixture& f, const QByteArray& bytes)
{
    PutFile(f.settingsPath(), bytes);
    return f.settingsPath();
}

// settings.ini as a link to a file of `bytes` in a folder beside it, owned as asked.
QString LinkedFile(const test::SettingsFolderFixture& f, const QByteArray& bytes, uid_t fileOwner,
                   uid_t linkOwner)
{
    // The target gets a folder of its own, so it is a different file from settings.ini although it
    // has the same name.
    QDir().mkpath(f.filePath("elsewhere"));
    const QString target = f.filePath("elsewhere/settings.ini");
    PutFile(target, bytes);
    QFile::link(target, f.settingsPath());
    // The results are taken only to satisfy the compiler. When the ids are our own, a failed call
    // does no harm, as the file already belongs to us. The group gets the same number as the user.
    [[maybe_unused]] const int file =
        ::chown(QFile::encodeName(target).constData(), fileOwner, fileOwner);
    // lchown changes the link itself; chown would follow it and change the target's owner a second
    // time.
    [[maybe_unused]] const int link =
        ::lchown(QFile::encodeName(f.settingsPath()).constData(), linkOwner, linkOwner);
    return target;
}

// Each case gives the setting read, the bytes after the write and parts of both messages. An empty
// file gains the header as well as the key; duplicated sections get the key in the first one.
const HostileFile kHostileFiles[] = {
    {"empty", Needs::Nothing, [](auto& f) { return Plain(f, ""); }, "en", "[Settings]\nTop=8\n", "",
     ""},
    {"a 50 MB line", Needs::Nothing, [](auto& f) { return Plain(f, kPlain + kLongLine + "\n"); },
     "de", kPlainWritten + kLongLine + "\n", "", ""},
    {"UTF-16 little endian with its mark", Needs::Nothing,
     [](auto& f) { return Plain(f, Utf16(kUtf16Text, QStringConverter::Utf16LE)); }, "de",
     Utf16(kUtf16Written, QStringConverter::Utf16LE), "", ""},
    {"UTF-16 big endian with its mark", Needs::Nothing,
     [](auto& f) { return Plain(f, Utf16(kUtf16Text, QStringConverter::Utf16BE)); }, "de",
     Utf16(kUtf16Written, QStringConverter::Utf16BE), "", ""},
    {"UTF-8 with its mark", Needs::Nothing,
     [](auto& f) { return Plain(f, "\xEF\xBB\xBF" + kPlain); }, "de",
     "\xEF\xBB\xBF" + kPlainWritten, "", ""},
    {"CRLF", Needs::Nothing,
     [](auto& f) { return Plain(f, QByteArray(kPlain).replace("\n", "\r\n")); }, "de",
     QByteArray(kPlainWritten).replace("\n", "\r\n"), "", ""},
    {"duplicated sections", Needs::Nothing,
     [](auto& f) { return Plain(f, kPlain + "[SETTINGS]\nLanguage=fr\nTop=1\n"); }, "de",
     kPlainWritten + "[SETTINGS]\nLanguage=fr\nTop=1\n", "", ""},
    {"a folder", Needs::Nothing,
     [](auto& f) {
         QDir().mkpath(f.settingsPath());
         return QString();
     },
     "en", std::nullopt, "not a regular file", "it cannot be read (not a regular file)"},
    {"a named pipe", Needs::Nothing,
     [](auto& f) {
         ::mkfifo(QFile::encodeName(f.settingsPath()).constData(), 0600);
         // No path is returned, because reading a pipe without a writer would wait for ever.
         return QString();
     },
     "en", std::nullopt, "not a regular file", "it cannot be read (not a regular file)"},
    {"mode 000", Needs::NoRoot,
     [](auto& f) {
         Plain(f, kPlain);
         ::chmod(QFile::encodeName(f.settingsPath()).constData(), 0);
         // The expected bytes are given in full, not as nullopt, because the file cannot be read
         // for comparison until its mode is reset.
         return f.settingsPath();
     },
     "en", kPlain, "Permission denied", "it cannot be read (Permission denied)"},
    {"mode 444", Needs::NoRoot,
     [](auto& f) {
         Plain(f, kPlain);
         ::chmod(QFile::encodeName(f.settingsPath()).constData(), 0444);
         // Reading works and writing must fail, even though the folder is writable and a new file
         // could be renamed over this one.
         return f.settingsPath();
     },
     "de", kPlain, "", ": Permission denied"},
    {"a link of ours to a file of another user", Needs::Root,
     [](auto& f) { return LinkedFile(f, kPlain, kOtherUser, 0); }, "en", std::nullopt,
     "a symbolic link that is not followed", "a symbolic link that is not followed"},
    {"a link of ours to a file of root", Needs::NoRoot,
     [](auto& f) {
         QFile::link(QStringLiteral("/etc/passwd"), f.settingsPath());
         // With nullopt as the expected bytes, the file is read before and after the write and
         // must be the same.
         return QStringLiteral("/etc/passwd");
     },
     "en", std::nullopt, "/etc/passwd belongs to root", "a symbolic link that is not followed"},
    {"a link of another user to a file of ours", Needs::Root,
     [](auto& f) { return LinkedFile(f, kPlain, 0, kOtherUser); }, "en", std::nullopt,
     "a symbolic link that is not followed", "a symbolic link that is not followed"},
    {"a link of our own (a dotfiles folder)", Needs::Nothing,
     [](auto& f) { return LinkedFile(f, kPlain, ::geteuid(), ::geteuid()); }, "de", kPlainWritten,
     "", ""},
};

void CheckHostileFile(const HostileFile& file)
{
    SCOPED_TRACE(file.what);
    // A new folder for each case, so no link, pipe or mode is left for the next one.
    const test::SettingsFolderFixture folder;
    const QString changed = file.make(folder);
    // Read before the write, and only where the case gives no bytes of its own to compare with.
    const QByteArray before = changed.isEmpty() || file.written ? QByteArray() : FileBytes(changed);

    IniFile ini(folder.settingsPath());
    EXPECT_EQ(ReadTextSetting(ini, SettingKey::Language), file.language);
    EXPECT_TRUE(ini.readError().contains(QLatin1String(file.readError)))
        << ini.readError().toStdString();
    // Every string contains "", so the check above passes for a case without an error whatever was
    // reported. This one requires an empty message exactly when none is expected; the write error
    // is checked in the same two steps.
    EXPECT_EQ(ini.readError().isEmpty(), *file.readError == '\0');
    if (!ini.readError().isEmpty()) {
        EXPECT_TRUE(ini.readError().contains(folder.settingsPath()));
    }
    QString writeError;
    try {
        ini.writeString("Settings", "Top", "8");
    } catch (const IniWriteError& error) {
        writeError = QString::fromStdString(error.what());
    }
    EXPECT_TRUE(writeError.contains(QLatin1String(file.writeError))) << writeError.toStdString();
    EXPECT_EQ(writeError.isEmpty(), *file.writeError == '\0');
    if (!writeError.isEmpty()) {
        EXPECT_TRUE(writeError.startsWith("Unable to write to " + folder.settingsPath() + ": "));
    }
    if (!changed.isEmpty()) {
        // Opens up the file so that its bytes can be read, which mode 000 would prevent. The path
        // test keeps the chmod to this case's own folder and away from /etc/passwd.
        if (changed.startsWith(QFileInfo(folder.settingsPath()).absolutePath()))
            ::chmod(QFile::encodeName(changed).constData(), 0600);
        EXPECT_EQ(FileBytes(changed), file.written.value_or(before));
    }
    // No side file may remain beside the settings, whether the write succeeded or failed.
    // QDir::Hidden is needed to list names that start with a dot.
    EXPECT_EQ(QDir(QFileInfo(folder.settingsPath()).absolutePath())
                  .entryList({"*.quillon-*"}, QDir::Files | QDir::Hidden),
              QStringList());
}

// The cases that need another account to be made run as root only.
TEST(HostileFileTest, EachIsReadWrittenAndReportedAsItShouldBe)
{
    for (const HostileFile& file : kHostileFiles) {
        // A NoRoot case is passed over here for every user, root or not, and left to the next
        // test.
        if (file.needs == Needs::Nothing || (file.needs == Needs::Root && ::geteuid() == 0))
            CheckHostileFile(file);
    }
}

TEST(HostileFileTest, FileModesBindAnUnprivilegedUser)
{
    // Skipping shows in the results that these cases did not run, where a silent pass would hide
    // it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file modes do not bind root; scripts/test.sh runs this as another user";
    for (const HostileFile& file : kHostileFiles) {
        if (file.needs == Needs::NoRoot)
            CheckHostileFile(file);
    }
}

} // namespace
} // namespace quillon
