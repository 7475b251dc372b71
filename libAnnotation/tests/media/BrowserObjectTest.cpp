/*
 * Drives a browser annotation object against a fake view and checks what passes between the
 * object, the view and the page that holds them. Calls go in through the fixture's object, and the
 * fake view's log shows what reached it; events raised on the view come back through the sink it
 * was handed while being attached. A bar button has a place to press after the bar has been laid
 * out, so the helpers attach and lay out before a test clicks. Expected rectangles start from an
 * object of 400 by 300 at the origin, with its frame on and its bar at the bottom.
 */
#include <gtest/gtest.h>

#include "AnnotationRuntimeAttribute.h"
#include "BrowserTestSupport.h"
#include "OrvelFeatureEnabler.h"
#include "SDBitmap.h"
#include "annotationhelper.h"

namespace {

// Shared ownership lets a test keep inspecting a view and raising its events after the object has
// let go of it.
typedef boost::shared_ptr<CFakeBrowserDelegate> FakePtr;

// Gives each test a fresh object with its own working folder. No view is attached at first, so a
// test can check the object without one or attach in its own order.
class BrowserObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        // Attach takes over the reference the new object starts with and adds none, so the smart
        // pointer's release is the one that balances it.
        object.Attach(new CTestBrowser(&folder));
    }

    // The cast is unchecked. It holds because SetUp puts a CTestBrowser into the pointer; a test
    // that stores another kind of object there must not call this.
    CTestBrowser* Web() { return static_cast<CTestBrowser*>(object.p); }

    // Attaches a new fake view, lays the bar out and forgets the calls made
    // while attaching.
    FakePtr Attach()
    {
        FakePtr view(new CFakeBrowserDelegate());
        EXPECT_TRUE(Web()->SetBrowserDelegate(view));
        // Without this layout the buttons have no rectangles to aim at, and Centre would give
        // points off the bar.
        Web()->ReCalculateButtonBar(Web()->BrowserRect());
        view->calls.clear();
        view->positions.clear();
        return view;
    }

    // Reads the button's current rectangle, so the point is right after the bar has moved too,
    // provided the layout has been recalculated.
    PointF Centre(const wchar_t* key) const
    {
        const RectF r = static_cast<CTestBrowser*>(object.p)->Button(key)->Rect();
        return PointF(r.X + r.Width / 2, r.Y + r.Height / 2);
    }

    // Presses and releases at one point and returns the answer of the release; the answer of the
    // press is dropped. The point is taken once, before the press, so a button that moves the bar
    // still gets its release where it was pressed.
    int Click(const wchar_t* key)
    {
        const PointF at = Centre(key);
        Web()->OnMouseDown(at, 0);
        return Web()->OnMouseUp(at, 0);
    }

    // Declared before the object because members are destroyed in reverse order: the object
    // holding this folder's address is released first.
    CBrowserWorkingFolder folder;
    CComPtr<IAnnotation4Base> object;
};

TEST_F(BrowserObjectTest, PageAreaAndFrameFollowChromeAndBar)
{
    // The margin is 9 on every side, the frame takes another 9 and the bar 31. With all three, the
    // page height is 300 - 18 - 18 - 31 = 233; a bar on top moves the page down from 18 to 18 + 31
    // = 49. Without the frame no bar room is kept either, even with barVisible set: 300 - 18 =
    // 282.
    struct Case {
        bool chrome, barVisible, barOnTop;
        RectF annotation, page;
    } cases[] = {
        {true, true, false, RectF(9, 9, 382, 251), RectF(18, 18, 364, 233)},
        {true, true, true, RectF(9, 9, 382, 251), RectF(18, 49, 364, 233)},
        {true, false, false, RectF(9, 9, 382, 251), RectF(18, 18, 364, 264)},
        {false, true, false, RectF(9, 9, 382, 282), RectF(9, 9, 382, 282)},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> web;
        // A new object for each row, so no setting carries over from the row before.
        web.Attach(new CTestBrowser());
        CTestBrowser* b = static_cast<CTestBrowser*>(web.p);
        PutSetting(web, L"chrome", c.chrome);
        // The position follows the frame setting because switching the frame on can enlarge the
        // object; set in this order, each row is measured at exactly 400 by 300.
        b->put_RawPosition(0, 0, 400, 300, false);
        PutSetting(web, L"barVisible", c.barVisible);
        PutSetting(web, L"barOnTop", c.barOnTop);
        SCOPED_TRACE(RectText(c.page));
        EXPECT_EQ(RectText(b->AnnotationRect()), RectText(c.annotation));
        EXPECT_EQ(RectText(b->BrowserRect()), RectText(c.page));
    }
    const SizeF minimum = object->GetMinimumSize();
    EXPECT_EQ(minimum.Width, 280.0f);
    EXPECT_EQ(minimum.Height, 125.0f);
}

