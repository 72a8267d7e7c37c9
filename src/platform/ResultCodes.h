#pragma once

#include <cstdint>

namespace quillon {

using ResultCode = std::uint32_t;

namespace rc {
inline constexpr ResultCode Done = 0;
inline constexpr ResultCode DoneRestartNeeded = 1;
inline constexpr ResultCode NotSupported = 64;
inline constexpr ResultCode UnknownFailure = 65;
inline constexpr ResultCode InvalidSubnetMask = 66;
inline constexpr ResultCode InvalidParameter = 68;
inline constexpr ResultCode InvalidIPAddress = 70;
inline constexpr ResultCode InvalidGateway = 71;
inline constexpr ResultCode ConfigStoreError = 72;
inline constexpr ResultCode InvalidDomainName = 73;
inline constexpr ResultCode InvalidHostName = 74;
inline constexpr ResultCode DHCPServiceFailed = 81;
inline constexpr ResultCode IPNotEnabled = 84;
inline constexpr ResultCode AccessDenied = 91;
inline constexpr ResultCode NotFound = 94;
inline constexpr ResultCode DNSNotifyFailed = 96;
inline constexpr ResultCode NotConfigurable = 97;
inline constexpr ResultCode DHCPNotEnabled = 100;
// Taken and kept for AdapterConfig::CommitChanges, which gives the outcome; read as a step still
// under way (-2), so its row shows "..." until then.
inline constexpr ResultCode Gathered = static_cast<ResultCode>(-2);
// A step of a request that was refused whole for another step's value: nothing of it changed.
inline constexpr ResultCode NotApplied = static_cast<ResultCode>(-4);
} // namespace rc

} // namespace quillon
