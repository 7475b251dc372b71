#include "DraggingInfo.h"

namespace WhiteboardPageLayers {

DraggingInfo::DraggingInfo()
    : hotSpot(0, 0), startPoint(0, 0), currentPoint(0, 0), lastPoint(0, 0), guideArea(0, 0, 0, 0),
      guideAreaValid(false), guidesActive(false), reportEvents(false), movedInPage(false), value(0),
      pageDrag(false), leftPage(false), heldFlag(false), createdForDrag(false), standsIn(false), pointerId(-1),
      dragType(FSK_DRAG_TYPE(0))
{
}

DraggingInfo::DraggingInfo(const DraggingInfo& other) : DraggingInfo()
{
    CopyAllButStartRects(other);
}

DraggingInfo& DraggingInfo::operator=(const DraggingInfo& other)
{
    if (this != &other)
        CopyAllButStartRects(other);
    return *this;
}

DraggingInfo::~DraggingInfo()
{
}

void DraggingInfo::Clear()
{
    ids.RemoveAll();
    annotations.RemoveAll();
    partners.RemoveAll();
    targets.RemoveAll();
    dragImage.reset();
    standsIn = false;
}

void DraggingInfo::CopyAllButStartRects(const DraggingInfo& other)
{
    ids.Copy(other.ids);
    annotations.Copy(other.annotations);
    partners.Copy(other.partners);
    targets.Copy(other.targets);
    grabOffset = other.grabOffset;
    hotSpot = other.hotSpot;
    startPoint = other.startPoint;
    currentPoint = other.currentPoint;
    lastPoint = other.lastPoint;
    groupPosition = other.groupPosition;
    groupRect = other.groupRect;
    guideArea = other.guideArea;
    guideAreaValid = other.guideAreaValid;
    guidesActive = other.guidesActive;
    reportEvents = other.reportEvents;
    movedInPage = other.movedInPage;
    value = other.value;
    pageDrag = other.pageDrag;
    leftPage = other.leftPage;
    heldFlag = other.heldFlag;
    createdForDrag = other.createdForDrag;
    standsIn = other.standsIn;
    dragImage = other.dragImage;
    hitObject = other.hitObject;
    pointerId = other.pointerId;
    dragType = other.dragType;
}

} // namespace WhiteboardPageLayers
