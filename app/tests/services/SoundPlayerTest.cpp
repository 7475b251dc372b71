// The sound player: its own paused flag, the unasked pause that becomes a
// stop, and the file it answers for. Playback itself needs a Phonon back
// end; those tests skip without one.
#include "AppTestEnvironment.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "SoundPlayer.h"
#include "WhiteBoardView.h"
#include "IFoliosetDocument.h"

#include <gtest/gtest.h>

#include <phonon/backendcapabilities.h>
#include <phonon/mediaobject.h>

#include <QApplication>
#include <QDataStream>
#include <QMessageBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// Runs the event loop for the time given, answering every message box that
// shows with OK; the texts of the boxes, in order.
QStringList answerMessagesFor(int milliseconds)
{
    QStringList texts;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            box->accept();
        }
    });
    poll.start(10);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return texts;
}

bool haveBackend()
{
    return !Phonon::BackendCapabilities::availableMimeTypes().isEmpty();
}

} // namespace

TEST(SoundPlayer, PausedOnlyBetweenPauseAndPlayOrStop)
{
    QString file = QStringLiteral("/nowhere/sound.mp3");
    CSoundPlayer player(file);
    EXPECT_FALSE(player.IsPaused());
    player.Pause();
    EXPECT_TRUE(player.IsPaused());
    // Whatever Phonon does meanwhile, a paused player does not play.
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    EXPECT_FALSE(player.IsPaused());
    player.Pause();
    player.Stop();
    EXPECT_FALSE(player.IsPaused());
}

TEST(SoundPlayer, OnlyAnUnaskedPauseFromPlayingBecomesAStop)
{
    QString file = QStringLiteral("/nowhere/sound.mp3");
    CSoundPlayer player(file);
    player.Pause();
    // The player's own pause stays a pause.
    player.stateChanged(Phonon::PausedState, Phonon::PlayingState);
    EXPECT_TRUE(player.IsPaused());

    player.Play();
    player.stateChanged(Phonon::PausedState, Phonon::BufferingState);
    EXPECT_FALSE(player.IsPaused());
    player.stateChanged(Phonon::PausedState, Phonon::PlayingState);
    EXPECT_FALSE(player.IsPaused());
    EXPECT_NE(Phonon::PlayingState, player.mediaObject()->state());
}

// Without a back end Play cannot start; with one, Phonon reports an error
// for the missing file. Either way the teacher is told, once per Play.
TEST(SoundPlayer, ASoundThatCannotPlaySaysSoOncePerPlay)
{
    const struct {
        const char* what;
        bool fromPlay;
        std::function<void(CSoundPlayer&)> start;
    } cases[] = {
        {"Play", true, [](CSoundPlayer& player) { player.Play(); }},
        {"Phonon's error", false,
         [](CSoundPlayer& player) {
             player.stateChanged(Phonon::ErrorState, Phonon::LoadingState);
             player.stateChanged(Phonon::ErrorState, Phonon::LoadingState);
         }},
    };
    for (const auto& c : cases) {
        QString file = QStringLiteral("/nowhere/tone.mp3");
        CSoundPlayer player(file);
        c.start(player);
        const QStringList shown = answerMessagesFor(haveBackend() ? 3000 : 300);
        ASSERT_EQ(shown.size(), 1) << c.what << ": " << shown.join(" | ").toStdString();
        EXPECT_TRUE(shown[0].contains(QStringLiteral("\"tone.mp3\" cannot be played"))) << shown[0].toStdString();
        // Without a back end, Play says what is missing.
        if (c.fromPlay && !haveBackend()) {
            EXPECT_TRUE(shown[0].contains(QStringLiteral("Phonon back end"))) << shown[0].toStdString();
        }
    }
    // A second Play tells again.
    QString file = QStringLiteral("/nowhere/tone.mp3");
    CSoundPlayer player(file);
    player.Play();
    EXPECT_EQ(answerMessagesFor(haveBackend() ? 3000 : 300).size(), 1);
    player.Play();
    EXPECT_EQ(answerMessagesFor(haveBackend() ? 3000 : 300).size(), 1);
}

