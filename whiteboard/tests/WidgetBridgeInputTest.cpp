// The widget bridge layer's pen strokes into movies, tool changes, gestures
// and drag and drop between the page and its movies.
#include <QFileInfo>
#include <gtest/gtest.h>

#include "EnhancedFlashLayer.h"
#include "IDropTargetAnnotation.h"
#include "SDGraphicsContext.h"
#include "WidgetBridgeTestSupport.h"

using namespace bridgefakes;
using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;

namespace {

// These states appear as numbers in the texts of Below(): 1 for a press, 2 for a move.
const WhiteboardPage::ContactState kDown = WhiteboardPage::ContactDown;
const WhiteboardPage::ContactState kMove = WhiteboardPage::ContactMove;
const WhiteboardPage::ContactState kUp = WhiteboardPage::ContactUp;
// The tool numbers turn up again in the events of the layer below, as in "tool 11 261".
const TOOL kPen = TOOL(1);
const TOOL kEraser = TOOL(11);

// Its all-users selection holds a Flash object when told so.
class CMovieSelectingController : public CCreationPageController
{
public:
    using CCreationPageController::CCreationPageController;
    class CSelection : public CTaggedSelection
    {
    public:
        explicit CSelection(bool movie) : CTaggedSelection("all"), movie(movie) {}
        bool HasFlashOrVideoAnnotations() override { return movie; }
        bool movie;
    };
    // Each call builds a new selection with the flag as it is at that moment, so a selection
    // handed out earlier does not follow a later change of movieSelected.
    boost::shared_ptr<INotePageSelection> GetAllUsersPageSelection() override
    {
        return boost::shared_ptr<INotePageSelection>(new CSelection(movieSelected));
    }
    bool movieSelected = false;
};

// Puts a real CEnhancedFlashLayer between faked tools and host and a recording layer below it.
// Input goes in through Send or the bridge's events; what the movie got is read from movie->log,
// what was passed on from Below() or below->events. Movie 7 covers x 100 to 400 and y 100 to 300,
// which decides whether a test's point hits it.
class WidgetBridgeInputTest : public BridgePageFixture
{
protected:
    WidgetBridgeInputTest()
    {
        Bridge().RegisterAll();
        layer.reset(new CEnhancedFlashLayer(tools, document->uiState.get(), &host, below));
        layer->addInjectionListeners();
        layer->addDndListeners();
        // The layer reads its time from here, so the one-second limit on a verdict can be passed
        // without waiting.
        layer->SetClock([this] { return now; });
        movie = Placed(new CMovie(7, RectF(100, 100, 300, 200)));
    }
    // layer is declared before movie, now and context and would be destroyed after them. Releasing
    // it here lets go of it while they, and the base fixture's objects it was given, still exist.
    ~WidgetBridgeInputTest() override { layer.reset(); }

    // Delivers one contact as a whole input list and hands back the layer's own result, which may
    // come from the layer below.
    HRESULT Send(float x, float y, WhiteboardPage::ContactState state, POINTER_ID pointer = 0)
    {
        ContactList list;
        list.Add(Contact(x, y, pointer, 0, 0, state));
        return layer->OnMultiPointContact(context, list);
    }
    // Changes the time the layer will read but calls nothing in it, so a timeout takes effect with
    // the next Send.
    void Later(int milliseconds) { now += std::chrono::milliseconds(milliseconds); }
    // Gives one text per list received, so the split into lists can be checked too; contacts
    // within a list follow each other without a separator. Coordinates are cut to whole numbers.
    std::vector<std::string> Below()
    {
        std::vector<std::string> seen;
        for (const auto& list : below->lists) {
            std::string text;
            for (const Contact& c : list)
                text += std::to_string(c.state) + "@" + std::to_string(int(c.x)) + "," + std::to_string(int(c.y));
            seen.push_back(text);
        }
        return seen;
    }

