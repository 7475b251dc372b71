// The container of one of the capture tool's Flash objects: it runs the
// movie in a plug-in instance of the capture's own player host, embeds the
// instance's window in the application's window, streams the movie to it,
// and answers for a player that takes no pen, key or mouse input and can be
// asked nothing.
#pragma once

#include <memory>

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "EnhancedFlashContainer.h"
#include "NPAPITypes.h"

class IAppWindowInformation;
class IFlashAnnotation;
class QPixmap;
class SDBitmap;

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

    // Starts the plug-in instance for the movie at the bounds' corner in
    // window coordinates, embeds its window (under the application's parent
    // window) there and streams the movie to it; 0 when no instance could
    // be made (nothing is embedded or streamed).
    BOOL HookupFlashControl(COrvelFilePath const& movie, CSize& stageSize, IAppWindowInformation* window,
                            RectF const& bounds) override;
    // Makes the window for the movie and its instance at the rectangle.
    NPError LoadPluginInstance(COrvelFilePath const& movie, const QRect& rect);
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

    // The live window's size, place and visibility: 1 when the size changed.
    BOOL ResizeInternalFlashControlToScreenPixels(CSize size) override;
    void Draw(RECT* rect);
    void RespondToMove(RectF const& bounds) override;
    void PauseFlashControl() override;
    void ResumeFlashControl() override;
    void OnVisibleDocumentChanged(CRect) override {}

    // A still picture of the live window in its place, and back.
    void DisplayBitmap(float zoom, bool resize) override;
    void HideBitmap() override;
    // Null without an embedded window; grabbed anew while it is shown.
    boost::shared_ptr<SDBitmap> GetFlashSnapshotAsSDBitmapPtr(bool update) override;
    // The still picture while one is shown; otherwise the live window is
    // shown and moved to the destination's corner.
    void DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const& gc, RectF destination, RectF source,
                                int alpha, bool flag) override;

    NSPluginHostWnd* Window() const { return m_pWnd.get(); }
    QWidget* EmbedContainer() const { return m_pEmbed.data(); }
    CSize LastSize() const { return m_lastSize; }
    bool IsVisible() const { return m_visible; }
    bool IsBitmapShown() const { return m_bitmapShown; }

private:
    // The capture tool's recognizer, which recognises nothing: a movie's
    // text requests are answered with no text.
    IORVELInkRecognizer* MakeRecognizer() override;
    // Document to window coordinates, as whole pixels.
    QPoint WindowPoint(PointF point) const;
    void Embed();
    void MoveEmbedTo(RectF const& bounds);
    void GrabSnapshot();
    bool HasSnapshot() const;
    // Deleting the embed container hands GTK's window back to the root
    // window first, so that it outlives the container's.
    void DropEmbed();

    CNSPluginHostCtrl* m_control;
    std::unique_ptr<NSPluginHostWnd> m_pWnd;
    QPointer<QWidget> m_pEmbed;
    IAppWindowInformation* m_pWindowInfo;
    CSize m_lastSize;
    bool m_bitmapShown;
    float m_bitmapZoom;
    // Made at the first grab: a pixmap needs the application, which a
    // container read from XML may not have.
    std::unique_ptr<QPixmap> m_snapshot;
    boost::shared_ptr<SDBitmap> m_snapshotBitmap;
    bool m_visible;
};

// The capture's container for a Flash object: its own host's when a player
// is installed (fallback false), else the placeholder (fallback true); null
// for no object.
IFlashInterface* CreateFlashCtrl(IFlashAnnotation* flash, bool& fallback);

} // namespace capture
