/*
 * Runs framed sockets over real descriptors: socket pairs in most tests, TCP on the loopback
 * address where connecting and accepting matter. FramedEnd joins a socket to a recording queue and
 * a connected object; ReadMoreData then delivers each complete frame to that queue. SendMoreData
 * queues a buffer and writes what the socket takes, and Pump plays the part of the I/O threads
 * that finish the transfer. ReadFully and WriteFully move raw bytes without frames, within a time
 * limit in milliseconds. The last test takes a blocking request through the whole path and back.
 */
#include "ClientSockets.h"
#include "ExceptionBase.h"
#include "MessageConstants.h"
#include "MessageUtils.h"
#include "MessagingSocket.h"
#include "ServerSocket.h"
#include "ThreadBase.h"
#include "VariableDataMessages.h"

#include "MessagingFakes.h"
#include "MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

using MessagingTest::BufferOf;
using MessagingTest::Bytes;
using MessagingTest::BytesOf;
using MessagingTest::Hex;
using MessagingTest::HexOf;
using MessagingTest::RecordingLogger;
using MessagingTest::SocketPair;
using MessagingTest::WriteAll;

// One end of a socket pair as a framed socket, reporting to a recording queue.
struct FramedEnd {
    explicit FramedEnd(int descriptor)
    {
        CMessagingSocket::CreateWrapper(&socket, descriptor);
        Join();
    }
    // For a socket that already exists, such as a client that has exchanged raw bytes before its
    // frames begin.
    explicit FramedEnd(CSmartPointer<MessagingSocketIntf> existing) : socket(existing) { Join(); }
    // Both the queue and the object have to be set before any frame arrives, as a socket that
    // lacks either one drops what it reads.
    void Join()
    {
        object = new CNullConnectedObject;
        socket->SetEventQueue(&queue);
        socket->SetConnectedObject(object);
    }
    // Another pointer may keep the socket alive after this end is gone, as `client` does in the
    // TCP test; it then has no connected object left.
    ~FramedEnd() { socket->SetConnectedObject(nullptr); }

    std::vector<std::string> Received() const
    {
        std::vector<std::string> texts;
        for (const CSmartPointer<MessageBufferIntf>& buffer : queue.buffers)
            texts.push_back(HexOf(BytesOf(buffer)));
        return texts;
    }

    // Members are destroyed in reverse order, so this end lets go of its socket first, then of the
    // object, and the queue goes last.
    CRecordingMessageQueue queue;
    CSmartPointer<ConnectedObjectIntf> object;
    CSmartPointer<MessagingSocketIntf> socket;
};

TEST(MessagingSocket, FramesArrivingByteByByteOrTogetherAreDeliveredWholeAndInOrder)
{
    SocketPair pair;
    FramedEnd end(pair.Take(0));
    const Bytes first = Hex("00 00 00 05 00 00 00 07 01");
    // Each read finds a single byte, so the position inside the length or the body has to survive
    // from call to call. The ninth byte completes the frame, whose five content bytes are
    // delivered without the length.
    for (uint8_t byte : first) {
        ASSERT_TRUE(WriteAll(pair.ends[1], Bytes{byte}));
        end.socket->ReadMoreData();
    }
    ASSERT_EQ(1u, end.queue.buffers.size());
    EXPECT_EQ(end.object.Get(), end.queue.objects[0]);

    // Three frames in one segment, the middle one empty.
    ASSERT_TRUE(WriteAll(pair.ends[1], Hex("00 00 00 02 AA BB  00 00 00 00  00 00 00 01 CC")));
    // One call has to go on until the socket is dry: all fifteen bytes, three frames, are waiting
    // at once.
    end.socket->ReadMoreData();
    EXPECT_EQ((std::vector<std::string>{"00 00 00 07 01", "AA BB", "", "CC"}), end.Received());
    // An empty frame is delivered as a buffer of size 0, not as a null pointer.
    ASSERT_NE(nullptr, end.queue.buffers[2].Get());
    EXPECT_EQ(0u, end.queue.buffers[2]->GetBufferSize());
}

TEST(MessagingSocket, WithoutAQueueOrAnObjectFramesAreDropped)
{
    SocketPair pair;
    FramedEnd end(pair.Take(0));
    // Each half of the test takes away one of the two, first the queue and then the object, with
    // the other in place, so that either one missing is shown to drop the frame.
    end.socket->SetEventQueue(nullptr);
    ASSERT_TRUE(WriteAll(pair.ends[1], Hex("00 00 00 01 AA")));
    end.socket->ReadMoreData();
    end.socket->SetEventQueue(&end.queue);
    end.socket->SetConnectedObject(nullptr);
    ASSERT_TRUE(WriteAll(pair.ends[1], Hex("00 00 00 01 BB")));
    end.socket->ReadMoreData();
    EXPECT_TRUE(end.queue.buffers.empty());
}

