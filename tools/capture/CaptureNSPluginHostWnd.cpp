#include "CaptureNSPluginHostWnd.h"

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QX11Info>

#include <X11/Xlib.h>

#include "CaptureGtkSocketWindow.h"
#include "CaptureNSPluginHostCtrl.h"
#include "MimeType.h"

namespace capture {

namespace {

const int kStreamDelayMs = 5;
const qint64 kMaxChunk = 1048576;

bool IsInside(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.startsWith(folder + "/");
}

} // namespace

NSPluginHostWnd::NSPluginHostWnd(const QString& movieFolder, const QString& moviePath)
    : QObject(nullptr),
      m_movieFolder(movieFolder),
      m_moviePath(moviePath),
      m_control(CNSPluginHostCtrl::Instance()),
      m_npp{nullptr, this},
      m_socketId(0),
      m_instanceMade(false),
      m_timerPending(false)
{
    std::memset(&m_window, 0, sizeof m_window);
    std::memset(&m_windowInfo, 0, sizeof m_windowInfo);
    // The plug-in's window and Qt's must be on one X display.
    if (QX11Info::isPlatformX11())
        m_gtk = GtkSocketWindow::Create();
    if (m_gtk)
        m_socketId = m_gtk->SocketId();
}

NSPluginHostWnd::~NSPluginHostWnd()
{
    m_requests.clear();
    DestroyPluginInstance();
    m_gtk.reset();
    // The user taken in the constructor goes back here, so the plug-in is
    // shut down once the last movie is gone.
    m_control->UnloadPlugin();
}

NPError NSPluginHostWnd::DestroyPluginInstance()
{
    const NPPluginFuncs& plugin = m_control->PluginFuncs();
    if (!m_instanceMade || plugin.destroy == nullptr)
        return NPERR_NO_ERROR;
    m_instanceMade = false;
    NPSavedData* saved = nullptr;
    const NPError answer = plugin.destroy(&m_npp, &saved);
    NPNetscapeFuncs& host = CNSPluginHostCtrl::HostFuncs();
    if (saved != nullptr) {
        host.memfree(saved->buf);
        host.memfree(saved);
    }
    return answer;
}

NPError NSPluginHostWnd::CreatePluginInstance(const QRect& rect)
{
    m_npp.pdata = nullptr;
    m_npp.ndata = this;
    const NPPluginFuncs& plugin = m_control->PluginFuncs();
    if (plugin.newp == nullptr)
        return NPERR_INVALID_FUNCTABLE_ERROR;
    QByteArray source = m_moviePath.toLatin1();
    QByteArray type(m_control->GetMimeType());
    char width[] = "100%", height[] = "100%", always[] = "always", middle[] = "middle";
    char nSrc[] = "SRC", nWidth[] = "WIDTH", nHeight[] = "HEIGHT", nType[] = "TYPE", nScript[] = "allowScriptAccess",
         nAlign[] = "align";
    char* names[] = {nSrc, nWidth, nHeight, nType, nScript, nAlign};
    char* values[] = {source.data(), width, height, type.data(), always, middle};
    const NPError made = plugin.newp(type.data(), &m_npp, NP_EMBED, 6, names, values, nullptr);
    if ((made & 0xFFFF) != 0)
        return made;
    m_instanceMade = true;
    if (!m_gtk)
        return NPERR_NO_ERROR;

    m_gtk->Realize();
    m_window.window = reinterpret_cast<void*>(m_socketId);
    m_window.type = NPWindowTypeWindow;
    m_window.ws_info = &m_windowInfo;
    Display* display = QX11Info::display();
    const int screen = QX11Info::appScreen();
    m_windowInfo.type = 0;
    m_windowInfo.display = display;
    m_windowInfo.visual = DefaultVisual(display, screen);
    m_windowInfo.colormap = DefaultColormap(display, screen);
    m_windowInfo.depth = unsigned(DefaultDepth(display, screen));
    return SizeToFitPluginInstance(rect);
}

NPError NSPluginHostWnd::SizeToFitPluginInstance(const QRect& rect)
{
    const NPPluginFuncs& plugin = m_control->PluginFuncs();
    m_window.x = rect.left();
    m_window.y = rect.top();
    m_window.width = uint32_t(std::max(0, rect.width()));
    m_window.height = uint32_t(std::max(0, rect.height()));
    if (plugin.setwindow == nullptr)
        return NPERR_INVALID_FUNCTABLE_ERROR;
    return plugin.setwindow(&m_npp, &m_window);
}

void NSPluginHostWnd::ResizeInternalFlashControlToScreenPixels(int, const QRect& rect)
{
    if (!m_gtk || !m_gtk->IsRealized())
        return;
    m_gtk->RequestSocketSize(rect.width(), rect.height());
    SizeToFitPluginInstance(rect);
    m_gtk->AllocateSocket(rect.width(), rect.height());
}

unsigned long NSPluginHostWnd::getContainerWindowPointer() const
{
    return m_gtk ? m_gtk->WindowId() : 0;
}

void NSPluginHostWnd::requestURL(const QString& url, const QString&, void* notifyData)
{
    m_requests.push_back({url, notifyData});
    if (m_timerPending)
        return;
    m_timerPending = true;
    QTimer::singleShot(kStreamDelayMs, this, [this] { ServeRequests(); });
}

void NSPluginHostWnd::ServeRequests()
{
    m_timerPending = false;
    while (!m_requests.empty()) {
        const NSPluginStreamRequest request = m_requests.front();
        m_requests.pop_front();
        newStream(request.url, request.notifyData);
    }
}

QString NSPluginHostWnd::ServedFile(const QString& movieFolder, const QString& url)
{
    const QString folder = QFileInfo(movieFolder).canonicalFilePath();
    const QString named = QFileInfo(url).isAbsolute() ? url : movieFolder + "/" + url;
    const QFileInfo file(named);
    const QString real = file.canonicalFilePath();
    // Only the movie's own files: a movie may not read the rest of the disk.
    if (real.isEmpty() || !QFileInfo(real).isFile() || !IsInside(real, folder))
        return QString();
    return real;
}

void NSPluginHostWnd::FinishStream(NPStream* stream, const QByteArray& url, void* notifyData)
{
    const NPPluginFuncs& plugin = m_control->PluginFuncs();
    if (plugin.destroystream != nullptr)
        plugin.destroystream(&m_npp, stream, NPRES_DONE);
    if (notifyData != nullptr && plugin.urlnotify != nullptr)
        plugin.urlnotify(&m_npp, url.constData(), NPRES_DONE, notifyData);
}

NPError NSPluginHostWnd::newStream(const QString& url, void* notifyData)
{
    const NPPluginFuncs& plugin = m_control->PluginFuncs();
    QByteArray urlCopy = url.toLatin1();
    NPStream stream;
    std::memset(&stream, 0, sizeof stream);
    stream.ndata = this;
    stream.url = urlCopy.constData();
    stream.end = kStreamEnd;
    stream.notifyData = notifyData;
    uint16_t streamType = NP_NORMAL;
    if (plugin.newstream == nullptr)
        return NPERR_GENERIC_ERROR;

    if (url.startsWith("javascript:top.location") || url.startsWith("javascript:window.location")) {
        const QByteArray answer = ("file://" + m_movieFolder + "/test.html__flashplugin_unique__").toLatin1();
        char textType[] = "text/plain";
        const NPError opened = plugin.newstream(&m_npp, textType, &stream, 0, &streamType);
        if (opened != NPERR_NO_ERROR)
            return opened;
        int32_t offset = 0;
        while (offset < answer.size() && plugin.writeready != nullptr && plugin.write != nullptr) {
            const int32_t ready = plugin.writeready(&m_npp, &stream);
            const int32_t length = std::min<int32_t>(ready, int32_t(answer.size()) - offset);
            if (length <= 0)
                break;
            const int32_t taken = plugin.write(&m_npp, &stream, offset, length,
                                               const_cast<char*>(answer.constData()) + offset);
            if (taken <= 0)
                break;
            offset += taken;
        }
        FinishStream(&stream, urlCopy, notifyData);
        return opened;
    }

    QByteArray mime;
    const int dot = url.lastIndexOf('.');
    if (dot > 0) {
        QString extension = url.mid(dot + 1);
        mime = MimeType::getMimeTypeForExtension(extension);
    }
    const QString path = ServedFile(m_movieFolder, url);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return NPERR_NO_ERROR;
    const NPError opened =
        plugin.newstream(&m_npp, mime.isEmpty() ? nullptr : mime.data(), &stream, 1, &streamType);
    if (opened != NPERR_NO_ERROR)
        return opened;
    int32_t offset = 0;
    while (plugin.writeready != nullptr && plugin.write != nullptr) {
        const int32_t ready = plugin.writeready(&m_npp, &stream);
        const QByteArray chunk = file.read(std::min<qint64>(ready, kMaxChunk));
        if (chunk.isEmpty())
            break;
        plugin.write(&m_npp, &stream, offset, int32_t(chunk.size()), const_cast<char*>(chunk.constData()));
        offset += int32_t(chunk.size());
    }
    file.close();
    FinishStream(&stream, urlCopy, notifyData);
    return opened;
}

bool NSPluginHostWnd::LoadFlashMovie()
{
    return newStream(m_moviePath, nullptr) == NPERR_NO_ERROR;
}

} // namespace capture
