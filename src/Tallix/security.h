// Tallix::TransportLayerSecurity: the TLS engine of one connection. The
// daemon reads and writes the socket itself and passes the bytes through
// this object: network bytes in, plain bytes out, and the other way round.
#pragma once

#include "bytebuffer.h"

#include <boost/shared_ptr.hpp>

#include <functional>

namespace Tallix {

class TransportLayerSecurity
{
public:
    typedef std::function<boost::shared_ptr<TransportLayerSecurity>(
        const unsigned short* peerName, const unsigned short* certificatePath, const unsigned short* keyPath)>
        Maker;

    virtual ~TransportLayerSecurity();

    // True for the side that sends the first handshake flight (the client).
    virtual bool InitiatesHandshake() const = 0;
    virtual bool HandshakeComplete() const = 0;
    // One handshake step on the received bytes; what must be sent back is
    // in `output`. 0 complete, 2 more bytes needed, -1 failure.
    virtual int Handshake(const unsigned char* bytes, int offset, int length, ByteBuffer& output) = 0;
    // Plain bytes that arrived together with the last handshake flight;
    // each call hands them over once.
    virtual int GetExtraDataAfterHandshakeComplete(ByteBuffer& output) = 0;
    virtual int RoundUpToBlockSize(int count) const = 0;
    virtual void Renegotiate() = 0;
    // Appends the closing alert to send.
    virtual void InitiateShutdown(ByteBuffer& output) = 0;
    // 0 success, 3 the peer closed the session, -1 failure.
    virtual int Encrypt(const unsigned char* bytes, int offset, int length, ByteBuffer& output) = 0;
    // 0 success, 3 the peer closed the session, -1 a broken stream or a
    // fatal alert; the plain bytes that came before are in `output`.
    virtual int Decrypt(const unsigned char* bytes, int offset, int length, ByteBuffer& output) = 0;

    // Empty when the engine cannot be made.
    static boost::shared_ptr<TransportLayerSecurity> CreateServer(const unsigned short* certificatePath,
                                                                  const unsigned short* keyPath);
    static boost::shared_ptr<TransportLayerSecurity> CreateClient(const unsigned short* peerName,
                                                                  const unsigned short* certificatePath,
                                                                  const unsigned short* keyPath);

    // Installs the maker that both Create functions use (a null peer name
    // asks for a server side) and returns the one it replaces; an empty
    // maker puts back the built-in one, which runs OpenSSL.
    static Maker SetMaker(Maker maker);

    // The plain data path moves at most this many bytes per record.
    static constexpr int BlockSize = 16384;
};

} // namespace Tallix
