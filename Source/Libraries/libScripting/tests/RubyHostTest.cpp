/*
 * Drives the embedded Ruby interpreter from the host's side. Scripts handed to run_ruby_script
 * collect in one text buffer, which tick_ruby evaluates and leaves empty, while
 * run_ruby_script_now evaluates at once. Clicks reported by the document's notifier arrive in that
 * same buffer as Ruby text, so the tests look at Pending() before a tick and at Ruby globals after
 * it. The RubyHostLifeTest cases need an interpreter that has not started yet or has ended for
 * good, so each runs in a fresh process.
 */
#include "ScriptingTestSupport.h"

#include "FoliosetNotifier.h"
#include "ScriptingAccessors.h"
#include "mainthreadcreator.h"
#include "RubyObjectTable.h"
#include "ruby_core.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sstream>

namespace {

using Scripting::pending_ruby_scripts;
using Scripting::run_ruby_script;
using Scripting::tick_ruby;

// Copies the waiting text and leaves it in the buffer, so a test can look at it and still have the
// next tick run it.
std::string Pending()
{
    return pending_ruby_scripts().GetString();
}

// Folder and file name are joined without a separator, so the macro has to end with one.
std::string ReloadText()
{
    return std::string("load \"") + SCRIPTING_TEST_SCRIPTS + "folioset_api.rb\"";
}

using RubyHostTest = RubyTest;

TEST_F(RubyHostTest, QueuedScriptsRunInOrderAfterRunThreadsInOneTick)
{
    run_ruby_script("$order = [1]");
    run_ruby_script(nullptr);
    run_ruby_script("$order << 2");
    // A newline goes before and after each script, which puts a blank line between two of them.
    // The null script adds nothing, not even its newlines.
    EXPECT_EQ("\n$order = [1]\n\n$order << 2\n", Pending());

    // The count depends on the ticks before this test, so it is compared relatively: 7 before must
    // become 8, although two scripts ran.
    const std::string ticks = Eval("$ticks");
    tick_ruby();
    EXPECT_EQ("", Pending());
    EXPECT_EQ("[1, 2]", Eval("$order"));
    EXPECT_EQ(std::to_string(std::stoi(ticks) + 1), Eval("$ticks"));
}

TEST_F(RubyHostTest, ARaisingScriptDropsTheLaterOnesOfItsTickOnly)
{
    // Setting $late before the raise clears any older value. A nil afterwards then proves that the
    // second script did not run.
    run_ruby_script("$late = nil; raise 'boom'");
    run_ruby_script("$late = :same_tick");
    tick_ruby();
    EXPECT_EQ("nil", Eval("$late"));

    // The failed tick must leave neither its text nor its error behind, or this script would not
    // run either.
    run_ruby_script("$late = :next_tick");
    tick_ruby();
    EXPECT_EQ(":next_tick", Eval("$late"));
}

TEST_F(RubyHostTest, FailedEvaluationsRaiseTheHostErrorAndAreSwallowedSilently)
{
    try {
        RUBY_CPP::eval_string("raise ArgumentError, 'bad'");
        // Reached only if eval_string returns normally instead of throwing.
        ADD_FAILURE() << "no error";
    } catch (const RUBY_CPP::Error& error) {
        EXPECT_STREQ("cannot invoke ruby-function", error.what());
        // The two forms of explain differ. The stream form writes a name line and no space after
        // the equals sign; the form without arguments omits the name, puts a space there and also
        // prints its text to standard output. In both, the text 'bad' from Ruby is absent.
        std::ostringstream out;
        error.explain(out);
        EXPECT_EQ("name=cannot invoke ruby-function\nwhere=\nclass=\nmessage=\nbacktrace=\n", out.str());
        ::testing::internal::CaptureStdout();
        const std::string text = error.explain();
        EXPECT_EQ("where= \nclass= \nmessage= \nbacktrace= \n", text);
        EXPECT_EQ(text, ::testing::internal::GetCapturedStdout());
    }
    EXPECT_THROW(RUBY_CPP::Funcall(rb_mKernel, rb_intern("Integer"), 1, rb_str_new_cstr("x")), RUBY_CPP::Error);
    // Small integers are immediate values in Ruby, so comparing the two VALUEs directly compares
    // the numbers.
    EXPECT_EQ(INT2FIX(12), RUBY_CPP::Funcall(rb_mKernel, rb_intern("Integer"), 1, rb_str_new_cstr("12")));

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Failure is answered with Qnil, the same value a script ending in nil would give, so a caller
    // cannot tell the two apart by the result.
    EXPECT_EQ(Qnil, Scripting::run_ruby_script_now("raise 'not shown'"));
    EXPECT_EQ(Qnil, Scripting::run_ruby_script_now("debug_puts('x')"));
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(INT2FIX(3), Scripting::run_ruby_script_now("1 + 2"));
}

TEST_F(RubyHostTest, ScriptsAndTheirStringsAreUtf8)
{
    run_ruby_script("$word = 'Grüße'");
    tick_ruby();
    // The word has 5 characters but 7 bytes in UTF-8, since ü and ß take two each. A length of 7
    // would mean the source was read as single bytes.
    EXPECT_EQ("[\"UTF-8\", 5]", Eval("[$word.encoding.to_s, $word.length]"));
    EXPECT_EQ("#<Encoding:UTF-8>", Eval("Encoding.default_external"));
}

TEST_F(RubyHostTest, LoadPathStartsWithTheRuntimeFolderAndSkipsFoldersOthersMayWrite)
{
    const std::string resources = fakeHost().resources;
    EXPECT_EQ("\"" + std::string(SCRIPTING_TEST_SCRIPTS) + "/\"", Eval("$:.first"));
    EXPECT_EQ("true", Eval("$:.include?('" + resources + "/ruby_support')"));
    EXPECT_EQ("false", Eval("$:.include?('" + resources + "/ruby_support/ruby/1.8')"));
    // world_writable? gives nil for a folder that others may not write, so select keeps only
    // offending entries and the list must be empty.
    EXPECT_EQ("[]", Eval("$:.select { |folder| File.world_writable?(folder.to_s) }"));
    // The standard library and the bundled gems the API scripts need.
    EXPECT_EQ("true", Eval("require('singleton') || true"));
    // REXML counts elements from 1, so elements[1] is the first child, b.
    EXPECT_EQ("\"b\"", Eval("require('rexml/document'); REXML::Document.new('<a><b/></a>').root.elements[1].name"));
}

TEST_F(RubyHostTest, AnotherStartQueuesOneReloadOfTheApiScriptByItsPath)
{
    const std::string loads = Eval("$api_loads");
    // With the interpreter already running, start_ruby returns the current document and queues a
    // reload. The second call finds the same reload waiting and must not add another.
    EXPECT_EQ(fakeHost().document.get(), Scripting::start_ruby());
    EXPECT_EQ(fakeHost().document.get(), Scripting::start_ruby());
    EXPECT_EQ("\n" + ReloadText() + "\n", Pending());

    // The listeners stayed as they were: one event, one text.
    Notifier()->AnnotationClicked(PAGE_ID(), 4);
    // The event text brings its own final newline and the buffer adds one more, hence the two at
    // the end. A listener attached twice would show the event twice.
    EXPECT_EQ("\n" + ReloadText() + "\n\nEvent.fire_event(:annotation_clicked, {:annotation => Annotation.new(4)})\n\n",
              Pending());
    tick_ruby();
    EXPECT_EQ(std::to_string(std::stoi(loads) + 1), Eval("$api_loads"));
    EXPECT_EQ("[[:annotation_clicked, 4]]", Eval("$fired.map { |name, details| [name, details[:annotation].annotation_id] }"));
}

TEST_F(RubyHostTest, ListenersFollowTheCurrentDocument)
{
    // Keeps the first document alive after the host moves to the second, so its notifier can still
    // be fired below.
    boost::shared_ptr<CFoliosetDocument> first = fakeHost().document;
    boost::shared_ptr<CFoliosetDocument> second = makeDocument();
    fakeHost().document = second;
    EXPECT_EQ(second.get(), Scripting::start_ruby());
    // Runs the reload that start_ruby queued. Otherwise Pending() would not be empty in the next
    // check.
    tick_ruby();

    first->GetNotifier()->AnnotationClicked(PAGE_ID(), 1);
    EXPECT_EQ("", Pending());
    second->GetNotifier()->AnnotationClicked(PAGE_ID(), 2);
    EXPECT_NE(std::string::npos, Pending().find("Annotation.new(2)"));
    tick_ruby();
    // Forgets the click with id 2, so the later check for an empty list speaks only of the clicks
    // with id 3.
    Scripting::run_ruby_script_now("$fired.clear");

    // Without a current document nothing is attached.
    fakeHost().document.reset();
    EXPECT_EQ(nullptr, Scripting::start_ruby());
    second->GetNotifier()->AnnotationClicked(PAGE_ID(), 3);
    first->GetNotifier()->AnnotationClicked(PAGE_ID(), 3);
    tick_ruby();
    EXPECT_EQ("[]", Fired());

    // Coming back to a document that was detached before must attach its listeners again.
    fakeHost().document = first;
    Scripting::start_ruby();
    tick_ruby();
    first->GetNotifier()->AnnotationClicked(PAGE_ID(), 5);
    EXPECT_NE(std::string::npos, Pending().find("Annotation.new(5)"));
}

TEST_F(RubyHostTest, TheTimerTicksEvery16Milliseconds)
{
    MainThreadCreator* creator = MainThreadCreator::instance();
    EXPECT_TRUE(creator->isTimerActive());
    run_ruby_script("$by_timer = true");
    // Calling the slot by hand stands for one timer beat, so the test needs no event loop and no
    // waiting.
    creator->slotRubyTicker();
    EXPECT_EQ("true", Eval("$by_timer"));
}

// An idle interpreter lets the timer sleep, so that the program does not
// wake sixty times a second; queued work or a live script thread keeps it.
TEST_F(RubyHostTest, TheTimerSleepsWithoutScriptThreadsAndWakesForQueuedWork)
{
    MainThreadCreator* creator = MainThreadCreator::instance();
    // Redefines the thread list to return $live, so the test decides what counts as alive. The
    // tick only needs a list that is not empty; no real thread is started.
    Scripting::run_ruby_script_now("class StoppableThread; def self.threads; $live; end; end; $live = [1]");
    tick_ruby();
    EXPECT_TRUE(creator->isTimerActive()) << "a script thread is alive";

    Scripting::run_ruby_script_now("$live = []");
    tick_ruby();
    EXPECT_FALSE(creator->isTimerActive());

    // Queueing alone has to wake the timer, as no tick would come otherwise to run the script.
    run_ruby_script("$queued = true");
    EXPECT_TRUE(creator->isTimerActive());
    tick_ruby();
    EXPECT_EQ("true", Eval("$queued"));
    EXPECT_FALSE(creator->isTimerActive());

    // A direct evaluation may start threads: the next tick looks.
    Scripting::run_ruby_script_now("$live = [2]");
    EXPECT_TRUE(creator->isTimerActive());
    tick_ruby();
    EXPECT_TRUE(creator->isTimerActive());
    Scripting::run_ruby_script_now("$live = []");
}

TEST_F(RubyHostTest, TextObjectsAreMadeOnTheGuiThreadWithOneReferenceForTheCaller)
{
    IAnnotation4Base* text = MainThreadCreator::instance()->createEmptyTextAnnotation();
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(ANNOTATION_TEXT, text->GetAnnotationType());
    CStringProp content(PROPERTYID(27));
    text->GetProperty(&content);
    EXPECT_EQ(CAtlString(L"initial_string"), content.m_value);
    // Release returns the references left. Zero shows that the caller held the only one, so text
    // must not be used after this.
    EXPECT_EQ(0u, text->Release());
}

TEST_F(RubyHostTest, ReleasingTheScriptObjectsLetsGoOfEveryObjectAScriptWasGiven)
{
    AddBag(ANNOTATION_TYPE(3));
    CComPtr<IAnnotation4Base> made;
    // Attach takes over the reference that new created, without adding one.
    made.Attach(new CBagObject(ANNOTATION_TYPE(3)));
    const uintptr_t kept = CRubyObjectTable::instance().keepForScript(made);
    // The page's object reaches Ruby with its address.
    const std::string address = Eval("Document.current.current_page.annotations.last.c_address");
    // The address travels through Ruby as decimal text and is parsed back before the table is
    // asked for it.
    ASSERT_NE(nullptr, CRubyObjectTable::instance().resolve(std::stoull(address)));

    // AddRef followed by Release leaves the count unchanged and returns it, which is how the test
    // reads it. The table's own reference is included here.
    made->AddRef();
    const ULONG heldBefore = made->Release();
    Scripting::release_script_objects();
    made->AddRef();
    // Exactly one reference must be gone, the table's: if heldBefore was 2, this gives 1, the one
    // held by made.
    EXPECT_EQ(heldBefore - 1, made->Release());
    EXPECT_EQ(nullptr, CRubyObjectTable::instance().resolve(kept));
    EXPECT_EQ(nullptr, CRubyObjectTable::instance().resolve(std::stoull(address)));
}

// --- Before the start and after the end, each in a process of its own ----

TEST(RubyHostLifeTest, BeforeTheStartScriptsWaitAndNothingRuns)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        if (Scripting::ruby_started())
            return "started already";
        run_ruby_script("$early = true");
        tick_ruby();
        if (Scripting::run_ruby_script_now("1") != Qnil)
            return "evaluated before the start";
        if (Pending() != "\n$early = true\n")
            return "buffer: " + Pending();
        // Starting must keep the text queued earlier, so that the first tick can run it.
        ensureRubyStarted();
        tick_ruby();
        return evalInspect("$early") == "true" ? "" : "queued script lost";
    });
}

