// The messages on the wire: the bytes both sides must agree on, and what a
// payload that does not decode as its message leads to.
#include "ChannelTesting.h"
#include "Message.h"
#include "MessageHandler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTouchDevice>
#include <QTouchEvent>

#include <functional>
#include <limits>
#include <memory>

namespace {

using ChannelTesting::hex;
using Message::encoded;

// The payload part of an encoding, as the frame reader hands it on.
template <class T>
QByteArray* payloadOf(const T& message)
{
    // An encoding starts with the four-byte message id, which is cut off here. The array is on the
    // heap because whoever decodes it takes it over and frees it, so a caller must not delete or
    // reuse it after passing it on.
    return new QByteArray(encoded(message).mid(4));
}

// Consumes the payload whether or not it decodes, and returns false if it does not fit the
// message.
template <class T>
bool decode(QByteArray* payload, T& message)
{
    return Message::decodePayload(payload, message);
}

// The length word counts what follows it but not itself. With no fields that is just the id, hence
// 4 in a frame of eight bytes.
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
    // The length 0x1C is 28: four bytes of id, two doubles of eight, then delta and modifiers at
    // four each. Numbers are big-endian, and -120 travels as FFFFFF88.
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
    // A string is its length in bytes and then UTF-16, so "ab" announces 4 and not 2. The
    // capacities follow as 0x207 = 519 and 0x185 = 389.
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
    // QDataStream writes a null QString as the length FFFFFFFF and an empty one as 00000000. The
    // encoder has to turn the first into the second, or the two names would differ on the wire.
    null.bufferName = QString();
    EXPECT_EQ(encoded(fresh), encoded(null));
}

class ConfirmAnswer
{
public:
    // Keeps the text it was asked and fills in No. The return value says whether the request was
    // answered at all, which is separate from the answer itself.
    bool answer(const Message::JavaScriptConfirm& request, Message::JavaScriptConfirmResponse& response)
    {
        asked = request.message;
        response.yes = false;
        return handled;
    }
    QString asked;
    bool handled = true;
};

// The seventeen bytes are those after the length word: the frame's id 5, the reply id 0x1E, the
// count 5, and the five counted bytes, which are the reply message's own id 0x1E again and one
// byte for the bool.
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
    // The handler allocated the data and framing it does not free it, so that falls to the caller.
    delete reply.data;
}

TEST(MessageTest, ASyncHandlerThatDeclinesLeavesTheReplyEmpty)
{
    ConfirmAnswer owner;
    owner.handled = false;
    const std::unique_ptr<Message::SyncMessageHandler> handler(
        Message::makeSyncHandler(Message::JavaScriptConfirm(), &owner, &ConfirmAnswer::answer));
    Message::SyncReply reply;
    // The request decodes and the owner is called, but its false return keeps the response it
    // filled in out of the reply.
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
    // The value 12.25 is exact both as a float and as the double it travels as, so the comparison
    // below needs no tolerance.
    handler->handleMessage(payloadOf(down));
    // Short by a byte: dropped, the payload freed all the same.
    QByteArray* truncated = payloadOf(down);
    truncated->chop(1);
    handler->handleMessage(truncated);
    // No bytes at all is the shortest case of a truncated message. Of the three calls, just the
    // first may reach the owner.
    handler->handleMessage(new QByteArray);
    ASSERT_EQ(1u, owner.downs.size());
    EXPECT_EQ(12.25f, owner.downs[0]);
}

// A contact takes 40 bytes: state and id at four each, then four doubles, the screen position
// ahead of the local one. Pressure is not among them, so the 1 set here is read back as 0.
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
    // The decoded point keeps the state as sent, 0x2 | 0x10. The extra bit is dropped in the
    // QTouchEvent and not here.
    EXPECT_EQ(0x12, back.points[0].state);
    EXPECT_EQ(8, back.points[1].id);
    EXPECT_EQ(20.0f, back.points[1].y);
    EXPECT_EQ(0.0f, back.points[0].pressure);
}

