#include "authorizationpackage.h"

#include "client.h"
#include "codecs.h"
#include "format.h"
#include "headers.h"
#include "message.h"
#include "secondsclock.h"
#include "server.h"
#include "tags.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <vector>

namespace Tallix {

const StringBuffer AuthorizationPackage::Basic("Basic");
const StringBuffer AuthorizationPackage::Digest("Digest");

namespace {

typedef AuthorizationPackage::Params Params;

StringBuffer Format(const char16_t* pattern, std::initializer_list<StringBuffer> values)
{
    std::vector<icu::Formattable> arguments;
    for (const StringBuffer& value : values)
        arguments.emplace_back(value);
    return MessageFormat(U16(pattern), arguments.data(), static_cast<int>(arguments.size()));
}

StringBuffer H(const StringBuffer& text)
{
    const ByteBuffer bytes = UTF16to8(text);
    return MD5(bytes, 0, bytes.Length);
}

StringBuffer MakeNonce()
{
    const StringBuffer text = CurrentTimestamp(0, 0) + StringBuffer(":") + NewId(U16(u""));
    const ByteBuffer bytes = UTF16to8(text);
    return Encode64(bytes, 0, bytes.Length, 0);
}

// A value that goes between double quotes of a header as it is: no quote,
// escape or line break may end the quoted text or the header early.
bool SafeInHeader(std::initializer_list<StringBuffer> values)
{
    for (const StringBuffer& value : values) {
        for (int i = 0; i < value.length(); ++i) {
            const char16_t c = value[i];
            if (c == u'"' || c == u'\\' || c == u'\r' || c == u'\n')
                return false;
        }
    }
    return true;
}

bool SameSecret(const StringBuffer& a, const StringBuffer& b)
{
    const ByteBuffer x = UTF16to8(a);
    const ByteBuffer y = UTF16to8(b);
    if (x.Length != y.Length || x.Length == 0)
        return false;
    return CRYPTO_memcmp(static_cast<const unsigned char*>(x), static_cast<const unsigned char*>(y),
                         static_cast<size_t>(x.Length)) == 0;
}

// Credentials go in the clear with Basic: only on a connection under TLS.
bool Secure(const boost::shared_ptr<Client>& client)
{
    return client && client->Url && client->Url->Scheme == Schemes::Https;
}

// 1 to 8 hexadecimal digits, nothing else.
bool ParseHex(const StringBuffer& text, std::int32_t& value)
{
    if (text.length() < 1 || text.length() > 8)
        return false;
    std::uint32_t result = 0;
    for (int i = 0; i < text.length(); ++i) {
        const char16_t c = text[i];
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return false;
        result = result * 16 + static_cast<std::uint32_t>(digit);
    }
    value = static_cast<std::int32_t>(result);
    return true;
}

} // namespace

AuthorizationPackage::~AuthorizationPackage() = default;

void AuthorizationPackage::ParseParams(const StringBuffer& text, Params& map)
{
    const int n = text.length();
    int i = 0;
    for (;;) {
        while (i < n && (text[i] == u' ' || text[i] == u','))
            ++i;
        if (i >= n)
            return;
        const int start = i;
        int equals = -1;
        bool quoted = false;
        int end = start + 1;
        for (; end < n; ++end) {
            const char16_t c = text[end];
            if (!quoted && (c == u',' || c == u' '))
                break;
            if (c == u'=' && equals < 0)
                equals = end;
            if (c == u'"')
                quoted = !quoted;
        }
        StringBuffer key;
        StringBuffer value;
        if (equals >= 0) {
            key = StringBuffer(text.tempSubStringBetween(start, equals));
            value = StringBuffer(text.tempSubStringBetween(equals + 1, end));
            value.findAndReplace(icu::UnicodeString(u"\""), icu::UnicodeString());
        } else {
            key = StringBuffer(text.tempSubStringBetween(start, end));
        }
        map.insert(Params::value_type(key, value));
        i = end + 1;
    }
}

StringBuffer AuthorizationPackage::Param(const Params& map, const char16_t* key)
{
    const Params::const_iterator found = map.find(StringBuffer(U16(key)));
    return found == map.end() ? StringBuffer() : found->second;
}


// Basic.

BasicAuthzPkg::BasicAuthzPkg(bool clientSide, const unsigned short* realm)
    : clientSide_(clientSide), complete_(false), realm_(realm)
{
}

bool BasicAuthzPkg::WWWAuthenticate(boost::shared_ptr<Message>& message, boost::shared_ptr<Client>& client,
                                    boost::shared_ptr<Server>& server, const unsigned short*)
{
    if (clientSide_) {
        if (complete_)
            return true;
        if (!Secure(client) || !message->Response || !message->Request)
            return false;
        Params params;
        ParseParams(message->Response->Headers[Header::WWWAuthenticate], params);
        const StringBuffer realm = Param(params, u"realm");
        if (!realm.isEmpty())
            realm_ = realm;
        if (!AskCredentials(message, client))
            return false;
        // A colon would move the split between user and password.
        if (userName_.indexOf(u':') >= 0 || !SafeInHeader({userName_, password_}))
            return false;
        const ByteBuffer pair = UTF16to8(Format(u"{0}:{1}", {userName_, password_}));
        credentials_ = Encode64(pair, 0, pair.Length, 0);
        message->Request->Headers[Header::Authorization] = StringBuffer("Basic ") + credentials_;
        message->Resend();
        return false;
    }
    // Every request is checked: an earlier success authorises nothing more.
    message->StatusCode = StatusCodes::Unauthorized;
    if (!Secure(client) || !message->Request)
        return false;
    const Header::Collection& request = message->Request->Headers;
    if (!request.Contains(Header::Authorization)) {
        if (SafeInHeader({realm_}) && message->Response)
            message->Response->Headers.AddAnother(
                Header(Header::WWWAuthenticate, StringBuffer("Basic realm=\"") + realm_ + StringBuffer("\"")));
        return false;
    }
    const StringBuffer value = request[Header::Authorization];
    const StringBuffer scheme = StringBuffer("Basic ");
    if (!value.startsWith(scheme))
        return false;
    credentials_ = StringBuffer(value.tempSubString(scheme.length()));
    credentials_.trim();
    const StringBuffer pair = UTF8to16(Decode64(credentials_));
    const int colon = pair.indexOf(u':');
    if (colon < 0)
        return false;
    // The handler looks the user up and validates with that user's password.
    userName_ = StringBuffer(pair.tempSubString(0, colon));
    return CheckWithServer(message, client, server);
}

bool BasicAuthzPkg::Validate(boost::shared_ptr<Message>&, const unsigned short* password)
{
    const ByteBuffer pair = UTF16to8(Format(u"{0}:{1}", {userName_, StringBuffer(password)}));
    return SameSecret(Encode64(pair, 0, pair.Length, 0), credentials_);
}

bool BasicAuthzPkg::CheckWithServer(boost::shared_ptr<Message>& message, boost::shared_ptr<Client>& client,
                                    boost::shared_ptr<Server>& server)
{
    if (!server || !server->Marshaller)
        return false;
    bool authorised = false;
    server->Marshaller->Marshal_ServerClientMessageBool(server->AuthorizationRequired, server, client, message,
                                                        authorised);
    if (!authorised)
        return false;
    message->StatusCode = StatusCodes::OK;
    complete_ = true;
    return true;
}

bool BasicAuthzPkg::AskCredentials(boost::shared_ptr<Message>& message, boost::shared_ptr<Client>& client)
{
    if (!client || !client->Marshaller)
        return false;
    StringBuffer userName;
    StringBuffer password;
    client->Marshaller->Marshal_ClientMessageStringBufferStringBuffer(client->CredentialsRequired, client, message,
                                                                      userName, password);
    if (userName.isEmpty())
        return false;
    userName_ = userName;
    password_ = password;
    return true;
}

// Digest.

DigestAuthzPkg::DigestAuthzPkg(bool clientSide, const unsigned short* realm)
    : BasicAuthzPkg(clientSide, realm), nonceCount_(0), nonceCountText_("0"), nonceIssued_(0)
{
}

StringBuffer DigestAuthzPkg::ComputeResponse(const unsigned short* realm, Methods::Enumeration method,
                                             const unsigned short* uri, const unsigned short* nonce,
                                             const unsigned short* nc, const unsigned short* cnonce,
                                             const unsigned short* userName, const unsigned short* password)
{
    const StringBuffer a1 = Format(u"{0}:{1}:{2}", {StringBuffer(userName), StringBuffer(realm), StringBuffer(password)});
    const StringBuffer a2 = Format(u"{0}:{1}", {Methods::ToString(method), StringBuffer(uri)});
    return H(Format(u"{0}:{1}:{2}:{3}:auth:{4}",
                    {H(a1), StringBuffer(nonce), StringBuffer(nc), StringBuffer(cnonce), H(a2)}));
}

bool DigestAuthzPkg::WWWAuthenticate(boost::shared_ptr<Message>& message, boost::shared_ptr<Client>& client,
                                     boost::shared_ptr<Server>& server, const unsigned short* domain)
{
    if (clientSide_)
        return Answer(message, client);
    // Every request is checked: an earlier success authorises nothing more.
    message->StatusCode = StatusCodes::Unauthorized;
    if (!message->Request)
        return false;
    const Header::Collection& request = message->Request->Headers;
    if (!request.Contains(Header::Authorization) || nonce_.isEmpty())
        return Challenge(message, domain, false);
    Params params;
    ParseParams(request[Header::Authorization], params);
    if (Param(params, u"nonce") != nonce_)
        return false;
    if (SecondsClock::Now() - nonceIssued_ > NonceLifetime)
        return Challenge(message, domain, true);
    const struct {
        const char16_t* key;
        StringBuffer* field;
    } answers[] = {{u"username", &userName_},
                   {u"response", &credentials_},
                   {u"cnonce", &clientNonce_},
                   {u"nc", &nonceCountText_},
                   {u"uri", &digestUri_}};
    for (const auto& answer : answers) {
        const Params::const_iterator found = params.find(StringBuffer(U16(answer.key)));
        if (found != params.end())
            *answer.field = found->second;
    }
    // Each answer to a nonce counts higher than every one before it, so
    // that no answer, accepted or refused, can be played again.
    std::int32_t count = 0;
    if (!ParseHex(nonceCountText_, count) || count <= nonceCount_)
        return false;
    nonceCount_ = count;
    return CheckWithServer(message, client, server);
}

bool DigestAuthzPkg::Challenge(boost::shared_ptr<Message>& message, const unsigned short* domain, bool stale)
{
    message->StatusCode = StatusCodes::Unauthorized;
    const StringBuffer domainText(domain);
    if (!message->Response || !SafeInHeader({realm_, domainText}))
        return false;
    nonce_ = MakeNonce();
    nonceIssued_ = SecondsClock::Now();
    nonceCount_ = 0;
    StringBuffer value = Format(u"Digest realm=\"{0}\", algorithm=MD5, qop=\"auth\", domain=\"{1}\", nonce=\"{2}\"",
                                {realm_, domainText, nonce_});
    // The client's password was right; only the nonce was too old.
    if (stale)
        value += StringBuffer(", stale=true");
    message->Response->Headers.AddAnother(Header(Header::WWWAuthenticate, value));
    return false;
}

bool DigestAuthzPkg::Answer(boost::shared_ptr<Message>& message, boost::shared_ptr<Client>& client)
{
    if (!message->Response)
        return false;
    Params params;
    ParseParams(message->Response->Headers[Header::WWWAuthenticate], params);
    const StringBuffer nonce = Param(params, u"nonce");
    // A server that checks every request challenges again with a new
    // nonce; a refusal of the same nonce stays refused.
    if (complete_) {
        if (nonce.isEmpty() || nonce == nonce_)
            return true;
        complete_ = false;
    }
    const StringBuffer realm = Param(params, u"realm");
    if (!realm.isEmpty())
        realm_ = realm;
    const StringBuffer domain = Param(params, u"domain");
    if (!domain.isEmpty())
        domain_ = domain;
    if (!AskCredentials(message, client))
        return false;
    // A refusal carries no new challenge: the nonce held stays current.
    if (!nonce.isEmpty() && nonce_ != nonce) {
        nonce_ = nonce;
        nonceCount_ = 0;
    }
    if (!AddAuthorization(message))
        return false;
    message->Resend();
    return false;
}

bool DigestAuthzPkg::AddAuthorization(boost::shared_ptr<Message>& message)
{
    if (!message->Url || !message->Request)
        return false;
    const StringBuffer path = message->Url->Path;
    if (!SafeInHeader({realm_, path, nonce_, userName_}))
        return false;
    ++nonceCount_;
    char count[16];
    std::snprintf(count, sizeof count, "%08x", static_cast<unsigned>(nonceCount_));
    nonceCountText_ = StringBuffer(count);
    clientNonce_ = MakeNonce();
    credentials_ = ComputeResponse(realm_, message->Method, path, nonce_, nonceCountText_, clientNonce_, userName_,
                                   password_);
    message->Request->Headers[Header::Authorization] =
        Format(u"Digest realm=\"{0}\", algorithm=MD5, qop=\"auth\", uri=\"{1}\", nonce=\"{2}\", cnonce=\"{3}\", "
               u"nc={4}, username=\"{5}\", response=\"{6}\"",
               {realm_, path, nonce_, clientNonce_, nonceCountText_, userName_, credentials_});
    return true;
}

bool DigestAuthzPkg::Validate(boost::shared_ptr<Message>& message, const unsigned short* password)
{
    if (!message->Url)
        return false;
    if (digestUri_ != message->Url->Text && digestUri_ != message->Url->Path)
        return false;
    return SameSecret(ComputeResponse(realm_, message->Method, digestUri_, nonce_, nonceCountText_, clientNonce_,
                                      userName_, password),
                      credentials_);
}

} // namespace Tallix
