// Seeds of the secure-connection harnesses: a Digest challenge and the
// answer to it as the authorisation packages make them, and a client's
// first TLS flight as the engine makes it.
#include "SeedCorpus.h"

#include "authorizationpackage.h"
#include "bytebuffer.h"
#include "client.h"
#include "headers.h"
#include "message.h"
#include "security.h"
#include "server.h"

#include <boost/make_shared.hpp>

using namespace Tallix;

namespace {

using seeds::Bytes;
using seeds::Write;

// Lets the authorisation packages and the TLS engine produce their own messages and stores the
// results as seeds. For Digest, one package issues a challenge, which is copied into a second
// message for another package to answer. The TLS seed is what a client puts out before it has
// received anything. No network peer takes part, so both sides of the Digest exchange run inside
// one function.
std::string Utf8(const StringBuffer& text)
{
    return Bytes(UTF16to8(text));
}

void WriteSecureConnectionSeeds()
{
    boost::shared_ptr<Server> server = boost::make_shared<Server>(true, nullptr, nullptr);
    boost::shared_ptr<Client> connection(new Client(true, nullptr, nullptr));
    // Connected before either package runs, so that a request for credentials is answered with
    // this fixed pair.
    connection->CredentialsRequired.connect(
        [](boost::shared_ptr<Client>&, boost::shared_ptr<Message>&, StringBuffer& user, StringBuffer& password) {
            user = StringBuffer("user");
            password = StringBuffer("password");
        });
    boost::shared_ptr<AuthorizationPackage> issuer(new DigestAuthzPkg(false, U16(u"realm")));
    boost::shared_ptr<Message> challenged(new Message);
    challenged->Open(Methods::GET, U16(u"/a/b"));
    // With a server given, the challenge lands in the response headers, from where it is read
    // below.
    issuer->WWWAuthenticate(challenged, connection, server, U16(u"/"));
    const Header::Collection& response = challenged->Response->Headers;
    const StringBuffer challenge = response[Header::WWWAuthenticate];

    boost::shared_ptr<Message> asked(new Message);
    asked->Open(Methods::GET, U16(u"/a/b"));
    // The answerer looks at a message of its own, so the challenge has to be put into that
    // message's response first.
    asked->Response->Headers.AddAnother(Header(Header::WWWAuthenticate, challenge));
    boost::shared_ptr<Server> none;
    boost::shared_ptr<AuthorizationPackage> answerer(new DigestAuthzPkg(true, nullptr));
    // The same call in the client's role: no server is passed, and the result is read from the
    // request's Authorization header.
    answerer->WWWAuthenticate(asked, connection, none, nullptr);
    const Header::Collection& request = asked->Request->Headers;
    Write("fuzz_authorization", "digest.txt", Utf8(challenge) + "\n" + Utf8(request[Header::Authorization]));
    Write("fuzz_authorization", "basic.txt", "Basic realm=\"r\"\nBasic dXNlcjpwYXNzd29yZA==");

    boost::shared_ptr<TransportLayerSecurity> client =
        TransportLayerSecurity::CreateClient(U16(u"localhost"), nullptr, nullptr);
    // The handshake gets no input and appends its first flight here. If no client could be
    // created, the buffer stays empty.
    ByteBuffer hello;
    if (client)
        client->Handshake(nullptr, 0, 0, hello);
    Write("fuzz_tls", "client-hello.bin", Bytes(hello));
}

const seeds::SeedWriter registration(&WriteSecureConnectionSeeds);

} // namespace
