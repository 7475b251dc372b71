/*
 * Drives the frame writer and reader against an in-memory socket, so that partial transfers, a
 * full or empty socket, a close and an error can each be produced on demand. A frame is a
 * four-byte big-endian length followed by that many bytes. The tests call Process until
 * HasMessageBeenProcessed says the frame is complete, then compare the bytes moved and, in several
 * tests, the length that every socket call asked for. A reader has to be Reset between frames,
 * while a finished writer can simply be given its next buffer.
 */
#include "ExceptionBase.h"
#include "MessageBufferProcessor.h"
#include "SocketBase.h"

#include "MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <deque>

namespace {

using MessagingTest::BufferOf;
using MessagingTest::Bytes;
using MessagingTest::BytesOf;
using MessagingTest::Hex;
using MessagingTest::HexOf;
using MessagingTest::RecordingLogger;

// A socket that takes or gives at most `step` bytes per call from a stream
// of bytes, and then reports what the test asks: would block, closed or an
// error. It records the length of every call.
class ScriptedSocket : public CSocketBase
{
public:
    // Descriptor -1 is enough for the base, because Read and Write are both overridden and move
    // bytes through the members below.
    explicit ScriptedSocket(size_t step) : CSocketBase(-1), step(step) {}

    int Read(char* buffer, int length) override
    {
        // Noted before the check for a dry socket, so a call that moves nothing is counted as
        // well.
        asked.push_back(length);
        if (incoming.empty())
            return Dry();
        // The smallest of the three wins: a request for 4 bytes with step 1 and nine bytes waiting
        // moves one byte.
        const size_t n = std::min({static_cast<size_t>(length), step, incoming.size()});
        for (size_t i = 0; i < n; ++i) {
            buffer[i] = static_cast<char>(incoming.front());
            incoming.pop_front();
        }
        return static_cast<int>(n);
    }
    int Write(const char* buffer, int length) override
    {
        asked.push_back(length);
        if (room == 0)
            return Dry();
        const size_t n = std::min({static_cast<size_t>(length), step, room});
        written.insert(written.end(), buffer, buffer + n);
        room -= n;
        return static_cast<int>(n);
    }
    // Return values follow recv and send: 0 stands for a closed connection, and -1 leaves the
    // reason in errno.
    int Dry()
    {
        if (dryError == 0)
            return 0;
        errno = dryError;
        return -1;
    }