TEST(MessageTest, ATouchMessageBuildsTheTouchScreenEventForThePage)
{
    Message::TouchEvent touch;
    touch.eventType = QEvent::TouchUpdate;
    Message::TouchPoint point;
    point.state = Qt::TouchPointMoved;
    point.id = 4;
    point.screenX = 110.9f;
    point.screenY = 220.5f;
    point.x = 10.99f;
    point.y = -3.7f;
    point.pressure = 0.8f;
    Message::TouchPoint wild = point;
    wild.id = 5;
    // Converting NaN or a float out of range to an integer is undefined in C++, so the decoder has
    // to settle both before it converts. The expectation at the end is 0 for NaN and the largest
    // qint32 for 1e30.
    wild.x = std::numeric_limits<float>::quiet_NaN();
    wild.y = 1e30f;
    touch.points = {point, wild};

    // Decoding fills in the plain fields and also builds the event from them, so the event exists
    // just on the receiving side.
    Message::TouchEvent back;
    ASSERT_TRUE(decode(payloadOf(touch), back));
    ASSERT_TRUE(back.event);
    const QTouchEvent& event = *back.event;
    EXPECT_EQ(QEvent::TouchUpdate, event.type());
    ASSERT_TRUE(event.device());
    EXPECT_EQ(QTouchDevice::TouchScreen, event.device()->type());
    EXPECT_EQ(Qt::NoModifier, event.modifiers());
    ASSERT_EQ(2, event.touchPoints().size());
    const QTouchEvent::TouchPoint& first = event.touchPoints().at(0);
    EXPECT_EQ(4, first.id());
    EXPECT_EQ(Qt::TouchPointMoved, first.state());
    // Cut toward zero to whole pixels.
    EXPECT_EQ(QPointF(10, -3), first.pos());
    EXPECT_EQ(QPointF(110, 220), first.screenPos());
    EXPECT_EQ(0.0, first.pressure());
    EXPECT_EQ(QPointF(0, std::numeric_limits<qint32>::max()), event.touchPoints().at(1).pos());
}

// Any other type would be read by the page as the event that type names.
TEST(MessageTest, ATouchMessageOfAnotherEventTypeIsRefused)
{
    // TouchUpdate is the one accepted type missing here, as the tests around this one use it. The
    // value 100000 lies above QEvent::MaxUser, and -1 and 0 are no touch types either.
    const int types[] = {QEvent::TouchBegin, QEvent::TouchEnd, QEvent::TouchCancel, QEvent::MouseButtonPress,
                         QEvent::KeyPress, 0, -1, 100000};
    for (const int type : types) {
        SCOPED_TRACE(type);
        Message::TouchEvent touch;
        touch.eventType = type;
        Message::TouchPoint point;
        // A valid state, so that the type alone decides whether the message is refused.
        point.state = Qt::TouchPointPressed;
        touch.points = {point};
        Message::TouchEvent back;
        const bool touchType = type == QEvent::TouchBegin || type == QEvent::TouchEnd || type == QEvent::TouchCancel;
        EXPECT_EQ(touchType, decode(payloadOf(touch), back));
        EXPECT_EQ(touchType, back.event != nullptr);
    }
}

