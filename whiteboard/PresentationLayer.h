// The common base of the overlays a teacher opens over a page while
// presenting, the magnifier and the spotlight. An overlay opens over a region
// in an animation, moves, resizes and closes with the pointer, and while it
// is open it takes every press that reaches it. The base keeps the shared
// state and the press, release, cursor and close-button behaviour; each
// overlay adds its hit test, its drag, its animation step and its drawing in
// the overlay pass.
//
// The centre and the close button are in page units; the region size is in
// window pixels, so an open overlay keeps its size on screen at any zoom.
#pragma once

#include <boost/shared_ptr.hpp>

#include "DocumentTypes.h"
#include "PageLayer.h"

class IDocumentUIState;
class IToolManager;
class SDBitmap;

class CPresentationLayer : public CPageLayer
{
public:
    // What a point hits, as PointHitPresentation answers.
    enum HitCode : uint32_t { HitNothing = 0, HitInner = 1, HitEdge = 2, HitCloseButton = 3 };

    CPresentationLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                       IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);
    ~CPresentationLayer() override;

    bool WantDragStart(tagPOINT point, POINTER_ID pointer) override;
    // Draws nothing and does not forward: each overlay draws its own.
    void RefreshOverlay(SDBackingStore& store, const Context& context, const Context& overlay,
                        double time) override;
    int GetAnimationCount() override;
    int GetVisibleCount() override;
    HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                          CURSORACTION& action) override;
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT OnDoubleClick(tagPOINT point) override;
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;
    HRESULT OnAppActive(bool active) override;
    virtual uint32_t PointHitPresentation(tagPOINT point);

    // Opens the overlay over the region (page units), in the current tool's
    // colour, animating from wherever it stands.
    virtual void Enable(RectF const& region);
    void SetRegion(RectF const& region);
    bool IsVisible() const { return m_open || m_progress > 0.0f; }
    bool IsAnimated() const { return m_animated; }
    void RedrawAll();
    // An empty rectangle repaints the visible part of the document.
    void RequestRedraw(CRect rect);
    static RectF CRect2RectF(CRect rect);
    // Draws the button 24 window pixels wide at the rectangle's page
    // position and makes it the close button.
    void DrawCloseButton(const Context& context, CRect rect);

    bool IsOpen() const { return m_open; }
    bool IsButtonDown() const { return m_buttonDown; }
    uint32_t GetHitCode() const { return m_hitCode; }
    CPoint GetCentre() const { return m_centre; }
    CSize GetRegionSize() const { return m_regionSize; }
    CSize GetTargetSize() const { return m_targetSize; }
    CPoint GetGrabOffset() const { return m_grabOffset; }
    float GetProgress() const { return m_progress; }
    Color GetFrameColour() const { return m_frameColour; }
    RectF GetCloseButtonRect() const { return m_closeButton; }
    // Stands the animation at the progress, as if its passes had run.
    void SetProgress(float progress) { m_progress = progress; }

protected:
    float RawZoom() const;
    PAGE_ID PageId() const;
    // Moves the centre by the pointer for a move drag; the answer of the drag.
    HRESULT MoveBy(PointF point);
    // Places the close button beside the reference rectangle, its top at y0,
    // and draws it; no button (nothing to hit) before the overlay is open.
    void PlaceCloseButton(const Context& context, RectF const& reference, float top);
    void HideCloseButton() { m_closeButton = RectF(0, 0, 0, 0); }
    // One animation step; closing to nothing repaints the visible part when
    // asked.
    void Step(double time, bool redrawWhenClosed);

    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
    bool m_open = false;
    bool m_animated = false;
    CPoint m_centre{0, 0};
    CSize m_regionSize{0, 0};
    CSize m_targetSize{0, 0};
    uint32_t m_hitCode = HitNothing;
    CPoint m_grabOffset{0, 0};
    boost::shared_ptr<SDBitmap> m_sample;
    float m_rate = 1.0f;
    float m_progress = 0.0f;
    Color m_frameColour{0xFF000000u};
    bool m_buttonDown = false;
    RectF m_closeButton{0, 0, 0, 0};
};
