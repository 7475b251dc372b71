#include "ruby_core.h"

#include "AnimationUIController.h"

#include "RubyObjectTable.h"
#include "RubyStringLiteral.h"
#include "ScriptingAccessors.h"
#include "mainthreadcreator.h"
#include "ruby_annotation.h"
#include "ruby_document.h"
#include "ruby_events.h"
#include "ruby_util.h"

#include <QThread>

#include <atomic>
#include <csignal>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct HostState {
    bool startedRubyThread = false;
    // The interpreter runs: from its start-up until it is finalised.
    bool interpreterUp = false;
    bool finalised = false;
    CAtlStringA nextScript;
    IFoliosetDocument* last_document = nullptr;
    bool shouldFirePageEnteredEvents = false;
    bool pageEnteredCalledWhileDisabled = false;
    bool bCanBackupModel = false;
};

HostState& host()
{
    static HostState state;
    return state;
}

// Set while a host started for its first use waits for that use; read from
// the add-on server's threads too.
std::atomic<bool> s_interpreterDue{false};

// The signals the interpreter would take over from the program. Its handlers
// act only inside an evaluation, where the host swallows what they raise, so
// a terminal's Ctrl+C or a session's SIGTERM would never end the program.
const int kProgramSignals[] = {SIGINT, SIGHUP, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1,
                               SIGUSR2, SIGPIPE, SIGSYS, SIGCHLD};

class CKeptSignalHandlers
{
public:
    CKeptSignalHandlers()
    {
        for (size_t i = 0; i < kCount; ++i)
            sigaction(kProgramSignals[i], nullptr, &m_saved[i]);
    }
    ~CKeptSignalHandlers()
    {
        for (size_t i = 0; i < kCount; ++i)
            sigaction(kProgramSignals[i], &m_saved[i], nullptr);
    }

private:
    static const size_t kCount = sizeof kProgramSignals / sizeof kProgramSignals[0];
    struct sigaction m_saved[kCount];
};

// Ruby's own start: its built-in methods, its library folders (with those of
// RUBYLIB), the gem loader through which bundled libraries such as rexml are
// found, and UTF-8 as the external encoding. RUBYOPT is not read and the
// empty "-e" program is never run.
void start_interpreter()
{
    CKeptSignalHandlers keep;
    ruby_init();
    static char name[] = "embedded";
    static char noSuggestions[] = "--disable-did_you_mean";
    static char noHighlight[] = "--disable-error_highlight";
    static char noRubyOpt[] = "--disable-rubyopt";
    static char encoding[] = "-EUTF-8";
    static char program[] = "-e";
    static char empty[] = "";
    static char* options[] = {name, noSuggestions, noHighlight, noRubyOpt, encoding, program, empty, nullptr};
    ruby_options(7, options);
}

VALUE debug_puts(VALUE, VALUE)
{
    return Qnil;
}