TEST(SoundPlayer, APlayerGoneBeforeItsMessageShowsNothing)
{
    {
        QString file = QStringLiteral("/nowhere/tone.mp3");
        CSoundPlayer player(file);
        player.stateChanged(Phonon::ErrorState, Phonon::LoadingState);
    }
    EXPECT_TRUE(answerMessagesFor(200).isEmpty());
}

TEST(SoundPlayer, AnswersForItsOwnFileExactlyAlsoWhenTheNameIsNotAscii)
{
    const COrvelFilePath path(CAtlString(QStringLiteral("/sounds/Grüße ♪.wav")));
    QString file = CSoundPlayer::fileNameFor(path);
    EXPECT_EQ(QStringLiteral("/sounds/Grüße ♪.wav"), file);
    CSoundPlayer player(file);
    EXPECT_TRUE(player.CheckSound(path));
    EXPECT_FALSE(player.CheckSound(COrvelFilePath(CAtlString(QStringLiteral("/sounds/grüße ♪.wav")))));
    EXPECT_FALSE(player.CheckSound(COrvelFilePath(CAtlString(QStringLiteral("/sounds/Grüße ♪.WAV")))));
}

TEST(SoundPlayer, PlayingToTheEndLeavesThePlayerIdle)
{
    // A silent output: the GStreamer back end's own test sink, so that no
    // sound card is needed (the back end reads it when it makes an output).
    qputenv("PHONON_GST_AUDIOSINK", "fake");
    if (!haveBackend())
        GTEST_SKIP() << "no Phonon back end";
    // A twentieth of a second of silence, 8 kHz mono 8-bit.
    QTemporaryDir folder;
    QString file = folder.path() + "/silence.wav";
    QByteArray samples(400, char(0x80));
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), samples.size());
    QFile sound(file);
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.write(wave);
    sound.close();

    CSoundPlayer player(file);
    QEventLoop loop;
    bool ended = false;
    QObject::connect(player.mediaObject(), &Phonon::MediaObject::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    // Bounded only so that a sound that never ends fails instead of hanging.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    player.Play();
    loop.exec();
    EXPECT_TRUE(ended) << "the sound did not play to its end";
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPaused());
}

TEST(SoundPlayer, ViewMakesPlayersThatAnswerForTheirPath)
{
    AppTestEnvironment::resetForNewWindow();
    const OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    CMainWindow window(nullptr, args);
    auto* view = static_cast<CWhiteBoardView*>(window.whiteboardView());
    ASSERT_TRUE(view->currentContext()->m_pDocument);
    const QString folder =
        QString(view->currentContext()->m_pDocument->GetWorkingDirectory().GetDirectoryPathString());
    const QString name = folder + QStringLiteral("/Ünïcode.wav");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const COrvelFilePath path{CAtlString(name)};
    boost::shared_ptr<ISoundPlayer> player = view->CreateSoundPlayer(path);
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->CheckSound(path));
}

// A document names its sounds itself: a path that leads out of its working
// folder, directly or through "..", plays nothing.
TEST(SoundPlayer, ViewPlaysOnlyFilesOfTheDocumentsWorkingFolder)
{
    AppTestEnvironment::resetForNewWindow();
    const OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    CMainWindow window(nullptr, args);
    auto* view = static_cast<CWhiteBoardView*>(window.whiteboardView());
    ASSERT_TRUE(view->currentContext()->m_pDocument);
    const QString folder =
        QString(view->currentContext()->m_pDocument->GetWorkingDirectory().GetDirectoryPathString());
    QTemporaryDir outside;
    const QString stray = outside.path() + QStringLiteral("/stray.wav");
    QFile file(stray);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString climbing = folder + QStringLiteral("/../") + QDir(folder).relativeFilePath(stray);
    for (const QString& name : {stray, climbing, folder + QStringLiteral("/missing.wav")})
        EXPECT_FALSE(view->CreateSoundPlayer(COrvelFilePath{CAtlString(name)})) << name.toStdString();
}
