// Seeds of the window-message channel's harness: its messages as the channel
// writes them, and discovery datagrams, each behind the harness's choice byte.
#include "SeedCorpus.h"

#include "IPCChannel.h"
#include "IPCMessage.h"

#include "ServerDiscovery.h"

#include <string>

namespace {

using seeds::Write;

// The message serialises itself into a buffer that belongs to this function, so the bytes are
// copied out before the smart pointer lets the buffer go.
std::string Bytes(MessageIntf* message)
{
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    char* data = nullptr;
    uint32_t size = 0;
    buffer->GetInternalBuffer(&data, &size);
    // The explicit size keeps zero bytes inside the message, where building from the pointer alone
    // would stop at the first one.
    return std::string(data, size);
}

void WriteIPCChannelSeeds()
{
    int colour[] = {255, 128, 0};
    CSmartPointer<MessageIntf> posted = new CIPCMessage(273, colour, 3);
    CSmartPointer<MessageIntf> finished = new CIPCMessage(RegisterIPCMessage(L"UM_CAPTURE_FINISHED"), nullptr, 0);
    int page[] = {1};
    CSmartPointer<MessageIntf> sent = new CIPCACKRequestMessage(RegisterIPCMessage(L"UM_RURUD_MARKER_PASTE"), page, 1);
    CSmartPointer<MessageIntf> answer = new CIPCACKResponseMessage(7);
    // One handshake serves both datagrams, so the query and the response seed carry the same 16
    // bytes.
    unsigned char handshake[16];
    ConvertHWNDToHandshake(FindWindow(L"FoliosetWndClass"), handshake);

    Write("fuzz_ipcchannel", "posted-colour.bin", "\x01" + Bytes(posted));
    Write("fuzz_ipcchannel", "posted-without-values.bin", "\x01" + Bytes(finished));
    Write("fuzz_ipcchannel", "sent-paste.bin", "\x01" + Bytes(sent));
    Write("fuzz_ipcchannel", "acknowledgement.bin", "\x01" + Bytes(answer));
    // The choice byte is 1 before a channel message and 0 before a datagram. The zero needs the
    // count constructor, since a "\0" literal would turn into an empty string and the byte would
    // be lost.
    Write("fuzz_ipcchannel", "query.bin", std::string(1, '\0') + CServerDiscovery::BuildQuery(handshake));
    Write("fuzz_ipcchannel", "response.bin", std::string(1, '\0') + CServerDiscovery::BuildResponse(handshake, 35001));
}

const seeds::SeedWriter registration(&WriteIPCChannelSeeds);

} // namespace
