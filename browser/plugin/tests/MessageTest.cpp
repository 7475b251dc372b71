// The messages on the wire: the bytes both sides must agree on, and what a
// payload that does not decode as its message leads to.
#include "ChannelTesting.h"
#include "Message.h"
#include "MessageHandler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using ChannelTesting::hex;
using Message::encoded;

// The payload part of an encoding, as the frame reader hands it on.
template <class T>
QByteArray* payloadOf(const T& message)
{
    return new QByteArray(encoded(message).mid(4));
}

template <class T>
bool decode(QByteArray* payload, T& message)
{
    return Message::decodePayload(payload, message);
}

TEST(MessageTest, AMessageWithoutFieldsIsAFrameOfEightBytes)
{
    EXPECT_EQ(hex("00000004 0000000C"), Message::frame(Message::LoadStarted()));
    EXPECT_EQ(hex("00000004 00000014"), Message::frame(Message::OpenWebInspector()));
    EXPECT_EQ(hex("00000004 00000018"), Message::frame(Message::FinishDragAndDrop()));
    EXPECT_EQ(hex("00000004 00000019"), Message::frame(Message::Shutdown()));
    EXPECT_EQ(hex("00000004 0000001A"), Message::frame(Message::StillAlive()));
}

TEST(MessageTest, FieldsTravelInOrderWithFloatsAsDoubles)
{
    Message::MouseWheel wheel;
    wheel.x = 1.5f;
    wheel.y = -2;
    wheel.delta = -120;
    wheel.modifiers = 0x04000000;
    EXPECT_EQ(hex("0000001C 00000012 3FF8000000000000 C000000000000000 FFFFFF88 04000000"), Message::frame(wheel));

    // No modifiers field: two doubles.
    Message::DoubleClick click;
    click.x = 3;
    click.y = 4;
    EXPECT_EQ(16, encoded(click).size() - 4);
    EXPECT_EQ(hex("00000020 4008000000000000 4010000000000000"), encoded(click));

    Message::UpdateBackingStore store;
    store.bufferName = "ab";
    store.capacityWidth = 519;
    store.capacityHeight = 389;
    EXPECT_EQ(hex("00000008 00000004 00610062 00000207 00000185"), encoded(store));
}

TEST(MessageTest, ResizeBeforeAnyBufferCarriesTheEmptyName)
{
    Message::ResizeView fresh;
    fresh.width = 400;
    fresh.height = 300;
    EXPECT_EQ(hex("00000007 00000000 00000190 0000012C"), encoded(fresh));
    // Also when the plug-in hands in a null name.
    Message::ResizeView null = fresh;
    null.bufferName = QString();
    EXPECT_EQ(encoded(fresh), encoded(null));
}

class ConfirmAnswer
{
public:
    bool answer(const Message::JavaScriptConfirm& request, Message::JavaScriptConfirmResponse& response)
    {
        asked = request.message;
        response.yes = false;
        return handled;
    }
    QString asked;
    bool handled = true;
};

TEST(MessageTest, TheConfirmAnsweredNoIsAReplyFrameOfSeventeenBytes)
{
    ConfirmAnswer owner;
    const std::unique_ptr<Message::SyncMessageHandler> handler(
        Message::makeSyncHandler(Message::JavaScriptConfirm(), &owner, &ConfirmAnswer::answer));
    Message::JavaScriptConfirm request;
    request.message = "Leave?";
    Message::SyncReply reply;
    ASSERT_TRUE(handler->handleMessage(payloadOf(request), reply));
    EXPECT_EQ("Leave?", owner.asked);
    EXPECT_EQ(Message::JavaScriptConfirmResponseID, reply.replyId);
    EXPECT_EQ(hex("00000011 00000005 0000001E 00000005 0000001E 00"), Message::frame(reply));
    delete reply.data;
}

TEST(MessageTest, ASyncHandlerThatDeclinesLeavesTheReplyEmpty)
{
    ConfirmAnswer owner;
    owner.handled = false;
    const std::unique_ptr<Message::SyncMessageHandler> handler(
        Message::makeSyncHandler(Message::JavaScriptConfirm(), &owner, &ConfirmAnswer::answer));
    Message::SyncReply reply;
    EXPECT_FALSE(handler->handleMessage(payloadOf(Message::JavaScriptConfirm()), reply));
    EXPECT_EQ(0, reply.replyId);
    EXPECT_EQ(nullptr, reply.data);
    // And the frame that answers nothing: reply id 0, no data.
    EXPECT_EQ(hex("0000000C 00000005 00000000 00000000"), Message::frame(reply));
}

