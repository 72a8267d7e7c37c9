/*
 * Checks the loading of libcrypto at run time: a library that is absent or lacks the digest
 * functions fails in the constructor with a message naming it, and the system's library computes a
 * known MD5.
 */
#include "settings/cipher/CryptoLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quillon {
namespace {

// Returns the message of the failed load, or an empty text if the library loaded, on which the
// searches in the tests then fail. Exceptions of other types pass through.
std::string LoadFailure(const char* fileName)
{
    try {
        const CryptoLibrary library(fileName);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

TEST(CryptoLibraryTest, MissingLibraryIsAReadableErrorNamingIt)
{
    const std::string text = LoadFailure("libquillon-no-such-crypto.so.3");
    EXPECT_NE(text.find("libquillon-no-such-crypto.so.3"), std::string::npos) << text;
    EXPECT_NE(text.find("administrator account"), std::string::npos) << text;
}

TEST(CryptoLibraryTest, LibraryWithoutTheDigestFunctionsIsRefused)
{
    // libc loads, but is no libcrypto: its missing functions must not become null calls later.
    const std::string text = LoadFailure("libc.so.6");
    EXPECT_NE(text.find("libc.so.6"), std::string::npos) << text;
    EXPECT_NE(text.find("EVP_Digest"), std::string::npos) << text;
}

TEST(CryptoLibraryTest, SystemLibraryGivesTheMd5OfAKnownText)
{
    // printf %s abc | openssl md5
    const unsigned char expected[] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                      0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    const CryptoLibrary& crypto = CryptoLibrary::System();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success. The buffer has room for the longest digest, and MD5 fills
    // 16 bytes of it.
    ASSERT_EQ(crypto.digest("abc", 3, digest, &length, crypto.md5(), nullptr), 1);
    ASSERT_EQ(length, sizeof expected);
    EXPECT_TRUE(std::equal(expected, expected + sizeof expected, digest));
    // System() hands out one shared object, so both calls give the same address.
    EXPECT_EQ(&CryptoLibrary::System(), &crypto);
}

} // namespace
} // namespace quillon
