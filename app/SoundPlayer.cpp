#include "SoundPlayer.h"

#include <phonon/audiooutput.h>
#include <phonon/mediaobject.h>
#include <phonon/mediasource.h>
#include <phonon/path.h>

#include <clocale>

CSoundPlayer::CSoundPlayer(QString& file) : QWidget(nullptr), m_fileName(file)
{
    m_pMediaObject = new Phonon::MediaObject(this);
    m_pMediaObject->setCurrentSource(Phonon::MediaSource(m_fileName));
    m_pAudioOutput = new Phonon::AudioOutput(Phonon::MusicCategory, this);
    Phonon::createPath(m_pMediaObject, m_pAudioOutput);
    connect(m_pMediaObject, &Phonon::MediaObject::stateChanged, this, &CSoundPlayer::stateChanged);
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
    m_pMediaObject->play();
    m_bPaused = false;
}

void CSoundPlayer::Pause()
{
    m_pMediaObject->pause();
    m_bPaused = true;
}

void CSoundPlayer::Stop()
{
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
    if (!m_bPaused && oldState == Phonon::PlayingState && newState == Phonon::PausedState)
        Stop();
}