TEST_F(BrowserObjectTest, SwitchingTheFrameOnMakesRoomForItOnce)
{
    RectF r;
    PutSetting(object, L"chrome", true);
    object->get_RawPosition(&r);
    EXPECT_EQ(RectText(r), "(0,0,400,300)") << "the frame is on already: nothing grows";

    PutSetting(object, L"chrome", false);
    object->get_RawPosition(&r);
    EXPECT_EQ(RectText(r), "(0,0,400,300)") << "switching it off does not shrink";
    PutSetting(object, L"chrome", true);
    object->get_RawPosition(&r);
    // The growth is what the frame costs: 18 on each side makes 400 + 36 = 436, and the height
    // also gains the bar, 300 + 36 + 31 = 367. Setting the same value again must not add it twice.
    EXPECT_EQ(RectText(r), "(0,0,436,367)");
    PutSetting(object, L"chrome", true);
    object->get_RawPosition(&r);
    EXPECT_EQ(RectText(r), "(0,0,436,367)");
    EXPECT_TRUE(GetSetting(object, L"chrome"));
}

TEST_F(BrowserObjectTest, AttachingWiresTheViewInOrderAndASecondViewWaitsForAnEmptyOne)
{
    CRecordingAdvise page;
    // Serves purely as a non-null address. It is no real interface, so nothing may be called
    // through the pointer made from it.
    int window = 0;
    // Window and page are given before the view, so that attaching has them at hand to pass on;
    // the expected log below depends on that.
    Web()->HookUpControls(reinterpret_cast<IAppWindowInformation*>(&window));
    Web()->RegisterAppRequest(&page);

    FakePtr first(new CFakeBrowserDelegate());
    ASSERT_TRUE(Web()->SetBrowserDelegate(first));
    const std::vector<std::string> order = {"initialize", "window", "register", "position (18,18,364,233)"};
    EXPECT_EQ(first->calls, order) << "an empty address is not loaded";
    EXPECT_EQ(first->sink, static_cast<IOVRequestRedraw*>(Web()));

    FakePtr second(new CFakeBrowserDelegate());
    // The held view is not replaced: the call answers false and the new view is not touched at
    // all, not even initialized.
    EXPECT_FALSE(Web()->SetBrowserDelegate(second));
    EXPECT_EQ(Web()->GetDelegate(), first);
    EXPECT_TRUE(second->calls.empty());

    // An empty pointer detaches the view and counts as success. This is the step that has to come
    // between two views.
    EXPECT_TRUE(Web()->SetBrowserDelegate(FakePtr()));
    EXPECT_FALSE(Web()->GetDelegate());
    // With no view to load it, the address is kept by the object and becomes the last step of the
    // next attach, after the view has been wired and placed.
    Web()->NavigateTo("http://example.org/");
    EXPECT_TRUE(Web()->SetBrowserDelegate(second));
    EXPECT_EQ(second->calls.back(), "navigate http://example.org/");

    // The old view's events no longer reach the object.
    first->RaiseStarted();
    EXPECT_FALSE(Web()->IsLoading());
    second->RaiseStarted();
    EXPECT_TRUE(Web()->IsLoading());
}

// A false answer has two meanings. Here the view has been taken but failed to initialize, while a
// refused second view is not taken; GetDelegate tells the two apart.
TEST_F(BrowserObjectTest, AViewThatCannotStartIsHeldButNotWired)
{
    CRecordingAdvise page;
    Web()->RegisterAppRequest(&page);
    Web()->NavigateTo("http://example.org/");
    FakePtr view(new CFakeBrowserDelegate());
    // Makes the fake's initialization fail. The log then ends at that step: no window, no
    // registration, no position, and the waiting address is not loaded.
    view->initializes = false;
    EXPECT_FALSE(Web()->SetBrowserDelegate(view));
    EXPECT_EQ(Web()->GetDelegate(), view);
    EXPECT_EQ(view->calls, std::vector<std::string>{"initialize"});
    // These events go nowhere because the failed view was never registered with the object, so
    // neither the loading state nor the page changes.
    view->RaiseStarted();
    view->RaiseUrlChange("http://elsewhere/");
    EXPECT_FALSE(Web()->IsLoading());
    EXPECT_TRUE(page.ids.empty());
    // A view that could not start still occupies the place, and an empty pointer has to clear it
    // before another can be attached.
    EXPECT_FALSE(Web()->SetBrowserDelegate(FakePtr(new CFakeBrowserDelegate()))) << "an empty one first";
}

