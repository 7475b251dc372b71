/*
 * Gives scripts their page functions and runs scripts for the host. The engine is made on first
 * need and offered the entries of kPageFunctions; those that act on pages look up the mutator or
 * navigator at each call. RunScript clears the last-error globals, evaluates with
 * ErrorReportCallback installed, and reads the globals back when the run failed. evaluate() takes
 * another path: it only hands the text to its listeners.
 */
#include "ScriptService.h"

// The engine's stack roots link themselves into the context by design;
// GCC 12 takes that for a dangling pointer.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

#include "DocumentMutator.h"
#include "GenPtr.h"
#include "PageNavigator.h"
#include "ServiceBroker.h"
#include "UnixWinEmul.h"

#include <QString>

#include <js/CallArgs.h>
#include <js/CharacterEncoding.h>
#include <js/Conversions.h>
#include <js/ErrorReport.h>
#include <js/String.h>
#include <jsapi.h>

#include <utility>

namespace {

// Kept at file level because the reporter and the natives are plain function pointers that carry
// no service pointer. All CScriptService objects therefore share one last error.
CAtlString g_lastErrorText;
unsigned int g_lastErrorLine = 0;

// A failing page function ends the script; its reason is what the caller
// reads back.
bool failCall(const char* reason)
{
    g_lastErrorText = CAtlString(QString::fromUtf8(reason));
    g_lastErrorLine = 0;
    return false;
}

CAtlString fromUtf8(const char* text)
{
    return CAtlString(QString::fromUtf8(text));
}

// The text of a string argument; false when it is not a string.
bool stringArgument(JSContext* context, const JS::CallArgs& args, CAtlString& text)
{
    if (args.length() < 1 || !args[0].isString())
        return false;
    // Rooted because the encoding below may allocate and so set off a collection.
    JS::RootedString string(context, args[0].toString());
    JS::UniqueChars utf8 = JS_EncodeStringToUTF8(context, string);
    if (!utf8)
        return false;
    text = fromUtf8(utf8.get());
    return true;
}

bool answerString(JSContext* context, JS::CallArgs& args, const CAtlString& text)
{
    // Held in a named variable because UTF8Chars only points at the bytes, which must live until
    // the string is made.
    const QByteArray utf8 = QString(text).toUtf8();
    JSString* string = JS_NewStringCopyUTF8N(context, JS::UTF8Chars(utf8.constData(), utf8.size()));
    if (!string)
        return false;
    args.rval().setString(string);
    return true;
}

IDocumentMutator* mutator()
{
    return FindComponent<IDocumentMutator>(DOCUMENT_MUTATOR_GUID);
}

IPageNavigator* navigator()
{
    return FindComponent<IPageNavigator>(PAGE_NAVIGATOR_GUID);
}

// The method is a template argument, so each instance is a plain function that fits
// CJSEngine::Native. Without a service the call does nothing and the script goes on, unlike in the
// functions that take a text.
template <void (IDocumentMutator::*request)()>
bool mutatorRequest(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (IDocumentMutator* service = mutator())
        (service->*request)();
    return true;
}

template <void (IPageNavigator::*request)()>
bool navigatorRequest(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (IPageNavigator* service = navigator())
        (service->*request)();
    return true;
}

// The page functions that take a page name or id: a missing service or an
// argument that is not a string fails the call.
template <class Service, class Request>
bool withTextArgument(JSContext* context, unsigned argc, JS::Value* vp, Service* service, const char* missing,
                      const char* notText, Request request)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The return slot shares its place with the callee, not with an argument, so setting it first
    // leaves args[0] intact.
    args.rval().setUndefined();
    // Checked before the argument, so when both are wrong the reason names the missing service.
    if (!service)
        return failCall(missing);
    CAtlString text;
    if (!stringArgument(context, args, text))
        return failCall(notText);
    request(*service, text);
    return true;
}

bool setPageName(JSContext* context, unsigned argc, JS::Value* vp)
{
    return withTextArgument(context, argc, vp, mutator(), "setPageName: no document mutator",
                            "setPageName: the page name must be a string",
                            [](IDocumentMutator& service, const CAtlString& name) { service.setPageName(name); });
}

bool getPageName(JSContext* context, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    IDocumentMutator* service = mutator();
    // Without a mutator the script gets undefined and goes on, whereas getPageId ends the script
    // without a navigator.
    if (!service)
        return true;
    return answerString(context, args, service->getPageName());
}

bool displayPage(JSContext* context, unsigned argc, JS::Value* vp)
{
    // The id is passed on without a check that such a page exists; that is left to the setPage
    // listeners.
    return withTextArgument(context, argc, vp, navigator(), "displayPage: no page navigator",
                            "displayPage: the page id must be a string",
                            [](IPageNavigator& service, const PAGE_ID& page) { service.setCurrentPage(page); });
}

bool getPageId(JSContext* context, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    IPageNavigator* service = navigator();
    if (!service)
        return failCall("getPageId: no page navigator");
    return answerString(context, args, service->getCurrentPageId());
}

