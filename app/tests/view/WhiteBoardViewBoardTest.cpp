/*
 * Drives a whiteboard view with board input and checks what reaches the page, the tool manager and
 * the board service. The fixture tests put fakes behind the view: facades that log calls, a page
 * that records what it is given, and a converter that hands back a preset tool. Tests that need a
 * page call bind first. The later tests run the real client against a local fake service: they
 * make the shared client on another thread before the view, then turn the event loop until a
 * result shows or a time limit passes. Tools are read and changed through the global tool manager,
 * which the view uses too.
 */
#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"
#include "WhiteBoardViewTestSupport.h"

#include "AnnotationKinds.h"
#include "BoardServiceFacades.h"
#include "FakeBoardService.h"
#include "EmptyMessage.h"
#include "OBSDKInternal.h"
#include "OBSDKMessageIds.h"
#include "BoardToTool.h"
#include "DrawingTool.h"
#include "FillTool.h"
#include "SDImage.h"
#include "StringMessage.h"
#include "brushconfig.h"
#include "OBSDKContactList.h"
#include "BrushProperties.h"
#include "Properties.h"
#include "ToolManager.h"
#include "WhiteBoardView.h"
#include "WhiteBoardViewCommands.h"
#include "CommandEnabler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <memory>
#include <thread>

namespace {

// The casts fix the numeric kinds because the fakes log tools by number: "properties tool 12 0"
// below is the fill tool and "toolbar tool 14 0" the presentation tool.
const TOOL kSelection = static_cast<TOOL>(0);
const TOOL kPen = static_cast<TOOL>(1);
const TOOL kEraser = static_cast<TOOL>(11);
const TOOL kFill = static_cast<TOOL>(12);
const TOOL kPresentation = static_cast<TOOL>(14);

// The zero timer ends the loop only after events already posted have been delivered, so queued
// slots have run when this returns. Work that those slots post in turn may need another call.
void RunEventLoopOnce()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// The window is left empty and the time is fixed at 100, which the contact test expects to find
// again on the page's side. The pointer comes before the coordinates.
COBSDKContact Contact(OBSDK_CONTACT_STATE state, int pointer, float x, float y)
{
    return COBSDKContact(COBSDKWnd(), state, 100, pointer, x, y);
}

class WhiteBoardViewBoardTest : public ::testing::Test
{
protected:
    // The settings are cleared and the annotation kinds registered before the view is built. The
    // view starts without a document or page, a state some tests check on purpose, so binding is
    // left to each test.
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        services = std::make_shared<CFakeViewServices>();
        facades = services->facades;
        view.reset(new CWhiteBoardView(nullptr, services));
        view->resize(400, 300);
    }

    // Gives the view a one-page document and makes its page current, in that order. The log is
    // emptied last, so a test that calls this sees just the entries its own steps cause. It
    // returns void because gtest's ASSERT macros need that in a helper.
    void bind()
    {
        document = NewDocument(1);
        ASSERT_TRUE(document);
        view->SlotCurrentDocumentChanged(document);
        view->SlotCurrentPageChanged();
        ASSERT_TRUE(services->lastPage());
        services->log.clear();
    }

    // Dereferences the last page the services made, so it may be used only once bind has run.
    CFakeViewPage& page() { return *services->lastPage(); }
    CToolManager& tools() { return *pGlobalToolManager_G; }

    // The contacts go to the view as one list in one call, so how a test groups them decides how
    // many lists the page records. Two calls with one contact each are not the same input as one
    // call with two.
    void contacts(std::initializer_list<COBSDKContact> list)
    {
        COBSDKContactList contactList;
        for (const COBSDKContact& contact : list)
            contactList.Add(contact);
        view->OnMultiPointContact(contactList);
    }

    // A tool of the kind from the tool manager's own set.
    boost::shared_ptr<CDrawingTool> ToolOf(TOOL kind)
    {
        // The result is the first tool the manager returns for the kind, or a null pointer when it
        // returns none.
        CAtlArray<boost::shared_ptr<CDrawingTool>> list;
        tools().GetCopyOfToolsForMenu(kind, list);
        return list.IsEmpty() ? boost::shared_ptr<CDrawingTool>() : list[0];
    }

    // Members are destroyed in reverse order, so the view goes while the fixture still holds the
    // facades and services it was built with.
    std::shared_ptr<CFakeViewServices> services;
    std::shared_ptr<CFakeBoardFacades> facades;
    std::unique_ptr<CWhiteBoardView> view;
    IFoliosetDocumentPtr document;
};

// --- Registration, pump and survey -----------------------------------------------------------

TEST_F(WhiteBoardViewBoardTest, TheViewReceivesEveryFacadesEventsAndAttachesAtItsFirstShow)
{
    // The view derives from several handler interfaces, and each base may sit at its own address.
    // The casts give the pointer that the facade of that interface was handed; comparing with the
    // plain view pointer would not compile or would not match.
    EXPECT_EQ(static_cast<COBSDK2EventHandler*>(view.get()), facades->handler2);
    EXPECT_EQ(static_cast<COBSDK2AdvancedEventHandler*>(view.get()), facades->handlerAdvanced);
    EXPECT_EQ(static_cast<COBSDK3EventHandler*>(view.get()), facades->handler3);
    EXPECT_EQ(static_cast<COBSDK3MessageReceivedEventHandler*>(view.get()), facades->handlerMessages);
    EXPECT_TRUE(facades->attached.empty());
    // The board is added after the view is built and before it is shown, so the survey result
    // below has to come from the show. Results are keyed by board number counted from one:
    // boards[0] is board 1.
    facades->boards.resize(1);
    facades->boards[0].model = 64;
    view->show();
    ASSERT_EQ(1u, facades->attached.size());
    EXPECT_EQ(static_cast<unsigned long>(view->viewport()->winId()), facades->attached[0]);
    EXPECT_EQ((std::map<int, int>{{1, 16}}), view->boardSurvey().acceptableInputModes);
    // Hiding and showing again must not attach the window a second time, so the count stays at
    // one.
    view->hide();
    view->show();
    EXPECT_EQ(1u, facades->attached.size());

    // Destroying the view must also take it out of the facade, or the service would call a handler
    // that no longer exists.
    view.reset();
    EXPECT_EQ(nullptr, facades->handler2);
}

TEST_F(WhiteBoardViewBoardTest, MessagesFromTheClientsThreadAreProcessedOnTheGuiThread)
{
    QThread* gui = QThread::currentThread();
    QThread* handled = nullptr;
    // The queued connection has the view as its context, so the lambda runs from the event loop of
    // the thread the view belongs to and not inside the emitting call.
    QObject::connect(view.get(), &CWhiteBoardView::OBSDKProcessDataSignal, view.get(),
                     [&handled] { handled = QThread::currentThread(); }, Qt::QueuedConnection);
    std::unique_ptr<QThread> client(QThread::create([this] {
        EXPECT_TRUE(view->OnOBSDK2MessageReceived());
        view->OnMessageReceived();
    }));
    client->start();
    // wait blocks this thread without turning its event loop. The empty log after it proves that
    // neither call did any processing on the client's thread.
    client->wait();
    EXPECT_TRUE(facades->log.empty());
    RunEventLoopOnce();
    EXPECT_EQ(gui, handled);
    // Each of the two notifications leads to one full round, version 2 and then version 3, so two
    // calls give four entries. They are not merged into one.
    EXPECT_EQ((std::vector<std::string>{"process 2", "process 3 -1", "process 2", "process 3 -1"}), facades->log);
}

