#include "settings/cipher/Md5.h"

#include <windows.h>

#include <bcrypt.h>

#include <stdexcept>
#include <string>

namespace quillon {

namespace {

constexpr ULONG kMd5Length = 16;

void Check(NTSTATUS status, const char* step)
{
    if (status < 0)
        throw std::runtime_error(std::string("MD5 is not available: ") + step + " failed (status "
                                 + std::to_string(static_cast<unsigned long>(status)) + ")");
}

class Md5Algorithm {
public:
    Md5Algorithm()
    {
        Check(BCryptOpenAlgorithmProvider(&handle_, BCRYPT_MD5_ALGORITHM, nullptr, 0),
              "BCryptOpenAlgorithmProvider");
    }
    ~Md5Algorithm() { BCryptCloseAlgorithmProvider(handle_, 0); }
    Md5Algorithm(const Md5Algorithm&) = delete;
    Md5Algorithm& operator=(const Md5Algorithm&) = delete;
    BCRYPT_ALG_HANDLE handle() const { return handle_; }

private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

class Md5Hash {
public:
    explicit Md5Hash(const Md5Algorithm& algorithm)
    {
        // Without an object buffer of ours, BCrypt keeps the hash state itself.
        Check(BCryptCreateHash(algorithm.handle(), &handle_, nullptr, 0, nullptr, 0, 0),
              "BCryptCreateHash");
    }
    ~Md5Hash() { BCryptDestroyHash(handle_); }
    Md5Hash(const Md5Hash&) = delete;
    Md5Hash& operator=(const Md5Hash&) = delete;
    BCRYPT_HASH_HANDLE handle() const { return handle_; }

private:
    BCRYPT_HASH_HANDLE handle_ = nullptr;
};

} // namespace

QByteArray Md5(QByteArrayView data)
{
    const Md5Algorithm algorithm;
    const Md5Hash hash(algorithm);
    Check(BCryptHashData(hash.handle(), reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())),
                         static_cast<ULONG>(data.size()), 0),
          "BCryptHashData");
    QByteArray digest(kMd5Length, '\0');
    Check(BCryptFinishHash(hash.handle(), reinterpret_cast<PUCHAR>(digest.data()), kMd5Length, 0),
          "BCryptFinishHash");
    return digest;
}

} // namespace quillon
