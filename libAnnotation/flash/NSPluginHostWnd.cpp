/*
 * Runs one plug-in instance as a browser would: creates and sizes it, feeds it files and script
 * results as streams, calls its scriptable object and passes its commands to the container. The
 * plug-in's entry points are reached through the host's table, while painting, input and timers
 * are left to m_impl. URL requests are queued and served later by newStream, which leads the
 * plug-in through newstream, write, destroystream and urlnotify. Scripts reach the window through
 * "FSKObj", one page object shared by the windows, whose reserved slot points at one of them.
 */
#include "NSPluginHostWnd.h"

#include <jsapi.h>
#include <js/Class.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QUrl>
#include <cstring>
#include <string>

#include "IFlashParent.h"
#include "MimeType.h"
#include "NPBrowserFunctions.h"
#include "NPScriptObject.h"
#include "NSPluginHostCtrl.h"
#include "NSPluginHostWndImpl.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "url.h"

int CAutoFSCommandDelayPreventer::s_count = 0;

namespace {

// What the stream record gives as the data's length, whatever it is.
const uint32_t kStreamEnd = 9869;
// The most of a file that goes to the plug-in in one write, even when it offers to take more.
const int kFileChunk = 1024;

// --- The page's "FSKObj" ----------------------------------------------------

const JSClassOps kFSKObjOps = {};
// The one reserved slot holds an NSPluginHostWnd pointer, or undefined while no window is
// attached.
const JSClass kFSKObjClass = {"FSKObj", JSCLASS_HAS_RESERVED_SLOTS(1), &kFSKObjOps, nullptr, nullptr, nullptr};

// The window a call on "FSKObj" is for: the one whose instance runs the
// script, else the one that asked last; null for an object of no window.
NSPluginHostWnd* CalledWindow(const JS::CallArgs& args)
{
    if (!args.thisv().isObject())
        return nullptr;
    JSObject* self = &args.thisv().toObject();
    // A script can call these functions on any object, and only one of this class has the slot
    // that is read next.
    if (JS::GetClass(self) != &kFSKObjClass)
        return nullptr;
    JS::Value slot = JS::GetReservedSlot(self, 0);
    if (slot.isUndefined())
        return nullptr;
    // The windows share one FSKObj, so the slot alone could name another movie's window; the
    // instance whose script is running is therefore preferred.
    if (NPP calling = CScriptCallingInstance::Current())
        if (INSPluginHostWnd* window = HostWindowOf(calling))
            if (NSPluginHostWnd* host = dynamic_cast<NSPluginHostWnd*>(window))
                return host;
    return static_cast<NSPluginHostWnd*>(slot.toPrivate());
}

bool ReportFailure(JSContext* context, int line)
{
    // With an error pending, false makes the call throw in the calling script.
    JS_ReportErrorASCII(context, "%s:%d", __FILE__, line);
    return false;
}

bool ArgumentText(JSContext* context, JS::HandleValue value, CAtlStringA& text)
{
    // ToString and the encoding can start a garbage collection, so the string is rooted. A missing
    // argument arrives as undefined: fscommand("quit") passes the text "undefined" as its
    // arguments.
    JS::RootedString string(context, JS::ToString(context, value));
    if (!string)
        return false;
    JS::UniqueChars bytes = JS_EncodeStringToUTF8(context, string);
    if (!bytes)
        return false;
    text = CAtlStringA(bytes.get());
    return true;
}

bool FSKObjReady(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    NSPluginHostWnd* window = CalledWindow(args);
    if (!window)
        return false;
    window->pluginready();
    args.rval().setUndefined();
    return true;
}

bool FSKObjCommand(JSContext* context, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    NSPluginHostWnd* window = CalledWindow(args);
    if (!window)
        return false;
    CAtlStringA command;
    CAtlStringA arguments;
    if (!ArgumentText(context, args.get(0), command) || !ArgumentText(context, args.get(1), arguments))
        return ReportFailure(context, __LINE__);
    window->fscommand(command, arguments);
    args.rval().setUndefined();
    return true;
}

bool FSKObjConstruct(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// Both command names lead to the same function. The 2 is the length that scripts see; it does not
// force two arguments.
const JSFunctionSpec kFSKObjFunctions[] = {JS_FN("ready", FSKObjReady, 0, 0),
                                           JS_FN("fscommand", FSKObjCommand, 2, 0),
                                           JS_FN("_DoFSCommand", FSKObjCommand, 2, 0), JS_FS_END};

// --- Files the movie may read ---------------------------------------------------

bool IsInside(const QString& path, const QString& folder)
{
    // path must already be canonical. For a folder that is not set or does not exist the answer is
    // false; going on with an empty root would let every absolute path pass.
    if (folder.isEmpty())
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    // The closing slash keeps a sibling out: with root /tmp/a, the path /tmp/ab/x.xml does not
    // start with /tmp/a/.
    return path.startsWith(root.endsWith('/') ? root : root + '/');
}

// Feeds bytes to the plug-in, as much as it says it takes at a time and at
// most limit; false when it lacks the entries.
template <typename Next>
bool Feed(const NPPluginFuncs& funcs, NPP npp, NPStream* stream, int limit, Next next)
{
    if (!funcs.writeready || !funcs.write)
        return false;
    int32_t offset = 0;
    while (true) {
        // Seen as unsigned, a negative answer becomes a huge number, so limit applies. A 2500-byte
        // file with limit 1024 and a willing plug-in goes out as 1024, 1024 and 452 bytes at
        // offsets 0, 1024 and 2048; the next, empty chunk ends the loop.
        uint32_t ready = static_cast<uint32_t>(funcs.writeready(npp, stream));
        const int wanted = static_cast<int>(std::min<uint32_t>(ready, static_cast<uint32_t>(limit)));
        QByteArray chunk = next(wanted);
        if (chunk.isEmpty())
            return true;
        funcs.write(npp, stream, offset, chunk.size(), chunk.data());
        offset += chunk.size();
    }
}

} // namespace

QString NSPluginHostWnd::ServedFilePath(QString const& url, QString const& folder, QString const& workingFolder)
{
    QString target = url;
    if (url.left(4) == QLatin1String("file"))
        target = QString::fromUtf16(reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(
            Tallix::Url::PathFromFileUrl(reinterpret_cast<const unsigned short*>(url.utf16())))));
    if (target.isEmpty())
        return QString();
    // Tried first as it stands, then below the movie's folder, so both absolute paths and names
    // relative to the movie are found.
    const QStringList candidates{target, folder + "/" + target};
    for (const QString& candidate : candidates) {
        QFileInfo info(candidate);
        if (!info.isFile())
            continue;
        // Compared in canonical form, with links and ".." resolved. With folder /tmp/m, an
        // existing ../b.xml becomes /tmp/b.xml, which lies outside and is served only if
        // workingFolder contains it.
        const QString path = info.canonicalFilePath();
        if (IsInside(path, folder) || IsInside(path, workingFolder))
            return path;
    }
    return QString();
}

