// The caption bar: where its buttons and title sit, its gradient, the menu
// that opens below or above its button, and dragging the tool window.
#include "ToolCaption.h"
#include "ToolCaptionButton.h"

#include "BaseController.h"
#include "CaptionModel.h"
#include "CloseButton.h"
#include "CollapseButton.h"
#include "MinimizeButton.h"
#include "OrvelToolWindow.h"

#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>

#include <cstdlib>

namespace
{

// The tests vary only the last argument, which decides whether the caption runs upright or
// sideways. The other values stay fixed, so a difference between two captions comes from that
// flag.
CCaptionModel CaptionModel(bool vertical)
{
    return CCaptionModel(true, true, false, 22, 22, 0, 0, 0, 0, 0, vertical);
}

// Delivers the event synchronously, so its effects can be checked as soon as the call returns. The
// local position is worked out from the global one at send time, which keeps both consistent after
// an earlier event has moved the window.
void SendMouse(QWidget& target, QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    // This follows Qt's convention: buttons() no longer holds the button on a release, while a
    // move has no button() of its own but still reports the one held down.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(target.mapFromGlobal(global)), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// Compares each colour channel with a tolerance of 3 and ignores alpha, because the outermost
// pixel of a gradient need not have exactly the end colour. For a dark end of (64, 64, 80), a blue
// value of 77 passes and 76 does not.
bool Near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) <= 3 && std::abs(qGreen(pixel) - colour.green()) <= 3
           && std::abs(qBlue(pixel) - colour.blue()) <= 3;
}

// Counts the openings and keeps the last argument, so a test can check both that the call came and
// what it carried.
class DialogRecorder : public CBaseController
{
public:
    void OnCustomDlgOpen(QWidget* dialog) override
    {
        ++opens;
        openedWith = dialog;
    }
    int opens = 0;
    // Starts as a non-null marker that is only compared, never dereferenced. A later nullptr
    // therefore proves that the call was made with null.
    QWidget* openedWith = reinterpret_cast<QWidget*>(1);
};

// A tool window on the primary screen, far from its edges.
struct DraggedWindow
{
    DraggedWindow() : window(nullptr, false), caption(23, &window, nullptr, nullptr, nullptr)
    {
        caption.setParent(&window);
        caption.setGeometry(0, 0, 100, 23);
        window.resize(100, 40);
        screen = QGuiApplication::primaryScreen()->geometry();
        // Half of the 100 by 40 size is taken off, so the middle of the window lands on the middle
        // of the screen and small drags stay clear of the snapping edges.
        window.move(screen.center() - QPoint(50, 20));
    }
    // Must stay the first member. Members are initialised in declaration order, and the widgets
    // below need the application to exist; the comma expression only turns the call into an
    // initialiser.
    bool application = (EnsureApplication(), true);
    COrvelToolWindow window;
    // Declared after the window, so it is destroyed first and leaves its parent's child list. In
    // the opposite order the window would delete a child that is also a member.
    CToolCaption caption;
    QRect screen;
};

} // namespace

