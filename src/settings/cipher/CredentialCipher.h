#pragma once

#include <QByteArray>

namespace quillon {

// The stored administrator account is enciphered with RC4 under a key derived from the
// configured passphrase and kept as hexadecimal text.
//
// Texts are single-byte strings. On Linux the system code page is UTF-8, so callers convert a
// window's QString with toUtf8() before EncryptText and back with QString::fromUtf8() after
// DecryptText; the stored hexadecimal text is ASCII either way.

// MD5 of the configured passphrase as 32 lower-case hexadecimal characters.
QByteArray CredentialKey();
// RC4 under all characters of the key, written as upper-case hexadecimal (2 characters a byte).
// An empty key is a programming error and throws std::invalid_argument.
QByteArray EncryptText(const QByteArray& plain, const QByteArray& key);
// Hex pairs (either case) up to the first invalid pair, then RC4 over (length + 1) / 2 bytes;
// bytes after an invalid pair, and the last byte of an odd-length text, decode as 0.
QByteArray DecryptText(const QByteArray& stored, const QByteArray& key);

} // namespace quillon
