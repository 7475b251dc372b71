// Library side of the bridge's drag-and-drop domain: the movies' event
// objects hear drags over their Flash objects here and pass on the drags
// and drop types the movies ask for.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>
#include "AtlGeometry.h"

extern const wchar_t* const DRAG_AND_DROP_LIB_GUID;

// The messages a movie subscribes to and the commands it sends.
extern const char* const DND_OVER;
extern const char* const DND_ENTER;
extern const char* const DND_LEAVE;
extern const char* const DND_DROP;
extern const char* const DND_DODND;
extern const char* const DND_DOSCREEN;
extern const char* const SUPPORTED_TYPE;

class IDragAndDropLibComponent : public virtual IGenericBase {
public:
    typedef boost::function<void(int, CAtlString const)> NameListener;
    typedef boost::function<void(int, CAtlString const, CAtlString const)> DataListener;

    virtual void OnSubscribe(int playerId, CAtlString name) = 0;
    virtual int addOnSubscribeListener(NameListener listener) = 0;
    virtual void removeOnSubscribeListener(int id) = 0;
    virtual void blockOnSubscribe(int id) = 0;
    virtual void unblockOnSubscribe(int id) = 0;
    virtual void OnUnsubscribe(int playerId, CAtlString name) = 0;
    virtual int addOnUnsubscribeListener(NameListener listener) = 0;
    virtual void removeOnUnsubscribeListener(int id) = 0;
    virtual void blockOnUnsubscribe(int id) = 0;
    virtual void unblockOnUnsubscribe(int id) = 0;
    virtual int addDragDropEnterListener(DataListener listener) = 0;
    virtual void removeDragDropEnterListener(int id) = 0;
    virtual void blockDragDropEnter(int id) = 0;
    virtual void unblockDragDropEnter(int id) = 0;
    virtual int addDragDropDropListener(DataListener listener) = 0;
    virtual void removeDragDropDropListener(int id) = 0;
    virtual void blockDragDropDrop(int id) = 0;
    virtual void unblockDragDropDrop(int id) = 0;
    virtual void DoDragDrop(int playerId, CAtlString data, CAtlString dataType) = 0;
    virtual void DoDragScreenSnapper(int playerId, tagRECT area) = 0;
    virtual int addDragDropLeaveListener(boost::function<void(int)> listener) = 0;
    virtual void removeDragDropLeaveListener(int id) = 0;
    virtual void blockDragDropLeave(int id) = 0;
    virtual void unblockDragDropLeave(int id) = 0;
    virtual int addDragDropOverListener(boost::function<void(int, int, int)> listener) = 0;
    virtual void removeDragDropOverListener(int id) = 0;
    virtual void blockDragDropOver(int id) = 0;
    virtual void unblockDragDropOver(int id) = 0;
    virtual void SupportedType(int playerId, CAtlString type) = 0;
    ~IDragAndDropLibComponent() override = default;
};
