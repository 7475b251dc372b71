// The browser channel as a peer's bytes reach it: the frame reader cuts
// them into frames, cut into pieces at places the input's first byte picks,
// and every frame's payload is decoded as the message its id names (both
// directions, requests and replies). The pieces must give the same frames
// as the whole. The first eight bytes also serve as the shared page
// buffer's header, read the way the plug-in reads it. Nothing may be opened
// outside the temporary folder. Touch messages also build their events.
#include "FuzzSupport.h"

#include "FrameReader.h"
#include "MemoryMappedFile.h"
#include "Message.h"
#include "MessageHandler.h"

#include <QByteArray>
#include <QMimeData>
#include <QSystemSemaphore>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string temporary;
MemoryMappedFile* buffer = nullptr;
QSystemSemaphore* semaphore = nullptr;
constexpr unsigned kBufferSize = 8 + 4 * 64 * 64;

typedef std::function<void(QByteArray*)> Decoder;

template <class T>
Decoder decoderOf()
{
    return [](QByteArray* payload) {
        T message;
        Message::decodePayload(payload, message);
    };
}

const std::map<qint32, Decoder>& decoders()
{
    using namespace Message;
    static const std::map<qint32, Decoder> table = {
        {UpdateViewID, decoderOf<UpdateView>()},
        {MouseDownID, decoderOf<MouseDown>()},
        {MouseUpID, decoderOf<MouseUp>()},
        {MouseMoveID, decoderOf<MouseMove>()},
        {ResizeViewID, decoderOf<ResizeView>()},
        {UpdateBackingStoreID, decoderOf<UpdateBackingStore>()},
        {LoadUrlID, decoderOf<LoadUrl>()},
        {UrlChangedID, decoderOf<UrlChanged>()},
        {LoadStartedID, decoderOf<LoadStarted>()},
        {LoadFinishedID, decoderOf<LoadFinished>()},
        {LoadProgressID, decoderOf<LoadProgress>()},
        {FocusID, decoderOf<Focus>()},
        {KeyDownID, decoderOf<KeyDown>()},
        {KeyUpID, decoderOf<KeyUp>()},
        {MouseWheelID, decoderOf<MouseWheel>()},
        {PerformWebActionID, decoderOf<PerformWebAction>()},
        {OpenWebInspectorID, decoderOf<OpenWebInspector>()},
        {SuspendPaintingID, decoderOf<SuspendPainting>()},
        {ComboBoxPositionID, decoderOf<ComboBoxPosition>()},
        {StartDragAndDropID,
         [](QByteArray* payload) {
             StartDragAndDrop drag;
             Message::decodePayload(payload, drag);
             delete drag.mimeData;
         }},
        {FinishDragAndDropID, decoderOf<FinishDragAndDrop>()},
        {ShutdownID, decoderOf<Shutdown>()},
        {StillAliveID, decoderOf<StillAlive>()},
        {CursorChangeID, decoderOf<CursorChange>()},
        {ActivateApplicationID, decoderOf<ActivateApplication>()},
        {JavaScriptAlertResponseID, decoderOf<JavaScriptAlertResponse>()},
        {JavaScriptConfirmResponseID, decoderOf<JavaScriptConfirmResponse>()},
        {JavaScriptPromptResponseID, decoderOf<JavaScriptPromptResponse>()},
        {DoubleClickID, decoderOf<DoubleClick>()},
        {TouchEventID, decoderOf<TouchEvent>()},
        {TranslateStringResponseID, decoderOf<TranslateStringResponse>()},
        {ZoomFactorID, decoderOf<ZoomFactor>()},
        {RequestComboBoxPositionID, decoderOf<RequestComboBoxPosition>()},
        {JavaScriptAlertID, decoderOf<JavaScriptAlert>()},
        {JavaScriptConfirmID, decoderOf<JavaScriptConfirm>()},
        {JavaScriptPromptID, decoderOf<JavaScriptPrompt>()},
        {TranslateStringID, decoderOf<TranslateString>()},
    };
    return table;
}

typedef std::vector<std::pair<qint32, QByteArray>> Frames;

void drain(FrameReader& reader, Frames& frames)
{
    qint32 id = 0;
    QByteArray payload;
    while (reader.next(id, payload) == FrameReader::FrameReady)
        frames.emplace_back(id, payload);
}

void decodeReply(const QByteArray& payload)
{
    Message::SyncReply reply;
    const bool decoded = Message::decodePayload(new QByteArray(payload), reply);
    FuzzSupport::Check(decoded, "a reply frame the reader passed does not decode");
    if (reply.data) {
        // The fields and four zero bytes: n − 4 + 4.
        FuzzSupport::Check(reply.data->size() == payload.size() - 8, "a reply's data has the wrong size");
        delete reply.data;
    }
}

void readHeader(const uint8_t* data, size_t size)
{
    if (size < 8 || !buffer->data())
        return;
    memcpy(buffer->data(), data, 8);
    qint32 header[2];
    memcpy(header, data, 8);
    const QImage image = buffer->readImage(*semaphore);
    if (image.isNull())
        return;
    FuzzSupport::Check(image.width() == header[0] && image.height() == header[1],
                       "the image is not the size its header gives");
    FuzzSupport::Check(8 + 4ull * image.width() * image.height() <= kBufferSize,
                       "an image larger than the mapping was read");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    // The buffers live in the temporary folder, and only there.
    temporary = FuzzSupport::MakeTempFolder("fuzz-browserframes");
    setenv("TMPDIR", temporary.c_str(), 1);
    // The user's private folder, where drag images are looked for, is found
    // once (its look-up reads the user database).
    Message::StartDragAndDrop::dragImageFolder();
    semaphore = new QSystemSemaphore("fuzz-browserframes", 1, QSystemSemaphore::Create);
    MemoryMappedFile* created = MemoryMappedFile::mapMemory(kBufferSize);
    buffer = MemoryMappedFile::mapMemory(created->name(), kBufferSize);
    delete created;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::OutsideAccessWatch watch({temporary + "/"});
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    const int piece = 1 + data[0] % 13;

    FrameReader whole;
    whole.append(bytes);
    Frames expected;
    drain(whole, expected);

    FrameReader pieces;
    Frames frames;
    for (int at = 0; at < bytes.size(); at += piece) {
        pieces.append(bytes.mid(at, piece));
        drain(pieces, frames);
    }
    FuzzSupport::Check(frames == expected, "frames cut into pieces differ from the whole");
    FuzzSupport::Check(pieces.isMalformed() == whole.isMalformed(), "pieces and whole disagree on malformed input");

    for (const auto& frame : expected) {
        FuzzSupport::Check(frame.first != 0, "a frame with id 0 was handed on");
        if (frame.first == Message::SyncReplyID) {
            decodeReply(frame.second);
            continue;
        }
        const auto decoder = decoders().find(frame.first);
        if (decoder != decoders().end())
            decoder->second(new QByteArray(frame.second));
    }
    readHeader(data, size);
    return 0;
}
