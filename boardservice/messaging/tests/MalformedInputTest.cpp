// Received bytes come from the board service or any local program: cut or
// random buffers must make every reader fail cleanly, and whatever a reader
// accepts must be exactly what its writer would write again.
#include "MessagingFakes.h"
#include "VariableDataMessages.h"

#include "MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>

namespace {

using MessagingTest::BufferOf;
using MessagingTest::Bytes;
using MessagingTest::BytesOf;

const int32_t kId = 42;

TEST(MalformedInput, EveryCutOfAValidMessageIsRefused)
{
    const std::string previous = setlocale(LC_ALL, nullptr);
    setlocale(LC_ALL, "C.UTF-8");
    const CVariableData list = CVariableData::Make(
        static_cast<unsigned char>(1), true, 'c', static_cast<int16_t>(2), 3, 4.5f, 6.25, "narrow",
        CVariableData::MemoryBuffer{"\x01\x02", 2}, L"wide \u20ac", L'w');
    CSmartPointer<MessageIntf> message;
    CVariableDataRequestMessage::Create(&message, kId, kId + 1, &list);
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    const Bytes whole = BytesOf(buffer);

    for (size_t size = 0; size < whole.size(); ++size) {
        CSmartPointer<CVariableDataRequestMessage> received;
        CVariableDataRequestMessage::Create(&received, kId, kId + 1, nullptr);
        EXPECT_FALSE(received->Deserialize(BufferOf(Bytes(whole.begin(), whole.begin() + static_cast<long>(size)))))
            << size;
        EXPECT_EQ(0, received->GetVariableData()->GetNumberOfArguments()) << size;
    }
    EXPECT_TRUE(EveryMessageKindReadsAndWritesBack(buffer));
    setlocale(LC_ALL, previous.c_str());
}

TEST(MalformedInput, RandomBytesBehindValidHeadersAreReadSafely)
{
    std::mt19937 random(160);
    const uint8_t headers[][5] = {
        {0, 0, 0, kId, 1}, {0, 0, 0, kId, 2}, {0, 0, 0, kId, 3}, {0, 0, 0, 1, 1},
    };
    for (int round = 0; round < 4000; ++round) {
        Bytes bytes(random() % 48);
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        const uint8_t* header = headers[round % 4];
        for (size_t i = 0; i < 5 && i < bytes.size(); ++i)
            bytes[i] = header[i];
        // Small counts and lengths, so that many lists parse.
        for (size_t i = 5; i + 3 < bytes.size(); i += 4)
            if (random() % 2)
                bytes[i] = bytes[i + 1] = bytes[i + 2] = 0;
        ASSERT_TRUE(EveryMessageKindReadsAndWritesBack(BufferOf(bytes))) << MessagingTest::HexOf(bytes);
    }
}

} // namespace