TEST(ToolCaptionPlacement, WindowButtonsMenuButtonAndCollapseButtonSitWhereTheirSlotsSay)
{
    EnsureApplication();
    CCaptionModel model = CaptionModel(true);
    CToolCaption caption(23, nullptr, &model, nullptr, nullptr);
    caption.resize(200, 23);
    EXPECT_EQ(23, caption.minimumWidth());
    EXPECT_EQ(23, caption.minimumHeight());
    CCloseButton* close = caption.EnableCloseButton(1);
    CMinimizeButton* minimize = caption.EnableMinimizeButton(2);
    QMenu menu;
    caption.EnableCaptionButton(&menu, nullptr);
    caption.EnableCollapseButton(nullptr);
    ASSERT_TRUE(close && minimize && caption.MenuButton() && caption.CollapseButton());
    EXPECT_EQ(QStringLiteral("CloseButton"), close->objectName());
    EXPECT_EQ(QStringLiteral("MinimizeButton"), minimize->objectName());
    // Each slot takes 14 pixels from the right edge, 13 for the button and 1 for the gap: slot 1
    // starts at 200 - 14 = 186 and slot 2 at 200 - 28 = 172.
    EXPECT_EQ(QRect(186, 1, 13, 13), close->geometry());
    EXPECT_EQ(QRect(172, 1, 13, 13), minimize->geometry());
    EXPECT_EQ(QRect(1, 0, 16, 16), caption.MenuButton()->geometry());
    EXPECT_EQ(&caption, caption.MenuButton()->parentWidget());
    // Until the next paint centres it.
    EXPECT_EQ(QRect(5, 10, 15, 30), caption.CollapseButton()->geometry());
    // Grabbing renders the caption without showing it, and that paint moves the collapse button.
    // Along the width, (200 - 23) / 2 is 88 in integer arithmetic, and one more gives 89; the side
    // is 23 - 2 = 21.
    caption.grab();
    EXPECT_EQ(QRect(89, 1, 21, 21), caption.CollapseButton()->geometry());

    // Swapped slots swap the places; an upright caption centres the collapse button across.
    CToolCaption upright(23, nullptr, &model, nullptr, nullptr);
    upright.resize(23, 120);
    upright.EnableCloseButton(2);
    upright.EnableMinimizeButton(1);
    upright.EnableCollapseButton(nullptr);
    // Centres the button directly, without a paint. For the height of 120 the expected top is (120
    // - 23) / 2 + 1 = 49.
    upright.centerCollapseButton();
    // The slots are counted from the right edge whatever the width, so in a caption 23 wide the
    // second slot starts at -5, partly outside it.
    EXPECT_EQ(QRect(23 - 28, 1, 13, 13), upright.CloseButton()->geometry());
    EXPECT_EQ(QRect(23 - 14, 1, 13, 13), upright.MinimizeButton()->geometry());
    EXPECT_EQ(QRect(1, (120 - 23) / 2 + 1, 21, 21), upright.CollapseButton()->geometry());
}

TEST(ToolCaptionPlacement, ButtonsAreHiddenAndShownAgainNotMadeTwice)
{
    EnsureApplication();
    CToolCaption caption(23, nullptr, nullptr, nullptr, nullptr);
    caption.resize(200, 23);
    caption.show();
    CCloseButton* close = caption.EnableCloseButton(1);
    caption.DisableCloseButton();
    EXPECT_TRUE(close->isHidden());
    // The same pointer comes back, so pointers taken earlier stay valid across hiding and showing.
    EXPECT_EQ(close, caption.EnableCloseButton(1));
    EXPECT_FALSE(close->isHidden());
    // Disabling a button that was never made must do nothing, and above all must not create it.
    caption.DisableMinimizeButton();
    caption.DisableCollapseButton();
    EXPECT_EQ(nullptr, caption.MinimizeButton());
}

TEST(ToolCaptionPlacement, AMenuButtonNeedsACaptionModelAndIsMadeOnce)
{
    EnsureApplication();
    QMenu menu;
    CToolCaption bare(23, nullptr, nullptr, nullptr, nullptr);
    // Without a caption model the request is ignored, and the missing button shows as a null
    // MenuButton().
    bare.EnableCaptionButton(&menu, nullptr);
    EXPECT_EQ(nullptr, bare.MenuButton());

    CCaptionModel model = CaptionModel(false);
    CToolCaption caption(23, nullptr, &model, nullptr, nullptr);
    caption.EnableCaptionButton(&menu, nullptr);
    CToolCaptionButton* first = caption.MenuButton();
    ASSERT_TRUE(first);
    QMenu other;
    // A second request, even with another menu, keeps the first button. Only the identity of the
    // button is checked here, not which menu it opens afterwards.
    caption.EnableCaptionButton(&other, nullptr);
    EXPECT_EQ(first, caption.MenuButton());
}

