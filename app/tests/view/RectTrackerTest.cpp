/*
 * Drives a CRectTracker and the rich text editor it frames through hand-made mouse events, with no
 * real pointer or board. A drag runs as press, move, overlay paint, release: the move raises a
 * flag, the paint turns the mouse position into a pending rectangle and lowers the flag, and the
 * release applies that rectangle to the editor. Later tests type text and watch the editor grow,
 * which depends on whether a drag has resized it before. The last ones replace the static board
 * facade factory, which outlives a single test and so is set back to null each time.
 */
#include "AppTestEnvironment.h"
#include "BoardServiceFacades.h"
#include "FakeBoardService.h"

#include "FoliosetRichEditCtrl.h"
#include "IBoardServiceFacades.h"
#include "OBSDK3.h"
#include "OBSDKInternal.h"
#include "OVAppInfo.h"
#include "RectTracker.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The editor's frame in these tests: 200 x 100 at (100, 50) of the viewport.
const QRect kFrame(100, 50, 200, 100);

// Holds a new tracker on a scroll area that is not shown; tests that need layout or a show event
// call show() themselves. Tests may swap the tracker for a fresh one, which brings its own editor
// at its own default place, so kFrame has to be set again after each swap.
class RectTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        host.reset(new QScrollArea());
        host->resize(800, 600);
        tracker.reset(new CRectTracker(host.get()));
        editor()->setGeometry(kFrame);
    }
    void TearDown() override
    {
        // Override cursors are a stack kept by the application, not by the tracker. One left
        // behind would be seen by the next test's hoverCursor, so the stack is emptied.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // Asked of the tracker each time, because an editor pointer kept across tracker.reset() would
    // point at the old tracker's editor.
    CFoliosetRichEditCtrl* editor() { return tracker->editor(); }

    // A mouse event at a point of the viewport.
    QMouseEvent event(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        const QPoint global = host->viewport()->mapToGlobal(at);
        // Qt reports NoButton as the cause of a move, while a press or release names the button
        // that changed. The buttons argument is what is held after the event.
        return QMouseEvent(type, at, at, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                           buttons, Qt::NoModifier);
    }
    bool press(QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent e = event(QEvent::MouseButtonPress, at, buttons);
        return tracker->mousePressEvent(&e);
    }
    // The left button is reported as held even when nothing was pressed before. Whether the move
    // drags or merely hovers is thus decided by the tracker's own state from an earlier press.
    void moveTo(QPoint at)
    {
        QMouseEvent e = event(QEvent::MouseMove, at, Qt::LeftButton);
        tracker->mouseMoveEvent(&e);
    }
    // What the overlay does at its next paint while the flag is up.
    void paintOverlay()
    {
        // The painting is needed for its side effect: drawResizeMoveRect stores pendingRect and
        // lowers the flag. A test that skips this step after a move releases with whatever
        // rectangle was drawn before.
        QImage image(1000, 800, QImage::Format_ARGB32);
        QPainter painter(&image);
        if (tracker->drawRect())
            tracker->drawResizeMoveRect(&painter);
    }
    void release(QPoint at)
    {
        QMouseEvent e = event(QEvent::MouseButtonRelease, at, Qt::NoButton);
        tracker->mouseReleaseEvent(&e);
    }
    Qt::CursorShape hoverCursor(QPoint at)
    {
        moveTo(at);
        // BlankCursor stands for no override cursor at all, so a missing cursor shows up as a
        // wrong shape instead of a null dereference.
        return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BlankCursor;
    }

    // Declared before the tracker so that it is destroyed after it: the tracker's editor is a
    // child of this area's viewport.
    std::unique_ptr<QScrollArea> host;
    std::unique_ptr<CRectTracker> tracker;
};

// --- The frame band -----------------------------------------------------------------------

