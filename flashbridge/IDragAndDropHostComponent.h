// Host side of the bridge's drag-and-drop domain.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>
#include "AtlGeometry.h"

// The drag-and-drop face through which the program announces drags to widget
// movies and hears the drags the movies start.
extern const wchar_t* const DRAG_AND_DROP_HOST_GUID;
extern const wchar_t* const DRAG_AND_DROP_LIB_GUID;

class IDragAndDropHostComponent : public virtual IGenericBase {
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
    virtual void DragDropEnter(int playerId, CAtlString data, CAtlString dataType) = 0;
    virtual void DragDropDrop(int playerId, CAtlString data, CAtlString dataType) = 0;
    virtual int addDoDragDropListener(boost::function<void(int, CAtlString const, CAtlString const)> listener) = 0;
    virtual void removeDoDragDropListener(int id) = 0;
    virtual void blockDoDragDrop(int id) = 0;
    virtual void unblockDoDragDrop(int id) = 0;
    virtual int addDoDragScreenSnapperListener(boost::function<void(int, tagRECT)> listener) = 0;
    virtual void removeDoDragScreenSnapperListener(int id) = 0;
    virtual void blockDoDragScreenSnapper(int id) = 0;
    virtual void unblockDoDragScreenSnapper(int id) = 0;
    virtual void DragDropLeave(int playerId) = 0;
    virtual void DragDropOver(int playerId, int x, int y) = 0;
    virtual int addSupportedTypeListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeSupportedTypeListener(int id) = 0;
    virtual void blockSupportedType(int id) = 0;
    virtual void unblockSupportedType(int id) = 0;
    ~IDragAndDropHostComponent() override = default;
};
