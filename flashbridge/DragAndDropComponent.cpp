#include "DragAndDropComponent.h"

#include "ServiceBroker.h"

const char* const DND_OVER = "dragDropOver";
const char* const DND_ENTER = "dragDropEnter";
const char* const DND_LEAVE = "dragDropLeave";
const char* const DND_DROP = "dragDropDrop";
const char* const DND_DODND = "doDragDrop";
const char* const DND_DOSCREEN = "doDragScreenSnapper";
const char* const SUPPORTED_TYPE = "SupportedType";

CDragAndDropComponent::CDragAndDropComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"idraganddrophostcomponents"), CAtlString(DRAG_AND_DROP_HOST_GUID));
    AddSupportedInterface(CAtlString(L"idraganddroplibcomponents"), CAtlString(DRAG_AND_DROP_LIB_GUID));
}

CDragAndDropComponent::~CDragAndDropComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CDragAndDropComponent::OnSubscribe(int playerId, CAtlString name)
{
    Raise(&CDragAndDropDelegates::onSubscribe, playerId, name);
}

void CDragAndDropComponent::OnUnsubscribe(int playerId, CAtlString name)
{
    Raise(&CDragAndDropDelegates::onUnsubscribe, playerId, name);
}

void CDragAndDropComponent::DragDropEnter(int playerId, CAtlString data, CAtlString dataType)
{
    Raise(&CDragAndDropDelegates::dragDropEnter, playerId, data, dataType);
}

void CDragAndDropComponent::DragDropDrop(int playerId, CAtlString data, CAtlString dataType)
{
    Raise(&CDragAndDropDelegates::dragDropDrop, playerId, data, dataType);
}

void CDragAndDropComponent::DragDropLeave(int playerId)
{
    Raise(&CDragAndDropDelegates::dragDropLeave, playerId);
}

void CDragAndDropComponent::DragDropOver(int playerId, int x, int y)
{
    Raise(&CDragAndDropDelegates::dragDropOver, playerId, x, y);
}

void CDragAndDropComponent::DoDragDrop(int playerId, CAtlString data, CAtlString dataType)
{
    Raise(&CDragAndDropDelegates::doDragDrop, playerId, data, dataType);
}

void CDragAndDropComponent::DoDragScreenSnapper(int playerId, tagRECT area)
{
    Raise(&CDragAndDropDelegates::doDragScreenCapture, playerId, area);
}

void CDragAndDropComponent::SupportedType(int playerId, CAtlString type)
{
    Raise(&CDragAndDropDelegates::supportedType, playerId, type);
}

int CDragAndDropComponent::addOnSubscribeListener(NameListener listener)
{
    return Add(&CDragAndDropDelegates::onSubscribe, listener);
}

void CDragAndDropComponent::removeOnSubscribeListener(int id)
{
    Remove(&CDragAndDropDelegates::onSubscribe, id);
}

void CDragAndDropComponent::blockOnSubscribe(int id)
{
    Block(&CDragAndDropDelegates::onSubscribe, id);
}

void CDragAndDropComponent::unblockOnSubscribe(int id)
{
    Unblock(&CDragAndDropDelegates::onSubscribe, id);
}

int CDragAndDropComponent::addOnUnsubscribeListener(NameListener listener)
{
    return Add(&CDragAndDropDelegates::onUnsubscribe, listener);
}

void CDragAndDropComponent::removeOnUnsubscribeListener(int id)
{
    Remove(&CDragAndDropDelegates::onUnsubscribe, id);
}

void CDragAndDropComponent::blockOnUnsubscribe(int id)
{
    Block(&CDragAndDropDelegates::onUnsubscribe, id);
}

void CDragAndDropComponent::unblockOnUnsubscribe(int id)
{
    Unblock(&CDragAndDropDelegates::onUnsubscribe, id);
}

int CDragAndDropComponent::addDragDropEnterListener(DataListener listener)
{
    return Add(&CDragAndDropDelegates::dragDropEnter, listener);
}

void CDragAndDropComponent::removeDragDropEnterListener(int id)
{
    Remove(&CDragAndDropDelegates::dragDropEnter, id);
}

