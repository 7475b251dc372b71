// The foreground layer is its page's call-back for response panels: it
// registers itself when it hooks a panel up, passes the panel's commands and
// variable changes to the page, and withdraws before it goes. Flash movies
// it hooks up follow the visible part of the document until they are let go,
// and hear when the application comes and goes.
#include <gtest/gtest.h>

#include "AnnotationFactory.h"
#include "FoliosetNotifier.h"
#include "ForegroundLayerTestSupport.h"
#include "AppWindowTestSupport.h"
#include "annotationflashpanel.h"

namespace {

// The panels placed here are real ones, entered in the master list and then put on the foreground;
// the tests speak to them directly and read the outcome from their callback pointer or from the
// calls the host has recorded.
class ForegroundPanelTest : public ForegroundFixture
{
protected:
    CComPtr<CoAnnotationFlashPanel> PlacePanel()
    {
        CComPtr<CoAnnotationFlashPanel> panel;
        // Attach takes the pointer over without an AddRef of its own, so the smart pointer
        // releases the reference the object was made with.
        panel.Attach(new CoAnnotationFlashPanel(nullptr));
        const ANNOTATION_ID id = model->AddToMasterList(static_cast<IAnnotation4Base*>(panel.p), true);
        // EXPECT rather than ASSERT: a failed ASSERT returns without a value, which does not
        // compile in a function that returns one.
        EXPECT_EQ(model->AddToForeground(id, 0xFFFFFFFFu), S_OK);
        return panel;
    }
    static ANNOTATION_ID PanelId(CoAnnotationFlashPanel* panel)
    {
        CLongProp id(PROPID_ANNOTATIONID);
        panel->GetProperty(&id);
        return static_cast<ANNOTATION_ID>(id.m_value);
    }
};

TEST_F(ForegroundPanelTest, AHookedPanelsCommandsAndVariablesReachThePage)
{
    CComPtr<CoAnnotationFlashPanel> panel = PlacePanel();
    layer->HookupAnnotation(panel);
    // The cast turns the layer into the base type the panel stores, so that both sides compare as
    // the same kind of pointer; the address of a base can differ from that of the whole object.
    EXPECT_EQ(static_cast<IFlashPanelCallback*>(layer.get()), panel->GetCallback());

    const int movie = panel->GetEnhancedFlashID();
    panel->OnFlashMessageHandler(movie, CAtlString(L"<votecommand command='nextquestion'/>"));
    panel->OnFlashMessageHandler(movie, CAtlString(L"<variables><variable name='Q' value='2'/></variables>"));
    const std::string id = std::to_string(PanelId(panel));
    // The host writes name, old value and new value with a space between each. The old value is
    // empty for a variable just set, hence the two spaces between Q and 2.
    EXPECT_EQ(std::vector<std::string>({"panel command " + id + " nextquestion", "panel variable " + id + " Q  2"}),
              host.calls);
}

TEST_F(ForegroundPanelTest, APanelKeepsNoCallbackOfALayerThatLetItGo)
{
    CComPtr<CoAnnotationFlashPanel> panel = PlacePanel();
    layer->HookupAnnotation(panel);
    layer->UnhookAnnotationSinks(PanelId(panel));
    EXPECT_EQ(nullptr, panel->GetCallback());

    // Unhooking the whole page clears it too, for panels hooked or not.
    layer->HookupAnnotation(panel);
    // The panel was hooked up again just before, so a null callback after this call is its doing
    // and not left over from the earlier unhooking.
    layer->UnhookAllAnnotationSinks();
    EXPECT_EQ(nullptr, panel->GetCallback());
}

// A Flash movie (or video, or a table with movies in its cells, or another
// object that answers as a movie) that logs what its page tells it.
class CLoggedMovie : public CButtoned, public IAnnotation4Table
{
public:
    CLoggedMovie(ANNOTATION_TYPE type, RectF bounds, IAppWindowInformation* window_)
        : CButtoned(type, bounds), window(window_)
    {
        interactive = true;
        // Type 15 stands for the table in these tests: it does not offer itself as a movie but
        // answers for the table interface in QueryInterface.
        offersMovie = type != ANNOTATION_TYPE(15);
    }
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // Both conditions are needed: a movie or video asked for the table interface falls through
        // to the base class and must not pass for a table.
        if (riid == UUID_IAnnotation4Table && GetAnnotationType() == ANNOTATION_TYPE(15)) {
            *out = static_cast<IAnnotation4Table*>(this);
            // The caller receives a counted reference, as COM requires; without this its Release
            // would take away one that somebody else holds.
            AddRef();
            return S_OK;
        }
        return CButtoned::QueryInterface(riid, out);
    }
    // AddRef and Release forward to the one count in CButtoned, so a reference taken through the
    // table interface keeps the same object alive.
    ULONG AddRef() override { return CButtoned::AddRef(); }
    ULONG Release() override { return CButtoned::Release(); }
    HRESULT QuerySubAnnotations(IAnnotation4List**) override { return E_NOTIMPL; }

