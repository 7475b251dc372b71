// The sound player: its own paused flag, the unasked pause that becomes a
// stop, and the file it answers for. Playback itself needs a Phonon back
// end; those tests skip without one.
#include "AppTestEnvironment.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "SoundPlayer.h"
#include "WhiteBoardView.h"
#include "IFoliosetDocument.h"
#include "AnnProp.h"
#include "AnnotationKinds.h"
#include "ExternalDataFactory.h"
#include "FoliosetContext.h"
#include "INotePageModel.h"
#include "FontInfoProp.h"
#include "TextSpansLinux.h"
#include "INotePageController.h"
#include "IAnnotation4Table.h"
#include "ITempFileManager.h"
#include "IWhiteboardPage3.h"
#include "OVAppInfo.h"
#include "OVSoundDialog.h"

#include <gtest/gtest.h>

#include <phonon/backendcapabilities.h>
#include <phonon/mediaobject.h>

#include <QApplication>
#include <QDataStream>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QMessageBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// Runs the event loop for the time given, or until done says so, answering
// every message box that shows with OK; the texts of the boxes, in order.
QStringList answerMessagesFor(int milliseconds, const std::function<bool()>& done = {})
{
    QStringList texts;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&texts, &loop, &done] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            box->accept();
        }
        if (done && done())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return texts;
}

// The player's wait for a sound to start, shortened for one test.
struct ShortStart {
    explicit ShortStart(int milliseconds) { CSoundPlayer::setStartTimeoutForTesting(milliseconds); }
    ~ShortStart() { CSoundPlayer::setStartTimeoutForTesting(10000); }
};

bool haveBackend()
{
    return !Phonon::BackendCapabilities::availableMimeTypes().isEmpty();
}

// Silence, 8 kHz mono 8-bit, of the given number of samples.
bool writeSilentWave(const QString& file, int samples)
{
    QByteArray data(samples, char(0x80));
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + data.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << quint32(data.size());
    out.writeRawData(data.constData(), data.size());
    QFile sound(file);
    return sound.open(QIODevice::WriteOnly) && sound.write(wave) == wave.size();
}

// The players alive now: each is a window of its own, never shown.
QList<CSoundPlayer*> livePlayers()
{
    QList<CSoundPlayer*> players;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* player = qobject_cast<CSoundPlayer*>(widget))
            players << player;
    return players;
}

// A main window as a start without the welcome program opens it, shown at
// a size where the page's objects are in view.
struct ShownMainWindow {
    ShownMainWindow() : window(nullptr, freshStart())
    {
        window.resize(920, 615);
        window.show();
    }
    CWhiteBoardView* view() { return static_cast<CWhiteBoardView*>(window.whiteboardView()); }

    static OVCommandArgs freshStart()
    {
        AppTestEnvironment::resetForNewWindow();
        return AppTestEnvironment::quietStartArguments();
    }
    CMainWindow window;
};

// The view's point at the middle of a rectangle of the page.
QPoint viewCentre(const RectF& rect, float zoom)
{
    return QPoint(int((rect.X + rect.Width / 2) * zoom), int((rect.Y + rect.Height / 2) * zoom));
}

// A click by the view's far corner, where nothing lies: the object just put
// on the page, selected, lets go.
void clickBeside(CWhiteBoardView* view)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(view->viewport()->width() - 20, view->viewport()->height() - 20));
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

// A file that the back end cannot decode: GStreamer's back end ends quietly
// in its stopped state, with no error. The player counts as playing while
// the sound may still start, then stops trying and says so, once.
TEST(SoundPlayer, ASoundThatNeverStartsSaysSoOnceAndStopsCountingAsPlaying)
{
    qputenv("PHONON_GST_AUDIOSINK", "fake");
    if (!haveBackend())
        GTEST_SKIP() << "no Phonon back end";
    QTemporaryDir folder;
    QString file = folder.path() + "/notasound.mp3";
    QFile junk(file);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray("This is a page of text, not a sound.\n").repeated(200));
    junk.close();

    ShortStart shortStart(1500);
    CSoundPlayer player(file);
    player.Play();
    EXPECT_TRUE(player.IsPlaying()) << "dropped before it could start";
    const QStringList shown = answerMessagesFor(4000);
    ASSERT_EQ(1, shown.size()) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("\"notasound.mp3\" cannot be played"))) << shown[0].toStdString();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPaused());
}

