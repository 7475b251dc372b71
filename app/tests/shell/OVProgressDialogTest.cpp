#include "OVProgressDialog.h"
#include "WinTypes.h"

#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <vector>

namespace {

struct Step
{
    int value;
    QString label;
};

Step stateOf(const OVProgressDialog& progress)
{
    return Step{progress.progressWindow()->value(), progress.progressWindow()->labelText()};
}

// Presses Cancel as soon as the next report lets the events through.
void pressCancelSoon(const OVProgressDialog& progress)
{
    QPushButton* cancel = progress.progressWindow()->findChild<QPushButton*>();
    ASSERT_NE(nullptr, cancel);
    QTimer::singleShot(0, cancel, &QPushButton::click);
}

} // namespace

TEST(OVProgressDialogTest, SavingFourPagesMovesByQuarters)
{
    OVProgressDialog progress(nullptr, "Saving", 4, 0);
    EXPECT_EQ("Saving", progress.progressWindow()->windowTitle());
    EXPECT_EQ("Loading Page 1", progress.progressWindow()->labelText());
    EXPECT_EQ(0, progress.progressWindow()->minimum());
    EXPECT_EQ(100, progress.progressWindow()->maximum());
    EXPECT_EQ(1000, progress.progressWindow()->minimumDuration());

    const std::vector<std::pair<int, QString>> expected = {
        {25, "Saving page 2 of 4"}, {50, "Saving page 3 of 4"}, {75, "Saving page 4 of 4"}, {75, "Saving page 4 of 4"}};
    for (unsigned index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(S_OK, progress.OnPageFinished(index));
        EXPECT_EQ(expected[index].first, stateOf(progress).value) << index;
        EXPECT_EQ(expected[index].second, stateOf(progress).label) << index;
    }
    EXPECT_EQ(S_OK, progress.SetPos(100));
    progress.destroyWnd();
    EXPECT_FALSE(progress.progressWindow()->isVisible());
}

TEST(OVProgressDialogTest, SavingAttachmentsAfterThePages)
{
    OVProgressDialog progress(nullptr, "Saving", 2, 3);
    EXPECT_EQ(S_OK, progress.OnPageFinished(0));
    EXPECT_EQ(50, stateOf(progress).value);
    EXPECT_EQ(S_OK, progress.OnPageFinished(1));
    EXPECT_EQ(50, stateOf(progress).value);
    EXPECT_EQ("Saving attachment 1 of 3", stateOf(progress).label);

    int last = stateOf(progress).value;
    for (unsigned index = 1; index < 3; ++index) {
        EXPECT_EQ(S_OK, progress.OnAttachmentFinished(index));
        EXPECT_GT(stateOf(progress).value, last) << index;
        EXPECT_LT(stateOf(progress).value, 100) << index;
        EXPECT_EQ(QString("Saving attachment %1 of 3").arg(index + 1), stateOf(progress).label);
        last = stateOf(progress).value;
    }
    // The last one reaches the end and names no further attachment.
    EXPECT_EQ(S_OK, progress.OnAttachmentFinished(3));
    EXPECT_EQ("Saving attachment 3 of 3", progress.progressWindow()->labelText());
}

TEST(OVProgressDialogTest, SavingWithoutPagesDoesNotDivideByZero)
{
    OVProgressDialog progress(nullptr, "Saving", 0, 0);
    EXPECT_EQ(S_OK, progress.OnPageFinished(0));
    EXPECT_EQ(S_OK, progress.OnAttachmentFinished(0));
}

TEST(OVProgressDialogTest, LoadingIsABusyIndicatorThatNamesThePageRead)
{
    OVProgressDialog progress(nullptr);
    EXPECT_EQ("Loading Page 1", progress.progressWindow()->labelText());
    for (long position : {5L, 0L, 250L, -3L}) {
        EXPECT_EQ(S_OK, progress.SetPos(position));
        EXPECT_EQ(0, progress.progressWindow()->minimum());
        EXPECT_EQ(0, progress.progressWindow()->maximum());
    }
    EXPECT_EQ(S_OK, progress.OnPageFinished(2));
    EXPECT_EQ("Loading Page 3...", progress.progressWindow()->labelText());
    EXPECT_EQ(S_OK, progress.OnAttachmentFinished(1));
    EXPECT_EQ("Loading attachment 2", progress.progressWindow()->labelText());

    const Step before = stateOf(progress);
    EXPECT_EQ(S_OK, progress.OnPageConverted(7));
    progress.SetCaptionWhenConvertingPages();
    EXPECT_EQ(before.label, stateOf(progress).label);
    EXPECT_EQ(before.value, stateOf(progress).value);
}

TEST(OVProgressDialogTest, CancelStopsTheLoadAtTheNextReport)
{
    OVProgressDialog progress(nullptr);
    ILoadSaveProgressNotify* notify = &progress;
    // A loading loop as the document library runs it.
    unsigned stoppedAt = 0;
    for (unsigned page = 1; page <= 10; ++page) {
        if (page == 4)
            pressCancelSoon(progress);
        if (notify->OnPageFinished(page) == E_FAIL) {
            stoppedAt = page;
            break;
        }
    }
    EXPECT_EQ(4u, stoppedAt);
    EXPECT_EQ(E_FAIL, notify->SetPos(5));
    EXPECT_EQ(E_FAIL, notify->OnPageFinished(5));
}

TEST(OVProgressDialogTest, CancelStopsASave)
{
    OVProgressDialog progress(nullptr, "Saving", 5, 2);
    EXPECT_EQ(S_OK, progress.OnPageFinished(0));
    pressCancelSoon(progress);
    EXPECT_EQ(E_FAIL, progress.OnPageFinished(1));
    EXPECT_EQ(E_FAIL, progress.OnAttachmentFinished(1));
}
