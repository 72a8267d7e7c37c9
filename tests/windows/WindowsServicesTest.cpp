// The Windows backend's services against the system's own functions, under wine: the registry
// (Run key, NetBT name servers), BCrypt, the shell, command-line quoting, accounts and names.
#include "platform/PlatformError.h"
#include "platform/windows/CommandLineText.h"
#include "platform/windows/Registry.h"
#include "platform/windows/RunKeyAutostart.h"
#include "platform/windows/WindowsAccounts.h"
#include "platform/windows/WindowsMachineIdentity.h"
#include "platform/windows/WindowsPrinters.h"
#include "platform/windows/WindowsShell.h"
#include "platform/windows/WmiAdapterConfigService.h"
#include "settings/cipher/Md5.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <shellapi.h>

namespace quillon {
namespace {

// Appends the process id, so test processes running side by side do not touch the same registry
// entries: in process 4711, "QuillonTest" becomes "QuillonTest4711". Within one process the same
// stem gives the same name again.
QString UniqueName(const QString& stem)
{
    return stem + QString::number(GetCurrentProcessId());
}

// What the program meets here is what Windows 10 offers: build-windows.sh sets the prefix so.
TEST(WindowsServicesTest, SystemIsWindows10)
{
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto getVersion = reinterpret_cast<GetVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    ASSERT_NE(getVersion, nullptr);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_EQ(getVersion(&version), 0);
    EXPECT_EQ(version.dwMajorVersion, 10u);
}

TEST(WindowsServicesTest, Md5FromBCrypt)
{
    // Well-known MD5 test values; the first covers a message with no bytes at all.
    EXPECT_EQ(Md5("").toHex(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5("abc").toHex(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(WindowsServicesTest, AutostartIsAQuotedRunValueAndGoesAgain)
{
    const QString name = UniqueName("QuillonTest");
    RunKeyAutostart autostart;
    // Opened once, for reading only, and kept over all the steps: each text() below must show what
    // the autostart object has changed in the meantime.
    const RegistryKey run(HKEY_CURRENT_USER, QString::fromWCharArray(RunKeyAutostart::kRunKey),
                          KEY_QUERY_VALUE);
    // The path has a blank, so it must be stored in quotes, and its slashes become backslashes.
    // The arguments bring their own leading blank and stay outside the quotes.
    ASSERT_TRUE(autostart.SetAutostart(name, "C:/Program Files/Quillon/quillon.exe", true, " -h"));
    EXPECT_EQ(run.text(name), QString("\"C:\\Program Files\\Quillon\\quillon.exe\" -h"));
    ASSERT_TRUE(autostart.SetAutostart(name, "C:/Program Files/Quillon/quillon.exe", false, ""));
    EXPECT_EQ(run.text(name), std::nullopt);
    // Removing what is not there is no error.
    EXPECT_TRUE(autostart.SetAutostart(name, "C:/quillon.exe", false, ""));
}

// Provides the interface key that WriteNameServerList writes into. The key has to exist
// beforehand, as the test for a missing key shows, and creating it under HKEY_LOCAL_MACHINE takes
// the rights to write there.
class NameServerListTest : public ::testing::Test {
protected:
    NameServerListTest()
    {
        HKEY key = nullptr;
        // Missing parent keys are created along the way. The cast works because wchar_t is 16 bits
        // wide on Windows and utf16() gives zero-terminated text.
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, reinterpret_cast<LPCWSTR>(keyPath_.utf16()), 0, nullptr,
                        0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        RegCloseKey(key);
    }
    ~NameServerListTest() override
    {
        // Takes the key's values with it, while parent keys stay. RegDeleteKeyW refuses a key with
        // subkeys, so tests should not create any below it.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, reinterpret_cast<LPCWSTR>(keyPath_.utf16()));
    }

    // Must stay declared before keyPath_, whose initialiser uses it: members are initialised in
    // the order of declaration, and both are ready before the constructor's body runs.
    const QString settingId_ = UniqueName("{51C0A1E5-0000-4000-8000-") + "}";
    const QString keyPath_ =
        "System\\CurrentControlSet\\Services\\NetBT\\Parameters\\Interfaces\\Tcpip_" + settingId_;
};

TEST_F(NameServerListTest, WrittenAsMultiStringWithItsClosingZero)
{
    WmiAdapterConfigService().WriteNameServerList(settingId_,
                                                  {"192.0.2.1", "192.0.2.2", "192.0.2.3"});
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, reinterpret_cast<LPCWSTR>(keyPath_.utf16()), 0,
                            KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    wchar_t data[128] = {};
    DWORD type = 0;
    // Goes in as the buffer's capacity, 256 bytes, and comes back as the size of the stored value.
    DWORD bytes = sizeof data;
    ASSERT_EQ(RegQueryValueExW(key, L"NameServerList", nullptr, &type,
                               reinterpret_cast<BYTE*>(data), &bytes),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    // Each entry ends in a zero and one more closes the list: 3 * (9 + 1) + 1 = 31 characters, or
    // 62 bytes.
    const QString expected = QStringLiteral("192.0.2.1") + QChar(0) + "192.0.2.2" + QChar(0)
        + "192.0.2.3" + QChar(0) + QChar(0);
    // The length is passed explicitly, since without it the text would end at the first zero. The
    // comparison therefore covers the closing zeros as well.
    EXPECT_EQ(QString::fromWCharArray(data, static_cast<qsizetype>(bytes / sizeof(wchar_t))),
              expected);
}

TEST_F(NameServerListTest, AMissingInterfaceKeyIsErrorOne)
{
    try {
        // The form of the identifier is right, but the fixture has created no key for it.
        WmiAdapterConfigService().WriteNameServerList("{00000000-0000-0000-0000-00000000DEAD}",
                                                      {"192.0.2.1", "192.0.2.2", "192.0.2.3"});
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), "REG_MULTI_SZ Write Error (1)");
    }
}

TEST(WindowsServicesTest, QuotedArgumentsComeBackUnchanged)
{
    // Each entry tries a quoting rule. Backslashes are literal unless a quote follows, so a
    // trailing one must be doubled before the closing quote, and the empty argument survives only
    // as "".
    const QStringList arguments = {"-h",
                                   "with blank",
                                   "quote\"inside",
                                   "trailing\\",
                                   "back\\\\\"quote",
                                   "",
                                   "C:\\Program Files\\x\\"};
    // CommandLineToArgvW reads the first word as the program name, by rules of its own, so a name
    // goes in front and the loop below starts at 1.
    const QString commandLine = "quillon.exe " + QuotedArguments(arguments);
    int count = 0;
    LPWSTR* parsed = CommandLineToArgvW(reinterpret_cast<LPCWSTR>(commandLine.utf16()), &count);
    ASSERT_NE(parsed, nullptr);
    QStringList back;
    for (int i = 1; i < count; ++i)
        back.append(QString::fromWCharArray(parsed[i]));
    // The array and its strings are one block, freed by one call; the strings have been copied
    // into back by then.
    LocalFree(parsed);
    EXPECT_EQ(back, arguments);
}

TEST(WindowsServicesTest, RelaunchCommandLineIsTheFileNameAndQuotedArguments)
{
    const QString program = "C:/Program Files/Quillon/quillon.exe";
    EXPECT_EQ(WindowsAccounts::relaunchCommandLine(program, {"-h"}), "quillon.exe \"-h\"");
    // No arguments still give one pair of quotes, which a program reads as a single empty
    // argument.
    EXPECT_EQ(WindowsAccounts::relaunchCommandLine(program, {}), "quillon.exe \"\"");
    EXPECT_EQ(WindowsAccounts::relaunchCommandLine(program, {"-as", "3"}),
              "quillon.exe \"-as\" \"3\"");
}

TEST(WindowsServicesTest, ShellStartsAScriptInItsFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString script = folder.filePath("before.cmd");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script names the marker without a folder, so the file turns up beside the script only if
    // that folder was the working directory.
    file.write("@echo ran> marker.txt\r\n");
    file.close();
    WindowsShell shell;
    EXPECT_FALSE(shell.StartFile(folder.filePath("missing.cmd")));
    ASSERT_TRUE(shell.StartFile(script));
    // StartFile does not wait for the script to finish, so the test looks every 100 ms, for 30
    // seconds at the longest.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(folder.filePath("marker.txt")) && waited.elapsed() < 30000)
        QThread::msleep(100);
    EXPECT_TRUE(QFile::exists(folder.filePath("marker.txt")));
}

TEST(WindowsServicesTest, NamesOfTheMachineAndTheUser)
{
    const QString computer = WindowsMachineIdentity().ComputerName();
    EXPECT_FALSE(computer.isEmpty());
    // A NetBIOS computer name has at most 15 characters.
    EXPECT_LE(computer.size(), 15);
    const QString user = WindowsAccounts().CurrentUserName();
    EXPECT_FALSE(user.isEmpty());
    // Only checked for being there, as the wording depends on the system's language.
    EXPECT_FALSE(WindowsAccounts().ErrorMessage(1326).isEmpty());
}

TEST(WindowsServicesTest, ALongWorkgroupNameIsRefusedBeforeTheService)
{
    EXPECT_EQ(WindowsMachineIdentity().JoinWorkgroup(QString(64, u'W')), 2695);
}

TEST(WindowsServicesTest, AnUnknownPrinterIsNotMadeTheDefault)
{
    WindowsPrinters printers;
    // Taken from the machine the test runs on, so the check holds whatever its default printer is.
    const QString before = printers.DefaultPrinter();
    EXPECT_FALSE(printers.MakeDefault({"No Such Printer", "No Such Printer", "", ""}));
    EXPECT_EQ(printers.DefaultPrinter(), before);
}

} // namespace
} // namespace quillon
