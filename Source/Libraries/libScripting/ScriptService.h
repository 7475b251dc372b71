// The registered script service: runs JavaScript text with the page
// functions (which ask the page navigator and the document mutator), and
// passes texts to evaluate on to its listener (the whiteboard view's queue).
#pragma once

#include "Delegate.h"
#include "IScriptService.h"
#include "JSEngine.h"

#include <boost/function.hpp>

struct CScriptServiceDelegate {
    CDelegate1<CAtlString> evaluate;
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
