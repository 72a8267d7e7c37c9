#pragma once

#include <QString>
#include <cstdint>

namespace quillon {

// The Windows error numbers this backend reports where callers expect them (the workgroup join,
// the restart under another account), and their system texts.
namespace winerror {
inline constexpr std::uint32_t Success = 0;
inline constexpr std::uint32_t FileNotFound = 2;
inline constexpr std::uint32_t PathNotFound = 3;
inline constexpr std::uint32_t AccessDenied = 5;
inline constexpr std::uint32_t WriteProtect = 19;
inline constexpr std::uint32_t InvalidParameter = 87;
inline constexpr std::uint32_t DiskFull = 112;
inline constexpr std::uint32_t IoDevice = 1117;
inline constexpr std::uint32_t LogonFailure = 1326;
inline constexpr std::uint32_t NoSuchDomain = 1355;
inline constexpr std::uint32_t InternalError = 1359;
inline constexpr std::uint32_t Timeout = 1460;
inline constexpr std::uint32_t PasswordMustChange = 1907;
inline constexpr std::uint32_t InvalidWorkgroupName = 2695;
} // namespace winerror

// The Windows error number closest to an errno value (0 for 0).
std::uint32_t windowsErrorFromErrno(int error);

// The system text of a Windows error number this backend reports; a generic text otherwise.
QString windowsErrorText(std::uint32_t code);

} // namespace quillon
