/*
 * Compares the stored form of credentials with values computed by OpenSSL: RC4 output written as
 * upper-case hex, under a key that is itself the hex MD5 of a passphrase. Most tests run
 * EncryptText and DecryptText against each other and against fixed texts. The last one calls
 * Rc4Crypt directly, because the caller owns its working state and must find it zeroed after
 * success, empty input and an exception alike.
 */
#include "settings/cipher/CredentialCipher.h"
#include "settings/cipher/Rc4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace quillon {
namespace {

// Computed with the openssl command line and with OpenSSL's RC4 through python3-cryptography
// (a 32-byte key, which "openssl enc -rc4" cuts to 16 bytes):
//   printf %s "quiet harbour lamp stove" | openssl md5
//   ARC4(b"7ca91fb8865abc22677ae485c3b8fb9f").encryptor().update(plain)
constexpr const char* kDefaultKey = "7ca91fb8865abc22677ae485c3b8fb9f";

struct CipherCase {
    const char* plain; // UTF-8
    const char* stored;
};

// Lengths count UTF-8 bytes, not letters: the last entry has 8 letters, two of them with 2 bytes
// each, so 10 bytes and 20 hex digits.
const CipherCase kUnderDefaultKey[] = {
    {"", ""},
    {"a", "41"},
    {"secret", "53B3AE3A5D39"},
    {"Administrator", "61B2A0215624813158062D30BA"},
    {"WORKGROUP", "77999F037F1FBD107A"},
    {"corp.example", "43B9BF3816288A244717353A"},
    {"pässwörd", "5015693B4B3A31F35803"},
};

TEST(CredentialCipherTest, KeyIsTheMd5OfThePassphraseInLowerCaseHex)
{
    EXPECT_EQ(CredentialKey(), kDefaultKey);
    EXPECT_EQ(CredentialKey(), CredentialKey());
}

TEST(CredentialCipherTest, EnciphersAsOpenSslDoes)
{
    for (const CipherCase& c : kUnderDefaultKey) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(EncryptText(c.plain, kDefaultKey), c.stored);
        EXPECT_EQ(DecryptText(c.stored, kDefaultKey), c.plain);
        // Lower-case hex is accepted on reading, though writing gives upper case only.
        EXPECT_EQ(DecryptText(QByteArray(c.stored).toLower(), kDefaultKey), c.plain);
    }
    // openssl enc -rc4 -K <hex of "0123456789abcdef"> -nosalt: the key's length is not fixed
    EXPECT_EQ(EncryptText("secret", "0123456789abcdef"), "F70D232B983A");
    EXPECT_EQ(EncryptText("Administrator", "0123456789abcdef"), "C50C2D309327D3EC7B972EF1B2");
}

TEST(CredentialCipherTest, LongTextsRunPastTheFirst256KeystreamBytes)
{
    // 300 bytes take RC4's byte-sized index past 255, where it has to wrap to 0. Each byte gives
    // two digits, hence 600.
    const QByteArray plain(300, 'x');
    const QByteArray stored = EncryptText(plain, kDefaultKey);
    EXPECT_EQ(stored.size(), 600);
    EXPECT_TRUE(stored.startsWith("58AEB53040358A3D521F2127B06C7EF4"));
    EXPECT_TRUE(stored.endsWith(
        "5CC74E30CD68ECC7915D892D9044DD3E8BA1966443B5C872AF1393ECD2E5F6E2C5EC76D38C2D46FC"));
    EXPECT_EQ(DecryptText(stored, kDefaultKey), plain);
}

TEST(CredentialCipherTest, StoredFormIsUpperCaseHexOfTwiceTheLength)
{
    const QByteArray stored = EncryptText("s3cr3t", CredentialKey());
    EXPECT_EQ(stored.size(), 12);
    EXPECT_TRUE(std::all_of(stored.begin(), stored.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    }));
    EXPECT_EQ(EncryptText("s3cr3t", CredentialKey()), stored); // no salt
    EXPECT_NE(EncryptText("s3cr3t", "another key"), stored);
}

TEST(CredentialCipherTest, HandEditedStoredTextDecodesUpToTheFirstBadPair)
{
    const QByteArray plain = "secret";
    // Bad pairs and an odd last digit decode as zero bytes; the length is (m + 1) / 2.
    const QByteArray zeroTail = DecryptText("53B3AE000000", kDefaultKey);
    // "zz" is a bad pair, and the valid 3D39 behind it decodes to zeros as well: nothing after the
    // first bad pair is used.
    EXPECT_EQ(DecryptText("53B3AEzz3D39", kDefaultKey), zeroTail);
    // Seven digits give (7 + 1) / 2 = 4 bytes: three from whole pairs and one for the odd digit.
    EXPECT_EQ(DecryptText("53B3AE3", kDefaultKey).size(), 4);
    EXPECT_EQ(DecryptText("53B3AE3", kDefaultKey).left(3), "sec");
    EXPECT_EQ(DecryptText("zz", kDefaultKey).size(), 1);
}

TEST(CredentialCipherTest, StateHoldsZerosAfterEveryCall)
{
    const auto isZero = [](const Rc4State& state) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&state);
        return std::all_of(bytes, bytes + sizeof state, [](unsigned char b) { return b == 0; });
    };
    Rc4State state;
    // Filled with a non-zero pattern before each call, so that the zeros found afterwards must
    // have been written by that call.
    std::memset(&state, 0xA5, sizeof state);
    QByteArray data = "secret";
    Rc4Crypt(kDefaultKey, data, state);
    EXPECT_EQ(data.toHex().toUpper(), "53B3AE3A5D39");
    EXPECT_TRUE(isZero(state));

    std::memset(&state, 0xA5, sizeof state);
    QByteArray empty;
    Rc4Crypt(kDefaultKey, empty, state);
    EXPECT_TRUE(isZero(state));

    std::memset(&state, 0xA5, sizeof state);
    // RC4 repeats the key's bytes to mix its table, which cannot be done with a key of length 0.
    // The state has to be cleared on this way out too.
    EXPECT_THROW(Rc4Crypt("", data, state), std::invalid_argument);
    EXPECT_TRUE(isZero(state));
}

} // namespace
} // namespace quillon
