/*
 * Pins down the bytes that messages write and accept, the decoding of header fields, the ownership
 * rules of buffers, and the wait of a blocking request for its response. A header is a four-byte
 * big-endian id and one kind byte, 1 for async, 2 for a blocking request and 3 for a blocking
 * response; both blocking kinds add a four-byte blocking id. The small classes here supply content
 * only, so what the tests see of the header and the length checks comes from the message base
 * classes. A request draws its own blocking id, and a response is given the one it answers.
 */
#include "BlockingMessageBase.h"
#include "MessageConstants.h"
#include "MessageUtils.h"
#include "RegistrationMessage.h"
#include "Serializer.h"

#include "MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace {

using Messaging::CSerializer;
using MessagingTest::BufferOf;
using MessagingTest::Bytes;
using MessagingTest::BytesOf;
using MessagingTest::Hex;
using MessagingTest::HexOf;

// An async message whose content is one int32, or none.
class IntMessage : public CAsyncMessageBase
{
public:
    IntMessage(int32_t id, bool hasValue, int32_t value) : CAsyncMessageBase(id), hasValue(hasValue), value(value) {}
    // Has to agree with what SerializeContent writes: four bytes for the value, or none for a
    // message that is all header.
    int GetContentSize() override { return hasValue ? 4 : 0; }
    void SerializeContent(char** cursor) override
    {
        if (hasValue)
            CSerializer::SerializeInt(cursor, value);
    }
    // Never refuses by itself, so a message with cut content has to be turned away by the base
    // class before this runs.
    bool DeserializeContent(char** cursor, const char* end) override
    {
        if (hasValue)
            value = CSerializer::DeserializeInt(cursor, end);
        return true;
    }

    bool hasValue;
    int32_t value;
};

// Counts more content than it writes: the rest is filler.
class ShortWriter : public CAsyncMessageBase
{
public:
    ShortWriter() : CAsyncMessageBase(9) {}
    int GetContentSize() override { return 8; }
    // Writes four of the eight bytes promised above. Four different byte values show the
    // big-endian order and stand out from the filler.
    void SerializeContent(char** cursor) override { CSerializer::SerializeInt(cursor, 0x11223344); }
    bool DeserializeContent(char**, const char*) override { return true; }
};

// The blocking id comes from the caller, since a response has to repeat the id of the request it
// answers.
class EmptyResponse : public CBlockingResponseMessageBase
{
public:
    EmptyResponse(int32_t id, uint32_t blockingId) : CBlockingResponseMessageBase(id, blockingId) {}
    int GetContentSize() override { return 0; }
    void SerializeContent(char**) override {}
    bool DeserializeContent(char**, const char*) override { return true; }
};

// Takes the id of the expected response but no blocking id; the base class chooses that one, so
// tests have to ask for it.
class EmptyRequest : public CBlockingRequestMessageBase
{
public:
    EmptyRequest(int32_t id, int32_t responseId) : CBlockingRequestMessageBase(id, responseId) {}
    int GetContentSize() override { return 0; }
    void SerializeContent(char**) override {}
    bool DeserializeContent(char**, const char*) override { return true; }
};

// The new object goes straight into a smart pointer. As a temporary in a call such as
// Serialized(Make<...>(...)) it lives until the whole expression ends, so the raw pointer passed
// on stays valid during the call.
template <class T, class... A> CSmartPointer<T> Make(A... arguments)
{
    return CSmartPointer<T>(new T(arguments...));
}

Bytes Serialized(MessageIntf* message)
{
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    // The size a message announces and the size of the buffer it fills must agree, for every
    // message that passes through here.
    EXPECT_EQ(static_cast<uint32_t>(message->GetMessageSize()), buffer->GetBufferSize());
    return BytesOf(buffer);
}

