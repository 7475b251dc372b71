// The Flash container that plays a movie in the hosted player plug-in, one
// plug-in window per container; and the choice between it and the fallback
// container for a Flash object.
#pragma once

#include <QString>
#include <boost/signals2/trackable.hpp>

#include "EnhancedFlashContainer.h"
#include "NPAPITypes.h"

class IAppWindowInformation;
class NSPluginHostCtrl;
class NSPluginHostWnd;

class CNSPluginHostFlashContainer : public CEnhancedFlashContainer, public boost::signals2::trackable
{
public:
    // Takes one user of the plug-in host, loading the plug-in on first use.
    explicit CNSPluginHostFlashContainer(IFlashAnnotation* flash);
    // Pauses the movie, destroys the window and gives the host back.
    ~CNSPluginHostFlashContainer() override;

    void ResumeFlashControl() override;
    void PauseFlashControl() override;
    HRESULT Play() override;
    HRESULT Rewind() override;
    HRESULT StepForward() override;
    HRESULT StepBack() override;
    HRESULT Loop() override { return E_FAIL; }
    HRESULT Stop() override;
    bool IsPlaying() override;
    bool IsLooping() override { return false; }
    void OnFlashWindowMessage(unsigned int message, unsigned int wParam, long lParam) override;
    HRESULT ShowFlashMenu() override { return E_FAIL; }
    boost::shared_ptr<SDBitmap> GetFlashSnapshotAsSDBitmapPtr(bool update) override;
    // TRUE once a window with a started instance exists; FALSE when the
    // instance could not start, so that the caller can show the placeholder.
    BOOL HookupFlashControl(COrvelFilePath const& movie, CSize& stageSize, IAppWindowInformation* window,
                            RectF const& bounds) override;
    BOOL UnhookFlashControl() override;
    BOOL ResizeInternalFlashControlToScreenPixels(CSize size) override;
    void DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const& gc, RectF destination, RectF source,
                                int alpha, bool flag) override;
    void RespondToMove(RectF const&) override {}
    void SetTransparentWindow() override {}
    void ForceInternalInvalidate(RectF const&) override {}
    // 1 for another movie's id or without a window.
    HRESULT SetVariable(int playerId, CAtlString name, CAtlString value) override;
    int InstalledFlashVersion() override;
    void DisplayBitmap(float scale, bool flag) override;
    void HideBitmap() override;
    void OnVisibleDocumentChanged(CRect visible) override;
    bool IsPixelTransparent(PointF point) override;
    void InvalidateFlash(tagRECT& rect) override;

    void LoadPlugin();
    void UnloadPlugin();
    // Replaces the window by a new one with an instance for the movie;
    // answers the instance's start (0 when it started).
    NPError LoadPluginInstance(COrvelFilePath const& movie, RectF const& bounds);
    void GenerateImage(CSize& stageSize);
    void LoadFlashMovie();
    // Answers 0; the text replaces target's.
    static int ConvertCAtlStringToUnicodeString(CAtlString const& text, QString& target);

    NSPluginHostWnd* Window() const { return m_window; }
    bool IsPaused() const { return m_paused; }

private:
    // The player's method; S_OK when it gave a result.
    HRESULT Call(const char* method);
    void TakeMovieColours(COrvelFilePath const& movie);

    NSPluginHostCtrl* m_host;
    NSPluginHostWnd* m_window;
    IAppWindowInformation* m_appWindow;
    CSize m_size;
    bool m_paused;
    bool m_wasPlaying;
    QString m_folder;
    QString m_url;
};

// The container for a Flash object: the plug-in container when a player of
// version 9 or later started, else the fallback with the version found (0
// without a player). fallback tells which; null without an owner.
IFlashInterface* CreateFlashCtrl(IFlashAnnotation* flash, bool& fallback);
