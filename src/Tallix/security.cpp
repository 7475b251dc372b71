/*
 * Makes TLS engines for clients and servers and turns bytes from the peer into plain bytes and
 * back, all in memory. The factory functions go through one replaceable maker, which falls back to
 * an OpenSSL engine. That engine loads its certificate, configures a context and then opens a
 * session, and any failure on the way yields a null pointer. A caller repeats Handshake, sending
 * each output to the peer, until it returns 0, then collects the extra data once before using
 * Encrypt and Decrypt. Results share one scheme: 0 is success, -1 failure, 2 an unfinished
 * handshake and 3 a session closed by the peer.
 */
#include "security.h"

#include "format.h"
#include "replaceable.h"
#include "server.h"
#include "stringbuffer.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace Tallix {

// The OpenSSL engine of one connection, for either side. The session talks
// to one end of a BIO pair; the daemon's bytes enter and leave through the
// other end, so the engine never touches the socket.
class TransportLayerSecurityServerImpl : public TransportLayerSecurity
{
public:
    TransportLayerSecurityServerImpl(const unsigned short* certificatePath, const unsigned short* keyPath, bool& ok,
                                     const unsigned short* peerName);
    ~TransportLayerSecurityServerImpl() override;

    bool InitiatesHandshake() const override { return clientSide_; }
    bool HandshakeComplete() const override { return handshakeComplete_; }
    int Handshake(const unsigned char* bytes, int offset, int length, ByteBuffer& output) override;
    int GetExtraDataAfterHandshakeComplete(ByteBuffer& output) override;
    int RoundUpToBlockSize(int count) const override;
    void Renegotiate() override {}
    void InitiateShutdown(ByteBuffer& output) override;
    int Encrypt(const unsigned char* bytes, int offset, int length, ByteBuffer& output) override;
    int Decrypt(const unsigned char* bytes, int offset, int length, ByteBuffer& output) override;

private:
    bool LoadFiles(const StringBuffer& certificatePath, const unsigned short* keyPath);
    bool Configure();
    // Appends everything the network side holds to `output`.
    void Drain(ByteBuffer& output);
    // Writes as much of the bytes as the network side takes; -1 on failure.
    int Feed(const unsigned char* bytes, int length);
    // Appends the plain bytes the session can give; 0, 3 (closed) or -1.
    int ReadPlain(ByteBuffer& output);

    SSL_CTX* context_ = nullptr;
    SSL* session_ = nullptr;
    // Belongs to session_ once SSL_set_bio has run; until then the destructor has to free it.
    BIO* engineSide_ = nullptr;
    BIO* networkSide_ = nullptr;
    // Set once and never cleared; from then on Handshake no longer steps the handshake and only
    // reads data.
    bool handshakeComplete_ = false;
    // True when a peer name was given; it decides the TLS method, the verify mode and the state
    // the session starts in.
    bool clientSide_;
    StringBuffer peerName_;
    // Plain bytes that came with the last handshake flight.
    ByteBuffer extra_;
};

namespace {

void Append(ByteBuffer& output, const unsigned char* bytes, int length)
{
    if (length > 0)
        output.Write(output.Length, bytes, 0, length, true);
}

// Printing also empties the thread's error queue. SSL_get_error consults that queue, so entries
// left behind could make a later, harmless result look like a failure.
void PrintErrors()
{
    ERR_print_errors_fp(stderr);
}

// Written whatever the log's level, under an empty source name; the
// settings the application chose are put back afterwards.
void Report(const StringBuffer& text)
{
    StringBuffer source;
    const Server::Log::Enumeration level = Server::Log::Level(&source);
    Server::Log::Start(U16(u""), Server::Log::Error);
    Server::Log::Write(Server::Log::Error, text);
    Server::Log::Stop();
    Server::Log::Start(source, level);
}

// Reasons count from 1, so reason 3 picks reasons[2], the text for a file with neither certificate
// nor key.
void ReportFile(const StringBuffer& path, int reason)
{
    static const char16_t* const reasons[] = {
        u"does not contain an SSL certificate in X.509 ASN.1 DER format or PEM format(or some error occurred "
        u"reading it)",
        u"does not contain an RSA private key in X.509 ASN.1 DER format or PEM format(or some error occurred "
        u"reading it)",
        u"contains neither an SSL certificate in X.509 ASN.1 DER format nor an RSA private key in PEM format",
        u"certificate and private key don't match (or some error occurred reading it)",
    };
    icu::Formattable arguments[] = {icu::Formattable(path), icu::Formattable(icu::UnicodeString(reasons[reason - 1]))};
    Report(MessageFormat(U16(u"A secure connection could not be created because file: {0} {1}"), arguments, 2));
}

bool Contains(const StringBuffer& text, const char16_t* part)
{
    return text.indexOf(icu::UnicodeString(part)) >= 0;
}

std::string Utf8Of(const unsigned short* text)
{
    const ByteBuffer bytes = UTF16to8(text);
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.Length));
}

