#include "settings/cipher/Md5.h"

#include "settings/cipher/CryptoLibrary.h"

#include <stdexcept>

namespace quillon {

QByteArray Md5(QByteArrayView data)
{
    const CryptoLibrary& crypto = CryptoLibrary::System();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (crypto.digest(data.data(), static_cast<size_t>(data.size()), digest, &length, crypto.md5(),
                      nullptr)
        != 1)
        throw std::runtime_error("MD5 is not available");
    return QByteArray(reinterpret_cast<const char*>(digest), length);
}

} // namespace quillon
