/*
 * Tests the services that a page passes on to its view, and what it answers when it has none. The
 * fixture starts without a view; a test calls Initialize to attach the recording one, whose fixed
 * return values and call log show that a request went out and its answer came back. Further tests
 * cover sound playback, reloaded strings, the default browser address, and the document camera
 * with its undo steps. For the camera tests an object kind is registered in the annotation factory
 * for the life of a local object.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/tests/SettingsSandbox.h"
#include "AnnotationFactory.h"
#include "ExtendPageLayer.h"
#include "Preference.h"
#include "UndoRedoManager.h"
#include "WhiteboardPageTestSupport.h"

namespace {

// Converts to a narrow string so that gtest can compare and print it; the result is a copy that
// doesn't depend on the argument.
std::string Narrow(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

// Registers object kind 18 for a test; the maker may be told to throw.
class DocumentCameraKind
{
public:
    DocumentCameraKind()
    {
        // The maker captures this and reads fail at the moment an object is made, so a test may
        // set the flag after construction. The object must stay in place while the kind is
        // registered.
        registered = CAnnotationFactory::RegisterKind(ANNOTATION_TYPE(18), [this](ITempFileManager*) {
            if (fail)
                throw std::runtime_error("no camera");
            return static_cast<IAnnotation4Base*>(new CPlacedObject(ANNOTATION_TYPE(18), RectF(0, 0, 320, 240)));
        });
    }
    // The factory's registration is static and would otherwise outlast the test, leaving a maker
    // that points to a destroyed object. The tests declare this object before the page fixture, so
    // it is unregistered after the page has gone.
    ~DocumentCameraKind() { CAnnotationFactory::UnregisterKind(ANNOTATION_TYPE(18)); }

    bool registered = false;
    bool fail = false;
};

} // namespace

TEST(PageServices, WithoutAViewTheServicesAnswerNothing)
{
    CInitialisedPage fixture;
    bool ran = false;
    fixture.page->performOnMainThread([&]() { ran = true; }, IPerformOnMainThread::WaitUntilDone, {});
    // The work is dropped even though the caller asked to wait, and the call returns instead of
    // blocking.
    EXPECT_FALSE(ran);
    EXPECT_EQ(fixture.page->GetDoubleClickTime(), 0u);
    EXPECT_EQ(fixture.page->GetActiveBoardDoubleClickZone(), 0);
    CAtlString link(L"http://127.0.0.1/");
    EXPECT_EQ(fixture.page->ActivateHyperlink(link), 0);
    EXPECT_EQ(fixture.page->OnDocCamImageReady(boost::shared_ptr<SDImage>()), S_OK);
    EXPECT_FALSE(fixture.page->OnOverrideCanUndo());
}

TEST(PageServices, RequestsReachTheViewAndItsAnswersComeBack)
{
    CInitialisedPage fixture;
    fixture.Initialize();
    IWhiteboardPageLayerHost* host = fixture.page.get();
    CAtlString link(L"http://127.0.0.1/lesson");
    // The 7 here and the 8 below are the fixed answers of CRecordingPageParent, so the page must
    // return the view's result and not one of its own.
    EXPECT_EQ(host->ActivateHyperlink(link), 7);
    EXPECT_EQ(host->ShowClonerMenu(tagPOINT{3, 4}), 8);
    unsigned long chosen = 0;
    // The view answers with the colour it was given plus one, so 0x00FF01 proves that the colour
    // went in and the choice came out.
    EXPECT_EQ(host->PromptForAColor(true, 0x00FF00, chosen), 1);
    EXPECT_EQ(chosen, 0x00FF01u);
    EXPECT_EQ(host->GetDoubleClickTime(), 400u);
    EXPECT_EQ(host->GetActiveBoardDoubleClickZone(), 12);
    // Only the link and the menu are expected, in call order: the fake's colour prompt and its two
    // double-click getters don't write to this log.
    EXPECT_EQ(fixture.parent.calls, (std::vector<std::string>{"link http://127.0.0.1/lesson", "cloner menu 3,4"}));
    // The empty services of the view answer 0.
    EXPECT_EQ(host->InvokeHyperlinkDialog(), 0);
    EXPECT_EQ(host->GetRestrictedMode(), 0);
    COrvelFilePathArray images;
    COrvelFilePathArray compressed;
    images.Add(COrvelFilePath(CAtlString(L"/tmp/a.png")));
    EXPECT_EQ(host->ModifyImageToHaveCompression(images, compressed), 0);
    EXPECT_EQ(compressed.GetCount(), 0u);
}

TEST(PageServices, WorkForTheMainThreadGoesThroughTheView)
{
    CInitialisedPage fixture;
    fixture.Initialize();
    std::vector<int> ran;
    fixture.page->performOnMainThread([&]() { ran.push_back(1); }, IPerformOnMainThread::WaitUntilDone, {});
    fixture.page->performOnMainThread([&]() { ran.push_back(0); }, IPerformOnMainThread::DontWaitUntilDone, {});
    // The waiting work has run before the call returned; the other is held in the view's queue
    // until the test calls it.
    EXPECT_EQ(ran, std::vector<int>{1});
    ASSERT_EQ(fixture.parent.queued.size(), 1u);
    fixture.parent.queued.front()();
    EXPECT_EQ(ran, (std::vector<int>{1, 0}));
}

TEST(PageServices, TheSoundDialogStopsOnlyTheFirstSelectedSound)
{
    CInitialisedPage fixture;
    fixture.Initialize();
    const ANNOTATION_ID a = fixture.Place(ANNOTATION_TYPE(0), RectF(0, 0, 10, 10));
    const ANNOTATION_ID b = fixture.Place(ANNOTATION_TYPE(0), RectF(20, 0, 10, 10));
    // The two clicks create the players in this order, so players[0] belongs to a and players[1]
    // to b.
    fixture.page->OnSoundClicked(a, COrvelFilePath(CAtlString(L"/tmp/a.wav")));
    fixture.page->OnSoundClicked(b, COrvelFilePath(CAtlString(L"/tmp/b.wav")));
    ASSERT_EQ(fixture.parent.players.size(), 2u);

    // Nothing selected: nothing stops, the dialog still opens.
    EXPECT_EQ(fixture.page->InvokeSoundDialog(), 9);
    EXPECT_EQ(fixture.parent.players[0]->state, "playing");
    EXPECT_EQ(fixture.parent.players[1]->state, "playing");

    boost::shared_ptr<INotePageSelection> all = fixture.page->GetAllUsersSelPtr();
    all->AddSelection(fixture.model->FindInMasterList(b), -1);
    all->AddSelection(fixture.model->FindInMasterList(a), -1);
    CLongProp first(PROPID_ANNOTATIONID);
    // The test asks the selection which object comes first instead of assuming it from the order
    // of adding, b before a.
    all->GetAt(0)->GetProperty(&first);
    EXPECT_EQ(fixture.page->InvokeSoundDialog(), 9);
    // Turns the id into a player index: if a comes first, 0 is expected to pause and 1 - 0 = 1 to
    // go on playing.
    const size_t stopped = first.m_value == a ? 0 : 1;
    EXPECT_EQ(fixture.parent.players[stopped]->state, "paused");
    EXPECT_EQ(fixture.parent.players[1 - stopped]->state, "playing");

    // A second click resumes the paused sound.
    fixture.page->OnSoundClicked(first.m_value, fixture.parent.players[stopped]->file);
    EXPECT_EQ(fixture.parent.players[stopped]->state, "playing");
}

TEST(PageServices, ReloadedStringsRelabelTheExtendPageStrip)
{
    CInitialisedPage fixture;
    fixture.Initialize();
    tagWBStrings strings;
    strings.outOfMemory = L"Kein Speicher";
    strings.extendPage = L"Seite verlängern";
    fixture.page->ReloadStrings(strings);
    // The strip is the head of the layer chain, so the top layer can be cast to it; a null result
    // would mean that another layer has taken its place.
    boost::shared_ptr<CExtendPageLayer> strip =
        boost::dynamic_pointer_cast<CExtendPageLayer>(fixture.page->GetTopPageLayer());
    ASSERT_TRUE(strip);
    EXPECT_EQ(Narrow(strip->GetExtendPageString()), Narrow(CAtlString(L"Seite verlängern")));
    EXPECT_EQ(Narrow(fixture.page->GetOutOfMemoryText()), "Kein Speicher");
}

TEST(PageServices, TheDefaultBrowserAddressIsPerUserThenSystemWideThenBlank)
{
    const CAtlString key(L"Software\\Orvel Technologies\\Folioset Software\\Browser");
    struct Case {
        const wchar_t* user;
        const wchar_t* system;
        std::string expected;
    } cases[] = {
        {L"http://127.0.0.1/user", L"http://127.0.0.1/system", "http://127.0.0.1/user"},
        {nullptr, L"http://127.0.0.1/system", "http://127.0.0.1/system"},
        {nullptr, nullptr, "about:blank"},
    };
    for (const Case& c : cases) {
        // Each case gets its own sandbox. The third case expects no address at all, so values
        // written by the first two must not reach it.
        SettingsSandbox sandbox;
        if (c.user)
            WritePreferenceString(PREFERENCE_SCOPE_USER, key, L"DefaultUrl", c.user);
        if (c.system)
            WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, key, L"DefaultUrl", c.system);
        // The page is created once the preferences are written, so the test holds whether the
        // address is read at creation or on request.
        CInitialisedPage fixture;
        EXPECT_EQ(Narrow(fixture.page->GetDefaultBrowserUrl()), c.expected);
    }
}

TEST(PageServices, EachDocumentCameraIsOneUndoStep)
{
    DocumentCameraKind kind;
    ASSERT_TRUE(kind.registered);
    CInitialisedPage fixture;
    fixture.Initialize();
    CUndoRedoManager* undo = static_cast<CUndoRedoManager*>(fixture.document->GetUndoRedoManager());
    // Counted after Initialize, so steps that were already there don't matter and only the
    // difference of two is tested.
    const unsigned before = undo->GetUndoCount();
    std::vector<std::string> thumbnails;
    fixture.document->GetNotifier()->InvalidateThumbnail.addEventListener(
        [&](PAGE_ID page) { thumbnails.push_back(Narrow(page)); }, ListenerPriority::Normal);

    EXPECT_EQ(fixture.page->OnActivateDocumentCamera(), S_OK);
    EXPECT_EQ(fixture.page->OnActivateDocumentCamera(), S_OK);
    EXPECT_EQ(fixture.model->GetForegroundAnnotationCount(), 2u);
    EXPECT_EQ(undo->GetUndoCount(), before + 2);
    // Counts this page's id only, so an announcement for another page would not make up for a
    // missing one.
    EXPECT_EQ(std::count(thumbnails.begin(), thumbnails.end(), "page3.svg"), 2);
}

TEST(PageServices, ADocumentCameraThatFailsStillClosesItsCommand)
{
    DocumentCameraKind kind;
    kind.fail = true;
    CInitialisedPage fixture;
    fixture.Initialize();
    CUndoRedoManager* undo = static_cast<CUndoRedoManager*>(fixture.document->GetUndoRedoManager());
    EXPECT_THROW(fixture.page->OnActivateDocumentCamera(), std::runtime_error);
    // Pointer -1 must have no open record left after the exception; otherwise later changes could
    // still join the failed command.
    EXPECT_FALSE(undo->GetUndoRedoRecord(POINTER_ID(-1)));
    EXPECT_EQ(fixture.model->GetForegroundAnnotationCount(), 0u);
}
