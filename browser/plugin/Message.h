// The messages that travel between the browser plug-in and a renderer
// process: their ids and one plain record per message. A record writes its
// id and then its fields (encode) and reads the fields back (decode); the
// frame reader has already taken the id off. Records with a fixed list of
// fields name them in fields(); the others encode themselves.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>
#include <tuple>
#include <vector>

class QMimeData;
class QTouchEvent;

namespace Message {

// Positive: ordinary messages; negative: synchronous requests; 5: the reply
// to a request. 0 is never sent, and 1 and 9 belong to no message.
enum MessageID : qint32
{
    UpdateViewID = 2,
    MouseDownID = 3,
    MouseUpID = 4,
    SyncReplyID = 5,
    MouseMoveID = 6,
    ResizeViewID = 7,
    UpdateBackingStoreID = 8,
    LoadUrlID = 10,
    UrlChangedID = 11,
    LoadStartedID = 12,
    LoadFinishedID = 13,
    LoadProgressID = 14,
    FocusID = 15,
    KeyDownID = 16,
    KeyUpID = 17,
    MouseWheelID = 18,
    PerformWebActionID = 19,
    OpenWebInspectorID = 20,
    SuspendPaintingID = 21,
    ComboBoxPositionID = 22,
    StartDragAndDropID = 23,
    FinishDragAndDropID = 24,
    ShutdownID = 25,
    StillAliveID = 26,
    CursorChangeID = 27,
    ActivateApplicationID = 28,
    JavaScriptAlertResponseID = 29,
    JavaScriptConfirmResponseID = 30,
    JavaScriptPromptResponseID = 31,
    DoubleClickID = 32,
    TouchEventID = 33,
    TranslateStringResponseID = 34,
    ZoomFactorID = 35,
    RequestComboBoxPositionID = -1,
    JavaScriptAlertID = -2,
    JavaScriptConfirmID = -3,
    JavaScriptPromptID = -4,
    TranslateStringID = -5
};

// A coordinate from the peer as whole pixels, cut toward zero; NaN gives 0
// and values beyond the int32 range stop at its ends.
qint32 wholePixels(double value);

// Every stream of the protocol, on both sides: one pinned format, so that
// a plug-in and a renderer built against different Qt versions still agree
// (big-endian, floating-point values as 8-byte doubles).
void setUpStream(QDataStream& stream);

// A record whose payload is the fixed list of fields its fields() ties.
template <class T, MessageID Id>
struct Record
{
    static constexpr MessageID id = Id;