// While the window is busy (a lesson being read, its progress turning the
// event loop) the board's contacts wait in the client: taken then, a pen's
// stroke went onto the lesson being left. They are taken once the view is
// usable again, after the work that disabled it has returned.
TEST_F(WhiteBoardViewBoardTest, TheBoardsMessagesWaitWhileTheViewIsDisabled)
{
    // The notification that arrives while the view is disabled leaves no log entry, even after the
    // event loop has turned. It has to be remembered, because nothing notifies the view again
    // before the entries appear.
    view->setEnabled(false);
    view->OnMessageReceived();
    RunEventLoopOnce();
    EXPECT_TRUE(facades->log.empty());
    view->setEnabled(true);
    EXPECT_TRUE(facades->log.empty()) << "not within the work that makes the view usable";
    RunEventLoopOnce();
    EXPECT_EQ((std::vector<std::string>{"process 2", "process 3 -1"}), facades->log);
    // Nothing waits any more.
    view->setEnabled(false);
    view->setEnabled(true);
    RunEventLoopOnce();
    // The remembered notification is used up by the first enabling. A second disable and enable
    // without a new message leaves the log at its two entries.
    EXPECT_EQ(2u, facades->log.size());
}

// The model and the input setting are what the fake board answers with; the three flags are what
// the survey is expected to do with them.
struct SurveyCase {
    int model;
    int inputSetting;
    bool acceptable;
    bool settingRead;
    bool gestures;
};

TEST_F(WhiteBoardViewBoardTest, TheSurveyChoosesEachUsableBoardsInputMode)
{
    // The rows differ in what is asked as well as in the outcome. Model 144 has its setting read:
    // with 0 board 1 is acceptable, with 1 it is left out, and gestures are requested both times.
    // Model 12 has the setting read without a gesture request, while 64 and 135 are accepted
    // without either.
    const std::vector<SurveyCase> cases = {
        {64, 1, true, false, false},   {135, 1, true, false, false}, {0x100 | 70, 1, true, false, false},
        {153, 0, false, false, false}, {157, 0, false, false, false}, {144, 0, true, true, true},
        {144, 1, false, true, true},   {12, 0, true, true, false},
    };
    for (const SurveyCase& c : cases) {
        // A fresh board and an empty log for each row keep an answer or an entry of the previous
        // row from counting towards this one.
        facades->boards.assign(1, CFakeBoardFacades::Board());
        facades->boards[0].model = c.model;
        facades->boards[0].inputSetting = c.inputSetting;
        facades->log.clear();
        view->CheckForBoards();
        // The entries are counted and compared with one, so a setting read twice in a survey fails
        // the row just as a missing read would where one is expected.
        const bool read = std::count(facades->log.begin(), facades->log.end(), "setting 46 1") == 1;
        const bool gestures = std::count(facades->log.begin(), facades->log.end(), "gestures 1 1") == 1;
        EXPECT_EQ(c.acceptable, view->boardSurvey().acceptableInputModes.count(1) == 1) << c.model;
        EXPECT_EQ(c.settingRead, read) << c.model;
        EXPECT_EQ(c.gestures, gestures) << c.model;
        // No recorded answer: capability 0 is asked at every survey.
        EXPECT_EQ(1, std::count(facades->log.begin(), facades->log.end(), "capability 1 0")) << c.model;
    }

    // An unusable board is left out; without the advanced facade nothing is
    // surveyed.
    facades->boards[0].status = 1;
    view->CheckForBoards();
    EXPECT_TRUE(view->boardSurvey().acceptableInputModes.empty());
    facades->boards[0].status = 0;
    facades->advanced = false;
    facades->log.clear();
    view->CheckForBoards();
    EXPECT_TRUE(facades->log.empty());
}

TEST_F(WhiteBoardViewBoardTest, OnlyBoardsOverTheWindowAreActive)
{
    // The window covers 100 to 500 across and 100 to 400 down. The first board starts at 2000 in
    // both directions and misses it; the second starts at 150 across and 0 down, is 1000 wide and
    // high, and overlaps it. So board 2 is active, and its zone of 4 is returned instead of 9.
    view->setGeometry(100, 100, 400, 300);
    facades->boards.resize(2);
    // Read as top, left, height, width.
    facades->boards[0] = {0, 0, 0, 2000, 2000, 1000, 1000, 9};
    facades->boards[1] = {0, 0, 0, 0, 150, 1000, 1000, 4};
    std::set<int> active;
    view->GetActiveBoardIds(active);
    EXPECT_EQ(std::set<int>{2}, active);
    EXPECT_EQ(4, view->GetActiveBoardDoubleClickZone());

    // At 600 the second board begins past the window's edge at 500. The set still holds board 2
    // from the call before, so the call has to empty it, and with no active board the zone falls
    // back to 0.
    facades->boards[1].left = 600;
    view->GetActiveBoardIds(active);
    EXPECT_TRUE(active.empty());
    EXPECT_EQ(0, view->GetActiveBoardDoubleClickZone());
    EXPECT_EQ(static_cast<unsigned>(QApplication::doubleClickInterval()), view->GetDoubleClickTime());
    EXPECT_TRUE(view->IsOrvelBoardAttached());
    // Both boards are still listed in the fake here; taking away the version 2 facade alone is
    // enough for the view to report no board.
    facades->version2 = false;
    EXPECT_FALSE(view->IsOrvelBoardAttached());
}

// What the window asks of the view through its commands reaches the page,
// the boards and the command states.
TEST_F(WhiteBoardViewBoardTest, TheWindowsRecognitionBoardAndZoomRequestsReachTheView)
{
    view->setGeometry(100, 100, 400, 300);
    facades->boards.resize(2);
    // Read as top, left, height, width.
    facades->boards[0] = {0, 0, 0, 2000, 2000, 1000, 1000, 9};
    facades->boards[1] = {0, 0, 0, 0, 150, 1000, 1000, 4};
    bind();
    // The calls go through the interface reference, as a window would make them, so the test
    // covers the adaptor's forwarding as well as the view's own methods.
    CWhiteBoardViewCommands adaptor(view.get());
    IDocumentCommandsView& commands = adaptor;

    std::set<int> active;
    commands.GetActiveBoardIds(active);
    EXPECT_EQ(std::set<int>{2}, active);

    commands.RecognizeCurrentPage();
    commands.DoRecognize(QStringLiteral("hello"));
    EXPECT_EQ((std::vector<std::string>{"all", "0 hello"}), page().recognitions);

    // The zoom is set on the page first, because SetZoomForCurrentPage takes no argument: it
    // carries the page's present value over to the command enabler.
    page().zoom = 1.5f;
    commands.SetZoomForCurrentPage();
    EXPECT_FLOAT_EQ(1.5f, view->getCommandEnabler()->GetZoomForCurrentPage());
}

