#pragma once

#include <windows.h>

#include <chrono>

namespace quillon {

// The pipe of quillon-apply-service, the part of Quillon that runs as LocalSystem: one request
// per connection, one reply, each a single message.
inline constexpr wchar_t kApplyPipeName[] = L"\\\\.\\pipe\\quillon-apply";

// The service's own name for the service manager, and where the installer keeps its settings.
inline constexpr wchar_t kApplyServiceName[] = L"QuillonApply";
inline constexpr wchar_t kApplyServiceParameters[] =
    L"SYSTEM\\CurrentControlSet\\Services\\QuillonApply\\Parameters";
// The SID (as text) of the group whose members may use the pipe; without it, the users who
// logged on interactively (S-1-5-4).
inline constexpr wchar_t kAdmittedGroupValue[] = L"AdmittedGroup";
inline constexpr wchar_t kInteractiveUsers[] = L"S-1-5-4";

// Long enough for WMI to renew a DHCP lease, the slowest change a request makes.
inline constexpr std::chrono::seconds kApplyAnswerBound{120};

// Waits for an overlapped operation on the handle to end within the bound; cancels it when it
// does not. The bytes it moved, or false.
bool FinishOverlapped(HANDLE handle, OVERLAPPED& overlapped, BOOL started,
                      std::chrono::milliseconds bound, DWORD& moved);

} // namespace quillon