Replaceable<TransportLayerSecurity::Maker>& CurrentMaker()
{
    // Allocated once and never deleted, so connections made during static destruction still find a
    // live maker and lock.
    static Replaceable<TransportLayerSecurity::Maker>* maker = new Replaceable<TransportLayerSecurity::Maker>;
    return *maker;
}

boost::shared_ptr<TransportLayerSecurity> MakeBuiltIn(const unsigned short* peerName,
                                                      const unsigned short* certificatePath,
                                                      const unsigned short* keyPath)
{
    // A constructor cannot return a result, so it reports through ok; a half-built engine is
    // dropped here and callers see null.
    bool ok = false;
    boost::shared_ptr<TransportLayerSecurity> made(
        new TransportLayerSecurityServerImpl(certificatePath, keyPath, ok, peerName));
    if (!ok)
        made.reset();
    return made;
}

boost::shared_ptr<TransportLayerSecurity> Make(const unsigned short* peerName, const unsigned short* certificatePath,
                                               const unsigned short* keyPath)
{
    // Working on a copy means the lock is free again while the maker runs, so a maker may call
    // SetMaker without deadlock.
    const TransportLayerSecurity::Maker maker = CurrentMaker().Get();
    if (!maker)
        return MakeBuiltIn(peerName, certificatePath, keyPath);
    return maker(peerName, certificatePath, keyPath);
}

} // namespace

// Each early return leaves ok false and the members not yet made null, which the destructor relies
// on to know what to free.
TransportLayerSecurityServerImpl::TransportLayerSecurityServerImpl(const unsigned short* certificatePath,
                                                                   const unsigned short* keyPath, bool& ok,
                                                                   const unsigned short* peerName)
    : clientSide_(!IsEmptyString(peerName)), peerName_(peerName)
{
    ok = false;
    const StringBuffer certificate(certificatePath);
    if (!clientSide_ && certificate.isEmpty()) {
        Report(StringBuffer(
            "An attempt to start a secure server failed because no certificate file was specified."));
        return;
    }
    // Without a certificate only anonymous suites could be agreed, which
    // let anyone in the middle read the connection: not offered.
    if (certificate == icu::UnicodeString(u"dh")) {
        Report(StringBuffer("An attempt to start a secure connection failed because \"dh\" asks for anonymous "
                            "Diffie-Hellman, which is not offered."));
        return;
    }
    context_ = SSL_CTX_new(clientSide_ ? TLS_client_method() : TLS_server_method());
    if (!context_) {
        PrintErrors();
        return;
    }
    // A client may come without a certificate and then skips the loading; a server without one has
    // already been turned away above.
    if (!certificate.isEmpty() && !LoadFiles(certificate, keyPath))
        return;
    if (!Configure())
        return;
    session_ = SSL_new(context_);
    // The zero sizes ask for OpenSSL's default buffer size on both sides of the pair.
    if (!session_ || !BIO_new_bio_pair(&engineSide_, 0, &networkSide_, 0)) {
        PrintErrors();
        return;
    }
    // The same BIO serves for reading and writing, and the session takes over the single reference
    // to it.
    SSL_set_bio(session_, engineSide_, engineSide_);
    if (clientSide_) {
        const std::string host = Utf8Of(peerName);
        in_addr v4;
        in6_addr v6;
        const bool numeric = inet_pton(AF_INET, host.c_str(), &v4) == 1 || inet_pton(AF_INET6, host.c_str(), &v6) == 1;
        X509_VERIFY_PARAM* parameters = SSL_get0_param(session_);
        const int named = numeric ? X509_VERIFY_PARAM_set1_ip_asc(parameters, host.c_str())
                                  : X509_VERIFY_PARAM_set1_host(parameters, host.c_str(), host.size());
        if (!named || (!numeric && !SSL_set_tlsext_host_name(session_, host.c_str()))) {
            PrintErrors();
            return;
        }
        // The role must be set before the first SSL_do_handshake, which otherwise does not know
        // which side to play.
        SSL_set_connect_state(session_);
    } else {
        SSL_set_accept_state(session_);
    }
    ok = true;
}

