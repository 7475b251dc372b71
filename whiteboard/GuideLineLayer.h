// The guide-line layer: draws the page's guide lines (the border of a
// student's screen, the centre guides and the user's alignment guides) and
// lets the user add, move and remove alignment guides with small sliders
// along the top and left edges. It only watches contacts: every contact goes
// on down the chain. The guides live with the layer and are not saved.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "PageLayer.h"

class IDocumentUIState;
class IToolManager;

class CGuideLineLayer : public CPageLayer
{
public:
    // What PointHitSlider answers besides a guide's index.
    enum { NEW_GUIDE_SLIDER = -1, NO_SLIDER = -2 };

    CGuideLineLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                    IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);

    void RefreshBackingStore(const Context& context, const tagRECT& rect) override;
    HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                          CURSORACTION& action) override;
    HRESULT OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;
    bool WantDragStart(tagPOINT point, POINTER_ID pointer) override;

    // The index of the guide whose slider lies under the point, NEW_GUIDE_SLIDER
    // for one of the two sliders that make a guide, or NO_SLIDER; vertical
    // tells the guide's direction.
    int PointHitSlider(PointF point, bool& vertical);
    // One slider in the context's current frame: a new-guide slider, or a
    // guide's slider with its line down the page.
    void DrawHSlider(const Context& context, bool newGuide);

    // The page height at which a student's screen of that size ends.
    static float StudentBorderY(int width, int height);

    const CAtlArray<int>& GetVerticalGuides() const { return m_verticalGuides; }
    const CAtlArray<int>& GetHorizontalGuides() const { return m_horizontalGuides; }
    bool IsDragging() const { return m_dragging; }

private:
    float RawZoom();
    void RefreshWholePage();
    void DrawGuides(const Context& context);

    IDocumentUIState* m_uiState;
    CAtlArray<int> m_verticalGuides;
    CAtlArray<int> m_horizontalGuides;
    bool m_dragging;
    bool m_dragVertical;
    int m_dragIndex;
};