    boost::shared_ptr<CEnhancedFlashLayer> layer;
    CComPtr<CMovie> movie;
    CEnhancedFlashLayer::Clock::time_point now{};
    // Must stay declared before context, which is initialised with its address.
    QImage canvas{10, 10, QImage::Format_ARGB32};
    CPageLayer::Context context{new SDGraphicsContext(&canvas)};
};

// --- Pen input ----------------------------------------------------------------------------

TEST_F(WidgetBridgeInputTest, ThePenCodeFollowsThePensColourAndTheBoardIdsTheLowByteOfThePointer)
{
    // Red is the low byte: 0x0000FF is logged as 255,0,0 further down. Red gives 4, green 5 and
    // blue 3, and the half-bright red 0x000080 still gives 4. Black, yellow (0x00FFFF) and white,
    // where no single channel stands out, give 2.
    const std::pair<ULONG, long> colours[] = {
        {0x000000, 2}, {0x0000FF, 4}, {0x00FF00, 5}, {0xFF0000, 3}, {0x00FFFF, 2}, {0xFFFFFF, 2}, {0x000080, 4}};
    tools->current = kPen;
    for (const auto& colour : colours) {
        tools->colour = colour.first;
        EXPECT_EQ(layer->GetPenCode(0), colour.second) << std::hex << colour.first;
    }
    // The colour is still the red of the last round, which would give 4, so these codes come from
    // the tool alone.
    tools->current = kEraser;
    EXPECT_EQ(layer->GetPenCode(0), 1);
    tools->current = TOOL(0);
    EXPECT_EQ(layer->GetPenCode(0), 0);

    tools->current = kPen;
    tools->colour = 0x0000FF;
    // 0x123 is 291 and its low byte 0x23 is 35, hence [4 291 35]: pen code, pointer, board id. The
    // position reaches the movie cut to whole numbers, 150.7 as 150.
    EXPECT_EQ(Send(150.7f, 160.2f, kDown, 0x123), S_OK);
    EXPECT_EQ(movie->log, (std::vector<std::string>{"reset", "down (150,160) 255,0,0 w3 [4 291 35]"}));
    EXPECT_TRUE(controller->IsDirty());
}

TEST_F(WidgetBridgeInputTest, APenDownOnAMovieThatTakesNoPenGoesOnBelowAndLeavesThePageClean)
{
    tools->current = kPen;
    movie->acceptsPen = false;
    // Cleared first, so that the check at the end can tell whether this pen down marked the page.
    controller->SetDirty(false);
    EXPECT_EQ(Send(150, 160, kDown), S_OK); // the layer below took it
    EXPECT_EQ(Below(), (std::vector<std::string>{"1@150,160"}));
    EXPECT_TRUE(movie->log.empty());
    EXPECT_FALSE(controller->IsDirty());
    EXPECT_FALSE(layer->IsPenIntoMovie());
}

// While the verdict is open, the movie has had the press and the layer below gets the moves
// without it. The movie receives the moves it missed once it claims the stroke.
TEST_F(WidgetBridgeInputTest, AStrokeTheMovieConsumesGoesToItFromTheVerdictOn)
{
    tools->current = kPen;
    Send(110, 110, kDown);
    Send(111, 111, kMove);
    Send(112, 112, kMove);
    // Sets the fake movie's answer; the layer notices it while handling the next move, which
    // therefore still goes below as well.
    movie->consumed = true;
    Send(113, 113, kMove);
    // The first three moves were cached and passed on; at the verdict the
    // cached moves went to the movie in order.
    EXPECT_EQ(Below(), (std::vector<std::string>{"2@111,111", "2@112,112", "2@113,113"}));
    EXPECT_EQ(movie->log, (std::vector<std::string>{"reset", "down (110,110) 0,0,0 w3 [2 0 0]", "move (111,111) [2 0 0]",
                                                    "move (112,112) [2 0 0]", "move (113,113) [2 0 0]"}));
    EXPECT_FALSE(layer->IsVerdictPending());

    movie->log.clear();
    Send(114, 114, kMove);
    Send(115, 115, kUp);
    EXPECT_EQ(Below().size(), 3u); // the move and the release were consumed
    // The release ends the stroke with a second reset, after which the next pen down starts
    // afresh.
    EXPECT_EQ(movie->log, (std::vector<std::string>{"move (114,114) [2 0 0]", "up (115,115) [2 0 0]", "reset"}));
    EXPECT_FALSE(layer->IsPenIntoMovie());
}

// The layer below never saw the press, so a declined stroke has to be replayed to it from the
// start. Moves passed on while waiting reach it twice, as 120,120 does: once live and once from
// the cache.
TEST_F(WidgetBridgeInputTest, AStrokeWithoutAVerdictWithinASecondIsReplayedBelowAsInk)
{
    tools->current = kPen;
    Send(110, 110, kDown);
    Later(500);
    Send(120, 120, kMove);
    EXPECT_TRUE(layer->IsVerdictPending());
    // 500 + 600 = 1100 ms, past the limit; at 500 ms the verdict was still open.
    Later(600); // 1.1 seconds of wall time since the pen went down
    Send(130, 130, kMove);
    EXPECT_FALSE(layer->IsVerdictPending());
    // One list per cached point, the first a press, then the live move.
    EXPECT_EQ(Below(), (std::vector<std::string>{"2@120,120", "1@110,110", "2@120,120", "2@130,130", "2@130,130"}));
    // The cache must be empty after the replay, or the same points could be drawn again.
    EXPECT_EQ(layer->GetCachedPointCount(), 0u);

    // Declined: later moves go on below, and the movie hears none of them.
    Send(140, 140, kMove);
    EXPECT_EQ(Below().back(), "2@140,140");
    // The press stays in the movie's log, so the entries that begin with "move" are counted rather
    // than the log's length.
    EXPECT_EQ(std::count_if(movie->log.begin(), movie->log.end(),
                            [](const std::string& e) { return e.rfind("move", 0) == 0; }),
              0);
}

// Movie 8 is a video object and hears the same changes as movie 7. The compass takes over the
// colour from a pen but keeps its own when the eraser is chosen.
TEST_F(WidgetBridgeInputTest, ToolChangesReachEveryMovieAndPenSettingsTheCompass)
{
    CComPtr<CMovie> second = Placed(new CMovie(8, RectF(500, 100, 100, 100), ANNOTATION_VIDEO));
    CComPtr<IAnnotation4Base> compass = MakeBox(RectF(0, 400, 50, 50), ANNOTATION_COMPASS);
    Place(compass);
    CColorProp colour(PROPERTYID(1));
    compass->GetProperty(&colour);
    const ULONG compassColour = colour.m_value;

    // 0x105 is 261 with the low byte 5, the two numbers in the log texts.
    tools->perPointer[0x105] = kEraser;
    layer->OnCurrentToolChanged(kEraser, 0x105);
    EXPECT_EQ(movie->log, (std::vector<std::string>{"eraser 261 5"}));
    EXPECT_EQ(second->log, (std::vector<std::string>{"eraser 261 5"}));
    compass->GetProperty(&colour);
    EXPECT_EQ(colour.m_value, compassColour);

    tools->perPointer[0x105] = kPen;
    tools->colour = 0x00FF00;
    tools->width = 6;
    tools->alpha = 128;
    layer->OnCurrentToolChanged(kPen, 0x105);
    // The last group holds pen code 5 for green, then the pointer and the board id.
    EXPECT_EQ(movie->log.back(), "select 0,255,0 w6 a128 [5 261 5]");
    compass->GetProperty(&colour);
    EXPECT_EQ(colour.m_value, 0x00FF00u);

    // perPointer still holds the pen for this pointer, so "no tool" follows from the argument of
    // the call.
    layer->OnCurrentToolChanged(TOOL(0), 0x105);
    EXPECT_EQ(second->log.back(), "no tool 261 5");
    // The layer below hears of the three changes as well; telling the movies does not use them up.
    EXPECT_EQ(below->events, (std::vector<std::string>{"tool 11 261", "tool 1 261", "tool 0 261"}));
}

// Inside a movie the layer refuses by itself and does not ask below; elsewhere the answer comes
// from the layer below.
TEST_F(WidgetBridgeInputTest, NoPageGestureStartsInsideAMovie)
{
    EXPECT_FALSE(layer->WantGesture(Contact(150, 150, 1, 0, 0, kDown), 1));
    EXPECT_TRUE(below->events.empty());
    EXPECT_TRUE(layer->WantGesture(Contact(600, 600, 1, 0, 0, kDown), 1));
    EXPECT_EQ(below->events, (std::vector<std::string>{"gesture"}));
}

// --- Drag and drop --------------------------------------------------------------------------

TEST_F(WidgetBridgeInputTest, AnOutsideDragMovingFromOneMovieToAnotherLeavesTheFirstAndEntersTheSecond)
{
    CComPtr<CMovie> second = Placed(new CMovie(8, RectF(500, 100, 100, 100)));
    EXPECT_TRUE(layer->OnDragOver(FSK_DRAG_IMAGE, false, tagPOINT{150, 150}));
    EXPECT_TRUE(layer->OnDragOver(FSK_DRAG_IMAGE, false, tagPOINT{160, 150}));
    layer->OnDragOver(FSK_DRAG_IMAGE, false, tagPOINT{550, 150});
    // Entering is followed at once by an over at the same point, and the old target gets its leave
    // when the drag reaches the new one.
    EXPECT_EQ(movie->log, (std::vector<std::string>{"enter 4 (150,150)", "over (150,150)", "over (160,150)", "leave"}));
    EXPECT_EQ(second->log, (std::vector<std::string>{"enter 4 (550,150)", "over (550,150)"}));
    // One event for each of the three calls: the layers below hear of a drag even while a movie
    // takes it.
    EXPECT_EQ(below->events.size(), 3u);
    EXPECT_TRUE(controller->IsDirty());

    // This point lies outside both movies, so the target is dropped without a new one taking its
    // place.
    layer->OnDragOver(FSK_DRAG_IMAGE, false, tagPOINT{700, 500});
    EXPECT_EQ(second->log.back(), "leave");
    EXPECT_FALSE(layer->GetDropTarget());
}

// An unaware movie hears nothing. An aware one that does not take the type hears a leave for each
// drag over, without an enter before it, and does not become the target.
TEST_F(WidgetBridgeInputTest, MoviesThatAreNotAwareOrDoNotTakeTheTypeAreNoDropTargets)
{
    movie->dropAware = false;
    layer->OnDragOver(FSK_DRAG_IMAGE, false, tagPOINT{150, 150});
    EXPECT_TRUE(movie->log.empty());
    EXPECT_FALSE(layer->IsDropOnContainer(FSK_DRAG_IMAGE, tagPOINT{150, 150}));

    movie->dropAware = true;
    layer->OnDragOver(FSK_DRAG_TEXT, false, tagPOINT{150, 150});
    layer->OnDragOver(FSK_DRAG_TEXT, false, tagPOINT{155, 150});
    EXPECT_EQ(movie->log, (std::vector<std::string>{"leave", "leave"}));
    EXPECT_FALSE(layer->GetDropTarget());
    EXPECT_EQ(below->events,
              (std::vector<std::string>{"drag over (150,150)", "container?", "drag over (150,150)", "drag over (155,150)"}));
}

TEST_F(WidgetBridgeInputTest, AnOutsideDropGoesToTheMovieAndARefusedOneToTheLayersBelow)
{
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(L"/tmp/a.png"));
    EXPECT_TRUE(layer->IsDropOnContainer(FSK_DRAG_IMAGE, tagPOINT{150, 150}));
    EXPECT_EQ(layer->HandleDropOnContainer(FSK_DRAG_IMAGE, tagPOINT{150, 160}, files, false, 0), S_OK);
    // The second number is the count of files, 1 here; a drop of two files is logged as "drop 4
    // 2".
    EXPECT_EQ(movie->log.back(), "drop 4 1 (150,160)");
    EXPECT_TRUE(below->events.empty());
    EXPECT_FALSE(layer->GetDropTarget());

