// What other local programs send to the window-message channel: discovery
// datagrams, and the messages an endpoint's stub reads. The first byte
// chooses: 0 reads the rest as a datagram of server discovery, anything else
// as one received message, which the stub delivers and each message kind
// reads. Whatever a kind accepts must write back the bytes it read.
#include "FuzzSupport.h"

#include "IPCClientStub.h"
#include "IPCMessage.h"

#include "MessageBuffer.h"
#include "ServerDiscovery.h"

#include <cstring>
#include <string>

namespace {

class CountingReceiver : public IIPCEventInterface
{
public:
    void OnIPCMessageReceived(unsigned int) override { ++calls; }
    void OnIPCMessageReceived(unsigned int, int* values, int count) override
    {
        // Every value the stub hands out must be readable.
        for (int i = 0; i < count; ++i)
            sum += static_cast<unsigned>(values[i]);
        ++calls;
    }
    unsigned calls = 0;
    unsigned sum = 0;
};

CSmartPointer<MessageBufferIntf> BufferOf(const uint8_t* data, size_t size)
{
    char* bytes = size ? new char[size] : nullptr;
    if (bytes)
        memcpy(bytes, data, size);
    CSmartPointer<MessageBufferIntf> buffer;
    CMessageBuffer::Create(&buffer, static_cast<uint32_t>(size), bytes);
    return buffer;
}

// A kind that read the buffer writes its first bytes again.
void CheckWriteBack(MessageIntf* message, MessageBufferIntf* buffer)
{
    if (!message->Deserialize(buffer))
        return;
    CSmartPointer<MessageBufferIntf> written;
    message->Serialize(&written);
    char* in = nullptr;
    uint32_t inSize = 0;
    buffer->GetInternalBuffer(&in, &inSize);
    char* out = nullptr;
    uint32_t outSize = 0;
    written->GetInternalBuffer(&out, &outSize);
    FuzzSupport::Check(outSize <= inSize && memcmp(in, out, outSize) == 0,
                       "a channel message does not write back the bytes it was read from");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const int length = static_cast<int>(size - 1);
    if (data[0] == 0) {
        unsigned char handshake[16];
        unsigned short port = 0;
        if (CServerDiscovery::ReadQuery(rest, length, handshake))
            FuzzSupport::Check(CServerDiscovery::BuildQuery(handshake) == std::string(rest, size - 1),
                               "a query reads back differently");
        if (CServerDiscovery::ReadResponse(rest, length, handshake, &port))
            FuzzSupport::Check(CServerDiscovery::BuildResponse(handshake, port) == std::string(rest, size - 1),
                               "a response reads back differently");
        return 0;
    }
    CSmartPointer<MessageBufferIntf> buffer = BufferOf(data + 1, size - 1);
    CountingReceiver receiver;
    CSmartPointer<CIPCReceiverLink> link = new CIPCReceiverLink(&receiver);
    CSmartPointer<ConnectedObjectIntf> stub;
    MakeIPCClientStub(link, &stub);
    // Not connected: an acknowledgement goes nowhere.
    stub->OnMessageReceived(buffer);
    stub->OnDisconnected();
    CSmartPointer<MessageIntf> posted = new CIPCMessage;
    CheckWriteBack(posted, buffer);
    CSmartPointer<MessageIntf> sent = new CIPCACKRequestMessage;
    CheckWriteBack(sent, buffer);
    CSmartPointer<MessageIntf> answer = new CIPCACKResponseMessage;
    CheckWriteBack(answer, buffer);
    return 0;
}
