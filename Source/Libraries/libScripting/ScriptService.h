// The registered script service: runs JavaScript text with the page
// functions (which ask the page navigator and the document mutator), and
// passes texts to evaluate on to its listener (the whiteboard view's queue).
#pragma once

#include "Delegate.h"
#include "IGeneric.h"
#include "JSEngine.h"

#include <boost/function.hpp>

extern const wchar_t* const SCRIPT_SERVICE_GUID;

// Accepted by RunScript for callers that pass one; nothing uses it.
class CScriptListener
{
public:
    virtual ~CScriptListener() = default;
};

struct CScriptServiceDelegate {
    CDelegate1<CAtlString> evaluate;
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

class CScriptService : public IScriptService
{
public:
    CScriptService();
    ~CScriptService() override;

    void evaluate(CAtlString text) override;
    int addEvaluateListener(boost::function1<void, CAtlString> listener) override;
    void removeEvaluateListener(int id) override;
    bool RunScript(char const* script, CScriptListener* listener, unsigned int* errorLine,
                   CAtlString* errorText) override;
    bool RegisterFunction(const char* name, CJSEngine::Native native, unsigned int argumentCount,
                          unsigned int flags);

    // Null when the engine could not be made (or has been shut down).
    CJSEngine* Engine() const { return m_engine; }
    // Ends the engine before the process ends; RunScript fails from then on.
    void ShutDownEngine();

private:
    CJSEngine* m_engine = nullptr;
    CScriptServiceDelegate m_delegate;
};

// Records an error of the running script: its text and its 0-based line.
void ErrorReportCallback(JSContext* context, const char* message, JSErrorReport* report);