TEST_F(WhiteBoardViewBoardTest, AGestureControllerIsMadeOncePerKey)
{
    // The controller is kept per key: asking again for key 0 gives back the same object, while key
    // 1 gets one of its own. State held in a controller therefore survives between calls with the
    // same key.
    std::shared_ptr<IGestureController> first = view->GetGestureController(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, view->GetGestureController(0));
    EXPECT_NE(first, view->GetGestureController(1));
}

// --- Contacts ---------------------------------------------------------------------------------------

TEST_F(WhiteBoardViewBoardTest, ADownMoveAndUpReachThePageInOrderBeforeTheToolStateIsReset)
{
    // This down is sent before a page exists and must leave nothing behind. After bind the same
    // pointer goes down again, and that down has to reach the page as a first one.
    contacts({Contact(OBSDK_CONTACT_DOWN, 2, 10, 10)});
    bind();
    bool stateDuringList = false;
    int lockCount = -1;
    // The callback runs while the page is being handed the list, which is the one moment to see
    // the tool state set and the page change lock held. After the call both are back: the state is
    // false and the lock count is 0.
    page().onContacts = [&] {
        stateDuringList = tools().GetToolStateForPointer(2);
        lockCount = view->PageChangeLockCount();
    };
    contacts({Contact(OBSDK_CONTACT_DOWN, 2, 10.7f, 20.2f), Contact(OBSDK_CONTACT_MOVE, 2, 12, 22),
              Contact(OBSDK_CONTACT_UP, 2, 12, 22)});
    ASSERT_EQ(1u, page().contactLists.size());
    const std::vector<WhiteboardPage::Contact>& list = page().contactLists[0];
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(WhiteboardPage::ContactDown, list[0].state);
    EXPECT_EQ(WhiteboardPage::ContactMove, list[1].state);
    EXPECT_EQ(WhiteboardPage::ContactUp, list[2].state);
    // The fraction must survive the way to the page; a conversion to whole pixels would turn 10.7
    // into 10 or 11.
    EXPECT_FLOAT_EQ(10.7f, list[0].x);
    EXPECT_EQ(2, list[0].pointerId);
    EXPECT_EQ(1u, list[0].flags);
    EXPECT_EQ(100u, list[0].time);
    EXPECT_TRUE(stateDuringList);
    EXPECT_EQ(1, lockCount);
    EXPECT_EQ(0, view->PageChangeLockCount());
    EXPECT_FALSE(tools().GetToolStateForPointer(2));
    EXPECT_TRUE(view->HadFirstContact());
}

TEST_F(WhiteBoardViewBoardTest, ARepeatedUpIsNotPassedOnButStillResetsTheToolState)
{
    bind();
    contacts({Contact(OBSDK_CONTACT_DOWN, 3, 5, 5)});
    // The pointer is down when this list begins, so the first up is passed on and the second is
    // dropped, which leaves a list of one.
    contacts({Contact(OBSDK_CONTACT_UP, 3, 5, 5), Contact(OBSDK_CONTACT_UP, 3, 5, 5)});
    ASSERT_EQ(2u, page().contactLists.size());
    EXPECT_EQ(1u, page().contactLists[1].size());
    // The state is set by hand so that the next up has something to reset. That up belongs to a
    // pointer already lifted: the page gets no list at all, not even an empty one, yet the state
    // still ends as false.
    tools().PutToolStateForPointer(3, true);
    contacts({Contact(OBSDK_CONTACT_UP, 3, 5, 5)});
    EXPECT_EQ(2u, page().contactLists.size());
    EXPECT_FALSE(tools().GetToolStateForPointer(3));
}

TEST_F(WhiteBoardViewBoardTest, MovesOfADesktopDragPointerBypassThePage)
{
    bind();
    view->SetShouldSendMouseEvents(4, true, "drag");
    EXPECT_TRUE(view->ShouldSendMouseEvents(4));
    // When every contact of a list is filtered out the page is not called, so its record stays
    // empty.
    contacts({Contact(OBSDK_CONTACT_MOVE, 4, 50, 50), Contact(OBSDK_CONTACT_MOVE, 4, 60, 60)});
    EXPECT_TRUE(page().contactLists.empty());

    // Its up still reaches the page and ends the drag.
    contacts({Contact(OBSDK_CONTACT_MOVE, 4, 70, 70), Contact(OBSDK_CONTACT_UP, 4, 70, 70),
              Contact(OBSDK_CONTACT_MOVE, 5, 1, 1)});
    // Of the three contacts the move of pointer 4 is dropped, while its up and the move of pointer
    // 5 remain. The filter works per pointer and does not throw away the whole list.
    ASSERT_EQ(1u, page().contactLists.size());
    ASSERT_EQ(2u, page().contactLists[0].size());
    EXPECT_EQ(WhiteboardPage::ContactUp, page().contactLists[0][0].state);
    EXPECT_FALSE(view->ShouldSendMouseEvents(4));

    // A down takes a pointer out of the set too.
    view->SetShouldSendMouseEvents(6, true, "drag");
    contacts({Contact(OBSDK_CONTACT_DOWN, 6, 1, 1)});
    EXPECT_FALSE(view->ShouldSendMouseEvents(6));
}

TEST_F(WhiteBoardViewBoardTest, WithoutAPageBoardInputIsIgnored)
{
    // bind is not called here. None of the three entry points may touch a page, note a first
    // contact or leave a tool state behind for pointer 2.
    contacts({Contact(OBSDK_CONTACT_DOWN, 2, 10, 10)});
    view->OnXYDown(1, 1, 0, 2);
    view->OnXYNonProjectedDown(1, 1, 0, 2);
    EXPECT_FALSE(view->HadFirstContact());
    EXPECT_FALSE(tools().GetToolStateForPointer(2));
}

TEST_F(WhiteBoardViewBoardTest, ProjectedEventsGoToThePageAsMouseCalls)
{
    bind();
    // The pen is given to pointer 0x102 itself, because the tool is looked up per pointer and the
    // selection tool would have its moves held back, as the end of this test shows.
    tools().PutCurrentTool(0x102, ToolOf(kPen), false);
    view->OnXYDown(30, 40, 0, 0x102);
    view->OnXYMove(35, 45, 0, 0x102);
    view->OnXYUp(35, 45, 0, 0x102);
    ASSERT_EQ((std::vector<std::string>{"down", "move", "up"}), page().callNames());
    // The flags differ by event: 0 for the down, 0x80 for the move, and the pointer's own number,
    // 0x102, for the up.
    EXPECT_EQ(0u, page().calls[0].flags);
    EXPECT_FLOAT_EQ(30, page().calls[0].x);
    EXPECT_EQ(0x80u, page().calls[1].flags);
    EXPECT_EQ(0x102u, page().calls[2].flags);
    EXPECT_EQ(Qt::BlankCursor, view->cursor().shape());

    // Moves of a pointer holding the selection tool are not drawn.
    tools().PutCurrentTool(0x103, tools().CreateSelectionTool(), false);
    view->OnXYMove(35, 45, 0, 0x103);
    EXPECT_EQ(3u, page().calls.size());
}