TEST_F(BrowserObjectTest, NavigationEventsDriveLoadingTheStopGoButtonAndTheThumbnail)
{
    CRecordingAdvise page;
    CRecordingThumbnails thumbnails;
    Web()->RegisterAppRequest(&page);
    Web()->SetThumbnailRedrawAdvise(&thumbnails);
    Web()->SetHome(L"http://home.example/");
    FakePtr view = Attach();
    // The casts give access to the state of the concrete button types. They rely on the keys
    // naming buttons of exactly these types.
    auto stopGo = static_cast<StopGoBrowserButton*>(Web()->Button(L"browserStopGo").get());
    auto setHome = static_cast<SetHomeBrowserButton*>(Web()->Button(L"setBrowserHome").get());
    EXPECT_EQ(stopGo->m_state, StopGoBrowserButton::Reload);

    view->RaiseStarted();
    EXPECT_TRUE(Web()->IsLoading());
    EXPECT_EQ(stopGo->m_state, StopGoBrowserButton::Stop);
    // The timer runs during a load so that the object keeps being redrawn while it waits.
    EXPECT_TRUE(Web()->IsTimerRunning());
    view->RaiseProgress(40);
    EXPECT_EQ(Web()->Progress(), 40);

    page.ids.clear();
    // Set before the event is raised, because the completed load is judged by the address the view
    // reports at that moment.
    view->url = "http://home.example/";
    view->RaiseComplete(true);
    EXPECT_FALSE(Web()->IsLoading());
    EXPECT_EQ(stopGo->m_state, StopGoBrowserButton::Reload);
    EXPECT_EQ(Web()->Address(), "http://home.example/");
    EXPECT_FALSE(setHome->isEnabled()) << "the page shown is the home page";
    EXPECT_EQ(thumbnails.requests, 1);
    EXPECT_FALSE(page.ids.empty());
    EXPECT_EQ(Web()->Progress(), 40) << "the object never resets the progress";

    // The next redraw hands the dirty thumbnail on once.
    Web()->RequestRedraw();
    // Completion asked for one thumbnail and also left it marked dirty. Two redraws follow, but
    // the first clears the mark, so the count goes from 1 to 2 and not to 3.
    Web()->RequestRedraw();
    EXPECT_EQ(thumbnails.requests, 2);

    // A failed load leaves the set-home button as it was.
    view->url = "http://other.example/";
    view->RaiseComplete(false);
    EXPECT_FALSE(setHome->isEnabled());
    // The same address, now loaded successfully, differs from the home address, so it can be made
    // the new home and the button comes on.
    view->RaiseComplete(true);
    EXPECT_TRUE(setHome->isEnabled());

    // Without the address shown the button no longer follows navigation.
    PutSetting(object, L"showAddress", false);
    // With the address field hidden the button is held at Go, and a load starting does not turn it
    // into Stop.
    EXPECT_EQ(stopGo->m_state, StopGoBrowserButton::Go);
    view->RaiseStarted();
    EXPECT_EQ(stopGo->m_state, StopGoBrowserButton::Go);
    PutSetting(object, L"showAddress", true);
    EXPECT_EQ(stopGo->m_state, StopGoBrowserButton::Reload);
}

TEST_F(BrowserObjectTest, TheAddressPropertyNavigatesOnlyWhenItChanges)
{
    FakePtr view = Attach();
    // The non-ASCII letter checks the conversion on the way to the view: one wide character has to
    // arrive as the two UTF-8 bytes C3 A9.
    Web()->SetHome(L"http://h\u00e9me/");
    object->PutProperty(CStringProp(158, CAtlString(L"http://h\u00e9me/")));
    EXPECT_EQ(view->Calls("navigate"), std::vector<std::string>{"navigate http://h\xc3\xa9me/"});
    EXPECT_FALSE(static_cast<SetHomeBrowserButton*>(Web()->Button(L"setBrowserHome").get())->isEnabled());
    // Equal to the address already held, so the view is not asked to load it again; the count
    // stays at one.
    object->PutProperty(CStringProp(158, CAtlString(L"http://h\u00e9me/")));
    EXPECT_EQ(view->Calls("navigate").size(), 1u);

    view->url = "http://now/";
    EXPECT_EQ(TextProperty(object, 158), "http://now/") << "the view's address while there is one";
    Web()->SetBrowserDelegate(FakePtr());
    // Once the view is gone the property falls back to the address the object itself was last
    // given, not to the one the view was showing.
    EXPECT_EQ(TextProperty(object, 158), "http://h\xc3\xa9me/");
    // A home address that differs only in case is another address.
    Web()->SetHome(L"http://H\u00e9me/");
    Web()->UpdateSetHomeButton();
    EXPECT_TRUE(static_cast<SetHomeBrowserButton*>(Web()->Button(L"setBrowserHome").get())->isEnabled());
}