TEST(MessagingSocket, APeerThatClosesMakesTheReadThrowAndOnClosedTellsTheQueueOnce)
{
    SocketPair pair;
    FramedEnd end(pair.Take(0));
    // Half a frame, then the close: the partial frame is lost.
    ASSERT_TRUE(WriteAll(pair.ends[1], Hex("00 00 00 09 01 02")));
    pair.Close(1);
    // The read takes in the two bytes that came, out of the nine announced, and then meets the
    // close. The exception is how the caller learns of it.
    EXPECT_THROW(end.socket->ReadMoreData(), CSocketLibException);
    EXPECT_TRUE(end.queue.buffers.empty());

    end.socket->OnClosed();
    // The second call must add nothing: the queue holds one entry, naming the connected object.
    end.socket->OnClosed();
    ASSERT_EQ(1u, end.queue.closed.size());
    EXPECT_EQ(end.object.Get(), end.queue.closed[0]);
}

// Drives two framed ends like their I/O threads: waits on both sockets and
// moves bytes until the receiver has `frames` buffers.
void Pump(FramedEnd& sender, FramedEnd& receiver, size_t frames, bool* writeInterestSeen)
{
    // An ASSERT in here ends Pump only, not the test that called it.
    CSocketEvent* sending = sender.socket->GetSocketEvent();
    CSocketEvent* receiving = receiver.socket->GetSocketEvent();
    receiving->EnableEvents(CSocketEvent::CLOSE_EVENT | CSocketEvent::READ_EVENT);
    // The order matters: WaitForEvents returns the index of the ready handle, so 0 is the sender
    // and 1 the receiver.
    tagLINUX_EVENT_HANDLE* handles[] = {sending->GetNativeEvent(), receiving->GetNativeEvent()};
    for (int rounds = 0; receiver.queue.buffers.size() < frames; ++rounds) {
        ASSERT_LT(rounds, 100000);
        // Looked at before the wait, while a send that could not finish still has its write
        // interest set. This tells the caller whether the socket ever filled up.
        if (sending->GetNativeEvent()->interest & POLLOUT)
            *writeInterestSeen = true;
        const int ready = CThreadBase::WaitForEvents(handles, 2, 10000);
        // A negative result means that neither socket became ready, so a stalled transfer fails
        // here and does not hang.
        ASSERT_GE(ready, 0);
        if (ready == 0) {
            // Null adds no buffer to the queue; the call just goes on with what is still unsent.
            if (sending->GetEventMask() & CSocketEvent::WRITE_EVENT)
                sender.socket->SendMoreData(nullptr);
        } else if (receiving->GetEventMask() & CSocketEvent::READ_EVENT) {
            receiver.socket->ReadMoreData();
        }
    }
}

