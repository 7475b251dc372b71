/*
 * Runs the handwriting recognizer against a fake engine library whose answers and failures the
 * tests control through Fake(). Create starts a recognizer for a language, and the tests follow it
 * through session, answers and release while reading the fake's counts of loaded, attached and
 * live objects. FailAt makes a chosen engine step fail, so that cleanup can be checked at
 * different depths. The library handle and function pointers in MyScriptBinding are shared by the
 * recognizers, so several tests check when they are set and cleared.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "HWRManager.h"
#include "HandwritingEngineTestSupport.h"
#include "LinuxGUILangSettings.h"
#include "VOInkRecognizer.h"
#include "fakeengine/FakeMyScriptEngine.h"
#include "utf8utils.h"

namespace {

// Codes handed to FailAt; they come back in the messages as INVALID_STATE and IO_FAILURE.
const uint32_t kInvalidState = 0x03000000;
const uint32_t kIoFailure = 0x04000002;

std::string Narrow(const CAtlString& text)
{
    return std::string(static_cast<const char*>(MakeUTF8StringFromUnicodeString(text)));
}

CAtlArray<PointF> Points(std::initializer_list<std::pair<float, float>> points)
{
    CAtlArray<PointF> array;
    for (const auto& p : points)
        array.Add(PointF(p.first, p.second));
    return array;
}

std::vector<std::string> Texts(const CAtlArray<CAtlString>& answers)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < answers.GetCount(); ++i)
        texts.push_back(Narrow(answers[i]));
    return texts;
}

std::string ProgramFolder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink does not terminate the text, which is why one byte of the buffer was held back. On
    // failure it returns -1 and the path becomes empty.
    path[length > 0 ? length : 0] = '\0';
    std::string text(path);
    return text.substr(0, text.rfind('/'));
}

class HandwritingRecognizerTest : public HandwritingEngineFixture
{
};

} // namespace

TEST_F(HandwritingRecognizerTest, RecognitionSession)
{
    Recognizer recognizer = Create(0x0409);
    ASSERT_TRUE(recognizer);
    // Kinds 0, 2 and 4 are attached (this language has no kind 3); the
    // character set is loaded but not attached.
    EXPECT_EQ((std::vector<std::string>{"ak en_US", "lk en_US", "lf en_US", "charset default"}),
              Fake().LoadedTexts());
    EXPECT_EQ(3, Fake().AttachedCount());
    for (uint32_t id : {0x012D0001u, 0x012D0002u, 0x012D0003u})
        EXPECT_EQ(5, Fake().Property(id)) << id;
    EXPECT_FLOAT_EQ(0.0625f, Fake().InputScale());
    EXPECT_TRUE(recognizer->IsInkRecognitionSupported());
    EXPECT_TRUE(recognizer->IsInkRecognitionEnabled());

    ASSERT_EQ(S_OK, recognizer->OpenSession(false, false));
    ASSERT_EQ(S_OK, recognizer->AddStroke(Points({{1, 2}, {3.5f, 4}})));
    ASSERT_EQ(S_OK, recognizer->AddStroke(Points({{5, 6}})));
    // A stroke without points still counts as a stroke.
    ASSERT_EQ(S_OK, recognizer->AddStroke(Points({})));
    ASSERT_EQ(3, Fake().StrokeCount());
    float x[2] = {};
    float y[2] = {};
    ASSERT_EQ(2, Fake().Stroke(0, x, y, 2));
    EXPECT_FLOAT_EQ(3.5f, x[1]);
    EXPECT_FLOAT_EQ(4.0f, y[1]);
    EXPECT_EQ(0, Fake().Stroke(2, x, y, 2));

    CAtlArray<CAtlString> answers;
    // The entry already present shows that GetAnswers appends to the array.
    answers.Add(L"earlier");
    ASSERT_EQ(S_OK, recognizer->GetAnswers(answers));
    // With no candidates set, the fake answers with its own counts: three strokes, and 2 + 1 + 0 =
    // 3 points.
    EXPECT_EQ((std::vector<std::string>{"earlier", "3 strokes", "3 points"}), Texts(answers));

    // The count is taken just before closing because OpenSession clears the input too.
    const int clears = Fake().ClearCount();
    ASSERT_EQ(S_OK, recognizer->CloseSession());
    EXPECT_EQ(clears + 1, Fake().ClearCount());
    EXPECT_EQ(0, Fake().StrokeCount());

    recognizer.reset();
    EXPECT_EQ(0, Fake().LiveObjects());
    EXPECT_EQ(0, Fake().LiveEngines());
}

TEST_F(HandwritingRecognizerTest, CandidateLabels)
{
    Recognizer recognizer = Create(0x0409);
    ASSERT_TRUE(recognizer);
    // The literal is split before the last letter because 'e' is a hexadecimal digit and would be
    // read as part of the \x9F escape. The empty label in the middle must keep its place among the
    // answers.
    const char* labels[] = {"Gr\xC3\xBC\xC3\x9F" "e", "", "ok"};
    Fake().SetCandidates(labels, 3);
    CAtlArray<CAtlString> answers;
    ASSERT_EQ(S_OK, recognizer->GetAnswers(answers));
    ASSERT_EQ(3u, answers.GetCount());
    EXPECT_EQ(CAtlString(L"Gr\u00fc\u00dfe"), answers[0]);
    EXPECT_TRUE(answers[1].IsEmpty());
    EXPECT_EQ(CAtlString(L"ok"), answers[2]);

    // No candidate at all gives exactly one empty text.
    Fake().SetCandidates(nullptr, 0);
    CAtlArray<CAtlString> none;
    ASSERT_EQ(S_OK, recognizer->GetAnswers(none));
    ASSERT_EQ(1u, none.GetCount());
    EXPECT_TRUE(none[0].IsEmpty());
}

TEST_F(HandwritingRecognizerTest, LanguageChoosesTheResources)
{
    Recognizer french = Create(0x040C);
    ASSERT_TRUE(french);
    EXPECT_EQ((std::vector<std::string>{"ak fr_FR", "charset fr"}), Fake().LoadedTexts());
    // Two resources are loaded but one is attached, since the character set is not attached.
    EXPECT_EQ(1, Fake().AttachedCount());
    french.reset();

    // 0 stands for the interface language.
    Fake().Reset();
    Recognizer fromInterface(CreateMultiLanguageInkRecognizer(true));
    ASSERT_TRUE(fromInterface);
    // The expected name follows the interface language in use. Only the first resource is
    // compared, because the ones after it differ by language: English has two more to attach,
    // French has none.
    const std::string code = m_uiLanguage == 0x0409 ? "en_US" : m_uiLanguage == 0x040C ? "fr_FR" : "ui_UI";
    ASSERT_LE(1, Fake().LoadedCount());
    EXPECT_EQ("ak " + code, std::string(Fake().Loaded(0)));

    // A language the tables do not list has no resources.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Create(0x0407));
    testing::internal::GetCapturedStderr();
}

TEST_F(HandwritingRecognizerTest, EveryFailedStartReleasesWhatItMade)
{
    // The skip value is how many calls of the step succeed before one fails. English loads ak, lk,
    // lf and then the character set, so "load" with skip 2 fails at lf and with skip 3 at the
    // character set.
    struct Case {
        const char* step;
        int skip;
        const char* message;
    } cases[] = {
        {"create-engine", 0, "myscript error: engine not initialized\n"},
        {"create-object", 0, "myscript error: INVALID_STATE\n"},  // the recognizer
        {"load", 0, "myscript error: INVALID_STATE\n"},           // the main resource
        {"attach", 0, "myscript error: INVALID_STATE\n"},
        {"load", 2, "myscript error: INVALID_STATE\n"},   // the last optional resource
        {"attach", 2, "myscript error: INVALID_STATE\n"},
        {"load", 3, "myscript error: INVALID_STATE\n"},   // the character set
        {"set-property", 2, "myscript error: INVALID_STATE\n"},
        {"create-object", 1, "myscript error: INVALID_STATE\n"},  // the input
        {"set-scale", 0, "myscript error: INVALID_STATE\n"},
    };
    for (const Case& c : cases) {
        Fake().Reset();
        Fake().FailAt(c.step, kInvalidState, c.skip);
        testing::internal::CaptureStderr();
        Recognizer recognizer = Create(0x0409);
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(recognizer) << c.step;
        // The message is searched for, not compared whole, so other output around it does no harm.
        EXPECT_NE(std::string::npos, messages.find(c.message)) << c.step << ": " << messages;
        EXPECT_EQ(0, Fake().LiveObjects()) << c.step;
        EXPECT_EQ(0, Fake().LiveEngines()) << c.step;
        // The failed recognizer was the only user of the library, so the library has to be
        // unloaded as well.
        EXPECT_EQ(nullptr, MyScriptBinding::libraryHandle) << c.step;
    }
}

TEST_F(HandwritingRecognizerTest, MissingEngineOrData)
{
    testing::internal::CaptureStderr();
    // Two different causes, no linked engine and an engine folder that cannot be used, must end in
    // the same message.
    LinkEngine(nullptr);
    EXPECT_FALSE(Create(0x0409));
    LinkEngine(FAKE_INCOMPLETE_ENGINE_DIR);
    EXPECT_FALSE(Create(0x0409));
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(2u, [&messages] {
        size_t count = 0;
        // Each search starts one character after the last match, so the same message is not
        // counted twice. The two failed starts give 2.
        for (size_t at = messages.find("failed to load the MyScriptEngine library\n"); at != std::string::npos;
             at = messages.find("failed to load the MyScriptEngine library\n", at + 1))
            ++count;
        return count;
    }());
    EXPECT_EQ(nullptr, MyScriptBinding::voCreateEngine);

    // A resource file that cannot be opened.
    LinkEngine(FAKE_ENGINE_DIR);
    // This is the third resource to load, so two are already loaded when it fails and have to be
    // released again.
    QFile::remove(Install() + "/resources/en_US/en_US-lf.res");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Create(0x0409));
    const std::string missing = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos,
              missing.find("error: cannot load the " + Install().toStdString() + "/resources/en_US/en_US-lf.res file \n"))
        << missing;
    EXPECT_EQ(0, Fake().LiveObjects());

    // Without readable language tables nothing is tried.
    Fake().Reset();
    QFile::remove(Install() + "/hwrcompatibility.xml");
    // The manager is reset after the file is gone, so that Create has to read the language tables
    // anew.
    ResetManager();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Create(0x0409));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, Fake().LoadedCount());
}

TEST_F(HandwritingRecognizerTest, FailedSessionStepsReleaseTheAnswers)
{
    Recognizer recognizer = Create(0x0409);
    ASSERT_TRUE(recognizer);
    const char* labels[] = {"a", "b"};
    Fake().SetCandidates(labels, 2);
    // Objects that live as long as the recognizer. Each failed GetAnswers must return to this
    // number, which shows that the objects made for that call were released.
    const int live = Fake().LiveObjects();

    struct Case {
        const char* step;
        int skip;
    } cases[] = {{"set-source", 0}, {"run", 0}, {"get-result", 0}, {"get-candidates", 0}, {"label", 1},
                 {"next", 0}};
    for (const Case& c : cases) {
        Fake().FailAt(c.step, kIoFailure, c.skip);
        CAtlArray<CAtlString> answers;
        testing::internal::CaptureStderr();
        EXPECT_EQ(E_FAIL, recognizer->GetAnswers(answers)) << c.step;
        EXPECT_EQ("myscript error: IO_FAILURE\n", testing::internal::GetCapturedStderr()) << c.step;
        EXPECT_EQ(live, Fake().LiveObjects()) << c.step;
    }
    // The label of the first candidate was read before the second failed
    // (each label is asked for twice: its length, then its bytes).
    Fake().FailAt("label", kIoFailure, 2);
    CAtlArray<CAtlString> partial;
    testing::internal::CaptureStderr();
    EXPECT_EQ(E_FAIL, recognizer->GetAnswers(partial));
    testing::internal::GetCapturedStderr();
    // Skipping two calls lets the length and the bytes of "a" through, so the third call, the
    // length of "b", fails. Answers read before a failure stay in the array even though the result
    // is E_FAIL.
    EXPECT_EQ((std::vector<std::string>{"a"}), Texts(partial));

    for (const char* step : {"clear", "add-stroke"}) {
        Fake().FailAt(step, kIoFailure, 0);
        testing::internal::CaptureStderr();
        // OpenSession is the call that reaches the "clear" step, and AddStroke the one that
        // reaches "add-stroke".
        const HRESULT hr = std::string(step) == "clear" ? recognizer->OpenSession(false, false)
                                                        : recognizer->AddStroke(Points({{1, 1}}));
        EXPECT_EQ(E_FAIL, hr) << step;
        EXPECT_EQ("myscript error: IO_FAILURE\n", testing::internal::GetCapturedStderr()) << step;
    }

    // The recognizer still works afterwards.
    CAtlArray<CAtlString> answers;
    EXPECT_EQ(S_OK, recognizer->GetAnswers(answers));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Texts(answers));
}

TEST_F(HandwritingRecognizerTest, LibraryIsSharedUntilTheLastRecognizerGoes)
{
    Recognizer first = Create(0x0409);
    Recognizer second = Create(0x040C);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Each recognizer has an engine of its own; only the loaded library is shared.
    EXPECT_EQ(2, Fake().LiveEngines());

    first.reset();
    // The second recognizer still calls through the library, so the handle must outlive the first
    // one. ASSERT stops the test here, since the calls below could not work without it.
    ASSERT_NE(nullptr, MyScriptBinding::libraryHandle);
    ASSERT_EQ(S_OK, second->OpenSession(false, false));
    ASSERT_EQ(S_OK, second->AddStroke(Points({{1, 1}, {2, 2}})));
    CAtlArray<CAtlString> answers;
    ASSERT_EQ(S_OK, second->GetAnswers(answers));
    EXPECT_EQ((std::vector<std::string>{"1 strokes", "2 points"}), Texts(answers));

    // A recognizer that failed to start gives back its use too.
    Fake().FailAt("create-object", kInvalidState, 0);
    testing::internal::CaptureStderr();
    // This start takes a third use of the library and must give back exactly one. Giving back more
    // would unload it under the second recognizer; giving back none would keep it loaded after the
    // last one goes.
    EXPECT_FALSE(Create(0x0409));
    testing::internal::GetCapturedStderr();
    ASSERT_NE(nullptr, MyScriptBinding::libraryHandle);

    second.reset();
    // The function pointers are cleared together with the handle, so none is left pointing into an
    // unloaded library.
    EXPECT_EQ(nullptr, MyScriptBinding::libraryHandle);
    EXPECT_EQ(nullptr, MyScriptBinding::voSetProperty);
    EXPECT_EQ(0, Fake().LiveEngines());
}

TEST_F(HandwritingRecognizerTest, RefusedReleaseStillEndsTheEngine)
{
    Recognizer recognizer = Create(0x0409);
    ASSERT_TRUE(recognizer);
    const int live = Fake().LiveObjects();
    Fake().FailAt("release", kInvalidState, 0);
    testing::internal::CaptureStderr();
    // Shutdown is called directly because its result would be lost in the destructor. One refused
    // release makes it return E_FAIL, but it still goes on to release the other objects, end the
    // engine and unload the library.
    EXPECT_EQ(E_FAIL, static_cast<CVOInkRecognizer*>(recognizer.get())->Shutdown());
    EXPECT_EQ("myscript error: INVALID_STATE\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(1, Fake().LiveObjects());  // only the one the engine refused
    // More than one object must have existed before, or a single survivor would prove nothing.
    EXPECT_LT(1, live);
    EXPECT_EQ(0, Fake().LiveEngines());
    EXPECT_EQ(nullptr, MyScriptBinding::libraryHandle);

    testing::internal::CaptureStderr();
    // Destruction after Shutdown finds no engine: it prints a message and does not release
    // anything twice.
    recognizer.reset();
    EXPECT_EQ("myscript error: engine not initialized\n", testing::internal::GetCapturedStderr());
}

TEST_F(HandwritingRecognizerTest, UnstartedRecognizer)
{
    // Built directly and not through Create, so no engine is ever started.
    std::unique_ptr<CVOInkRecognizer> recognizer(new CVOInkRecognizer());
    EXPECT_FALSE(recognizer->IsInkRecognitionSupported());
    testing::internal::CaptureStderr();
    EXPECT_EQ(E_FAIL, recognizer->AddStroke(Points({{1, 1}})));
    CAtlArray<CAtlString> answers;
    EXPECT_EQ(E_FAIL, recognizer->GetAnswers(answers));
    // A failed call adds nothing, unlike a successful one without candidates, which adds one empty
    // text.
    EXPECT_EQ(0u, answers.GetCount());
    testing::internal::GetCapturedStderr();

    testing::internal::CaptureStderr();
    recognizer.reset();
    EXPECT_EQ("myscript error: engine not initialized\n", testing::internal::GetCapturedStderr());
}

TEST_F(HandwritingRecognizerTest, EngineFolderForms)
{
    const std::string folder = FAKE_ENGINE_DIR;
    const std::string program = ProgramFolder();
    // The engine folder has to lie below the program's folder for the ${origin} form to be
    // possible. With a program in /a/b and an engine in /a/b/fake, the form becomes
    // ${origin}/fake.
    ASSERT_EQ(0u, folder.find(program + "/"));
    const std::string fromOrigin = "${origin}" + folder.substr(program.size());

    for (const std::string& form : {folder, folder + "/", fromOrigin, fromOrigin + "/"}) {
        ASSERT_TRUE(loadMyScriptEngine(form.c_str())) << form;
        EXPECT_NE(nullptr, MyScriptBinding::voCreateEngine);
        // Each successful load is paired with an unload, so the next form starts with no library
        // loaded.
        unloadMyScriptEngine();
        EXPECT_EQ(nullptr, MyScriptBinding::libraryHandle) << form;
    }

    EXPECT_FALSE(loadMyScriptEngine((folder + "/missing").c_str()));
    EXPECT_FALSE(loadMyScriptEngine(FAKE_INCOMPLETE_ENGINE_DIR));
    EXPECT_EQ(nullptr, MyScriptBinding::voCreateEngine);
    // A folder too long for the path buffer is refused before any opening.
    EXPECT_FALSE(loadMyScriptEngine(std::string(4080, 'a').c_str()));
    // Here the program folder takes the place of ${origin} in front of 4090 letters, so the length
    // check has to hold for the expanded path too.
    EXPECT_FALSE(loadMyScriptEngine(("${origin}" + std::string(4090, 'a')).c_str()));
    EXPECT_EQ(nullptr, MyScriptBinding::libraryHandle);
}

TEST(HandwritingEngineErrors, Names)
{
    // The code 0x01020001 lies close to the listed 0x01020006 but has no name, so codes in a gap
    // must not borrow the name of a neighbour.
    struct Case {
        unsigned code;
        const char* name;
    } cases[] = {{0x00000000, "NO_ERROR"},        {0x01000000, "INVALID_ARGUMENT"},
                 {0x01020006, "NO_SUCH_ELEMENT"}, {0x01050009, "INPUT_LIMIT_EXCEEDED"},
                 {0x03020002, "CHAR_STROKE_LIMIT_EXCEEDED"}, {0x04000005, "CANCELED"},
                 {0x01020001, "<<UNKNOWN>>"},     {0xFFFFFFFF, "<<UNKNOWN>>"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, strMyScriptError(c.code)) << std::hex << c.code;
}
