// The process-wide handle through which the main window starts, restarts
// and feeds the embedded Ruby interpreter. It keeps no state of its own:
// the interpreter's state is the scripting library's.
#pragma once

#include "AtlString.h"

class RubyController
{
public:
    // Made, and the interpreter started, on the first call; never destroyed.
    static RubyController* GetInstance();

    // Starts the interpreter the first time, reloads its API script later,
    // and moves its event listeners to the current document.
    void StartRuby();
    void StopRuby();
    // Queued for the interpreter's next tick.
    void RunScript(CAtlString script);

private:
    RubyController();
    RubyController(const RubyController&) = delete;
    RubyController& operator=(const RubyController&) = delete;
};
