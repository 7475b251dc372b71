// Bytes from a TLS peer: the input goes to a server engine as a client's
// first flight, to a client engine as a server's answer, and to a server
// engine after a completed handshake as records. The engines must report
// only their documented results and never take broken records for data
// without saying so.
#include "FuzzSupport.h"

#include "security.h"
#include "stringbuffer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Tallix;

namespace {

std::string& Folder()
{
    static std::string folder;
    return folder;
}

// A throw-away certificate and key, made once per run.
std::string CertificateFile()
{
    static std::string path;
    if (!path.empty())
        return path;
    Folder() = FuzzSupport::MakeTempFolder("fuzz-tls");
    path = Folder() + "/server.pem";
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600L * 24);
    X509_set_pubkey(x, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(x, X509_get_subject_name(x));
    X509_sign(x, key, EVP_sha256());
    FILE* f = std::fopen(path.c_str(), "w");
    PEM_write_X509(f, x);
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(x);
    EVP_PKEY_free(key);
    // The fuzzing client trusts it, and looks for no other certificate
    // outside the folder.
    setenv("SSL_CERT_FILE", path.c_str(), 1);
    setenv("SSL_CERT_DIR", Folder().c_str(), 1);
    return path;
}

boost::shared_ptr<TransportLayerSecurity> ServerSide()
{
    return TransportLayerSecurity::CreateServer(StringBuffer(CertificateFile().c_str()), nullptr);
}

boost::shared_ptr<TransportLayerSecurity> ClientSide()
{
    CertificateFile();
    return TransportLayerSecurity::CreateClient(U16(u"localhost"), nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const int length = static_cast<int>(size);
    // Made before the watch: making an engine reads its files.
    boost::shared_ptr<TransportLayerSecurity> server = ServerSide();
    boost::shared_ptr<TransportLayerSecurity> client = ClientSide();
    boost::shared_ptr<TransportLayerSecurity> sealedServer = ServerSide();
    boost::shared_ptr<TransportLayerSecurity> sealedClient = ClientSide();
    FuzzSupport::Check(server && client && sealedServer && sealedClient, "an engine could not be made");
    FuzzSupport::OutsideAccessWatch watch({Folder()});

    ByteBuffer output;
    const int first = server->Handshake(data, 0, length, output);
    FuzzSupport::Check(first == -1 || first == 2, "a handshake that no client could have completed");

    ByteBuffer hello;
    FuzzSupport::Check(client->Handshake(nullptr, 0, 0, hello) == 2, "a client without a first flight");
    const int answered = client->Handshake(data, 0, length, output);
    FuzzSupport::Check(answered == -1 || answered == 2, "a client that trusted an answer it cannot verify");

    // A real session, then the input as records.
    ByteBuffer toServer;
    ByteBuffer toClient;
    sealedClient->Handshake(nullptr, 0, 0, toServer);
    for (int round = 0; round < 4 && !sealedServer->HandshakeComplete(); ++round) {
        sealedServer->Handshake(toServer, 0, toServer.Length, toClient);
        if (!sealedClient->HandshakeComplete())
            sealedClient->Handshake(toClient, 0, toClient.Length, toServer);
    }
    FuzzSupport::Check(sealedServer->HandshakeComplete(), "the session did not come up");
    ByteBuffer plain;
    const int decrypted = sealedServer->Decrypt(data, 0, length, plain);
    FuzzSupport::Check(decrypted == 0 || decrypted == 3 || decrypted == -1, "an undocumented result");
    return 0;
}