// m_mimeType is read through m_host, so the class must keep m_host declared before it: members are
// initialised in order of declaration. The bounds are not used here; CreatePluginInstance gets
// them.
NSPluginHostWnd::NSPluginHostWnd(RectF, QString const& folder, QString const& url, IAppWindowInformation* window,
                                 IFlashParent* container)
    : m_host(NSPluginHostCtrl::Instance()),
      m_impl(nullptr),
      m_container(container),
      m_url(url),
      m_folder(folder),
      m_mimeType(m_host->GetMimeType()),
      m_scriptable(nullptr),
      m_windowless(true),
      m_transparent(false),
      m_supportsXEmbed(true),
      m_supportsCoreGraphics(false),
      m_paused(false),
      m_appWindow(window),
      m_x(0),
      m_y(0),
      m_width(0),
      m_height(0),
      m_scale(1),
      m_visible(0, 0, 0, 0)
{
    m_npp.pdata = nullptr;
    // ndata is a void pointer, so the cast decides which address is stored. Code that reads it
    // back has to cast to INSPluginHostWnd, not to this class.
    m_npp.ndata = static_cast<INSPluginHostWnd*>(this);
    std::memset(&m_window, 0, sizeof m_window);
    m_impl = new NSPluginHostWndImpl(this);
}

