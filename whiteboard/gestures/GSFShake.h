// A drag that also watches for a back-and-forth shaking motion along a
// line and, when it sees one, ends itself.
#pragma once

#include "GSFDrag.h"
#include "GSTimer.h"
#include "PCA.h"

#include <vector>

class IGSShake : public virtual IGSFDrag
{
public:
    ~IGSShake() override = default;
    virtual bool IsShakeDetected() const = 0;
    virtual void SetTimeLimit(float seconds) = 0;
    virtual void SetShakeNum(int turningPoints) = 0;
};

class CGSFShake : public virtual CGSFDrag, public IGSShake
{
public:
    using CGSFDrag::OnBegin;
    void* queryInterface(const char* name) override;
    void OnBegin(IGestureRecognizer::IStateInfo& info, int contactIndex) override;
    void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) override;
    void OnEnd(IGestureRecognizer::IStateInfo& info) override;

    bool IsShakeDetected() const override { return m_shakeDetected; }
    void SetTimeLimit(float seconds) override { m_timeLimit = seconds; }
    void SetShakeNum(int turningPoints) override { m_shakeNum = turningPoints; }

    // The clock that the time limit is measured on.
    CGSTimer& GetTimer() { return m_timer; }

private:
    // Looks for a turn of the centroid in this frame and for a shake.
    void DetectShake(IGestureRecognizer::IStateInfo& info);
    // Adds a turning point to the running mean and sample covariance.
    void AddTurningPoint(const CGSVector2& point);

    bool m_shakeDetected = false;
    CGSTimer m_timer;
    Matrix2D m_covariance;
    int m_sampleCount = 0;
    float m_meanX = 0.0f;
    float m_meanY = 0.0f;
    std::vector<CGSVector2> m_turningPoints;
    std::vector<CGSVector2> m_steps;
    float m_largestTurningDistance = 0.0f;
    float m_previousCosines[2] = {100.0f, 100.0f};
    float m_timeLimit = 5.0f;
    int m_shakeNum = 9;
    float m_shakeRatioThreshold = 0.01f;
};