TEST_F(BrowserObjectTest, PropertiesOfTheObjectsOwn)
{
    // Starts as true so that the false read back proves the object wrote the value.
    CBoolProp groupable(PROPID_GROUPABLE, true);
    EXPECT_EQ(object->GetProperty(&groupable), S_OK);
    EXPECT_FALSE(groupable.m_value);
    HRESULT hr = S_OK;
    // Before a save has produced a picture neither property has a value, and the two fail with
    // different codes. After a save both answer, as the test of the saved element shows.
    TextProperty(object, 37, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
    TextProperty(object, 38, &hr);
    EXPECT_EQ(hr, E_FAIL);

    // Settings answer their value; the result is the base's.
    struct Setting {
        const wchar_t* name;
        bool initial;
    } settings[] = {{L"chrome", true}, {L"barVisible", true}, {L"barOnTop", false}, {L"applyMask", false},
                    {L"showAddress", true}};
    for (const Setting& s : settings) {
        SCOPED_TRACE(ToQ(CAtlString(s.name)).toStdString());
        EXPECT_EQ(GetSetting(object, s.name), s.initial);
        // Each setting is flipped from its initial value, so both values are seen to be stored and
        // a setting that ignored the write would be noticed.
        PutSetting(object, s.name, !s.initial);
        EXPECT_EQ(GetSetting(object, s.name), !s.initial);
    }
    object->PutProperty(CMetaProp(CAtlString(L"setTransparentColor"), CColorProp(PROPID_METAPROPERTY, 0x00FF00FF)));
    CMetaProp colour(CAtlString(L"setTransparentColor"), CColorProp(PROPID_METAPROPERTY, 0));
    // The result says not implemented although the value has been filled in. A caller has to look
    // at the value; testing the result alone would throw a good answer away.
    EXPECT_EQ(object->GetProperty(&colour), E_NOTIMPL);
    EXPECT_EQ(static_cast<CColorProp*>(colour.m_pValue)->m_value, 0x00FF00FFu);

    CRecordingAdvise page;
    Web()->RegisterAppRequest(&page);
    PutSetting(object, L"barOnTop", true);
    EXPECT_EQ(page.ids.size(), 1u) << "a setting redraws the object";
    PutSetting(object, L"unknownSetting", true);
    // A name the object does not know changes nothing, so no redraw is added to the one before.
    EXPECT_EQ(page.ids.size(), 1u);
}

TEST_F(BrowserObjectTest, ABarEntryActsOnceOnAPressAndReleaseOnIt)
{
    FakePtr view = Attach();
    Web()->SetHome(L"http://home/");
    // The answer tells the caller what is left for it to do: it is 0 for the entries the object
    // deals with itself and 3 for setting the home page, which the view is not told about. The
    // keyboard entry and the separator send the view nothing and still answer 0.
    struct Case {
        const wchar_t* key;
        int answer;
        std::vector<std::string> calls;
    } cases[] = {
        {L"browserBack", 0, {"action back"}},
        {L"browserForward", 0, {"action forward"}},
        {L"browserHome", 0, {"navigate http://home/"}},
        {L"setBrowserHome", 3, {}},
        {L"browserOnScreenKeyboard", 0, {}},
        {L"seperator", 0, {}},
        {L"browserStopGo", 0, {"action refresh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToQ(CAtlString(c.key)).toStdString());
        // The log is emptied for each row, so the comparison also catches a click that acts twice.
        view->calls.clear();
        EXPECT_EQ(Click(c.key), c.answer);
        EXPECT_EQ(view->calls, c.calls);
        EXPECT_TRUE(Web()->IsTimerRunning());
    }
    auto stopGo = static_cast<StopGoBrowserButton*>(Web()->Button(L"browserStopGo").get());
    // The button's state at the release chooses the action, whatever the view is really doing.
    // State 0 is the one with an answer of its own, 4, beside the load it sends.
    struct State {
        int state, answer;
        const char* action;
    } states[] = {{0, 4, "action load"}, {1, 0, "action stop"}, {2, 0, "action refresh"}};
    for (const State& s : states) {
        view->calls.clear();
        stopGo->m_state = s.state;
        EXPECT_EQ(Click(L"browserStopGo"), s.answer);
        EXPECT_EQ(view->calls, std::vector<std::string>{s.action});
    }
}

TEST_F(BrowserObjectTest, TheFlipButtonMovesTheBarAndTellsTheView)
{
    FakePtr view = Attach();
    EXPECT_EQ(Click(L"browserFlip"), 0);
    EXPECT_TRUE(GetSetting(object, L"barOnTop"));
    ASSERT_EQ(view->positions.size(), 1u);
    // The bar leaves the bottom and pushes the page down by its height, 18 + 31 = 49. The size
    // stays as it was, and the view is told once.
    EXPECT_EQ(RectText(view->positions[0]), "(18,49,364,233)");
}

TEST_F(BrowserObjectTest, PressesThatDoNotEndOnTheirEntryTriggerNothing)
{
    FakePtr view = Attach();
    auto back = Web()->Button(L"browserBack");
    Web()->OnMouseDown(Centre(L"browserBack"), 0);
    EXPECT_TRUE(back->m_pressed);
    EXPECT_EQ(back->m_feedbackCountdown, 2);
    // Pressed on one entry and released on another: neither acts. The release still belongs to the
    // bar, so the view does not see it, and the press look is dropped at once instead of running
    // out its countdown of 2.
    EXPECT_EQ(Web()->OnMouseUp(Centre(L"browserForward"), 0), 0);
    EXPECT_FALSE(back->m_pressed);
    EXPECT_EQ(back->m_feedbackCountdown, 0);
    EXPECT_TRUE(view->calls.empty());

    // Released off the bar: the press look goes and the view gets the release.
    Web()->OnMouseDown(Centre(L"browserBack"), 0);
    // The 8 is the view's own answer to a release, passed through by the object; a press passed
    // through answers 7 in the same way.
    EXPECT_EQ(Web()->OnMouseUp(PointF(100, 100), 0), 8);
    EXPECT_FALSE(back->m_pressed);
    EXPECT_EQ(view->calls, std::vector<std::string>{"up (100,100)"});

    // Released on an entry with no press on the bar: the view's release.
    view->calls.clear();
    EXPECT_EQ(Web()->OnMouseUp(Centre(L"browserBack"), 0), 8);
    EXPECT_EQ(view->calls.size(), 1u);
}

TEST_F(BrowserObjectTest, PointerInputOutsideTheBarGoesToTheViewTurnedBack)
{
    FakePtr view = Attach();
    EXPECT_EQ(Web()->OnMouseDown(PointF(100, 100), 0), 7);
    Web()->OnMouseMove(PointF(110, 100), 0);
    Web()->OnMouseWheel(PointF(120, 100), -120, 0);
    EXPECT_EQ(view->calls, (std::vector<std::string>{"down (100,100)", "move (110,100)", "wheel (120,100) -120"}));

    // Turned a quarter about its rotation point, the object hands the view
    // the point in its own frame.
    Web()->SetRotation(90.0f);
    Web()->PutAnnotationRotationPoint(PointF(200, 150));
    view->calls.clear();
    Web()->OnMouseDown(PointF(200, 250), 0); // 100 below the centre on the page
    ASSERT_EQ(view->calls.size(), 1u);
    // The pressed point lies at (0, 100) from the rotation point. Turning that back by 90 degrees
    // gives (100, 0), and adding (200, 150) again gives (300, 150).
    EXPECT_EQ(view->calls[0], "down (300,150)");

    AnnotationContact contact;
    contact.state = 1;
    contact.pointerId = 4;
    contact.x = 200;
    contact.y = 250;
    // The same contact is sent twice and the second one checked, which shows that the conversion
    // does not stop after the first. Both arrive in one list, with the pointer id unchanged.
    Web()->OnMultiPointContact(AnnotationContactList{contact, contact});
    ASSERT_EQ(view->contacts.size(), 1u);
    ASSERT_EQ(view->contacts[0].size(), 2u);
    // The turn goes through floating-point trigonometry, so the result is compared with a small
    // tolerance.
    EXPECT_NEAR(view->contacts[0][1].x, 300.0f, 0.01f);
    EXPECT_NEAR(view->contacts[0][1].y, 150.0f, 0.01f);
    EXPECT_EQ(view->contacts[0][1].pointerId, 4);
}

TEST_F(BrowserObjectTest, WithoutAViewThePointerOperationsAnswerNothing)
{
    // The layout is done directly here because the helper that normally does it would also attach
    // a view.
    Web()->ReCalculateButtonBar(Web()->BrowserRect());
    // With a view this click answers 3. Without one the press is not taken at all: no pressed look
    // and no timer to end it.
    EXPECT_EQ(Click(L"setBrowserHome"), 0);
    EXPECT_FALSE(Web()->Button(L"setBrowserHome")->m_pressed);
    EXPECT_FALSE(Web()->IsTimerRunning());
    EXPECT_EQ(Web()->OnMouseDown(PointF(100, 100), 0), 0);
    // The hit test still reports the bar.
    EXPECT_EQ(Web()->HitTestRegion(Centre(L"setBrowserHome"), 1.0f, 0).Bits(), 0x200000000200ull);
}

TEST_F(BrowserObjectTest, HitCodesOfTheBarTheFieldThePageAndTheFrame)
{
    FakePtr view = Attach();
    // The annotation rectangle ends at 9 + 251 = 260, so a y of 260 already falls on the bar. Left
    // and top edges belong to an area, right and bottom edges do not: the page covers x from 18 up
    // to but not including 18 + 364 = 382, and the object ends before 400.
    struct Case {
        PointF at;
        unsigned long long code;
    } cases[] = {
        {PointF(160, 260), 0x40000000200ull},  // keyboard button
        {PointF(20, 260), 0x200000000200ull},  // back
        {PointF(76, 260), 0x200000000200ull},  // the separator takes part
        {PointF(210, 260), 0x100000000002ull}, // address field
        {PointF(18, 18), 0x202ull},            // page area, corner included
        {PointF(382, 100), 0x2ull},            // right edge of the page is out
        {PointF(12, 100), 0x2ull},             // frame
        {PointF(2, 2), 0x2ull},                // margin
        {PointF(400, 100), 0x1ull},            // outside: right edge of the object
        {PointF(-1, 100), 0x1ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PointText(c.at));
        EXPECT_EQ(Web()->HitTestRegion(c.at, 1.0f, 0).Bits(), c.code);
    }
    // With the frame off the bar's last places are not hit.
    PutSetting(object, L"chrome", false);
    // Without the frame the page is (9,9,382,282) and reaches down to 291, so the place where the
    // back button was is now page.
    EXPECT_EQ(Web()->HitTestRegion(PointF(20, 260), 1.0f, 0).Bits(), 0x202ull);
    EXPECT_EQ(Web()->OnMouseDown(PointF(20, 260), 0), 7) << "the press goes to the view";
}

TEST_F(BrowserObjectTest, TheColourMaskLetsThePageThroughWhereItsPictureHasTheMaskColour)
{
    FakePtr view = Attach();
    PutSetting(object, L"applyMask", true);
    // The same code as a point outside the object: while the mask is on and there is no picture to
    // compare with, the page area lets the pointer through.
    EXPECT_EQ(Web()->HitTestRegion(PointF(100, 100), 1.0f, 0).Bits(), 0x1ull) << "no picture: nothing to hit";

    // Left half magenta (the mask colour), right half blue, at the page
    // area's size and at half of it.
    for (int scale : {1, 2}) {
        // The second round uses a picture of 182 by 116, so the hit test has to scale the point to
        // the picture before it reads a pixel.
        QImage picture(364 / scale, 233 / scale, QImage::Format_ARGB32);
        picture.fill(qRgb(0, 0, 255));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width() / 2; ++x)
                picture.setPixel(x, y, qRgb(255, 0, 255));
        view->picture = QPixmap::fromImage(picture);
        // Red and blue are both full in this value, so it matches the magenta above whichever of
        // the two comes first in the number.
        object->PutProperty(CMetaProp(CAtlString(L"setTransparentColor"), CColorProp(PROPID_METAPROPERTY, 0x00FF00FF)));
        SCOPED_TRACE(scale);
        // The point is 50 - 18 = 32 into a page 364 wide, in the magenta half. The next one is at
        // 300 - 18 = 282, past the middle at 182, in the blue half.
        EXPECT_EQ(Web()->HitTestRegion(PointF(50, 100), 1.0f, 0).Bits(), 0x1ull);
        EXPECT_EQ(Web()->HitTestRegion(PointF(300, 100), 1.0f, 0).Bits(), 0x202ull);
        EXPECT_EQ(Web()->HitTestRegion(PointF(12, 100), 1.0f, 0).Bits(), 0x2ull) << "the frame stays";
    }
}

TEST_F(BrowserObjectTest, TheViewsRectangleRedrawsArePageAreaRelativeTurnedAndGrown)
{
    CRecordingAdvise page;
    Web()->RegisterAppRequest(&page);
    FakePtr view = Attach();
    // The view counts from its own corner. The object adds the page origin, giving 18 to 28, and
    // then grows the rectangle by 1 on each side: 17 to 29.
    view->sink->RequestRedraw(RectF(0, 0, 10, 10));
    ASSERT_EQ(page.rects.size(), 1u);
    EXPECT_EQ(page.rects[0].left, 17);
    EXPECT_EQ(page.rects[0].top, 17);
    EXPECT_EQ(page.rects[0].right, 29);
    EXPECT_EQ(page.rects[0].bottom, 29);

    // A quarter turn about the centre (200, 150): (18..28, 18..28) lands on
    // (322..332, -32..-22), then grows by 1.
    Web()->SetRotation(90.0f);
    view->sink->RequestRedraw(RectF(0, 0, 10, 10));
    ASSERT_EQ(page.rects.size(), 2u);
    // A point (x, y) is turned to (350 - y, x - 50), so the corner (18, 28) becomes (322, -32).
    // The tolerance of 1 allows for rounding to whole pixels after the turn.
    EXPECT_NEAR(page.rects[1].left, 321, 1);
    EXPECT_NEAR(page.rects[1].top, -33, 1);
    EXPECT_NEAR(page.rects[1].right, 333, 1);
    EXPECT_NEAR(page.rects[1].bottom, -21, 1);

    view->sink->RequestRedraw();
    // Whole-object redraws are logged separately from rectangles, and this is the first of them
    // since the page was registered.
    EXPECT_EQ(page.ids.size(), 1u);
    Web()->GoingOutOfScope();
    EXPECT_EQ(view->sink, static_cast<IOVRequestRedraw*>(Web())) << "the view is handed the object again";
    view->sink->RequestRedraw();
    EXPECT_EQ(page.ids.size(), 1u) << "no page to ask any more";
}

TEST_F(BrowserObjectTest, PositionsReachTheViewExceptDuringAResize)
{
    FakePtr view = Attach();
    // The arguments are edges, not a size: 410 - 10 = 400 wide. This call and the next give the
    // same rectangle and lead to one position between them; the offset adds the second.
    object->put_RawPosition(10, 10, 410, 310, true);
    object->put_RawPosition(10, 10, 410, 310, false);
    object->OffsetBoundingRect(5, 0);
    ASSERT_EQ(view->positions.size(), 2u);
    EXPECT_EQ(RectText(view->positions[0]), "(28,28,364,233)");
    EXPECT_EQ(RectText(view->positions[1]), "(33,28,364,233)");

    AnnotationRuntime::CAttribute begins;
    begins.tag = 1;
    object->SetRuntimeAttribute(begins);
    EXPECT_TRUE(Web()->IsResizing());
    object->put_RawPosition(0, 0, 500, 400, true);
    // The object takes its new rectangle during the resize, but the view hears nothing until the
    // end and then gets the last one, once: 500 - 36 = 464 wide and 400 - 36 - 31 = 333 high.
    EXPECT_EQ(view->positions.size(), 2u);
    AnnotationRuntime::CAttribute ended;
    ended.tag = 2;
    object->SetRuntimeAttribute(ended);
    EXPECT_FALSE(Web()->IsResizing());
    ASSERT_EQ(view->positions.size(), 3u);
    EXPECT_EQ(RectText(view->positions[2]), "(18,18,464,333)");

    // Without the frame no resize is marked.
    PutSetting(object, L"chrome", false);
    object->SetRuntimeAttribute(begins);
    EXPECT_FALSE(Web()->IsResizing());
}

TEST_F(BrowserObjectTest, TheTimerRedrawsWhileLoadingAndThenLetsTheHoverButtonGo)
{
    CRecordingAdvise page;
    Web()->RegisterAppRequest(&page);
    FakePtr view = Attach();
    view->RaiseStarted();
    Web()->OnMouseMove(Centre(L"browserBack"), 0);
    auto back = Web()->Button(L"browserBack");
    EXPECT_TRUE(back->m_hover);
    page.ids.clear();
    // While a load is going on, a tick redraws the object and leaves both the timer and the hover
    // alone.
    Web()->OnTimer();
    EXPECT_EQ(page.ids.size(), 1u);
    EXPECT_TRUE(Web()->IsTimerRunning());
    EXPECT_TRUE(back->m_hover);
    // A hit test away from the bar lets the hover go but keeps the spinner.
    Web()->HitTestRegion(PointF(100, 100), 1.0f, 0);
    EXPECT_FALSE(back->m_hover);
    EXPECT_TRUE(Web()->IsTimerRunning());

    view->RaiseComplete(true);
    Web()->OnMouseMove(Centre(L"browserBack"), 0);
    // Set by hand to stand for a press look not yet finished. With the load over, the tick drops
    // the hover, and this count alone keeps the timer going until it reaches 0.
    back->m_feedbackCountdown = 1;
    Web()->OnTimer();
    EXPECT_FALSE(back->m_hover);
    EXPECT_TRUE(Web()->IsTimerRunning()) << "feedback still to show";
    back->m_feedbackCountdown = 0;
    Web()->OnTimer();
    EXPECT_FALSE(Web()->IsTimerRunning());
}

TEST_F(BrowserObjectTest, TheObjectInterfacesShareOneCount)
{
    struct Case {
        const IID* iid;
        bool offered;
    } cases[] = {{&IID_IUnknown, true},
                 {&UUID_IAnnotation4Base, true},
                 {&UUID_IAnnotation4ActiveContent, true},
                 {&UUID_IAnnotationBrowserHost, true},
                 {&UUID_IThumbnailRedrawAdvisor, true},
                 {&UUID_IFileBasedAnnotation, false}};
    for (const Case& c : cases) {
        // Starts as a non-null value so that the check for a refused interface proves the pointer
        // was cleared.
        void* out = reinterpret_cast<void*>(1);
        const HRESULT hr = object->QueryInterface(*c.iid, &out);
        EXPECT_EQ(hr, c.offered ? S_OK : E_NOINTERFACE);
        if (c.offered) {
            ASSERT_NE(out, nullptr);
            // A successful query adds a reference that the caller has to give back; without this
            // the object would outlive its test.
            static_cast<IUnknown*>(out)->Release();
        } else {
            EXPECT_EQ(out, nullptr);
        }
    }
    EXPECT_TRUE(CAnnotationManipulator::MakeBrowserHost(object));
    EXPECT_FALSE(object->CanBeDroppedIntoTable());
}

// ---------------------------------------------------------------------------
// XML

TEST_F(BrowserObjectTest, SavedElementCarriesTheRectangleAndAPictureForOtherReaders)
{
    Web()->SetHome(L"http://home.example/");
    object->put_RawPosition(10, 20, 410, 320, false);
    // The document owns the elements found below, so it has to stay alive as long as they are
    // read.
    std::unique_ptr<TiXmlDocument> saved = Saved(object, XSAVE(0));
    TiXmlElement* g = saved->FirstChildElement("g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Attribute(g, "x"), "10.00");
    EXPECT_EQ(Attribute(g, "height"), "300.00");
    TiXmlElement* image = g->FirstChildElement("image");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Attribute(image, "xmlns:xlink"), "http://www.w3.org/1999/xlink");
    EXPECT_EQ(Attribute(image, "width"), "400.00");
    EXPECT_EQ(Attribute(image, "shortcut"), "http://home.example/");
    EXPECT_EQ(Attribute(image, "shortcutArea"), "0");
    EXPECT_EQ(Attribute(image, "xlink:href"), "images/internetBrowser.png");
    EXPECT_EQ(TextProperty(object, 37), "images/internetBrowser.png");
    EXPECT_EQ(TextProperty(object, 38), folder.PathOf("images/internetBrowser.png").toStdString());

    // Without a page picture: the empty frame at the object's size.
    QImage placeholder(folder.PathOf("images/internetBrowser.png"));
    // The picture has the object's full size, margin included, which is why its corner is
    // transparent while the middle shows the grey of the empty page.
    ASSERT_EQ(placeholder.size(), QSize(400, 300));
    EXPECT_EQ(placeholder.pixel(200, 150), 0xFFF0F0F0u);
    EXPECT_EQ(qAlpha(placeholder.pixel(0, 0)), 0);
}

TEST_F(BrowserObjectTest, AnObjectPastThePixelLimitSavesWithoutDrawingAPlaceholder)
{
    // One row of pixels past 64 million: the frame would take a quarter of
    // a gigabyte, and none is drawn.
    object->put_RawPosition(0, 0, 8193, 8192, false);
    std::unique_ptr<TiXmlDocument> saved = Saved(object, XSAVE(0));
    TiXmlElement* image = saved->FirstChildElement("g")->FirstChildElement("image");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Attribute(image, "width"), "8193.00");
    EXPECT_FALSE(QFile::exists(folder.PathOf("images/internetBrowser.png")));
}

TEST_F(BrowserObjectTest, TheSavedPictureIsThePagePictureAndComesBackAsThePreview)
{
    FakePtr view = Attach();
    view->picture = Solid(364, 233, qRgb(10, 200, 30));
    BrowserCanvas canvas;
    // Drawing is what makes the object keep the view's picture as its preview, so it has to come
    // before the save, which writes that preview.
    object->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f);
    ASSERT_TRUE(Web()->Preview());
    std::unique_ptr<TiXmlDocument> saved = Saved(object, XSAVE(0));
    const std::string href = Attribute(saved->FirstChildElement("g")->FirstChildElement("image"), "xlink:href");
    EXPECT_EQ(QImage(folder.PathOf(QString::fromStdString(href))).pixel(5, 5), qRgb(10, 200, 30));

    // Read back, the reference is taken in any case of the folder name.
    const std::string text =
        "<g x=\"1\" y=\"2\" width=\"400\" height=\"300\"><image xlink:href=\"IMAGES/internetBrowser.png\" /></g>";
    CComPtr<IAnnotation4Base> copy;
    copy.Attach(new CTestBrowser(&folder));
    TiXmlDocument document;
    document.Parse(text.c_str());
    // The working folder knows the file under its own token.
    QDir(folder.Root()).mkpath("IMAGES");
    // Where file names ignore case the target exists already and the copy does nothing, since
    // QFile::copy does not overwrite; elsewhere it creates the second spelling. The file can be
    // found either way.
    QFile::copy(folder.PathOf(QString::fromStdString(href)), folder.PathOf("IMAGES/internetBrowser.png"));
    const int copies = folder.copies;
    ASSERT_EQ(copy->LoadFromXML(document.RootElement()), S_OK);
    EXPECT_EQ(folder.copies, copies) << "a token is not copied";
    RectF r;
    copy->get_RawPosition(&r);
    EXPECT_EQ(RectText(r), "(1,2,400,300)");
    ASSERT_TRUE(static_cast<CTestBrowser*>(copy.p)->Preview());
    // The width of the page picture and not of the object shows that the preview was read from the
    // file.
    EXPECT_EQ(static_cast<CTestBrowser*>(copy.p)->Preview()->GetWidth(), 364u);
}