bool alert(JSContext* context, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (args.length() < 1)
        return failCall("alert: needs a text");
    // Takes any value, not just strings: alert(5) traces "5". The conversion may run an object's
    // own toString; if that throws, the exception stays pending and EvaluateScript reports it.
    JS::RootedString string(context, JS::ToString(context, args[0]));
    if (!string)
        return false;
    JS::UniqueChars utf8 = JS_EncodeStringToUTF8(context, string);
    if (!utf8)
        return false;
    ATLTRACE("\n%s\n", utf8.get());
    return true;
}

struct PageFunction {
    const char* name;
    CJSEngine::Native native;
    // Becomes the function's length as scripts see it and is not enforced: calls with fewer
    // arguments still arrive, so the natives check args.length() themselves.
    unsigned int arguments;
};

// Engine() registers these in one loop, so a new page function needs only its native and a line
// here.
const PageFunction kPageFunctions[] = {
    {"insertPage", mutatorRequest<&IDocumentMutator::insertPage>, 0},
    {"deletePage", mutatorRequest<&IDocumentMutator::deletePage>, 0},
    {"clearPage", mutatorRequest<&IDocumentMutator::clearPage>, 0},
    {"setPageName", setPageName, 1},
    {"getPageName", getPageName, 0},
    {"displayPage", displayPage, 1},
    {"getPageId", getPageId, 0},
    {"nextPage", navigatorRequest<&IPageNavigator::nextPage>, 0},
    {"previousPage", navigatorRequest<&IPageNavigator::previousPage>, 0},
    {"firstPage", navigatorRequest<&IPageNavigator::firstPage>, 0},
    {"lastPage", navigatorRequest<&IPageNavigator::lastPage>, 0},
    {"alert", alert, 0},
};

} // namespace

void ErrorReportCallback(JSContext*, const char* message, JSErrorReport* report)
{
    g_lastErrorText = fromUtf8(message ? message : "");
    // The engine counts from line 1; scripts' callers count from line 0.
    g_lastErrorLine = report && report->lineno > 0 ? report->lineno - 1 : 0;
    ATLTRACE("\n Error in Script\n Message: %s\n", message ? message : "");
}

CScriptService::CScriptService()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"iscriptservice"), CAtlString(SCRIPT_SERVICE_GUID));
}

CJSEngine* CScriptService::Engine()
{
    // There is one attempt only: after a failed start or ShutDownEngine the flag stays set, and
    // every later call answers null.
    if (m_engineTried)
        return m_engine;
    m_engineTried = true;
    m_engine = new CJSEngine;
    if (!m_engine->Create()) {
        delete m_engine;
        m_engine = nullptr;
        return nullptr;
    }
    for (const PageFunction& function : kPageFunctions)
        m_engine->RegisterFunction(function.name, function.native, function.arguments, 0);
    return m_engine;
}

CScriptService::~CScriptService()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
    delete m_engine;
}

void CScriptService::ShutDownEngine()
{
    // Set even when no engine was ever made, so that a later call cannot start one after the
    // shutdown.
    m_engineTried = true;
    delete m_engine;
    m_engine = nullptr;
}

void CScriptService::evaluate(CAtlString text)
{
    m_delegate.evaluate(text);
}

int CScriptService::addEvaluateListener(boost::function1<void, CAtlString> listener)
{
    return m_delegate.evaluate.addEventListener(listener, ListenerPriority::Normal);
}

void CScriptService::removeEvaluateListener(int id)
{
    m_delegate.evaluate.removeEventListener(id);
}

// Both out pointers may be null, and they are written only after a run that failed. After a
// success, or when there is no engine, they keep what the caller put there, so the return value
// has to be read first.
bool CScriptService::RunScript(char const* script, CScriptListener*, unsigned int* errorLine,
                               CAtlString* errorText)
{
    CJSEngine* const engine = Engine();
    if (!engine)
        return false;
    // Each run answers its own error, never one a previous run left.
    g_lastErrorText.Empty();
    g_lastErrorLine = 0;
    const CJSEngine::ErrorReporter kept = engine->SetErrorHandler(ErrorReportCallback);
    const bool succeeded = engine->EvaluateScript(script);
    // Puts back the reporter that was there before, null unless someone set one, so
    // ErrorReportCallback serves only the runs made here.
    engine->SetErrorHandler(kept);
    if (!succeeded) {
        if (errorLine)
            *errorLine = g_lastErrorLine;
        if (errorText)
            *errorText = g_lastErrorText;
    }
    return succeeded;
}

bool CScriptService::RegisterFunction(const char* name, CJSEngine::Native native, unsigned int argumentCount,
                                      unsigned int)
{
    // Starts the engine if nothing has yet; the answer is false when that fails or after
    // ShutDownEngine.
    CJSEngine* const engine = Engine();
    return engine && engine->RegisterFunction(name, native, argumentCount, 0);
}
