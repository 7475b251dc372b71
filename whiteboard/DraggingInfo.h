// The state of one drag of page objects by one pointer: filled and read by
// the drag-and-drop layer, passed to the layers' drag operations.
#pragma once

#include <map>

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"
#include "ToolTypes.h"
#include "WhiteboardTypes.h"

class SDImage;

namespace WhiteboardPageLayers {

class DraggingInfo
{
public:
    DraggingInfo();
    // Copies every field but the start rectangles: a copy starts without
    // them, an assigned record keeps its own.
    DraggingInfo(const DraggingInfo& other);
    DraggingInfo& operator=(const DraggingInfo& other);
    ~DraggingInfo();

    // Ends the drag the record describes: empties the ids, the objects, the
    // partners and the targets, lets the picture go and forgets that the
    // objects stood in for others; the rest stays until the next drag
    // overwrites it.
    void Clear();

    // The dragged objects' ids and the objects, in the order the drag began.
    CAtlArray<ANNOTATION_ID> ids;
    CAnnotationArray annotations;
    // Each dragged object's raw position when the drag began.
    std::map<ANNOTATION_ID, RectF> startRects;
    // Objects the group is aligned with after the last move.
    CAnnotationArray partners;
    // Snap targets: the page's objects that are not dragged.
    CAnnotationArray targets;
    // Pointer minus the top-left of the group's tight bounds at the start.
    PointF grabOffset;
    // Pointer minus the top-left of the group's integer bounds at the start.
    CSize hotSpot;
    CPoint startPoint;
    // The point the objects follow; the start point when the drag begins.
    CPoint currentPoint;
    // A further point of the drag-and-drop layer.
    CPoint lastPoint;
    // Current top-left of the group's tight bounds.
    PointF groupPosition;
    // The group's tight bounds at the start.
    RectF groupRect;
    // Page area the guides and feedback covered last.
    CRect guideArea;
    bool guideAreaValid;
    bool guidesActive;
    bool reportEvents;
    bool movedInPage;
    // A further value of the drag-and-drop layer.
    uint32_t value;
    bool pageDrag;
    bool leftPage;
    // A further flag of the drag-and-drop layer.
    bool heldFlag;
    // The objects were made for the drag and are not on the page yet.
    bool createdForDrag;
    // The objects stand for others that stay where they are until the
    // drop: they come onto the page only where a drop puts them.
    bool standsIn;
    boost::shared_ptr<SDImage> dragImage;
    // An object held for the drag.
    CComPtr<IAnnotation4Base> hitObject;
    POINTER_ID pointerId;
    // The dragged data's kind, as the page classifies the objects.
    FSK_DRAG_TYPE dragType;

private:
    void CopyAllButStartRects(const DraggingInfo& other);
};

} // namespace WhiteboardPageLayers
