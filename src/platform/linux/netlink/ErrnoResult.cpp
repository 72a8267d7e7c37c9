#include "platform/linux/netlink/ErrnoResult.h"

#include <cerrno>

namespace quillon {

ResultCode ResultOfErrno(int error)
{
    switch (error) {
    case 0:
        return rc::Done;
    case EPERM:
    case EACCES:
        return rc::AccessDenied;
    case ENODEV:
    case ENXIO:
        return rc::NotFound;
    default:
        return rc::UnknownFailure;
    }
}

} // namespace quillon
