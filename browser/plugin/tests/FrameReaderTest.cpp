// Frames as the bytes arrive: in pieces, several at once, or malformed.
#include "ChannelTesting.h"
#include "FrameReader.h"
#include "Message.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using ChannelTesting::hex;

typedef std::vector<std::pair<qint32, QByteArray>> Frames;

// Every frame the reader gives, until it needs more bytes or fails.
Frames drain(FrameReader& reader)
{
    Frames frames;
    qint32 id = 0;
    QByteArray payload;
    while (reader.next(id, payload) == FrameReader::FrameReady)
        frames.emplace_back(id, payload);
    return frames;
}

QByteArray sample()
{
    Message::UrlChanged changed;
    changed.url = "http://example.org/";
    Message::LoadProgress progress;
    progress.percent = 50;
    return Message::frame(changed) + Message::frame(Message::LoadStarted()) + Message::frame(progress);
}

TEST(FrameReaderTest, FramesComeOutWholeHoweverTheBytesAreCut)
{
    const QByteArray bytes = sample();
    FrameReader whole;
    whole.append(bytes);
    const Frames expected = drain(whole);
    ASSERT_EQ(3u, expected.size());
    EXPECT_EQ(Message::UrlChangedID, expected[0].first);
    EXPECT_EQ(Message::LoadStartedID, expected[1].first);
    EXPECT_TRUE(expected[1].second.isEmpty());
    EXPECT_EQ(hex("00000032"), expected[2].second);
    EXPECT_EQ(0, whole.pendingBytes());

    // Cut once at every place, and byte by byte.
    for (int cut = 1; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        FrameReader reader;
        reader.append(bytes.left(cut));
        Frames frames = drain(reader);
        reader.append(bytes.mid(cut));
        const Frames rest = drain(reader);
        frames.insert(frames.end(), rest.begin(), rest.end());
        EXPECT_EQ(expected, frames);
    }
    FrameReader trickle;
    Frames frames;
    for (char byte : bytes) {
        trickle.append(QByteArray(1, byte));
        const Frames some = drain(trickle);
        frames.insert(frames.end(), some.begin(), some.end());
    }
    EXPECT_EQ(expected, frames);
    EXPECT_FALSE(trickle.isMalformed());
}

TEST(FrameReaderTest, FramesWithIdZeroAreSkippedWhole)
{
    FrameReader reader;
    reader.append(hex("00000004 00000000") + hex("00000008 00000000 DEADBEEF") + Message::frame(Message::Shutdown()));
    const Frames frames = drain(reader);
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(Message::ShutdownID, frames[0].first);
}

TEST(FrameReaderTest, ALengthThatCannotBeRightIsRefusedAtOnce)
{
    const char* const lengths[] = {"FFFFFFFF", "80000000", "00000000", "00000003", "04000001", "7FFFFFFF"};
    for (const char* length : lengths) {
        SCOPED_TRACE(length);
        FrameReader reader;
        // A good frame first: it still comes out.
        reader.append(Message::frame(Message::StillAlive()) + hex(length));
        qint32 id = 0;
        QByteArray payload;
        ASSERT_EQ(FrameReader::FrameReady, reader.next(id, payload));
        // No waiting for the bytes such a length announces.
        EXPECT_EQ(FrameReader::Malformed, reader.next(id, payload));
        EXPECT_TRUE(reader.isMalformed());
        reader.append(Message::frame(Message::StillAlive()));
        EXPECT_EQ(FrameReader::Malformed, reader.next(id, payload));
    }
    // The longest frame allowed is only waited for.
    FrameReader reader;
    reader.append(hex("04000000 00000017"));
    qint32 id = 0;
    QByteArray payload;
    EXPECT_EQ(FrameReader::NeedMoreBytes, reader.next(id, payload));
}

TEST(FrameReaderTest, AReplyFrameMustAddUp)
{
    struct Case
    {
        const char* payload;
        bool wellFormed;
    };
    const Case cases[] = {
        {"00000000 00000000", true},                  // nobody answered
        {"0000001E 00000005 0000001E 00", true},      // confirm: No
        {"0000001E 00000000", false},                 // a reply id without a message
        {"0000001E 00000003 000000", false},          // shorter than the message's id
        {"0000001E FFFFFFFC", false},                 // negative
        {"0000001E 00000009 0000001E 00", false},     // more announced than sent
        {"0000001E 00000004 0000001E 00", false},     // bytes left over
        {"0000001E", false},                          // no count at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const QByteArray payload = hex(c.payload);
        QByteArray frame = hex("00000000 00000005") + payload;
        frame[3] = static_cast<char>(4 + payload.size());
        FrameReader reader;
        reader.append(frame);
        qint32 id = 0;
        QByteArray read;
        EXPECT_EQ(c.wellFormed ? FrameReader::FrameReady : FrameReader::Malformed, reader.next(id, read));
    }
}

} // namespace