    void encode(QDataStream& stream) const
    {
        stream << qint32(Id);
        std::apply([&stream](auto&... field) { static_cast<void>((stream << ... << field)); },
                   const_cast<T&>(static_cast<const T&>(*this)).fields());
    }
    void decode(QDataStream& stream)
    {
        std::apply([&stream](auto&... field) { static_cast<void>((stream >> ... >> field)); },
                   static_cast<T&>(*this).fields());
    }
};

// A record without payload.
template <MessageID Id>
struct EmptyRecord : Record<EmptyRecord<Id>, Id>
{
    std::tuple<> fields() { return {}; }
};

// ---- Plug-in to renderer ---------------------------------------------------

// A left-button event at (x, y) in page pixels, with Qt keyboard-modifier
// bits.
template <MessageID Id>
struct PointerMessage : Record<PointerMessage<Id>, Id>
{
    float x = 0;
    float y = 0;
    qint32 modifiers = 0;
    auto fields() { return std::tie(x, y, modifiers); }
};
typedef PointerMessage<MouseDownID> MouseDown;
typedef PointerMessage<MouseUpID> MouseUp;
typedef PointerMessage<MouseMoveID> MouseMove;

struct DoubleClick : Record<DoubleClick, DoubleClickID>
{
    float x = 0;
    float y = 0;
    auto fields() { return std::tie(x, y); }
};

struct MouseWheel : Record<MouseWheel, MouseWheelID>
{
    float x = 0;
    float y = 0;
    qint32 delta = 0;
    qint32 modifiers = 0;
    auto fields() { return std::tie(x, y, delta, modifiers); }
};

// The name is the plug-in's current buffer file, empty before it has one;
// it always travels as an empty text then, never as a null one.
struct ResizeView
{
    static constexpr MessageID id = ResizeViewID;
    QString bufferName = QString("");
    qint32 width = 0;
    qint32 height = 0;
    void encode(QDataStream& stream) const;
    void decode(QDataStream& stream);
};

// The proxy fields make a QNetworkProxy (type as QNetworkProxy::ProxyType).
struct LoadUrl : Record<LoadUrl, LoadUrlID>
{
    QString url;
    qint32 proxyType = 0;
    QString proxyHostName;
    qint32 proxyPort = 0;
    QString proxyUser;
    QString proxyPassword;
    auto fields() { return std::tie(url, proxyType, proxyHostName, proxyPort, proxyUser, proxyPassword); }
};

struct Focus : Record<Focus, FocusID>
{
    bool focused = false;
    auto fields() { return std::tie(focused); }
};

// character: the UTF-16 unit of the key's text (low 16 bits); modifiers:
// Qt keyboard-modifier bits; key: a Qt key code.
template <MessageID Id>
struct KeyMessage : Record<KeyMessage<Id>, Id>
{
    qint32 character = 0;
    qint32 modifiers = 0;
    qint32 key = 0;
    auto fields() { return std::tie(character, modifiers, key); }
};
typedef KeyMessage<KeyDownID> KeyDown;
typedef KeyMessage<KeyUpID> KeyUp;

// A QWebPage::WebAction value.
struct PerformWebAction : Record<PerformWebAction, PerformWebActionID>
{
    qint32 action = 0;
    auto fields() { return std::tie(action); }
};

struct OpenWebInspector : EmptyRecord<OpenWebInspectorID>
{
};

struct SuspendPainting : Record<SuspendPainting, SuspendPaintingID>
{
    bool suspend = false;
    auto fields() { return std::tie(suspend); }
};

struct FinishDragAndDrop : EmptyRecord<FinishDragAndDropID>
{
};
struct Shutdown : EmptyRecord<ShutdownID>
{
};

// One touch contact. The pressure does not travel.
struct TouchPoint
{
    qint32 state = 0;
    qint32 id = 0;
    float screenX = 0;
    float screenY = 0;
    float x = 0;
    float y = 0;
    float pressure = 0;
};

// The contacts of one phase; eventType is a QEvent touch type. The point
// count on the wire is always the number of points that follow. decode
// also builds the touch-screen event for the page (positions whole pixels,
// pressure 0), which goes with the message; a type that is not one of
// Qt's four touch types is refused, since the event would be read as
// whatever that type names, and so is a contact in none of Qt's four
// states (a primary-point bit 0x10 beside the state is dropped).
struct TouchEvent
{
    static constexpr MessageID id = TouchEventID;
    qint32 eventType = 0;
    std::vector<TouchPoint> points;
    std::shared_ptr<QTouchEvent> event;
    void encode(QDataStream& stream) const;
    void decode(QDataStream& stream);
};

struct ZoomFactor : Record<ZoomFactor, ZoomFactorID>
{
    float factor = 1;
    auto fields() { return std::tie(factor); }
};

// ---- Replies to the renderer's requests -----------------------------------

struct ComboBoxPosition : Record<ComboBoxPosition, ComboBoxPositionID>
{
    qint32 selectedIndex = 0;
    auto fields() { return std::tie(selectedIndex); }
};
struct JavaScriptAlertResponse : Record<JavaScriptAlertResponse, JavaScriptAlertResponseID>
{
    bool accepted = false;
    auto fields() { return std::tie(accepted); }
};
struct JavaScriptConfirmResponse : Record<JavaScriptConfirmResponse, JavaScriptConfirmResponseID>
{
    bool yes = false;
    auto fields() { return std::tie(yes); }
};
struct JavaScriptPromptResponse : Record<JavaScriptPromptResponse, JavaScriptPromptResponseID>
{
    QString text;
    bool ok = false;
    auto fields() { return std::tie(text, ok); }
};
struct TranslateStringResponse : Record<TranslateStringResponse, TranslateStringResponseID>
{
    QString translatedText;
    auto fields() { return std::tie(translatedText); }
};

// ---- Renderer to plug-in ---------------------------------------------------

struct UpdateView : Record<UpdateView, UpdateViewID>
{
    QString bufferName;
    qint32 x = 0;
    qint32 y = 0;
    qint32 width = 0;
    qint32 height = 0;
    auto fields() { return std::tie(bufferName, x, y, width, height); }
};

struct UpdateBackingStore : Record<UpdateBackingStore, UpdateBackingStoreID>
{
    QString bufferName;
    qint32 capacityWidth = 0;
    qint32 capacityHeight = 0;
    auto fields() { return std::tie(bufferName, capacityWidth, capacityHeight); }
};

struct UrlChanged : Record<UrlChanged, UrlChangedID>
{
    QString url;
    auto fields() { return std::tie(url); }
};

struct LoadStarted : EmptyRecord<LoadStartedID>
{
};
struct LoadFinished : Record<LoadFinished, LoadFinishedID>
{
    bool ok = false;
    auto fields() { return std::tie(ok); }
};
struct LoadProgress : Record<LoadProgress, LoadProgressID>
{
    qint32 percent = 0;
    auto fields() { return std::tie(percent); }
};

// The drag data, its Qt::DropActions and its number of formats. On the wire
// each format is its byte count, its MIME type and the bytes. An image
// without bytes of its own travels as the UTF-8 path of a PNG file of its
// own in the user's private temporary folder. The renderer neither keeps
// nor frees mimeData; decode makes a new one that whoever handles the
// message takes over.
struct StartDragAndDrop
{
    static constexpr MessageID id = StartDragAndDropID;
    QMimeData* mimeData = nullptr;
    qint32 dropActions = 0;
    qint32 formatCount = 0;
    void encode(QDataStream& stream) const;
    void decode(QDataStream& stream);

