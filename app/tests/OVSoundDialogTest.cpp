// The sound dialog: what it answers for OK, Cancel and Remove Sound, its
// refusal of a missing file, and the view service that runs it.
#include "OVSoundDialog.h"
#include "WhiteBoardViewServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Acts on the first modal widget of the kind once it shows; a bounded wait.
template <typename Widget>
void whenModal(const std::function<void(Widget&)>& act)
{
    // The timer has to be armed before the call that opens the dialog: it ticks inside that
    // dialog's own event loop, while the test itself is held in exec().
    auto* timer = new QTimer();
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget());
        // Only ticks that find no such widget are counted. At 10 ms each, the 500th gives up after
        // about five seconds and stops without calling act.
        if (!widget && ++*tries < 500)
            return;
        // Stopped before act runs, so that a loop opened by act cannot tick it again. deleteLater
        // keeps the timer alive until its own signal has returned.
        timer->stop();
        timer->deleteLater();
        if (widget)
            act(*widget);
    });
    timer->start(10);
}

QPushButton* button(QDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

QLineEdit* field(QDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("SoundLineEdit"));
}

class SoundDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        sound = folder.filePath(QStringLiteral("tone.mp3"));
        // The local QFile closes at the end of SetUp, which puts the bytes on disk before a test
        // names the file to a dialog.
        QFile file(sound);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ID3");
    }

    // Each test has a folder of its own, removed with the fixture. It holds only tone.mp3, so
    // gone.mp3 is sure to be missing.
    QTemporaryDir folder;
    QString sound;
};

TEST_F(SoundDialogTest, OkAnswersTheTypedFileAndTheLaunchChoice)
{
    OVSoundDialog dialog(QString(), true, false);
    EXPECT_FALSE(button(dialog, "OkPushButton")->isEnabled()) << "nothing named yet";
    EXPECT_FALSE(button(dialog, "PlayPushButton")->isEnabled());
    field(dialog)->setFocus();
    // insert puts the text in at the cursor, as typing does, where setText would replace the whole
    // content.
    field(dialog)->insert(sound);
    EXPECT_TRUE(button(dialog, "OkPushButton")->isEnabled());
    // The dialog was opened with corner launch true, so the false read at the end has to come from
    // this choice.
    dialog.findChild<QRadioButton*>(QStringLiteral("ObjectRadioButton"))->setChecked(true);
    whenModal<OVSoundDialog>([](OVSoundDialog& d) { button(d, "OkPushButton")->click(); });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_EQ(sound, dialog.soundFileName());
    EXPECT_FALSE(dialog.cornerLaunchType());
}

TEST_F(SoundDialogTest, AMissingFileIsRefusedWithAWarning)
{
    OVSoundDialog dialog(QString(), true, false);
    field(dialog)->setText(folder.filePath(QStringLiteral("gone.mp3")));
    QString warned;
    // The warning holds up isFileNameValid() until it is closed, so the box is accepted from the
    // timer and its text is copied while it still exists.
    whenModal<QMessageBox>([&](QMessageBox& box) {
        warned = box.text();
        box.accept();
    });
    EXPECT_FALSE(dialog.isFileNameValid());
    EXPECT_EQ(QStringLiteral("The specified sound file does not exist."), warned);
}

TEST_F(SoundDialogTest, CancelAndRemoveSound)
{
    const struct {
        const char* press;
        int result;
        bool keepsOld;
    } cases[] = {{"CancelPushButton", QDialog::Rejected, true}, {"RemoveSoundPushButton", QDialog::Accepted, false}};
    for (const auto& c : cases) {
        OVSoundDialog dialog(sound, false, false);
        EXPECT_EQ(sound, field(dialog)->text());
        EXPECT_FALSE(dialog.cornerLaunchType());
        field(dialog)->setText(folder.filePath(QStringLiteral("other.mp3")));
        // Both answers now differ from what the dialog was opened with (tone.mp3 and false), so a
        // Cancel that kept the edits would show.
        dialog.updateLaunchType(true);
        const char* press = c.press;
        whenModal<OVSoundDialog>([press](OVSoundDialog& d) { button(d, press)->click(); });
        EXPECT_EQ(c.result, dialog.exec()) << c.press;
        // Cancel gives back what it was opened with; Remove Sound an empty
        // name started from the corner icon.
        EXPECT_EQ(c.keepsOld ? sound : QString(), dialog.soundFileName()) << c.press;
        EXPECT_EQ(!c.keepsOld, dialog.cornerLaunchType()) << c.press;
    }
}

TEST_F(SoundDialogTest, TheViewServiceRunsTheDialogAndReadsItsAnswer)
{
    CWhiteBoardViewServices services;
    // The service makes its dialog itself, so the test can reach it only as the active modal
    // widget.
    whenModal<OVSoundDialog>([this](OVSoundDialog& d) {
        field(d)->setText(sound);
        // A click on a disabled button does nothing and would leave the dialog open, so the test
        // enables OK itself and does not count on setText for it.
        button(d, "OkPushButton")->setEnabled(true);
        button(d, "OkPushButton")->click();
    });
    const ViewSoundDialogAnswer answer = services.ExecSoundDialog(nullptr, CAtlString(), true, false);
    EXPECT_EQ(1, answer.answer);
    EXPECT_EQ(CAtlString(sound), answer.fileName);
    EXPECT_TRUE(answer.cornerLaunch);

    whenModal<OVSoundDialog>([](OVSoundDialog& d) { button(d, "CancelPushButton")->click(); });
    EXPECT_EQ(0, services.ExecSoundDialog(nullptr, CAtlString(sound), false, false).answer);
}

} // namespace
