// The capture toolbar window: its caption menu, the small view, the
// capture-to-new-page box and menu entry kept in step, its fixed size,
// and how closing it saves the state and ends the program.
#include "CaptureToolWnd.h"
#include "Preference.h"
#include "SnapperTestSupport.h"
#include "ToolCaption.h"
#include "ToolCaptionButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QLayout>
#include <QMenu>
#include <QTimer>

namespace
{

// Writes a separator as "-", so one comparison covers the entries, their order and their grouping.
QStringList MenuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST(CaptureToolWnd, TheCaptionCarriesTheMenuWithItsEntriesInOrder)
{
    SnapperSandbox sandbox;
    TestCaptureController controller;
    CCaptureToolWnd* window = controller.ToolWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Screen Snapper"));
    ASSERT_EQ(window->Captions().GetCount(), 1u);
    CToolCaption* caption = window->Captions()[0];
    EXPECT_EQ(caption->GetCaptionTitle(), QStringLiteral("Capture"));
    EXPECT_NE(caption->CloseButton(), nullptr);
    EXPECT_NE(caption->MinimizeButton(), nullptr);
    EXPECT_NE(caption->MenuButton(), nullptr);
    QMenu* menu = window->CreateCaptionMenu();
    // A second call returns the same menu and does not build another.
    EXPECT_EQ(menu, window->CreateCaptionMenu());
    EXPECT_EQ(MenuTexts(menu), (QStringList{"Minimize", "Close", "-", "Small View", "Save Pictures to New Page",
                                            "About Screen Snapper..."}));
    QList<int> data;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            data << action->data().toInt();
    // The numbers identify the entries and are not positions: Small View is 3 although it stands
    // before Save Pictures to New Page, which is 2.
    EXPECT_EQ(data, (QList<int>{0, 1, 3, 2, 4}));
    // A missing action has to be tolerated.
    window->OnMenuTrigger(nullptr);
}

TEST(CaptureToolWnd, TheNewPageBoxAndItsMenuEntryFollowEachOther)
{
    SnapperSandbox sandbox;
    TestCaptureController controller;
    CCaptureToolWnd* window = controller.ToolWindow();
    window->NewPageCheckBox()->setChecked(false);
    EXPECT_FALSE(window->NewPageAction()->isChecked());
    window->NewPageCheckBox()->setChecked(true);
    EXPECT_TRUE(window->NewPageAction()->isChecked());
    // Triggering a checkable action flips its mark, here from set to cleared, and the box has to
    // follow.
    window->NewPageAction()->trigger(); // clears its mark
    EXPECT_FALSE(window->NewPageCheckBox()->isChecked());
    EXPECT_FALSE(window->IsCaptureToNewPage());
}

TEST(CaptureToolWnd, ASavedSmallViewHidesTheBoxAndTheMenuEntryBringsItBackWithALargerWindow)
{
    SnapperSandbox sandbox;
    // Written before the controller is built, because the window takes its view from the saved
    // value at the start.
    WritePreferenceInt(PREFERENCE_SCOPE_USER, L"SmallView", L"iValue", 1);
    TestCaptureController controller;
    CCaptureToolWnd* window = controller.ToolWindow();
    // A child of a hidden window never counts as visible, so without this the check that the box
    // is hidden would pass in either view.
    window->show();
    EXPECT_TRUE(window->IsSmallView());
    EXPECT_FALSE(window->NewPageCheckBox()->isVisible());
    EXPECT_TRUE(window->SmallViewAction()->isChecked());
    const QSize small = window->size();
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), small);
    EXPECT_EQ(window->maximumSize(), small);

    window->SmallViewAction()->trigger();
    EXPECT_FALSE(window->IsSmallView());
    EXPECT_TRUE(window->NewPageCheckBox()->isVisible());
    EXPECT_GT(window->size().height(), small.height());
    EXPECT_EQ(window->size(), window->layout()->minimumSize());
    // The limits have to move with the view; the small view's maximum would otherwise hold the
    // window at its old height.
    EXPECT_EQ(window->maximumSize(), window->size());
}

// Runs a close of the window inside an event loop; the loop's exit code,
// or 42 when nothing ended it within the wait.
int CloseAndWait(CCaptureToolWnd* window, int waitMs)
{
    return RunEventLoop(waitMs, [window] { window->close(); });
}

TEST(CaptureToolWnd, ClosingSavesTheViewAndTheNewPageStateAndEndsTheProgram)
{
    SnapperSandbox sandbox;
    TestCaptureController controller;
    CCaptureToolWnd* window = controller.ToolWindow();
    window->show();
    window->SetIsCaptureToNewPage(false);
    window->SetSmallView(true);
    EXPECT_EQ(CloseAndWait(window, 2500), 0);
    // The fallbacks here, -1 and an empty text, differ from the expected values, so a value that
    // was never saved fails the test.
    EXPECT_EQ(GetPreferenceInt(PREFERENCE_SCOPE_USER, L"SmallView", L"iValue", -1, nullptr), 1);
    EXPECT_EQ(QString(GetPreferenceString(PREFERENCE_SCOPE_USER, L"CaptureToNewPage", L"Value", L"", nullptr)),
              QStringLiteral("false"));
}

TEST(CaptureToolWnd, ACommandLineRunEndsThreeSecondsAfterTheToolbarClosed)
{
    SnapperSandbox sandbox;
    TestCaptureController controller;
    controller.setMode(CCaptureController::COMMAND_LINE_MODE);
    CCaptureToolWnd* window = controller.ToolWindow();
    window->show();
    // The framework's close waits one second; the end comes three later.
    EXPECT_EQ(CloseAndWait(window, 2500), 42);
    QTimer* end = window->findChild<QTimer*>();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->isActive());
    EXPECT_EQ(end->interval(), 3000);
    // Nothing is done in this second loop: the timer, with about 1500 ms left, ends it well within
    // the 5000.
    EXPECT_EQ(RunEventLoop(5000, [] {}), 0);
}

} // namespace
