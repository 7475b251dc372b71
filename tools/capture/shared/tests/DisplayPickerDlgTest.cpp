// The display picker: its fixed layout for one to four displays, the
// choice by click or by the all-displays tick, and that every showing
// left without OK reports a cancel.
#include "DisplayPickerDlg.h"

#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

namespace
{

// One row of the layout table: a display count and the geometry expected for it, in the dialog's
// own coordinates. The sizes of the tick box (100 by 40) and of the OK button (80 by 30) do not
// vary, so only their corners are kept here.
struct PickerLayoutCase
{
    int displays;
    QSize size;
    // For one display this is the first box itself.
    QRect lastBox;
    QPoint checkBox;
    QPoint okButton;
};

class PickerLayout : public ::testing::TestWithParam<PickerLayoutCase>
{
};

// The boxes are placed on the first paint.
void PaintOnce(CDisplayPickerDlg& dialog)
{
    // grab() renders the dialog straight away, so the paint that fills Boxes() has happened on
    // return, with no event loop running.
    dialog.show();
    dialog.grab();
}

TEST_P(PickerLayout, DialogBoxesAndButtonsStandWhereTheDisplayCountPutsThem)
{
    // Qt needs the application object before a widget is built, so this comes first in each test.
    EnsureApplication();
    const PickerLayoutCase& c = GetParam();
    QString prompt = "Which display?";
    CDisplayPickerDlg dialog(prompt, c.displays, nullptr);
    // Equal size, minimum and maximum mean the user cannot resize the dialog.
    EXPECT_EQ(dialog.size(), c.size);
    EXPECT_EQ(dialog.minimumSize(), c.size);
    EXPECT_EQ(dialog.maximumSize(), c.size);
    EXPECT_EQ(dialog.AllDisplaysCheckBox()->geometry(), QRect(c.checkBox, QSize(100, 40)));
    EXPECT_EQ(dialog.OkButton()->geometry(), QRect(c.okButton, QSize(80, 30)));
    PaintOnce(dialog);
    // Asserted, not expected: first() and last() below must not run on an empty list.
    ASSERT_EQ(dialog.Boxes().size(), c.displays);
    EXPECT_EQ(dialog.Boxes().first(), QRect(20, 60, 170, 130));
    EXPECT_EQ(dialog.Boxes().last(), c.lastBox);
}

// Boxes stand two to a row, 180 apart across and 140 apart down. The third display opens a second
// row at y = 60 + 140 = 200, and everything below moves by the same 140: height 270 to 410, tick
// box 200 to 340, OK button 230 to 370.
INSTANTIATE_TEST_SUITE_P(
    DisplayCounts, PickerLayout,
    ::testing::Values(PickerLayoutCase{1, {420, 270}, {20, 60, 170, 130}, {10, 200}, {330, 230}},
                      PickerLayoutCase{2, {420, 270}, {200, 60, 170, 130}, {10, 200}, {330, 230}},
                      PickerLayoutCase{3, {420, 410}, {20, 200, 170, 130}, {10, 340}, {330, 370}},
                      PickerLayoutCase{4, {420, 410}, {200, 200, 170, 130}, {10, 340}, {330, 370}}));

// Sends the press alone, with no release, so a choice must be made on the press.
void ClickAt(QWidget& widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, point, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

TEST(DisplayPicker, AClickedBoxIsTheDisplayThatOkReports)
{
    EnsureApplication();
    QString prompt = "Which display?";
    CDisplayPickerDlg dialog(prompt, 3, nullptr);
    PaintOnce(dialog);
    QSignalSpy chosen(&dialog, &CDisplayPickerDlg::ScreenNumber);
    QSignalSpy all(&dialog, &CDisplayPickerDlg::AllDisplays);
    QSignalSpy cancelled(&dialog, &CDisplayPickerDlg::CancelMonitorDlg);

    ClickAt(dialog, QPoint(30, 210));                       // box 3
    // The point lies inside box 2, so only the button can be the reason that the choice stays.
    ClickAt(dialog, QPoint(210, 70), Qt::RightButton);      // not a left click: ignored
    // Box 1 covers x 20 to 189 and box 2 begins at 200, which leaves 195 in the gap.
    ClickAt(dialog, QPoint(195, 70));                       // between the boxes: ignored
    // Displays count from 0, so box 3 is display 2.
    EXPECT_EQ(dialog.SelectedDisplay(), 2);
    dialog.OkButton()->click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().toInt(), 2);
    EXPECT_TRUE(all.isEmpty());
    EXPECT_TRUE(cancelled.isEmpty());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(DisplayPicker, OkWithoutAClickReportsTheDefaultScreen)
{
    EnsureApplication();
    QString prompt = "Which display?";
    CDisplayPickerDlg dialog(prompt, 2, nullptr);
    PaintOnce(dialog);
    QSignalSpy chosen(&dialog, &CDisplayPickerDlg::ScreenNumber);
    dialog.OkButton()->click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().toInt(), 0);
}

TEST(DisplayPicker, TheAllDisplaysTickWorksOnlyWhenOfferedAndThenOkReportsAllDisplays)
{
    EnsureApplication();
    QString prompt = "Which display?";
    CDisplayPickerDlg dialog(prompt, 2, nullptr);
    PaintOnce(dialog);
    EXPECT_FALSE(dialog.AllDisplaysCheckBox()->isEnabled());

    dialog.hide();
    dialog.ActivateAllDisplayOption();
    dialog.show();
    ASSERT_TRUE(dialog.AllDisplaysCheckBox()->isEnabled());
    QSignalSpy chosen(&dialog, &CDisplayPickerDlg::ScreenNumber);
    QSignalSpy all(&dialog, &CDisplayPickerDlg::AllDisplays);
    dialog.AllDisplaysCheckBox()->setChecked(true);
    dialog.OkButton()->click();
    // AllDisplays takes the place of ScreenNumber; a receiver gets one or the other, not both.
    EXPECT_EQ(all.size(), 1);
    EXPECT_TRUE(chosen.isEmpty());
}

TEST(DisplayPicker, TheAtlStringFormCountsTheDesktopsScreensAndTakesTheFlag)
{
    EnsureApplication();
    CAtlString prompt = L"Which display?";
    // The flag stands where the other form takes a count, and the tick is enabled without a call
    // to ActivateAllDisplayOption.
    CDisplayPickerDlg dialog(prompt, true, nullptr);
    dialog.show();
    EXPECT_TRUE(dialog.AllDisplaysCheckBox()->isEnabled());
    dialog.grab();
    EXPECT_EQ(dialog.Boxes().size(), QGuiApplication::screens().size());
}

// Sends one half of a keystroke, so that a test can tell what the press does from what the release
// does.
void Key(QWidget& widget, QEvent::Type type, int key)
{
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(DisplayPicker, EnterDoesNotPressOkAndReleasingEscapeCancelsEveryShowing)
{
    EnsureApplication();
    QString prompt = "Which display?";
    CDisplayPickerDlg dialog(prompt, 2, nullptr);
    PaintOnce(dialog);
    QSignalSpy chosen(&dialog, &CDisplayPickerDlg::ScreenNumber);
    QSignalSpy cancelled(&dialog, &CDisplayPickerDlg::CancelMonitorDlg);

    Key(dialog, QEvent::KeyPress, Qt::Key_Return);
    Key(dialog, QEvent::KeyRelease, Qt::Key_Return);
    // Escape is only pressed here; the dialog has to stay open until the release.
    Key(dialog, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(cancelled.isEmpty());

    // Confirmed once; the next showing left with Escape still cancels.
    dialog.OkButton()->click();
    EXPECT_EQ(chosen.size(), 1);
    dialog.show();
    Key(dialog, QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // One cancel in total shows both that OK sent none and that the second showing sent its own.
    EXPECT_EQ(cancelled.size(), 1);
}

} // namespace
