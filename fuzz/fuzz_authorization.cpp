// Authorisation headers from peers: the first line of the input is a
// server's challenge that an outgoing connection answers, the rest an
// "Authorization" value that a server checks against its own challenge.
// An answer must never carry a quote, escape or line break of the input
// outside its quoted values, and a check may pass only through the
// handler.
#include "FuzzSupport.h"

#include "authorizationpackage.h"
#include "client.h"
#include "headers.h"
#include "message.h"
#include "server.h"

#include <boost/make_shared.hpp>

#include <string>

using namespace Tallix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 14)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t line = input.find('\n');
    const StringBuffer challenge(input.substr(0, line).c_str());
    const StringBuffer answer(line == std::string::npos ? "" : input.substr(line + 1).c_str());

    AuthorizationPackage::Params params;
    AuthorizationPackage::ParseParams(answer, params);
    for (const auto& p : params) {
        FuzzSupport::Check(!p.first.isEmpty(), "an empty key");
        FuzzSupport::Check(p.second.indexOf(u'"') < 0, "a quote left in a value");
    }

    boost::shared_ptr<Client> connection(new Client(true, nullptr, nullptr));
    connection->CredentialsRequired.connect([](boost::shared_ptr<Client>&, boost::shared_ptr<Message>&,
                                               StringBuffer& user, StringBuffer& password) {
        user = StringBuffer("user");
        password = StringBuffer("password");
    });
    boost::shared_ptr<Message> asked(new Message);
    asked->Open(Methods::GET, U16(u"/a/b"));
    asked->Response->Headers.AddAnother(Header(Header::WWWAuthenticate, challenge));
    boost::shared_ptr<Server> none;
    boost::shared_ptr<AuthorizationPackage> client(new DigestAuthzPkg(true, nullptr));
    client->WWWAuthenticate(asked, connection, none, nullptr);
    const Header::Collection& sent = asked->Request->Headers;
    if (sent.Contains(Header::Authorization)) {
        const StringBuffer value = sent[Header::Authorization];
        int quotes = 0;
        for (int i = 0; i < value.length(); ++i) {
            FuzzSupport::Check(value[i] != u'\r' && value[i] != u'\n' && value[i] != u'\\', "a break in an answer");
            quotes += value[i] == u'"';
        }
        // realm, qop, uri, nonce, cnonce, username and response.
        FuzzSupport::Check(quotes == 14, "an answer whose quoted values do not pair up");
    }

    boost::shared_ptr<Server> server = boost::make_shared<Server>(true, nullptr, nullptr);
    bool handlerAsked = false;
    server->AuthorizationRequired.connect([&handlerAsked](boost::shared_ptr<Server>&, boost::shared_ptr<Client>& c,
                                                          boost::shared_ptr<Message>& m, bool& flag) {
        handlerAsked = true;
        flag = c->CurrentPackage && c->CurrentPackage->Validate(m, U16(u"password"));
    });
    boost::shared_ptr<AuthorizationPackage> checker(new DigestAuthzPkg(false, U16(u"realm")));
    connection->CurrentPackage = checker;
    boost::shared_ptr<Message> first(new Message);
    first->Open(Methods::GET, U16(u"/a/b"));
    checker->WWWAuthenticate(first, connection, server, U16(u"/"));
    boost::shared_ptr<Message> checked(new Message);
    checked->Open(Methods::GET, U16(u"/a/b"));
    checked->Request->Headers[Header::Authorization] = answer;
    const bool authorised = checker->WWWAuthenticate(checked, connection, server, U16(u"/"));
    FuzzSupport::Check(!authorised || handlerAsked, "authorised without the handler");
    FuzzSupport::Check(checked->StatusCode == (authorised ? 200 : 401), "a status that does not match the check");
    return 0;
}
