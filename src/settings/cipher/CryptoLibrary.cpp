#include "settings/cipher/CryptoLibrary.h"

#include <openssl/opensslv.h>

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace quillon {

namespace {

// The functions are typed from the headers, so the library opened must be of their major version.
static_assert(OPENSSL_VERSION_MAJOR == 3, "the system libcrypto is opened as libcrypto.so.3");
constexpr const char* kSystemLibrary = "libcrypto.so.3";

std::runtime_error LoadError(const char* fileName, const std::string& reason)
{
    return std::runtime_error(
        std::string("The cipher library ") + fileName
        + " could not be loaded, so the stored administrator account cannot be read or "
          "stored: "
        + reason);
}

template<typename Function> Function Resolve(void* handle, const char* symbol)
{
    return reinterpret_cast<Function>(dlsym(handle, symbol));
}

} // namespace

CryptoLibrary::CryptoLibrary(const char* fileName)
{
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw LoadError(fileName, dlerror());
    digest = Resolve<decltype(digest)>(handle, "EVP_Digest");
    md5 = Resolve<decltype(md5)>(handle, "EVP_md5");
    if (digest == nullptr || md5 == nullptr) {
        dlclose(handle);
        throw LoadError(fileName, "it has no EVP_Digest or no EVP_md5");
    }
    // Otherwise never closed: libcrypto registers exit handlers of its own and keeps per-thread
    // state.
}

const CryptoLibrary& CryptoLibrary::System()
{
    static const CryptoLibrary library(kSystemLibrary);
    return library;
}

} // namespace quillon