    // A refusal is not returned to the caller: the drop goes on below, and the 7 from there is the
    // result instead of E_FAIL. The drop point is remembered all the same.
    movie->dropAnswer = E_FAIL;
    EXPECT_EQ(layer->HandleDropOnContainer(FSK_DRAG_IMAGE, tagPOINT{170, 180}, files, false, 0), 7);
    EXPECT_EQ(below->events, (std::vector<std::string>{"drop (170,180)"}));
    EXPECT_EQ(CMovie::Point(layer->GetLastDropPoint()), "(170,180)");
}

// The movie under the contact is passed over when its own annotation id is among the dragged ones;
// the 9 is then the result from below. With the ids removed, the same movie becomes the target.
TEST_F(WidgetBridgeInputTest, ADraggedMovieIsNeverItsOwnDropTarget)
{
    CLongProp id(PROPID_ANNOTATIONID);
    movie->GetProperty(&id);
    WhiteboardPageLayers::DraggingInfo info;
    info.dragType = FSK_DRAG_IMAGE;
    info.ids.Add(id.m_value);
    EXPECT_EQ(layer->OnAnnotationsDragOver(Contact(150, 150, 0, 0, 0, kMove), info), 9);
    EXPECT_TRUE(movie->log.empty());

    info.ids.RemoveAll();
    EXPECT_EQ(layer->OnAnnotationsDragOver(Contact(150.8f, 150, 0, 0, 0, kMove), info), S_OK);
    EXPECT_EQ(movie->log, (std::vector<std::string>{"enter 4 (150,150)", "over (150,150)"}));
}

