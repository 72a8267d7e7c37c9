#include "settings/cipher/CredentialCipher.h"

#include "settings/cipher/CredentialPassphrase.h"
#include "settings/cipher/HexDigit.h"
#include "settings/cipher/Md5.h"
#include "settings/cipher/Rc4.h"

namespace quillon {

namespace {

QByteArray Rc4(QByteArray data, const QByteArray& key)
{
    Rc4State state;
    Rc4Crypt(key, data, state);
    return data;
}

} // namespace

QByteArray CredentialKey()
{
    return Md5(QUILLON_CREDENTIAL_PASSPHRASE).toHex();
}

QByteArray EncryptText(const QByteArray& plain, const QByteArray& key)
{
    return Rc4(plain, key).toHex().toUpper();
}

QByteArray DecryptText(const QByteArray& stored, const QByteArray& key)
{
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
