// The screen-shade layer: a grey cover over part of the page that the
// teacher drags open from its edges. The cover is page data (the page model
// holds its rectangle and its draggable edges, the page controller changes
// them); the layer draws it over the page image with a handle on each
// draggable edge and a close button, and turns pointer input on it into
// edge drags, closing and maximising, each finished change one undo step.
#pragma once

#include <map>

#include <boost/shared_ptr.hpp>

#include "DocumentTypes.h"
#include "PageLayer.h"

class IDocumentUIState;
class INotePageModel;
class IToolManager;

class CScreenCurtainLayer : public CPageLayer
{
public:
    // The draggable edges, as the page model stores them; 0 is no curtain.
    enum ShadeEdge : ULONG { EdgeBottom = 1, EdgeTop = 2, EdgeRight = 4, EdgeLeft = 8, AllEdges = 15 };
    // What a page point hits; 1 to 4 also name the edge a pointer drags.
    enum ShadeHit : uint32_t {
        HitNothing = 0,
        HitTopHandle = 1,
        HitBottomHandle = 2,
        HitLeftHandle = 3,
        HitRightHandle = 4,
        HitBody = 5,
        HitCloseButton = 6
    };

    CScreenCurtainLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                        IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);
    ~CScreenCurtainLayer() override;

    // --- The chain --------------------------------------------------------------
    bool WantDragStart(tagPOINT point, POINTER_ID pointer) override;
    void RefreshBackingStore(const Context& context, const tagRECT& invalid) override;
    HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                          CURSORACTION& action) override;
    HRESULT OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT OnSingleContactDown(const Context& context, WhiteboardPage::Contact const& contact) override;
    HRESULT OnSingleContactMove(const Context& context, WhiteboardPage::Contact const& contact) override;
    HRESULT OnSingleContactUp(const Context& context, WhiteboardPage::Contact const& contact) override;
    HRESULT OnDoubleClick(tagPOINT point) override;
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;
    HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point) override;
    bool WantGesture(WhiteboardPage::Contact contact, POINTER_ID pointer) override;

    // --- Geometry (page units; the zoom is read from the host) ---------------
    // A square of about 16 window pixels, 3 pixels inside the top-right corner.
    CRect GetCloseButtonRect(CRect rect);
    // A square of 40 window pixels around the edge's handle point.
    CRect CalculateHandleRect(CRect rect, ULONG edge) const;
    // Also stores the model's edge set in the layer.
    uint32_t PointHitShade(tagPOINT point);
    // Whether the pointer's motion is a drag yet; a body press picks its edge
    // here once it has moved 10 units.
    bool SetDragState(POINTER_ID pointer, tagPOINT point);
    // Moves the pointer's edge by the motion since the last point, keeping
    // the curtain at least the close button's width plus 6 units in size.
    void DragEdge(POINTER_ID pointer, tagPOINT point);
    static RectF CRect2RectF(CRect rect);

    // --- Drawing ------------------------------------------------------------------
    void FillBGRect(const Context& context, CRect rect);
    void DrawHandle(const Context& context, CRect rect);
    void DrawHandles(ULONG edges, CRect rect, const Context& context);
    void DrawCloseButton(const Context& context, CRect rect);

    // --- State, for the view and tests ---------------------------------------------
    ULONG GetEdgeSet() const { return m_edges; }
    CRect GetRect() const { return m_rect; }
    // The pointer's press hit or dragged edge; -1 when it has none.
    int GetPointerHit(POINTER_ID pointer) const;

private:
    boost::shared_ptr<INotePageModel> Model() const;
    int PageHeight() const;
    // Reads the curtain from the page model; its edge set.
    ULONG ReadCurtain(CRect& rect) const;
    // One undo command around the change of the page's curtain.
    void SetCurtainAsCommand(tagUNDOREDOTYPE type, CRect rect, ULONG edges);
    void SetCurtain(CRect rect, ULONG edges, bool endOfDrag);

    ULONG m_edges = 0;
    CRect m_rect;
    boost::shared_ptr<IToolManager> m_toolManager;
    [[maybe_unused]] IDocumentUIState* m_documentUIState;
    CPoint m_last{0, 0};
    std::map<POINTER_ID, uint32_t> m_pointerHits;
};
