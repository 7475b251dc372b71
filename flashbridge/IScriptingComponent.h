// The bridge's scripting domain component: its two messages carry script
// texts. Nothing in the program raises them or listens to them (a movie's
// scripts go straight to the script service), but a movie's commands are
// taken only while the component is registered.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

extern const wchar_t* const SCRIPTING_GUID;

// The roots of a movie's scripting commands.
extern const char* const SCRIPT_EVALUATE;
extern const char* const SCRIPT_LOADSCRIPT;

class IScriptingComponent : public virtual IGenericBase {
public:
    typedef boost::function<void(CAtlString)> ScriptListener;

    virtual void Evaluate(CAtlString script) = 0;
    virtual int addEvaluateListener(ScriptListener listener) = 0;
    virtual void removeEvaluateListener(int id) = 0;
    virtual void blockEvaluate(int id) = 0;
    virtual void unblockEvaluate(int id) = 0;
    virtual void LoadScript(CAtlString script) = 0;
    virtual int addLoadScriptListener(ScriptListener listener) = 0;
    virtual void removeLoadScriptListener(int id) = 0;
    virtual void blockLoadScript(int id) = 0;
    virtual void unblockLoadScript(int id) = 0;
    ~IScriptingComponent() override = default;
};