TransportLayerSecurityServerImpl::~TransportLayerSecurityServerImpl()
{
    // The session owns the engine side.
    if (session_)
        SSL_free(session_);
    else if (engineSide_)
        BIO_free(engineSide_);
    // The session was only ever given the engine side, so this end is freed separately.
    if (networkSide_)
        BIO_free(networkSide_);
    if (context_)
        SSL_CTX_free(context_);
}

// The format follows from a case-sensitive search anywhere in the path, with .pem tried first:
// "a.pem.old" counts as PEM. A PEM file must hold both certificate and key, and keyPath is
// ignored; for DER the key comes from keyPath.
bool TransportLayerSecurityServerImpl::LoadFiles(const StringBuffer& certificatePath, const unsigned short* keyPath)
{
    const std::string path = Utf8Of(certificatePath);
    int type = 0;
    std::string key;
    if (Contains(certificatePath, u".pem")) {
        type = SSL_FILETYPE_PEM;
        key = path;
    } else if (Contains(certificatePath, u".der")) {
        type = SSL_FILETYPE_ASN1;
        key = Utf8Of(keyPath);
    }
    if (type != 0) {
        const bool certificateRead = SSL_CTX_use_certificate_file(context_, path.c_str(), type) == 1;
        if (!certificateRead)
            PrintErrors();
        // The key is tried even when the certificate could not be read, so that the report can
        // tell a bad certificate from a file holding neither.
        if (SSL_CTX_use_PrivateKey_file(context_, key.c_str(), type) != 1) {
            // The library refuses a readable key that does not fit the
            // certificate already loaded: that is a mismatch, not a bad key.
            const unsigned long last = ERR_peek_last_error();
            const bool mismatch = ERR_GET_LIB(last) == ERR_LIB_X509 && ERR_GET_REASON(last) == X509_R_KEY_VALUES_MISMATCH;
            // Must come after the last error has been examined, because printing removes it from
            // the queue.
            PrintErrors();
            // A key that does not fit gives 4, an unreadable key beside a good certificate 2, and
            // both unreadable 3; a bad certificate with a good key reaches reason 1 below.
            ReportFile(certificatePath, mismatch ? 4 : certificateRead ? 2 : 3);
            return false;
        }
        if (!certificateRead) {
            ReportFile(certificatePath, 1);
            return false;
        }
    }
    // A path with neither .pem nor .der has loaded nothing, so it fails here and is reported as
    // reason 4.
    if (SSL_CTX_check_private_key(context_) != 1) {
        PrintErrors();
        ReportFile(certificatePath, 4);
        return false;
    }
    return true;
}