    HRESULT RegisterAppRequest(IRedrawAdvise* sink) override
    {
        // Logs whether a sink came, not which one. Letting a movie go is expected to log "paused"
        // alone, so a call with a null sink at that point would fail the tests.
        log.push_back(sink ? "sink" : "no sink");
        return S_OK;
    }
    void HookUpControls(IAppWindowInformation* shownIn) override
    {
        // Compares addresses with the window given at construction, which Make takes from the same
        // member that SetUp gives the layer.
        log.push_back(shownIn == window ? "hooked up" : "hooked up elsewhere");
    }
    void PauseFlashControls() override { log.push_back("paused"); }
    void IssueFlashCommand(eFlashCmd command) override { log.push_back("command " + std::to_string(int(command))); }
    void OnVisibleDocumentChanged(CRect visible) override
    {
        // Top and bottom are enough, since ViewShows keeps left at 0 and right at 800.
        log.push_back("visible " + std::to_string(visible.top) + ".." + std::to_string(visible.bottom));
    }

    IAppWindowInformation* window;
    std::vector<std::string> log;
};

class ForegroundMovieTest : public ForegroundFixture
{
protected:
    void SetUp() override
    {
        // The base comes first: it makes the drag-and-drop layer and a foreground layer without a
        // window, which the next line replaces by one that has a window to hand to its movies.
        ForegroundFixture::SetUp();
        layer.reset(new CForegroundLayer(&window, tools, &host, below, false));
        // The drag-and-drop layer was given to the layer just replaced, so the new one has to be
        // told again.
        layer->SetDragDropLayer(host.dragDrop.get());
    }
    CComPtr<CLoggedMovie> Make(ANNOTATION_TYPE type)
    {
        CComPtr<CLoggedMovie> movie;
        movie.Attach(new CLoggedMovie(type, RectF(100, 100, 80, 60), &window));
        return movie;
    }
    CComPtr<CLoggedMovie> PlaceMovie(ANNOTATION_TYPE type = ANNOTATION_TYPE(8))
    {
        CComPtr<CLoggedMovie> movie = Make(type);
        EXPECT_EQ(model->AddToForeground(model->AddToMasterList(AsBase(movie), true), 0xFFFFFFFFu), S_OK);
        return movie;
    }
    // A group of a plain object and the given members, on the page.
    void PlaceGroup(std::vector<CLoggedMovie*> members)
    {
        CComPtr<IAnnotation4List> group = CreateCollectionObject(document->GetTempFileManager());
        // A failed ASSERT leaves this helper but not the test that called it, which goes on
        // without the group on its page.
        ASSERT_TRUE(group);
        CComPtr<CButtoned> plain;
        plain.Attach(new CButtoned(ANNOTATION_TYPE(3), RectF(300, 300, 80, 60)));
        group->InsertAnnotation(AsBase(plain), -1);
        for (CLoggedMovie* member : members)
            group->InsertAnnotation(AsBase(member), -1);
        CComPtr<IAnnotation4Base> groupObject;
        // The group is held as a list while the model takes the base interface. The query writes
        // straight into the smart pointer's raw member, which then owns the reference it was
        // given.
        group->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&groupObject.p));
        ASSERT_TRUE(groupObject);
        EXPECT_EQ(model->AddToForeground(model->AddToMasterList(groupObject, true), 0xFFFFFFFFu), S_OK);
    }
    static std::string Last(const CLoggedMovie* movie)
    {
        // back() on an empty vector is undefined, so a movie that heard nothing yields an empty
        // string and the comparison fails plainly.
        return movie->log.empty() ? std::string() : movie->log.back();
    }
    void ViewShows(int top, int bottom)
    {
        // Goes through the document's notifier and not through the layer, so a movie hears it only
        // while something still listens on its behalf.
        document->GetNotifier()->VisiblePartOfDocumentChanged(CRect(0, top, 800, bottom));
    }

    // The fixture's TearDown lets the layer go before this member is destroyed, so the layer does
    // not outlive the window it points to.
    CPlainAppWindow window; // only its address matters here
};