TEST(Messages, SerializeToTheirHeaderAndContent)
{
    CSmartPointer<MessageIntf> registration;
    CRegistrationMessage::Create(&registration, 5);
    EXPECT_EQ(HexOf(Hex("00 00 00 01 01 00 00 00 05")), HexOf(Serialized(registration)));
    EXPECT_EQ(HexOf(Hex("00 00 00 07 01")), HexOf(Serialized(Make<IntMessage>(7, false, 0))));
    // The blocking id 258 is 0x0102, hence the last two bytes 01 02.
    EXPECT_EQ(HexOf(Hex("00 00 00 06 03 00 00 01 02")), HexOf(Serialized(Make<EmptyResponse>(6, 258u))));

    CSmartPointer<EmptyRequest> request = Make<EmptyRequest>(20, 21);
    Bytes bytes = Serialized(request);
    // Five header bytes and four for the blocking id; the content is empty.
    ASSERT_EQ(9u, bytes.size());
    // The blocking id is chosen at run time, so just the first five bytes can be compared with
    // constants; the other four are checked against the request itself.
    EXPECT_EQ(HexOf(Hex("00 00 00 14 02")), HexOf(Bytes(bytes.begin(), bytes.begin() + 5)));
    char* cursor = reinterpret_cast<char*>(bytes.data()) + 5;
    // Both arguments are evaluated before the call moves the cursor, so the end is offset 5 + 4 =
    // 9, the end of the buffer.
    EXPECT_EQ(request->GetBlockingID(), CSerializer::DeserializeUnsignedInt(&cursor, cursor + 4));
}

TEST(Messages, FillerBehindShortContentIsZero)
{
    // A buffer of old heap bytes would carry them out to the peer.
    EXPECT_EQ(HexOf(Hex("00 00 00 09 01 11 22 33 44 00 00 00 00")), HexOf(Serialized(Make<ShortWriter>())));
}

TEST(Messages, DeserializeChecksIdKindAndLengthAndLeavesAMismatchUnchanged)
{
    struct Case {
        const char* what;
        const char* hex;
        bool read;
        int32_t value;
    } cases[] = {
        {"matching", "00 00 00 08 01 00 00 00 2A", true, 42},
        {"another kind", "00 00 00 08 02 00 00 00 2A", false, -1},
        {"another id", "00 00 00 09 01 00 00 00 2A", false, -1},
        {"content cut", "00 00 00 08 01 00 00 2A", false, -1},
        {"header cut", "00 00 00 08", false, -1},
        {"empty", "", false, -1},
        {"longer than needed", "00 00 00 08 01 00 00 00 2A FF", true, 42},
    };
    for (const Case& c : cases) {
        // The value starts at -1, which none of the buffers contain, so a refused buffer that
        // still changed the message would show. 0x2A is 42.
        CSmartPointer<IntMessage> message = Make<IntMessage>(8, true, -1);
        EXPECT_EQ(c.read, message->Deserialize(BufferOf(Hex(c.hex)))) << c.what;
        EXPECT_EQ(c.value, message->value) << c.what;
    }
    // A null buffer is a plain mismatch, not an error.
    EXPECT_FALSE(Make<IntMessage>(8, true, -1)->Deserialize(nullptr));

    CSmartPointer<CRegistrationMessage> registration;
    CRegistrationMessage::Create(&registration, 0);
    ASSERT_TRUE(registration->Deserialize(BufferOf(Hex("00 00 00 01 01 00 00 00 05"))));
    EXPECT_EQ(5, registration->GetRegistrationID());
}

TEST(Messages, ABlockingMessageTakesTheBlockingIdOfTheBufferItReads)
{
    // The request has already drawn a blocking id of its own; a successful read replaces it with
    // 0x3039, which is 12345.
    CSmartPointer<EmptyRequest> placeholder = Make<EmptyRequest>(20, 21);
    ASSERT_TRUE(placeholder->Deserialize(BufferOf(Hex("00 00 00 14 02 00 00 30 39"))));
    EXPECT_EQ(12345u, placeholder->GetBlockingID());
    // A response read as a request does not match, and changes nothing.
    EXPECT_FALSE(placeholder->Deserialize(BufferOf(Hex("00 00 00 14 03 00 00 00 01"))));
    EXPECT_EQ(12345u, placeholder->GetBlockingID());

    CSmartPointer<EmptyResponse> response = Make<EmptyResponse>(6, 0u);
    ASSERT_TRUE(response->Deserialize(BufferOf(Hex("00 00 00 06 03 00 00 01 02"))));
    EXPECT_EQ(258u, response->GetBlockingID());
    // Eight bytes, one short of the nine that a blocking header needs.
    EXPECT_FALSE(response->Deserialize(BufferOf(Hex("00 00 00 06 03 00 00 01"))));
}