    // Where drag images are written: the user's private temporary folder
    // (empty when it cannot be had). decode loads an image only from a
    // file of ours there named like one, and removes it once loaded.
    static QString dragImageFolder();
    static bool isDragImageName(const QString& path);
};

struct StillAlive : EmptyRecord<StillAliveID>
{
};

// A Qt::CursorShape value.
struct CursorChange : Record<CursorChange, CursorChangeID>
{
    qint32 cursorShape = 0;
    auto fields() { return std::tie(cursorShape); }
};

struct ActivateApplication : Record<ActivateApplication, ActivateApplicationID>
{
    bool activate = true;
    auto fields() { return std::tie(activate); }
};

// ---- Synchronous requests (renderer to plug-in) ----------------------------

// A drop-down list of the page at this place; the item count on the wire is
// always the number of texts that follow.
struct RequestComboBoxPosition
{
    static constexpr MessageID id = RequestComboBoxPositionID;
    qint32 x = 0;
    qint32 y = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 currentIndex = 0;
    QStringList items;
    void encode(QDataStream& stream) const;
    void decode(QDataStream& stream);
};

struct JavaScriptAlert : Record<JavaScriptAlert, JavaScriptAlertID>
{
    QString message;
    auto fields() { return std::tie(message); }
};
struct JavaScriptConfirm : Record<JavaScriptConfirm, JavaScriptConfirmID>
{
    QString message;
    auto fields() { return std::tie(message); }
};
struct JavaScriptPrompt : Record<JavaScriptPrompt, JavaScriptPromptID>
{
    QString message;
    QString defaultValue;
    auto fields() { return std::tie(message, defaultValue); }
};
struct TranslateString : Record<TranslateString, TranslateStringID>
{
    QString text;
    auto fields() { return std::tie(text); }
};

// ---- The reply frame -------------------------------------------------------

// What a synchronous handler fills in: the reply's id (0 until filled) and
// the reply message encoded with its id first (null until filled; whoever
// writes the reply frame frees it). Read back from a frame, data holds the
// reply's fields without its id, followed by four zero bytes.
struct SyncReply
{
    static constexpr MessageID id = SyncReplyID;
    qint32 replyId = 0;
    QByteArray* data = nullptr;
    void encode(QDataStream& stream) const;
    void decode(QDataStream& stream);
};

// A record the plug-in keeps for itself; it never travels and has no id.
struct DidResizeView
{
};

// What encode writes: the message's id, then its fields.
template <class T>
QByteArray encoded(const T& message)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::ReadWrite);
    setUpStream(stream);
    message.encode(stream);
    return bytes;
}

// The whole frame for a message: the length, then what encode writes.
template <class T>
QByteArray frame(const T& message)
{
    QByteArray bytes = encoded(message);
    QByteArray length;
    {
        QDataStream stream(&length, QIODevice::ReadWrite);
        setUpStream(stream);
        stream << qint32(bytes.size());
    }
    return bytes.prepend(length);
}

// Lets the blocking queued request signal of a connection carry the reply
// across threads.
void registerMetaTypes();

} // namespace Message

Q_DECLARE_METATYPE(Message::SyncReply)
