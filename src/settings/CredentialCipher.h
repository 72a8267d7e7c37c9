#pragma once

#include <QByteArray>

namespace quillon {

// MD5 of the configured passphrase as 32 lower-case hexadecimal characters.
QByteArray CredentialKey();
// RC4 under the key's 32 characters, written as upper-case hexadecimal (2 characters a byte).
QByteArray EncryptText(const QByteArray& plain, const QByteArray& key);
// Hex pairs (either case) up to the first invalid pair, then RC4.
QByteArray DecryptText(const QByteArray& stored, const QByteArray& key);

} // namespace quillon
