// The container of one of the capture tool's Flash objects: it runs the
// movie in a plug-in instance of the capture's own player host, streams the
// movie to it, and answers for a player that takes no pen, key or mouse
// input and can be asked nothing.
#pragma once

#include <memory>

#include <QString>

#include "EnhancedFlashContainer.h"

class IAppWindowInformation;
class IFlashAnnotation;

namespace capture {

class CNSPluginHostCtrl;
class NSPluginHostWnd;

class CNSPluginHostFlashContainer : public CEnhancedFlashContainer
{
public:
    explicit CNSPluginHostFlashContainer(IFlashAnnotation* flash);
    // Pauses, drops the instance and hands its user of the control back.
    ~CNSPluginHostFlashContainer() override;

    // A player was found and started; the version is not asked.
    bool IsFlashInstalled(int minimumVersion) const;

    // Starts the plug-in instance for the movie and streams the movie to
    // it; 0 when no instance could be made (the movie is not streamed).
    BOOL HookupFlashControl(COrvelFilePath const& movie, CSize& stageSize, IAppWindowInformation* window,
                            RectF const& bounds) override;
    BOOL UnhookFlashControl() override { return 1; }
    // The stage size read from the file; a stage under 10 x 10 pixels is
    // not streamed (0). 1 when the movie was streamed.
    BOOL GenerateImage(CSize& size);
    BOOL LoadFlashMovie();

    // "FlashInitialized" goes to the usage log, trace commands nowhere,
    // every command to the bridge; answers 1.
    HRESULT FSCommandHandler(CAtlStringA const& command, CAtlStringA const& arguments) override;

    // Fixed answers of a player that can be asked nothing.
    HRESULT SetVariable(int, CAtlString, CAtlString) override { return 0; }
    HRESULT Play() override { return E_FAIL; }
    HRESULT Rewind() override { return E_FAIL; }
    HRESULT StepForward() override { return E_FAIL; }
    HRESULT StepBack() override { return E_FAIL; }
    HRESULT Loop() override { return E_FAIL; }
    HRESULT ShowFlashMenu() override { return E_FAIL; }
    HRESULT Stop() override { return 0; }
    bool IsPlaying() override { return false; }
    bool IsLooping() override { return false; }
    bool IsPixelTransparent(PointF) override { return false; }
    int InstalledFlashVersion() override { return 0; }

    // Input and invalidation that never reach a movie here.
    void OnFlashWindowMessage(unsigned int, unsigned int, long) override {}
    void OnPenDown(PointF, CAtlString const&, CAtlString const&, CAtlString const&, CAtlString const&, long, long,
                   long) override
    {
    }
    void OnPenUp(PointF, long, long, long) override {}
    void OnPenMove(PointF, long, long, long) override {}
    void OnPenSelect(CAtlString const&, CAtlString const&, CAtlString const&, CAtlString const&, CAtlString const&,
                     long, long, long) override
    {
    }
    void OnFlashEraser(long, long) override {}
    void OnFlashNoTool(long, long) override {}
    void ForceInternalInvalidate(RectF const&) override {}
    void InvalidateFlash(tagRECT&) override {}
    void SetTransparentWindow() override {}

    // The live window's size and visibility.
    BOOL ResizeInternalFlashControlToScreenPixels(CSize size) override;
    void PauseFlashControl() override { m_visible = false; }
    void ResumeFlashControl() override { m_visible = true; }
    void DisplayBitmap(float zoom, bool resize) override;
    void HideBitmap() override;
    void OnVisibleDocumentChanged(CRect) override {}
    void DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const& gc, RectF destination, RectF source,
                                int alpha, bool flag) override;

    NSPluginHostWnd* Window() const { return m_pWnd.get(); }
    CSize LastSize() const { return m_lastSize; }
    bool IsVisible() const { return m_visible; }
    bool IsBitmapShown() const { return m_bitmapShown; }

private:
    CNSPluginHostCtrl* m_control;
    std::unique_ptr<NSPluginHostWnd> m_pWnd;
    IAppWindowInformation* m_pWindowInfo;
    CSize m_lastSize;
    bool m_bitmapShown;
    float m_bitmapZoom;
    bool m_visible;
};

// The capture's container for a Flash object: its own host's when a player
// is installed (fallback false), else the placeholder (fallback true); null
// for no object.
IFlashInterface* CreateFlashCtrl(IFlashAnnotation* flash, bool& fallback);

} // namespace capture
