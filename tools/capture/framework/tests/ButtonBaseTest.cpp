// The button base: sized from its model with an icon margin of a tenth,
// clicks handed to the controller, and the tooltip shown once after the
// mouse has rested on the button.
#include "ButtonBase.h"

#include "BaseController.h"
#include "LanguageTestSupport.h"
#include "CommandToolModel.h"
#include "StateToolModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolTip>

#include <vector>

namespace
{

class ClickRecorder : public CBaseController
{
public:
    void OnButtonClick(CButtonBase* button) override { clicked.push_back(button); }
    std::vector<CButtonBase*> clicked;
};

QIcon* RedIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return new QIcon(pixmap);
}

void MoveMouse(CButtonBase& button, const QPoint& global)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(global), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
}

void RunEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(ButtonBase, IsSquareOfTheModelsSizeWithTheIconATenthInFromEachSide)
{
    EnsureApplication();
    struct Case
    {
        int size;
        int iconSide;
    };
    for (const Case& c : {Case{35, 29}, Case{9, 9}, Case{10, 8}, Case{64, 52}})
    {
        CCommandToolModel model(c.size, 300, CAtlString());
        CButtonBase button;
        button.CreateButton(&model, nullptr, RedIcon());
        EXPECT_EQ(button.size(), QSize(c.size, c.size)) << c.size;
        EXPECT_EQ(button.minimumSize(), QSize(c.size, c.size)) << c.size;
        EXPECT_EQ(button.maximumSize(), QSize(c.size, c.size)) << c.size;
        EXPECT_EQ(button.iconSize(), QSize(c.iconSide, c.iconSide)) << c.size;
        EXPECT_FALSE(button.icon().isNull()) << c.size;
        EXPECT_EQ(button.GetToolType(), model.kind);
        EXPECT_EQ(button.model, &model);
    }
}

TEST(ButtonBase, WithoutAModelOrIconTheButtonStaysAsMade)
{
    EnsureApplication();
    CButtonBase unbound;
    const QSize before = unbound.maximumSize();
    unbound.CreateButton(nullptr, nullptr, nullptr);
    EXPECT_EQ(unbound.maximumSize(), before);
    EXPECT_EQ(unbound.GetToolType(), 0);

    CStateToolModel model(20, 300, CAtlString());
    CButtonBase iconless;
    iconless.CreateButton(&model, nullptr, nullptr);
    EXPECT_EQ(iconless.size(), QSize(20, 20));
    EXPECT_TRUE(iconless.icon().isNull());
}

TEST(ButtonBase, AClickReachesTheControllerOnceAndNothingWithoutOne)
{
    EnsureApplication();
    ClickRecorder controller;
    CCommandToolModel model(30, 300, CAtlString());
    CButtonBase button;
    button.CreateButton(&model, &controller, nullptr);
    button.click();
    ASSERT_EQ(controller.clicked.size(), 1u);
    EXPECT_EQ(controller.clicked[0], &button);

    CButtonBase orphan;
    orphan.CreateButton(&model, nullptr, nullptr);
    orphan.click(); // no controller: nothing happens, nothing crashes
}

TEST(ButtonBase, SetBaseControllerKeepsThePreviousOneWhenGivenNone)
{
    EnsureApplication();
    ClickRecorder first;
    CButtonBase button;
    EXPECT_TRUE(button.SetBaseController(&first));
    EXPECT_FALSE(button.SetBaseController(nullptr));
    EXPECT_EQ(button.GetBaseController(), &first);
}

TEST(ButtonBase, TheTooltipShowsOnceAfterTheMouseRestsAtItsLastPosition)
{
    EnsureApplication();
    CButtonBase button;
    button.SetToolTip("Capture Area");
    button.show();
    button.setAttribute(Qt::WA_UnderMouse, true);
    QToolTip::hideText();

    MoveMouse(button, QPoint(40, 40));
    RunEventsFor(500);
    MoveMouse(button, QPoint(60, 70)); // does not restart the delay
    RunEventsFor(300);
    EXPECT_FALSE(QToolTip::isVisible()) << "too early";
    RunEventsFor(400);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Capture Area");
    QToolTip::hideText();
}

TEST(ButtonBase, NoTooltipAfterLeavingOrWithAnEmptyText)
{
    EnsureApplication();
    QToolTip::hideText();
    CButtonBase left;
    left.SetToolTip("Close");
    left.show();
    left.setAttribute(Qt::WA_UnderMouse, true);
    MoveMouse(left, QPoint(10, 10));
    left.setAttribute(Qt::WA_UnderMouse, false);

    CButtonBase silent;
    silent.show();
    silent.setAttribute(Qt::WA_UnderMouse, true);
    MoveMouse(silent, QPoint(10, 10));

    RunEventsFor(1200);
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
