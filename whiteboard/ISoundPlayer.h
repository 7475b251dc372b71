// A player of one sound file, made by the whiteboard view for the page's
// sound manager.
#pragma once

#include "orvelfileutils.h"

class ISoundPlayer
{
public:
    virtual ~ISoundPlayer() {}
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // True when the player plays that file.
    virtual bool CheckSound(const COrvelFilePath& file) = 0;
};