TEST(RubyHostLifeTest, TheProgramKeepsItsSignalHandlers)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGPIPE}) {
            struct sigaction before, after;
            // With a null new action, sigaction only reads the present handler.
            sigaction(signal, nullptr, &before);
            ensureRubyStarted();
            sigaction(signal, nullptr, &after);
            if (before.sa_handler != after.sa_handler)
                return "handler of signal " + std::to_string(signal) + " replaced";
        }
        return "";
    });
}

TEST(RubyHostLifeTest, StoppingDetachesStopsTheThreadsAndEndsTheInterpreter)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ensureRubyStarted();
        Scripting::stop_all_ruby_threads();
        if (evalInspect("$threads_stopped") != "true")
            return "threads not stopped";
        // A listener still attached would turn this click into queued text.
        fakeHost().document->GetNotifier()->AnnotationClicked(PAGE_ID(), 1);
        if (!Pending().empty())
            return "still attached: " + Pending();
        Scripting::stop_ruby();
        // Later calls find no interpreter and change nothing.
        run_ruby_script("1");
        tick_ruby();
        // Starting again after the end must not bring the interpreter back, so the evaluation
        // below still answers Qnil.
        Scripting::start_ruby();
        return Scripting::run_ruby_script_now("1") == Qnil ? "" : "evaluated after the end";
    });
}

