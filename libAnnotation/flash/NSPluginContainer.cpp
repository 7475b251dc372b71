/*
 * Plays one Flash movie by turning the annotation's calls into calls on a plug-in window, and
 * picks between this container and the fallback. HookupFlashControl creates the window, starts an
 * instance in it, measures the stage and streams the movie file; from then on playback, drawing
 * and variables go through m_window. Before that m_window is null, and the methods that need it do
 * nothing or answer failure. The constructor takes a use of the shared host, and the destructor
 * gives it back after the window is gone.
 */
#include "NSPluginContainer.h"

#include "FlashCtrl.h"
#include "IAnnotation4Base.h"
#include "IFlashAnnotation.h"
#include "NPBrowserFunctions.h"
#include "NSPluginHostCtrl.h"
#include "NSPluginHostWnd.h"
#include "calculatesizeofflashmovie.h"

namespace {

// The smallest stage, either way, that is streamed to the plug-in.
const int kSmallestStage = 10;
// The oldest player major version this container plays.
const int kOldestPlayedVersion = 9;

// 0xRRGGBB to red in the lowest byte.
COLORREF RedLowest(DWORD colour)
{
    // For example 0x112233 becomes 0x332211: red 0x11 moves to the lowest byte, green 0x22 stays
    // and blue 0x33 goes to the third byte.
    return ((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16);
}

} // namespace

CNSPluginHostFlashContainer::CNSPluginHostFlashContainer(IFlashAnnotation* flash)
    : CEnhancedFlashContainer(flash),
      m_host(nullptr),
      m_window(nullptr),
      m_appWindow(nullptr),
      m_size(0, 0),
      m_paused(false),
      m_wasPlaying(false)
{
    m_transparentColor = 0;
    LoadPlugin();
}

CNSPluginHostFlashContainer::~CNSPluginHostFlashContainer()
{
    // The order matters. Pausing needs the window, and the window's destructor ends its plug-in
    // instance through the host's function table, so the host is given back only after that.
    PauseFlashControl();
    delete m_window;
    m_window = nullptr;
    UnloadPlugin();
    // Deleted only at a count of 0, since other containers share this pointer.
    if (m_host && NSPluginHostCtrl::GetCount() == 0)
        delete m_host;
    m_host = nullptr;
}

void CNSPluginHostFlashContainer::LoadPlugin()
{
    m_host = NSPluginHostCtrl::Instance();
}

void CNSPluginHostFlashContainer::UnloadPlugin()
{
    if (m_host)
        m_host->UnloadPlugin();
}

// The result is released unread. S_OK also comes back for a method that the player lacks, because
// SendFlashCommand then answers true with a void result.
HRESULT CNSPluginHostFlashContainer::Call(const char* method)
{
    if (!m_window)
        return E_FAIL;
    NPVariant result;
    result.type = NPVariantType_Void;
    if (!m_window->SendFlashCommand(method, &result))
        return E_FAIL;
    NPN_ReleaseVariantValue(&result);
    return S_OK;
}

void CNSPluginHostFlashContainer::ResumeFlashControl()
{
    if (!m_window)
        return;
    m_paused = false;
    // Only a movie that PauseFlashControl stopped is started again; one that stood still before
    // the pause stays still.
    if (m_wasPlaying) {
        Play();
        m_wasPlaying = false;
    }
    m_window->ResumeFlashControl();
    OnSendHostMessage(CAtlString(L"<folioset.resumeflashcontrol />"));
}

void CNSPluginHostFlashContainer::PauseFlashControl()
{
    if (!m_window)
        return;
    OnFlashWindowMessage(6, 0, 0);
    OnSendHostMessage(CAtlString(L"<folioset.pauseflashcontrol />"));
    m_paused = true;
    // The flag is set but not cleared here, so a second pause in a row, which finds the movie
    // stopped, keeps the first pause's finding for the resume.
    if (IsPlaying()) {
        Stop();
        m_wasPlaying = true;
    }
    m_window->PauseFlashControl();
}

HRESULT CNSPluginHostFlashContainer::Play()
{
    return Call("Play");
}

// Returns the answer of Play alone, whatever Rewind gave. StepBack comes here too, so it starts
// the movie from the beginning.
HRESULT CNSPluginHostFlashContainer::Rewind()
{
    Call("Rewind");
    return Call("Play");
}

HRESULT CNSPluginHostFlashContainer::StepForward()
{
    return Call("Forward");
}

HRESULT CNSPluginHostFlashContainer::StepBack()
{
    return Rewind();
}

HRESULT CNSPluginHostFlashContainer::Stop()
{
    return Call("StopPlay");
}

bool CNSPluginHostFlashContainer::IsPlaying()
{
    if (!m_window)
        return false;
    NPVariant result;
    result.type = NPVariantType_Void;
    if (!m_window->SendFlashCommand("IsPlaying", &result))
        return false;
    // A player without the method gives a void result, which counts as not playing.
    const bool playing = result.type == NPVariantType_Bool && result.value.boolValue;
    NPN_ReleaseVariantValue(&result);
    return playing;
}

void CNSPluginHostFlashContainer::OnFlashWindowMessage(unsigned int message, unsigned int wParam, long lParam)
{
    if (m_window)
        m_window->OnFlashWindowMessage(message, wParam, lParam);
}

boost::shared_ptr<SDBitmap> CNSPluginHostFlashContainer::GetFlashSnapshotAsSDBitmapPtr(bool)
{
    return m_window ? m_window->GetFlashSnapshotAsSDBitmapPtr() : boost::shared_ptr<SDBitmap>();
}

void CNSPluginHostFlashContainer::TakeMovieColours(COrvelFilePath const& movie)
{
    m_backgroundColor = findBKColorOfFlashMovie(movie);
    m_transparentColor = RedLowest(m_backgroundColor);
}

BOOL CNSPluginHostFlashContainer::HookupFlashControl(COrvelFilePath const& movie, CSize& stageSize,
                                                     IAppWindowInformation* window, RectF const& bounds)
{
    // A container keeps its first window: a further call answers TRUE without looking at movie or
    // bounds, and stageSize stays as the caller left it.
    if (m_window)
        return TRUE;
    TakeMovieColours(movie);
    m_appWindow = window;
    // This also sets m_moviePath and m_url, from which GenerateImage then measures and streams the
    // movie.
    const NPError started = LoadPluginInstance(movie, bounds);
    if (!m_window)
        return FALSE;
    if (started != NPERR_NO_ERROR) {
        // An instance that never started would be an empty picture where
        // the placeholder belongs.
        delete m_window;
        m_window = nullptr;
        return FALSE;
    }
    GenerateImage(stageSize);
    SetTransparentWindow();
    return TRUE;
}

NPError CNSPluginHostFlashContainer::LoadPluginInstance(COrvelFilePath const& movie, RectF const& bounds)
{
    m_moviePath = movie;
    ConvertCAtlStringToUnicodeString(movie.GetDirectoryPath().GetDirectoryPathString(), m_folder);
    QString path;
    ConvertCAtlStringToUnicodeString(movie.GetFilePathString(), path);
    m_url = QStringLiteral("file://") + path;
    delete m_window;
    m_window = new NSPluginHostWnd(bounds, m_folder, m_url, m_appWindow, this);
    // The object's own file lies in the document's working folder.
    if (m_pFlash) {
        QString working;
        ConvertCAtlStringToUnicodeString(m_pFlash->GetTempFilePath().GetDirectoryPath().GetDirectoryPathString(),
                                         working);
        // Given before the instance starts, because newStream serves files from this folder as
        // well as from the movie's own.
        if (!m_pFlash->GetTempFilePath().GetFilePathString().IsEmpty())
            m_window->SetWorkingFolder(working);
    }
    return m_window->CreatePluginInstance(bounds);
}

void CNSPluginHostFlashContainer::GenerateImage(CSize& stageSize)
{
    // The size goes back to the caller even when it is too small to stream: 9 by 200 is reported
    // but no movie data follows, while 10 by 10 is streamed.
    stageSize = CalculateSizeOfFlashMovie(m_moviePath);
    if (stageSize.cx < kSmallestStage || stageSize.cy < kSmallestStage)
        return;
    TakeMovieColours(m_moviePath);
    LoadFlashMovie();
}

void CNSPluginHostFlashContainer::LoadFlashMovie()
{
    // The flag is read from the file only once the plug-in has accepted the stream; otherwise it
    // keeps its earlier value.
    if (m_window && m_window->newStream(m_url, nullptr) == NPERR_NO_ERROR)
        m_bNumericHandwriting = FlashUsesNumericHandwriting(m_moviePath);
}

int CNSPluginHostFlashContainer::ConvertCAtlStringToUnicodeString(CAtlString const& text, QString& target)
{
    target = QString(text);
    return 0;
}

BOOL CNSPluginHostFlashContainer::UnhookFlashControl()
{
    // The window stays, paused, so a later HookupFlashControl finds it and returns at once.
    if (m_window)
        m_window->PauseFlashControl();
    return TRUE;
}

BOOL CNSPluginHostFlashContainer::ResizeInternalFlashControlToScreenPixels(CSize size)
{
    // m_size starts at 0 by 0, so a first request for that size also counts as unchanged.
    if (!m_window || (size.cx == m_size.cx && size.cy == m_size.cy))
        return FALSE;
    m_size = size;
    m_window->ResizeInternalFlashControlToScreenPixels(RectF(0, 0, float(size.cx), float(size.cy)));
    return TRUE;
}

void CNSPluginHostFlashContainer::DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const& gc,
                                                         RectF destination, RectF, int, bool)
{
    if (m_window)
        m_window->DrawBitmapIntoGraphics(gc, destination, m_transparentColor);
}