TEST(ToolCaptionTitle, ATitleIsACentredLabelAndWithoutOneNothingChanges)
{
    EnsureApplication();
    CToolCaption untitled(23, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(nullptr, untitled.TitleLabel());
    // The label exists only if the constructor was given a title. Setting one later is ignored and
    // does not create a label, so the title still reads as empty.
    untitled.SetCaptionTitle(QStringLiteral("Capture"));
    EXPECT_TRUE(untitled.GetCaptionTitle().isEmpty());
    EXPECT_EQ(nullptr, untitled.TitleLabel());

    QString title = QStringLiteral("Capture");
    CToolCaption titled(23, nullptr, nullptr, nullptr, &title);
    titled.resize(150, 23);
    ASSERT_TRUE(titled.TitleLabel());
    EXPECT_EQ(Qt::AlignHCenter | Qt::AlignVCenter, titled.TitleLabel()->alignment());
    EXPECT_EQ(title, titled.GetCaptionTitle());
    titled.SetCaptionTitle(QStringLiteral("Tools"));
    EXPECT_EQ(QStringLiteral("Tools"), titled.GetCaptionTitle());
    // The label covers the whole caption, which is what makes its centred alignment centre the
    // text in the caption.
    EXPECT_EQ(QRect(0, 0, 150, 23), titled.TitleLabel()->geometry());
}

TEST(ToolCaptionGeometry, RectAndRegionAndGradientDirection)
{
    EnsureApplication();
    QWidget parent;
    CToolCaption caption(10, nullptr, nullptr, nullptr, nullptr);
    caption.setParent(&parent);
    // The arguments are left, top, right and bottom. Right is smaller than left here, and the
    // width is still 20, the absolute difference of 30 and 10; the height is 25 - 5 = 20.
    caption.SetRect(30, 5, 10, 25);
    EXPECT_EQ(QPoint(30, 5), caption.pos());
    EXPECT_EQ(QSize(20, 20), caption.minimumSize());
    caption.resize(20, 20);
    QRegion region(0, 0, 2, 2);
    // The caption's rectangle is added in the parent's coordinates to what the region already
    // holds, so both the old corner square and the area from (30, 5) are inside afterwards. A null
    // region is accepted and ignored.
    caption.AddToRegion(&region, 0);
    caption.AddToRegion(nullptr, 0);
    EXPECT_TRUE(region.contains(QPoint(31, 6)));
    EXPECT_TRUE(region.contains(QPoint(1, 1)));
    EXPECT_FALSE(region.contains(QPoint(29, 6)));

    const struct {
        int position;
        bool direction;
    } cases[] = {{1, false}, {2, true}, {3, false}, {0, true}};
    // Positions 0 and 2 give true and 1 and 3 give false. One caption goes through all the cases,
    // so the direction has to follow each new position.
    for (const auto& c : cases)
    {
        caption.SetPosition(c.position);
        EXPECT_EQ(c.direction, caption.GetGradientDirection()) << c.position;
    }
}

TEST(ToolCaptionGradient, TheDarkEndFollowsTheCaptionsDirectionAndPosition)
{
    EnsureApplication();
    const QColor dark(64, 64, 80);
    const QColor light(180, 180, 180);
    CCaptionModel upright = CaptionModel(true);
    CCaptionModel sideways = CaptionModel(false);
    // At position 2 the dark end is at the top of an upright caption and at the left of a sideways
    // one; at 3, and sideways also at 1, it is at the far end. A caption without a model paints
    // like an upright one. The sample points are the first and last row or column of a 100 by 30
    // image.
    const struct {
        CCaptionModel* model;
        int position;
        QPoint darkAt;
        QPoint lightAt;
    } cases[] = {
        {&upright, 2, {50, 0}, {50, 29}},  {nullptr, 2, {50, 0}, {50, 29}},
        {&sideways, 2, {0, 15}, {99, 15}}, {&upright, 3, {50, 29}, {50, 0}},
        {&sideways, 3, {99, 15}, {0, 15}}, {&sideways, 1, {99, 15}, {0, 15}},
    };
    for (const auto& c : cases)
    {
        CToolCaption caption(23, nullptr, c.model, nullptr, nullptr);
        caption.SetPosition(c.position);
        caption.resize(100, 30);
        const QImage image = caption.grab().toImage();
        EXPECT_TRUE(Near(image.pixel(c.darkAt), dark)) << c.position << " " << c.darkAt.x() << "," << c.darkAt.y();
        EXPECT_TRUE(Near(image.pixel(c.lightAt), light)) << c.position << " " << c.lightAt.x() << "," << c.lightAt.y();
    }
    CToolCaption tinted(23, nullptr, nullptr, nullptr, nullptr);
    // The set colour replaces the dark end. No position is set here, so this also fixes that a new
    // caption without a model has that end at the top.
    tinted.SetColor(QColor(200, 0, 0));
    tinted.resize(100, 30);
    EXPECT_TRUE(Near(tinted.grab().toImage().pixel(50, 0), QColor(200, 0, 0)));
}

TEST(ToolCaptionMenu, TheMenuOpensBelowTheButtonOrAboveItWhereTheDesktopEnds)
{
    EnsureApplication();
    QMenu menu;
    menu.addAction(QStringLiteral("one"));
    menu.setFixedHeight(200);
    const int desktopHeight = VirtualDesktopGeometry().height();
    // The first case needs 10 + 16 + 200 = 226 pixels below the desktop's top, and the second
    // needs 200 free above its host. A desktop higher than 300 gives both.
    ASSERT_GT(desktopHeight, 300);

    // A host at 10 leaves room, so the menu starts at the button's lower edge, 16. A host 100
    // above the desktop's end does not, since 16 + 200 is more than 100; the menu then starts at
    // -200 and ends where the button begins.
    const struct {
        int hostY;
        int expectedY; // from the host's top
    } cases[] = {{10, 16}, {desktopHeight - 100, 16 - (16 + 200)}};
    for (const auto& c : cases)
    {
        QWidget host;
        host.move(30, c.hostY);
        host.resize(100, 30);
        // The host owns the button from setParent on and deletes it at the end of each pass.
        auto* button = new CToolCaptionButton(&menu, nullptr);
        button->setParent(&host);
        button->setGeometry(1, 0, 16, 16);
        // Read back instead of taken from the move, because the platform may place the host
        // elsewhere.
        const QPoint hostTop = host.mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(QPoint(hostTop.x() + 1, hostTop.y() + c.expectedY), button->MenuPosition()) << c.hostY;
    }

    CToolCaptionButton button(&menu, nullptr);
    button.resize(16, 16);
    // The click has to return with the menu still open, so the menu must not run an event loop of
    // its own here.
    button.click();
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    CToolCaptionButton without(nullptr, nullptr);
    // A click without a menu must simply return.
    without.click();
}

TEST(ToolCaptionDrag, ADragFarFromTheEdgesMovesTheWindowByTheMouseMovement)
{
    DraggedWindow dragged;
    const QPoint start = dragged.window.pos();
    const QPoint press = dragged.caption.mapToGlobal(QPoint(40, 10));
    SendMouse(dragged.caption, QEvent::MouseButtonPress, press);
    EXPECT_TRUE(dragged.caption.IsDragging());
    SendMouse(dragged.caption, QEvent::MouseMove, press + QPoint(4, 2));
    // Both moves are measured from the press, so the window ends 10 and 5 pixels away and not at
    // the sum of the two, 14 and 7.
    SendMouse(dragged.caption, QEvent::MouseMove, press + QPoint(10, 5));
    SendMouse(dragged.caption, QEvent::MouseButtonRelease, press + QPoint(10, 5));
    EXPECT_FALSE(dragged.caption.IsDragging());
    EXPECT_EQ(start + QPoint(10, 5), dragged.window.pos());

    // Without a press the mouse moves nothing.
    SendMouse(dragged.caption, QEvent::MouseMove, press + QPoint(60, 60));
    // The move was sent with the left button reported as held, so it is the caption's own dragging
    // state, cleared by the release, that keeps the window still.
    EXPECT_EQ(start + QPoint(10, 5), dragged.window.pos());
}

TEST(ToolCaptionDrag, NearAnEdgeTheWindowSnapsAndAPressResetsTheDistancesOnly)
{
    DraggedWindow dragged;
    const QRect screen = dragged.screen;
    const QPoint press = dragged.caption.mapToGlobal(QPoint(40, 10));
    SendMouse(dragged.caption, QEvent::MouseButtonPress, press);
    // Ask for the window 6 pixels right of the screen's left edge.
    const int toEdge = screen.left() + 6 - dragged.window.x();
    // The requested left edge is 6 pixels inside the screen, which is close enough to snap. The
    // window goes to the edge itself, and the 6 pixels it was pulled are kept as the distance for
    // that edge.
    SendMouse(dragged.caption, QEvent::MouseMove, press + QPoint(toEdge, 0));
    EXPECT_EQ(screen.left(), dragged.window.x());
    // A reference, so the checks after the second press read the live state and not a copy.
    WindowSnapState& snap = dragged.window.SnapState();
    EXPECT_EQ(kWindowEdgeLeft, snap.snappedEdges);
    EXPECT_EQ(6, snap.distances[kWindowEdgeLeft]);
    SendMouse(dragged.caption, QEvent::MouseButtonRelease, press + QPoint(toEdge, 0));
    EXPECT_EQ(screen.left(), dragged.window.x());

    // Mapped anew, because the caption has moved with the snapped window.
    const QPoint again = dragged.caption.mapToGlobal(QPoint(20, 10));
    // A new press keeps the window marked as snapped, sets the distance back to zero and takes the
    // global press point as the new anchor.
    SendMouse(dragged.caption, QEvent::MouseButtonPress, again);
    EXPECT_EQ(kWindowEdgeLeft, snap.snappedEdges);
    EXPECT_EQ(0, snap.distances[kWindowEdgeLeft]);
    EXPECT_EQ(QPoint(again.x(), again.y()), QPoint(snap.anchorX, snap.anchorY));
}

TEST(ToolCaptionDrag, ARightButtonReleaseBringsUpTheCustomDialog)
{
    EnsureApplication();
    DialogRecorder controller;
    QWidget holder;
    // Qt::Window makes the dialog a top-level window although the holder owns it, so it can be
    // visible while the holder is hidden.
    QWidget* dialog = new QWidget(&holder, Qt::Window);
    // Shown first, so that finding it hidden later proves that the release hid it.
    holder.show();
    controller.SetCustomDlg(dialog);
    COrvelToolWindow window(nullptr, false);
    CToolCaption caption(23, &window, nullptr, &controller, nullptr);
    caption.setParent(&window);
    window.resize(100, 40);
    SendMouse(caption, QEvent::MouseButtonPress, QPoint(300, 300), Qt::RightButton);
    SendMouse(caption, QEvent::MouseButtonRelease, QPoint(300, 300), Qt::RightButton);
    // The right release hides the dialog's parent, shows the dialog itself and tells the
    // controller once, passing null and not the dialog.
    EXPECT_TRUE(holder.isHidden());
    EXPECT_EQ(1, controller.opens);
    EXPECT_EQ(nullptr, controller.openedWith);
    EXPECT_FALSE(dialog->isHidden());

    // A left release leaves the dialog alone.
    SendMouse(caption, QEvent::MouseButtonPress, QPoint(300, 300));
    SendMouse(caption, QEvent::MouseButtonRelease, QPoint(300, 300));
    EXPECT_EQ(1, controller.opens);
}
