// Plays one sound file for a page object or the sound dialog, over Phonon.
// The widget draws nothing; it is the Qt parent of the Phonon objects.
// A sound that cannot play (no Phonon back end, Phonon reports an error, or
// the sound never starts) says so in a message box, once per Play.
#pragma once

#include "ISoundPlayer.h"

#include <QWidget>

#include <phonon/phononnamespace.h>

namespace Phonon {
class AudioOutput;
class MediaObject;
}
class QTimer;

class CSoundPlayer : public QWidget, public ISoundPlayer
{
    Q_OBJECT
public:
    explicit CSoundPlayer(QString& file);
    // Stops the sound; the Phonon objects go with the widget.
    ~CSoundPlayer() override;

    // False while paused; otherwise true while Phonon plays, loads or
    // buffers.
    bool IsPlaying() override;
    bool IsPaused() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    // Whether this player plays that file: the path's UTF-8 text, read back
    // as UTF-8, equals the file name exactly.
    bool CheckSound(const COrvelFilePath& path) override;

    // The file name a player for that path is made with.
    static QString fileNameFor(const COrvelFilePath& path);
    QString fileName() const { return m_fileName; }
    Phonon::MediaObject* mediaObject() const { return m_pMediaObject; }
    // Whether Phonon found a back end that plays anything.
    static bool haveBackend();
    // How long a sound may take to start before it counts as one that
    // cannot be played.
    static void setStartTimeoutForTesting(int milliseconds);

public slots:
    // A pause the player did not ask for (the media ended or was taken
    // away) becomes a stop, so that the next Play starts from the start.
    void stateChanged(Phonon::State newState, Phonon::State oldState);

private:
    // Shown after the event that asked to play has been handled, so that no
    // modal box opens inside a pointer or Phonon callback.
    void reportCannotPlay(const QString& reason);
    void stopStarting();
    void startTimedOut();

    QString m_fileName;
    Phonon::MediaObject* m_pMediaObject = nullptr;
    Phonon::AudioOutput* m_pAudioOutput = nullptr;
    // The back end starts a sound a while after Play: until it plays (or
    // fails) the player counts as playing, so that its owner keeps it.
    QTimer* m_pStartTimer = nullptr;
    bool m_bStarting = false;
    bool m_bPaused = false;
    bool m_bReported = false;
};
