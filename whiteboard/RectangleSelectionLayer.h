// The rectangle-selection layer: each pointer with the selection tool drags
// a marquee over free page area and selects what it covers, Ctrl toggling
// and Shift adding. Marquees of several users are drawn at once, each in the
// colour of its input kind; the selected-object layer has them drawn under
// its frames.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "PageLayer.h"
#include "SelectedAnnotationLayer.h"

class CNotePageController;
class IDocumentUIState;
class IToolManager;

class CRectangleSelectionLayer : public CPageLayer
{
public:
    typedef CSelectedAnnotationLayer::selectionSetIndex selectionSetIndex;

    CRectangleSelectionLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                             IWhiteboardPageLayerHost* host, bool studentMode,
                             boost::shared_ptr<CPageLayer> const& next);
    ~CRectangleSelectionLayer() override;

    // A press begins the pointer's marquee; only with the selection tool.
    HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                          CURSORACTION& action) override;
    HRESULT OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    // 1 when the pointer has no marquee.
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    // The cursor of the current tool of the last mouse input; always 0.
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;

    void DrawBackingStoreOnTop(const Context& context, const tagRECT& rect);
    void ChangeSelectionRectangle(CPoint point, POINTER_ID pointer);
    void SelectAnnotationsInRectangle(CPoint point, POINTER_ID pointer);
    // ARGB of a marquee: a faint blue when alone or for a mouse, finger
    // marquees blue and pen marquees green, each further one fainter.
    static uint32_t GetSelectionBoxColor(INPUT_ID input, const selectionSetIndex& index, bool single);
    // Pointers drawing a marquee that is not empty.
    unsigned GetNumOfBoxes();
    void InitValuesForPointer(POINTER_ID pointer);
    bool HasValidValuesForPointer(POINTER_ID pointer);
    void CleanUpMapsForPointerID(POINTER_ID pointer);

    // The pointer's marquee in page units; empty when it has none.
    CRect GetRect(POINTER_ID pointer) const;
    int GetMode() const { return m_mode; }

private:
    enum { kPlain = 0, kCtrl = 1, kShift = 2 };

    CNotePageController* Editing() const;
    bool IsSelecting(POINTER_ID pointer);
    TOOL ToolOf(POINTER_ID pointer) const;
    void FireRefresh(const CRect& area);
    // The marquee takes the object for the pointer.
    void Add(ANNOTATION_ID id, POINTER_ID pointer, SELECTION_ID& marquee);
    // The marquee lets go of an object it took itself.
    void Release(ANNOTATION_ID id, POINTER_ID owner, INPUT_ID ownerInput, POINTER_ID pointer, SELECTION_ID marquee);
    // Takes out of m_selectedAtDown; true when it was there.
    bool SelectedAtDown(ANNOTATION_ID id) const;
    void ForgetSelectedAtDown(ANNOTATION_ID id);
    // Ends the pointer's marquee after a release.
    HRESULT EndMarquee(POINTER_ID pointer, SELECTION_ID marquee);

    boost::shared_ptr<IToolManager> m_toolManager;
    [[maybe_unused]] IDocumentUIState* m_documentUIState;
    [[maybe_unused]] bool m_studentMode;
    CAtlMap<POINTER_ID, CRect> m_rectByPointer;
    CAtlMap<POINTER_ID, CPoint> m_anchorByPointer;
    CAtlMap<POINTER_ID, SELECTION_ID> m_marqueeSelectionByPointer;
    CAtlMap<POINTER_ID, bool> m_noMoveYetByPointer;
    POINTER_ID m_currentPointer;
    CSimpleArray<ANNOTATION_ID> m_selectedAtDown;
    int32_t m_mode;
    selectionSetIndex m_boxCounters;
};
