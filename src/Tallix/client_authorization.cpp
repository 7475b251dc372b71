// The authorisation steps of a connection: answering challenges on an
// outgoing one, checking requests on an accepted one. Both run on the
// connection's daemon thread.
#include "client.h"

#include "authorizationpackage.h"
#include "headers.h"
#include "message.h"

namespace Tallix {

namespace {

StringBuffer SchemeWord(const StringBuffer& value)
{
    const int space = value.indexOf(u' ');
    return space < 0 ? value : StringBuffer(value.tempSubString(0, space));
}

} // namespace

bool Client::Authorized(boost::shared_ptr<Message>& message)
{
    boost::shared_ptr<Server> server = server_.lock();
    boost::shared_ptr<Client> self = shared_from_this();
    if (!message->Response)
        return false;
    const StringBuffer scheme = SchemeWord(message->Response->Headers[Header::WWWAuthenticate]);
    if (!currentPackage_) {
        if (scheme != AuthorizationPackage::Digest)
            return false;
        currentPackage_.reset(new DigestAuthzPkg(true, nullptr));
    }
    return currentPackage_->WWWAuthenticate(message, self, server, nullptr);
}

bool Client::Authorized(boost::shared_ptr<Message>& message, const unsigned short* realm,
                        const unsigned short* domain)
{
    boost::shared_ptr<Server> server = server_.lock();
    boost::shared_ptr<Client> self = shared_from_this();
    // Refused until the check succeeds.
    message->StatusCode = StatusCodes::Unauthorized;
    if (!message->Request)
        return false;
    const Header::Collection& request = message->Request->Headers;
    if (request.Contains(Header::Authorization)) {
        const StringBuffer scheme = SchemeWord(request[Header::Authorization]);
        // The challenge whose nonce the answer carries, else the first one
        // of that scheme.
        AuthorizationPackage::Params params;
        AuthorizationPackage::ParseParams(request[Header::Authorization], params);
        const StringBuffer nonce = AuthorizationPackage::Param(params, u"nonce");
        boost::shared_ptr<AuthorizationPackage> answered;
        for (const boost::shared_ptr<AuthorizationPackage>& pending : pendingPackages_) {
            const DigestAuthzPkg* digest = dynamic_cast<const DigestAuthzPkg*>(pending.get());
            if (digest && !nonce.isEmpty() && digest->Nonce() == nonce) {
                answered = pending;
                break;
            }
            if (!answered && scheme == pending->Package())
                answered = pending;
        }
        if (answered) {
            currentPackage_ = answered;
            pendingPackages_.clear();
        } else if (!currentPackage_) {
            pendingPackages_.clear();
            if (scheme != AuthorizationPackage::Digest)
                return false;
            currentPackage_.reset(new DigestAuthzPkg(false, realm));
        }
        return currentPackage_->WWWAuthenticate(message, self, server, domain);
    }
    boost::shared_ptr<AuthorizationPackage> challenge(new DigestAuthzPkg(false, realm));
    challenge->WWWAuthenticate(message, self, server, domain);
    pendingPackages_.push_back(challenge);
    // A peer that never answers does not make the list grow without end.
    while (pendingPackages_.size() > static_cast<size_t>(MaxPendingPackages))
        pendingPackages_.pop_front();
    return false;
}

} // namespace Tallix
