// quillon.exe as Windows sees the file: its subsystem and resources, read from the built file,
// and its answers in the console of the program that started it.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace quillon {
namespace {

// The build's path as a Windows path (wine's Z: drive is the root folder).
QString ProgramPath()
{
    return QDir::toNativeSeparators(QStringLiteral("Z:") + QStringLiteral(QUILLON_EXE));
}

std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

TEST(ExecutableTest, SubsystemIsTheWindowedOne)
{
    QFile file(ProgramPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.errorString());
    const QByteArray bytes = file.read(4096);
    ASSERT_GE(bytes.size(), static_cast<qsizetype>(sizeof(IMAGE_DOS_HEADER)));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.constData());
    ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
    ASSERT_LE(dos->e_lfanew + static_cast<LONG>(sizeof(IMAGE_NT_HEADERS64)), bytes.size());
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(bytes.constData() + dos->e_lfanew);
    ASSERT_EQ(nt->Signature, IMAGE_NT_SIGNATURE);
    ASSERT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

// The program's file loaded as data only, for its resources.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest()
        : module_(LoadLibraryExW(Wide(ProgramPath()).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~ResourcesTest() override
    {
        if (module_)
            FreeLibrary(module_);
    }

    QByteArray Resource(LPCWSTR type, LPCWSTR name) const
    {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found)
            return {};
        HGLOBAL loaded = LoadResource(module_, found);
        return QByteArray(static_cast<const char*>(LockResource(loaded)),
                          static_cast<qsizetype>(SizeofResource(module_, found)));
    }

    HMODULE module_;
};

TEST_F(ResourcesTest, ManifestAsksForWhatWindows10And11Offer)
{
    ASSERT_NE(module_, nullptr) << GetLastError();
    const QByteArray manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.isEmpty());
    for (const char* entry :
         {"level=\"asInvoker\"", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
          ">PerMonitorV2</dpiAwareness>", "<longPathAware", ">true</longPathAware>",
          "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""})
        EXPECT_TRUE(manifest.contains(entry)) << entry;
}

TEST_F(ResourcesTest, IconInEverySizeTheShellAsksFor)
{
    ASSERT_NE(module_, nullptr) << GetLastError();
    const QByteArray group = Resource(RT_GROUP_ICON, L"IDI_ICON1");
    ASSERT_GE(group.size(), 6);
    // GRPICONDIR: reserved, type 1, the number of images.
    const auto* words = reinterpret_cast<const WORD*>(group.constData());
    EXPECT_EQ(words[1], 1);
    EXPECT_EQ(words[2], 7);
    // The shell's own call picks the image for each size from the file.
    for (int size : {16, 32, 48, 256}) {
        HICON icon = nullptr;
        EXPECT_EQ(
            PrivateExtractIconsW(Wide(ProgramPath()).c_str(), 0, size, size, &icon, nullptr, 1, 0),
            1u)
            << size;
        if (icon)
            DestroyIcon(icon);
    }
}

TEST(ExecutableVersionTest, VersionInformationIsTheProjectVersion)
{
    const std::wstring path = Wide(ProgramPath());
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    QByteArray data(static_cast<qsizetype>(size), '\0');
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const QString numbers = QStringLiteral("%1.%2.%3")
                                .arg(HIWORD(fixed->dwFileVersionMS))
                                .arg(LOWORD(fixed->dwFileVersionMS))
                                .arg(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, QStringLiteral(QUILLON_VERSION));
    wchar_t* text = nullptr;
    for (const wchar_t* key : {L"\\StringFileInfo\\040904b0\\ProductVersion",
                               L"\\StringFileInfo\\040904b0\\FileVersion"}) {
        ASSERT_TRUE(VerQueryValueW(data.data(), key, reinterpret_cast<void**>(&text), &length));
        EXPECT_EQ(QString::fromWCharArray(text), QStringLiteral(QUILLON_VERSION));
    }
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\040904b0\\ProductName",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_EQ(QString::fromWCharArray(text), QStringLiteral("Quillon"));
}

// What a user in cmd sees: the program started from a console program that gave it no
// streams of its own, its lines read back from that console's screen.
class ParentConsoleTest : public ::testing::Test {
protected:
    struct Run {
        DWORD status = 0;
        QString screen;
    };

    // A copy beside its own settings.ini, which the portable program uses.
    ParentConsoleTest()
    {
        program_ = QDir::toNativeSeparators(folder_.filePath(QStringLiteral("quillon.exe")));
        EXPECT_TRUE(QFile::copy(ProgramPath(), program_));
    }

    void WriteSettings(const QByteArray& text)
    {
        QFile settings(folder_.filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(text);
    }

    // The program run in a console of our own, made anew so that it holds this run's lines only.
    Run RunInConsole(const QStringList& arguments)
    {
        FreeConsole();
        EXPECT_TRUE(AllocConsole()) << GetLastError();
        std::wstring line = L"\"" + Wide(program_) + L"\"";
        for (const QString& argument : arguments)
            line += L" " + Wide(argument);
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        // No stream handles: what reaches the console goes through the program's attachment.
        startup.dwFlags = STARTF_USESTDHANDLES;
        PROCESS_INFORMATION process = {};
        Run run;
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            ADD_FAILURE() << "CreateProcessW: " << GetLastError();
            return run;
        }
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        run.screen = Screen();
        FreeConsole();
        return run;
    }

    static QString Screen()
    {
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        CONSOLE_SCREEN_BUFFER_INFO info = {};
        if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) {
            ADD_FAILURE() << "no console to read: " << GetLastError();
            return {};
        }
        // A line longer than the screen is wide goes on in the next row.
        QString screen;
        std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            DWORD read = 0;
            ReadConsoleOutputCharacterW(console, row.data(), static_cast<DWORD>(row.size()),
                                        COORD{0, y}, &read);
            const QString text = QString::fromWCharArray(row.data(), static_cast<qsizetype>(read));
            const bool wraps = !text.isEmpty() && !text.back().isSpace();
            screen += wraps ? text : text.trimmed() + u'\n';
        }
        CloseHandle(console);
        return screen.trimmed();
    }

