// The nine messages of the drag-and-drop domain: a movie's subscriptions,
// the drags over its Flash object, the drags it starts and the kind of drop
// data it takes.
#pragma once

#include "AtlGeometry.h"
#include "AtlString.h"
#include "Delegate.h"

namespace DragAndDrop_namespace {

// (player id, message name)
class COnSubscribeDelegate : public CDelegate<int, CAtlString const> {};
class COnUnsubscribeDelegate : public CDelegate<int, CAtlString const> {};
// (player id, data, data type)
class CDragDropEnterDelegate : public CDelegate<int, CAtlString const, CAtlString const> {};
class CDragDropDropDelegate : public CDelegate<int, CAtlString const, CAtlString const> {};
class CDoDragDropDelegate : public CDelegate<int, CAtlString const, CAtlString const> {};
// (player id, capture area)
class CDoDragScreenCaptureDelegate : public CDelegate<int, tagRECT> {};
// (player id)
class CDragDropLeaveDelegate : public CDelegate<int> {};
// (player id, x, y)
class CDragDropOverDelegate : public CDelegate<int, int, int> {};
// (player id, type)
class CSupportedTypeDelegate : public CDelegate<int, CAtlString const> {};

} // namespace DragAndDrop_namespace

// Owned by the drag-and-drop event manager; the component only points at it.
class CDragAndDropDelegates {
public:
    DragAndDrop_namespace::COnSubscribeDelegate onSubscribe;
    DragAndDrop_namespace::COnUnsubscribeDelegate onUnsubscribe;
    DragAndDrop_namespace::CDragDropEnterDelegate dragDropEnter;
    DragAndDrop_namespace::CDragDropDropDelegate dragDropDrop;
    DragAndDrop_namespace::CDoDragDropDelegate doDragDrop;
    DragAndDrop_namespace::CDoDragScreenCaptureDelegate doDragScreenCapture;
    DragAndDrop_namespace::CDragDropLeaveDelegate dragDropLeave;
    DragAndDrop_namespace::CDragDropOverDelegate dragDropOver;
    DragAndDrop_namespace::CSupportedTypeDelegate supportedType;
};
