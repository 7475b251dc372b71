// The tool window: built from a layout, its cut-corner shape and border,
// its position in the preferences, the layout saved on close and the
// board's events reaching the controller on the GUI thread.
#include "OrvelToolWindow.h"

#include "BaseController.h"
#include "CloseButton.h"
#include "MinimizeButton.h"
#include "ToolCaption.h"

#include "BoardServiceTestSupport.h"
#include "BoardSettingsMessage.h"
#include "LanguageTestSupport.h"
#include "LayoutTestSupport.h"
#include "OBSDKInternal.h"
#include "Preference.h"
#include "ScreenGrab.h"
#include "SettingsSandbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QImage>

#include <string>
#include <thread>
#include <vector>

namespace
{

// One upright caption and one panel holding two tools. The counts in the build tests come from
// here.
const char* const kVerticalLayout =
    "<Canvas version=\"1.3\"><Caption Direction=\"Vertical\"/>"
    "<RowPanel name=\"permanent\"><FlowPanel Size=\"35\"><CommandTool Size=\"35\" ToolID=\"100\"/>"
    "<CommandTool Size=\"35\" ToolID=\"102\"/></FlowPanel></RowPanel></Canvas>";

// Keeps what the window passes on as plain values, so the tests can compare whole sequences of
// calls.
class RecordingController : public CBaseController
{
public:
    int OutputToFile(CLayoutModel* model) override
    {
        // Takes the version at the moment of saving, so a version raised only after the save would
        // be noticed.
        savedVersions.push_back(QString(model->version).toStdString());
        return 0;
    }
    // Also notes the calling thread, which is how a test proves on which thread the event arrived.
    void OnBoardStatusChange() override { calls.push_back("status"); statusThreads.push_back(std::this_thread::get_id()); }
    void OnRightClickBubble(int board, int pointer) override { Add("bubble", board, pointer); }
    void OnWendraMute(int board, bool mute) override { Add("wendra", board, mute); }
    void OnBoardMute(int board, bool mute) override { Add("board", board, mute); }
    void OnBubbleNotification(int board, _OBSDK_BUBBLE_NOTIFICATION_TYPE type, int x, int y) override
    {
        Add("notify", board, static_cast<int>(type), x, y);
    }

    // Pads every call to four numbers, and flags arrive as 0 or 1: muting board 4 with false is
    // recorded as board(4,0,0,0).
    void Add(const char* name, int a, int b, int c = 0, int d = 0)
    {
        calls.push_back(std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ","
                        + std::to_string(c) + "," + std::to_string(d) + ")");
    }

    std::vector<std::string> savedVersions;
    std::vector<std::string> calls;
    std::vector<std::thread::id> statusThreads;
};

// A white window, so that the border stands out in a grab.
void PaintWhite(QWidget& window)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    // The palette alone paints nothing here; with this flag Qt fills the background with its
    // Window colour before the window paints itself.
    window.setAutoFillBackground(true);
}

// Reads -12345 when nothing was saved, a value that no real position in these tests takes.
int SavedInt(const wchar_t* name)
{
    return GetPreferenceInt(PREFERENCE_SCOPE_USER, L"WindowPosition", name, -12345, nullptr);
}

} // namespace

