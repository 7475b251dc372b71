// Library side of the bridge's window-control domain: the movies' event
// objects raise the movies' window requests here and listen here for the
// host's answers and notifications.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

#include "SDTypes.h"

extern const wchar_t* const WINDOW_CONTROL_LIB_GUID;

class IWindowControlLibComponent : public virtual IGenericBase {
public:
    virtual void OnSubscribe(int playerId, CAtlString a0) = 0;
    virtual int addOnSubscribeListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeOnSubscribeListener(int id) = 0;
    virtual void blockOnSubscribe(int id) = 0;
    virtual void unblockOnSubscribe(int id) = 0;
    virtual void OnUnsubscribe(int playerId, CAtlString a0) = 0;
    virtual int addOnUnsubscribeListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeOnUnsubscribeListener(int id) = 0;
    virtual void blockOnUnsubscribe(int id) = 0;
    virtual void unblockOnUnsubscribe(int id) = 0;
    virtual int addsendDesktopBoundsListener(boost::function<void(int, RectF, RectF)> listener) = 0;
    virtual void removesendDesktopBoundsListener(int id) = 0;
    virtual void blocksendDesktopBounds(int id) = 0;
    virtual void unblocksendDesktopBounds(int id) = 0;
    virtual int addsendZoomRatioListener(boost::function<void(int, float)> listener) = 0;
    virtual void removesendZoomRatioListener(int id) = 0;
    virtual void blocksendZoomRatio(int id) = 0;
    virtual void unblocksendZoomRatio(int id) = 0;
    virtual int addonEnterListener(boost::function<void(int)> listener) = 0;
    virtual void removeonEnterListener(int id) = 0;
    virtual void blockonEnter(int id) = 0;
    virtual void unblockonEnter(int id) = 0;
    virtual int addonLeaveListener(boost::function<void(int)> listener) = 0;
    virtual void removeonLeaveListener(int id) = 0;
    virtual void blockonLeave(int id) = 0;
    virtual void unblockonLeave(int id) = 0;
    virtual int addonSelectedListener(boost::function<void(int)> listener) = 0;
    virtual void removeonSelectedListener(int id) = 0;
    virtual void blockonSelected(int id) = 0;
    virtual void unblockonSelected(int id) = 0;
    virtual int addonUnselectedListener(boost::function<void(int)> listener) = 0;
    virtual void removeonUnselectedListener(int id) = 0;
    virtual void blockonUnselected(int id) = 0;
    virtual void unblockonUnselected(int id) = 0;
    virtual void onMove(int playerId, int a0, int a1) = 0;
    virtual void onDragStart(int playerId) = 0;
    virtual void onDragStop(int playerId) = 0;
    virtual void onSetSize(int playerId, int a0, int a1) = 0;
    virtual void onDragResizeStart(int playerId) = 0;
    virtual void onDragResizeStop(int playerId) = 0;
    virtual void showTitleBar(int playerId, bool a0) = 0;
    virtual void setTitle(int playerId, CAtlString a0) = 0;
    virtual void showOptions(int playerId, bool a0) = 0;
    virtual void showBorder(int playerId, bool a0) = 0;
    virtual void onClose(int playerId) = 0;
    virtual void onMinimize(int playerId) = 0;
    virtual void onMaximize(int playerId) = 0;
    virtual void onActivate(int playerId) = 0;
    virtual void onDeactivate(int playerId) = 0;
    virtual void onNormal(int playerId) = 0;
    virtual void getDesktopBounds(int playerId) = 0;
    virtual void getZoomRatio(int playerId) = 0;
    virtual void onFullScreen(int playerId, bool a0) = 0;
    virtual void iconify(int playerId, bool a0) = 0;
    virtual void onTransparent(int playerId, bool a0, bool a1) = 0;
    virtual void onTransparentColor(int playerId, int a0, int a1, int a2, bool a3) = 0;
    virtual void onProtected(int playerId, int a0, int a1, int a2, int a3, bool a4) = 0;
    virtual void setScaleModeToNoScale(int playerId, bool a0) = 0;
    ~IWindowControlLibComponent() override = default;
};