    size_t step;
    std::deque<uint8_t> incoming;
    // Practically unlimited; a test sets it to 0 to make the first write find the socket full.
    size_t room = SIZE_MAX;
    int dryError = EAGAIN;
    Bytes written;
    std::vector<int> asked;
};

CSmartPointer<MessageBufferProcessorIntf> Writer()
{
    CSmartPointer<MessageBufferProcessorIntf> writer;
    CMessageBufferWriter::Create(&writer);
    return writer;
}

CSmartPointer<MessageBufferProcessorIntf> Reader()
{
    CSmartPointer<MessageBufferProcessorIntf> reader;
    CMessageBufferReader::Create(&reader);
    return reader;
}

TEST(MessageBufferWriter, WritesTheLengthThenTheBytesInChunksOfAtMost65536)
{
    Bytes message(200000);
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<uint8_t>(i * 7);
    ScriptedSocket socket(SIZE_MAX);
    CSmartPointer<MessageBufferProcessorIntf> writer = Writer();
    writer->SetMessageBuffer(BufferOf(message));
    int calls = 0;
    while (!writer->HasMessageBeenProcessed()) {
        ASSERT_EQ(MessageBufferProcessorIntf::PROCESS_PROGRESS, writer->Process(&socket));
        // Five calls are enough, so a writer that stops advancing fails here and does not loop for
        // ever.
        ASSERT_LT(++calls, 10);
    }
    // One call for the length, then the body: 3 * 65536 = 196608, which leaves 3392 of the 200000
    // bytes.
    EXPECT_EQ((std::vector<int>{4, 65536, 65536, 65536, 3392}), socket.asked);
    ASSERT_EQ(message.size() + 4, socket.written.size());
    EXPECT_EQ(HexOf(Hex("00 03 0D 40")), HexOf(Bytes(socket.written.begin(), socket.written.begin() + 4)));
    EXPECT_TRUE(std::equal(message.begin(), message.end(), socket.written.begin() + 4));
    // A finished frame writes nothing more.
    EXPECT_EQ(MessageBufferProcessorIntf::PROCESS_PROGRESS, writer->Process(&socket));
    // Still five calls: the extra Process returned without going to the socket.
    EXPECT_EQ(5u, socket.asked.size());
}

TEST(MessageBufferWriter, ResumesAPartlyWrittenLengthAndSendsAnEmptyBufferAsFourBytes)
{
    ScriptedSocket socket(1);
    CSmartPointer<MessageBufferProcessorIntf> writer = Writer();
    writer->SetMessageBuffer(BufferOf(Hex("00 00 00 07 01")));
    while (!writer->HasMessageBeenProcessed())
        ASSERT_EQ(MessageBufferProcessorIntf::PROCESS_PROGRESS, writer->Process(&socket));
    EXPECT_EQ(HexOf(Hex("00 00 00 05 00 00 00 07 01")), HexOf(socket.written));
    // With one byte taken per call, each request is for what is left of the current part: 4 down
    // to 1 for the length, then 5 down to 1 for the body. Length and body are not joined in one
    // write.
    EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 5, 4, 3, 2, 1}), socket.asked);

    ScriptedSocket empty(SIZE_MAX);
    // The finished writer takes a new buffer without a Reset and starts again with its length.
    writer->SetMessageBuffer(BufferOf(Bytes()));
    // An empty buffer is still a frame to send, so the writer is not done until its four length
    // bytes are out.
    EXPECT_FALSE(writer->HasMessageBeenProcessed());
    EXPECT_EQ(MessageBufferProcessorIntf::PROCESS_PROGRESS, writer->Process(&empty));
    EXPECT_TRUE(writer->HasMessageBeenProcessed());
    EXPECT_EQ(HexOf(Hex("00 00 00 00")), HexOf(empty.written));

    writer->Reset();
    // A writer without a buffer counts as finished, so a loop on HasMessageBeenProcessed ends at
    // once.
    EXPECT_TRUE(writer->HasMessageBeenProcessed());
    CSmartPointer<MessageBufferIntf> none;
    writer->GetMessageBuffer(&none);
    EXPECT_EQ(nullptr, none.Get());
}

TEST(MessageBufferProcessors, MapWouldBlockClosedAndErrorsOfTheSocket)
{
    for (bool reading : {false, true}) {
        ScriptedSocket socket(SIZE_MAX);
        // No room makes the writer's first call run dry, and the empty incoming queue does the
        // same for the reader, so one script serves both.
        socket.room = 0;
        CSmartPointer<MessageBufferProcessorIntf> processor = reading ? Reader() : Writer();
        processor->SetMessageBuffer(BufferOf(Hex("01")));

        socket.dryError = EAGAIN;
        EXPECT_EQ(MessageBufferProcessorIntf::PROCESS_WOULD_BLOCK, processor->Process(&socket));
        // The same processor goes on after the would-block result; now the socket returns 0, as
        // for a closed connection.
        socket.dryError = 0;
        try {
            processor->Process(&socket);
            ADD_FAILURE() << "a closed connection must throw";
        } catch (const CSocketLibException& error) {
            // The close has no errno behind it, so the code is 0; a real socket error below
            // arrives as another exception type that carries its errno.
            EXPECT_EQ(0, error.GetErrorCode());
        }
        socket.dryError = ECONNRESET;
        try {
            processor->Process(&socket);
            ADD_FAILURE() << "a socket error must throw";
        } catch (const CSystemException& error) {
            EXPECT_EQ(ECONNRESET, error.GetErrorCode());
        }
    }
}

