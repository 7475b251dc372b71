// The embedded Ruby interpreter: started once, fed UTF-8 source that runs on
// the GUI thread, at once or queued for the next 16 ms tick, with every Ruby
// failure swallowed. It keeps the document-event listeners on the current
// document. The program registers it as the engine behind the entry points
// of Scripting.h; all of it is for the GUI thread only.
#pragma once

#include "AtlString.h"
#include "Scripting.h"

#include "ruby_util.h"

class IFoliosetDocument;

namespace Scripting {

// The interpreter as the engine of the entry points.
IRubyEngine* GetRubyHost();

// The start-up sequence of the interpreter (the first start_ruby runs it).
void start_ruby_once();
// Starts the interpreter of a host started for its first use, when it has
// not started yet; from any thread (others wait while the GUI thread starts
// it). Nothing otherwise.
void start_ruby_if_due();
// Finalises the interpreter; it cannot be started again in this process, so
// later ticks, evaluations and starts do nothing.
void stop_ruby_once();
// Detaches the listeners from the current document and stops the scripts'
// threads.
void stop_all_ruby_threads();

// Evaluates at once, starting the interpreter when it is due; a failure is
// swallowed and the result is then nil. Nothing runs before the host is
// started.
VALUE run_ruby_script_now(const char* text);
// Queues the script of a page event as run_ruby_script does; a host started
// for its first use starts the interpreter for it and runs the tick when the
// GUI thread's event loop next turns, before the input that comes after it.
void run_ruby_script_before_input(const char* text);
// One tick: "run_threads", then everything queued, in one evaluation; the
// first tick of a host started for its first use starts the interpreter.
void tick_ruby();

// Lets go of the page objects handed out to scripts. The program calls it
// once its window and document are gone: the last of them then goes while
// the application still runs (a Flash object takes its player window along,
// which needs the application). Scripts find none of them afterwards.
void release_script_objects();

// Whether the host has been started, the interpreter at once or for its
// first use (stays true once set).
bool ruby_started();
// Whether the interpreter runs now.
bool ruby_interpreter_running();
// The scripts waiting for the next tick.
CAtlStringA pending_ruby_scripts();

// Page-entered events run only while this is true (see ruby_events.h).
bool shouldFirePageEnteredEvents();
void setShouldFirePageEnteredEvents(bool fire);
bool pageEnteredCalledWhileDisabled();
void setPageEnteredCalledWhileDisabled(bool called);
// Whether the page recorder may back the page up again: set by every change
// of the document, cleared when it takes a backup.
bool canBackupModel();
void setCanBackupModel(bool can);

} // namespace Scripting
