#include "app/ParentConsole.h"

#include <windows.h>

#include <cstdio>
#include <io.h>

namespace quillon {

namespace {

bool linesReachTheStarter = false;

// A handle the starting program gave us for the stream (a pipe, a file).
bool HandleIsUsable(DWORD stream)
{
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE
        && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The C runtime bound a stream to nothing at start-up when no handle was given for it; after
// the attachment it is bound to the console.
void BindToTheConsole(std::FILE* file, const wchar_t* device, const wchar_t* mode)
{
    if (_fileno(file) >= 0 && _get_osfhandle(_fileno(file)) >= 0)
        return;
    _wfreopen(device, mode, file);
}

bool AnswersOnTheCommandLine(const CommandLine& line)
{
    return line.request != CommandLineRequest::Start || IsActivationMode(line.mode);
}

} // namespace

void AttachParentConsoleFor(const CommandLine& line)
{
    if (!AnswersOnTheCommandLine(line))
        return;
    // Fails where there is no console to attach to: started from Explorer, a shortcut or the
    // Run key, or by a program that gave us pipes or files only. ERROR_ACCESS_DENIED says we
    // have a console already (wine gives a windowed program its parent's).
    if (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED) {
        BindToTheConsole(stdout, L"CONOUT$", L"w");
        BindToTheConsole(stderr, L"CONOUT$", L"w");
        BindToTheConsole(stdin, L"CONIN$", L"r");
        linesReachTheStarter = true;
        return;
    }
    linesReachTheStarter = HandleIsUsable(STD_OUTPUT_HANDLE);
}

bool ResultLinesReachTheStarter()
{
    return linesReachTheStarter;
}

} // namespace quillon