// A folder that others than its owner and group could fill with scripts must
// not be searched for them.
bool isTrustedFolder(const CAtlStringA& folder)
{
    struct stat info;
    return !folder.IsEmpty() && ::stat(folder.GetString(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_mode & S_IWOTH) == 0;
}

CAtlStringA runtimeFolder()
{
    const CAtlStringA folder = Scripting::getRuntimePath();
    return isTrustedFolder(folder) ? folder : CAtlStringA();
}

// The copies installed among the program's resources.
CAtlStringA installedScriptsFolder()
{
    const CAtlStringA resources = Scripting::getResourcesPath();
    if (resources.IsEmpty())
        return CAtlStringA();
    CAtlStringA folder(resources);
    folder.Append("/ruby_support/");
    return isTrustedFolder(folder) ? folder : CAtlStringA();
}

// The API scripts are loaded by their absolute paths: a search of the load
// path could pick up a file of that name from any folder on it. The runtime
// folder's copy comes first, as on the load path; then the installed one.
CAtlStringA apiScriptPath(const char* file)
{
    const CAtlStringA runtime = runtimeFolder();
    for (const CAtlStringA& folder : {runtime, installedScriptsFolder()}) {
        if (folder.IsEmpty())
            continue;
        CAtlStringA path(folder);
        path.Append(file);
        if (::access(path.GetString(), R_OK) == 0)
            return path;
    }
    if (runtime.IsEmpty())
        return CAtlStringA();
    CAtlStringA path(runtime);
    path.Append(file);
    return path;
}

CAtlStringA apiScriptStatement(const char* verb, const char* file)
{
    const CAtlStringA path = apiScriptPath(file);
    if (path.IsEmpty())
        return CAtlStringA();
    CAtlStringA statement(verb);
    statement.Append(" ");
    statement.Append(Scripting::RubyStringLiteral(path));
    return statement;
}

CAtlStringA resourceFoldersStatement()
{
    const CAtlStringA resources = Scripting::getResourcesPath();
    CAtlStringA list;
    for (const char* tail : {"/ruby_support", "/ruby_support/ruby/1.8"}) {
        CAtlStringA folder(resources);
        folder.Append(tail);
        if (resources.IsEmpty() || !isTrustedFolder(folder))
            continue;
        if (!list.IsEmpty())
            list.Append(", ");
        list.Append(Scripting::RubyStringLiteral(folder));
    }
    if (list.IsEmpty())
        return list;
    CAtlStringA statement("$:.push(");
    statement.Append(list);
    statement.Append(")");
    return statement;
}

// An evaluation of the start-up: guarded like every other, but run while the
// host does not count as started yet.
void evaluate_guarded(const CAtlStringA& text)
{
    if (!text.IsEmpty())
        Scripting::run_ruby_script_now(text);
}

void register_classes(void (*init)())
{
    int state = 0;
    rb_protect(
        [](VALUE function) -> VALUE {
            reinterpret_cast<void (*)()>(function)();
            return Qnil;
        },
        reinterpret_cast<VALUE>(init), &state);
    if (state)
        rb_set_errinfo(Qnil);
}

void queue_script(const char* text)
{
    if (!text)
        return;
    CAtlStringA& buffer = host().nextScript;
    buffer.Append("\n");
    buffer.Append(text);
    buffer.Append("\n");
    MainThreadCreator::wakeTimer();
}

class CRubyHost : public Scripting::IRubyEngine
{
public:
    IFoliosetDocument* Start() override { return Begin(true); }
    IFoliosetDocument* StartOnFirstUse() override { return Begin(false); }
    void Stop() override
    {
        Scripting::stop_all_ruby_threads();
        Scripting::stop_ruby_once();
    }
    void Run(const char* script) override { queue_script(script); }

private:
    IFoliosetDocument* Begin(bool interpreterNow);
};

// The listeners are attached either way, so a host whose interpreter waits
// for its first use receives every event from here on: the first one starts
// the interpreter before the scripts see it.
IFoliosetDocument* CRubyHost::Begin(bool interpreterNow)
{
    HostState& state = host();
    state.shouldFirePageEnteredEvents = true;
    state.pageEnteredCalledWhileDisabled = false;
    MainThreadCreator::instance();
    if (!state.startedRubyThread) {
        if (interpreterNow)
            Scripting::start_ruby_once();
        else if (!state.interpreterUp && !state.finalised) {
            s_interpreterDue = true;
            Scripting::SetBeforeAnimationListsRead(Scripting::start_ruby_if_due);
        }
        state.startedRubyThread = true;
    } else if (!state.interpreterUp && s_interpreterDue) {
        // Its start loads the API script afresh: no reload to queue.
        if (interpreterNow)
            Scripting::start_ruby_once();
    } else {
        // The next tick reloads the API script, which rebuilds its observers.
        const CAtlStringA reload = apiScriptStatement("load", "folioset_api.rb");
        if (!reload.IsEmpty() && state.nextScript.Find(reload.GetString()) < 0)
            queue_script(reload.GetString());
    }

    IFoliosetDocument* current = Scripting::getCurrentDocument();
    if (state.last_document) {
        if (state.last_document != current) {
            Scripting::detach_listeners_for_document(state.last_document);
            Scripting::attach_listeners_for_current_document();
        }
    } else {
        Scripting::attach_listeners_for_current_document();
    }
    state.last_document = current;
    return current;
}

} // namespace

