// How the capture tool's facades reach the capture core of their base.
#pragma once

#include "CaptureOBSDKInternal.h"
#include "OBSDK2.h"

namespace capture
{

// The base facade's core when it is a capture core, else null.
inline COBSDKInternal* CaptureCoreOf(COBSDK2* base)
{
    return base ? dynamic_cast<COBSDKInternal*>(base->GetOBSDKInternal()) : nullptr;
}

// What the call answers on the capture core; -3 without one.
template <class Call> int OnCore(COBSDKInternal* core, Call call)
{
    return core ? call(*core) : OBSDK_RESULT_NOT_CONNECTED;
}

} // namespace capture
