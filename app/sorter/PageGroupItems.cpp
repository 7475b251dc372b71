/*
 * Works out the rectangles of pages and title bars, answers hit and overlap tests, and steps a
 * page's sideways slide. Animate copies the item's rectangle and Update moves only that copy, so
 * the page's own thumbnail and name stay put. The caller supplies the elapsed time and does the
 * repainting.
 */
#include "PageGroupItems.h"

#include "SDImage.h"
#include "SDTextureBrush.h"

namespace {

const float kSlideDistance = 47;
const float kSlideMilliseconds = 200;

} // namespace

RectF PageItem::ItemRect() const
{
    return RectF(thumbnail.X, thumbnail.Y, thumbnail.Width, name.Y + name.Height - thumbnail.Y);
}

void PageItem::Animate(AnimationAction how)
{
    elapsed = 0;
    finished = false;
    const RectF item = ItemRect();
    animated = RectF(item.X, item.Y, item.Width, item.Height);
    action = how;
    startX = targetX = item.X;
    animating = true;
    if (how == SlideLeft)
        targetX = item.X - kSlideDistance;
    else if (how == SlideRight)
        targetX = item.X + kSlideDistance;
}

void PageItem::ReverseAnimation()
{
    // Starts from where the copy stands, so turning round causes no jump: a right slide that ended
    // at 147 goes back to 100.
    startX = targetX = animated.X;
    elapsed = 0;
    finished = false;
    if (action == SlideLeft) {
        action = SlideRight;
        targetX = animated.X + kSlideDistance;
    } else if (action == SlideRight) {
        action = SlideLeft;
        targetX = animated.X - kSlideDistance;
    }
}

void PageItem::Update(double seconds)
{
    elapsed += float(seconds * 1000.0);
    if (elapsed > kSlideMilliseconds) {
        elapsed = kSlideMilliseconds;
        // animating stays true after the end; finished tells a slide that has arrived from one
        // under way.
        finished = true;
        animated.X = targetX;
        return;
    }
    // From 100 to 147, the slide is at 105.875 after 50 ms, 123.5 after 100 ms and 141.125 after
    // 150 ms.
    const float t = elapsed / 100.0f;
    const float c = targetX - startX;
    if (t < 1)
        animated.X = startX + c / 2 * t * t;
    else
        animated.X = startX - c / 2 * ((t - 1) * (t - 3) - 1);
}

RectF GroupItem::HeaderRect() const
{
    return RectF(collapseButton.X, collapseButton.Y, collapseButton.Width + titleBar.Width, collapseButton.Height);
}

ImageResources::~ImageResources()
{
    delete titleTexture;
}

bool IntersectsWith(const RectF& a, const RectF& b)
{
    if (a.Width <= kNoExtent || a.Height <= kNoExtent || b.Width <= kNoExtent || b.Height <= kNoExtent)
        return false;
    if (b.X > a.X + a.Width || a.Y > b.Y + b.Height || a.X > b.X + b.Width || b.Y > a.Y + a.Height)
        return false;
    return true;
}

bool RectsOverlap(const RectF& a, const RectF& b)
{
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

bool RectContains(const RectF& r, const PointF& p)
{
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

PageItem* ClonePageItem(boost::shared_ptr<PageItem>& item)
{
    // The caller owns the result, which is never null: an empty pointer yields a default item.
    return item ? new PageItem(*item) : new PageItem;
}