class Recorder
{
public:
    void mouseDown(const Message::MouseDown& message) { downs.push_back(message.x); }
    std::vector<float> downs;
};

TEST(MessageTest, AHandlerCallsItsOwnerOnlyWithAWholeMessage)
{
    Recorder owner;
    const std::unique_ptr<Message::MessageHandler> handler(
        Message::makeHandler(Message::MouseDown(), &owner, &Recorder::mouseDown));
    Message::MouseDown down;
    down.x = 12.25f;
    handler->handleMessage(payloadOf(down));
    // Short by a byte: dropped, the payload freed all the same.
    QByteArray* truncated = payloadOf(down);
    truncated->chop(1);
    handler->handleMessage(truncated);
    handler->handleMessage(new QByteArray);
    ASSERT_EQ(1u, owner.downs.size());
    EXPECT_EQ(12.25f, owner.downs[0]);
}

TEST(MessageTest, TouchContactsTravelWithoutTheirPressure)
{
    Message::TouchEvent touch;
    touch.eventType = 195;
    Message::TouchPoint moved;
    moved.state = 0x2 | 0x10;
    moved.id = 7;
    moved.screenX = 100;
    moved.screenY = 200;
    moved.x = 10;
    moved.y = 20;
    moved.pressure = 1;
    Message::TouchPoint lifted = moved;
    lifted.state = 0x8;
    lifted.id = 8;
    touch.points = {moved, lifted};
    const QByteArray bytes = encoded(touch);
    ASSERT_EQ(4 + 4 + 4 + 2 * 40, bytes.size());
    EXPECT_EQ(hex("00000021 000000C3 00000002 00000012 00000007 4059000000000000"), bytes.left(28));

    Message::TouchEvent back;
    ASSERT_TRUE(decode(payloadOf(touch), back));
    EXPECT_EQ(195, back.eventType);
    ASSERT_EQ(2u, back.points.size());
    EXPECT_EQ(0x12, back.points[0].state);
    EXPECT_EQ(8, back.points[1].id);
    EXPECT_EQ(20.0f, back.points[1].y);
    EXPECT_EQ(0.0f, back.points[0].pressure);
}

template <class T>
std::function<bool(const QByteArray&)> decoderOf()
{
    return [](const QByteArray& payload) {
        T message;
        return decode(new QByteArray(payload), message);
    };
}

// Counts the peer wrote that do not match what follows.
TEST(MessageTest, CountsThatDisagreeWithThePayloadAreRefused)
{
    Message::RequestComboBoxPosition list;
    list.items = QStringList{"one", "two"};
    QByteArray listShort = *std::unique_ptr<QByteArray>(payloadOf(list));
    // Three items announced, two follow.
    listShort[23] = 3;
    const auto touch = decoderOf<Message::TouchEvent>();
    const auto combo = decoderOf<Message::RequestComboBoxPosition>();
    const auto drag = [](const QByteArray& payload) {
        Message::StartDragAndDrop message;
        const bool decoded = decode(new QByteArray(payload), message);
        // Half-built drag data is not handed on.
        EXPECT_EQ(nullptr, message.mimeData);
        delete message.mimeData;
        return decoded;
    };
    struct Case
    {
        const char* what;
        QByteArray payload;
        std::function<bool(const QByteArray&)> decoder;
    };
    const Case cases[] = {
        {"touch: negative count", hex("000000C2 FFFFFFFF"), touch},
        {"touch: more points than bytes", hex("000000C2 7FFFFFFF 00000001"), touch},
        {"list: negative count", hex("00000000 00000000 00000000 00000000 00000000 FFFFFFFE"), combo},
        {"list: huge count", hex("00000000 00000000 00000000 00000000 00000000 40000000 00000000"), combo},
        {"list: one item short", listShort, combo},
        {"drag: negative format count", hex("00000001 FFFFFFFF"), drag},
        {"drag: bytes beyond the payload", hex("00000001 00000001 7FFFFFF0 00000002 0041 4142"), drag},
        {"drag: negative byte count", hex("00000001 00000001 FFFFFFFF 00000002 0041"), drag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.decoder(c.payload));
    }

    Message::RequestComboBoxPosition back;
    ASSERT_TRUE(decode(payloadOf(list), back));
    EXPECT_EQ(list.items, back.items);
}