// Has to run before SSL_new, which copies the context's settings into the session; later changes
// would not reach a session already made.
bool TransportLayerSecurityServerImpl::Configure()
{
    // Partial writes let SSL_write report fewer bytes than offered, which Encrypt adds up; auto
    // retry keeps SSL_read going past records that carry no application data.
    SSL_CTX_set_mode(context_,
                     SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_AUTO_RETRY);
    SSL_CTX_sess_set_cache_size(context_, 1024);
    // Nothing older than TLS 1.2, suites that authenticate and encrypt, and
    // key-exchange groups of the library's own choice.
    if (SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION) != 1 ||
        SSL_CTX_set_cipher_list(context_, "HIGH:!aNULL:!eNULL") != 1 || SSL_CTX_set_dh_auto(context_, 1) != 1) {
        PrintErrors();
        return false;
    }
    if (SSL_CTX_set_default_verify_paths(context_) != 1) {
        PrintErrors();
        return false;
    }
    // The client accepts only a server whose certificate verifies and
    // names the peer; the server asks nothing of its clients.
    SSL_CTX_set_verify(context_, clientSide_ ? SSL_VERIFY_PEER : SSL_VERIFY_NONE, nullptr);
    return true;
}

void TransportLayerSecurityServerImpl::Drain(ByteBuffer& output)
{
    unsigned char chunk[BlockSize];
    for (;;) {
        // An empty pair gives a negative result, which is the normal end of the loop and not an
        // error.
        const int n = BIO_read(networkSide_, chunk, BlockSize);
        if (n <= 0)
            return;
        Append(output, chunk, n);
    }
}

int TransportLayerSecurityServerImpl::Feed(const unsigned char* bytes, int length)
{
    // The write guarantee is what the pair accepts right now. When it is full, room is 0 and the
    // function returns 0, which callers count as an idle round rather than a failure.
    const int room = static_cast<int>(std::min<size_t>(BIO_ctrl_get_write_guarantee(networkSide_),
                                                       static_cast<size_t>(BlockSize)));
    const int n = std::min(room, length);
    if (n <= 0)
        return 0;
    const int written = BIO_write(networkSide_, bytes, n);
    if (written <= 0) {
        PrintErrors();
        return -1;
    }
    return written;
}

int TransportLayerSecurityServerImpl::ReadPlain(ByteBuffer& output)
{
    unsigned char chunk[BlockSize + 1];
    for (;;) {
        // Reading on until the session has nothing more also takes the fed bytes out of the pair,
        // which makes room for the next Feed.
        const int n = SSL_read(session_, chunk, sizeof chunk);
        if (n > 0) {
            Append(output, chunk, n);
            continue;
        }
        const int error = SSL_get_error(session_, n);
        // The engine merely needs more network bytes or a drained pair, so whatever was appended
        // so far stands and the caller goes on.
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
            return 0;
        if (error == SSL_ERROR_ZERO_RETURN)
            return 3;
        PrintErrors();
        return -1;
    }
}

// Replaces output with the bytes to send to the peer. These may be present along with either
// result, 0 or 2, so they must be sent in both cases.
int TransportLayerSecurityServerImpl::Handshake(const unsigned char* bytes, int offset, int length,
                                                ByteBuffer& output)
{
    output = ByteBuffer();
    const unsigned char* from = bytes ? bytes + offset : nullptr;
    int fed = 0;
    // A flight larger than the pair's buffer goes in chunk by chunk, with a
    // handshake step after each.
    for (int idle = 0; idle < 2;) {
        const int n = fed < length ? Feed(from + fed, length - fed) : 0;
        if (n < 0)
            return -1;
        fed += n;
        if (!handshakeComplete_) {
            const int step = SSL_do_handshake(session_);
            if (step == 1) {
                handshakeComplete_ = true;
            } else {
                const int error = SSL_get_error(session_, step);
                if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                    PrintErrors();
                    return -1;
                }
            }
        }
        // Records that came after the last handshake message are data; a
        // closing alert among them ends the session before it served.
        if (handshakeComplete_ && ReadPlain(extra_) != 0)
            return -1;
        Drain(output);
        // Tested at the end of the round, so a call with length 0 still takes one step; that is
        // how a client gets its opening message before the peer has sent anything.
        if (fed >= length)
            break;
        // Any progress resets the count, while two rounds in a row that feed nothing end the loop,
        // so a stuck session cannot spin forever.
        idle = n == 0 ? idle + 1 : 0;
    }
    if (fed < length) {
        PrintErrors();
        return -1;
    }
    return handshakeComplete_ ? 0 : 2;
}

