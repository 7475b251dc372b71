// The sound dialog: what it answers for OK, Cancel and Remove Sound, its
// refusal of a missing file, trying a sound through a fake player, the file
// chooser and the folder it remembers, and the view service that runs it.
#include "FoliosetSettings.h"
#include "ISoundPlayer.h"
#include "OVSoundDialog.h"
#include "WhiteBoardViewServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Acts on the first modal widget of the kind once it shows; a bounded wait.
template <typename Widget>
void whenModal(const std::function<void(Widget&)>& act)
{
    // Arm this before the call that blocks: exec() runs its own event loop, and that loop fires
    // the timer. whenModal() itself returns at once, so the order is whenModal() first, then
    // exec().
    auto* timer = new QTimer();
    // The count is shared through a pointer because the lambda outlives this function and its
    // const call operator could not change an int captured by value.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget());
        // Misses 1 to 499 wait for the next tick and the 500th gives up, about five seconds at 10
        // ms a tick. A modal widget of another kind casts to null and counts as a miss.
        if (!widget && ++*tries < 500)
            return;
        // Stopped before act runs, since act may spin an event loop of its own in which a live
        // timer would fire again. The timer is inside its own signal here, hence deleteLater() and
        // not delete. After giving up, act is not called.
        timer->stop();
        timer->deleteLater();
        if (widget)
            act(*widget);
    });
    timer->start(10);
}

QPushButton* button(QDialog& dialog, const char* name)
{
    // Gives null if no push button has that name; the tests use the result unchecked, so the names
    // must match the form's object names.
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
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a folder
        // or file that was not made.
        ASSERT_TRUE(folder.isValid());
        sound = folder.filePath(QStringLiteral("tone.mp3"));
        // The local QFile closes when SetUp ends, so tone.mp3 is on disk before the body starts.
        // It is the one file made here; names such as gone.mp3 therefore count as missing.
        QFile file(sound);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ID3");
    }

    // Each test gets a new fixture and so a new folder, which QTemporaryDir deletes with its
    // contents at the end.
    QTemporaryDir folder;
    QString sound;
};

TEST_F(SoundDialogTest, OkAnswersTheTypedFileAndTheLaunchChoice)
{
    OVSoundDialog dialog(QString(), true, false);
    EXPECT_FALSE(button(dialog, "OkPushButton")->isEnabled()) << "nothing named yet";
    EXPECT_FALSE(button(dialog, "PlayPushButton")->isEnabled());
    field(dialog)->setFocus();
    // Text put in with insert() makes the dialog enable its buttons. Tests that use setText() on
    // an empty dialog enable the button by hand instead.
    field(dialog)->insert(sound);
    EXPECT_TRUE(button(dialog, "OkPushButton")->isEnabled());
    dialog.findChild<QRadioButton*>(QStringLiteral("ObjectRadioButton"))->setChecked(true);
    whenModal<OVSoundDialog>([](OVSoundDialog& d) { button(d, "OkPushButton")->click(); });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_EQ(sound, dialog.soundFileName());
    // The dialog was opened with corner launch true, so false can only come from the radio button
    // chosen above.
    EXPECT_FALSE(dialog.cornerLaunchType());
}

TEST_F(SoundDialogTest, AMissingFileIsRefusedWithAWarning)
{
    OVSoundDialog dialog(QString(), true, false);
    field(dialog)->setText(folder.filePath(QStringLiteral("gone.mp3")));
    QString warned;
    // No prompts are replaced in this fixture, so a real message box opens and blocks inside
    // isFileNameValid() until it is accepted. That is also why capturing locals by reference
    // works: they are still alive when the lambda runs.
    whenModal<QMessageBox>([&](QMessageBox& box) {
        warned = box.text();
        box.accept();
    });
    EXPECT_FALSE(dialog.isFileNameValid());
    EXPECT_EQ(QStringLiteral("The specified sound file does not exist."), warned);
}

