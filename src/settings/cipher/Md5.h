#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quillon {

// The 16 bytes of the MD5 digest of data, from the system's crypto library (libcrypto on Linux,
// BCrypt on Windows). Throws std::runtime_error when the library cannot give it.
QByteArray Md5(QByteArrayView data);

} // namespace quillon