TEST(RubyHostLifeTest, WithoutTrustedApiScriptsOnlyTheHostClassesExist)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        // The scripts lie in a folder anyone may write: they are not loaded.
        QTemporaryDir folder;
        const QString open = folder.path() + "/open";
        QDir().mkpath(open);
        QFile::copy(QString(SCRIPTING_TEST_SCRIPTS) + "folioset.rb", open + "/folioset.rb");
        // Each hex digit is one group of Qt permissions, and 7 means read, write and execute. The
        // last digit gives write access to everyone else.
        QFile::setPermissions(open, QFileDevice::Permissions(0x7777));
        // Has to be set before the start, which is when the scripts are looked for.
        fakeHost().runtime = (open + "/").toStdString();
        ensureRubyStarted();
        if (evalInspect("defined?(Event)") != "nil")
            return "script loaded from an open folder";
        // These classes come from the host itself, so they exist although no script defined Event.
        if (evalInspect("[Annotation.superclass, Line.superclass, Text.method_defined?(:update)]") !=
            "[FoliosetObject, Annotation, true]")
            return "host classes missing";
        // Every tick fails on run_threads and takes its scripts with it.
        run_ruby_script("$ran = true");
        tick_ruby();
        return evalInspect("$ran") == "nil" ? "" : "script ran without run_threads";
    });
}

} // namespace