TEST_F(WhiteBoardViewBoardTest, ABoardBesideTheScreenMapsOntoThePageAndErasesWithTheSelectionTool)
{
    bind();
    // With version 3 off, tool changes made during this test are not reported to the board;
    // sendToolChangeToOBSDK returns false in that state.
    facades->version3 = false;
    tools().SwitchMainTool(kSelection, -1, -1);
    ASSERT_EQ(kSelection, tools().GetCurrentTool());
    view->OnXYNonProjectedDown(2048, 2048, 0, 2);
    ASSERT_EQ(1u, page().calls.size());
    // The raw board position 2048, 2048 belongs at 400, 300 in document coordinates. The expected
    // value is converted with the view's own mapping, since the page is given device coordinates
    // and these depend on how the view shows the page.
    const CPoint expected = view->ConvertFromDocumentToDeviceCoordinates(CPoint(400, 300));
    EXPECT_FLOAT_EQ(float(expected.x), page().calls[0].x);
    EXPECT_FLOAT_EQ(float(expected.y), page().calls[0].y);
    // The main tool is the selection tool, but the down has given pointer 2 the eraser.
    EXPECT_EQ(kEraser, tools().GetCurrentTool(2));
    view->OnXYNonProjectedMove(4095, 0, 0, 2);
    // The move carries the 0x80 of a projected move with 0x8000 added, which tells the two sources
    // apart. The up again passes the pointer's number, here 2.
    EXPECT_EQ(0x8080u, page().calls[1].flags);
    view->OnXYNonProjectedUp(1, 1, 0, 2);
    EXPECT_EQ(2u, page().calls[2].flags);
}

// --- Tools with the board service ------------------------------------------------------------

TEST_F(WhiteBoardViewBoardTest, AToolReportCarriesItsInputModeToThePointersBoard)
{
    facades->boards.resize(2);
    const CAtlStringA xml("<pen_tool colour=\"1\" />");
    // The low byte of the pointer, 2 in 0x102, selects the board. In the input 0x0202 the low byte
    // is that board as well and the next byte the kind of input: 2 there is the pen, 1 the finger.
    // Both the input_type and the mode below follow from it.
    EXPECT_TRUE(view->sendToolChangeToOBSDK(0x102, 0x0202, xml, false));
    ASSERT_EQ(1u, facades->toolXml.size());
    EXPECT_EQ(2, facades->toolXml[0].first);
    EXPECT_EQ(std::wstring(L"<pen_tool colour=\"1\" /><meta source=\"Folioset\" input_type=\"pen\" />"
                           L"<tool_meta_data mode=\"pen\" />"),
              facades->toolXml[0].second);
    // The board had no capability answer: it is asked.
    EXPECT_EQ(1, std::count(facades->log.begin(), facades->log.end(), "capability 2 0"));

    // Too short a tool, or a missing facade: nothing is reported.
    EXPECT_FALSE(view->sendToolChangeToOBSDK(0x102, 0x0202, CAtlStringA("<a/>"), false));
    facades->version3 = false;
    EXPECT_FALSE(view->sendToolChangeToOBSDK(0x102, 0x0202, xml, false));
    // Neither refused call may leave a report behind, so the list still holds the one entry from
    // the start.
    EXPECT_EQ(1u, facades->toolXml.size());
}

TEST_F(WhiteBoardViewBoardTest, TheMousesToolGoesToTheVersion3ServiceAndAFingerEraserIsReportedTwice)
{
    const CAtlStringA eraser("<eraser_tool width=\"15\" />");
    // Pointer 0 stands for the mouse, and its tool goes out through the extended call, recorded in
    // toolXmlEx. The plain list gets nothing from it, which is why the finger's two reports
    // further down are its only entries.
    EXPECT_TRUE(view->sendToolChangeToOBSDK(0, 0, eraser, false));
    ASSERT_EQ(1u, facades->toolXmlEx.size());
    EXPECT_EQ(0, facades->toolXmlEx[0].first);
    EXPECT_NE(std::wstring::npos, facades->toolXmlEx[0].second.find(L"input_type=\"mouse\""));
    // A nonzero answer from the extended call makes the report count as failed.
    facades->exAnswer = 1;
    EXPECT_FALSE(view->sendToolChangeToOBSDK(0, 0, eraser, false));

    // Input 0x0102 is the finger of board 2. An eraser given to it goes out twice to the same
    // board, first with the mode "finger" and then with the mode "eraser"; the order is checked.
    view->sendToolChangeToOBSDK(2, 0x0102, eraser, false);
    ASSERT_EQ(2u, facades->toolXml.size());
    EXPECT_EQ(2, facades->toolXml[0].first);
    EXPECT_NE(std::wstring::npos, facades->toolXml[0].second.find(L"mode=\"finger\""));
    EXPECT_EQ(2, facades->toolXml[1].first);
    EXPECT_NE(std::wstring::npos, facades->toolXml[1].second.find(L"mode=\"eraser\""));
}

TEST_F(WhiteBoardViewBoardTest, AMouseToolMarkedAutoIsIgnoredUnlessItComesFromConferencingOrFloatingTools)
{
    bind();
    services->converter->tool = ToolOf(kPen);
    // The strings are not const because the handler takes a pointer to writable text, so each call
    // passes the address of the first character.
    std::wstring automatic = L"<pen_tool auto=\"yes\" />";
    view->OnXMLToolChangeW(0, &automatic[0]);
    EXPECT_TRUE(services->converter->requests.empty());
    std::wstring conferencing = L"<pen_tool auto=\"yes\" /><meta source=\"Pontavo\" />";
    view->OnXMLToolChangeW(0, &conferencing[0]);
    std::wstring floating = L"<pen_tool auto=\"yes\" /><meta source=\"VoduvadaViziv\" />";
    view->OnXMLToolChangeW(0, &floating[0]);
    // The text that was ignored for the mouse is accepted from pointer 2, since the rule covers
    // pointer 0 alone. With the two named sources this makes three conversions, and the ignored
    // call never got as far as the converter.
    view->OnXMLToolChangeW(2, &automatic[0]);
    EXPECT_EQ(3u, services->converter->requests.size());
    EXPECT_EQ(kPen, tools().GetCurrentTool(2));
}

TEST_F(WhiteBoardViewBoardTest, ABoardToolForADrawingPenTakesEffectWhenThePenIsLifted)
{
    bind();
    // The pointer starts with the selection tool, so that a pen installed too early would show in
    // the checks below.
    tools().PutCurrentTool(2, tools().CreateSelectionTool(), false);
    std::vector<TOOL> menuTools;
    QObject::connect(view.get(), &CWhiteBoardView::updateMenuForBoardTool,
                     [&menuTools](TOOL tool) { menuTools.push_back(tool); });
    contacts({Contact(OBSDK_CONTACT_DOWN, 2, 5, 5)});
    services->converter->tool = ToolOf(kPen);
    services->converter->namedInput = 0x0200;
    std::wstring xml = L"<pen_tool pointer_id=\"2\" />";
    view->OnXMLToolChangeW(2, &xml[0]);
    // While pointer 2 is down the new tool is held back and the menu is told the kind still in
    // use. The input changes at once, though: the named 0x0200 is joined with board 2 to give
    // 0x0202.
    EXPECT_EQ(kSelection, tools().GetCurrentTool(2));
    EXPECT_EQ(std::vector<TOOL>{kSelection}, menuTools);
    EXPECT_EQ(0x0202, tools().GetInputID(2));

    TOOL seenByThePage = kPen;
    // The tool is read from inside the page's callback because the order matters: the up must
    // still be handled with the tool that began the stroke, and the pen goes in after the page has
    // returned.
    page().onContacts = [&] { seenByThePage = tools().GetCurrentTool(2); };
    contacts({Contact(OBSDK_CONTACT_UP, 2, 5, 5)});
    EXPECT_EQ(kSelection, seenByThePage);
    EXPECT_EQ(kPen, tools().GetCurrentTool(2));

    // An XML that makes no tool changes nothing.
    services->converter->tool.reset();
    view->OnXMLToolChangeW(2, &xml[0]);
    EXPECT_EQ(kPen, tools().GetCurrentTool(2));
}

