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

    // Makes the engine on first use; null when it could not be made (or has
    // been shut down).
    CJSEngine* Engine();
    // Whether the engine has been made: not before the first script.
    bool EngineMade() const { return m_engine != nullptr; }
    // Ends the engine before the process ends; RunScript fails from then on.
    void ShutDownEngine();

private:
    // The engine and its helper threads cost a start that runs no script
    // memory and time, so they come with the first script that needs them.
    CJSEngine* m_engine = nullptr;
    // Made once: a failed or ended engine is not made again.
    bool m_engineTried = false;
    CScriptServiceDelegate m_delegate;
};

// Records an error of the running script: its text and its 0-based line.
void ErrorReportCallback(JSContext* context, const char* message, JSErrorReport* report);
