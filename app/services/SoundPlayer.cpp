#include "SoundPlayer.h"

#include "MainWindow.h"

#include <phonon/audiooutput.h>
#include <phonon/backendcapabilities.h>
#include <phonon/mediaobject.h>
#include <phonon/mediasource.h>
#include <phonon/path.h>

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <clocale>

#include "OVAppInfo.h"

namespace {

// A sound of the lesson's own folder starts within a fraction of a second.
// Phonon's GStreamer back end ends quietly in its stopped state for a file
// it cannot decode, without an error: past this a sound counts as one that
// cannot be played.
int s_startTimeout = 10000;

} // namespace

CSoundPlayer::CSoundPlayer(QString& file) : QWidget(nullptr), m_fileName(file)
{
    m_pMediaObject = new Phonon::MediaObject(this);
    // Phonon's own reading of a name (a file, a missing file, a resource or
    // an address) is what the player relies on; only its name form has it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    m_pMediaObject->setCurrentSource(Phonon::MediaSource(m_fileName));
#pragma GCC diagnostic pop
    m_pAudioOutput = new Phonon::AudioOutput(Phonon::MusicCategory, this);
    Phonon::createPath(m_pMediaObject, m_pAudioOutput);
    connect(m_pMediaObject, &Phonon::MediaObject::stateChanged, this, &CSoundPlayer::stateChanged);
    connect(m_pMediaObject, &Phonon::MediaObject::finished, this, &CSoundPlayer::stopStarting);
    m_pStartTimer = new QTimer(this);
    m_pStartTimer->setSingleShot(true);
    connect(m_pStartTimer, &QTimer::timeout, this, &CSoundPlayer::startTimedOut);
    // Phonon's back end may change the numeric locale that the program's
    // number parsing relies on.
    setlocale(LC_NUMERIC, "C");
}

CSoundPlayer::~CSoundPlayer()
{
    Stop();
}

bool CSoundPlayer::IsPlaying()
{
    if (m_bPaused)
        return false;
    if (m_bStarting)
        return true;
    switch (m_pMediaObject->state()) {
    case Phonon::PlayingState:
    case Phonon::LoadingState:
    case Phonon::BufferingState:
        return true;
    default:
        return false;
    }
}

bool CSoundPlayer::IsPaused()
{
    return m_bPaused;
}

void CSoundPlayer::Play()
{
    m_bReported = false;
    m_bPaused = false;
    if (!haveBackend()) {
        reportCannotPlay(tr("No sound and video player is installed on this computer (a Phonon back end)."));
        return;
    }
    // Some back ends end quietly in their stopped state for a file that is
    // not there.
    if (!QFileInfo::exists(m_fileName)) {
        reportCannotPlay(tr("The file is missing."));
        return;
    }
    const Phonon::State state = m_pMediaObject->state();
    if (state != Phonon::PlayingState && state != Phonon::BufferingState) {
        m_bStarting = true;
        m_pStartTimer->start(s_startTimeout);
    }
    m_pMediaObject->play();
}

void CSoundPlayer::setStartTimeoutForTesting(int milliseconds)
{
    s_startTimeout = milliseconds;
}

void CSoundPlayer::stopStarting()
{
    m_bStarting = false;
    m_pStartTimer->stop();
}

void CSoundPlayer::startTimedOut()
{
    if (!m_bStarting)
        return;
    Stop();
    reportCannotPlay(tr("The sound and video player did not start it: the file may be damaged, or of a kind "
                        "that the player cannot decode."));
}

bool CSoundPlayer::haveBackend()
{
    return !Phonon::BackendCapabilities::availableMimeTypes().isEmpty();
}

void CSoundPlayer::reportCannotPlay(const QString& reason)
{
    if (m_bReported)
        return;
    m_bReported = true;
    const QString text =
        tr("The sound \"%1\" cannot be played.").arg(QFileInfo(m_fileName).fileName()) + QStringLiteral("\n") + reason;
    QPointer<CSoundPlayer> self(this);
    QTimer::singleShot(0, this, [self, text] {
        if (self)
            QMessageBox::warning(CMainWindow::instance(), OVAppInfo::applicationName(), text, QMessageBox::Ok);
    });
}

void CSoundPlayer::Pause()
{
    stopStarting();
    m_pMediaObject->pause();
    m_bPaused = true;
}

void CSoundPlayer::Stop()
{
    stopStarting();
    m_pMediaObject->stop();
    m_bPaused = false;
}

QString CSoundPlayer::fileNameFor(const COrvelFilePath& path)
{
    // UTF-8 both ways, so that a path that is not ASCII still plays.
    return QString::fromUtf8(path.GetFilePathStringA_UTF8().GetString());
}

bool CSoundPlayer::CheckSound(const COrvelFilePath& path)
{
    return fileNameFor(path) == m_fileName;
}

void CSoundPlayer::stateChanged(Phonon::State newState, Phonon::State oldState)
{
    if (newState == Phonon::ErrorState) {
        stopStarting();
        const QString reason = m_pMediaObject->errorString();
        reportCannotPlay(reason.isEmpty() ? tr("The sound and video player reported an error.") : reason);
        return;
    }
    if (newState == Phonon::PlayingState || newState == Phonon::BufferingState)
        stopStarting();
    if (!m_bPaused && oldState == Phonon::PlayingState && newState == Phonon::PausedState)
        Stop();
}