TEST(ToolWindowShape, AShapedWindowLosesEightPixelsAtEachCornerAndHasADarkBorder)
{
    EnsureApplication();
    RecordingController controller;
    COrvelToolWindow window(&controller, true);
    PaintWhite(window);
    window.resize(40, 30);
    // Qt holds back the resize event of a window that is not yet shown until it is shown or
    // rendered. The grab therefore comes before the mask is read.
    const QImage image = window.grab().toImage();

    const QRegion mask = window.mask();
    int cut = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (!mask.contains(QPoint(x, y)))
                ++cut;
    // Each corner loses 4 pixels in its outermost row, then 2, 1 and 1, which makes 8, and four
    // corners make 32. At the top left, (3, 0) and (1, 1) are cut while (4, 0) and (2, 1) remain.
    EXPECT_EQ(32, cut);
    for (QPoint corner : {QPoint(0, 0), QPoint(3, 0), QPoint(1, 1), QPoint(0, 3), QPoint(39, 0), QPoint(36, 0),
                          QPoint(39, 3), QPoint(0, 29), QPoint(38, 28), QPoint(39, 26)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    for (QPoint kept : {QPoint(4, 0), QPoint(2, 1), QPoint(0, 4), QPoint(35, 0), QPoint(39, 25)})
        EXPECT_TRUE(mask.contains(kept)) << kept.x() << "," << kept.y();

    const QRgb black = qRgb(0, 0, 0);
    const QRgb grey = qRgb(169, 169, 169);
    // Where a corner is cut, the second frame takes over as the outer edge and turns black. The
    // pixel (0, 3) is cut, so (1, 3) is black; (0, 4) is kept, so (1, 4) is grey. The same happens
    // at the lower end between 25 and 26.
    const struct {
        QPoint at;
        QRgb colour;
    } pixels[] = {
        // The outer frame.
        {{0, 15}, black}, {{20, 0}, black}, {{39, 15}, black}, {{20, 29}, black},
        // The second frame: grey from four past a corner to four before the next.
        {{1, 3}, black}, {{1, 4}, grey}, {{1, 25}, grey}, {{1, 26}, black},
        {{3, 1}, black}, {{4, 1}, grey}, {{35, 1}, grey}, {{36, 1}, black},
        {{38, 15}, grey}, {{20, 28}, grey}, {{38, 26}, black},
        // The inside is left alone.
        {{20, 15}, qRgb(255, 255, 255)}, {{2, 15}, qRgb(255, 255, 255)},
    };
    // The alpha byte is forced to opaque on the grabbed side, because its value depends on the
    // image format; only the colours count.
    for (const auto& p : pixels)
        EXPECT_EQ(p.colour, image.pixel(p.at) | 0xFF000000u) << p.at.x() << "," << p.at.y();
}

TEST(ToolWindowShape, AWindowThatIsNotShapedHasNeitherBorderNorMask)
{
    EnsureApplication();
    COrvelToolWindow window(nullptr, false);
    PaintWhite(window);
    window.resize(40, 30);
    const QImage image = window.grab().toImage();
    // In Qt an empty mask means that no mask is set, so the whole window is visible.
    EXPECT_TRUE(window.mask().isEmpty());
    // These points would be cut, black or grey in a shaped window, so plain white rules out both
    // effects.
    for (QPoint at : {QPoint(0, 0), QPoint(0, 15), QPoint(1, 4), QPoint(39, 29)})
        EXPECT_EQ(qRgb(255, 255, 255), image.pixel(at) | 0xFF000000u) << at.x() << "," << at.y();
}

TEST(ToolWindowBuild, AVerticalCaptionStacksLeadingCaptionPanelsAndTrailingCaption)
{
    EnsureApplication();
    RecordingController controller;
    // Declared before the window so that it outlives it, since the window is built from this
    // model.
    auto layout = LayoutFromXml(kVerticalLayout);
    ASSERT_TRUE(layout);
    COrvelToolWindow window(&controller, true);
    window.CreateToolWindow(layout.get());

    auto* box = qobject_cast<QBoxLayout*>(window.layout());
    ASSERT_TRUE(box);
    EXPECT_EQ(QBoxLayout::TopToBottom, box->direction());
    EXPECT_EQ(1, box->spacing());
    ASSERT_EQ(3, box->count());
    // The cast gives null for any other kind of widget, so the assertion below also checks what
    // stands at both ends.
    auto* leading = qobject_cast<CToolCaption*>(box->itemAt(0)->widget());
    auto* trailing = qobject_cast<CToolCaption*>(box->itemAt(2)->widget());
    ASSERT_TRUE(leading && trailing);
    EXPECT_EQ(window.PanelView(), box->itemAt(1)->widget());
    // One caption element gives two bars with different positions. For an upright caption, 2 puts
    // the dark end of the gradient at the top and 3 puts it at the bottom, so the two mirror each
    // other.
    EXPECT_EQ(2, leading->GetPosition());
    EXPECT_EQ(3, trailing->GetPosition());
    ASSERT_TRUE(leading->CloseButton() && leading->MinimizeButton());
    EXPECT_EQ(1, leading->CloseButton()->CaptionSlot());
    EXPECT_EQ(2, leading->MinimizeButton()->CaptionSlot());
    // Only the leading bar carries buttons, so there is one place to close or minimise the window.
    EXPECT_FALSE(trailing->CloseButton() || trailing->MinimizeButton() || trailing->MenuButton());
    EXPECT_EQ(2u, window.Captions().GetCount());
    EXPECT_EQ(23, leading->minimumHeight());
    ASSERT_TRUE(window.GetToolList());
    // One list per panel: the layout has a single flow panel, and its two command tools are the
    // two entries.
    ASSERT_EQ(1u, window.GetToolList()->GetCount());
    EXPECT_EQ(2u, (*window.GetToolList())[0].GetCount());

    // Has to clear the pointers as well as the views, otherwise PanelView() and GetToolList()
    // would hand out deleted objects.
    window.RemoveAllViews();
    EXPECT_EQ(nullptr, window.PanelView());
    EXPECT_EQ(nullptr, window.GetToolList());
    EXPECT_EQ(0u, window.Captions().GetCount());
}

TEST(ToolWindowBuild, WithoutCaptionsTheWindowRunsLeftToRightWithThePanelViewOnly)
{
    EnsureApplication();
    RecordingController controller;
    auto layout = LayoutFromXml("<Canvas><RowPanel><FlowPanel Size=\"35\"><CommandTool Size=\"35\" ToolID=\"100\"/>"
                                "</FlowPanel></RowPanel></Canvas>");
    COrvelToolWindow window(&controller, false);
    window.CreateToolWindow(layout.get());
    auto* box = qobject_cast<QBoxLayout*>(window.layout());
    ASSERT_TRUE(box);
    // The direction comes from the caption, and left to right is what remains when the layout has
    // none.
    EXPECT_EQ(QBoxLayout::LeftToRight, box->direction());
    ASSERT_EQ(1, box->count());
    EXPECT_EQ(window.PanelView(), box->itemAt(0)->widget());
    EXPECT_EQ(0u, window.Captions().GetCount());
}

TEST(ToolWindowBuild, NothingIsBuiltWithoutAModelOrAController)
{
    EnsureApplication();
    auto layout = LayoutFromXml(kVerticalLayout);
    COrvelToolWindow lonely(nullptr, false);
    lonely.CreateToolWindow(layout.get());
    // A null layout shows that the call stopped before anything was built. Here the model is valid
    // and the controller is missing; further down it is the other way round.
    EXPECT_EQ(nullptr, lonely.layout());
    RecordingController controller;
    COrvelToolWindow empty(&controller, false);
    empty.CreateToolWindow(nullptr);
    EXPECT_EQ(nullptr, empty.layout());
    // A null caption is ignored and not counted.
    empty.AddCaption(nullptr);
    EXPECT_EQ(0u, empty.Captions().GetCount());
}

TEST(ToolWindowBuild, ReplacingThePanelsLeavesOnePanelView)
{
    EnsureApplication();
    RecordingController controller;
    auto layout = LayoutFromXml(kVerticalLayout);
    COrvelToolWindow window(&controller, false);
    window.CreateToolWindow(layout.get());
    window.InitToolPanelView(layout->GetPanels());
    window.InitToolPanelView(layout->GetPanels());
    // No events are processed between the replacements and this search. The old views must
    // therefore be gone at once; a deletion left to the event loop would still find them here.
    const QList<CPanelView*> views = window.findChildren<CPanelView*>();
    ASSERT_EQ(1, views.size());
    EXPECT_EQ(window.PanelView(), views[0]);
    // The old view left the layout; the new one joined it.
    EXPECT_EQ(3, window.layout()->count());
    EXPECT_GE(window.layout()->indexOf(window.PanelView()), 0);
}

TEST(ToolWindowPosition, TheSavedPositionIsReadBackAndKeptOnTheDisplays)
{
    EnsureApplication();
    SettingsSandbox sandbox;
    COrvelToolWindow window(nullptr, false);
    window.resize(100, 40);
    const QRect area = GetAllDisplayGeometry();
    ASSERT_FALSE(area.isEmpty());

    // Nothing has been saved yet, so the arguments come back as the fallback.
    EXPECT_EQ(QPoint(10, 20), window.LoadWindowPosition(10, 20));
    WritePreferenceInt(PREFERENCE_SCOPE_USER, L"WindowPosition", L"X", 60);
    WritePreferenceInt(PREFERENCE_SCOPE_USER, L"WindowPosition", L"Y", 30);
    EXPECT_EQ(QPoint(60, 30), window.LoadWindowPosition(0, 0));
    // Saved on a display that is no longer there.
    WritePreferenceInt(PREFERENCE_SCOPE_USER, L"WindowPosition", L"X", area.right() + 3000);
    WritePreferenceInt(PREFERENCE_SCOPE_USER, L"WindowPosition", L"Y", area.top() - 900);
    // Both coordinates are pulled back separately: x to the right edge less the window's width of
    // 100, y to the top edge. The arguments play no part, because a position was saved.
    EXPECT_EQ(QPoint(area.right() - 100, area.top()), window.LoadWindowPosition(0, 0));
}

TEST(ToolWindowPosition, AWindowNotYetShownIsKeptOnTheDisplaysWithItsOwnSize)
{
    EnsureApplication();
    SettingsSandbox sandbox;
    RecordingController controller;
    auto layout = LayoutFromXml(kVerticalLayout);
    // The size the window has once shown.
    COrvelToolWindow shown(&controller, true);
    shown.CreateToolWindow(layout.get());
    shown.show();
    // A second window built from the same layout will take this size, so it can be measured here
    // beforehand.
    const QSize own = shown.size();
    const QRect area = GetAllDisplayGeometry();
    // Makes sure the saved position below is well inside the displays on the left side too, so
    // that only the right edge can matter.
    ASSERT_LT(own.width() + 20, area.width() / 2);

    COrvelToolWindow window(&controller, true);
    window.CreateToolWindow(layout.get());
    // Room for the window's own size, not for the toolkit's default one.
    const QPoint saved(area.right() - own.width() - 10, area.top() + 10);
    WritePreferenceInt(PREFERENCE_SCOPE_USER, L"WindowPosition", L"X", saved.x());
    WritePreferenceInt(PREFERENCE_SCOPE_USER, L"WindowPosition", L"Y", saved.y());
    EXPECT_EQ(saved, window.LoadWindowPosition(0, 0));
}

TEST(ToolWindowClose, OldOrUnreadableLayoutVersionsAreRaisedBeforeTheLayoutIsSaved)
{
    EnsureApplication();
    SettingsSandbox sandbox;
    // A version below 1.3 is raised, and so is one that is empty or not a number. A newer one such
    // as 2.0 is saved as it stands and never lowered.
    const struct {
        const wchar_t* version;
        const char* saved;
    } cases[] = {{L"1.2", "1.3"}, {L"", "1.3"}, {L"new", "1.3"}, {L"2.0", "2.0"}};
    for (const auto& c : cases)
    {
        RecordingController controller;
        auto layout = LayoutFromXml(kVerticalLayout);
        layout->version = CAtlString(c.version);
        // Closing saves the controller's active layout, so it has to be set before the window
        // closes.
        controller.SetActiveLayoutModel(layout.get());
        COrvelToolWindow window(&controller, false);
        window.show();
        window.move(70, 50);
        // Taken while the window is still open. What gets saved is the top left of the contents in
        // screen coordinates, which may differ from the position given to move when there is a
        // window frame.
        const QPoint corner = window.mapToGlobal(window.contentsRect().topLeft());
        window.close();
        EXPECT_FALSE(window.isVisible());
        ASSERT_EQ(1u, controller.savedVersions.size()) << c.saved;
        EXPECT_EQ(c.saved, controller.savedVersions[0]);
        EXPECT_EQ(corner.x(), SavedInt(L"X"));
        EXPECT_EQ(corner.y(), SavedInt(L"Y"));
        // The layout is destroyed before the controller at the end of the pass, so the controller
        // must not keep its pointer.
        controller.SetActiveLayoutModel(nullptr);
    }
}

TEST(ToolWindowClose, WithoutALayoutTheCloseStillSavesThePositionAndDetaches)
{
    EnsureApplication();
    SettingsSandbox sandbox;
    RecordingController controller;
    COrvelToolWindow window(&controller, false);
    window.show();
    COBSDKInternal* core = window.BoardSDK()->Core();
    ASSERT_TRUE(core);
    // The handle is taken before closing, as it identifies the window in the core's list.
    COBSDKWnd handle(static_cast<unsigned long>(window.winId()));
    window.close();
    // Without an active layout there is nothing to write, but the position is saved all the same.
    EXPECT_TRUE(controller.savedVersions.empty());
    EXPECT_NE(-12345, SavedInt(L"X"));
    // Detached: nothing is left to remove.
    EXPECT_FALSE(core->RemoveWndFromList(handle));

    // A shown window that stays open is still attached.
    COrvelToolWindow open(&controller, false);
    open.show();
    COBSDKWnd openHandle(static_cast<unsigned long>(open.winId()));
    // The counterpart to the check above: removing an attached window returns true, so the false
    // for the closed one does mean that it had detached. The core comes from the first window, so
    // both windows share it.
    EXPECT_TRUE(core->RemoveWndFromList(openHandle));
}

TEST(ToolWindowBoard, EventsQueuedOnTheServiceThreadReachTheControllerOnTheGuiThread)
{
    EnsureApplication();
    RecordingController controller;
    COrvelToolWindow window(&controller, false);
    // Showing the window also attaches it to the board service and gives the controller its
    // facades, which the next check relies on.
    window.show();
    // The controller now holds the window's facades.
    EXPECT_EQ(window.BoardSDK(), controller.GetSDK());
    COBSDKInternal* core = window.BoardSDK()->Core();

    tagOBSDK_BOARD_SETTINGS record{};
    record.boardNumber = 2;
    const OBSDKBoardSettingsList list = {record};
    CSmartPointer<MessageIntf> message;
    CBoardSettingsMessage::Create(&message, 15, &list);
    // The message is turned into the buffer that a receiver would get, so the test enters where
    // data arrives and covers the decoding too.
    CSmartPointer<MessageBufferIntf> buffer = BoardServiceTest::Wire::BufferOf(message);
    // The thread plays the service's receiver. Capturing by reference is fine because the join
    // below comes before the locals end.
    std::thread receiver([&] { core->OnMessageReceived(buffer); });
    receiver.join();
    // The receiver has finished and the controller has still heard nothing. This shows that the
    // event was queued and not delivered on the receiving thread.
    EXPECT_TRUE(controller.statusThreads.empty());

    QElapsedTimer waited;
    waited.start();
    // The queued event can only arrive while this thread handles events, so the loop does that in
    // short turns. It ends with the first call, or after five seconds if none comes, so a lost
    // event fails the test and does not hang it.
    while (controller.statusThreads.empty() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(1u, controller.statusThreads.size());
    // The test itself runs on the GUI thread, so its own id is the one to expect.
    EXPECT_EQ(std::this_thread::get_id(), controller.statusThreads[0]);
}

TEST(ToolWindowBoard, TheBoardSettingsEventsAreForwardedUnchangedAndDroppedWithoutAController)
{
    EnsureApplication();
    RecordingController controller;
    COrvelToolWindow window(&controller, false);
    // These handlers are called directly, so each record is there on return, with no event loop
    // and without showing the window.
    window.OnRightClickBubble(3, 7);
    window.OnWendraMute(1, true);
    window.OnBoardMute(4, false);
    // The type is any distinct number cast to the enumeration, as only its unchanged passage is
    // tested.
    window.OnBubbleNotification(2, static_cast<_OBSDK_BUBBLE_NOTIFICATION_TYPE>(5), 30, 40);
    EXPECT_EQ((std::vector<std::string>{"bubble(3,7,0,0)", "wendra(1,1,0,0)", "board(4,0,0,0)", "notify(2,5,30,40)"}),
              controller.calls);

    // There is nothing to compare for this window: the test passes if all three calls return
    // without a controller to call.
    COrvelToolWindow alone(nullptr, false);
    alone.OnRightClickBubble(3, 7);
    alone.OnOBSDKBoardStatusChange();
    alone.OBSDKProcessDataSlot();
}
