// console-parent COMMAND-LINE: a console program that starts the command line after its own
// name as cmd starts a program typed at its prompt (no handles inherited, none given), waits
// for it and ends with its exit status.
#include <windows.h>

#include <cwchar>

int wmain()
{
    const wchar_t* line = GetCommandLineW();
    // Past our own name, quoted or not, and the blanks after it.
    const bool quoted = *line == L'"';
    line = quoted ? std::wcschr(line + 1, L'"') : std::wcschr(line, L' ');
    if (!line)
        return 100;
    line += quoted ? 1 : 0;
    while (*line == L' ')
        ++line;
    wchar_t* command = _wcsdup(line);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return 101;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