TEST_F(SoundDialogTest, CancelAndRemoveSound)
{
    // One row for each way out. keepsOld also gives the expected launch type: the Cancel row
    // expects the old sound and false, the Remove Sound row an empty name and true.
    const struct {
        const char* press;
        int result;
        bool keepsOld;
    } cases[] = {{"CancelPushButton", QDialog::Rejected, true}, {"RemoveSoundPushButton", QDialog::Accepted, false}};
    for (const auto& c : cases) {
        OVSoundDialog dialog(sound, false, false);
        EXPECT_EQ(sound, field(dialog)->text());
        EXPECT_FALSE(dialog.cornerLaunchType());
        // Name and launch type are both changed before the press, so Cancel has something to undo:
        // other.mp3 must go back to tone.mp3, and true to false.
        field(dialog)->setText(folder.filePath(QStringLiteral("other.mp3")));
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
    whenModal<OVSoundDialog>([this](OVSoundDialog& d) {
        field(d)->setText(sound);
        // click() does nothing on a disabled button, so OK is enabled by hand after setText().
        button(d, "OkPushButton")->setEnabled(true);
        button(d, "OkPushButton")->click();
    });
    const ViewSoundDialogAnswer answer = services.ExecSoundDialog(nullptr, CAtlString(), true, false);
    // The service answers 1 for OK and 0 for Cancel, the values of QDialog::Accepted and
    // QDialog::Rejected.
    EXPECT_EQ(1, answer.answer);
    EXPECT_EQ(CAtlString(sound), answer.fileName);
    EXPECT_TRUE(answer.cornerLaunch);

    whenModal<OVSoundDialog>([](OVSoundDialog& d) { button(d, "CancelPushButton")->click(); });
    EXPECT_EQ(0, services.ExecSoundDialog(nullptr, CAtlString(sound), false, false).answer);
}

// --- Trying a sound, choosing a file ----------------------------------------

// What the dialog did with the desktop: players made (and whether they are
// still alive), files asked for, warnings shown.
struct Desktop {
    // Holds a reference to the Desktop and no state of its own, so a test ends the sound of a
    // living player by setting desktop.playing to false.
    struct Player : ISoundPlayer {
        explicit Player(Desktop& desktop) : desktop(desktop) {}
        bool IsPlaying() override { return desktop.playing; }
        bool IsPaused() override { return false; }
        void Play() override { ++desktop.plays; }
        void Pause() override {}
        void Stop() override {}
        bool CheckSound(const COrvelFilePath&) override { return false; }
        Desktop& desktop;
    };

    // Installs prompts that apply to the dialog class, not to one dialog. The lambdas capture
    // this, so the Desktop must stay at its address and outlive the dialogs that use them.
    Desktop()
    {
        OVSoundDialog::Prompts prompts;
        prompts.makePlayer = [this](const QString& file) {
            madeFor << file;
            auto made = std::make_shared<Player>(*this);
            // Kept as a weak pointer so that the test does not hold the player alive; once the
            // dialog lets go of it, playerAlive() turns false.
            player = made;
            return made;
        };
        prompts.chooseFile = [this](QWidget*, const QString& caption, const QString& folder, const QString& filter) {
            asked << QStringList{caption, folder, filter};
            // Read when the chooser is asked for, so a test sets answer just before pressing
            // Browse. An empty answer means the chooser was cancelled.
            return answer;
        };
        prompts.warn = [this](QWidget*, const QString& title, const QString& text) { warnings << title + "|" + text; };
        OVSoundDialog::setPromptsForTesting(prompts);
    }
    // Default prompts go back in, because the lambdas would otherwise point to a dead Desktop in
    // later tests. The plain SoundDialogTest cases also count on the real message box.
    ~Desktop() { OVSoundDialog::setPromptsForTesting(OVSoundDialog::Prompts()); }

    bool playerAlive() const { return !player.expired(); }

    // True from the start, so a sound once begun runs until the test ends it.
    bool playing = true;
    int plays = 0;
    QStringList madeFor;
    std::weak_ptr<ISoundPlayer> player;
    QString answer;
    QList<QStringList> asked;
    QStringList warnings;
};

void poll(OVSoundDialog& dialog)
{
    // The slot is looked up by name at run time, so renaming it still compiles here. On the same
    // thread the call is direct, and its effects can be checked as soon as it returns.
    QMetaObject::invokeMethod(&dialog, "slotStopSoundPlayer");
}

class SoundDialogPlayTest : public SoundDialogTest
{
protected:
    void SetUp() override
    {
        SoundDialogTest::SetUp();
        // QSettings outlasts the process, so the key is removed before the test as well as after
        // it; a folder left by an interrupted run would spoil the check for the home folder.
        QSettings().remove(FoliosetSettings::LastQVTBrowsedDirKey);
    }
    void TearDown() override { QSettings().remove(FoliosetSettings::LastQVTBrowsedDirKey); }

    // As a fixture member it is built before SetUp and destroyed after the body, so it outlives
    // the dialogs that are local to a test.
    Desktop desktop;
};

TEST_F(SoundDialogPlayTest, PlayTriesTheSoundAndASecondPressStopsIt)
{
    OVSoundDialog dialog(sound, true, false);
    QPushButton* play = button(dialog, "PlayPushButton");
    ASSERT_TRUE(play->isEnabled());
    EXPECT_EQ(QStringLiteral("Play"), play->text());
    play->click();
    EXPECT_EQ(QStringList{sound}, desktop.madeFor);
    EXPECT_EQ(1, desktop.plays);
    EXPECT_EQ(QStringLiteral("Stop"), play->text());

    // Still playing: the poll leaves it alone.
    poll(dialog);
    EXPECT_TRUE(desktop.playerAlive());
    EXPECT_EQ(QStringLiteral("Stop"), play->text());

    play->click();
    EXPECT_FALSE(desktop.playerAlive()) << "releasing the player stops the sound";
    EXPECT_EQ(QStringLiteral("Play"), play->text());
    EXPECT_EQ(1, desktop.madeFor.size()) << "stopping makes no new player";
}

TEST_F(SoundDialogPlayTest, ASoundThatEndsGivesThePlayButtonBack)
{
    OVSoundDialog dialog(sound, true, false);
    button(dialog, "PlayPushButton")->click();
    desktop.playing = false;
    poll(dialog);
    EXPECT_FALSE(desktop.playerAlive());
    EXPECT_EQ(QStringLiteral("Play"), button(dialog, "PlayPushButton")->text());
    // The next press plays again.
    button(dialog, "PlayPushButton")->click();
    // One entry for each started sound: the press after the end makes a new player and does not
    // reuse the first.
    EXPECT_EQ(2, desktop.madeFor.size());
}

TEST_F(SoundDialogPlayTest, TheRepeatingPollNoticesTheEndOfTheSound)
{
    OVSoundDialog dialog(sound, true, false);
    button(dialog, "PlayPushButton")->click();
    desktop.playing = false;
    QEventLoop loop;
    QTimer check;
    // poll() is not called here: the dialog's own timer has to find the end of the sound. It needs
    // a running event loop, and as the dialog is not executed, the test supplies one and looks
    // every 20 ms whether the player is gone.
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (!desktop.playerAlive())
            loop.quit();
    });
    check.start(20);
    // An upper bound: if the player is never released, the loop ends after 20 seconds and the
    // check below fails instead of the test hanging.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(desktop.playerAlive());
    EXPECT_EQ(QStringLiteral("Play"), button(dialog, "PlayPushButton")->text());
}