// Plain bytes read during Handshake are handed out here and not by Decrypt, so a caller that skips
// this call loses the start of the peer's data. A second call gives an empty buffer.
int TransportLayerSecurityServerImpl::GetExtraDataAfterHandshakeComplete(ByteBuffer& output)
{
    output = extra_;
    extra_ = ByteBuffer();
    return 0;
}

int TransportLayerSecurityServerImpl::RoundUpToBlockSize(int count) const
{
    // Integer division drops the remainder: 0 stays 0, 1 becomes BlockSize, BlockSize stays as it
    // is and BlockSize + 1 becomes twice BlockSize.
    return (count + BlockSize - 1) / BlockSize * BlockSize;
}

void TransportLayerSecurityServerImpl::InitiateShutdown(ByteBuffer& output)
{
    // Only queues the closing alert, which Drain then appends to output for the caller to send;
    // the peer's own alert is not awaited.
    SSL_shutdown(session_);
    Drain(output);
    PrintErrors();
}

int TransportLayerSecurityServerImpl::Encrypt(const unsigned char* bytes, int offset, int length,
                                              ByteBuffer& output)
{
    output = ByteBuffer();
    if (length < 1)
        return 0;
    int done = 0;
    for (int idle = 0; done < length && idle < 2;) {
        // After a write that did not go through, done is unchanged, so the next round offers the
        // same bytes and length, as OpenSSL demands of a retried write.
        const int chunk = std::min(BlockSize, length - done);
        const int written = SSL_write(session_, bytes + offset + done, chunk);
        if (written > 0) {
            done += written;
            idle = 0;
        } else {
            const int error = SSL_get_error(session_, written);
            // Wanting to write means the pair is full; the Drain below empties it and the next
            // round tries again.
            if (error != SSL_ERROR_WANT_WRITE) {
                PrintErrors();
                return error == SSL_ERROR_ZERO_RETURN ? 3 : -1;
            }
            ++idle;
        }
        Drain(output);
    }
    if (done < length) {
        PrintErrors();
        return -1;
    }
    return 0;
}

// Plain bytes are appended before the result is known, so output can hold data even when 3 or -1
// comes back.
int TransportLayerSecurityServerImpl::Decrypt(const unsigned char* bytes, int offset, int length,
                                              ByteBuffer& output)
{
    output = ByteBuffer();
    int result = 0;
    int fed = 0;
    for (int idle = 0; fed < length && idle < 2;) {
        const int n = Feed(bytes + offset + fed, length - fed);
        if (n < 0)
            return -1;
        fed += n;
        idle = n == 0 ? idle + 1 : 0;
        result = ReadPlain(output);
        // A close or failure ends the loop at once, and bytes not yet fed are left unread.
        if (result != 0)
            break;
    }
    PrintErrors();
    // Stopping early with result 0 means the session took no more input in two rounds, which
    // counts as failure; after a close, leftover bytes are ignored and 3 is returned.
    if (result == 0 && fed < length)
        return -1;
    return result;
}

TransportLayerSecurity::~TransportLayerSecurity() = default;

boost::shared_ptr<TransportLayerSecurity> TransportLayerSecurity::CreateServer(const unsigned short* certificatePath,
                                                                               const unsigned short* keyPath)
{
    // The null peer name is what selects the server side in the built-in engine.
    return Make(nullptr, certificatePath, keyPath);
}

// The peer name must not be empty, because the built-in engine takes an empty name to mean the
// server side.
boost::shared_ptr<TransportLayerSecurity> TransportLayerSecurity::CreateClient(const unsigned short* peerName,
                                                                               const unsigned short* certificatePath,
                                                                               const unsigned short* keyPath)
{
    return Make(peerName, certificatePath, keyPath);
}

// Returns the maker it replaces, so a caller can restore it later; an empty maker brings back the
// built-in engine.
TransportLayerSecurity::Maker TransportLayerSecurity::SetMaker(Maker maker)
{
    return CurrentMaker().Set(std::move(maker));
}

} // namespace Tallix
