// The two messages of the message domain: a free text from the host to a
// movie and one from a movie to the host.
#pragma once

#include "AtlString.h"
#include "Delegate.h"

namespace Message_namespace {

// (player id, text)
class ConSendHostMessageDelegate : public CDelegate<int, CAtlString const> {};
class ConSendFlashMessageDelegate : public CDelegate<int, CAtlString const> {};

} // namespace Message_namespace

// Owned by the message event manager; the component only points at it.
class CMessageDelegates {
public:
    Message_namespace::ConSendHostMessageDelegate onSendHostMessage;
    Message_namespace::ConSendFlashMessageDelegate onSendFlashMessage;
};
