#include "CaptureNSPluginHostFlashContainer.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QScreen>

#include <tinyxml.h>

#include "CaptureNSPluginHostCtrl.h"
#include "CaptureNSPluginHostWnd.h"
#include "CaptureXEmbedContainer.h"
#include "FSStatCollector.h"
#include "FlashCtrl.h"
#include "IAppWindowInformation.h"
#include "InkServices.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "annotationflash.h"
#include "calculatesizeofflashmovie.h"

namespace capture {

namespace {

bool SameNoCase(const CAtlStringA& text, const char* other)
{
    return QString::fromLatin1(text.GetString()).compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

} // namespace

CNSPluginHostFlashContainer::CNSPluginHostFlashContainer(IFlashAnnotation* flash)
    : CEnhancedFlashContainer(flash),
      m_control(CNSPluginHostCtrl::Instance()),
      m_pWindowInfo(nullptr),
      m_lastSize(-1, -1),
      m_bitmapShown(false),
      m_bitmapZoom(1.0f),
      m_visible(true)
{
}

CNSPluginHostFlashContainer::~CNSPluginHostFlashContainer()
{
    PauseFlashControl();
    DropEmbed();
    m_pWnd.reset();
    m_control->UnloadPlugin();
}

void CNSPluginHostFlashContainer::DropEmbed()
{
    delete m_pEmbed.data();
}

IORVELInkRecognizer* CNSPluginHostFlashContainer::MakeRecognizer()
{
    return capture::CreateMultiLanguageInkRecognizer(true);
}

bool CNSPluginHostFlashContainer::IsFlashInstalled(int) const
{
    return m_control->IsPluginLoaded();
}

QPoint CNSPluginHostFlashContainer::WindowPoint(PointF point) const
{
    if (m_pWindowInfo)
        point = m_pWindowInfo->ConvertFromDocumentToDeviceCoordinates(point);
    return QPoint(int(point.X), int(point.Y));
}

BOOL CNSPluginHostFlashContainer::HookupFlashControl(COrvelFilePath const& movie, CSize& stageSize,
                                                     IAppWindowInformation* window, RectF const& bounds)
{
    m_pWindowInfo = window;
    const QRect rect(WindowPoint(PointF(bounds.X, bounds.Y)), QSize(int(bounds.Width), int(bounds.Height)));
    // A refused instance is dropped at once: nothing is embedded or
    // streamed into it.
    if (LoadPluginInstance(movie, rect) != NPERR_NO_ERROR)
        m_pWnd.reset();
    if (!m_pWnd)
        return 0;
    Embed();
    SetTransparentWindow();
    GenerateImage(stageSize);
    InitializeEnhancedFlash();
    if (m_pEmbed)
        m_pEmbed->setGeometry(rect);
    return 1;
}

NPError CNSPluginHostFlashContainer::LoadPluginInstance(COrvelFilePath const& movie, const QRect& rect)
{
    m_moviePath = movie;
    const QString path = QString::fromStdWString(std::wstring(movie.GetFilePathString().GetString()));
    m_pWnd.reset(new NSPluginHostWnd(QFileInfo(path).absolutePath(), path));
    return m_pWnd->CreatePluginInstance(rect);
}

void CNSPluginHostFlashContainer::Embed()
{
    const unsigned long id = m_pWnd->getContainerWindowPointer();
    // Window containers are widgets: they need a widget application.
    if (id == 0 || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    QWidget* parent = m_pWindowInfo ? m_pWindowInfo->GetParentWindow() : nullptr;
    m_pEmbed = new CXEmbedContainer(id, parent);
    m_pEmbed->show();
    m_visible = true;
}

void CNSPluginHostFlashContainer::MoveEmbedTo(RectF const& bounds)
{
    if (m_pEmbed)
        m_pEmbed->move(WindowPoint(PointF(bounds.X, bounds.Y)));
}

BOOL CNSPluginHostFlashContainer::GenerateImage(CSize& size)
{
    size = CalculateSizeOfFlashMovie(m_moviePath);
    if (size.cx < 10 || size.cy < 10)
        return 0;
    m_backgroundColor = findBKColorOfFlashMovie(m_moviePath);
    return LoadFlashMovie();
}

BOOL CNSPluginHostFlashContainer::LoadFlashMovie()
{
    if (!m_pWnd)
        return 0;
    return m_pWnd->LoadFlashMovie() ? 1 : 0;
}

HRESULT CNSPluginHostFlashContainer::FSCommandHandler(CAtlStringA const& command, CAtlStringA const& arguments)
{
    if (SameNoCase(command, "FlashInitialized")) {
        TiXmlDocument document;
        document.Parse(arguments.GetString());
        CAtlStringA vendor, content;
        bool dedicated = false;
        if (const TiXmlElement* root = document.RootElement()) {
            if (const char* text = root->Attribute("vendor"))
                vendor = text;
            if (const char* text = root->Attribute("contentid"))
                content = text;
            if (const char* text = root->Attribute("inkvossilydedicated"))
                dedicated = SameNoCase(CAtlStringA(text), "true") || CAtlStringA(text) == "1";
        }
        char format[] = "isssb";
        CFSStatCollector::GetStatCollector()->LOGVAArg(eLogTypeFlashStarted, format, GetEnhancedFlashID(), "I",
                                                        vendor.GetString(), content.GetString(), int(dedicated));
    }
    // Trace commands ("debug", "trace", "alert", "warn") are shown to no one.
    return CEnhancedFlashContainer::FSCommandHandler(command, arguments);
}

BOOL CNSPluginHostFlashContainer::ResizeInternalFlashControlToScreenPixels(CSize size)
{
    if (!m_pWnd || (size.cx == m_lastSize.cx && size.cy == m_lastSize.cy))
        return 0;
    m_lastSize = size;
    m_pWnd->ResizeInternalFlashControlToScreenPixels(0, QRect(0, 0, int(size.cx), int(size.cy)));
    if (m_pEmbed)
        m_pEmbed->resize(int(size.cx), int(size.cy));
    return 1;
}

void CNSPluginHostFlashContainer::Draw(RECT* rect)
{
    if (m_pWnd && rect)
        m_pWnd->SizeToFitPluginInstance(
            QRect(int(rect->left), int(rect->top), int(rect->right - rect->left), int(rect->bottom - rect->top)));
}

void CNSPluginHostFlashContainer::RespondToMove(RectF const& bounds)
{
    MoveEmbedTo(bounds);
}

void CNSPluginHostFlashContainer::PauseFlashControl()
{
    if (m_pEmbed && m_visible) {
        m_pEmbed->hide();
        m_visible = false;
    }
}

void CNSPluginHostFlashContainer::ResumeFlashControl()
{
    if (m_pEmbed && !m_visible) {
        m_pEmbed->show();
        m_visible = true;
    }
}

void CNSPluginHostFlashContainer::GrabSnapshot()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_snapshot.reset(new QPixmap(screen->grabWindow(m_pEmbed->winId())));
}

bool CNSPluginHostFlashContainer::HasSnapshot() const
{
    return m_snapshot && !m_snapshot->isNull();
}

void CNSPluginHostFlashContainer::DisplayBitmap(float zoom, bool resize)
{
    m_bitmapShown = true;
    m_bitmapZoom = zoom;
    if (!m_pEmbed)
        return;
    if (resize)
        ResizeInternalFlashControlToScreenPixels(
            CSize(int(zoom * float(m_pEmbed->width())), int(zoom * float(m_pEmbed->height()))));
    GrabSnapshot();
    m_snapshotBitmap = HasSnapshot() ? SDBitmap::FromPixmap(*m_snapshot) : boost::shared_ptr<SDBitmap>();
    m_pEmbed->hide();
    m_visible = false;
}

void CNSPluginHostFlashContainer::HideBitmap()
{
    m_bitmapShown = false;
    if (m_pEmbed)
        m_pEmbed->show();
    m_visible = true;
}

boost::shared_ptr<SDBitmap> CNSPluginHostFlashContainer::GetFlashSnapshotAsSDBitmapPtr(bool)
{
    if (!m_pEmbed)
        return boost::shared_ptr<SDBitmap>();
    if (m_visible)
        GrabSnapshot();
    if (!HasSnapshot())
        return boost::shared_ptr<SDBitmap>();
    return SDBitmap::FromPixmap(*m_snapshot);
}

void CNSPluginHostFlashContainer::DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const& gc,
                                                         RectF destination, RectF, int, bool)
{
    if (!m_bitmapShown) {
        if (m_pEmbed && !m_visible) {
            m_pEmbed->show();
            m_visible = true;
        }
        MoveEmbedTo(destination);
        return;
    }
    if (m_snapshotBitmap && gc)
        gc->DrawImage(m_snapshotBitmap, destination);
    else
        MoveEmbedTo(destination);
}

IFlashInterface* CreateFlashCtrl(IFlashAnnotation* flash, bool& fallback)
{
    fallback = true;
    if (flash == nullptr)
        return nullptr;
    std::unique_ptr<CNSPluginHostFlashContainer> host(new CNSPluginHostFlashContainer(flash));
    if (host->IsFlashInstalled(9)) {
        fallback = false;
        return host.release();
    }
    host.reset();
    return new CFakeFlashContainer(flash, 0);
}

} // namespace capture
