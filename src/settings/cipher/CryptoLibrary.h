#pragma once

#include <openssl/evp.h>

namespace quillon {

// The libcrypto functions the credential cipher needs, resolved when the cipher is first used:
// linking libcrypto would load it at every start, although only a start without administrator
// rights or storing an account ever needs it.
class CryptoLibrary {
public:
    // Loads the library of this file name; throws std::runtime_error, naming the library and
    // what is missing, when it or one of the functions cannot be found.
    explicit CryptoLibrary(const char* fileName);

    // The system's libcrypto, loaded on the first call and kept for the rest of the run. A load
    // that failed is tried again on the next call.
    static const CryptoLibrary& System();

    decltype(&::EVP_Digest) digest = nullptr;
    decltype(&::EVP_md5) md5 = nullptr;
};

} // namespace quillon