TEST_F(RectTrackerTest, TheBandHoldsEightRoundHandlesAndMovesEverywhereElse)
{
    // With the viewport as parent, the editor's geometry and the mouse points of these tests share
    // one coordinate system.
    EXPECT_EQ(host->viewport(), editor()->parentWidget());
    // Handle centres: the corners and the middles of the band's sides.
    const std::vector<QPoint> centres = {{107, 57},  {107, 100}, {107, 142}, {292, 57},
                                         {292, 100}, {292, 142}, {200, 57},  {200, 142}};
    // The band is 15 pixels wide. On the left it covers x 100 to 114, centre 107; on the right 285
    // to 299, centre 292. Down, the same gives 57 and 142. A handle's centre must belong to the
    // resize region alone, or a press there could start a move.
    for (const QPoint& centre : centres) {
        EXPECT_TRUE(editor()->getResizeRegion().contains(centre)) << centre.x() << "," << centre.y();
        EXPECT_FALSE(editor()->getMoveRegion().contains(centre)) << centre.x() << "," << centre.y();
    }
    // The square's corner lies outside its inscribed circle: band, not handle.
    EXPECT_TRUE(editor()->getMoveRegion().contains(QPoint(100, 50)));
    EXPECT_TRUE(editor()->getMoveRegion().contains(QPoint(150, 55)));
    // One point in the text area and one a single pixel left of the frame, whose first column is x
    // = 100: the band has both an inner and an outer limit.
    EXPECT_FALSE(editor()->getFrameRegion().contains(QPoint(150, 100)));
    EXPECT_FALSE(editor()->getFrameRegion().contains(QPoint(99, 100)));
}

TEST_F(RectTrackerTest, APressStartsAResizeOnAHandleAMoveOnTheBandAndNothingInsideOrWithoutTheLeftButton)
{
    struct Case {
        QPoint at;
        Qt::MouseButtons buttons;
        bool answer;
        bool resizing;
        bool moving;
        // -1 where no resize is expected; the handle is then not compared.
        int handle;
    } const cases[] = {
        {{292, 142}, Qt::LeftButton, true, true, false, CRectTracker::RightBottom},
        {{200, 57}, Qt::LeftButton, true, true, false, CRectTracker::TopMiddle},
        {{107, 100}, Qt::LeftButton, true, true, false, CRectTracker::LeftMiddle},
        {{150, 55}, Qt::LeftButton, true, false, true, -1},
        // The text area belongs to the editor itself.
        {{150, 100}, Qt::LeftButton, false, false, false, -1},
        {{150, 55}, Qt::RightButton, false, false, false, -1},
    };
    for (const Case& c : cases) {
        // A press that is taken leaves a drag running, so each case starts with a tracker that has
        // seen no press.
        tracker.reset(new CRectTracker(host.get()));
        editor()->setGeometry(kFrame);
        EXPECT_EQ(c.answer, press(c.at, c.buttons)) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(c.resizing, tracker->isResizing());
        EXPECT_EQ(c.moving, tracker->isMoving());
        if (c.handle >= 0) {
            EXPECT_EQ(c.handle, tracker->handle());
        }
    }
}

