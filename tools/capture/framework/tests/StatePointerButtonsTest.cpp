// State and pointer-tool buttons: the on and off icons of a state tool and
// the mouse state it sends, the pointer button's arrow (its colour, outline
// and pressed shift, read back from the painted pixels) and which releases
// reach the controller.
#include "PointerToolButton.h"
#include "StateButton.h"

#include "BaseController.h"

#include "BoardServiceTestSupport.h"
#include "FakeBoardService.h"
#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

#include <chrono>
#include <vector>

namespace
{

// Delivers one mouse event directly to the widget, which need not be shown. It is handled before
// the call returns, so a click is a press and a release sent one after the other.
void Send(QWidget* widget, QEvent::Type type, Qt::MouseButton button)
{
    QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Keeps the views whose clicks arrive, in order. The overrides do not call the base class, so its
// own handling of a click does not run.
class StateAndPointerRecorder : public CBaseController
{
public:
    void OnStateToolClick(CToolView* view) override { stateClicks.push_back(view); }
    void OnPointerToolClick(CToolView* view) override { pointerClicks.push_back(view); }
    std::vector<CToolView*> stateClicks;
    std::vector<CToolView*> pointerClicks;
};

// Brings icons to one small size and one pixel format, since images are compared pixel by pixel
// and must agree in both.
QImage IconImage(const QIcon& icon) { return icon.pixmap(4, 4).toImage().convertToFormat(QImage::Format_RGB32); }

TEST(StateButton, SwitchingOnShowsTheSecondIconAndOffTheFirst)
{
    EnsureApplication();
    StateAndPointerRecorder controller;
    controller.AddString(109, L"Mouse");
    CStateToolModel model(35, 109, CAtlString());
    CStateButton button(&model, &controller);
    EXPECT_EQ(button.StateNumber(), 109);
    EXPECT_EQ(button.ToolTipText(), "Mouse");
    EXPECT_TRUE(button.isCheckable());
    // The icon names come from the state number: 109 gives ":109" for off, and with a 2 put in
    // front ":2109" for on.
    const QImage off = IconImage(QIcon(":109"));
    const QImage on = IconImage(QIcon(":2109"));
    // Guards the comparisons below: with missing icons both images would be null and equal, and
    // each later check would pass without showing anything.
    ASSERT_FALSE(off.isNull());
    ASSERT_NE(off, on);
    EXPECT_EQ(IconImage(button.icon()), off);

    button.setChecked(true);
    EXPECT_EQ(IconImage(button.icon()), on);
    button.setChecked(false);
    EXPECT_EQ(IconImage(button.icon()), off);
    button.OnButtonToggle(true);
    EXPECT_EQ(IconImage(button.icon()), on) << "the controller switches it on directly";
}

TEST(StateButton, AClickReachesTheControllerWithoutCheckingTheButton)
{
    EnsureApplication();
    StateAndPointerRecorder controller;
    CStateToolModel model(35, 108, CAtlString());
    CStateButton button(&model, &controller);
    Send(&button, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(button.isDown());
    Send(&button, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_FALSE(button.isDown());
    Send(&button, QEvent::MouseButtonPress, Qt::RightButton);
    Send(&button, QEvent::MouseButtonRelease, Qt::RightButton);
    // Two clicks were sent but one is counted: the right button's press and release do not reach
    // the controller.
    ASSERT_EQ(controller.stateClicks.size(), 1u);
    EXPECT_EQ(controller.stateClicks[0], static_cast<CToolView*>(&button));
    // The button is checkable, yet a click leaves it unchecked. Switching it on is left to the
    // controller.
    EXPECT_FALSE(button.isChecked());
}

TEST(StateButton, SwitchedOnItSendsItsMouseStateToTheBoard)
{
    EnsureApplication();
    FakeBoardService service;
    CBaseController controller;
    // The controller has to be registered before the button is switched on, so that its message
    // has a board to go to.
    ASSERT_TRUE(service.WaitForRegistrations(1, std::chrono::seconds(10)));
    // Takes in the messages that arrive around registration, waiting 300 ms at most, and then
    // drops them. The result is not checked, because this only clears the ground for the count
    // below.
    service.WaitForMessages(3, std::chrono::milliseconds(300));
    service.ClearMessages();
    CStateToolModel model(35, 108, CAtlString());
    CStateButton button(&model, &controller);
    button.setChecked(true);
    auto states = service.WaitForMessagesOfId(96, 1, std::chrono::seconds(10));
    ASSERT_EQ(1u, states.size());
    EXPECT_EQ(1, states[0].Int32At(0));
    // Without this the message from switching on would still be there and be taken for one from
    // switching off.
    service.ClearMessages();
    button.setChecked(false);
    // That nothing is sent can be shown only by waiting, so a correct run spends the whole 300 ms
    // here.
    EXPECT_TRUE(service.WaitForMessagesOfId(96, 1, std::chrono::milliseconds(300)).empty()) << "off sends nothing";
}

TEST(StateButton, WithoutAModelOnlyTheNumberIsKept)
{
    EnsureApplication();
    CStateButton bare(107);
    EXPECT_EQ(bare.StateNumber(), 107);
    EXPECT_TRUE(bare.icon().isNull());
    CStateButton modelless(nullptr, nullptr);
    modelless.OnButtonToggle(true);
    EXPECT_TRUE(modelless.icon().pixmap(4, 4).isNull()) << "\":2\" alone names no icon";
}

// The painted arrow of a pointer button of size 35, not pressed or pressed.
QImage Arrow(long pointerNum, int arrowSize, bool pressed)
{
    // Each picture gets its own controller, so an arrow size set for one case does not carry over
    // to the next. The size is set before the button is made and painted.
    CBaseController controller;
    controller.SetPointerArrowSize(arrowSize);
    CPointerToolModel model(35, 212, pointerNum, CAtlString());
    CPointerToolButton button(&model, &controller);
    button.setDown(pressed);
    // grab() paints the button into a pixmap without showing it, with the pressed look set just
    // before.
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts pixels with all three channels below 100. The fills tested do not count: (153, 0, 0) has
// too much red and (102, 0, 102) is just above the limit in two channels. On a light background,
// dark pixels therefore mean an outline.
int DarkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb pixel = image.pixel(x, y);
            dark += qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
        }
    return dark;
}

// PointerNum outside the table (a fault once: the number indexed past it)
// gives the default light colour, as -1 does.
TEST(PointerToolButton, TheArrowHasThePointersColourAndLightOnesAreOutlined)
{
    EnsureApplication();
    // The value 1L << 40 also catches a number cut down to 32 bits: where long has 64 bits it
    // would become 0 and give the yellow of entry 0 instead of the light default.
    const struct {
        long pointerNum;
        QRgb fill;
        bool outlined;
    } cases[] = {
        {2, qRgb(153, 0, 0), false},     {3, qRgb(240, 240, 240), true}, {-1, qRgb(240, 240, 240), true},
        {0, qRgb(255, 255, 102), false}, {8, qRgb(102, 0, 102), false}, {9, qRgb(240, 240, 240), true},
        {-2, qRgb(240, 240, 240), true}, {1L << 40, qRgb(240, 240, 240), true},
    };
    for (const auto& c : cases)
    {
        const QImage arrow = Arrow(c.pointerNum, 0, false);
        EXPECT_EQ(arrow.pixel(12, 15), c.fill) << "PointerNum " << c.pointerNum;
        EXPECT_EQ(DarkPixels(arrow) > 0, c.outlined) << "PointerNum " << c.pointerNum;
    }
}

TEST(PointerToolButton, APressedArrowMovesRightAndDownByItsSize)
{
    EnsureApplication();
    // Each pair of points lies at opposite edges of the arrow: the first is laid bare when the
    // arrow moves right and down, the second is newly covered. Checking both in both pictures
    // shows a shift, not an arrow that grew or shrank.
    const struct {
        int arrowSize;
        QPoint unpressedOnly; // covered only while not pressed
        QPoint pressedOnly;   // covered only while pressed
    } cases[] = {
        {0, {8, 15}, {12, 21}},  // large: 1 right, 1.5 down
        {35, {12, 11}, {9, 20}}, // any other size is large too
        {16, {5, 10}, {7, 13}},  // small: 1 right, 1 down
    };
    // Pointer 2 has a strong fill and no outline, so a pixel at the very edge of the arrow is this
    // red or not part of it.
    const QRgb red = qRgb(153, 0, 0);
    for (const auto& c : cases)
    {
        const QImage up = Arrow(2, c.arrowSize, false);
        const QImage down = Arrow(2, c.arrowSize, true);
        EXPECT_EQ(up.pixel(c.unpressedOnly), red) << c.arrowSize;
        EXPECT_NE(down.pixel(c.unpressedOnly), red) << c.arrowSize;
        EXPECT_EQ(down.pixel(c.pressedOnly), red) << c.arrowSize;
        EXPECT_NE(up.pixel(c.pressedOnly), red) << c.arrowSize;
    }
    EXPECT_NE(Arrow(2, 24, false), Arrow(2, 0, false)) << "the middle arrow is an arrow of its own";
}

TEST(PointerToolButton, TheReleaseThatEndsADoubleClickSendsNothing)
{
    EnsureApplication();
    StateAndPointerRecorder controller;
    controller.AddString(212, L"Pointer");
    CPointerToolModel model(35, 212, 4, CAtlString());
    CPointerToolButton button(&model, &controller);
    EXPECT_EQ(button.ToolTipText(), "Pointer");
    Send(&button, QEvent::MouseButtonPress, Qt::LeftButton);
    Send(&button, QEvent::MouseButtonRelease, Qt::LeftButton);
    Send(&button, QEvent::MouseButtonDblClick, Qt::LeftButton);
    Send(&button, QEvent::MouseButtonRelease, Qt::LeftButton);
    // Two left releases were sent but one click arrived: the release after the double-click event
    // is swallowed.
    ASSERT_EQ(controller.pointerClicks.size(), 1u);
    EXPECT_EQ(controller.pointerClicks[0], static_cast<CToolView*>(&button));
    Send(&button, QEvent::MouseButtonPress, Qt::LeftButton);
    Send(&button, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_TRUE(button.isDown()) << "a right release leaves the pressed look";
    Send(&button, QEvent::MouseButtonRelease, Qt::LeftButton);
    // The press that follows a double click starts afresh, so its left release counts again, even
    // with a right release in between.
    EXPECT_EQ(controller.pointerClicks.size(), 2u);
}

} // namespace