namespace Scripting {

IRubyEngine* GetRubyHost()
{
    static CRubyHost instance;
    return &instance;
}

void start_ruby_if_due()
{
    if (!s_interpreterDue)
        return;
    MainThreadCreator* creator = MainThreadCreator::instance();
    if (QThread::currentThread() == creator->thread())
        start_ruby_once();
    else
        QMetaObject::invokeMethod(creator, [] { start_ruby_if_due(); }, Qt::BlockingQueuedConnection);
}

void start_ruby_once()
{
    HostState& state = host();
    if (state.interpreterUp || state.finalised)
        return;
    s_interpreterDue = false;
    start_interpreter();
    state.interpreterUp = true;
    rb_define_method(rb_mKernel, "debug_puts", RUBY_METHOD_FUNC(debug_puts), 1);
    ruby_script("embedded");

    evaluate_guarded("$:.reject! { |folder| File.world_writable?(folder.to_s) }");
    const CAtlStringA runtime = runtimeFolder();
    if (!runtime.IsEmpty()) {
        // First on the load path, before Ruby's own folders.
        CAtlStringA first(runtime);
        first.Append("/");
        CAtlStringA statement("$:.unshift(");
        statement.Append(RubyStringLiteral(first));
        statement.Append(")");
        evaluate_guarded(statement);
    }
    CAtlStringA loadApi = resourceFoldersStatement();
    const CAtlStringA requireApi = apiScriptStatement("require", "folioset.rb");
    if (!loadApi.IsEmpty() && !requireApi.IsEmpty())
        loadApi.Append("\n");
    loadApi.Append(requireApi);
    evaluate_guarded(loadApi);

    for (void (*init)() : {Init_Folioset, Init_Annotatation, Init_Line, Init_Ink, Init_Calligraphic, Init_Shape,
                           Init_Text, Init_Image, Init_StraightLine, Init_Document, Init_App, Init_Page})
        register_classes(init);

    evaluate_guarded(apiScriptStatement("require", "folioset_api.rb"));
    GetAnimationUIController()->LoadAnimations();
    MainThreadCreator::instance()->startTimer();
}

void stop_ruby_once()
{
    HostState& state = host();
    // A host that never needed its interpreter does not start it later.
    if (s_interpreterDue.exchange(false))
        state.finalised = true;
    if (!state.interpreterUp)
        return;
    CRubyObjectTable::instance().clear();
    ruby_cleanup(0);
    state.interpreterUp = false;
    state.finalised = true;
}

void stop_all_ruby_threads()
{
    HostState& state = host();
    if (!state.startedRubyThread)
        return;
    if (state.last_document && state.last_document == getCurrentDocument()) {
        detach_listeners_for_document(state.last_document);
        state.last_document = nullptr;
    }
    // No interpreter is started only to stop its threads.
    if (state.interpreterUp)
        run_ruby_script_now("StoppableThread.stop_all_threads");
}

namespace {

VALUE evaluate_now(const char* text)
{
    if (!text || !host().interpreterUp)
        return Qnil;
    try {
        return RUBY_CPP::eval_string(text);
    } catch (const RUBY_CPP::Error& error) {
        // Made and dropped: scripts' failures reach no user and no log.
        std::ostringstream explanation;
        error.explain(explanation);
    } catch (const std::exception&) {
    }
    return Qnil;
}

} // namespace

VALUE run_ruby_script_now(const char* text)
{
    if (text && !host().interpreterUp) {
        start_ruby_if_due();
        // What was queued waited only for the start, which the timer puts
        // off while the teacher works: it runs first, as its tick would have.
        if (QThread::currentThread() == MainThreadCreator::instance()->thread() && host().interpreterUp &&
            !host().nextScript.IsEmpty())
            tick_ruby();
    }
    const VALUE result = evaluate_now(text);
    // What ran may have started script threads, which the ticks drive.
    MainThreadCreator::wakeTimer();
    return result;
}

void run_ruby_script_before_input(const char* text)
{
    run_ruby_script(text);
    // An interpreter waiting for its first use starts for it as soon as the
    // event loop turns, ahead of the input that follows (the board's and the
    // window's arrive after what is posted now), rather than at the timer's
    // tick behind that input: the script sees the page as its event left it.
    if (text && s_interpreterDue && !host().interpreterUp)
        QMetaObject::invokeMethod(
            MainThreadCreator::instance(),
            [] {
                if (s_interpreterDue && !host().interpreterUp && !host().nextScript.IsEmpty())
                    tick_ruby();
            },
            Qt::QueuedConnection);
}

void tick_ruby()
{
    HostState& state = host();
    if (state.startedRubyThread && !state.nextScript.IsEmpty())
        start_ruby_if_due();
    if (!state.startedRubyThread || !state.interpreterUp) {
        MainThreadCreator::instance()->stopTimer();
        return;
    }
    CRubyObjectTable::instance().purge();
    CAtlStringA text("run_threads\n");
    text.Append(state.nextScript);
    state.nextScript.Empty();
    // The last line answers whether anything is left for later ticks: no
    // script thread, no Ruby thread but this one, nothing queued. Only a
    // plain yes lets the timer sleep (a failing tick keeps it going).
    text.Append("\n(defined?(StoppableThread.threads) && StoppableThread.threads.empty? && Thread.list.size == 1)");
    const VALUE idle = evaluate_now(text);
    if (idle == Qtrue && state.nextScript.IsEmpty())
        MainThreadCreator::instance()->stopTimer();
}

void release_script_objects()
{
    CRubyObjectTable::instance().clear();
}

bool ruby_started()
{
    return host().startedRubyThread;
}

bool ruby_interpreter_running()
{
    return host().interpreterUp;
}

CAtlStringA pending_ruby_scripts()
{
    return host().nextScript;
}

bool shouldFirePageEnteredEvents()
{
    return host().shouldFirePageEnteredEvents;
}

void setShouldFirePageEnteredEvents(bool fire)
{
    host().shouldFirePageEnteredEvents = fire;
}

bool pageEnteredCalledWhileDisabled()
{
    return host().pageEnteredCalledWhileDisabled;
}

void setPageEnteredCalledWhileDisabled(bool called)
{
    host().pageEnteredCalledWhileDisabled = called;
}

bool canBackupModel()
{
    return host().bCanBackupModel;
}

void setCanBackupModel(bool can)
{
    host().bCanBackupModel = can;
}

} // namespace Scripting