TEST_F(SoundDialogPlayTest, PlayingAMissingFileWarnsAndMakesNoPlayer)
{
    OVSoundDialog dialog(QString(), true, false);
    const QString missing = folder.filePath(QStringLiteral("gone.mp3"));
    field(dialog)->setText(missing);
    button(dialog, "PlayPushButton")->setEnabled(true);
    button(dialog, "PlayPushButton")->click();
    EXPECT_TRUE(desktop.madeFor.isEmpty());
    ASSERT_EQ(1, desktop.warnings.size());
    // Each entry is title, bar, text. Matching from the bar on checks the whole text and leaves
    // the title open.
    EXPECT_TRUE(desktop.warnings.at(0).endsWith(QStringLiteral("|The specified sound file does not exist.")));
    EXPECT_EQ(QStringLiteral("Play"), button(dialog, "PlayPushButton")->text());

    // OK refuses it the same way and the dialog stays open.
    dialog.show();
    button(dialog, "OkPushButton")->setEnabled(true);
    button(dialog, "OkPushButton")->click();
    // The list still holds the warning from Play, so OK's own makes two. The dialog was opened
    // with show(), which does not block, so isVisible() tells whether OK closed it.
    EXPECT_EQ(2, desktop.warnings.size());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(missing, dialog.soundFileName());
}

