// quillon.exe as Windows sees the file: its subsystem and resources, read from the built file.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace quillon {
namespace {

// The build's path as a Windows path (wine's Z: drive is the root folder).
QString ProgramPath()
{
    // The path has to be absolute with forward slashes: /build/quillon.exe becomes
    // Z:\build\quillon.exe. The backslashes matter because LoadLibraryExW does not take forward
    // slashes in a path.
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
    // Both headers have to lie within these first bytes. The size checks below compare with what
    // was really read, so a short file ends the test instead of being read past its end.
    const QByteArray bytes = file.read(4096);
    ASSERT_GE(bytes.size(), static_cast<qsizetype>(sizeof(IMAGE_DOS_HEADER)));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.constData());
    ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
    // e_lfanew is the file offset of the NT headers. With an offset of 128 and 264 bytes of 64-bit
    // headers, at least 392 bytes must have been read.
    ASSERT_LE(dos->e_lfanew + static_cast<LONG>(sizeof(IMAGE_NT_HEADERS64)), bytes.size());
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(bytes.constData() + dos->e_lfanew);
    ASSERT_EQ(nt->Signature, IMAGE_NT_SIGNATURE);
    // The cast above assumed the 64-bit layout, so a 32-bit build stops here before the subsystem
    // is read through it.
    ASSERT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

// The program's file loaded as data only, for its resources.
class ResourcesTest : public ::testing::Test {
protected:
    // Loaded this way, none of the program's code runs and its imports are not resolved. A failed
    // load leaves module_ null, which each test has to check first, as a constructor cannot use
    // ASSERT.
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

    // The order here is type, then name, while FindResourceW takes the name first. A resource that
    // is not there gives an empty array, which the callers check before reading.
    QByteArray Resource(LPCWSTR type, LPCWSTR name) const
    {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found)
            return {};
        // The handle needs no release, as the bytes belong to the module. They are copied out, so
        // the result stays valid after FreeLibrary.
        HGLOBAL loaded = LoadResource(module_, found);
        return QByteArray(static_cast<const char*>(LockResource(loaded)),
                          static_cast<qsizetype>(SizeofResource(module_, found)));
    }

    HMODULE module_;
};

TEST_F(ResourcesTest, ManifestAsksForWhatWindows10And11Offer)
{
    ASSERT_NE(module_, nullptr) << GetLastError();
    // 1 is the resource number under which Windows looks for a program's own manifest.
    const QByteArray manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.isEmpty());
    // These are plain substring searches, so quotes, spacing and attribute order in the manifest
    // count. longPathAware is looked for in two pieces, which leaves room for attributes inside
    // its opening tag.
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
    // Six bytes are the three WORDs of the header, so words[1] and words[2] can be read once this
    // holds.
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
        // Each extracted icon belongs to the caller, and after a failed call the handle is still
        // null.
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
    // VerQueryValueW hands out pointers into this buffer rather than copies, so it must outlive
    // fixed and text.
    QByteArray data(static_cast<qsizetype>(size), '\0');
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Two 16-bit numbers are packed in each DWORD: 1.2.3 is kept as 0x00010002 and 0x00030000. The
    // fourth number, the low word of dwFileVersionLS, is not compared.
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

} // namespace
} // namespace quillon