TEST_F(WidgetBridgeInputTest, PageObjectsDroppedOnAMovieGoAsFilesAndNoFilesIsAFailure)
{
    WhiteboardPageLayers::DraggingInfo info;
    info.dragType = FSK_DRAG_IMAGE;
    DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
    // The host has no converted files yet, so the drop fails before the movie is told: its log
    // below holds nothing but the later drop. The action stays as the caller set it.
    EXPECT_EQ(layer->OnAnnotationsDragDropped(Contact(150, 150, 0, 0, 0, kUp), info, action), E_FAIL);
    EXPECT_EQ(action, DRAGANDDROPACTION_NONE);

    host.convertedFiles = {"/tmp/one.png", "/tmp/two.png"};
    EXPECT_EQ(layer->OnAnnotationsDragDropped(Contact(150.9f, 161.2f, 0, 0, 0, kUp), info, action), S_OK);
    EXPECT_EQ(action, DRAGANDDROPACTION_TAKEN);
    EXPECT_EQ(movie->log, (std::vector<std::string>{"drop 4 2 (150,161)"}));
    EXPECT_EQ(CMovie::Point(layer->GetLastDropPoint()), "(150,161)");

    // No movie lies at this point, so the drop is left to the layer below, which answers 11.
    EXPECT_EQ(layer->OnAnnotationsDragDropped(Contact(700, 500, 0, 0, 0, kUp), info, action), 11);
}