TEST(MessageBufferReader, AssemblesAFrameGivenOneByteAtATimeWithItsBufferFromTheFourthByte)
{
    ScriptedSocket socket(1);
    const Bytes frame = Hex("00 00 00 05 00 00 00 07 01");
    socket.incoming.assign(frame.begin(), frame.end());
    CSmartPointer<MessageBufferProcessorIntf> reader = Reader();
    for (size_t i = 0; i < frame.size(); ++i) {
        ASSERT_FALSE(reader->HasMessageBeenProcessed());
        ASSERT_EQ(MessageBufferProcessorIntf::PROCESS_PROGRESS, reader->Process(&socket));
        CSmartPointer<MessageBufferIntf> buffer;
        reader->GetMessageBuffer(&buffer);
        // The fourth byte, i = 3, completes the length, and from then on the buffer can be had
        // although its content is still arriving.
        EXPECT_EQ(i >= 3, buffer.Get() != nullptr) << i;
    }
    ASSERT_TRUE(reader->HasMessageBeenProcessed());
    CSmartPointer<MessageBufferIntf> buffer;
    reader->GetMessageBuffer(&buffer);
    EXPECT_EQ(HexOf(Hex("00 00 00 07 01")), HexOf(BytesOf(buffer)));
    // The stream is empty by now, so a read would have reported would-block; progress shows that a
    // finished reader leaves the socket alone.
    EXPECT_EQ(MessageBufferProcessorIntf::PROCESS_PROGRESS, reader->Process(&socket));
}

TEST(MessageBufferReader, NeverAsksForBytesOfTheNextFrame)
{
    ScriptedSocket socket(SIZE_MAX);
    const Bytes frames = Hex("00 00 00 03 61 62 63  00 00 00 00  00 00 00 01 7A");
    socket.incoming.assign(frames.begin(), frames.end());
    CSmartPointer<MessageBufferProcessorIntf> reader = Reader();
    std::vector<std::string> got;
    while (reader->Process(&socket) == MessageBufferProcessorIntf::PROCESS_PROGRESS) {
        if (!reader->HasMessageBeenProcessed())
            continue;
        CSmartPointer<MessageBufferIntf> buffer;
        reader->GetMessageBuffer(&buffer);
        got.push_back(HexOf(BytesOf(buffer)));
        EXPECT_EQ(buffer->GetBufferSize() == 0, BytesOf(buffer).empty());
        // Without this the finished reader would keep reporting progress without reading, and the
        // loop would collect the same frame for ever.
        reader->Reset();
    }
    EXPECT_EQ((std::vector<std::string>{"61 62 63", "", "7A"}), got);
    // 4 and 3 for the first frame, 4 alone for the empty one, 4 and 1 for the last. The final 4
    // finds the stream dry and ends the loop with would-block.
    EXPECT_EQ((std::vector<int>{4, 3, 4, 4, 1, 4}), socket.asked);
}

TEST(MessageBufferReader, ALengthPastTheLimitFailsBeforeAnythingIsAllocated)
{
    RecordingLogger logger;
    struct Case {
        const char* length;
        bool accepted;
    } cases[] = {
        {"01 00 00 00", true},  // 16 MiB: the limit itself
        {"01 00 00 01", false},
        {"FF FF FF FF", false},
    };
    for (const Case& c : cases) {
        ScriptedSocket socket(SIZE_MAX);
        const Bytes length = Hex(c.length);
        // The socket holds the length and no body, so the outcome depends on the length alone.
        socket.incoming.assign(length.begin(), length.end());
        CSmartPointer<MessageBufferProcessorIntf> reader = Reader();
        if (c.accepted) {
            EXPECT_EQ(MessageBufferProcessorIntf::PROCESS_PROGRESS, reader->Process(&socket));
            CSmartPointer<MessageBufferIntf> buffer;
            reader->GetMessageBuffer(&buffer);
            ASSERT_NE(nullptr, buffer.Get());
            // 01 00 00 00 is 16777216, which is still accepted; one more is refused.
            EXPECT_EQ(CMessageBufferReader::MAX_FRAME_LENGTH, buffer->GetBufferSize());
        } else {
            EXPECT_THROW(reader->Process(&socket), CSocketLibException) << c.length;
        }
    }
    // One text for each refused length and none for the accepted one. The last shows that FF FF FF
    // FF is taken as unsigned 4294967295, not as -1.
    ASSERT_EQ(2u, logger.Texts().size());
    EXPECT_EQ("CMessageBufferReader::Process: Frame of 4294967295 bytes is longer than the limit of 16777216 bytes.",
              logger.Texts()[1]);
}

} // namespace