NSPluginHostWnd::~NSPluginHostWnd()
{
    // The object belongs to the instance, so its reference goes before the instance does.
    // DestroyPluginInstance and ForgetScriptObject both go through m_host, which is therefore
    // cleared only afterwards. Requests still waiting are dropped without a notification.
    if (m_scriptable) {
        NPN_ReleaseObject(m_scriptable);
        m_scriptable = nullptr;
    }
    DestroyPluginInstance();
    for (NSPluginStreamRequest* request : m_requests)
        delete request;
    m_requests.clear();
    ForgetScriptObject();
    m_container = nullptr;
    m_host = nullptr;
    m_impl->Detach();
    delete m_impl;
    m_impl = nullptr;
}

NPPluginFuncs NSPluginHostWnd::Funcs() const
{
    // Fetched anew for each use, so that once the plug-in has been unloaded its entries read as
    // null and the callers' checks stop them.
    if (m_host)
        return m_host->GetNPPluginFuncs();
    NPPluginFuncs none;
    std::memset(&none, 0, sizeof none);
    return none;
}

NPError NSPluginHostWnd::CreatePluginInstance(RectF bounds)
{
    m_npp.ndata = static_cast<INSPluginHostWnd*>(this);
    m_npp.pdata = nullptr;
    const NPPluginFuncs funcs = Funcs();
    if (!funcs.newp)
        return NPERR_INVALID_FUNCTABLE_ERROR;
    const std::string type = m_mimeType ? m_mimeType : "";
    const std::string source = m_url.toUtf8().toStdString();
    // names and values pair up by position; a new pair also needs the 9s below raised, in the
    // arrays, the loop and the call.
    const std::string names[] = {"SRC",   "WIDTH",           "HEIGHT", "TYPE",   "allowScriptAccess",
                                 "align", "allowFullScreen", "scale",  "wmode"};
    const std::string values[] = {source, "100%", "100%", type, "always", "middle", "true", "default", "opaque"};
    // newp takes pointers to writable characters, so it gets copies. They last only until this
    // method returns.
    std::string nameCopies[9];
    std::string valueCopies[9];
    char* argn[9];
    char* argv[9];
    for (int i = 0; i < 9; ++i) {
        nameCopies[i] = names[i];
        valueCopies[i] = values[i];
        argn[i] = &nameCopies[i][0];
        argv[i] = &valueCopies[i][0];
    }
    std::string mime = type;
    const NPError result = funcs.newp(&mime[0], &m_npp, NP_EMBED, 9, argn, argv, nullptr);
    if (result != NPERR_NO_ERROR)
        return result;
    // Sizing follows newp, as before it there is no instance to give a window to. An error from
    // here also counts as a failed start.
    return SizeToFitPluginInstance(bounds);
}

NPError NSPluginHostWnd::SizeToFitPluginInstance(RectF rect)
{
    return m_impl->SizeToFitPluginInstance(rect);
}

void NSPluginHostWnd::ResizeInternalFlashControlToScreenPixels(RectF rect)
{
    // Only the size is taken from rect; the position remains the one that scrolling has produced.
    SizeToFitPluginInstance(RectF(m_x, m_y, rect.Width, rect.Height));
    m_width = rect.Width;
    m_height = rect.Height;
}

NPError NSPluginHostWnd::SetWindow(NPWindow window)
{
    // The plug-in receives the address of the member, which outlives this call, unlike the
    // parameter.
    m_window = window;
    const NPPluginFuncs funcs = Funcs();
    if (!funcs.setwindow)
        return NPERR_INVALID_FUNCTABLE_ERROR;
    return funcs.setwindow(&m_npp, &m_window);
}

void NSPluginHostWnd::OnVisibleDocumentChanged(CRect visible)
{
    // Only the upper left corner counts; a change of size alone is ignored.
    if (visible.left == m_visible.left && visible.top == m_visible.top)
        return;
    // The picture moves against the scrolling: when visible.left goes from 0 to 30, m_x goes from
    // 0 to -30.
    m_x += float(m_visible.left - visible.left);
    m_y += float(m_visible.top - visible.top);
    SizeToFitPluginInstance(RectF(m_x, m_y, m_width, m_height));
    m_visible = visible;
}