TEST_F(WidgetBridgeInputTest, FilesAMovieDeclinesLandAtTheDropPointInTheirOrder)
{
    QTemporaryDir folder;
    movie->declined = true;
    for (const char* name : {"one.png", "two.png"}) {
        QFile file(folder.path() + "/" + name);
        file.open(QIODevice::WriteOnly);
        movie->declinedFiles.push_back(file.fileName().toStdString());
    }
    COrvelFilePathArray files;
    // The list passed in is empty; the files that land on the page are those the movie names as
    // declined. The call also stores (150, 160) as the drop point, which the objects take later.
    layer->HandleDropOnContainer(FSK_DRAG_IMAGE, tagPOINT{150, 160}, files, false, 0);
    // Counted after the drop, so the two new objects must come from the event that follows.
    const unsigned before = model->GetForegroundAnnotationCount();
    // The 7 names the movie. Its answer "none" means it takes nothing, which sets off the import
    // of the declined files.
    Bridge().dnd.type.Fire(7, CAtlString(L"none"));
    ASSERT_EQ(model->GetForegroundAnnotationCount(), before + 2);
    EXPECT_EQ(document->files.imported, movie->declinedFiles);
    for (unsigned i = before; i < before + 2; ++i)
        EXPECT_EQ(CMovie::Rect(PositionOf(model->GetForegroundAnnotationByIndex(i))), "(150,160,300,100)");
    EXPECT_EQ(movie->log.back(), "waiting? none");
}

