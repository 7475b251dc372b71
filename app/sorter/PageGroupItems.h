// The items of the page-group view: one page as shown, one group title bar,
// and the pictures the host lends for the title bars.
#pragma once

#include <boost/shared_ptr.hpp>

#include "DocumentTypes.h"
#include "SDTypes.h"

class SDImage;
class SDTextureBrush;

// One page as shown: its thumbnail and name, and the slide of the
// make-room animation.
struct PageItem {
    enum AnimationAction { SlideLeft = 0, SlideRight = 1 };

    RectF thumbnail;
    PAGE_ID page;
    tagGROUPID group;
    bool selected = false;
    RectF name;
    float targetX = 0;
    float startX = 0;
    bool animating = false;
    float elapsed = 0;
    RectF animated;
    bool finished = false;
    AnimationAction action = SlideLeft;
    bool displaced = false;

    // The thumbnail and its name together: what hit tests and repaints use.
    RectF ItemRect() const;

    void Animate(AnimationAction how);
    void ReverseAnimation();
    // Advances the slide: a quadratic ease-in-out over 200 ms.
    void Update(double seconds);
    RectF AnimatedRect() const { return animated; }
    bool AnimationFinished() const { return finished; }
};

// One group title bar with its collapse and menu buttons.
struct GroupItem {
    RectF collapseButton;
    RectF titleBar;
    tagGROUPID group;
    bool collapsed = false;
    RectF menuButton;
    // Where the in-place title editor opens.
    RectF titleText;

    // The collapse button and the title bar at the button's height.
    RectF HeaderRect() const;
};

// Made by the host, shared by the view.
class ImageResources
{
public:
    ImageResources() = default;
    ~ImageResources();
    ImageResources(const ImageResources&) = delete;
    ImageResources& operator=(const ImageResources&) = delete;

    // The title bars' texture; owned and deleted here.
    SDTextureBrush* titleTexture = nullptr;
    boost::shared_ptr<SDImage> titleLeftCap;
    boost::shared_ptr<SDImage> unused;
};

// Extents at or below this count as none.
const float kNoExtent = 1.1920929e-7f;

// Rectangles that only touch intersect; one of zero size meets nothing.
bool IntersectsWith(const RectF& a, const RectF& b);
// Rectangles that share inner area; touching is not enough.
bool RectsOverlap(const RectF& a, const RectF& b);
// Left and top inclusive, right and bottom exclusive.
bool RectContains(const RectF& r, const PointF& p);
// A new item with every field copied.
PageItem* ClonePageItem(boost::shared_ptr<PageItem>& item);
