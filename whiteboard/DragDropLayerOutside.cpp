// System drags over the page: drags from other views and programs, and the
// page's own objects while a system drag carries them. They always work on
// the mouse's context and show the drag's picture half transparent.
#include "DragDropLayer.h"

#include "SDImage.h"

namespace {

const int kPageWidth = 800;
// What a new picture over the page and a leave repaint.
const CRect kUpperPage(0, 0, 800, 1600);
const CRect kWholePage(0, 0, 800, 6000);
// Where the page's own objects land when they are dropped back onto it.
const int kOwnObjectsDropShift = 13;

} // namespace

// The hot spot is the pointer's place inside the picture. With the pointer at (300, 200), a hot
// spot of (50, 40) and a picture of 100 by 80, the result is (250, 160, 350, 240).
CRect CDragDropLayer::GetFeedbackImageRect(DraggingInfo& info)
{
    if (!m_feedbackImage)
        return CRect(0, 0, 0, 0);
    const CPoint corner = m_feedbackImagePos - info.hotSpot;
    return CRect(corner.x, corner.y, corner.x + int(m_feedbackImage->GetWidth()),
                 corner.y + int(m_feedbackImage->GetHeight()));
}

void CDragDropLayer::MoveFeedbackImage(DraggingInfo& info, CPoint point)
{
    if (point == m_feedbackImagePos)
        return;
    // The old rectangle must be taken before the position changes, so that the repaint covers both
    // the place left and the place reached.
    const CRect before = GetFeedbackImageRect(info);
    m_feedbackImagePos = point;
    const CRect after = GetFeedbackImageRect(info);
    CRect area;
    ::UnionRect(&area, &before, &after);
    area.InflateRect(2, 2);
    FireRefresh(area);
}

void CDragDropLayer::DeleteFeedbackImage()
{
    if (!m_feedbackImage)
        return;
    // The picture is dropped before the repaint is asked for, so that it is not drawn again.
    m_feedbackImage.reset();
    FireRefresh(kUpperPage);
}

// The page's own objects follow the pointer themselves unless they are to keep their place. In
// that case they return to the start once, guarded by movedInPage, and the picture moves instead.
// Page drags never move the picture.
bool CDragDropLayer::MoveDragDropObject(DraggingInfo& info, tagPOINT point, bool keepInPlace)
{
    if (!info.annotations.IsEmpty()) {
        if (!keepInPlace) {
            dragToPoint(info, info.currentPoint, point);
            info.movedInPage = true;
            info.currentPoint = point;
            return true;
        }
        if (info.movedInPage) {
            dragToPoint(info, info.currentPoint, info.startPoint);
            info.movedInPage = false;
            info.currentPoint = info.startPoint;
        }
    }
    if (!info.pageDrag)
        MoveFeedbackImage(info, point);
    return true;
}

void CDragDropLayer::OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool keepInPlace,
                                 tagPOINT point, bool)
{
    if (m_nextLayer)
        m_nextLayer->OnDragEnter(type, image, keepInPlace, point, false);
    DraggingInfo& mouse = GetDragContext(0);
    // A drop on the page switches this off, so each new drag has to switch it on again.
    mouse.reportEvents = true;
    m_feedbackImage = image;
    mouse.pageDrag = type == FSK_DRAG_PAGES;
    // A foreign picture is held by its centre, so 120 by 90 gives (60, 45). A drag of the page's
    // own objects keeps the hot spot it has.
    if (mouse.annotations.IsEmpty()) {
        if (image && type != FSK_DRAG_PAGES)
            mouse.hotSpot = CSize(int(image->GetWidth()) >> 1, int(image->GetHeight()) >> 1);
        else
            mouse.hotSpot = CSize(0, 0);
    }
    MoveDragDropObject(mouse, point, keepInPlace);
    if (mouse.pageDrag)
        FireRefresh(kUpperPage);
}

bool CDragDropLayer::OnDragOver(FSK_DRAG_TYPE type, bool keepInPlace, tagPOINT point)
{
    if (m_nextLayer)
        m_nextLayer->OnDragOver(type, keepInPlace, point);
    const CPoint at = type == FSK_DRAG_PAGES ? CPoint(0, 0) : CPoint(point);
    MoveDragDropObject(GetDragContext(0), at, keepInPlace);
    FirePageChanged();
    return true;
}

void CDragDropLayer::OnDragLeave(bool)
{
    DraggingInfo& mouse = GetDragContext(0);
    mouse.guidesActive = false;
    mouse.guideAreaValid = false;
    FireRefresh(kWholePage);
    if (m_nextLayer)
        m_nextLayer->OnDragLeave(true);
    // The objects show at their start while the drag is elsewhere. Setting the current point to
    // the start as well makes a later move back a move by nothing.
    if (!mouse.ids.IsEmpty()) {
        dragToPoint(mouse, mouse.currentPoint, mouse.startPoint);
        mouse.leftPage = true;
        mouse.currentPoint = mouse.startPoint;
    }
    DeleteFeedbackImage();
}

void CDragDropLayer::ReplaceFeedbackImage(CPoint point, const boost::shared_ptr<SDImage>& image)
{
    m_feedbackImage = image;
    // Passing true keeps the page's own objects at their start, so only the new picture follows
    // the pointer.
    MoveDragDropObject(GetDragContext(0), point, true);
}

CPoint CDragDropLayer::RemoveDragDropFeedback(tagPOINT point)
{
    DraggingInfo& mouse = GetDragContext(0);
    mouse.guidesActive = false;
    mouse.guideAreaValid = false;
    if (m_feedbackImage && int(m_feedbackImage->GetWidth()) > kPageWidth) {
        // The picture is shown scaled to the page's width: its centre goes
        // under the pointer.
        const int width = int(m_feedbackImage->GetWidth()), height = int(m_feedbackImage->GetHeight());
        // A picture of 1600 by 1200 is shown as 800 by 600, which gives a hot spot of (400, 300).
        mouse.hotSpot = CSize(kPageWidth / 2, (height * kPageWidth / width) >> 1);
    }
    // The result is the picture's top left corner. It is worked out before the picture is deleted,
    // because the size is needed above.
    CPoint result = CPoint(point) - mouse.hotSpot;
    DeleteFeedbackImage();
    if (!mouse.ids.IsEmpty())
        result.Offset(-kOwnObjectsDropShift, -kOwnObjectsDropShift);
    return result;
}
