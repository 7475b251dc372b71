// The 32 messages of the window-control domain: a movie's subscriptions,
// the host's answers and notifications to it, and its window requests.
#pragma once

#include "AtlString.h"
#include "Delegate.h"
#include "SDTypes.h"

namespace WindowControl_namespace {

// Each takes the player id first, then the message's own arguments.
class COnSubscribeDelegate : public CDelegate<int, CAtlString const> {};
// The const is part of the base type: CDelegate<int, CAtlString const> and CDelegate<int,
// CAtlString> are different instantiations. In the component's boost::function signatures the same
// const makes no difference, because a function type drops it from its parameters.
class COnUnsubscribeDelegate : public CDelegate<int, CAtlString const> {};
// The first rectangle is the desktop, the second the movie; only this order tells them apart.
class CsendDesktopBoundsDelegate : public CDelegate<int, RectF, RectF> {};
class CsendZoomRatioDelegate : public CDelegate<int, float> {};
// The messages without arguments of their own share the base CDelegate<int>, yet each has its own
// class, so a reference to one cannot be bound to another by mistake.
class ConEnterDelegate : public CDelegate<int> {};
class ConLeaveDelegate : public CDelegate<int> {};
class ConSelectedDelegate : public CDelegate<int> {};
class ConUnselectedDelegate : public CDelegate<int> {};
// After the player id come x and y; onSetSize has the same base with width and height in those
// places.
class ConMoveDelegate : public CDelegate<int, int, int> {};
class ConDragStartDelegate : public CDelegate<int> {};
class ConDragStopDelegate : public CDelegate<int> {};
class ConSetSizeDelegate : public CDelegate<int, int, int> {};
class ConDragResizeStartDelegate : public CDelegate<int> {};
class ConDragResizeStopDelegate : public CDelegate<int> {};
class CshowTitleBarDelegate : public CDelegate<int, bool> {};
class CsetTitleDelegate : public CDelegate<int, CAtlString const> {};
class CshowOptionsDelegate : public CDelegate<int, bool> {};
class CshowBorderDelegate : public CDelegate<int, bool> {};
class ConCloseDelegate : public CDelegate<int> {};
class ConMinimizeDelegate : public CDelegate<int> {};
class ConMaximizeDelegate : public CDelegate<int> {};
class ConActivateDelegate : public CDelegate<int> {};
class ConDeactivateDelegate : public CDelegate<int> {};
class ConNormalDelegate : public CDelegate<int> {};
// Carries the question only. The answer is a separate message, sendDesktopBounds, and the player
// id is what links the two.
class CgetDesktopBoundsDelegate : public CDelegate<int> {};
class CgetZoomRatioDelegate : public CDelegate<int> {};
class ConFullScreenDelegate : public CDelegate<int, bool> {};
class CiconifyDelegate : public CDelegate<int, bool> {};
class ConTransparentDelegate : public CDelegate<int, bool, bool> {};
// The three int values after the player id are r, g and b; the bool is the click-through flag.
class ConTransparentColorDelegate : public CDelegate<int, int, int, int, bool> {};
// The longest list: player id, x, y, width, height and the protected flag. The component's raising
// method and its add method must keep to the same order and types.
class ConProtectedDelegate : public CDelegate<int, int, int, int, int, bool> {};
class CsetScaleModeToNoScaleDelegate : public CDelegate<int, bool> {};

} // namespace WindowControl_namespace

// Owned by the window-control event manager; the component only points at
// it. One member per message, named after it.
class CWindowControlDelegates {
public:
    // One set of delegates serves all players, as the player id travels as an argument. A listener
    // added to a member therefore has to filter by that id if it cares about one movie only.
    WindowControl_namespace::COnSubscribeDelegate OnSubscribe;
    WindowControl_namespace::COnUnsubscribeDelegate OnUnsubscribe;
    WindowControl_namespace::CsendDesktopBoundsDelegate sendDesktopBounds;
    WindowControl_namespace::CsendZoomRatioDelegate sendZoomRatio;
    // Together with onLeave, onSelected and onUnselected, this is one of the notifications a movie
    // gets only after subscribing to it by name.
    WindowControl_namespace::ConEnterDelegate onEnter;
    WindowControl_namespace::ConLeaveDelegate onLeave;
    WindowControl_namespace::ConSelectedDelegate onSelected;
    WindowControl_namespace::ConUnselectedDelegate onUnselected;
    WindowControl_namespace::ConMoveDelegate onMove;
    WindowControl_namespace::ConDragStartDelegate onDragStart;
    WindowControl_namespace::ConDragStopDelegate onDragStop;
    WindowControl_namespace::ConSetSizeDelegate onSetSize;
    WindowControl_namespace::ConDragResizeStartDelegate onDragResizeStart;
    WindowControl_namespace::ConDragResizeStopDelegate onDragResizeStop;
    WindowControl_namespace::CshowTitleBarDelegate showTitleBar;
    WindowControl_namespace::CsetTitleDelegate setTitle;
    WindowControl_namespace::CshowOptionsDelegate showOptions;
    WindowControl_namespace::CshowBorderDelegate showBorder;
    WindowControl_namespace::ConCloseDelegate onClose;
    WindowControl_namespace::ConMinimizeDelegate onMinimize;
    WindowControl_namespace::ConMaximizeDelegate onMaximize;
    WindowControl_namespace::ConActivateDelegate onActivate;
    WindowControl_namespace::ConDeactivateDelegate onDeactivate;
    WindowControl_namespace::ConNormalDelegate onNormal;
    // Raised by the movie's command and answered by the host through sendDesktopBounds above; the
    // two members are otherwise independent.
    WindowControl_namespace::CgetDesktopBoundsDelegate getDesktopBounds;
    WindowControl_namespace::CgetZoomRatioDelegate getZoomRatio;
    WindowControl_namespace::ConFullScreenDelegate onFullScreen;
    WindowControl_namespace::CiconifyDelegate iconify;
    WindowControl_namespace::ConTransparentDelegate onTransparent;
    WindowControl_namespace::ConTransparentColorDelegate onTransparentColor;
    WindowControl_namespace::ConProtectedDelegate onProtected;
    // Reached from the command root setNoScale, the one window command whose text differs from its
    // member's name.
    WindowControl_namespace::CsetScaleModeToNoScaleDelegate setScaleModeToNoScale;
};