void NSPluginHostWnd::DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const& gc, RectF destination,
                                             unsigned long colour)
{
    m_impl->RequestPaint();
    // Handed to m_impl because IsPixelTransparent later compares with the colour held there.
    m_impl->SetTransparencyColour(colour);
    QImage picture = m_impl->CopyPixmap();
    if (picture.isNull() || !gc)
        return;
    if (m_container && m_container->isTransparent()) {
        // The loop below reads each line as 32-bit pixels and needs an alpha byte to clear, which
        // this format provides.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        // colour has red in the lowest byte, QRgb has blue there: 0x332211 gives red 0x11, green
        // 0x22 and blue 0x33, so key is 0xFF112233. The comparison leaves the alpha byte out, and
        // a matching pixel becomes fully transparent.
        const QRgb key = qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
        for (int y = 0; y < picture.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                    line[x] = 0;
        }
    }
    boost::shared_ptr<SDBitmap> bitmap = SDBitmap::FromPixmap(QPixmap::fromImage(picture));
    gc->DrawImage(bitmap, destination);
}

boost::shared_ptr<SDBitmap> NSPluginHostWnd::GetFlashSnapshotAsSDBitmapPtr()
{
    // Copies the picture as it stands, without asking for a repaint or taking out the transparent
    // colour.
    QImage picture = m_impl->CopyPixmap();
    if (picture.isNull())
        return boost::shared_ptr<SDBitmap>();
    return SDBitmap::FromPixmap(QPixmap::fromImage(picture));
}

bool NSPluginHostWnd::IsPixelTransparent(PointF point)
{
    if (!m_container || !m_container->isTransparent())
        return false;
    unsigned long colour = 0;
    // A point for which no pixel can be read counts as opaque.
    if (!m_impl->PixelAt(int(point.X), int(point.Y), colour))
        return false;
    return colour == (m_impl->TransparencyColour() & 0xFFFFFF);
}

bool NSPluginHostWnd::OnFlashWindowMessage(unsigned int message, unsigned int wParam, long lParam)
{
    // Two 16-bit values are packed in lParam: 0x00140032 gives low 50 and high 20.
    const int low = int(lParam & 0xFFFF);
    const int high = int((lParam >> 16) & 0xFFFF);
    return m_impl->SendInputEvent(message, wParam, low, high);
}

bool NSPluginHostWnd::sendFakeEvent(void* event)
{
    // No event counts as handled, whereas a plug-in without an event entry gives false.
    if (!event)
        return true;
    const NPPluginFuncs funcs = Funcs();
    if (!funcs.event)
        return false;
    return funcs.event(&m_npp, event) != 0;
}

void NSPluginHostWnd::InvalidateFlash(tagRECT& rect)
{
    if (m_container)
        m_container->InvalidateFlash(rect);
}

void NSPluginHostWnd::ForceRedrawRect(NPRect* rect)
{
    // While paused, the plug-in's redraw requests go no further than this.
    if (m_paused || !rect)
        return;
    tagRECT area;
    // Copied field by field, since NPRect starts with top and tagRECT with left.
    area.left = rect->left;
    area.top = rect->top;
    area.right = rect->right;
    area.bottom = rect->bottom;
    InvalidateFlash(area);
}

void* NSPluginHostWnd::GetDisplay()
{
    return m_impl ? m_impl->XDisplay() : nullptr;
}

NPError NSPluginHostWnd::DestroyPluginInstance()
{
    const NPPluginFuncs funcs = Funcs();
    // A table without the entry, as after a failed load, counts as success.
    if (!funcs.destroy)
        return NPERR_NO_ERROR;
    NPSavedData* saved = nullptr;
    const NPError result = funcs.destroy(&m_npp, &saved);
    if (saved) {
        // Both came from our allocator; nothing keeps the saved data.
        if (saved->buf)
            NPN_MemFree(saved->buf);
        NPN_MemFree(saved);
    }
    return result;
}

// --- Streams ---------------------------------------------------------------------

