// Keys, signatures and package folders made at test time for the package
// checks.
#pragma once

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/osrng.h>
#include <cryptopp/queue.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>
#include <cryptopp/hex.h>

#include <fstream>
#include <string>

namespace {

// Keys made per test run; their size does not change the checks, so they
// stay small enough to generate quickly.
struct TestKey {
    CryptoPP::RSA::PrivateKey secret;
    std::string publicText;
};

inline TestKey MakeKey()
{
    static CryptoPP::AutoSeededRandomPool random;
    TestKey key;
    key.secret.GenerateRandomWithKeySize(random, 1024);
    CryptoPP::RSA::PublicKey pub(key.secret);
    CryptoPP::ByteQueue der;
    pub.DEREncode(der);
    CryptoPP::Base64Encoder encoder(new CryptoPP::StringSink(key.publicText), false);
    der.CopyTo(encoder);
    encoder.MessageEnd();
    return key;
}

template <class Signer>
std::string SignWith(const TestKey& key, const std::string& message)
{
    static CryptoPP::AutoSeededRandomPool random;
    Signer signer(key.secret);
    std::string signature;
    CryptoPP::StringSource(message, true, new CryptoPP::SignerFilter(random, signer, new CryptoPP::StringSink(signature)));
    return signature;
}

inline std::string Sign(const TestKey& key, const std::string& message)
{
    return SignWith<CryptoPP::RSASS<CryptoPP::PKCS1v15, CryptoPP::SHA1>::Signer>(key, message);
}

// The lower-case hexadecimal SHA-1 of the bytes, as manifests list it.
inline std::string Sha1Hex(const std::string& bytes)
{
    std::string digest;
    CryptoPP::SHA1 hash;
    CryptoPP::StringSource(bytes, true,
                           new CryptoPP::HashFilter(hash, new CryptoPP::HexEncoder(new CryptoPP::StringSink(digest), false)));
    return digest;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace
