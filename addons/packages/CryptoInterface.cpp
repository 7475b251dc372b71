#include "CryptoInterface.h"

#include "PublisherKeys.h"
#include "UnixWinEmul.h"

#include <cryptopp/base64.h>
#include <cryptopp/files.h>
#include <cryptopp/filters.h>
#include <cryptopp/queue.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include <cstdio>
#include <sys/stat.h>
#include <utility>

namespace {

// Reads one key text; false (with the trace) when it is no public key.
bool LoadPublicKey(const std::string& text, CryptoPP::RSAFunction& key)
{
    try {
        CryptoPP::ByteQueue bytes;
        CryptoPP::StringSource source(text, true, new CryptoPP::Base64Decoder(new CryptoPP::Redirector(bytes)));
        bytes.MessageEnd();
        key.BERDecode(bytes);
        return true;
    } catch (const CryptoPP::Exception&) {
        ATLTRACE("(%s): %s\n", "CryptoInterface", "Unable to load the public key");
        return false;
    }
}

bool KeyAccepts(const CryptoPP::RSAFunction& key, const unsigned char* signature, int length,
                const std::string& message)
{
    try {
        CryptoPP::RSASS<CryptoPP::PKCS1v15, CryptoPP::SHA1>::Verifier verifier(key);
        return verifier.VerifyMessage(reinterpret_cast<const CryptoPP::byte*>(message.data()), message.size(),
                                      signature, static_cast<size_t>(length));
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

} // namespace

CryptoInterface::CryptoInterface()
    : keys(PublisherKeys())
{
}

CryptoInterface::CryptoInterface(std::vector<std::string> keyList)
    : keys(std::move(keyList))
{
}

bool CryptoInterface::VerifySignature(const unsigned char* signature, int length, const std::string& message) const
{
    if (!signature || length <= 0)
        return false;
    for (const std::string& text : keys) {
        CryptoPP::RSAFunction key;
        if (LoadPublicKey(text, key) && KeyAccepts(key, signature, length, message))
            return true;
    }
    return false;
}

bool CryptoInterface::VerifyHash(const COrvelFilePath& file, const CAtlStringA& expected)
{
    // A folder opens as a stream that reads nothing, which would pass as
    // the digest of empty input.
    struct stat info;
    if (::stat(file.GetFilePathStringA_UTF8().GetString(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    CryptoPP::byte digest[CryptoPP::SHA1::DIGESTSIZE];
    try {
        CryptoPP::SHA1 hash;
        CryptoPP::FileSource source(file.GetFilePathStringA_UTF8().GetString(), true,
                                    new CryptoPP::HashFilter(hash, new CryptoPP::ArraySink(digest, sizeof digest)),
                                    true);
    } catch (const CryptoPP::Exception&) {
        return false;
    }
    char text[2 * CryptoPP::SHA1::DIGESTSIZE + 1];
    for (size_t i = 0; i < sizeof digest; ++i)
        std::snprintf(text + 2 * i, 3, "%.2x", digest[i]);
    return std::string(text) == std::string(expected.GetString());
}
