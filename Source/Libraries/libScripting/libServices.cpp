#include "libServices.h"

#include "DocumentMutator.h"
#include "JSEngineStart.h"
#include "PageNavigator.h"
#include "ScriptService.h"
#include "ServiceBroker.h"

#include "UnixWinEmul.h"

namespace Scripting {

// Made in this order, on the GUI thread, the first time any is asked for.
namespace {
struct Services {
    CScriptService script;
    CPageNavigator navigator;
    CDocumentMutator mutator;
};

// Never destroyed: the registry and the view's listeners may refer to
// them until the process ends. The program ends the engine itself before it
// exits (ShutdownServices); otherwise the engine's global goes with the
// thread's context.
Services* g_services = nullptr;

Services& services()
{
    if (!g_services)
        g_services = new Services;
    return *g_services;
}
} // namespace

CScriptService* GetScriptService()
{
    return &services().script;
}

CPageNavigator* GetPageNavigator()
{
    return &services().navigator;
}

CDocumentMutator* GetDocumentMutator()
{
    return &services().mutator;
}

void InitializeServices()
{
    ATLTRACE("Services::Initialize()");
    Services& all = services();
    ServiceBroker::GetInstance()->registerComponent(&all.script);
    ServiceBroker::GetInstance()->registerComponent(&all.navigator);
    ServiceBroker::GetInstance()->registerComponent(&all.mutator);
}

void ShutdownServices()
{
    if (g_services)
        g_services->script.ShutDownEngine();
    StopJavaScriptEngine();
}

} // namespace Scripting
