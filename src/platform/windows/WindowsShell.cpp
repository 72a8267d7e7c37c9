#include "platform/windows/WindowsShell.h"

#include "platform/windows/CommandLineText.h"
#include "platform/windows/WideText.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <shellapi.h>

namespace quillon {

namespace {

bool IsProgramFile(const QFileInfo& file)
{
    // Only the part after the last dot counts, in any case: SETUP.EXE is a program, tool.exe.txt
    // is not.
    const QString suffix = file.suffix().toLower();
    return suffix == u"exe" || suffix == u"com";
}

bool StartProgram(const QString& program, const QString& folder)
{
    // CreateProcessW may write into the command line.
    std::wstring commandLine = QuotedArgument(program).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The path is passed as the application name, so the system does not search for it; the
    // command line gives the program its own name as first argument.
    if (!CreateProcessW(Wide(program), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        Wide(folder), &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool ShellOpen(const QString& target, const QString& folder)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // Returns only once the handler was started, and shows no error box of its own.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = Wide(target);
    info.lpDirectory = Wide(folder);
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}

} // namespace

StartOutcome WindowsShell::StartFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {StartOutcome::Failure::Missing, {}};
    const QString native = QDir::toNativeSeparators(file.absoluteFilePath());
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    const bool started =
        IsProgramFile(file) ? StartProgram(native, folder) : ShellOpen(native, folder);
    if (started)
        return {};
    return {StartOutcome::Failure::NotStarted, {}};
}

bool WindowsShell::OpenAddress(const QString& address)
{
    // The null QString becomes a null pointer in Wide(), so no working folder is set.
    return ShellOpen(address, QString());
}

} // namespace quillon
