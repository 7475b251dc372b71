// The two messages of the scripting domain, each a script text.
#pragma once

#include "AtlString.h"
#include "Delegate.h"

namespace Scripting_namespace {

class CEvaluateDelegate : public CDelegate<CAtlString> {};
class CLoadScriptDelegate : public CDelegate<CAtlString> {};

} // namespace Scripting_namespace

// Owned by the scripting event manager; the component only points at it.
class CScriptingDelegates {
public:
    Scripting_namespace::CEvaluateDelegate evaluate;
    Scripting_namespace::CLoadScriptDelegate loadScript;
};