TEST(MessageTest, ADragSendsEachFormatWithItsByteCountNameAndBytes)
{
    QMimeData mime;
    mime.setData("text/plain", "hi");
    mime.setData("text/html", "<b>");
    Message::StartDragAndDrop drag;
    drag.mimeData = &mime;
    drag.dropActions = Qt::CopyAction | Qt::MoveAction;
    EXPECT_EQ(hex("00000017 00000003 00000002"
                  "00000002 00000014 0074006500780074002F0070006C00610069006E 6869"
                  "00000003 00000012 0074006500780074002F00680074006D006C 3C623E"),
              encoded(drag));

    Message::StartDragAndDrop back;
    ASSERT_TRUE(decode(payloadOf(drag), back));
    const std::unique_ptr<QMimeData> received(back.mimeData);
    ASSERT_TRUE(received);
    EXPECT_EQ(3, back.dropActions);
    EXPECT_EQ("hi", received->data("text/plain"));
    EXPECT_EQ("<b>", received->data("text/html"));
}

TEST(MessageTest, ADraggedImageTravelsAsTheFileItWasSavedTo)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 255));
    QMimeData mime;
    mime.setImageData(picture);
    Message::StartDragAndDrop drag;
    drag.mimeData = &mime;
    const QString path = Message::StartDragAndDrop::dragImagePath();
    EXPECT_EQ(QDir::tempPath() + "/Folioset-dragdrop.png", path);
    QFile::remove(path);

    const QByteArray bytes = encoded(drag);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(bytes.endsWith(path.toUtf8()));

    Message::StartDragAndDrop back;
    ASSERT_TRUE(decode(payloadOf(drag), back));
    const std::unique_ptr<QMimeData> received(back.mimeData);
    const QImage image = qvariant_cast<QImage>(received->imageData());
    ASSERT_EQ(QSize(3, 2), image.size());
    EXPECT_EQ(qRgba(10, 20, 30, 255), image.pixel(2, 1));
    QFile::remove(path);
}

TEST(MessageTest, ADraggedImageIsLoadedOnlyFromTheRenderersOwnFile)
{
    // The same name in another folder, and a link in the renderer's place.
    QTemporaryDir elsewhere;
    const QString other = elsewhere.path() + "/Folioset-dragdrop.png";
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(other, "PNG"));
    const QString path = Message::StartDragAndDrop::dragImagePath();
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(other, path));

    for (const QString& named : {other, path}) {
        SCOPED_TRACE(named.toStdString());
        const QByteArray utf8 = named.toUtf8();
        QByteArray payload;
        QDataStream stream(&payload, QIODevice::WriteOnly);
        Message::setUpStream(stream);
        stream << qint32(1) << qint32(1) << qint32(utf8.size()) << QString("application/x-qt-image");
        stream.writeRawData(utf8.constData(), utf8.size());
        Message::StartDragAndDrop back;
        ASSERT_TRUE(decode(new QByteArray(payload), back));
        const std::unique_ptr<QMimeData> received(back.mimeData);
        EXPECT_FALSE(received->hasImage());
    }
    QFile::remove(path);
}

TEST(MessageTest, AReplyIsReadBackAsItsFieldsAndFourZeroBytes)
{
    Message::SyncReply reply;
    ASSERT_TRUE(decode(new QByteArray(hex("0000001E 00000005 0000001E 01")), reply));
    EXPECT_EQ(30, reply.replyId);
    ASSERT_TRUE(reply.data);
    EXPECT_EQ(hex("01 00000000"), *reply.data);
    delete reply.data;

    Message::SyncReply empty;
    ASSERT_TRUE(decode(new QByteArray(hex("00000000 00000000")), empty));
    EXPECT_EQ(nullptr, empty.data);

    // Too short to hold the reply message's own id.
    Message::SyncReply shortReply;
    EXPECT_FALSE(decode(new QByteArray(hex("0000001E 00000003 000000")), shortReply));
    EXPECT_EQ(nullptr, shortReply.data);
}

} // namespace
