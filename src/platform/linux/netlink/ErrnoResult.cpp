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

ResultCode ResultOfChange(int error, ResultCode invalid)
{
    switch (error) {
    case EEXIST: // added already
    case EADDRNOTAVAIL: // address removed already (with the primary of its subnet)
    case ESRCH: // route removed already
        return rc::Done;
    case EINVAL:
    case ENETUNREACH:
    case EHOSTUNREACH: // an IPv6 gateway off the link's networks
        return invalid;
    default:
        return ResultOfErrno(error);
    }
}

} // namespace quillon