TEST_F(ForegroundMovieTest, AMovieLetGoHearsNoMoreOfTheViewAndTheOtherStillDoes)
{
    CComPtr<CLoggedMovie> first = PlaceMovie();
    CComPtr<CLoggedMovie> second = PlaceMovie();
    layer->HookupAllAnnotations();
    // The order counts: a movie gets its sink before its controls are hooked up.
    const std::vector<std::string> hooked{"sink", "hooked up"};
    EXPECT_EQ(first->log, hooked);
    EXPECT_EQ(second->log, hooked);

    ViewShows(0, 600);
    EXPECT_EQ(Last(first), "visible 0..600");
    EXPECT_EQ(Last(second), "visible 0..600");

    first->log.clear();
    second->log.clear();
    layer->UnhookAnnotationSinks(IdOf(first));
    EXPECT_FALSE(layer->IsHooked(IdOf(first)));
    EXPECT_TRUE(layer->IsHooked(IdOf(second)));
    EXPECT_EQ(first->log, std::vector<std::string>{"paused"});
    ViewShows(200, 800);
    EXPECT_EQ(first->log, std::vector<std::string>{"paused"});
    EXPECT_EQ(second->log, std::vector<std::string>{"visible 200..800"});

    // Hooking a movie again does not make it hear the view twice.
    layer->HookupAnnotation(AsBase(second));
    second->log.clear();
    ViewShows(400, 1000);
    // The whole log is compared, not just its last entry: a second listener would leave the same
    // line twice and fail here.
    EXPECT_EQ(second->log, std::vector<std::string>{"visible 400..1000"});
}

TEST_F(ForegroundMovieTest, AMovieInAGroupIsHookedThroughItAndLetGoWithTheLayer)
{
    CComPtr<CLoggedMovie> member = Make(ANNOTATION_TYPE(8));
    PlaceGroup({member});
    layer->HookupAllAnnotations();
    // The page holds only the group at its top level, yet the member is known to the layer under
    // its own id.
    EXPECT_TRUE(layer->IsHooked(IdOf(member)));
    EXPECT_EQ(member->log, (std::vector<std::string>{"sink", "hooked up"}));
    ViewShows(0, 600);
    EXPECT_EQ(Last(member), "visible 0..600");

    member->log.clear();
    // Gives up the fixture's reference, and the layer's end must itself pause the movie and stop
    // listening. TearDown resets the pointer again, which does nothing when it is already empty.
    layer.reset();
    EXPECT_EQ(member->log, std::vector<std::string>{"paused"});
    ViewShows(200, 800);
    EXPECT_EQ(member->log, std::vector<std::string>{"paused"});
}

TEST_F(ForegroundMovieTest, TheApplicationComingAndGoingIsToldToTopLevelMoviesVideosAndTables)
{
    CComPtr<CLoggedMovie> movie = PlaceMovie(ANNOTATION_TYPE(8));
    CComPtr<CLoggedMovie> video = PlaceMovie(ANNOTATION_TYPE(11));
    CComPtr<CLoggedMovie> table = PlaceMovie(ANNOTATION_TYPE(15));
    // Answers as a movie but is none; and a movie inside a group.
    CComPtr<CLoggedMovie> other = PlaceMovie(ANNOTATION_TYPE(3));
    CComPtr<CLoggedMovie> member = Make(ANNOTATION_TYPE(8));
    PlaceGroup({member});

    // 5 is what CBelowForeground returns from OnAppActive, so the foreground has to hand that
    // answer back unchanged.
    EXPECT_EQ(layer->OnAppActive(false), 5) << "the layers below answer";
    EXPECT_EQ(layer->OnAppActive(true), 5);
    // Going inactive comes first and gives command 9, becoming active gives 8. Nothing is hooked
    // up in this test, so these two entries are the whole log.
    const std::vector<std::string> told{"command 9", "command 8"};
    EXPECT_EQ(movie->log, told);
    EXPECT_EQ(video->log, told);
    EXPECT_EQ(table->log, told);
    EXPECT_TRUE(other->log.empty());
    EXPECT_TRUE(member->log.empty());
    EXPECT_EQ(below->activations, (std::vector<bool>{false, true}));
}

} // namespace
