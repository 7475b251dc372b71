// The registered script service as the rest of the program sees it: it runs
// JavaScript text with the page functions and passes texts to evaluate on to
// its listener (the whiteboard view's queue). The service itself lives with
// the scripting library; the bridge's scripting domain and the view reach it
// through this face.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

extern const wchar_t* const SCRIPT_SERVICE_GUID;

// Accepted by RunScript for callers that pass one; nothing uses it.
class CScriptListener
{
public:
    virtual ~CScriptListener() = default;
};

class IScriptService : public virtual IGenericBase
{
public:
    ~IScriptService() override = default;
    virtual void evaluate(CAtlString text) = 0;
    virtual int addEvaluateListener(boost::function1<void, CAtlString> listener) = 0;
    virtual void removeEvaluateListener(int id) = 0;
    // Runs the UTF-8 script; on failure stores the 0-based line and the text
    // of the error where the pointers (when not null) point.
    virtual bool RunScript(char const* script, CScriptListener* listener, unsigned int* errorLine,
                           CAtlString* errorText) = 0;
};