TEST_F(WidgetBridgeInputTest, AMovieDragWithoutAPenDownInjectsAtTheMovieAndWithOneStartsADrag)
{
    // The host owns the drag layer, while the layer under test gets a plain pointer to it, so the
    // host's object has to outlive its use there.
    host.dragDrop.reset(new CDragDropLayer(tools, document->uiState.get(), &host, NULL_PAGE_LAYER, false));
    layer->SetDragDropLayer(host.dragDrop.get());
    const unsigned before = model->GetForegroundAnnotationCount();
    Bridge().dnd.drag.Fire(7, CAtlString(L"<svg><rect/></svg>"), CAtlString(L"svg"));
    ASSERT_EQ(model->GetForegroundAnnotationCount(), before + 1);
    // A 300 x 100 object at the stage's origin, over the movie at (100, 100).
    EXPECT_EQ(CMovie::Rect(PositionOf(model->GetForegroundAnnotationByIndex(before))), "(100,100,300,100)");

    tools->current = TOOL(0);
    // Outside the movie and with pointer 0, the default of Send; the drag is therefore looked up
    // in GetDragContext(0).
    Send(600, 500, kDown);
    redraws.clear();
    Bridge().dnd.drag.Fire(7, CAtlString(L"Some text"), CAtlString(L"TEXT"));
    const WhiteboardPageLayers::DraggingInfo& drag = host.dragDrop->GetDragContext(0);
    ASSERT_EQ(drag.annotations.GetCount(), 1u);
    CComPtr<IAnnotation4Base> dragged = drag.annotations[0];
    EXPECT_EQ(dragged->GetAnnotationType(), ANNOTATION_TEXT);
    const RectF placed = PositionOf(dragged);
    // The object is centred on the pen. The centre is compared because the size of a text depends
    // on its layout.
    EXPECT_FLOAT_EQ(placed.X + placed.Width / 2, 600.0f);
    EXPECT_FLOAT_EQ(placed.Y + placed.Height / 2, 500.0f);
    EXPECT_FALSE(redraws.empty());

    // A file from outside the movie's folder is not dragged.
    Bridge().dnd.drag.Fire(7, CAtlString(L"file:///etc/hostname"), CAtlString(L"file"));
    EXPECT_EQ(document->files.imported.size(), 1u);
}

TEST_F(WidgetBridgeInputTest, ADraggedCaptureIsScaledToThePageAndItsFileRemoved)
{
    // Takes the place of the host's controller so that the test can switch the movie selection on
    // later; the local pointer is kept for that.
    boost::shared_ptr<CMovieSelectingController> selecting(new CMovieSelectingController(document.get(), model));
    host.controller = selecting;
    QTemporaryDir folder;
    movie->captureFile = (folder.path() + "/capture.png").toStdString();
    host.zoom = 2.0f;
    Bridge().dnd.capture.Fire(7, tagRECT{10, 20, 100, 50});
    EXPECT_EQ(CMovie::Rect(movie->captures.at(0)), "(10,20,100,50)");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(movie->captureFile)));
    ASSERT_EQ(host.systemDrags.size(), 1u);
    EXPECT_EQ(host.systemDrags[0].pointer, 0);
    // At zoom 2 the object is half of the 300 x 100 that objects have in the tests above, so it
    // covers the same pixels on the screen as the capture.
    EXPECT_EQ(CMovie::Rect(PositionOf(host.systemDrags[0].object)), "(0,0,150,50)");

    // The drag came from a movie once, and only while a movie is selected.
    EXPECT_FALSE(layer->DidFlashOriginateDragAndDrop());
    // The refused question before this did not use up the mark left by the drag; the first
    // question answered with true does.
    selecting->movieSelected = true;
    EXPECT_TRUE(layer->DidFlashOriginateDragAndDrop());
    EXPECT_FALSE(layer->DidFlashOriginateDragAndDrop());
}

} // namespace