void NSPluginHostWnd::requestURL(const char* url, const char*, void* notifyData, bool)
{
    if (!url)
        return;
    const QString text = QUrl(QString::fromLatin1(url)).toString();
    // Queued for the timer rather than served here: newStream calls into the plug-in, which may
    // still be inside the call that made this request.
    NSPluginStreamRequest* request = new NSPluginStreamRequest{notifyData, text};
    m_impl->AddRequest(request);
    StartStreamRequestTimer(request);
}

void NSPluginHostWnd::StartStreamRequestTimer(NSPluginStreamRequest*)
{
    m_impl->StartStreamRequestTimer();
}

void NSPluginHostWnd::AddNewRequest(NSPluginStreamRequest* request)
{
    // m_requests owns its entries; they are deleted after being served or by the destructor.
    m_requests.push_back(request);
}

void NSPluginHostWnd::StreamRequestTimerFired()
{
    // Taken out first: serving may queue more.
    std::vector<NSPluginStreamRequest*> serving;
    serving.swap(m_requests);
    for (NSPluginStreamRequest* request : serving) {
        newStream(request->url, request->notifyData);
        delete request;
    }
}

NPError NSPluginHostWnd::newStream(QString const& url, void* notifyData)
{
    if (!m_host)
        return NPERR_GENERIC_ERROR;
    const NPPluginFuncs funcs = Funcs();
    // stream.url points into these bytes and urlnotify gets them too, so they must live until the
    // last call to the plug-in below.
    const QByteArray urlBytes = url.toUtf8();
    NPStream stream;
    std::memset(&stream, 0, sizeof stream);
    stream.ndata = static_cast<INSPluginHostWnd*>(this);
    stream.url = urlBytes.constData();
    stream.end = kStreamEnd;
    stream.notifyData = notifyData;
    uint16_t streamType = NP_NORMAL;
    // answer is the plug-in's reply to newstream and goes back to the caller; failed tells whether
    // the data got through and only affects the reason. A missing file thus ends the stream with
    // NPRES_USER_BREAK while the caller may still get 0.
    NPError answer = NPERR_GENERIC_ERROR;
    bool failed = false;

    if (url.left(10) != QLatin1String("javascript")) {
        QByteArray type;
        const int dot = url.lastIndexOf('.');
        // The type comes from the text after the last dot, so movie.swf is looked up as swf.
        // Without a dot after the first character the plug-in gets null for the type.
        if (dot >= 1) {
            QString extension = url.mid(dot + 1);
            type = MimeType::getMimeTypeForExtension(extension);
        }
        if (!funcs.newstream) {
            failed = true;
        } else {
            // The plug-in is offered the stream before the file is looked for, so a missing file
            // still reaches it as a stream that breaks off.
            answer = funcs.newstream(&m_npp, type.isEmpty() ? nullptr : type.data(), &stream, true, &streamType);
            const QString path = ServedFilePath(url, m_folder, m_workingFolder);
            QFile file(path);
            if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
                failed = true;
            } else if (answer != NPERR_NO_ERROR) {
                failed = true;
            } else {
                failed = !Feed(funcs, &m_npp, &stream, kFileChunk, [&file](int wanted) {
                    return wanted > 0 ? file.read(wanted) : QByteArray();
                });
                file.close();
                answer = NPERR_NO_ERROR;
            }
        }
    } else {
        QByteArray text;
        if (url.startsWith(QLatin1String("javascript:top.location")) ||
            url.startsWith(QLatin1String("javascript:window.location"))) {
            // These two are answered without running a script: the reply is the folder, a slash
            // and the url itself, so with folder /m it starts with /m/javascript:.
            text = (m_folder + "/" + url).toUtf8();
        } else {
            // Cleared again only if the script yields a string; a number, for instance, counts as
            // failure.
            failed = true;
            JSContext* context = GetGlobalContext();
            if (context && GetGlobalObject()) {
                JS::RootedObject global(context, GetGlobalObject());
                NPObject* page = NPN_CreateScriptObject(nullptr, global, context);
                // The whole url is passed on, scheme included; JavaScript can read a leading
                // javascript: as a label.
                NPString script = {urlBytes.constData(), uint32_t(urlBytes.size())};
                NPVariant value;
                value.type = NPVariantType_Void;
                if (AsScriptObject(page) && EvaluateScript(AsScriptObject(page), script, &value) &&
                    value.type == NPVariantType_String) {
                    // Copied, because value is released below while text is still to be sent.
                    text = QByteArray(value.value.stringValue.UTF8Characters,
                                      int(value.value.stringValue.UTF8Length));
                    failed = false;
                }
                NPN_ReleaseVariantValue(&value);
                if (page)
                    NPN_ReleaseObject(page);
            }
        }
        if (!funcs.newstream) {
            failed = true;
        } else {
            char plain[] = "text/plain";
            // Offered even after a failed script, so that the plug-in sees the stream end with
            // NPRES_USER_BREAK.
            answer = funcs.newstream(&m_npp, plain, &stream, true, &streamType);
            if (answer == NPERR_NO_ERROR && !failed) {
                int position = 0;
                // With the text's length as the limit, the whole text goes out in one write if the
                // plug-in takes that much.
                failed = !Feed(funcs, &m_npp, &stream, text.size(), [&text, &position](int wanted) {
                    QByteArray chunk = text.mid(position, wanted);
                    position += chunk.size();
                    return chunk;
                });
            }
        }
    }

    if (!funcs.destroystream)
        return NPERR_INVALID_FUNCTABLE_ERROR;
    const NPReason reason = (failed || answer != NPERR_NO_ERROR) ? NPReason(NPRES_USER_BREAK) : NPReason(NPRES_DONE);
    funcs.destroystream(&m_npp, &stream, reason);
    // Only a request that brought notifyData is notified; the movie itself, which LoadFlashMovie
    // starts with null, is not.
    if (notifyData && funcs.urlnotify)
        funcs.urlnotify(&m_npp, urlBytes.constData(), reason, notifyData);
    return answer;
}