// Qt 5 has no primary-point bit: it is dropped, and a state that is none
// of Qt's four (or several at once) refuses the message.
TEST(MessageTest, ATouchContactTakesOneOfQtsFourStates)
{
    // On the left is the state sent, on the right Qt's state, with 0 for a refusal. Taking 0x10
    // away turns 0x12 into 0x02, moved, and 0x18 into 0x08, released. It leaves nothing of 0x10,
    // and 0x03 still has two states at once.
    const std::pair<qint32, int> cases[] = {
        {0x01, Qt::TouchPointPressed}, {0x12, Qt::TouchPointMoved}, {0x04, Qt::TouchPointStationary},
        {0x18, Qt::TouchPointReleased}, {0x00, 0}, {0x03, 0}, {0x10, 0}, {-1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Message::TouchEvent touch;
        touch.eventType = QEvent::TouchUpdate;
        Message::TouchPoint point;
        point.state = c.first;
        touch.points = {point};
        Message::TouchEvent back;
        // An ASSERT because the next lines go through back.event, which is null after a refusal.
        ASSERT_EQ(c.second != 0, decode(payloadOf(touch), back));
        if (c.second != 0) {
            EXPECT_EQ(c.second, back.event->touchPoints().at(0).state());
        }
    }
}

// Hides the message type behind one signature, so that a single table can hold cases for different
// messages. The payload is copied because decode() frees what it is given, while the table keeps
// its own.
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
    // The copy is changed, and the unique_ptr frees the original. Five four-byte fields come
    // before the count, which fills bytes 20 to 23, so the low byte of the big-endian count is
    // byte 23.
    QByteArray listShort = *std::unique_ptr<QByteArray>(payloadOf(list));
    // Three items announced, two follow.
    listShort[23] = 3;
    const auto touch = decoderOf<Message::TouchEvent>();
    const auto combo = decoderOf<Message::RequestComboBoxPosition>();
    // Drag data needs its own decoder because a successful decode hands the caller a QMimeData to
    // delete. After a refusal the pointer must be null, and deleting null does nothing.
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
    // The large counts also catch arithmetic that wraps. 0x40000000 items of four bytes come to 0
    // in 32 bits, and 0x7FFFFFF0 added to the 18 bytes already read goes past the largest signed
    // 32-bit number.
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
    // The same list decodes with its count untouched, so the refusal above was due to the count
    // alone.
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
    // After the actions, 1 | 2 = 3, and the number of formats, each format gives the size of its
    // data, then its name, then the data with no length in front. "text/plain" is ten characters,
    // so its name announces 0x14 = 20 bytes.
    EXPECT_EQ(hex("00000017 00000003 00000002"
                  "00000002 00000014 0074006500780074002F0070006C00610069006E 6869"
                  "00000003 00000012 0074006500780074002F00680074006D006C 3C623E"),
              encoded(drag));

    Message::StartDragAndDrop back;
    ASSERT_TRUE(decode(payloadOf(drag), back));
    // The decoded QMimeData belongs to the receiver. On the sending side the message just points
    // at mime, which stays with the test.
    const std::unique_ptr<QMimeData> received(back.mimeData);
    ASSERT_TRUE(received);
    EXPECT_EQ(3, back.dropActions);
    EXPECT_EQ("hi", received->data("text/plain"));
    EXPECT_EQ("<b>", received->data("text/html"));
}

// The UTF-8 path that a one-image drag's encoding ends with.
QString imagePathOf(const QByteArray& bytes)
{
    // Takes a whole encoding, id included, and reads the fields in the order they were written.
    // The path's length comes before the format name, and the path is raw bytes without a prefix,
    // so it has to be read with readRawData.
    QDataStream stream(bytes);
    Message::setUpStream(stream);
    qint32 id = 0, actions = 0, count = 0, length = 0;
    QString format;
    stream >> id >> actions >> count >> length >> format;
    QByteArray path(length, '\0');
    stream.readRawData(path.data(), length);
    return QString::fromUtf8(path);
}

TEST(MessageTest, ADraggedImageTravelsAsTheFileItWasSavedTo)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 255));
    QMimeData mime;
    mime.setImageData(picture);
    Message::StartDragAndDrop drag;
    drag.mimeData = &mime;
    const QString folder = Message::StartDragAndDrop::dragImageFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_NE(QDir::cleanPath(QDir::tempPath()), QDir::cleanPath(folder));
    // The mask covers owner, group and others, so the folder must give its owner full access and
    // nobody else any.
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner,
              QFile::permissions(folder) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));

    // Encoding has a side effect: each call saves the image to a new file. The second call is
    // there to show that the names differ.
    const QByteArray first = encoded(drag);
    const QByteArray second = encoded(drag);
    const QString path = imagePathOf(first);
    EXPECT_EQ(folder, QFileInfo(path).absolutePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Folioset-dragdrop-"));
    EXPECT_TRUE(path.endsWith(".png"));
    // Each drag its own file, so nobody can lay a link in a known place.
    EXPECT_NE(path, imagePathOf(second));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(0, QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup));

    Message::StartDragAndDrop back;
    // Decoding loads the picture from the path and then deletes the file, so the same bytes cannot
    // give the image a second time.
    ASSERT_TRUE(decode(new QByteArray(first.mid(4)), back));
    const std::unique_ptr<QMimeData> received(back.mimeData);
    const QImage image = qvariant_cast<QImage>(received->imageData());
    ASSERT_EQ(QSize(3, 2), image.size());
    EXPECT_EQ(qRgba(10, 20, 30, 255), image.pixel(2, 1));
    // Read once and gone.
    EXPECT_FALSE(QFile::exists(path));
    // The second encoding is not decoded, so its file has to be removed by hand.
    QFile::remove(imagePathOf(second));
}

