// What the page-group view asks of the window that shows it: repaints,
// scrolling, menus, in-place editors and timers. The view never owns or
// deletes its host.
#pragma once

#include "DocumentTypes.h"
#include "SDTypes.h"

class IPageGroupView
{
public:
    // Repaints the area later; returns at once.
    virtual void InvalidateArea(const RectF& area) = 0;
    // A page was opened: leave the group view and show it.
    virtual void NotifyCloseView() = 0;
    // A group was collapsed or expanded: lay the view out again and repaint.
    virtual void LayoutChange() = 0;
    // The shown part of the content: x 0, y the scroll offset.
    virtual RectF VisibleDisplayArea() = 0;
    // Makes content row y the top of the viewport; x is always 0.
    virtual void SetScrollBarPosition(int x, int y) = 0;
    virtual PointF ScrollBarPosition() = 0;
    virtual PointF MaximumScrollPos() = 0;
    virtual void InvokeGroupRightClickMenu(const PointF& at, const tagGROUPID& group) = 0;
    virtual void InvokePageRightClickMenu(const PointF& at, const PAGE_ID& page) = 0;
    virtual void StartPageTitleEditing(const RectF& area, const PAGE_ID& page) = 0;
    virtual void StartGroupTitleEditing(const RectF& area, const tagGROUPID& group) = 0;
    // Ticks call the view's DoAutoScroll until stopped.
    virtual void StartAutoScrollTimer() = 0;
    virtual void StopAutoScrollTimer() = 0;
    // Ticks call the view's Update with the seconds since the last tick.
    virtual void StartAnimationTimer() = 0;
    virtual void StopAnimationTimer() = 0;
    // Called by other parts of the program; forwarded to the view.
    virtual void EnsureGroupVisible(const tagGROUPID& group) = 0;

    virtual ~IPageGroupView() {}
};