// --- Scripting ---------------------------------------------------------------------

bool NSPluginHostWnd::GetScriptableObject()
{
    // Asked for once and then kept. The plug-in hands the object over with a reference added,
    // which the destructor releases.
    if (m_scriptable)
        return true;
    const NPPluginFuncs funcs = Funcs();
    if (!funcs.getvalue)
        return false;
    NPObject* object = nullptr;
    if (funcs.getvalue(&m_npp, NPPVpluginScriptableNPObject, &object) != NPERR_NO_ERROR || !object)
        return false;
    m_scriptable = object;
    return true;
}

bool NSPluginHostWnd::SendFlashCommand(const char* method, NPVariant* result)
{
    NPIdentifier name = NPN_GetStringIdentifier(method);
    if (!GetScriptableObject())
        return false;
    if (!NPN_HasMethod(&m_npp, m_scriptable, name)) {
        // An unknown method is a success with a void result; false is left for a missing object or
        // a failed call.
        result->type = NPVariantType_Void;
        result->value.objectValue = nullptr;
        return true;
    }
    return NPN_Invoke(&m_npp, m_scriptable, name, nullptr, 0, result);
}

HRESULT NSPluginHostWnd::SetVariable(int playerId, CAtlString name, CAtlString value)
{
    // A value containing OnSetState goes to the delay timer, unless one is already held; in that
    // case it goes to the player directly, as other values do.
    if (value.Find(L"OnSetState") >= 0 && !m_impl->HasHeldVariable())
        return initSetVariableDelayTimer(playerId, name, value) ? 0 : 1;
    if (value.IsEmpty())
        return 1;
    if (!GetScriptableObject())
        return 1;
    const QByteArray nameBytes = QString(name).toUtf8();
    const QByteArray valueBytes = QString(value).toUtf8();
    NPVariant args[2];
    NPString nameText = {nameBytes.constData(), uint32_t(nameBytes.size())};
    NPString valueText = {valueBytes.constData(), uint32_t(valueBytes.size())};
    // Each variant gets its own copy of the text, hence the two releases after the call. result is
    // released only if the call succeeded and filled it.
    NPN_InitializeVariantWithStringCopy(&args[0], &nameText);
    NPN_InitializeVariantWithStringCopy(&args[1], &valueText);
    NPVariant result;
    result.type = NPVariantType_Void;
    const bool ok = NPN_Invoke(&m_npp, m_scriptable, NPN_GetStringIdentifier("SetVariable"), args, 2, &result);
    NPN_ReleaseVariantValue(&args[0]);
    NPN_ReleaseVariantValue(&args[1]);
    if (ok)
        NPN_ReleaseVariantValue(&result);
    return ok ? 0 : 1;
}

