// The eraser layer: erasing with the eraser tool. Each pointer pressing with
// the eraser has a context that turns its positions into erasing segments
// (a circle at each end and a band between them); the page controller does
// the erasing. While a contact is down its outline is drawn; when it ends
// the controller replaces the cut objects by their pieces inside one undo
// command. A closed loop followed by a quick tap inside it erases the loop's
// inside.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "EraserContext.h"
#include "PageLayer.h"
#include "SDRegion.h"

class CNotePageController;
class IDocumentUIState;
class IToolManager;

class CEraserLayer : public CPageLayer
{
public:
    CEraserLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                 IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);
    ~CEraserLayer() override;

    HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                          CURSORACTION& action) override;
    HRESULT OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    // The next layer's drawing first, then the outline of every eraser down.
    void RefreshBackingStore(const Context& context, const tagRECT& rect) override;

    // The pointer's context, or an empty pointer.
    boost::shared_ptr<CEraserContext> GetEraserContext(POINTER_ID pointer);
    void EraseBetweenPoints(PointF from, PointF to, float radius, bool withStartCircle);
    // The band of half-width radius around the segment, as four corners.
    static void FindAreaToErase(PointF from, PointF to, float radius, PointF* corners);
    // Remembers the inside of the loop that the first count trail positions make.
    void CreateCircleAndTapRegion(const boost::shared_ptr<CEraserContext>& context, unsigned count);
    void DeleteCircleAndTapRegion();

    bool HasTapRegion() const { return m_tapRegionTime != 0; }
    tagUNDOREDOTYPE GetPendingUndoType() const { return m_undoType; }

private:
    CNotePageController* Controller();
    PAGE_ID PageId();
    void Invalidate(const CRect& area);
    // The square the outline of a context of that width may cover around the point.
    void InvalidateOutline(PointF point, float width);

    boost::shared_ptr<IToolManager> m_toolManager;
    [[maybe_unused]] IDocumentUIState* m_documentUIState;
    CAtlMap<POINTER_ID, boost::shared_ptr<CEraserContext>> m_contexts;
    DWORD m_tapRegionTime;
    SDRegion m_tapRegion;
    bool m_erasing;
    tagUNDOREDOTYPE m_undoType;
    PointF m_loopStart;
    PointF m_loopEnd;
    bool m_secondEraser;
};
