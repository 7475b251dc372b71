// The framed socket's reader and every message reader of the messaging
// library, over bytes a peer sends. The first byte chooses how many bytes
// each socket read gives, the rest is the stream: it is cut into frames,
// and each frame is read as every message kind. Whatever a reader accepts
// must be written back byte for byte.
#include "FuzzSupport.h"

#include "ExceptionBase.h"
#include "MessagingFakes.h"
#include "MessagingSocket.h"
#include "SocketBase.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>

namespace {

// Gives the stream `step` bytes a read with a would-block between reads,
// as a socket between segments does, then reports the peer's close.
class StreamSocket : public CSocketBase
{
public:
    StreamSocket(const uint8_t* data, size_t size, size_t step) : CSocketBase(-1), data(data), size(size), step(step)
    {
    }
    int Read(char* buffer, int length) override
    {
        if (offset == size)
            return 0;
        blocked = !blocked;
        if (blocked) {
            errno = EAGAIN;
            return -1;
        }
        const size_t n = std::min({static_cast<size_t>(length), step, size - offset});
        memcpy(buffer, data + offset, n);
        offset += n;
        return static_cast<int>(n);
    }

    const uint8_t* data;
    size_t size;
    size_t step;
    size_t offset = 0;
    bool blocked = false;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    // 1 to 15 bytes a read, or as many as asked.
    const size_t step = data[0] % 16 == 15 ? SIZE_MAX : 1 + data[0] % 16;
    CRecordingMessageQueue queue;
    CSmartPointer<ConnectedObjectIntf> object = new CNullConnectedObject;
    CSmartPointer<MessagingSocketIntf> socket = new CMessagingSocket(new StreamSocket(data + 1, size - 1, step));
    socket->SetEventQueue(&queue);
    socket->SetConnectedObject(object);
    try {
        // Each call reads until the socket would block; the stream's end is
        // the peer's close, which throws, as does a refused frame.
        for (size_t calls = 0; calls <= 2 * size + 2; ++calls)
            socket->ReadMoreData();
        FuzzSupport::Check(false, "the reader went on past the peer's close");
    } catch (const CExceptionBase&) {
    }
    socket->SetConnectedObject(nullptr);
    for (MessageBufferIntf* buffer : queue.buffers)
        FuzzSupport::Check(EveryMessageKindReadsAndWritesBack(buffer),
                           "a message read does not write back the bytes it was read from");
    return 0;
}