TEST_F(BrowserObjectTest, LoadingStopsAtAMissingCoordinateAndRefusesOutsidePathsInPageFiles)
{
    COutsideFiles outside;
    const QString picture = outside.Write("page.png", PictureBytes(8, 6, qRgb(255, 0, 0)));
    object->put_RawPosition(5, 5, 105, 105, false);
    struct Case {
        const char* missing;
        HRESULT code;
    } cases[] = {{"x", E_INVALIDARG}, {"height", E_INVALIDARG}};
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> attributes = {
            {"x", "1"}, {"y", "2"}, {"width", "300"}, {"height", "200"}};
        // Renaming the attribute takes it away while the element otherwise stays the same. With
        // the height missing, the other three could be read, and still none of them may reach the
        // object: its rectangle is the one set before the loop.
        for (auto& a : attributes)
            if (a.first == c.missing)
                a.first = "other";
        TiXmlDocument document;
        document.Parse(ElementText("g", attributes).c_str());
        EXPECT_EQ(object->LoadFromXML(document.RootElement()), c.code) << c.missing;
        RectF r;
        object->get_RawPosition(&r);
        EXPECT_EQ(RectText(r), "(5,5,100,100)");
    }

    const std::string element = "<g x=\"0\" y=\"0\" width=\"300\" height=\"200\" comment=\"../../x/evil\">"
                                "<image xlink:href=\"" + picture.toStdString() + "\" /></g>";
    for (bool trusted : {false, true}) {
        SCOPED_TRACE(trusted);
        // Makes the factory build the test class for this kind, so that the cast further down is
        // valid.
        CAnnotationFactory::RegisterKind(ANNOTATION_URL, [](ITempFileManager* m) -> IAnnotation4Base* {
            return new CTestBrowser(m);
        });
        // Emptied for each round, so the single hint expected belongs to this load.
        folder.hints.clear();
        // The load runs under the flag its builder gives it.
        HRESULT hr = E_FAIL;
        // Cutting two characters removes the opening of the element, which is put back with its
        // class attribute in front of the others.
        CComPtr<IAnnotation4Base> web = Load("<g class=\"url\"" + element.substr(2), &folder, trusted, &hr);
        ASSERT_EQ(hr, S_OK);
        ASSERT_TRUE(web);
        // The load succeeds under both flags; the flag decides whether the picture outside the
        // folder becomes the preview.
        EXPECT_EQ(bool(static_cast<CTestBrowser*>(web.p)->Preview()), trusted);
        if (trusted) {
            ASSERT_EQ(folder.hints.size(), 1u);
            // Of the comment, just the part after the last slash is used as the name hint for the
            // copied file.
            EXPECT_EQ(folder.hints[0], "evil");
        }
    }
}

} // namespace
