// The point filter layer as the page hands it out: its two thresholds can
// be changed while it runs.
#pragma once

class IPointFilterLayer
{
public:
    virtual ~IPointFilterLayer() {}

    // Smallest movement that survives, in window pixels.
    virtual void SetMinimumMovementThreshold(unsigned int threshold) = 0;
    virtual unsigned int GetMinimumMovementThreshold() = 0;
    // The rate of kept points that is always reached; 0 switches it off.
    virtual void SetMinimumPointsPerSecond(unsigned int rate) = 0;
    virtual unsigned int GetMinimumPointsPerSecond() = 0;
};
