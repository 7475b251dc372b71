// The drag-and-drop domain's component: the program announces drags over
// Flash objects and hears the movies' drag requests on its host face; the
// movies' event objects use its library face. Both reach the same
// delegates, which its event manager owns.
#pragma once

#include "DelegatesLink.h"
#include "DragAndDropDelegates.h"
#include "IDragAndDropHostComponent.h"
#include "IDragAndDropLibComponent.h"

class CDragAndDropComponent : public IDragAndDropHostComponent,
                              public IDragAndDropLibComponent,
                              public CDelegatesLink<CDragAndDropDelegates> {
public:
    typedef boost::function<void(int, CAtlString const)> NameListener;
    typedef boost::function<void(int, CAtlString const, CAtlString const)> DataListener;

    CDragAndDropComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CDragAndDropComponent() override;

    void OnSubscribe(int playerId, CAtlString name) override;
    int addOnSubscribeListener(NameListener listener) override;
    void removeOnSubscribeListener(int id) override;
    void blockOnSubscribe(int id) override;
    void unblockOnSubscribe(int id) override;
    void OnUnsubscribe(int playerId, CAtlString name) override;
    int addOnUnsubscribeListener(NameListener listener) override;
    void removeOnUnsubscribeListener(int id) override;
    void blockOnUnsubscribe(int id) override;
    void unblockOnUnsubscribe(int id) override;

    void DragDropEnter(int playerId, CAtlString data, CAtlString dataType) override;
    void DragDropDrop(int playerId, CAtlString data, CAtlString dataType) override;
    void DragDropLeave(int playerId) override;
    void DragDropOver(int playerId, int x, int y) override;
    int addDragDropEnterListener(DataListener listener) override;
    void removeDragDropEnterListener(int id) override;
    void blockDragDropEnter(int id) override;
    void unblockDragDropEnter(int id) override;
    int addDragDropDropListener(DataListener listener) override;
    void removeDragDropDropListener(int id) override;
    void blockDragDropDrop(int id) override;
    void unblockDragDropDrop(int id) override;
    int addDragDropLeaveListener(boost::function<void(int)> listener) override;
    void removeDragDropLeaveListener(int id) override;
    void blockDragDropLeave(int id) override;
    void unblockDragDropLeave(int id) override;
    int addDragDropOverListener(boost::function<void(int, int, int)> listener) override;
    void removeDragDropOverListener(int id) override;
    void blockDragDropOver(int id) override;
    void unblockDragDropOver(int id) override;

    void DoDragDrop(int playerId, CAtlString data, CAtlString dataType) override;
    void DoDragScreenSnapper(int playerId, tagRECT area) override;
    void SupportedType(int playerId, CAtlString type) override;
    int addDoDragDropListener(DataListener listener) override;
    void removeDoDragDropListener(int id) override;
    void blockDoDragDrop(int id) override;
    void unblockDoDragDrop(int id) override;
    int addDoDragScreenSnapperListener(boost::function<void(int, tagRECT)> listener) override;
    void removeDoDragScreenSnapperListener(int id) override;
    void blockDoDragScreenSnapper(int id) override;
    void unblockDoDragScreenSnapper(int id) override;
    int addSupportedTypeListener(NameListener listener) override;
    void removeSupportedTypeListener(int id) override;
    void blockSupportedType(int id) override;
    void unblockSupportedType(int id) override;
};
