// Host side of the bridge's window-control domain.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>
#include "SDTypes.h"

// The window-control face that page layers and Flash objects use: they listen
// here for a widget movie's window requests and answer or notify it here.
extern const wchar_t* const WINDOW_CONTROL_HOST_GUID;
extern const wchar_t* const WINDOW_CONTROL_LIB_GUID;

class IWindowControlHostComponent : public virtual IGenericBase {
public:
    virtual void OnSubscribe(int playerId, CAtlString name) = 0;
    virtual int addOnSubscribeListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeOnSubscribeListener(int id) = 0;
    virtual void blockOnSubscribe(int id) = 0;
    virtual void unblockOnSubscribe(int id) = 0;
    virtual void OnUnsubscribe(int playerId, CAtlString name) = 0;
    virtual int addOnUnsubscribeListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeOnUnsubscribeListener(int id) = 0;
    virtual void blockOnUnsubscribe(int id) = 0;
    virtual void unblockOnUnsubscribe(int id) = 0;
    virtual void sendDesktopBounds(int playerId, RectF desktop, RectF movie) = 0;
    virtual void sendZoomRatio(int playerId, float ratio) = 0;
    virtual void onEnter(int playerId) = 0;
    virtual void onLeave(int playerId) = 0;
    virtual void onSelected(int playerId) = 0;
    virtual void onUnselected(int playerId) = 0;
    virtual int addonMoveListener(boost::function<void(int, int, int)> listener) = 0;
    virtual void removeonMoveListener(int id) = 0;
    virtual void blockonMove(int id) = 0;
    virtual void unblockonMove(int id) = 0;
    virtual int addonDragStartListener(boost::function<void(int)> listener) = 0;
    virtual void removeonDragStartListener(int id) = 0;
    virtual void blockonDragStart(int id) = 0;
    virtual void unblockonDragStart(int id) = 0;
    virtual int addonDragStopListener(boost::function<void(int)> listener) = 0;
    virtual void removeonDragStopListener(int id) = 0;
    virtual void blockonDragStop(int id) = 0;
    virtual void unblockonDragStop(int id) = 0;
    virtual int addonSetSizeListener(boost::function<void(int, int, int)> listener) = 0;
    virtual void removeonSetSizeListener(int id) = 0;
    virtual void blockonSetSize(int id) = 0;
    virtual void unblockonSetSize(int id) = 0;
    virtual int addonDragResizeStartListener(boost::function<void(int)> listener) = 0;
    virtual void removeonDragResizeStartListener(int id) = 0;
    virtual void blockonDragResizeStart(int id) = 0;
    virtual void unblockonDragResizeStart(int id) = 0;
    virtual int addonDragResizeStopListener(boost::function<void(int)> listener) = 0;
    virtual void removeonDragResizeStopListener(int id) = 0;
    virtual void blockonDragResizeStop(int id) = 0;
    virtual void unblockonDragResizeStop(int id) = 0;
    virtual int addshowTitleBarListener(boost::function<void(int, bool)> listener) = 0;
    virtual void removeshowTitleBarListener(int id) = 0;
    virtual void blockshowTitleBar(int id) = 0;
    virtual void unblockshowTitleBar(int id) = 0;
    virtual int addsetTitleListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removesetTitleListener(int id) = 0;
    virtual void blocksetTitle(int id) = 0;
    virtual void unblocksetTitle(int id) = 0;
    virtual int addshowOptionsListener(boost::function<void(int, bool)> listener) = 0;
    virtual void removeshowOptionsListener(int id) = 0;
    virtual void blockshowOptions(int id) = 0;
    virtual void unblockshowOptions(int id) = 0;
    virtual int addshowBorderListener(boost::function<void(int, bool)> listener) = 0;
    virtual void removeshowBorderListener(int id) = 0;
    virtual void blockshowBorder(int id) = 0;
    virtual void unblockshowBorder(int id) = 0;
    virtual int addonCloseListener(boost::function<void(int)> listener) = 0;
    virtual void removeonCloseListener(int id) = 0;
    virtual void blockonClose(int id) = 0;
    virtual void unblockonClose(int id) = 0;
    virtual int addonMinimizeListener(boost::function<void(int)> listener) = 0;
    virtual void removeonMinimizeListener(int id) = 0;
    virtual void blockonMinimize(int id) = 0;
    virtual void unblockonMinimize(int id) = 0;
    virtual int addonMaximizeListener(boost::function<void(int)> listener) = 0;
    virtual void removeonMaximizeListener(int id) = 0;
    virtual void blockonMaximize(int id) = 0;
    virtual void unblockonMaximize(int id) = 0;
    virtual int addonActivateListener(boost::function<void(int)> listener) = 0;
    virtual void removeonActivateListener(int id) = 0;
    virtual void blockonActivate(int id) = 0;
    virtual void unblockonActivate(int id) = 0;
    virtual int addonDeactivateListener(boost::function<void(int)> listener) = 0;
    virtual void removeonDeactivateListener(int id) = 0;
    virtual void blockonDeactivate(int id) = 0;
    virtual void unblockonDeactivate(int id) = 0;
    virtual int addonNormalListener(boost::function<void(int)> listener) = 0;
    virtual void removeonNormalListener(int id) = 0;
    virtual void blockonNormal(int id) = 0;
    virtual void unblockonNormal(int id) = 0;
    virtual int addgetDesktopBoundsListener(boost::function<void(int)> listener) = 0;
    virtual void removegetDesktopBoundsListener(int id) = 0;
    virtual void blockgetDesktopBounds(int id) = 0;
    virtual void unblockgetDesktopBounds(int id) = 0;
    virtual int addgetZoomRatioListener(boost::function<void(int)> listener) = 0;
    virtual void removegetZoomRatioListener(int id) = 0;
    virtual void blockgetZoomRatio(int id) = 0;
    virtual void unblockgetZoomRatio(int id) = 0;
    virtual int addonFullScreenListener(boost::function<void(int, bool)> listener) = 0;
    virtual void removeonFullScreenListener(int id) = 0;
    virtual void blockonFullScreen(int id) = 0;
    virtual void unblockonFullScreen(int id) = 0;
    virtual int addiconifyListener(boost::function<void(int, bool)> listener) = 0;
    virtual void removeiconifyListener(int id) = 0;
    virtual void blockiconify(int id) = 0;
    virtual void unblockiconify(int id) = 0;
    virtual int addonTransparentListener(boost::function<void(int, bool, bool)> listener) = 0;
    virtual void removeonTransparentListener(int id) = 0;
    virtual void blockonTransparent(int id) = 0;
    virtual void unblockonTransparent(int id) = 0;
    virtual int addonTransparentColorListener(boost::function<void(int, int, int, int, bool)> listener) = 0;
    virtual void removeonTransparentColorListener(int id) = 0;
    virtual void blockonTransparentColor(int id) = 0;
    virtual void unblockonTransparentColor(int id) = 0;
    virtual int addonProtectedListener(boost::function<void(int, int, int, int, int, bool)> listener) = 0;
    virtual void removeonProtectedListener(int id) = 0;
    virtual void blockonProtected(int id) = 0;
    virtual void unblockonProtected(int id) = 0;
    virtual int addsetScaleModeToNoScaleListener(boost::function<void(int, bool)> listener) = 0;
    virtual void removesetScaleModeToNoScaleListener(int id) = 0;
    virtual void blocksetScaleModeToNoScale(int id) = 0;
    virtual void unblocksetScaleModeToNoScale(int id) = 0;
    ~IWindowControlHostComponent() override = default;
};