TEST(MessageTest, ADraggedImageIsLoadedOnlyFromTheRenderersOwnFile)
{
    const QString folder = Message::StartDragAndDrop::dragImageFolder();
    ASSERT_FALSE(folder.isEmpty());
    QTemporaryDir elsewhere;
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The stem has the prefix of a real drag image, so a path built from it is refused for its
    // folder, its ending or its being a link, not for its start.
    const QString stem = QString("Folioset-dragdrop-test%1").arg(QCoreApplication::applicationPid());
    const QString other = elsewhere.path() + "/" + stem + ".png";
    ASSERT_TRUE(picture.save(other, "PNG"));
    const QString link = folder + "/" + stem + "-link.png";
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(other, link));
    // A real PNG under a .txt name: the picture would load, so just the ending can be the ground
    // for refusing it.
    const QString otherName = folder + "/" + stem + ".txt";
    ASSERT_TRUE(picture.save(otherName, "PNG"));

    // The text begins with the right folder and then steps out of it, which a comparison of
    // prefixes alone would let through.
    const QString climbing = folder + "/../" + QFileInfo(elsewhere.path()).fileName() + "/" + stem + ".png";
    for (const QString& named : {other, link, otherName, climbing, stem + ".png"}) {
        SCOPED_TRACE(named.toStdString());
        const QByteArray utf8 = named.toUtf8();
        QByteArray payload;
        QDataStream stream(&payload, QIODevice::WriteOnly);
        Message::setUpStream(stream);
        // Written by hand in the layout of a one-format drag: one action, one format, the path's
        // length and the name under which QMimeData keeps an image. There is no message id, as
        // decoding starts after it.
        stream << qint32(1) << qint32(1) << qint32(utf8.size()) << QString("application/x-qt-image");
        stream.writeRawData(utf8.constData(), utf8.size());
        Message::StartDragAndDrop back;
        // A refused path does not fail the message. The drag arrives without its image.
        ASSERT_TRUE(decode(new QByteArray(payload), back));
        const std::unique_ptr<QMimeData> received(back.mimeData);
        EXPECT_FALSE(received->hasImage());
    }
    // Nothing it refused was removed.
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(otherName));
    QFile::remove(link);
    QFile::remove(otherName);
}

// Of the five bytes counted, the first four are the reply message's id, which is checked off and
// not handed on. What remains is the single byte 01, and four zero bytes are added after it.
TEST(MessageTest, AReplyIsReadBackAsItsFieldsAndFourZeroBytes)
{
    Message::SyncReply reply;
    ASSERT_TRUE(decode(new QByteArray(hex("0000001E 00000005 0000001E 01")), reply));
    EXPECT_EQ(30, reply.replyId);
    ASSERT_TRUE(reply.data);
    EXPECT_EQ(hex("01 00000000"), *reply.data);
    delete reply.data;

    Message::SyncReply empty;
    // Reply id 0 with count 0 is a valid reply meaning that nobody answered. It decodes, and data
    // stays null, so a caller has to test data before reading it.
    ASSERT_TRUE(decode(new QByteArray(hex("00000000 00000000")), empty));
    EXPECT_EQ(nullptr, empty.data);

    // Too short to hold the reply message's own id.
    Message::SyncReply shortReply;
    EXPECT_FALSE(decode(new QByteArray(hex("0000001E 00000003 000000")), shortReply));
    EXPECT_EQ(nullptr, shortReply.data);
}

} // namespace