    QTemporaryDir folder_;
    QString program_;
};

TEST_F(ParentConsoleTest, AnswersReachTheStartingConsoleWithLinuxStatuses)
{
    WriteSettings("[Settings]\nLanguage=en\n[1]\n");
    const struct {
        QStringList arguments;
        DWORD status;
        QString line;
    } cases[] = {
        {{"--version"}, 0, QStringLiteral("Quillon " QUILLON_VERSION)},
        {{"--help"}, 0, QStringLiteral("-as N")},
        // The path as Windows writes it.
        {{"-as", "7"},
         2,
         QStringLiteral("Quillon: no profile \"7\" in ") + folder_.path().replace('/', '\\')},
        {{"-a"}, 2, QStringLiteral("Quillon: no profile number given; nothing applied")},
        {{"--try", "1", "5"}, 2, QStringLiteral("--try waits 10 to 600 seconds, not \"5\"")},
    };
    for (const auto& c : cases) {
        const Run run = RunInConsole(c.arguments);
        EXPECT_EQ(run.status, c.status) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(run.screen.contains(c.line)) << qPrintable(c.arguments.join(' ')) << ":\n"
                                                 << qPrintable(run.screen);
    }
}

TEST_F(ParentConsoleTest, ActivationResultsReachTheStartingConsole)
{
    // A profile whose adapter this machine does not have: the run reports it and ends.
    WriteSettings("[Settings]\nLanguage=en\n[1]\nDeviceID=0\nchkIP=1\n"
                  "[Device0]\nSettingID={00000000-0000-0000-0000-000000000000}\n");
    const Run run = RunInConsole({"-as", "1"});
    EXPECT_EQ(run.status, 1u) << qPrintable(run.screen);
    EXPECT_TRUE(run.screen.contains(QStringLiteral("Done"))) << qPrintable(run.screen);
}

} // namespace
} // namespace quillon