HRESULT CNSPluginHostFlashContainer::SetVariable(int playerId, CAtlString name, CAtlString value)
{
    if (!m_pFlash || playerId != GetEnhancedFlashID())
        return 1;
    if (!m_window)
        return 1;
    return m_window->SetVariable(playerId, name, value);
}

int CNSPluginHostFlashContainer::InstalledFlashVersion()
{
    return m_host ? m_host->InstalledFlashVersion() : 0;
}

void CNSPluginHostFlashContainer::DisplayBitmap(float scale, bool flag)
{
    if (m_window)
        m_window->DisplayBitmap(scale, flag);
}

void CNSPluginHostFlashContainer::HideBitmap()
{
    if (m_window)
        m_window->HideBitmap();
}

void CNSPluginHostFlashContainer::OnVisibleDocumentChanged(CRect visible)
{
    // While paused the window is not told, and its own record of the visible area stays old; the
    // first change after resuming then moves it by the whole distance.
    if (m_window && !m_paused)
        m_window->OnVisibleDocumentChanged(visible);
}

bool CNSPluginHostFlashContainer::IsPixelTransparent(PointF point)
{
    return m_window ? m_window->IsPixelTransparent(point) : false;
}

void CNSPluginHostFlashContainer::InvalidateFlash(tagRECT& rect)
{
    if (!m_pFlash)
        return;
    // QueryInterface hands over a reference, which Release gives back once the area has been
    // reported.
    IAnnotation4Base* annotation = nullptr;
    if (m_pFlash->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&annotation)) != S_OK ||
        !annotation)
        return;
    annotation->AdviseInvalidateRect(&rect, true);
    annotation->Release();
}

IFlashInterface* CreateFlashCtrl(IFlashAnnotation* flash, bool& fallback)
{
    fallback = true;
    if (!flash)
        return nullptr;
    // Building a container is what loads the plug-in, so the version can only be read from a
    // finished one. It is 9 after a successful start and 0 otherwise; at 0 the container is
    // deleted and the fallback receives the number.
    CNSPluginHostFlashContainer* container = new CNSPluginHostFlashContainer(flash);
    const int version = container->InstalledFlashVersion();
    if (version >= kOldestPlayedVersion) {
        fallback = false;
        return container;
    }
    delete container;
    return new CFakeFlashContainer(flash, version);
}