TEST_F(WhiteBoardViewBoardTest, ChoosingTheFillToolOpensThePropertiesAndTellsTheToolbar)
{
    bind();
    // The notification is called directly with version 3 off, so its effects are seen on the page
    // and in the services' log and no report goes to a board.
    facades->version3 = false;
    services->sidePanel = true;
    view->OnNotifyCurrentToolChanged(kFill, 0);
    EXPECT_EQ(1, page().propertyDialogs);
    // With the side panel on, the properties are told before the toolbar. The log records both in
    // one sequence, so a swapped order would fail.
    EXPECT_EQ((std::vector<std::string>{"properties tool 12 0", "toolbar tool 12 0"}), services->log);
    ASSERT_FALSE(page().toolChanges.empty());
    EXPECT_EQ(kFill, page().toolChanges.back().first);

    services->log.clear();
    services->sidePanel = false;
    // Pointer 0 is made the last one used, and that is where the presentation tool is then
    // expected. With the side panel off the toolbar gets the only entry.
    tools().SetLastMouseEventInfo(0, 0);
    view->SlotSetPresentationTool();
    EXPECT_EQ(kPresentation, tools().GetCurrentTool(POINTER_ID(0)));
    EXPECT_EQ(std::vector<std::string>{"toolbar tool 14 0"}, services->log);
}

// A tool put while a notification is handled notifies again: that one is
// dropped, not queued.
TEST_F(WhiteBoardViewBoardTest, ANestedToolNotificationIsDropped)
{
    bind();
    facades->version3 = false;
    int pageChanges = 0;
    page().onContacts = nullptr;
    tools().PutCurrentTool(0, ToolOf(kPen), false);
    view->OnNotifyCurrentToolChanged(kPen, 0);
    pageChanges = static_cast<int>(page().toolChanges.size());
    // Putting the tool and then notifying by hand must add up to one tool change on the page and
    // one toolbar entry, not two.
    EXPECT_EQ(1, pageChanges);
    EXPECT_EQ(std::vector<std::string>{"toolbar tool 1 0"}, services->log);
}

} // namespace

// --- The real client against a board service on 127.0.0.1 ---------------------------------------

namespace {

// The view's services with the program's own board service facades.
class CRealBoardServices : public CFakeViewServices
{
public:
    // Keeps a second, typed pointer to the facades it returns, so a test can reach the concrete
    // object. It stays null until the view has asked for its facades.
    std::shared_ptr<IBoardServiceFacades> CreateBoardServiceFacades() override
    {
        real = std::make_shared<CBoardServiceFacades>();
        return real;
    }
    std::shared_ptr<CBoardServiceFacades> real;
};

} // namespace