TEST_F(SoundDialogPlayTest, ClosingTheDialogStopsTheSoundBeingTried)
{
    {
        OVSoundDialog dialog(sound, true, false);
        button(dialog, "PlayPushButton")->click();
        // Needed for the check after the block: a weak pointer that was never set counts as
        // expired too, and would pass without any player.
        ASSERT_TRUE(desktop.playerAlive());
    }
    EXPECT_FALSE(desktop.playerAlive());
}

TEST_F(SoundDialogPlayTest, OpenedWithoutASoundOnlyPlayAndOkWait)
{
    // The third argument changes nothing.
    for (bool flag : {false, true}) {
        OVSoundDialog dialog(QString(), false, flag);
        EXPECT_FALSE(dialog.cornerLaunchType());
        const struct {
            const char* name;
            bool enabled;
        } buttons[] = {{"PlayPushButton", false},  {"OkPushButton", false},   {"RemoveSoundPushButton", true},
                       {"CancelPushButton", true}, {"BrowsePushButton", true}, {"HelpPushButton", true}};
        for (const auto& b : buttons)
            EXPECT_EQ(b.enabled, button(dialog, b.name)->isEnabled()) << b.name << " flag " << flag;
        // Typing a name enables them; emptying the field disables them again.
        field(dialog)->setFocus();
        // One letter is enough, because the buttons follow whether the field is empty; the file
        // itself is checked when Play or OK is pressed. The single backspace below empties the
        // field again.
        field(dialog)->insert(QStringLiteral("x"));
        EXPECT_TRUE(button(dialog, "PlayPushButton")->isEnabled());
        EXPECT_TRUE(button(dialog, "OkPushButton")->isEnabled());
        field(dialog)->backspace();
        EXPECT_FALSE(button(dialog, "PlayPushButton")->isEnabled());
        EXPECT_FALSE(button(dialog, "OkPushButton")->isEnabled());
    }
}

