// Certificates made while the tests run: a self-signed RSA certificate for
// 127.0.0.1 and localhost, written in PEM and DER form into a temporary
// folder that goes with the object. No key is ever kept in the tree.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <boost/filesystem.hpp>

namespace TallixTest {

// Holds two independent key pairs with a certificate each, so that a test can pick a matching
// pair, a different one for the same host names, a certificate without its key, or one with the
// wrong key. The object owns the OpenSSL pointers and the folder; a copy would free and remove
// them twice, hence no copying.
class TestCertificates
{
public:
    TestCertificates()
    {
        // Each % becomes a random hexadecimal digit, which keeps objects alive at the same time in
        // separate folders.
        folder_ = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("tallix-tls-%%%%%%%%");
        boost::filesystem::create_directories(folder_);
        key_ = EVP_RSA_gen(2048);
        otherKey_ = EVP_RSA_gen(2048);
        // The keys must exist first: a certificate embeds its public key and is signed with the
        // private one.
        certificate_ = MakeCertificate(key_);
        otherCertificate_ = MakeCertificate(otherKey_);
        WritePem(Path("server.pem"), certificate_, key_);
        WritePem(Path("other.pem"), otherCertificate_, otherKey_);
        WritePem(Path("certificate-only.pem"), certificate_, nullptr);
        WritePem(Path("mismatch.pem"), certificate_, otherKey_);
        WriteDer(Path("server.der"), Path("server-key.der"), certificate_, key_);
    }
    ~TestCertificates()
    {
        X509_free(certificate_);
        X509_free(otherCertificate_);
        EVP_PKEY_free(key_);
        EVP_PKEY_free(otherKey_);
        boost::system::error_code ignored;
        // The error_code overload reports failure without throwing, which would end the process
        // from a destructor.
        boost::filesystem::remove_all(folder_, ignored);
    }
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // Makes the library's default trust store the given PEM file (its
    // certificate part), for the client sides made afterwards.
    static void Trust(const std::string& pem) { setenv("SSL_CERT_FILE", pem.c_str(), 1); }

private:
    // The caller owns the result and must release it with X509_free.
    static X509* MakeCertificate(EVP_PKEY* key)
    {
        X509* x = X509_new();
        // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Validity starts an hour in the past, which tolerates small clock differences, and ends a
        // day from now.
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600L * 24);
        X509_set_pubkey(x, key);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                                   -1, 0);
        X509_set_issuer_name(x, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, x, x, nullptr, nullptr, 0);
        // A client connecting by address needs the IP entry, as a DNS entry does not match an
        // address.
        const char* const extensions[][2] = {{"subjectAltName", "IP:127.0.0.1,DNS:localhost"},
                                             {"basicConstraints", "critical,CA:TRUE"},
                                             {"keyUsage", "critical,digitalSignature,keyCertSign"}};
        for (const auto& e : extensions) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, OBJ_txt2nid(e[0]), e[1]);
            // X509_add_ext stores a copy, so the extension is still freed here; -1 appends it.
            X509_add_ext(x, extension, -1);
            X509_EXTENSION_free(extension);
        }
        // Signing comes last because the signature covers all the fields set above.
        X509_sign(x, key, EVP_sha256());
        return x;
    }
    static void WritePem(const std::string& path, X509* certificate, EVP_PKEY* key)
    {
        FILE* f = std::fopen(path.c_str(), "w");
        PEM_write_X509(f, certificate);
        // The null cipher writes the key unencrypted, so loading it asks for no passphrase.
        if (key)
            PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
    }
    static void WriteDer(const std::string& certificatePath, const std::string& keyPath, X509* certificate,
                         EVP_PKEY* key)
    {
        // DER is binary, and each file holds a single object, so the key gets its own.
        FILE* f = std::fopen(certificatePath.c_str(), "wb");
        i2d_X509_fp(f, certificate);
        std::fclose(f);
        f = std::fopen(keyPath.c_str(), "wb");
        i2d_PrivateKey_fp(f, key);
        std::fclose(f);
    }

    boost::filesystem::path folder_;
    EVP_PKEY* key_ = nullptr;
    EVP_PKEY* otherKey_ = nullptr;
    X509* certificate_ = nullptr;
    X509* otherCertificate_ = nullptr;
};

} // namespace TallixTest