TEST(MessagingSocket, SendsQueuedBuffersInOrderResumingWhenTheSocketTakesMore)
{
    SocketPair pair;
    FramedEnd sender(pair.Take(0));
    FramedEnd receiver(pair.Take(1));
    int small = 4096;
    // A small send buffer, and a receiver that reads nothing before Pump starts, keep the 200000
    // bytes from going out in one go.
    setsockopt(sender.socket->GetNativeSocket(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);

    Bytes large(200000);
    // 251 does not divide a power of two, so a chunk of 65536 bytes that was lost or repeated
    // would shift the pattern by 25 and show up in the comparison.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i % 251);
    // The first send after non-blocking mode drops the write interest.
    sender.socket->SendMoreData(BufferOf(large));
    // This buffer and the next wait behind the large one and must not overtake it; the empty one
    // has to arrive as a frame of its own.
    sender.socket->SendMoreData(BufferOf(Bytes()));
    sender.socket->SendMoreData(BufferOf(Hex("01 02 03")));
    bool blocked = false;
    Pump(sender, receiver, 3, &blocked);

    EXPECT_TRUE(blocked) << "the socket never filled; the test proves nothing";
    ASSERT_EQ(3u, receiver.queue.buffers.size());
    EXPECT_EQ(large, BytesOf(receiver.queue.buffers[0]));
    EXPECT_EQ(0u, receiver.queue.buffers[1]->GetBufferSize());
    EXPECT_EQ(HexOf(Hex("01 02 03")), HexOf(BytesOf(receiver.queue.buffers[2])));
    // Once everything went out an idle socket no longer asks to hear it can write.
    EXPECT_EQ(0, sender.socket->GetSocketEvent()->GetNativeEvent()->interest & POLLOUT);
}

TEST(MessagingSocket, ReadFullyWantsExactlyItsBytesWithinTheTimeOut)
{
    struct Case {
        const char* what;
        Bytes sent;
        bool closeAfter;
        bool read;
    } cases[] = {
        {"all sixteen", Bytes(16, 0x42), false, true},
        {"fifteen and silence", Bytes(15, 0x42), false, false},
        {"fifteen and a close", Bytes(15, 0x42), true, false},
        {"nothing and a close", Bytes(), true, false},
    };
    RecordingLogger logger;
    for (const Case& c : cases) {
        SocketPair pair;
        FramedEnd end(pair.Take(0));
        ASSERT_TRUE(WriteAll(pair.ends[1], c.sent));
        if (c.closeAfter)
            pair.Close(1);
        char buffer[16] = {};
        // Silence and a close give the same false. Where the peer stays open, the 200 milliseconds
        // have to pass first.
        EXPECT_EQ(c.read, end.socket->ReadFully(buffer, 16, 200)) << c.what;
    }
    // Neither a time-out nor a close by the peer counts as an error worth logging.
    EXPECT_TRUE(logger.Texts().empty());

    // Bytes in two pieces, the second a little later.
    SocketPair pair;
    FramedEnd end(pair.Take(0));
    // Ten bytes, a pause, then six: the first read comes up short and ReadFully has to wait for
    // the rest.
    std::thread peer([&] {
        WriteAll(pair.ends[1], Bytes(10, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        WriteAll(pair.ends[1], Bytes(6, 2));
    });
    char buffer[16] = {};
    EXPECT_TRUE(end.socket->ReadFully(buffer, 16, 5000));
    peer.join();
    // Index 15 lies in the second piece, which fills positions 10 to 15.
    EXPECT_EQ(2, buffer[15]);
    // No bytes wanted means success at once, even with no time allowed.
    EXPECT_TRUE(end.socket->ReadFully(buffer, 0, 0));
}

TEST(MessagingSocket, WriteFullyWaitsForRoomAndFailsOnAClosedPeer)
{
    SocketPair pair;
    FramedEnd end(pair.Take(0));
    // One MiB is meant to be more than the pair holds in its buffers, so WriteFully has to wait
    // while the peer thread drains it.
    const Bytes data(1 << 20, 0x5A);
    Bytes got;
    std::thread peer([&] {
        char chunk[65536];
        while (got.size() < data.size()) {
            const ssize_t n = recv(pair.ends[1], chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            got.insert(got.end(), chunk, chunk + n);
        }
    });
    EXPECT_TRUE(end.socket->WriteFully(reinterpret_cast<const char*>(data.data()), data.size(), 5000));
    // The peer thread writes to `got`, so it has to end before the size is read here.
    peer.join();
    EXPECT_EQ(data.size(), got.size());
    // A null pointer is fine as long as the length is 0.
    EXPECT_TRUE(end.socket->WriteFully(nullptr, 0, 0));

    RecordingLogger logger;
    pair.Close(1);
    // By default a write to a closed peer raises SIGPIPE, which would end the test process, so
    // false can be seen here only while that signal is suppressed or ignored.
    EXPECT_FALSE(end.socket->WriteFully("abc", 3, 1000));
    // Compared letter by letter: a change to the logged text has to be made here as well.
    EXPECT_EQ((std::vector<std::string>{"CMessagingSocket::WriteFully: Error writting to socket"}), logger.Texts());
}

// A listening socket on the loopback address, on a port of the system's choice.
struct Listener {
    Listener() : socket(AF_INET, SOCK_STREAM, IPPROTO_TCP, true)
    {
        // Port 0 lets the system pick a free port, so tests running side by side do not collide;
        // GetBoundPort tells which one it was.
        socket.ListenForIncomingConnectionsOnPort(0, CSocketBase::LOCALHOST_ADDRESS, true);
    }
    CServerSocket socket;
};

TEST(MessagingSocket, AClientConnectsOverTcpAndFramesTravelBothWays)
{
    Listener listener;
    const unsigned short port = listener.socket.GetBoundPort();
    ASSERT_NE(0, port);
    CSmartPointer<MessagingSocketIntf> client;
    CMessagingSocket::CreateClient(&client, CSocketBase::LOCALHOST_ADDRESS, port, AF_INET, SOCK_STREAM, IPPROTO_TCP,
                                   true);
    ASSERT_NE(nullptr, client.Get());
    // One thread is enough for both sides: the system completes the connection for a listening
    // socket before Accept collects it.
    FramedEnd server(listener.socket.Accept());
    ASSERT_NE(-1, server.socket->GetNativeSocket());

    // The server side speaks first, as a handshake does.
    const char handshake[] = "0123456789ABCDEF";
    // Sixteen characters without the terminating zero of the array, sent raw with no length in
    // front.
    ASSERT_TRUE(server.socket->WriteFully(handshake, 16, 5000));
    char got[16];
    // These bytes have to be off the stream before frames are read. A frame reader would take
    // "0123" as a length of 808530483, far over its limit.
    ASSERT_TRUE(client->ReadFully(got, 16, 5000));
    EXPECT_EQ(0, memcmp(handshake, got, 16));

    FramedEnd clientEnd(client);
    bool blocked = false;
    client->SendMoreData(BufferOf(Hex("00 00 00 01 01 00 00 00 05")));
    Pump(clientEnd, server, 1, &blocked);
    EXPECT_EQ((std::vector<std::string>{"00 00 00 01 01 00 00 00 05"}), server.Received());

    server.socket->SendMoreData(BufferOf(Hex("00 00 00 07 01")));
    tagLINUX_EVENT_HANDLE* handles[] = {client->GetSocketEvent()->GetNativeEvent()};
    // So far the client's socket has served as the sender in Pump, so its read event is asked for
    // here.
    client->GetSocketEvent()->EnableEvents(CSocketEvent::READ_EVENT);
    // 0 is the index of the one handle in the array, not a count.
    ASSERT_EQ(0, CThreadBase::WaitForEvents(handles, 1, 5000));
    client->ReadMoreData();
    EXPECT_EQ((std::vector<std::string>{"00 00 00 07 01"}), clientEnd.Received());
}

TEST(MessagingSocket, CreationFailuresGiveNoSocket)
{
    RecordingLogger logger;
    unsigned short freePort;
    {
        // The inner scope closes the listener again, which leaves a port number that was free a
        // moment ago and that nobody listens on.
        Listener listener;
        freePort = listener.socket.GetBoundPort();
    }
    CSmartPointer<MessagingSocketIntf> client;
    CMessagingSocket::CreateClient(&client, CSocketBase::LOCALHOST_ADDRESS, freePort, AF_INET, SOCK_STREAM,
                                   IPPROTO_TCP, true);
    EXPECT_EQ(nullptr, client.Get());
    ASSERT_EQ(1u, logger.Texts().size());
    EXPECT_EQ("Exception (Error code = " + std::to_string(ECONNREFUSED) + ") : " + strerror(ECONNREFUSED) + "\n",
              logger.Texts()[0]);

    // -1 is what a failed Accept returns; wrapping it gives no socket.
    CMessagingSocket::CreateWrapper(&client, -1);
    EXPECT_EQ(nullptr, client.Get());
}

TEST(ServerSocket, ReportsItsPortAcceptsAndRefusesAPortInUse)
{
    Listener listener;
    const unsigned short port = listener.socket.GetBoundPort();
    EXPECT_TRUE(listener.socket.SetNonBlockingMode());
    // POLLIN is there for connections to accept; POLLOUT is not, since a listening socket has
    // nothing to send.
    EXPECT_EQ(POLLERR | POLLHUP | POLLIN | POLLPRI, listener.socket.GetSocketEvent()->GetNativeEvent()->interest);
    // Nothing to accept yet: a non-blocking accept fails at once.
    EXPECT_EQ(-1, listener.socket.Accept());

    CClientSockets client(AF_INET, SOCK_STREAM, IPPROTO_TCP, true);
    client.Connect("localhost", port);
    tagLINUX_EVENT_HANDLE* handles[] = {listener.socket.GetSocketEvent()->GetNativeEvent()};
    ASSERT_EQ(0, CThreadBase::WaitForEvents(handles, 1, 5000));
    // A waiting connection makes a listening socket readable, so it is reported as a read and an
    // accept at once.
    EXPECT_EQ(CSocketEvent::READ_EVENT | CSocketEvent::ACCEPT_EVENT, listener.socket.GetSocketEvent()->GetEventMask());
    const int accepted = listener.socket.Accept();
    EXPECT_NE(-1, accepted);
    // Accept returns a bare descriptor that belongs to the caller.
    close(accepted);

    CServerSocket second(AF_INET, SOCK_STREAM, IPPROTO_TCP, true);
    // The first listener is still open here, which is what makes the port taken.
    EXPECT_THROW(second.ListenForIncomingConnectionsOnPort(port, CSocketBase::LOCALHOST_ADDRESS, true),
                 CSocketException);
    listener.socket.Close();
    // After Close the port reads as 0, and Accept and Write fail with -1 instead of throwing.
    EXPECT_EQ(0, listener.socket.GetBoundPort());
    EXPECT_EQ(-1, listener.socket.Accept());
    EXPECT_EQ(-1, listener.socket.Write("x", 1));
}

// A blocking request goes out as a frame; the peer answers with the request's
// blocking id; the answer is routed back to the waiting request by its header.
TEST(MessagingSocket, ABlockingRequestIsMatchedWithItsResponseAcrossTheConnection)
{
    const int32_t requestId = CMessageConstants::USER_MESSAGE_BASE_ID + 40;
    const int32_t responseId = requestId + 1;
    SocketPair pair;
    FramedEnd caller(pair.Take(0));
    FramedEnd peer(pair.Take(1));

    CVariableData question = CVariableData::Make(int32_t(3));
    CSmartPointer<CVariableDataRequestMessage> request;
    // The request draws its blocking id here; everything after this depends on that id coming back
    // in the answer.
    CVariableDataRequestMessage::Create(&request, requestId, responseId, &question);
    CSmartPointer<MessageBufferIntf> frame;
    request->Serialize(&frame);
    bool blocked = false;
    caller.socket->SendMoreData(frame);
    Pump(caller, peer, 1, &blocked);

    // The peer reads the request and answers it.
    CSmartPointer<CVariableDataRequestMessage> received;
    // A placeholder without data, made with the same ids; Deserialize fills in the data and the
    // blocking id of the sender.
    CVariableDataRequestMessage::Create(&received, requestId, responseId, nullptr);
    ASSERT_TRUE(received->Deserialize(peer.queue.buffers[0]));
    // Decoding the header gives 0 for a request, so the peer has to take the blocking id from the
    // message it has read.
    EXPECT_EQ(0u, CMessageUtils::DecodeBlockingID(peer.queue.buffers[0]));
    int32_t asked = 0;
    ASSERT_TRUE(received->GetVariableData()->GetData(&asked));
    CVariableData answerData = CVariableData::Make(asked * 2, true);
    CSmartPointer<MessageIntf> answer;
    // The answer repeats the response id and the blocking id of the request. With another value in
    // either, the two checks on the reply below would fail.
    CVariableDataResponseMessage::Create(&answer, received->GetResponseID(), received->GetBlockingID(), &answerData);
    answer->Serialize(&frame);
    peer.socket->SendMoreData(frame);
    Pump(peer, caller, 1, &blocked);

    // Routing looks only at the header, as the incoming queue does.
    MessageBufferIntf* reply = caller.queue.buffers[0];
    ASSERT_EQ(request->GetBlockingID(), CMessageUtils::DecodeBlockingID(reply));
    ASSERT_EQ(request->GetResponseID(), CMessageUtils::DecodeMessageID(reply));
    // Another thread hands over the reply, as the caller of a blocking request is itself held in
    // GetResponse. The raw pointer stays good because the caller's queue still holds the buffer.
    std::thread router([&] { request->SetResponse(reply); });
    CSmartPointer<MessageBufferIntf> response;
    request->GetResponse(&response, 10000);
    router.join();

    CSmartPointer<CVariableDataResponseMessage> decoded;
    // Created with blocking id 0, so the equality below shows that the id was read from the
    // buffer.
    CVariableDataResponseMessage::Create(&decoded, responseId, 0, nullptr);
    ASSERT_TRUE(decoded->Deserialize(response));
    EXPECT_EQ(request->GetBlockingID(), decoded->GetBlockingID());
    int32_t doubled = 0;
    bool flag = false;
    ASSERT_TRUE(decoded->GetVariableData()->GetData(&doubled, &flag));
    // The question was 3 and the peer doubled it; the flag shows that the second value came along
    // in its place.
    EXPECT_EQ(6, doubled);
    EXPECT_TRUE(flag);
}

} // namespace
