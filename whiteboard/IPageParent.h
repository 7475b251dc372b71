// The whiteboard view as its page sees it: the page's parent, which serves
// it dialogs, menus, the editor, scroll bars and the gesture controllers.
// Its further operations join as the page's parts that call them arrive.
#pragma once

#include <memory>

class IGestureController;

class IPageParent
{
public:
    virtual ~IPageParent() {}

    // The view's gesture controller of that index (the gesture library
    // shares its controllers through the standard shared pointer).
    virtual std::shared_ptr<IGestureController> GetGestureController(int index) = 0;
};