TEST_F(SoundDialogPlayTest, BrowseStartsInTheLastFolderAndRemembersTheNewOne)
{
    OVSoundDialog dialog(QString(), true, false);
    desktop.answer = sound;
    button(dialog, "BrowsePushButton")->click();
    ASSERT_EQ(1, desktop.asked.size());
    // The inner index follows the order in which Desktop stores a request: 0 caption, 1 folder, 2
    // filter.
    EXPECT_EQ(QStringLiteral("Insert File"), desktop.asked.at(0).at(0));
    EXPECT_EQ(QDir::homePath(), desktop.asked.at(0).at(1)) << "without a folder kept, the home folder";
    const QString filter = desktop.asked.at(0).at(2);
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Sound File (*.mp3"))) << filter.toStdString();
    EXPECT_TRUE(filter.endsWith(QStringLiteral(";;All Files (*)"))) << filter.toStdString();

    EXPECT_EQ(sound, field(dialog)->text());
    EXPECT_EQ(sound, dialog.soundFileName());
    EXPECT_TRUE(button(dialog, "OkPushButton")->isEnabled());
    EXPECT_TRUE(button(dialog, "PlayPushButton")->isEnabled());
    // The folder alone is kept, without the file name: choosing tone.mp3 in the temporary folder
    // stores the folder's path.
    EXPECT_EQ(folder.path(), QSettings().value(FoliosetSettings::LastQVTBrowsedDirKey).toString());

    // The next browse starts there.
    button(dialog, "BrowsePushButton")->click();
    EXPECT_EQ(folder.path(), desktop.asked.at(1).at(1));
}

TEST_F(SoundDialogPlayTest, CancellingTheFileChooserChangesNothing)
{
    OVSoundDialog dialog(sound, true, false);
    // Written after the dialog was built and still used below, so the folder is read when Browse
    // is pressed and not when the dialog opens.
    QSettings().setValue(FoliosetSettings::LastQVTBrowsedDirKey, QStringLiteral("/kept/folder"));
    desktop.answer.clear();
    button(dialog, "BrowsePushButton")->click();
    ASSERT_EQ(1, desktop.asked.size());
    EXPECT_EQ(QStringLiteral("/kept/folder"), desktop.asked.at(0).at(1));
    EXPECT_EQ(sound, field(dialog)->text());
    EXPECT_EQ(sound, dialog.soundFileName());
    EXPECT_EQ(QStringLiteral("/kept/folder"), QSettings().value(FoliosetSettings::LastQVTBrowsedDirKey).toString());
}

TEST_F(SoundDialogPlayTest, CancelAfterBrowsingAnswersWhatTheDialogWasOpenedWith)
{
    const QString other = folder.filePath(QStringLiteral("other.mp3"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(other).open(QIODevice::WriteOnly);
    OVSoundDialog dialog(sound, false, false);
    desktop.answer = other;
    button(dialog, "BrowsePushButton")->click();
    dialog.findChild<QRadioButton*>(QStringLiteral("CornerRadioButton"))->setChecked(true);
    // The browsed file is already the dialog's answer here, which proves that Cancel really puts
    // the old one back.
    ASSERT_EQ(other, dialog.soundFileName());
    whenModal<OVSoundDialog>([](OVSoundDialog& d) { button(d, "CancelPushButton")->click(); });
    EXPECT_EQ(QDialog::Rejected, dialog.exec());
    EXPECT_EQ(sound, dialog.soundFileName());
    EXPECT_FALSE(dialog.cornerLaunchType());
}

TEST_F(SoundDialogPlayTest, RemoveSoundWithAMissingFileTypedStillAccepts)
{
    OVSoundDialog dialog(sound, false, false);
    field(dialog)->setText(folder.filePath(QStringLiteral("gone.mp3")));
    whenModal<OVSoundDialog>([](OVSoundDialog& d) { button(d, "RemoveSoundPushButton")->click(); });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    // The typed file does not exist, yet nothing is warned about: Remove Sound accepts without the
    // file check that OK makes.
    EXPECT_TRUE(desktop.warnings.isEmpty());
    EXPECT_TRUE(dialog.soundFileName().isEmpty());
    EXPECT_TRUE(dialog.cornerLaunchType());
}

TEST_F(SoundDialogPlayTest, TheFormsTextsAndTitle)
{
    OVSoundDialog dialog(QString(), true, false);
    EXPECT_EQ(QStringLiteral("Insert Sound"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("Sound to play:"), dialog.findChild<QLabel*>(QStringLiteral("label_2"))->text());
    EXPECT_EQ(QStringLiteral("Launch by clicking:"), dialog.findChild<QLabel*>(QStringLiteral("label"))->text());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("CornerRadioButton"))->isChecked());
    EXPECT_EQ(QStringLiteral("Ok"), button(dialog, "OkPushButton")->text());
    EXPECT_EQ(QStringLiteral("Remove Sound"), button(dialog, "RemoveSoundPushButton")->text());
}

} // namespace