// A sound that lasts longer than the player waits for it to start: from
// when the back end says it plays, it counts as started, and it plays to its
// end with nothing said.
TEST(SoundPlayer, ASoundLongerThanTheStartWaitPlaysToItsEndWithoutAMessage)
{
    qputenv("PHONON_GST_AUDIOSINK", "fake");
    if (!haveBackend())
        GTEST_SKIP() << "no Phonon back end";
    QTemporaryDir folder;
    QString file = folder.path() + "/long.wav";
    ASSERT_TRUE(writeSilentWave(file, 8000 * 2));
    ShortStart shortStart(400);
    CSoundPlayer player(file);
    bool ended = false;
    QObject::connect(player.mediaObject(), &Phonon::MediaObject::finished, [&ended] { ended = true; });
    player.Play();
    // Bounded only so that a sound that never ends fails instead of hanging.
    const QStringList shown = answerMessagesFor(20000, [&ended] { return ended; });
    EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
    EXPECT_TRUE(ended) << "the sound did not play to its end";
    EXPECT_FALSE(player.IsPlaying());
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
    // A twentieth of a second of silence.
    QTemporaryDir folder;
    QString file = folder.path() + "/silence.wav";
    ASSERT_TRUE(writeSilentWave(file, 400));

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
    const QString inside = folder + QStringLiteral("/sounds");
    ASSERT_TRUE(QDir().mkpath(inside));
    const QString climbingFromInside = inside + QStringLiteral("/../../") + QDir(folder).relativeFilePath(stray);
    for (const QString& name : {stray, climbing, climbingFromInside, folder + QStringLiteral("/missing.wav"),
                                QStringLiteral("/etc/passwd"), QStringLiteral("../../secret.wav"),
                                QStringLiteral("\\\\server\\share\\x.wav")})
        EXPECT_FALSE(view->CreateSoundPlayer(COrvelFilePath{CAtlString(name)})) << name.toStdString();
}

// The teacher's way: Insert > Sound... with nothing selected and the file
// chosen in the sound dialog puts a sound object on the page (a WAV goes
// through the media converter, ffmpeg, into an MP3 of the lesson's working
// folder), and a click on the object plays it, once, to its end. The
// output is the back end's silent test sink; the decoding is real.
TEST(SoundPlayer, ASoundInsertedOnThePagePlaysToItsEndWhenItsObjectIsClicked)
{
    qputenv("PHONON_GST_AUDIOSINK", "fake");
    if (!haveBackend())
        GTEST_SKIP() << "no Phonon back end";
    const QString ffmpeg = QStringLiteral("/usr/bin/ffmpeg");
    if (!QFile::exists(ffmpeg))
        GTEST_SKIP() << "no ffmpeg on this machine";
    const QString tools = AppTestEnvironment::installFolder() + "/tools";
    QDir().mkpath(tools);
    QFile::remove(tools + "/soundencoder");
    ASSERT_TRUE(QFile::copy(QStringLiteral(SOUNDENCODER), tools + "/soundencoder"));
    OVAppInfo::applicationInfo()->UpdateSoundCapabilities();
    // Files put on a page are read by the document services into objects
    // of the built-in kinds, as in the program.
    RegisterBuiltInAnnotationKinds();
    ExternalDataFactory::InstallDocumentServices();

    QTemporaryDir folder;
    const QString wav = folder.path() + "/Klang.wav";
    const QString mp3 = folder.path() + "/Lied.mp3";
    // A fifth of a second of silence, and the same as an MP3 of its own.
    ASSERT_TRUE(writeSilentWave(wav, 1600));
    ASSERT_EQ(0, QProcess::execute(ffmpeg, {"-v", "error", "-i", wav, "-acodec", "libmp3lame", mp3}));

    for (const QString& chosen : {wav, mp3}) {
        SCOPED_TRACE(chosen.toStdString());
        ShownMainWindow shown;
        CWhiteBoardView* view = shown.view();
        const IFoliosetDocumentPtr document = view->currentContext()->m_pDocument;
        ASSERT_TRUE(document);

        // The dialog: the file, launched by a click on the object.
        QTimer::singleShot(0, [chosen] {
            auto* dialog = qobject_cast<OVSoundDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, dialog);
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("SoundLineEdit"));
            field->setText(chosen);
            emit field->textEdited(chosen);
            dialog->findChild<QRadioButton*>(QStringLiteral("ObjectRadioButton"))->setChecked(true);
            dialog->findChild<QPushButton*>(QStringLiteral("OkPushButton"))->click();
        });
        shown.window.SlotInsertSound();

        // The object that carries the sound, and its file.
        const boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
        ASSERT_TRUE(model);
        CAtlArray<ANNOTATION_ID> ids;
        model->GetAnnotationIDArray(ids);
        CComPtr<IAnnotation4Base> object;
        CAtlString token;
        for (size_t i = 0; i < ids.GetCount() && token.IsEmpty(); ++i) {
            CStringProp property(12);
            object = model->FindInMasterList(ids[i]);
            if (object && SUCCEEDED(object->GetProperty(&property)))
                token = property.m_value;
        }
        ASSERT_FALSE(token.IsEmpty()) << "no object with a sound on the page";
        const QString sound = QString(document->GetTempFileManager()->GetPathNameForToken(token).GetFilePathString());
        const QString workingFolder = QDir(QString(document->GetWorkingDirectory().GetDirectoryPathString())).canonicalPath();
        EXPECT_TRUE(QFileInfo(sound).canonicalFilePath().startsWith(workingFolder + "/")) << sound.toStdString();
        EXPECT_EQ(QStringLiteral("mp3"), QFileInfo(sound).suffix().toLower()) << sound.toStdString();

        // A click on the object, through the view.
        RectF rect;
        object->get_RawPosition(&rect);
        const boost::shared_ptr<IWhiteboardPage3> page = view->currentPage();
        ASSERT_TRUE(page);
        const QPoint centre = viewCentre(rect, page->GetRawZoom());
        ASSERT_TRUE(livePlayers().isEmpty());
        // The new object is selected: a click beside it lets it go first.
        clickBeside(view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        // The page takes the click's contacts from the event loop.
        (void)QTest::qWaitFor([] { return !livePlayers().isEmpty(); }, 10000);

        const QList<CSoundPlayer*> players = livePlayers();
        ASSERT_EQ(1, players.size()) << "one click, one player";
        CSoundPlayer* player = players[0];
        EXPECT_TRUE(player->CheckSound(COrvelFilePath(CAtlString(sound))));
        int plays = 0;
        QObject::connect(player->mediaObject(), &Phonon::MediaObject::stateChanged, [&plays](Phonon::State now) {
            plays += now == Phonon::PlayingState;
        });
        QEventLoop loop;
        bool ended = false;
        QObject::connect(player->mediaObject(), &Phonon::MediaObject::finished, &loop, [&] {
            ended = true;
            loop.quit();
        });
        QStringList messages;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&messages] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages << box->text();
                box->accept();
            }
        });
        poll.start(10);
        // Bounded only so that a sound that never ends fails instead of hanging.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(ended) << "the sound did not play to its end";
        EXPECT_EQ(1, plays) << "a click plays the sound once";
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        EXPECT_FALSE(player->IsPlaying());
    }
}