void CDragAndDropComponent::blockDragDropEnter(int id)
{
    Block(&CDragAndDropDelegates::dragDropEnter, id);
}

void CDragAndDropComponent::unblockDragDropEnter(int id)
{
    Unblock(&CDragAndDropDelegates::dragDropEnter, id);
}

int CDragAndDropComponent::addDragDropDropListener(DataListener listener)
{
    return Add(&CDragAndDropDelegates::dragDropDrop, listener);
}

void CDragAndDropComponent::removeDragDropDropListener(int id)
{
    Remove(&CDragAndDropDelegates::dragDropDrop, id);
}

void CDragAndDropComponent::blockDragDropDrop(int id)
{
    Block(&CDragAndDropDelegates::dragDropDrop, id);
}

void CDragAndDropComponent::unblockDragDropDrop(int id)
{
    Unblock(&CDragAndDropDelegates::dragDropDrop, id);
}

int CDragAndDropComponent::addDragDropLeaveListener(boost::function<void(int)> listener)
{
    return Add(&CDragAndDropDelegates::dragDropLeave, listener);
}

void CDragAndDropComponent::removeDragDropLeaveListener(int id)
{
    Remove(&CDragAndDropDelegates::dragDropLeave, id);
}

void CDragAndDropComponent::blockDragDropLeave(int id)
{
    Block(&CDragAndDropDelegates::dragDropLeave, id);
}

void CDragAndDropComponent::unblockDragDropLeave(int id)
{
    Unblock(&CDragAndDropDelegates::dragDropLeave, id);
}

int CDragAndDropComponent::addDragDropOverListener(boost::function<void(int, int, int)> listener)
{
    return Add(&CDragAndDropDelegates::dragDropOver, listener);
}

void CDragAndDropComponent::removeDragDropOverListener(int id)
{
    Remove(&CDragAndDropDelegates::dragDropOver, id);
}

void CDragAndDropComponent::blockDragDropOver(int id)
{
    Block(&CDragAndDropDelegates::dragDropOver, id);
}

void CDragAndDropComponent::unblockDragDropOver(int id)
{
    Unblock(&CDragAndDropDelegates::dragDropOver, id);
}

int CDragAndDropComponent::addDoDragDropListener(DataListener listener)
{
    return Add(&CDragAndDropDelegates::doDragDrop, listener);
}

void CDragAndDropComponent::removeDoDragDropListener(int id)
{
    Remove(&CDragAndDropDelegates::doDragDrop, id);
}

void CDragAndDropComponent::blockDoDragDrop(int id)
{
    Block(&CDragAndDropDelegates::doDragDrop, id);
}

void CDragAndDropComponent::unblockDoDragDrop(int id)
{
    Unblock(&CDragAndDropDelegates::doDragDrop, id);
}

int CDragAndDropComponent::addDoDragScreenSnapperListener(boost::function<void(int, tagRECT)> listener)
{
    return Add(&CDragAndDropDelegates::doDragScreenCapture, listener);
}

void CDragAndDropComponent::removeDoDragScreenSnapperListener(int id)
{
    Remove(&CDragAndDropDelegates::doDragScreenCapture, id);
}

void CDragAndDropComponent::blockDoDragScreenSnapper(int id)
{
    Block(&CDragAndDropDelegates::doDragScreenCapture, id);
}

void CDragAndDropComponent::unblockDoDragScreenSnapper(int id)
{
    Unblock(&CDragAndDropDelegates::doDragScreenCapture, id);
}

int CDragAndDropComponent::addSupportedTypeListener(NameListener listener)
{
    return Add(&CDragAndDropDelegates::supportedType, listener);
}

void CDragAndDropComponent::removeSupportedTypeListener(int id)
{
    Remove(&CDragAndDropDelegates::supportedType, id);
}

void CDragAndDropComponent::blockSupportedType(int id)
{
    Block(&CDragAndDropDelegates::supportedType, id);
}

void CDragAndDropComponent::unblockSupportedType(int id)
{
    Unblock(&CDragAndDropDelegates::supportedType, id);
}
