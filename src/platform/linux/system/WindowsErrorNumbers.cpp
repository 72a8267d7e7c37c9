/*
 * Translates errno values into Windows error numbers, and those numbers into English texts. The
 * two switches are independent: the second also covers numbers the first never returns, such as
 * LogonFailure or Timeout, for callers that choose a code themselves.
 */
#include "platform/linux/system/WindowsErrorNumbers.h"

#include <cerrno>

namespace quillon {

// Several errno values share one number, so the way back is not unique: EACCES and EPERM both give
// 5, whose text is "Access is denied." A value without a case, a negative one included, becomes
// InternalError and never Success.
std::uint32_t windowsErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return winerror::Success;
    case EACCES:
    case EPERM:
        return winerror::AccessDenied;
    // ENOENT does not tell whether the file or a folder on the way is missing; both give
    // PathNotFound, not FileNotFound.
    case ENOENT:
    case ENOTDIR:
        return winerror::PathNotFound;
    case EROFS:
        return winerror::WriteProtect;
    case EINVAL:
        return winerror::InvalidParameter;
    case ENOSPC:
    // A used-up quota leaves this user no space even when the disk has some.
    case EDQUOT:
        return winerror::DiskFull;
    case EIO:
        return winerror::IoDevice;
    default:
        return winerror::InternalError;
    }
}

QString windowsErrorText(std::uint32_t code)
{
    switch (code) {
    case winerror::Success:
        return QStringLiteral("The operation completed successfully.");
    case winerror::FileNotFound:
        return QStringLiteral("The system cannot find the file specified.");
    case winerror::PathNotFound:
        return QStringLiteral("The system cannot find the path specified.");
    case winerror::AccessDenied:
        return QStringLiteral("Access is denied.");
    case winerror::WriteProtect:
        return QStringLiteral("The media is write protected.");
    case winerror::InvalidParameter:
        return QStringLiteral("The parameter is incorrect.");
    case winerror::DiskFull:
        return QStringLiteral("There is not enough space on the disk.");
    case winerror::IoDevice:
        return QStringLiteral("The request could not be performed because of an I/O device error.");
    case winerror::LogonFailure:
        return QStringLiteral("The user name or password is incorrect.");
    case winerror::NoSuchDomain:
        return QStringLiteral(
            "The specified domain either does not exist or could not be contacted.");
    case winerror::InternalError:
        return QStringLiteral("An internal error occurred.");
    case winerror::Timeout:
        return QStringLiteral("This operation returned because the timeout period expired.");
    case winerror::PasswordMustChange:
        return QStringLiteral("The user's password must be changed before signing in.");
    case winerror::InvalidWorkgroupName:
        return QStringLiteral("The specified workgroup name is not valid.");
    default:
        // The number stays in the text so that an unlisted code can still be looked up: 9999 gives
        // "Unknown error 9999."
        return QStringLiteral("Unknown error %1.").arg(code);
    }
}

} // namespace quillon
