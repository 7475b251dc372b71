// The process-wide handle through which the main window starts, restarts
// and feeds the embedded Ruby interpreter. It keeps no state of its own:
// the interpreter's state is the scripting library's.
#pragma once

#include "AtlString.h"

class RubyController
{
public:
    // Made, and the scripts started, on the first call; never destroyed.
    static RubyController* GetInstance();

    // Attaches the scripts' event listeners to the current document (and
    // moves them there later); the interpreter starts with its first use, and
    // once it runs each call reloads its API script.
    void StartRuby();
    void StopRuby();
    // Queued for the interpreter's next tick.
    void RunScript(CAtlString script);

private:
    RubyController();
    RubyController(const RubyController&) = delete;
    RubyController& operator=(const RubyController&) = delete;
};
