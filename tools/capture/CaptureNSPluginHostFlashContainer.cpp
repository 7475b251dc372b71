#include "CaptureNSPluginHostFlashContainer.h"

#include <QFileInfo>

#include <tinyxml.h>

#include "CaptureNSPluginHostCtrl.h"
#include "CaptureNSPluginHostWnd.h"
#include "FSStatCollector.h"
#include "FlashCtrl.h"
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
    m_pWnd.reset();
    m_control->UnloadPlugin();
}

bool CNSPluginHostFlashContainer::IsFlashInstalled(int) const
{
    return m_control->IsPluginLoaded();
}

BOOL CNSPluginHostFlashContainer::HookupFlashControl(COrvelFilePath const& movie, CSize& stageSize,
                                                     IAppWindowInformation* window, RectF const&)
{
    m_pWindowInfo = window;
    m_moviePath = movie;
    const QString path = QString::fromStdWString(std::wstring(movie.GetFilePathString().GetString()));
    m_pWnd.reset(new NSPluginHostWnd(QFileInfo(path).absolutePath(), path));
    // A refused instance is dropped at once: nothing is streamed into it.
    if (m_pWnd->CreatePluginInstance() != NPERR_NO_ERROR) {
        m_pWnd.reset();
        return 0;
    }
    SetTransparentWindow();
    GenerateImage(stageSize);
    InitializeEnhancedFlash();
    return 1;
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
    return 1;
}

void CNSPluginHostFlashContainer::DisplayBitmap(float zoom, bool)
{
    m_bitmapShown = true;
    m_bitmapZoom = zoom;
}

void CNSPluginHostFlashContainer::HideBitmap()
{
    m_bitmapShown = false;
    m_visible = true;
}

void CNSPluginHostFlashContainer::DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const&, RectF, RectF,
                                                         int, bool)
{
    if (!m_bitmapShown)
        m_visible = true;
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
