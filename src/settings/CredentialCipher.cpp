#include "settings/CredentialCipher.h"

#include "settings/CredentialPassphrase.h"
#include "settings/CryptoLibrary.h"
#include "settings/HexDigit.h"
#include "settings/Rc4.h"

#include <cstring>
#include <stdexcept>

namespace quillon {

namespace {

QByteArray Rc4(QByteArray data, const QByteArray& key)
{
    // Fresh for each call, so that decryption starts at the same keystream position as encryption.
    Rc4State state;
    Rc4Crypt(key, data, state);
    return data;
}

} // namespace

QByteArray CredentialKey()
{
    const CryptoLibrary& crypto = CryptoLibrary::System();
    const char* passphrase = QUILLON_CREDENTIAL_PASSPHRASE;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (crypto.digest(passphrase, std::strlen(passphrase), digest, &length, crypto.md5(), nullptr)
        != 1)
        throw std::runtime_error("MD5 is not available");
    return QByteArray(reinterpret_cast<const char*>(digest), length).toHex();
}

QByteArray EncryptText(const QByteArray& plain, const QByteArray& key)
{
    return Rc4(plain, key).toHex().toUpper();
}

QByteArray DecryptText(const QByteArray& stored, const QByteArray& key)
{
    // Rounded up: "A1B" gives two bytes, 0xA1 and an unfilled 0.
    QByteArray bytes((stored.size() + 1) / 2, '\0');
    for (qsizetype pair = 0; 2 * pair + 1 < stored.size(); ++pair) {
        const int high = HexDigit(stored[2 * pair]);
        const int low = HexDigit(stored[2 * pair + 1]);
        if (high < 0 || low < 0)
            break;
        bytes[pair] = static_cast<char>(high * 16 + low);
    }
    return Rc4(bytes, key);
}

} // namespace quillon