TEST(WhiteBoardViewBoardServiceTest, ServiceMessagesQueuedByTheClientAreTakenOnTheGuiThread)
{
    AppTestEnvironment::clearSettings();
    FakeBoardService service;
    // The shared board client, made off the GUI thread so that it has
    // connected when it returns; the view's facades take it up.
    std::unique_ptr<COBSDK2> shared;
    std::thread([&shared] { shared.reset(new COBSDK2(false)); }).join();
    auto services = std::make_shared<CRealBoardServices>();
    {
        CWhiteBoardView view(nullptr, services);
        ASSERT_TRUE(services->real && services->real->HasVersion2());
        EXPECT_TRUE(services->real->HasVersion2Advanced());
        EXPECT_TRUE(services->real->HasVersion3());
        EXPECT_TRUE(services->real->HasVersion3Advanced());
        ASSERT_TRUE(service.WaitForClient(std::chrono::milliseconds(5000)));
        view.show();
        COBSDKInternal* core = services->real->Version2()->Core();
        // The view must use the core of the client made beforehand and not open a second one; the
        // tests rely on this when they look at the view's window through the shared client.
        EXPECT_EQ(shared->Core(), core);
        EXPECT_NE(0u, core->GetPrimaryWindow().GetWindow());

        int pumped = 0;
        // The signal is raised from the client's thread while the context object lives on this
        // one, so the default connection queues the lambda and the counter is touched by a single
        // thread.
        QObject::connect(&view, &CWhiteBoardView::OBSDKProcessDataSignal, &view, [&pumped] { ++pumped; });
        ASSERT_TRUE(service.Send(99, std::vector<char>{1, 2, 3}));
        // The client's thread queues the message and signals; only the GUI
        // thread takes it.
        QElapsedTimer waited;
        waited.start();
        // The message crosses a socket and a thread, so its arrival can't be timed. The loop turns
        // events in slices of up to 50 ms and gives up after 5 seconds, leaving the assertion
        // below to fail instead of hanging.
        while (pumped == 0 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_EQ(1, pumped);
        // One more turn lets the processing that goes with the signal finish before the queue is
        // counted.
        RunEventLoopOnce();
        EXPECT_EQ(0, core->QueuedMessageCount());
        // The window went to the shared core with its choices: tool changes
        // as XML, the window, gestures and mouse events for every board, and
        // multi-point contacts.
        ASSERT_EQ(1u, service.WaitForMessagesOfId(284, 1, std::chrono::milliseconds(5000)).size());
        std::vector<int32_t> shown;
        for (const FakeBoardService::Message& message : service.Messages())
            if (message.client == 1 && message.id != 1 && message.id != 16)
                shown.push_back(message.id);
        EXPECT_EQ((std::vector<int32_t>{27, 14, 295, 21, 284}), shown);
        // The tool of every board goes through the version-3 core, once it
        // has found the service by itself.
        COBSDKInternal* own = services->real->Version3()->GetOBSDKInternal();
        // The version 3 core is a different one from the shared core and connects on its own while
        // events are turned. Sending a tool before that would not show that it reaches the
        // service.
        QElapsedTimer connecting;
        connecting.start();
        while (!own->IsConnected() && connecting.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_TRUE(own->IsConnected());
        EXPECT_TRUE(view.sendToolChangeToOBSDK(0, 0, CAtlStringA("<pen_tool />"), false));
        const auto tools = service.WaitForMessagesOfId(25, 1, std::chrono::milliseconds(5000));
        ASSERT_EQ(1u, tools.size());
        // The first number of the message is the board, and -1 addresses all of them.
        EXPECT_EQ(-1, tools[0].Int32At(0));
        // A live connection to the service does not by itself count as an attached board.
        EXPECT_FALSE(view.IsOrvelBoardAttached());
    }
}

// The view's window is taken back from the service before the view goes:
// the service hears its deregistration, and the shared core, which lives
// on, no longer holds it as its primary window.
TEST(WhiteBoardViewBoardServiceTest, TheViewsWindowIsDetachedBeforeTheViewGoes)
{
    AppTestEnvironment::clearSettings();
    FakeBoardService service;
    std::unique_ptr<COBSDK2> shared;
    std::thread([&shared] { shared.reset(new COBSDK2(false)); }).join();
    auto services = std::make_shared<CRealBoardServices>();
    // Kept outside the block, because the window's number is still needed for comparison after the
    // view has been destroyed.
    int32_t window = 0;
    {
        // The block ends the view's life while the client and the service live on, so both can be
        // asked afterwards what the destruction did.
        CWhiteBoardView view(nullptr, services);
        ASSERT_TRUE(service.WaitForClient(std::chrono::milliseconds(5000)));
        view.show();
        window = int32_t(shared->Core()->GetPrimaryWindow().GetWindow());
        ASSERT_NE(0, window);
        // A window attached between the connection and the replay of the
        // registrations that follows it is registered twice, by design.
        const auto attached = service.WaitForMessagesOfId(14, 1, std::chrono::milliseconds(5000));
        ASSERT_FALSE(attached.empty());
        // However many registrations there were, each must name the same window, which stands at
        // index 9 of this message.
        for (const auto& registration : attached)
            EXPECT_EQ(window, registration.Int32At(9));
        // The replay that follows a connection, coming after the attach,
        // registers the window again.
        CSmartPointer<MessageIntf> notice;
        // The notice is serialized and put in the core's queue as if it had come from the service,
        // then processed on this thread. This makes the replay happen at a known moment instead of
        // depending on the timing of a connection.
        CEmptyMessage::Create(&notice, OBSDK_MSG_REREGISTER_WITH_SERVER);
        CSmartPointer<MessageBufferIntf> buffer;
        notice->Serialize(&buffer);
        shared->Core()->QueueData(buffer);
        shared->Core()->ProcessData(-1);
        const auto again = service.WaitForMessagesOfId(14, attached.size() + 1, std::chrono::milliseconds(5000));
        // The count taken before the replay is the base, so the test holds whether the first
        // attach was registered once or twice; exactly one more may follow.
        ASSERT_EQ(attached.size() + 1, again.size());
        EXPECT_EQ(window, again.back().Int32At(9));
    }
    const auto gone = service.WaitForMessagesOfId(26, 1, std::chrono::milliseconds(5000));
    ASSERT_FALSE(gone.empty());
    EXPECT_EQ(window, gone[0].Int32At(0));
    EXPECT_EQ(1, gone[0].client) << "from the shared core";
    EXPECT_EQ(0u, shared->Core()->GetPrimaryWindow().GetWindow());
}

namespace {

// Writes the most significant byte first, whatever the order of the machine. For example 285,
// which is 0x0000011D, becomes 00 00 01 1D.
void PutWord(std::vector<char>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(char((value >> shift) & 0xFF));
}

// One framed multi-point contact message of one contact, as a board
// service writes it: length, id, asynchronous type, then the list.
void PutContactFrame(std::vector<char>& bytes, uint32_t window, const WhiteboardPage::Contact& contact)
{
    // The content is built first because its size goes into the frame ahead of it. It has six
    // words and ten floats, 64 bytes; the 56 in the second word is the part after it, four words
    // and the ten floats.
    std::vector<char> content;
    PutWord(content, 1);
    PutWord(content, 56);
    PutWord(content, window);
    PutWord(content, uint32_t(contact.state));
    PutWord(content, contact.time);
    PutWord(content, uint32_t(contact.pointerId));
    for (float value : {contact.x, contact.y, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f}) {
        // The float's bits are copied into a word so that they can go through PutWord unchanged.
        // 20.0 is 0x41A00000 and is written as 41 A0 00 00.
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        PutWord(content, word);
    }
    // The length covers what follows it: four bytes of id, one byte of type and the content. With
    // 64 bytes of content it is 69, and the whole frame takes 73 bytes.
    PutWord(bytes, uint32_t(5 + content.size()));
    PutWord(bytes, 285);
    bytes.push_back(1);
    bytes.insert(bytes.end(), content.begin(), content.end());
}

} // namespace

// A stroke's contacts written by the service in one burst, faster than the
// GUI thread takes them, reach the page every one and in the order sent.
TEST(WhiteBoardViewBoardServiceTest, EveryContactOfABurstReachesThePageInTheOrderSent)
{
    AppTestEnvironment::clearSettings();
    RegisterBuiltInAnnotationKinds();
    FakeBoardService service;
    std::unique_ptr<COBSDK2> shared;
    std::thread([&shared] { shared.reset(new COBSDK2(false)); }).join();
    auto services = std::make_shared<CRealBoardServices>();
    CWhiteBoardView view(nullptr, services);
    view.resize(800, 600);
    ASSERT_TRUE(service.WaitForClient(std::chrono::milliseconds(5000)));
    view.show();
    IFoliosetDocumentPtr document = NewDocument(1);
    ASSERT_TRUE(document);
    view.SlotCurrentDocumentChanged(document);
    view.SlotCurrentPageChanged();
    ASSERT_TRUE(services->lastPage());
    CFakeViewPage& page = *services->lastPage();
    // Contacts go to the connection that switched them on.
    int client = 0;
    // More than one client may be connected, so the number is taken from a message 284 whose first
    // value is 1. The size is checked first, since a shorter content has no first number to read.
    for (const FakeBoardService::Message& on : service.WaitForMessagesOfId(284, 1, std::chrono::milliseconds(5000)))
        if (on.content.size() >= 4 && on.Int32At(0) == 1)
            client = on.client;
    ASSERT_NE(0, client);

    const int kPoints = 1500;
    const POINTER_ID pen = 0x101;
    std::vector<WhiteboardPage::Contact> sent;
    for (int i = 0; i < kPoints; ++i) {
        const WhiteboardPage::ContactState state = i == 0 ? WhiteboardPage::ContactDown
                                                   : i == kPoints - 1 ? WhiteboardPage::ContactUp
                                                                      : WhiteboardPage::ContactMove;
        // The points stay inside the 800 by 600 view: x runs from 20 to 713 and y from 20 to 519.
        // They are whole numbers, so they can be compared exactly afterwards, and the time, 1000
        // plus the index, makes each contact distinct.
        sent.emplace_back(float(20 + (i * 7) % 700), float(20 + (i * 13) % 500), pen, 1u, uint32_t(1000 + i), state);
    }
    // Each frame names the viewport's window, the one the view attaches at its show, and not the
    // window of the view around it.
    const uint32_t window = uint32_t(view.viewport()->winId());
    std::vector<char> burst;
    for (const WhiteboardPage::Contact& contact : sent)
        PutContactFrame(burst, window, contact);
    // All frames go out in one write, so the client has to find the borders between them from
    // their lengths.
    ASSERT_TRUE(service.SendRaw(client, burst));

    std::vector<WhiteboardPage::Contact> seen;
    // Rebuilds the whole sequence from the page's lists at each call. How the contacts were split
    // into lists doesn't matter, just their order. It stops at "at least as many", so surplus
    // contacts end the wait and then fail the size check.
    auto gather = [&] {
        seen.clear();
        for (const auto& list : page.contactLists)
            seen.insert(seen.end(), list.begin(), list.end());
        return seen.size() >= sent.size();
    };
    QElapsedTimer waited;
    waited.start();
    while (!gather() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(sent.size(), seen.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE("contact " + std::to_string(i));
        EXPECT_EQ(sent[i].x, seen[i].x);
        EXPECT_EQ(sent[i].y, seen[i].y);
        EXPECT_EQ(sent[i].pointerId, seen[i].pointerId);
        EXPECT_EQ(sent[i].time, seen[i].time);
        // This one is an ASSERT, so the loop ends at the first contact with a wrong state instead
        // of reporting every one after it. The trace gives its index.
        ASSERT_EQ(sent[i].state, seen[i].state);
    }
}

namespace {

// The board's own services, the program's tool conversion among them.
class CRealBoardAndToolServices : public CRealBoardServices
{
public:
    boost::shared_ptr<CBoardToTool> CreateToolConverter(IBoardServiceFacades&) override
    {
        // The converter works with the same version 2 client as the view. If the facades have not
        // been made yet it gets a null client.
        return boost::shared_ptr<CBoardToTool>(new CBoardToTool(real ? real->Version2() : nullptr));
    }
};

// A tool change from the board as the service sends it (message 25).
std::vector<char> ToolChangeContent(int board, const wchar_t* xml)
{
    CSmartPointer<C1i1StringMessage> message;
    C1i1StringMessage::CreateW(&message, 25, board, xml);
    // The buffer is sized from the message before writing, because SerializeContent is given a
    // bare cursor and no end to check against.
    std::vector<char> content(size_t(message->GetContentSize()));
    char* cursor = content.data();
    message->SerializeContent(&cursor);
    return content;
}

} // namespace

// The board puts back a pen of an input it does not name: the finger's own
// tool stands in, a texture fill with its picture where the program keeps
// it, outside the tool resources. The new tool fills with that picture.
TEST(WhiteBoardViewBoardServiceTest, TheFingersTextureFillStandingInKeepsItsPicture)
{
    AppTestEnvironment::clearSettings();
    RegisterBuiltInAnnotationKinds();
    // The folder lies outside the tool resources and is deleted with this object at the end of the
    // test, so it has to outlive the tools that read the picture. The 8 pixel width is what
    // identifies the picture later.
    QTemporaryDir pictures;
    const QString picture = pictures.filePath("paper.png");
    QImage paper(8, 8, QImage::Format_ARGB32);
    paper.fill(Qt::darkGreen);
    ASSERT_TRUE(paper.save(picture));
    FakeBoardService service;
    std::unique_ptr<COBSDK2> shared;
    std::thread([&shared] { shared.reset(new COBSDK2(false)); }).join();
    auto services = std::make_shared<CRealBoardAndToolServices>();
    CWhiteBoardView view(nullptr, services);
    ASSERT_TRUE(service.WaitForClient(std::chrono::milliseconds(5000)));
    view.show();
    IFoliosetDocumentPtr document = NewDocument(1);
    ASSERT_TRUE(document);
    view.SlotCurrentDocumentChanged(document);
    view.SlotCurrentPageChanged();

    CToolManager& tools = *pGlobalToolManager_G;
    SDBrushConfigure texture;
    texture.m_eBrushType = SDBrushTypeTextureFill;
    texture.m_TextureBrush.m_strPath = CAtlString(picture.toStdWString().c_str());
    texture.m_TextureBrush.Flush();
    // Makes sure the brush can load the picture at all, so a missing picture further down is due
    // to the tool change and not to the file.
    ASSERT_TRUE(texture.m_TextureBrush.GetImage());
    boost::shared_ptr<CDrawingTool> fill = tools.CreateFillTool(0x00FFFFFF, 255, texture);
    fill->SetName("fill_tool");
    // The finger of board 1 holds it, as a tool installed for it.
    const int board = 1;
    // The pointer is tied to its input before the tool is put, so the tool is filed under the
    // finger of board 1, 1 | (1 << 8) = 0x101. The check that follows confirms it.
    tools.UpdatePointerInputID(board, INPUT_ID(board | (1 << 8)), true);
    tools.PutCurrentTool(board, fill, false);
    ASSERT_EQ(fill, tools.GetCurrentToolPtrOfInput(INPUT_ID(board | (1 << 8))));

    ASSERT_TRUE(service.Send(25, ToolChangeContent(board, L"<no_tool />")));
    // The text names no input, so the tool is expected under the undefined kind of board 1, 1 | (4
    // << 8) = 0x401, and not under the finger's 0x101.
    const INPUT_ID undefined = INPUT_ID(board | (4 << 8));
    QElapsedTimer waited;
    waited.start();
    // The cast gives null for no tool and for a tool of another kind, so the wait ends only when a
    // fill tool is in place.
    while (!boost::dynamic_pointer_cast<CFillTool>(tools.GetCurrentToolPtrOfInput(undefined)) &&
           waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto made = boost::dynamic_pointer_cast<CFillTool>(tools.GetCurrentToolPtrOfInput(undefined));
    ASSERT_TRUE(made) << "the board's change made no fill tool";
    EXPECT_NE(fill, made);
    const SDTextureBrushConfigure& taken = made->GetBrush().m_TextureBrush;
    EXPECT_EQ(SDBrushTypeTextureFill, made->GetBrush().m_eBrushType);
    // Canonical paths are compared because a temporary folder may be reached through a link or be
    // written in more than one form.
    EXPECT_EQ(QFileInfo(picture).canonicalFilePath().toStdString(),
              QFileInfo(QString::fromStdWString(taken.m_strPath.GetString())).canonicalFilePath().toStdString());
    ASSERT_TRUE(taken.GetImage()) << "the fill has no picture";
    EXPECT_EQ(8u, taken.GetImage()->GetWidth());

    // The board's own text naming the same picture is still held to the
    // tool resources.
    const std::wstring named =
        L"<fill_tool type=\"eSDTextureBrush\" file_path=\"" + picture.toStdWString() + L"\" />";
    ASSERT_TRUE(service.Send(25, ToolChangeContent(board, named.c_str())));
    waited.restart();
    // The earlier tool is a fill tool as well, so its kind can't show the change. The wait watches
    // for a different object instead.
    while (tools.GetCurrentToolPtrOfInput(undefined) == made && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto fromBoard = boost::dynamic_pointer_cast<CFillTool>(tools.GetCurrentToolPtrOfInput(undefined));
    ASSERT_TRUE(fromBoard && fromBoard != made);
    // The board's change is still carried out and gives a new fill tool; it is the picture that is
    // left out, path and image both.
    EXPECT_TRUE(fromBoard->GetBrush().m_TextureBrush.m_strPath.IsEmpty());
    EXPECT_FALSE(fromBoard->GetBrush().m_TextureBrush.GetImage());
}

namespace {

// The Properties tab with the teacher's choice of picture in its file chooser.
class CPictureChoosingProperties : public CProperties
{
public:
    QString picture;

protected:
    // Answers in place of the file dialog, which would otherwise wait for a user and stall the
    // test.
    QString AskForImageFile(const QString&, const QString&, const QString&) override { return picture; }
};

// The text of a tool change the service got (message 25): what it would
// hand back.
std::wstring ToolChangeText(const FakeBoardService::Message& message)
{
    CSmartPointer<C1i1StringMessage> read;
    // An empty message is made first and then filled from the received bytes. The content is
    // copied because reading needs a writable cursor, and the end pointer bounds the read. A null
    // text becomes an empty string.
    C1i1StringMessage::CreateW(&read, 25, 0, L"");
    std::vector<char> content = message.content;
    char* cursor = content.data();
    read->DeserializeContent(&cursor, content.data() + content.size());
    return read->GetStringW() ? std::wstring(read->GetStringW()) : std::wstring();
}

} // namespace

// With the board's pen last used and holding the fill tool, the teacher
// chooses a picture fill in the Properties tab: the program sends the fill
// to the board with its picture, which the lesson's working folder keeps.
// The board hands that tool back as it got it, and the fill it makes fills
// with that picture; a picture elsewhere that the program never sent stays
// refused.
TEST(WhiteBoardViewBoardServiceTest, APictureFillSentToTheBoardComesBackWithItsPicture)
{
    AppTestEnvironment::clearSettings();
    RegisterBuiltInAnnotationKinds();
    QTemporaryDir pictures;
    const QString chosen = pictures.filePath("paper.png");
    QImage paper(8, 8, QImage::Format_ARGB32);
    paper.fill(Qt::darkGreen);
    ASSERT_TRUE(paper.save(chosen));
    FakeBoardService service;
    std::unique_ptr<COBSDK2> shared;
    std::thread([&shared] { shared.reset(new COBSDK2(false)); }).join();
    auto services = std::make_shared<CRealBoardAndToolServices>();
    CWhiteBoardView view(nullptr, services);
    ASSERT_TRUE(service.WaitForClient(std::chrono::milliseconds(5000)));
    view.show();
    IFoliosetDocumentPtr document = NewDocument(1);
    ASSERT_TRUE(document);
    view.SlotCurrentDocumentChanged(document);
    view.SlotCurrentPageChanged();

    // The pen of board 1 chose the fill tool and was the last to touch.
    CToolManager& tools = *pGlobalToolManager_G;
    const int board = 1;
    // The pen's input of board 1 is 1 | (2 << 8) = 0x201. The service's answer must come back to
    // this same input, so it is watched until the end of the test.
    const INPUT_ID pen = INPUT_ID(board | (2 << 8));
    boost::shared_ptr<CDrawingTool> fill = tools.CreateFillTool(0x00FFFFFF, 255);
    fill->SetName("fill_tool");
    tools.UpdatePointerInputID(board, pen, true);
    tools.PutCurrentTool(board, fill, false);
    // The Properties tab is not told which pointer to change. Marking the pen as the last used
    // makes its fill tool the one that receives the brush.
    tools.SetLastMouseEventInfo(board, pen);
    ASSERT_EQ(fill, tools.GetCurrentToolPtrOfInput(pen));

    // The picture chosen through the tab's image fill, as its Browse gives it.
    service.ClearMessages();
    CPictureChoosingProperties tab;
    // The tab gets its document before a brush is chosen, since the chosen picture is copied into
    // the working folder of that document.
    tab.SetDocument(document);
    tab.picture = chosen;
    SDBrushConfigure brush;
    brush.m_eBrushType = SDBrushTypeTextureFill;
    ASSERT_TRUE(tab.OnQueryBrush(SDBrushTypeTextureFill, brush));
    tab.OnPropertyChanged(CBrushProperties(81, brush), true, boost::shared_ptr<CPropertiesTab>());
    const auto sent = service.WaitForMessagesOfId(25, 1, std::chrono::milliseconds(5000));
    ASSERT_FALSE(sent.empty()) << "the fill went to the board";
    const std::wstring handedBack = ToolChangeText(sent.back());
    ASSERT_NE(std::wstring::npos, handedBack.find(L"eSDTextureBrush")) << std::string(handedBack.begin(), handedBack.end());
    const auto given = boost::dynamic_pointer_cast<CFillTool>(tools.GetCurrentToolPtrOfInput(pen));
    ASSERT_TRUE(given);
    // This path is the copy's. It is needed twice: to recognise the picture when the tool comes
    // back, and to find the place in the text where another path is put in.
    const QString kept = QString::fromStdWString(
        std::wstring(given->GetBrush().m_TextureBrush.GetPathToTempFile().GetFilePathString().GetString()));
    EXPECT_NE(QFileInfo(chosen).canonicalFilePath(), QFileInfo(kept).canonicalFilePath())
        << "the lesson keeps its own copy of the picture";

    // The board hands the tool back.
    ASSERT_TRUE(service.Send(25, ToolChangeContent(board, handedBack.c_str())));
    QElapsedTimer waited;
    waited.start();
    while (tools.GetCurrentToolPtrOfInput(pen) == given && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto back = boost::dynamic_pointer_cast<CFillTool>(tools.GetCurrentToolPtrOfInput(pen));
    ASSERT_TRUE(back && back != given) << "the board's tool was not installed";
    EXPECT_EQ(SDBrushTypeTextureFill, back->GetBrush().m_eBrushType);
    EXPECT_EQ(QFileInfo(kept).canonicalFilePath().toStdString(),
              QFileInfo(QString::fromStdWString(back->GetBrush().m_TextureBrush.m_strPath.GetString()))
                  .canonicalFilePath()
                  .toStdString());
    ASSERT_TRUE(back->GetBrush().m_TextureBrush.GetImage()) << "the fill has no picture";
    EXPECT_EQ(8u, back->GetBrush().m_TextureBrush.GetImage()->GetWidth());

    // The picture the teacher chose from her own folder was never sent: the
    // board naming it in the same change is refused.
    std::wstring outside = handedBack;
    // The path must stand in the text in the same form as here, or there would be nothing to
    // replace. Exchanging just this part leaves the path as the single difference from the change
    // accepted above.
    const size_t named = outside.find(kept.toStdWString());
    ASSERT_NE(std::wstring::npos, named);
    outside.replace(named, kept.size(), chosen.toStdWString());
    ASSERT_TRUE(service.Send(25, ToolChangeContent(board, outside.c_str())));
    waited.restart();
    while (tools.GetCurrentToolPtrOfInput(pen) == back && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto refused = boost::dynamic_pointer_cast<CFillTool>(tools.GetCurrentToolPtrOfInput(pen));
    // The change is taken and a new tool replaces the last one, but without path or image. The old
    // picture must not linger in it either.
    ASSERT_TRUE(refused && refused != back);
    EXPECT_TRUE(refused->GetBrush().m_TextureBrush.m_strPath.IsEmpty());
    EXPECT_FALSE(refused->GetBrush().m_TextureBrush.GetImage());
}
