// The entry points of the embedded Ruby interpreter as the application
// uses them. The interpreter registers itself through SetRubyEngine; while
// none is registered the calls do nothing.
#pragma once

class IFoliosetDocument;

namespace Scripting {

// The interpreter behind the entry points.
class IRubyEngine
{
public:
    virtual ~IRubyEngine() {}
    // Starts the interpreter, or queues the reload of its API script, and
    // attaches its event listeners to the current document; returns that
    // document.
    virtual IFoliosetDocument* Start() = 0;
    // Attaches the event listeners to the current document as Start does,
    // but the interpreter starts only with the first script, event or
    // animation list that needs it; once it runs, the same as Start.
    virtual IFoliosetDocument* StartOnFirstUse() { return Start(); }
    // Stops all Ruby threads, then shuts the interpreter down.
    virtual void Stop() = 0;
    // Queues the script for the interpreter's next tick.
    virtual void Run(const char* script) = 0;
};

// The engine is not owned; null removes it.
void SetRubyEngine(IRubyEngine* engine);
IRubyEngine* GetRubyEngine();

// Null while no interpreter is registered.
IFoliosetDocument* start_ruby();
IFoliosetDocument* start_ruby_on_first_use();
void stop_ruby();
// A null script is ignored.
void run_ruby_script(const char* script);

} // namespace Scripting
