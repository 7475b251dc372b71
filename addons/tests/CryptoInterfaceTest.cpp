/*
 * Checks the signature and digest tests that CryptoInterface offers. Signatures are made here with
 * fresh keys and verified against key lists chosen by each test, so one aspect at a time can be
 * made wrong. The built-in key list is only checked for its shape, and file digests are compared
 * on small files in a temporary folder.
 */
#include "CryptoInterface.h"
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pssr.h>
#include <cryptopp/queue.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

bool Verify(const CryptoInterface& crypto, const std::string& signature, const std::string& message)
{
    return crypto.VerifySignature(reinterpret_cast<const unsigned char*>(signature.data()),
                                  static_cast<int>(signature.size()), message);
}

class Signatures : public ::testing::Test
{
protected:
    // RSA keys are slow to make, so the suite makes two and its tests share them without changing
    // them. They are held by pointer so that they are made when the suite starts, not during
    // static initialisation.
    static void SetUpTestSuite()
    {
        first = new TestKey(MakeKey());
        second = new TestKey(MakeKey());
    }
    static void TearDownTestSuite()
    {
        delete first;
        delete second;
    }
    static TestKey* first;
    static TestKey* second;
    // The line ends are bare \n, which the test with changed line endings relies on.
    const std::string manifest = "<?xml version=\"1.0\"?>\n<manifest>\n  <id>x</id>\n</manifest>\n";
};

TestKey* Signatures::first = nullptr;
TestKey* Signatures::second = nullptr;

} // namespace

TEST_F(Signatures, ASignatureOverTheExactManifestVerifies)
{
    const CryptoInterface crypto({first->publicText});
    EXPECT_TRUE(Verify(crypto, Sign(*first, manifest), manifest));
}

TEST_F(Signatures, WhatWasNotSignedOrNotSignedSoIsRefused)
{
    const CryptoInterface crypto({first->publicText});
    // The same text with each \n turned into \r\n: it reads alike but has other bytes, and the
    // signature covers bytes.
    std::string crlf;
    for (char c : manifest)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string good = Sign(*first, manifest);
    std::string flipped = good;
    // Flips the lowest bit of the middle byte. The length stays right, so the refusal must come
    // from the content.
    flipped[flipped.size() / 2] ^= 0x01;
    // Each row departs from a good signature in one way. The SHA-256 and PSS rows use the listed
    // key and the unchanged manifest, so only the scheme can cause the refusal, and the last row
    // has the right length but no meaning.
    const struct {
        const char* what;
        std::string signature;
        std::string message;
    } cases[] = {
        {"line endings changed after signing", good, crlf},
        {"one more byte at the end", good, manifest + " "},
        {"one signature bit flipped", flipped, manifest},
        {"SHA-256 digest", SignWith<CryptoPP::RSASS<CryptoPP::PKCS1v15, CryptoPP::SHA256>::Signer>(*first, manifest),
         manifest},
        {"PSS padding", SignWith<CryptoPP::RSASS<CryptoPP::PSS, CryptoPP::SHA1>::Signer>(*first, manifest), manifest},
        {"a key not in the list", Sign(*second, manifest), manifest},
        {"too short", good.substr(0, 10), manifest},
        {"too long", good + good, manifest},
        {"garbage", std::string(good.size(), '\xff'), manifest},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Verify(crypto, c.signature, c.message)) << c.what;
}

TEST_F(Signatures, UnreadableKeysArePassedOverAndLaterKeysStillCount)
{
    // The second key stands before the first and both must verify, so the search may stop neither
    // at an unreadable entry nor at a readable key that does not match.
    const CryptoInterface crypto({"not base64 at all!", "QUJD", "", first->publicText.substr(0, 100),
                                  second->publicText, first->publicText});
    EXPECT_TRUE(Verify(crypto, Sign(*first, manifest), manifest));
    EXPECT_TRUE(Verify(crypto, Sign(*second, manifest), manifest));
}

TEST_F(Signatures, NoKeysOrNoSignatureRefuse)
{
    const std::string good = Sign(*first, manifest);
    // The empty list is passed explicitly, because a default-constructed object holds the built-in
    // keys.
    EXPECT_FALSE(Verify(CryptoInterface(std::vector<std::string>()), good, manifest));
    const CryptoInterface crypto({first->publicText});
    // No signature comes in two forms: a null pointer with length 0 here, and an empty string
    // below.
    EXPECT_FALSE(crypto.VerifySignature(nullptr, 0, manifest));
    EXPECT_FALSE(Verify(crypto, std::string(), manifest));
}

TEST(PublisherKeyList, HoldsTenReadable4096BitKeysAsSingleLines)
{
    const CryptoInterface crypto;
    ASSERT_EQ(10u, crypto.Keys().size());
    for (const std::string& text : crypto.Keys()) {
        // 736 characters are 184 groups of four, or at most 552 bytes: room for the 512 bytes of a
        // 4096-bit modulus and its encoding.
        EXPECT_EQ(736u, text.size());
        EXPECT_EQ(std::string::npos, text.find('\n'));
        CryptoPP::ByteQueue bytes;
        // Passing true pumps the whole text through at once, so the queue is full when this line
        // ends. The source owns the decoder and redirector, but the redirector does not own the
        // queue.
        CryptoPP::StringSource(text, true, new CryptoPP::Base64Decoder(new CryptoPP::Redirector(bytes)));
        CryptoPP::RSA::PublicKey key;
        ASSERT_NO_THROW(key.BERDecode(bytes));
        EXPECT_EQ(4096u, key.GetModulus().BitCount());
    }
}

TEST(FileDigests, MatchOnlyTheExactLowerCaseDigestOfARegularFile)
{
    QTemporaryDir folder;
    const std::string base = folder.path().toStdString();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // they are hashed. The next line creates a file with no content in the same way.
    std::ofstream(base + "/abc.txt", std::ios::binary) << "abc";
    std::ofstream(base + "/empty.txt", std::ios::binary);
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    const auto path = [&](const char* name) { return COrvelFilePath(CAtlString(CAtlStringA((base + "/" + name).c_str()))); };
    // The missing file and the folder are paired with the digest of empty content, so treating
    // something unreadable as an empty file would be noticed. The digest must match in case and in
    // full length.
    const struct {
        const char* file;
        const char* expected;
        bool matches;
    } cases[] = {
        {"abc.txt", "a9993e364706816aba3e25717850c26c9cd0d89d", true},
        {"abc.txt", "A9993E364706816ABA3E25717850C26C9CD0D89D", false},
        {"abc.txt", "a9993e364706816aba3e25717850c26c9cd0d89", false},
        {"abc.txt", "", false},
        {"empty.txt", "da39a3ee5e6b4b0d3255bfef95601890afd80709", true},
        {"missing.txt", "da39a3ee5e6b4b0d3255bfef95601890afd80709", false},
        {"sub", "da39a3ee5e6b4b0d3255bfef95601890afd80709", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.matches, CryptoInterface::VerifyHash(path(c.file), CAtlStringA(c.expected)))
            << c.file << " " << c.expected;
}
