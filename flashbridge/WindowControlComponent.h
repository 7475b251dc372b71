// The window-control domain's component: the page layers and Flash objects
// hear a movie's window requests and raise its notifications on the host
// face; the movies' event objects use the library face. It does no work of
// its own: every operation goes to the delegate of its message, which the
// event manager owns.
#pragma once

#include "IWindowControlHostComponent.h"
#include "IWindowControlLibComponent.h"
#include "WindowControlDelegates.h"

// Each of the 32 messages has the same five methods: one that raises it, and one each to add,
// remove, block and unblock a listener. A new message needs all five here and a member of its own
// in CWindowControlDelegates. Where both inherited faces declare the same signature, the single
// override below serves both, so a call made through either face lands in the same method and the
// same delegate.
class CWindowControlComponent : public IWindowControlHostComponent, public IWindowControlLibComponent {
public:
    CWindowControlComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CWindowControlComponent() override;

    // Set by the owner before the component is registered.
    void SetDelegates(CWindowControlDelegates* delegates) { m_delegates = delegates; }

    // a0 is the name of the notification the movie wants, taken from the text of its command.
    // CWindowControlEvent reacts to onEnter, onLeave, onSelected and onUnselected and lets other
    // names pass without effect.
    void OnSubscribe(int playerId, CAtlString a0) override;
    void OnUnsubscribe(int playerId, CAtlString a0) override;
    // a0 is the desktop and a1 the movie, both as position plus size. The two have the same type,
    // so swapping them still compiles; CWindowControlEvent writes the first as x, y, width, height
    // and turns the second into edges.
    void sendDesktopBounds(int playerId, RectF a0, RectF a1) override;
    // a0 is the ratio as a plain float; CWindowControlEvent formats it as text with six decimals.
    void sendZoomRatio(int playerId, float a0) override;
    void onEnter(int playerId) override;
    void onLeave(int playerId) override;
    void onSelected(int playerId) override;
    void onUnselected(int playerId) override;
    // a0 is x and a1 is y, read from the command's children of those names. A child the movie left
    // out arrives as 0, which cannot be told from a real 0.
    void onMove(int playerId, int a0, int a1) override;
    void onDragStart(int playerId) override;
    void onDragStop(int playerId) override;
    // a0 is the width and a1 the height, with the same rule as onMove: a missing or non-numeric
    // value arrives as 0.
    void onSetSize(int playerId, int a0, int a1) override;
    void onDragResizeStart(int playerId) override;
    void onDragResizeStop(int playerId) override;
    // The flag comes from the text of the command itself: "true" in any letter case gives true,
    // and other text such as "1" or "yes" gives false.
    void showTitleBar(int playerId, bool a0) override;
    void setTitle(int playerId, CAtlString a0) override;
    void showOptions(int playerId, bool a0) override;
    void showBorder(int playerId, bool a0) override;
    void onClose(int playerId) override;
    void onMinimize(int playerId) override;
    void onMaximize(int playerId) override;
    void onActivate(int playerId) override;
    void onDeactivate(int playerId) override;
    void onNormal(int playerId) override;
    // Returns nothing, because the answer does not come back through this call: the host sends it
    // separately with sendDesktopBounds, carrying the player id that was passed here. getZoomRatio
    // and sendZoomRatio pair up in the same way.
    void getDesktopBounds(int playerId) override;
    void getZoomRatio(int playerId) override;
    void onFullScreen(int playerId, bool a0) override;
    void iconify(int playerId, bool a0) override;
    // a0 is the transparent flag and a1 the click-through flag. Both are bool, so the compiler
    // does not notice if they change places.
    void onTransparent(int playerId, bool a0, bool a1) override;
    // a0, a1 and a2 are the r, g and b values in that order, and a3 is the click-through flag.
    void onTransparentColor(int playerId, int a0, int a1, int a2, bool a3) override;
    // a0 to a3 are x, y, width and height, so the area is given by its size and not by its right
    // and bottom edges; a4 tells whether it is protected.
    void onProtected(int playerId, int a0, int a1, int a2, int a3, bool a4) override;
    // The movie's command for this message is named setNoScale, so searching the movie side for
    // this method's name finds nothing.
    void setScaleModeToNoScale(int playerId, bool a0) override;
    // Returns the id by which the listener is later removed. CWindowControlEvent takes an id of 0
    // or more as a listener it holds, so 0 must be treated as a usable id.
    int addOnSubscribeListener(boost::function<void(int, CAtlString const)> listener) override;
    // The argument is a listener id from the matching add method, not a player id, though both are
    // plain int. It belongs to this message: an id from addonEnterListener goes to
    // removeonEnterListener and to no other remove method.
    void removeOnSubscribeListener(int id) override;
    void blockOnSubscribe(int id) override;
    void unblockOnSubscribe(int id) override;
    int addOnUnsubscribeListener(boost::function<void(int, CAtlString const)> listener) override;
    void removeOnUnsubscribeListener(int id) override;
    void blockOnUnsubscribe(int id) override;
    void unblockOnUnsubscribe(int id) override;
    // Listeners are added per message and not per player. One that serves a single movie has to
    // compare the first argument with its own player id, as CWindowControlEvent does.
    int addsendDesktopBoundsListener(boost::function<void(int, RectF, RectF)> listener) override;
    void removesendDesktopBoundsListener(int id) override;
    void blocksendDesktopBounds(int id) override;
    void unblocksendDesktopBounds(int id) override;
    int addsendZoomRatioListener(boost::function<void(int, float)> listener) override;
    void removesendZoomRatioListener(int id) override;
    void blocksendZoomRatio(int id) override;
    void unblocksendZoomRatio(int id) override;
    // CWindowControlEvent adds this listener only once a subscription names onEnter, unlike its
    // sendDesktopBounds and sendZoomRatio listeners, which it adds at registration.
    int addonEnterListener(boost::function<void(int)> listener) override;
    void removeonEnterListener(int id) override;
    void blockonEnter(int id) override;
    void unblockonEnter(int id) override;
    int addonLeaveListener(boost::function<void(int)> listener) override;
    void removeonLeaveListener(int id) override;
    void blockonLeave(int id) override;
    void unblockonLeave(int id) override;
    int addonSelectedListener(boost::function<void(int)> listener) override;
    void removeonSelectedListener(int id) override;
    void blockonSelected(int id) override;
    void unblockonSelected(int id) override;
    int addonUnselectedListener(boost::function<void(int)> listener) override;
    void removeonUnselectedListener(int id) override;
    void blockonUnselected(int id) override;
    void unblockonUnselected(int id) override;
    // The three int arguments are the player id, x and y. A boost::function accepts a callable
    // that takes them in another order, so check the order by hand.
    int addonMoveListener(boost::function<void(int, int, int)> listener) override;
    void removeonMoveListener(int id) override;
    void blockonMove(int id) override;
    void unblockonMove(int id) override;
    int addonDragStartListener(boost::function<void(int)> listener) override;
    void removeonDragStartListener(int id) override;
    void blockonDragStart(int id) override;
    void unblockonDragStart(int id) override;
    int addonDragStopListener(boost::function<void(int)> listener) override;
    void removeonDragStopListener(int id) override;
    void blockonDragStop(int id) override;
    void unblockonDragStop(int id) override;
    int addonSetSizeListener(boost::function<void(int, int, int)> listener) override;
    void removeonSetSizeListener(int id) override;
    void blockonSetSize(int id) override;
    void unblockonSetSize(int id) override;
    int addonDragResizeStartListener(boost::function<void(int)> listener) override;
    void removeonDragResizeStartListener(int id) override;
    void blockonDragResizeStart(int id) override;
    void unblockonDragResizeStart(int id) override;
    int addonDragResizeStopListener(boost::function<void(int)> listener) override;
    void removeonDragResizeStopListener(int id) override;
    void blockonDragResizeStop(int id) override;
    void unblockonDragResizeStop(int id) override;
    int addshowTitleBarListener(boost::function<void(int, bool)> listener) override;
    void removeshowTitleBarListener(int id) override;
    void blockshowTitleBar(int id) override;
    void unblockshowTitleBar(int id) override;
    int addsetTitleListener(boost::function<void(int, CAtlString const)> listener) override;
    void removesetTitleListener(int id) override;
    void blocksetTitle(int id) override;
    void unblocksetTitle(int id) override;
    int addshowOptionsListener(boost::function<void(int, bool)> listener) override;
    void removeshowOptionsListener(int id) override;
    void blockshowOptions(int id) override;
    void unblockshowOptions(int id) override;
    int addshowBorderListener(boost::function<void(int, bool)> listener) override;
    void removeshowBorderListener(int id) override;
    void blockshowBorder(int id) override;
    void unblockshowBorder(int id) override;
    int addonCloseListener(boost::function<void(int)> listener) override;
    void removeonCloseListener(int id) override;
    void blockonClose(int id) override;
    void unblockonClose(int id) override;
    int addonMinimizeListener(boost::function<void(int)> listener) override;
    void removeonMinimizeListener(int id) override;
    void blockonMinimize(int id) override;
    void unblockonMinimize(int id) override;
    int addonMaximizeListener(boost::function<void(int)> listener) override;
    void removeonMaximizeListener(int id) override;
    void blockonMaximize(int id) override;
    void unblockonMaximize(int id) override;
    int addonActivateListener(boost::function<void(int)> listener) override;
    void removeonActivateListener(int id) override;
    void blockonActivate(int id) override;
    void unblockonActivate(int id) override;
    int addonDeactivateListener(boost::function<void(int)> listener) override;
    void removeonDeactivateListener(int id) override;
    void blockonDeactivate(int id) override;
    void unblockonDeactivate(int id) override;
    int addonNormalListener(boost::function<void(int)> listener) override;
    void removeonNormalListener(int id) override;
    void blockonNormal(int id) override;
    void unblockonNormal(int id) override;
    // A host that listens here gets only the player id, and must keep it to address the answer it
    // gives through sendDesktopBounds.
    int addgetDesktopBoundsListener(boost::function<void(int)> listener) override;
    void removegetDesktopBoundsListener(int id) override;
    void blockgetDesktopBounds(int id) override;
    void unblockgetDesktopBounds(int id) override;
    int addgetZoomRatioListener(boost::function<void(int)> listener) override;
    void removegetZoomRatioListener(int id) override;
    void blockgetZoomRatio(int id) override;
    void unblockgetZoomRatio(int id) override;
    int addonFullScreenListener(boost::function<void(int, bool)> listener) override;
    void removeonFullScreenListener(int id) override;
    void blockonFullScreen(int id) override;
    void unblockonFullScreen(int id) override;
    int addiconifyListener(boost::function<void(int, bool)> listener) override;
    void removeiconifyListener(int id) override;
    void blockiconify(int id) override;
    void unblockiconify(int id) override;
    int addonTransparentListener(boost::function<void(int, bool, bool)> listener) override;
    void removeonTransparentListener(int id) override;
    void blockonTransparent(int id) override;
    void unblockonTransparent(int id) override;
    int addonTransparentColorListener(boost::function<void(int, int, int, int, bool)> listener) override;
    void removeonTransparentColorListener(int id) override;
    void blockonTransparentColor(int id) override;
    void unblockonTransparentColor(int id) override;
    // The order is player id, x, y, width, height, protected flag. An int also converts to bool
    // silently, so a shifted argument list would still compile.
    int addonProtectedListener(boost::function<void(int, int, int, int, int, bool)> listener) override;
    void removeonProtectedListener(int id) override;
    void blockonProtected(int id) override;
    void unblockonProtected(int id) override;
    int addsetScaleModeToNoScaleListener(boost::function<void(int, bool)> listener) override;
    void removesetScaleModeToNoScaleListener(int id) override;
    void blocksetScaleModeToNoScale(int id) override;
    void unblocksetScaleModeToNoScale(int id) override;

private:
    // Not owned and not deleted here. The delegates have to outlive the time in which this
    // component can be reached, since its calls go through this pointer.
    CWindowControlDelegates* m_delegates = nullptr;
};
