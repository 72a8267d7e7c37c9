/*
 * Ends an overlapped transfer within a time bound, or cancels it and reports WAIT_TIMEOUT as the
 * last error.
 */
#include "platform/windows/ApplyServicePipe.h"

namespace quillon {

bool FinishOverlapped(HANDLE handle, OVERLAPPED& overlapped, BOOL started,
                      std::chrono::milliseconds bound, DWORD& moved)
{
    if (!started && GetLastError() != ERROR_IO_PENDING)
        return false;
    if (WaitForSingleObject(overlapped.hEvent, static_cast<DWORD>(bound.count()))
        != WAIT_OBJECT_0) {
        CancelIoEx(handle, &overlapped);
        // Waits for the cancelled operation to end, since until then the system may still use the
        // caller's OVERLAPPED and buffer.
        GetOverlappedResult(handle, &overlapped, &moved, TRUE);
        // Set last, because the two calls above can change the last error.
        SetLastError(WAIT_TIMEOUT);
        return false;
    }
    return GetOverlappedResult(handle, &overlapped, &moved, FALSE) != 0;
}

} // namespace quillon
