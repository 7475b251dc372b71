// The three kinds of a movie's diagnostic texts.
#pragma once

#include "AtlString.h"
#include "Delegate.h"

// Owned by the debug-message event manager; the component only points at
// it.
class CDebugMessageDelegates {
public:
    // (player id, text)
    class COnAlertMessageDelegate : public CDelegate<int, CAtlString> {};
    class COnTraceMessageDelegate : public CDelegate<int, CAtlString> {};
    class COnWarnMessageDelegate : public CDelegate<int, CAtlString> {};

    COnAlertMessageDelegate onAlertMessage;
    COnTraceMessageDelegate onTraceMessage;
    COnWarnMessageDelegate onWarnMessage;
};
