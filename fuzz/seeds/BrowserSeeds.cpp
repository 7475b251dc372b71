// Seeds of the browser channel's harness: frames written by its message
// records.
#include "SeedCorpus.h"

#include "Message.h"

#include <QMimeData>
#include <QStringList>

#include <string>

namespace {

using seeds::Bytes;
using seeds::Write;

// The frames each side sends, after the byte that picks how the harness
// cuts them.
void WriteBrowserFrames()
{
    using namespace Message;
    ResizeView resize;
    resize.width = 400;
    resize.height = 300;
    LoadUrl load;
    load.url = "example.org/page?q=1";
    load.proxyHostName = "proxy";
    load.proxyPort = 3128;
    MouseDown down;
    down.x = 10.5f;
    down.y = 20;
    KeyDown key;
    key.character = 'a';
    key.key = 0x41;
    TouchEvent touch;
    touch.eventType = 194;
    TouchPoint point;
    point.state = 0x11;
    // The same point is listed twice, so the frame carries a list with more than one entry.
    touch.points = {point, point};
    // The count form of std::string gives one zero byte. A bare "\0" literal would convert to an
    // empty string, and the first byte of the first frame would then be taken as the cutting
    // choice.
    Write("fuzz_browserframes", "to-renderer.bin",
          std::string(1, '\0') + Bytes(frame(resize) + frame(load) + frame(down) + frame(key) + frame(touch) +
                                        frame(ZoomFactor()) + frame(Shutdown())));

    UpdateBackingStore store;
    store.bufferName = "/tmp/WebkitBuffer.AbCdEf";
    store.capacityWidth = 519;
    store.capacityHeight = 389;
    UpdateView view;
    // The view names the buffer that the store announces, and the store's frame is written before
    // the view's.
    view.bufferName = store.bufferName;
    view.width = 400;
    view.height = 300;
    QMimeData mime;
    mime.setText("dragged words");
    mime.setHtml("<b>dragged</b>");
    StartDragAndDrop drag;
    // Only the address is kept here, so mime has to live until frame(drag) has been built.
    drag.mimeData = &mime;
    drag.dropActions = 1;
    RequestComboBoxPosition list;
    list.items = QStringList{"one", "two", "three"};
    JavaScriptPrompt prompt;
    prompt.message = "Name?";
    prompt.defaultValue = "Ada";
    Write("fuzz_browserframes", "to-plugin.bin",
          std::string(1, '\3') + Bytes(frame(store) + frame(view) + frame(drag) + frame(list) + frame(prompt) +
                                        frame(StillAlive())));

    // The answer is encoded first and then travels as the payload of a SyncReply, whose replyId
    // has to match the kind of answer inside.
    QByteArray confirm = encoded(JavaScriptConfirmResponse());
    SyncReply answered;
    answered.replyId = JavaScriptConfirmResponseID;
    answered.data = &confirm;
    // The last eight bytes are raw, not made by frame(). Their length is given because the leading
    // zero would otherwise end the literal at once.
    Write("fuzz_browserframes", "replies.bin",
          std::string(1, '\7') + Bytes(frame(answered) + frame(SyncReply()) + QByteArray("\0\0\0\4\0\0\0\0", 8)));
}


const seeds::SeedWriter registration(&WriteBrowserFrames);

} // namespace
