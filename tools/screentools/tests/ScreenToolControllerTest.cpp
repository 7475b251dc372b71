// The screen tools' controllers: the kind of screen set-up, no picker with
// one screen, and a picker that is cancelled or answered.
#include "ScreenCurtain.h"
#include "Spotlight.h"

#include "DisplayPickerDlg.h"
#include "LanguageTestSupport.h"
#include "ScreenCurtainDlg.h"
#include "SettingsSandbox.h"
#include "SpotlightDlg.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace
{

// One row of the table: a screen count, whether the screens form one desktop, and the kind
// expected for them.
struct KindCase
{
    int screens;
    bool virtualDesktop;
    int kind;
};

class ScreenKind : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(ScreenKind, ScreenCountAndDesktopGiveTheKind)
{
    // The kind depends on the two arguments alone, so the table needs neither an application nor
    // real screens.
    EXPECT_EQ(ScreenToolController::ScreenKindOf(GetParam().screens, GetParam().virtualDesktop), GetParam().kind);
}

// The second row fixes which test wins: one screen stays OneScreen even when the desktop flag is
// set. The flag matters from two screens on.
INSTANTIATE_TEST_SUITE_P(Table, ScreenKind,
                         ::testing::Values(KindCase{1, false, ScreenToolController::OneScreen},
                                           KindCase{1, true, ScreenToolController::OneScreen},
                                           KindCase{2, true, ScreenToolController::VirtualDesktop},
                                           KindCase{3, false, ScreenToolController::SeparateScreens}));

TEST(ScreenToolController, OneScreenNeedsNoPicker)
{
    EnsureApplication();
    // Built with false, the controller leaves its steps to the test. The default constructor, used
    // further down, runs the tool until its window closes.
    Spotlight spotlight(false);
    spotlight.FindScreenType();
    EXPECT_EQ(spotlight.ScreenKindFound(), ScreenToolController::OneScreen);
    EXPECT_EQ(spotlight.ChosenScreen(), 0);
    EXPECT_EQ(spotlight.ChosenScreenGeometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(spotlight.Picker(), nullptr);
}

TEST(ScreenToolController, PickerClosedWithoutOkCancels)
{
    EnsureApplication();
    ScreenCurtain curtain(false);
    // ShowMonitorDlg() does not return until the picker is done, so the close is queued before the
    // call. The zero timer fires inside the picker's own loop, when Picker() is already set.
    QTimer::singleShot(0, [&curtain] { curtain.Picker()->close(); });
    curtain.ShowMonitorDlg();
    EXPECT_TRUE(curtain.Cancelled());
    // Closing the picker does not destroy it, so its flags can still be read here.
    EXPECT_TRUE(curtain.Picker()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(ScreenToolController, PickersScreenIsTakenAndClosesIt)
{
    EnsureApplication();
    Spotlight spotlight(false);
    QTimer::singleShot(0, [&spotlight] { spotlight.Picker()->OnOkButtonClicked(); });
    spotlight.ShowMonitorDlg();
    EXPECT_FALSE(spotlight.Cancelled());
    // Compared with the picker's own selection instead of a fixed number, so the test does not
    // depend on which display is selected at first.
    EXPECT_EQ(spotlight.ChosenScreen(), spotlight.Picker()->SelectedDisplay());
    EXPECT_FALSE(spotlight.Picker()->isVisible());
}

// Closes the first shown window of the type once the program's loop runs.
template <typename Window>
void CloseWhenShown()
{
    // Must be called before the tool is built, because the tool's constructor keeps the loop
    // running until its window closes.
    QTimer::singleShot(100, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            // The cast gives null for other widget types, and the visibility test passes over
            // hidden windows of the same type.
            if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            {
                window->close();
                return;
            }
        }
    });
}

TEST(ScreenToolController, SpotlightOnOneScreenRunsItsFullScreenCoverUntilItCloses)
{
    EnsureApplication();
    // In place before the cover is built, since the cover reads its settings at start.
    SettingsSandbox sandbox(QStringLiteral("Orvel Technologies"), QStringLiteral("Screen Beam"));
    CloseWhenShown<SpotlightDlg>();
    Spotlight spotlight;
    EXPECT_EQ(spotlight.Picker(), nullptr);
    // Stops the test on null, as the lines below use the pointer.
    ASSERT_NE(spotlight.Cover(), nullptr);
    EXPECT_FALSE(spotlight.Cover()->isVisible());
    EXPECT_EQ(spotlight.Cover()->geometry(), QGuiApplication::primaryScreen()->geometry());
}

TEST(ScreenToolController, ShadeOnOneScreenRunsUntilItCloses)
{
    EnsureApplication();
    CloseWhenShown<ScreenCurtainDlg>();
    ScreenCurtain curtain;
    EXPECT_EQ(curtain.Picker(), nullptr);
    ASSERT_NE(curtain.Shade(), nullptr);
    EXPECT_FALSE(curtain.Shade()->isVisible());
    EXPECT_EQ(curtain.Shade()->geometry(), QGuiApplication::primaryScreen()->geometry());
}

} // namespace
