// Tallix::AuthorizationPackage: the state of one HTTP authentication
// exchange on one connection. On an outgoing connection a package answers
// the server's challenges; on an accepted one it issues challenges and
// checks the answers. Two schemes: Basic (over TLS only) and Digest (MD5,
// quality of protection "auth").
#pragma once

#include "enumerations.h"
#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>

namespace Tallix {

class Client;
class Message;
class Server;

class AuthorizationPackage
{
public:
    virtual ~AuthorizationPackage();
    // One step of the exchange on the message: an answer to the challenge
    // in its response (client side) or a check of its request (server
    // side). True when the exchange is authorised.
    virtual bool WWWAuthenticate(boost::shared_ptr<Message>& message, boost::shared_ptr<Client>& client,
                                 boost::shared_ptr<Server>& server, const unsigned short* domain) = 0;
    virtual bool Impersonate() = 0;
    virtual void StopImpersonating() = 0;
    virtual StringBuffer UserName() const = 0;
    virtual StringBuffer Realm() const = 0;
    virtual StringBuffer Domain() const = 0;
    virtual const unsigned short* Package() const = 0;
    // Whether the received answer was made with this password.
    virtual bool Validate(boost::shared_ptr<Message>& message, const unsigned short* password) = 0;
    virtual void OK() = 0;
    virtual bool Complete() const = 0;

    static const StringBuffer Basic;
    static const StringBuffer Digest;

    typedef std::map<StringBuffer, StringBuffer> Params;
    // Splits a header value into items at spaces and commas outside double
    // quotes: "key=value" (quotes removed from the value) or a bare word
    // with an empty value. The first occurrence of a key wins; keys keep
    // their case.
    static void ParseParams(const StringBuffer& text, Params& map);
    // The value of `key`, empty when absent.
    static StringBuffer Param(const Params& map, const char16_t* key);
};

class BasicAuthzPkg : public AuthorizationPackage
{
public:
    BasicAuthzPkg(bool clientSide, const unsigned short* realm);

    bool WWWAuthenticate(boost::shared_ptr<Message>& message, boost::shared_ptr<Client>& client,
                         boost::shared_ptr<Server>& server, const unsigned short* domain) override;
    bool Impersonate() override { return false; }
    void StopImpersonating() override {}
    StringBuffer UserName() const override { return userName_; }
    StringBuffer Realm() const override { return realm_; }
    StringBuffer Domain() const override { return StringBuffer(); }
    const unsigned short* Package() const override { return Basic; }
    bool Validate(boost::shared_ptr<Message>& message, const unsigned short* password) override;
    void OK() override { complete_ = true; }
    bool Complete() const override { return complete_; }

protected:
    // Raises the server's authorisation signal for the answer; on a set
    // flag the message becomes 200 and the package complete.
    bool CheckWithServer(boost::shared_ptr<Message>& message, boost::shared_ptr<Client>& client,
                         boost::shared_ptr<Server>& server);
    // Asks the connection's handler for a user name and a password; false
    // when it gives no user name.
    bool AskCredentials(boost::shared_ptr<Message>& message, boost::shared_ptr<Client>& client);

    bool clientSide_;
    bool complete_;
    StringBuffer realm_;
    StringBuffer userName_;
    StringBuffer credentials_;
    StringBuffer password_;
};

class DigestAuthzPkg : public BasicAuthzPkg
{
public:
    // How long a nonce this side issued is accepted, in seconds.
    static constexpr int NonceLifetime = 300;

    DigestAuthzPkg(bool clientSide, const unsigned short* realm);

    bool WWWAuthenticate(boost::shared_ptr<Message>& message, boost::shared_ptr<Client>& client,
                         boost::shared_ptr<Server>& server, const unsigned short* domain) override;
    StringBuffer Domain() const override { return domain_; }
    const unsigned short* Package() const override { return Digest; }
    bool Validate(boost::shared_ptr<Message>& message, const unsigned short* password) override;

    // The nonce of the exchange; empty until one is issued or learnt.
    const StringBuffer& Nonce() const { return nonce_; }
    // Writes the next answer to the current nonce into the request; false
    // (and nothing written) when a value cannot go into a header safely.
    bool AddAuthorization(boost::shared_ptr<Message>& message);
    static StringBuffer ComputeResponse(const unsigned short* realm, Methods::Enumeration method,
                                        const unsigned short* uri, const unsigned short* nonce,
                                        const unsigned short* nc, const unsigned short* cnonce,
                                        const unsigned short* userName, const unsigned short* password);

private:
    bool Challenge(boost::shared_ptr<Message>& message, const unsigned short* domain, bool stale);
    bool Answer(boost::shared_ptr<Message>& message, boost::shared_ptr<Client>& client);

    std::int32_t nonceCount_;
    StringBuffer nonce_;
    StringBuffer clientNonce_;
    StringBuffer nonceCountText_;
    StringBuffer domain_;
    StringBuffer digestUri_;
    // When this side issued the nonce (server side).
    std::int64_t nonceIssued_;
};

} // namespace Tallix