// A sound on a table cell's content: a tap selects the cell, the next tap
// on the selected cell plays the sound, a file of the lesson's working
// folder as the cell names it.
TEST(SoundPlayer, ASoundOnATableCellPlaysWhenTheSelectedCellIsTappedAgain)
{
    qputenv("PHONON_GST_AUDIOSINK", "fake");
    if (!haveBackend())
        GTEST_SKIP() << "no Phonon back end";
    RegisterBuiltInAnnotationKinds();
    ShownMainWindow shown;
    CWhiteBoardView* view = shown.view();
    const IFoliosetDocumentPtr document = view->currentContext()->m_pDocument;
    ASSERT_TRUE(document);
    QTemporaryDir folder;
    const QString wav = folder.path() + "/Klang.wav";
    ASSERT_TRUE(writeSilentWave(wav, 1600));
    CAtlString token;
    ASSERT_EQ(S_OK, document->GetTempFileManager()->CopyFileToWorkingSet(COrvelFilePath(CAtlString(wav)),
                                                                         CAtlString(L"Klang.wav"), token));
    const QString sound = QString(document->GetTempFileManager()->GetPathNameForToken(token).GetFilePathString());

    view->SlotInsertTable(2, 3);
    const boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
    ASSERT_EQ(1u, model->GetForegroundAnnotationCount());
    CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(0);
    CComPtr<IAnnotation4Table> table;
    object->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&table.p));
    ASSERT_TRUE(table);
    const CFontInfo font(CAtlString(L"DejaVu Sans"), 1, 12.0f, false, false, false, 0);
    CComPtr<IAnnotation4Base> bell =
        CTextHelper::CreateTextAnnotation(CAtlString(L"Bell"), &font, document->GetTempFileManager(), 800, 400, true);
    ASSERT_TRUE(bell);
    view->currentContext()->m_pPageController->AddToMasterList(bell, true);
    ASSERT_EQ(S_OK, bell->PutProperty(CStringProp(12, token)));
    table->SetCellContent(4, bell);
    RectF cell;
    ASSERT_EQ(S_OK, table->GetCellBoundingBox(4, cell.X, cell.Y, cell.Width, cell.Height));
    const QPoint centre = viewCentre(cell, view->currentPage()->GetRawZoom());

    // The new table is selected: a click beside it lets it go first.
    clickBeside(view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    // The tap reaches the table once the gesture thread has handed it over.
    ASSERT_TRUE(QTest::qWaitFor([&table] { return table->GetSelCount() == 1; }, 10000))
        << "the first tap selects no cell (" << table->GetSelCount() << " selected)";
    EXPECT_TRUE(livePlayers().isEmpty()) << "the first tap only selects the cell";
    // The first tap has selected the table as well; the next tap on the
    // selected cell plays it all the same. It comes as a tap of its own: one
    // on the same place within the double-click time is a double tap to the
    // page, which times the mouse by the clock and not by the test's clicks.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    (void)QTest::qWaitFor([] { return !livePlayers().isEmpty(); }, 10000);
    const QList<CSoundPlayer*> players = livePlayers();
    ASSERT_EQ(1, players.size()) << "the second tap on the cell does not play its sound";
    EXPECT_TRUE(players[0]->CheckSound(COrvelFilePath(CAtlString(sound)))) << sound.toStdString();
}
