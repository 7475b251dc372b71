// The process-wide script services: the script service, the page navigator
// and the document mutator, made on first use and entered in the registry
// when the whiteboard view is built.
#pragma once

class CScriptService;
class CPageNavigator;
class CDocumentMutator;

namespace Scripting {

CScriptService* GetScriptService();
CPageNavigator* GetPageNavigator();
CDocumentMutator* GetDocumentMutator();

// Enters the three services in the registry; again changes nothing.
void InitializeServices();
// Ends the JavaScript engine, and the engine library, before the process
// exits; scripts fail from then on.
void ShutdownServices();

} // namespace Scripting