TEST(MessageUtils, ReadHeaderFieldsOrTheirDefaults)
{
    struct Case {
        const char* hex;
        int32_t id;
        uint8_t type;
        uint32_t blockingId;
    } cases[] = {
        {"00 00 00 06 03 00 00 01 02", 6, 3, 258},
        {"00 00 00 06 02 00 00 01 02", 6, 2, 0},  // a request yields no blocking id
        {"00 00 00 06 01 00 00 01 02", 6, 1, 0},
        {"00 00 00 06 03 00 00 01", 6, 3, 0},     // too short for the blocking id
        {"FF FF FF FE", -2, 1, 0},                // 4 bytes: no kind
        {"00 00 07", 0, 1, 0},                    // 3 bytes: no id
        {"", 0, 1, 0},
    };
    // Each field has its own minimum length: 4 bytes for the id, 5 for the kind, 9 for the
    // blocking id, which also requires kind 3. Short of that the defaults are id 0, kind 1 and
    // blocking id 0. The id is signed, so FF FF FF FE reads as -2.
    for (const Case& c : cases) {
        CSmartPointer<MessageBufferIntf> buffer = BufferOf(Hex(c.hex));
        EXPECT_EQ(c.id, CMessageUtils::DecodeMessageID(buffer)) << c.hex;
        EXPECT_EQ(c.type, CMessageUtils::DecodeMessageType(buffer)) << c.hex;
        EXPECT_EQ(c.blockingId, CMessageUtils::DecodeBlockingID(buffer)) << c.hex;
    }
}

TEST(MessageBuffer, CreateAllocatesZeroedBytesTakesOverArraysAndMakesEmptyBuffers)
{
    CSmartPointer<MessageBufferIntf> buffer;
    CMessageBuffer::Create(&buffer, 6, nullptr);
    EXPECT_EQ(HexOf(Bytes(6, 0)), HexOf(BytesOf(buffer)));

    char* given = new char[3]{'a', 'b', 'c'};
    // The buffer takes over the array itself, as the equal pointers below show, so the test must
    // not delete it.
    CMessageBuffer::Create(&buffer, 3, given);
    char* data = nullptr;
    uint32_t size = 0;
    buffer->GetInternalBuffer(&data, &size);
    EXPECT_EQ(given, data);
    EXPECT_EQ(3u, size);

    char* kept = new char[4];
    // With size 0 the array is not taken over and stays with the caller, who deletes it at the
    // end.
    CMessageBuffer::Create(&buffer, 0, kept);
    // The size pointer may be null when just the data is wanted.
    buffer->GetInternalBuffer(&data, nullptr);
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0u, buffer->GetBufferSize());
    delete[] kept;
}

TEST(BlockingRequest, EachRequestHasItsOwnNonZeroBlockingId)
{
    std::set<uint32_t> ids;
    for (int i = 0; i < 100; ++i) {
        CSmartPointer<EmptyRequest> request = Make<EmptyRequest>(20, 21);
        // Zero is what DecodeBlockingID returns for a buffer without a blocking id, so a request
        // that drew it could not be told from no match.
        EXPECT_NE(0u, request->GetBlockingID());
        ids.insert(request->GetBlockingID());
    }
    EXPECT_EQ(100u, ids.size());
}

TEST(BlockingRequest, GetResponseWaitsForSetResponseAndThenAnswersAtOnce)
{
    CSmartPointer<EmptyRequest> request = Make<EmptyRequest>(20, 21);
    EXPECT_EQ(21, request->GetResponseID());
    // Filled beforehand, so that the null below proves that a wait which ran out clears the
    // result.
    CSmartPointer<MessageBufferIntf> out = BufferOf(Hex("01"));
    request->GetResponse(&out, 0);
    EXPECT_EQ(nullptr, out.Get());

    CSmartPointer<MessageBufferIntf> first = BufferOf(Hex("00 00 00 15 03 00 00 00 01"));
    // The answer comes from a second thread while this one is most likely waiting already. The
    // thread uses the local variables by reference and has to be joined before they go.
    std::thread answer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        request->SetResponse(first);
    });
    request->GetResponse(&out, 10000);
    answer.join();
    // The same buffer object comes back, not a copy with equal bytes.
    EXPECT_EQ(first.Get(), out.Get());

    // A second answer replaces the first; the event stays set.
    CSmartPointer<MessageBufferIntf> second = BufferOf(Hex("00 00 00 15 03 00 00 00 02"));
    request->SetResponse(second);
    request->GetResponse(&out, 0);
    EXPECT_EQ(second.Get(), out.Get());
}

} // namespace