TEST_F(RectTrackerTest, TheCursorFollowsWhatLiesUnderTheMouse)
{
    EXPECT_EQ(Qt::SizeFDiagCursor, hoverCursor({107, 57}));
    EXPECT_EQ(Qt::SizeBDiagCursor, hoverCursor({292, 57}));
    EXPECT_EQ(Qt::SizeHorCursor, hoverCursor({292, 100}));
    EXPECT_EQ(Qt::SizeVerCursor, hoverCursor({200, 142}));
    EXPECT_EQ(Qt::IBeamCursor, hoverCursor({150, 100}));
    // Outside the frame the tracker still sets an arrow as override; with none set, hoverCursor
    // would answer BlankCursor.
    EXPECT_EQ(Qt::ArrowCursor, hoverCursor({20, 20}));
    EXPECT_EQ(OVAppInfo::getResource<QCursor>(QStringLiteral("movecursor.png")).shape(), hoverCursor({150, 55}));
    // Each cursor replaced the one before: one override cursor in all.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

// --- Drags ----------------------------------------------------------------------------------

TEST_F(RectTrackerTest, AResizeDragTakesTheRectangleTheOverlayLastDrew)
{
    // The grabbed corner goes to the mouse itself, not by the mouse's travel: the width becomes
    // 350 - 100 = 250 and the height 200 - 50 = 150. Adding the travel of 58 would give 258 by
    // 158.
    ASSERT_TRUE(press({292, 142}));
    moveTo({350, 200});
    EXPECT_TRUE(tracker->drawRect());
    paintOverlay();
    EXPECT_FALSE(tracker->drawRect());
    EXPECT_EQ(QRect(100, 50, 250, 150), tracker->pendingRect());
    release({350, 200});
    EXPECT_EQ(QRect(100, 50, 250, 150), editor()->frameGeometry());
    EXPECT_TRUE(tracker->wasResized());
    EXPECT_FALSE(tracker->isResizing());
    // The release keeps the rectangle: it is the overlay's last drawing.
    EXPECT_EQ(QRect(100, 50, 250, 150), tracker->pendingRect());
}

TEST_F(RectTrackerTest, AResizeDraggedPastTheOppositeEdgeChangesNothingButStillCounts)
{
    ASSERT_TRUE(press({292, 100}));
    // The right edge would land at 60, left of the fixed left edge at 100, a width of 60 - 100 =
    // -40. The release must refuse such a rectangle, yet still mark the editor as resized by hand.
    moveTo({60, 100});
    paintOverlay();
    EXPECT_LT(tracker->pendingRect().width(), 1);
    release({60, 100});
    EXPECT_EQ(kFrame, editor()->frameGeometry());
    EXPECT_TRUE(tracker->wasResized());
}

TEST_F(RectTrackerTest, TheResizedRectangleFollowsTheGrabbedHandle)
{
    struct Case {
        int handle;
        QPoint mouse;
        // The side opposite the handle stays put. For LeftTop at (90, 40) the right edge stays at
        // 300 and the bottom at 150, so the size is 210 by 110. A middle handle ignores the other
        // axis, hence the 999 that must have no effect.
        QRect expected;
    } const cases[] = {
        {CRectTracker::LeftTop, {90, 40}, QRect(90, 40, 210, 110)},
        {CRectTracker::LeftMiddle, {90, 999}, QRect(90, 50, 210, 100)},
        {CRectTracker::LeftBottom, {90, 170}, QRect(90, 50, 210, 120)},
        {CRectTracker::RightTop, {320, 40}, QRect(100, 40, 220, 110)},
        {CRectTracker::RightMiddle, {320, 999}, QRect(100, 50, 220, 100)},
        {CRectTracker::RightBottom, {320, 170}, QRect(100, 50, 220, 120)},
        {CRectTracker::TopMiddle, {999, 40}, QRect(100, 40, 200, 110)},
        {CRectTracker::BottomMiddle, {999, 170}, QRect(100, 50, 200, 120)},
    };
    // Indexed by the handle constants, so the order here has to match their values. The check of
    // tracker->handle() after the press catches a mismatch before any rectangle is compared.
    const QPoint centres[] = {{107, 57}, {107, 100}, {107, 142}, {292, 57}, {292, 100}, {292, 142}, {200, 57}, {200, 142}};
    for (const Case& c : cases) {
        tracker.reset(new CRectTracker(host.get()));
        editor()->setGeometry(kFrame);
        ASSERT_TRUE(press(centres[c.handle]));
        ASSERT_EQ(c.handle, tracker->handle());
        EXPECT_EQ(c.expected, tracker->getResizedRect(100, 50, c.mouse.x(), c.mouse.y(), 200, 100)) << c.handle;
    }
}

TEST_F(RectTrackerTest, AMoveDragMovesTheEditorByTheMouseTravel)
{
    ASSERT_TRUE(press({150, 55}));
    // The travel is (20, 30), which takes the corner from (100, 50) to (120, 80) and keeps the
    // size. A move must not count as a resize, since that would change how the editor grows with
    // its text.
    moveTo({170, 85});
    paintOverlay();
    release({170, 85});
    EXPECT_EQ(QRect(120, 80, 200, 100), editor()->frameGeometry());
    EXPECT_FALSE(tracker->wasResized());
    EXPECT_FALSE(tracker->isMoving());
}

// A tap on the band or on a handle, a pen's or a finger's with no travel
// (nothing hovered before it, or the mouse last seen elsewhere, an earlier
// drag's rectangle last drawn), leaves the editor where it was.
TEST_F(RectTrackerTest, ATapOnTheBandOrAHandleWithoutTravelLeavesTheEditorWhereItWas)
{
    const struct Case {
        const char* what;
        QPoint tap;
    } cases[] = {{"the band", {150, 55}}, {"the right-bottom handle", {292, 142}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tracker.reset(new CRectTracker(host.get()));
        editor()->setGeometry(kFrame);
        // An earlier resize drag, given back, and the mouse last seen far off.
        ASSERT_TRUE(press({292, 142}));
        // Leaves a drawn rectangle of 250 by 160 behind, as a release does not clear it. The tap
        // below has neither a move nor a paint, so a release that took the pending rectangle
        // unasked would apply this old one.
        moveTo({350, 210});
        paintOverlay();
        release({350, 210});
        editor()->setGeometry(kFrame);
        // Makes the last seen mouse position differ from the tap. Travel counted from here instead
        // of from the press would throw the editor 350 pixels to the left for the tap on the band.
        moveTo({500, 400});
        ASSERT_TRUE(press(c.tap));
        release(c.tap);
        EXPECT_EQ(kFrame, editor()->frameGeometry());
    }
}

// --- Growth with the text --------------------------------------------------------------------

TEST_F(RectTrackerTest, OneWrappedParagraphWidensTheEditorAndMoreTextGrowsItDownwards)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    editor()->document()->setDefaultFont(font);
    editor()->setCurrentFont(font);
    const QString words = QStringLiteral("aaaa bbbb");
    const int full = QFontMetrics(font).horizontalAdvance(words);
    // One line high; the text area holds three quarters of the words, so
    // they wrap to two lines. Frame 2 x 15 and document margins 2 x 4
    // across; down, the text area starts and ends the border height inside.
    editor()->setGeometry(100, 50, 38 + full * 3 / 4,
                          QFontMetrics(font).height() + 2 * tracker->getFrameBorderHeight() + 8);
    host->show();
    const int startWidth = editor()->width();
    const int startHeight = editor()->height();

    editor()->setPlainText(words);
    // The editor widens by five of the font's widest characters. The missing quarter of nine
    // characters is at most 2.25 such widths, so a single step puts the words back on one line and
    // the height can stay.
    const int step = 5 * QFontMetrics(editor()->currentCharFormat().font()).maxWidth();
    EXPECT_EQ(startWidth + step, editor()->width());
    EXPECT_EQ(startHeight, editor()->height());

    // A second paragraph is no single line: the editor grows downwards.
    const int wideWidth = editor()->width();
    editor()->setPlainText(QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(wideWidth, editor()->width());
    EXPECT_GT(editor()->height(), startHeight);
    // The document's height is fractional and the viewport's is whole pixels, so less than one
    // pixel may stay uncovered.
    EXPECT_LT(editor()->document()->documentLayout()->documentSize().height() - editor()->viewport()->height(), 1.0);
}

// A larger size chosen while typing makes the one line taller than the box:
// the editor grows downwards to hold it, instead of scrolling its top away.
TEST_F(RectTrackerTest, ALineTallerThanTheBoxGrowsTheEditorDownwards)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    editor()->document()->setDefaultFont(font);
    editor()->setCurrentFont(font);
    editor()->setGeometry(100, 50, 400, QFontMetrics(font).height() + 38);
    host->show();
    editor()->insertPlainText(QStringLiteral("Wing "));
    const int width = editor()->width();
    const int height = editor()->height();
    font.setPointSize(40);
    // With nothing selected, the font applies to what is inserted next; the first word keeps its
    // 12 points and the line takes the height of the larger text.
    editor()->setCurrentFont(font);
    editor()->insertPlainText(QStringLiteral("glyph"));
    // Rules out wrapping as the cause of the growth checked below.
    ASSERT_EQ(1, editor()->document()->firstBlock().layout()->lineCount());
    EXPECT_GT(editor()->height(), height);
    EXPECT_LE(editor()->document()->documentLayout()->documentSize().height(), editor()->viewport()->height());
    EXPECT_EQ(0, editor()->verticalScrollBar()->value());
    EXPECT_GE(editor()->width(), width);
}

TEST_F(RectTrackerTest, AfterAManualResizeTypingGrowsTheEditorDownwards)
{
    host->show();
    ASSERT_TRUE(press({292, 142}));
    // Shrinks the editor to 260 - 100 = 160 by 110 - 50 = 60, narrow enough for the text below to
    // wrap.
    moveTo({260, 110});
    paintOverlay();
    release({260, 110});
    ASSERT_TRUE(tracker->wasResized());
    const int width = editor()->width();
    const int height = editor()->height();
    editor()->setPlainText(QStringLiteral("a long line of text that wraps more than once in a narrow box"));
    // The same kind of wrapped single paragraph widens an editor that was never resized; after a
    // drag the chosen width is kept and only the height gives way.
    EXPECT_EQ(width, editor()->width());
    EXPECT_GT(editor()->height(), height);
    EXPECT_LT(editor()->document()->documentLayout()->documentSize().height() - editor()->viewport()->height(), 1.0);
}

// --- The board service -------------------------------------------------------------------------

class CRecordingFacade : public IBoardServiceFacades
{
public:
    // Keeps a reference, so the log must outlive every facade made with it. Only attaching,
    // handlers, mouse events and the processing of messages are logged; the other calls answer 0
    // or false and leave no trace.
    explicit CRecordingFacade(std::vector<std::string>& log) : log(log) {}
    bool HasVersion2() const override { return false; }
    bool HasVersion2Advanced() const override { return false; }
    bool HasVersion3() const override { return true; }
    bool HasVersion3Advanced() const override { return false; }
    void SetEventHandlers(COBSDK2EventHandler*, COBSDK2AdvancedEventHandler*, COBSDK3EventHandler* events,
                          COBSDK3MessageReceivedEventHandler* messages) override
    {
        log.push_back(events && messages ? "handlers" : "no handlers");
    }
    void OBSDKAttach(COBSDKWnd&) override { log.push_back("attach"); }
    int OBSDKSendMouseEvents(COBSDKWnd&, int flag, int pointer) override
    {
        log.push_back("mouse events " + std::to_string(flag) + " " + std::to_string(pointer));
        return 0;
    }
    int OBSDKGetBoardNumberFromPointerID(int) override { return 0; }
    bool OBSDKIsABoardConnected() override { return false; }
    int OBSDKGetBoardCount() override { return 0; }
    int OBSDKProcessData() override { return 0; }
    int OBSDKProcessData3(int count) override
    {
        log.push_back("process " + std::to_string(count));
        return 0;
    }
    int OBSDKGetBoardStatus(int) override { return 0; }
    int OBSDKGetBoardCapabilities(int, int) override { return 0; }
    int OBSDKSendGestures(COBSDKWnd&, int, int) override { return 0; }
    int OBSDKSetBoardToolXMLW(int, const wchar_t*) override { return 0; }
    int OBSDKSetBoardToolXMLExW(int, const wchar_t*) override { return 0; }
    int OBSDKGetBoardModelNumber(int) override { return 0; }
    int OBSDKGetBoardIntSetting(int, int) override { return 0; }
    int OBSDKGetBoardDisplayRectangle(int, int*, int*, int*, int*) override { return 0; }
    int OBSDKGetBoardDoubleClickZoneSize(int) override { return 0; }
    std::vector<std::string>& log;
};

TEST_F(RectTrackerTest, TheEditorAttachesToTheBoardOnItsFirstShowAndProcessesItsMessages)
{
    std::vector<std::string> log;
    // Set before the new tracker is made, so that its editor gets the recording facade and not the
    // one of the fixture's first tracker.
    CFoliosetRichEditCtrl::setBoardFacadeFactory(
        [&log]() { return std::unique_ptr<IBoardServiceFacades>(new CRecordingFacade(log)); });
    tracker.reset(new CRectTracker(host.get()));
    EXPECT_TRUE(editor()->attachPending());
    host->show();
    editor()->show();
    EXPECT_FALSE(editor()->attachPending());
    // A second show must not attach again: the log below holds one attach, and its order is
    // checked too, handlers first.
    editor()->hide();
    editor()->show();
    editor()->OnMessageReceived();
    EXPECT_EQ((std::vector<std::string>{"handlers", "attach", "mouse events 3 -1", "process -1"}), log);
    // Destroyed while the log still exists, because the editor clears its handlers on the way out
    // and that call writes to the log.
    tracker.reset();
    EXPECT_EQ("no handlers", log.back());
    CFoliosetRichEditCtrl::setBoardFacadeFactory(nullptr);
}

// With the program's own client: the editor's window is taken back from its
// core before the editor goes.
TEST_F(RectTrackerTest, TheEditorsWindowIsDetachedBeforeTheEditorGoes)
{
    FakeBoardService service;
    // The program's facade, handed over once its core has found the service.
    CFoliosetRichEditCtrl::setBoardFacadeFactory([] {
        std::unique_ptr<CBoardServiceFacades> facades(new CBoardServiceFacades(CBoardServiceFacades::Kind::Editor));
        COBSDKInternal* core = facades->Version3()->GetOBSDKInternal();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls for at most five seconds. On a timeout the facade is handed over unconnected, and
        // the assertion on IsConnected further down reports it.
        while (!core->IsConnected() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::unique_ptr<IBoardServiceFacades>(std::move(facades));
    });
    tracker.reset(new CRectTracker(host.get()));
    host->show();
    editor()->show();
    // The editor has its facade by now. Clearing the factory before the assertions keeps it from
    // reaching later tests if one of them ends this test early.
    CFoliosetRichEditCtrl::setBoardFacadeFactory(nullptr);
    auto* facades = dynamic_cast<CBoardServiceFacades*>(editor()->boardFacade());
    ASSERT_NE(nullptr, facades);
    ASSERT_TRUE(facades->Version3()->GetOBSDKInternal()->IsConnected());
    // Taken now, as the window id is still needed once the editor is gone.
    const int32_t window = int32_t(editor()->winId());
    // Registered again when the replay that follows a connection comes
    // after the attach, by design.
    const auto attached = service.WaitForMessagesOfId(14, 1, std::chrono::milliseconds(5000));
    // Without this the loop would pass on an empty list. Several registrations are allowed, but
    // each must name this editor's window.
    ASSERT_FALSE(attached.empty());
    for (const auto& registration : attached)
        ASSERT_EQ(window, registration.Int32At(9));
    tracker.reset();
    const auto gone = service.WaitForMessagesOfId(26, 1, std::chrono::milliseconds(5000));
    // Exactly one detach, and asserted rather than expected because the next line reads the first
    // entry.
    ASSERT_EQ(1u, gone.size());
    EXPECT_EQ(window, gone[0].Int32At(0));
}

TEST_F(RectTrackerTest, WithoutABoardClientTheEditorShowsWithoutAttaching)
{
    host->show();
    editor()->show();
    EXPECT_FALSE(editor()->attachPending());
    EXPECT_EQ(nullptr, editor()->boardFacade());
    // Has no facade to pass the message to; the check is that the call returns.
    editor()->OnMessageReceived();
}

} // namespace