bool NSPluginHostWnd::initSetVariableDelayTimer(int playerId, CAtlString name, CAtlString value)
{
    return m_impl->InitSetVariableDelayTimer(playerId, name, value);
}

void NSPluginHostWnd::pluginready()
{
    // The container is initialised only once the scriptable object can be had, since SetVariable
    // depends on it.
    if (!GetScriptableObject())
        return;
    if (m_container)
        m_container->InitializeEnhancedFlash();
}

void NSPluginHostWnd::fscommand(CAtlStringA command, CAtlStringA arguments)
{
    // A command normally goes to m_impl's queue; while the delay is prevented, the container
    // handles it before the script's call returns.
    if (CAutoFSCommandDelayPreventer::IsDelayPrevented())
        FSCommandHandler(command, arguments);
    else
        m_impl->QueueFSCommand(command, arguments);
}

void NSPluginHostWnd::FSCommandHandler(CAtlStringA const& command, CAtlStringA const& arguments)
{
    if (m_container)
        m_container->FSCommandHandler(command, arguments);
}

void NSPluginHostWnd::NSPluginHostWndWrapperObject(JSContext* context, JS::HandleObject global)
{
    if (!context || !global)
        return;
    JSAutoRealm realm(context, global);
    JS::RootedValue existing(context);
    JS::RootedObject object(context);
    bool found = false;
    // An FSKObj made for an earlier window is reused. Its class is checked because a script may
    // have defined a property of that name, whose object would have no slot for the window.
    if (JS_HasOwnProperty(context, global, "FSKObj", &found) && found &&
        JS_GetProperty(context, global, "FSKObj", &existing) && existing.isObject() &&
        JS::GetClass(&existing.toObject()) == &kFSKObjClass) {
        object = &existing.toObject();
    } else {
        JS::RootedObject prototype(context, JS_InitClass(context, global, nullptr, &kFSKObjClass, FSKObjConstruct,
                                                         0, nullptr, kFSKObjFunctions, nullptr, nullptr));
        if (!prototype) {
            JS_ClearPendingException(context);
            return;
        }
        object = JS_NewObjectWithGivenProto(context, &kFSKObjClass, prototype);
        // Read-only and permanent, so that scripts can neither replace nor delete the object.
        if (!object ||
            !JS_DefineProperty(context, global, "FSKObj", object, JSPROP_READONLY | JSPROP_PERMANENT)) {
            JS_ClearPendingException(context);
            return;
        }
    }
    // The window that asked last takes over the slot; CalledWindow falls back on it when no
    // instance is running a script.
    JS::SetReservedSlot(object, 0, JS::PrivateValue(this));
}

void NSPluginHostWnd::ForgetScriptObject()
{
    JSContext* context = GetGlobalContext();
    if (!context || !GetGlobalObject())
        return;
    JS::RootedObject global(context, GetGlobalObject());
    JSAutoRealm realm(context, global);
    JS::RootedValue existing(context);
    bool found = false;
    if (JS_HasOwnProperty(context, global, "FSKObj", &found) && found &&
        JS_GetProperty(context, global, "FSKObj", &existing) && existing.isObject() &&
        JS::GetClass(&existing.toObject()) == &kFSKObjClass) {
        JSObject* object = &existing.toObject();
        JS::Value slot = JS::GetReservedSlot(object, 0);
        // Another window may have taken the slot since, and its pointer must stay. One that still
        // points here would lead CalledWindow to a deleted window.
        if (!slot.isUndefined() && slot.toPrivate() == this)
            JS::SetReservedSlot(object, 0, JS::UndefinedValue());
    }
    // A failed lookup can leave an exception pending, which would otherwise surface in later work
    // on this context.
    JS_ClearPendingException(context);
}

JSContext* NSPluginHostWnd::GetGlobalContext()
{
    return m_host ? m_host->GetGlobalContext() : nullptr;
}

JSObject* NSPluginHostWnd::GetGlobalObject()
{
    return m_host ? m_host->GetGlobalObject() : nullptr;
}
