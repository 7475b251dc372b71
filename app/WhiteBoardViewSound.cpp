// The whiteboard view's sound players for the pages' sound managers.
#include "WhiteBoardView.h"

#include "SoundPlayer.h"

boost::shared_ptr<ISoundPlayer> CWhiteBoardView::CreateSoundPlayer(const COrvelFilePath& sound)
{
    // The same conversion the player answers CheckSound with.
    QString file = CSoundPlayer::fileNameFor(sound);
    return boost::shared_ptr<ISoundPlayer>(new CSoundPlayer(file));
}
