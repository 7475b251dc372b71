#include "GSFShake.h"

#include "GSContactState.h"
#include "GestureProperties.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

CGSVector2 Mean(const IGSContactState& state)
{
    const GSPoint2& mean = state.GetBounds().mean;
    return CGSVector2(mean.x, mean.y);
}

// NaN when either vector has no length: every comparison with it fails.
float Cosine(const CGSVector2& a, const CGSVector2& b)
{
    return (a.x * b.x + a.y * b.y) / (GSLength(a) * GSLength(b));
}

} // namespace

void* CGSFShake::queryInterface(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "IGSShake") == 0)
        return static_cast<IGSShake*>(this);
    if (std::strcmp(name, "IGesture") == 0)
        return static_cast<IGesture*>(this);
    if (std::strcmp(name, "IGSFDrag") == 0)
        return static_cast<IGSFDrag*>(this);
    return nullptr;
}

void CGSFShake::OnBegin(IGestureRecognizer::IStateInfo& info, int contactIndex)
{
    m_previousCosines[0] = m_previousCosines[1] = 100.0f;
    m_shakeDetected = false;
    m_turningPoints.clear();
    m_steps.clear();
    CGSFDrag::OnBegin(info, contactIndex);
    m_timer.Start();
    m_sampleCount = 0;
    m_covariance = Matrix2D();
    if (IGSContactState* current = info.GetCur())
        AddTurningPoint(Mean(*current));
    m_largestTurningDistance = 0.0f;
}

void CGSFShake::OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta)
{
    if (!GetProperties()->CheckContactsRange(info.GetCur()) || m_shakeDetected)
        return;
    MoveInRange(info, delta);
    DetectShake(info);
}

void CGSFShake::DetectShake(IGestureRecognizer::IStateInfo& info)
{
    if (m_timer.Get(false) > m_timeLimit)
        return;
    IGSContactState* current = info.GetCur();
    IGSContactState* previous = info.GetPrev();
    if (!previous || previous->GetCount() == 0)
        return;
    const CGSVector2 before = Mean(*previous);
    const CGSVector2 now = Mean(*current);
    m_steps.emplace_back(now.x - before.x, now.y - before.y);
    const size_t n = m_steps.size();
    if (n < 2)
        return;
    const float cos1 = Cosine(m_steps[n - 1], m_steps[n - 2]);
    const float cos2 = n >= 4 ? Cosine(m_steps[n - 1], m_steps[n - 3]) : cos1;
    const bool turned = cos1 < 0.0f
                        || (cos2 < 0.0f && m_previousCosines[0] > 0.0f && m_previousCosines[1] > 0.0f);
    m_previousCosines[0] = cos1;
    m_previousCosines[1] = cos2;
    if (!turned)
        return;

    // The centroid turned where it was in the previous frame.
    AddTurningPoint(before);
    const CGSVector2& last = m_turningPoints[m_turningPoints.size() - 1];
    const CGSVector2& beforeLast = m_turningPoints[m_turningPoints.size() - 2];
    m_largestTurningDistance = std::max(m_largestTurningDistance,
                                        GSLength(GSPoint2(last.x - beforeLast.x, last.y - beforeLast.y)));
    if (m_timer.Get(false) > m_timeLimit || static_cast<int>(m_turningPoints.size()) < m_shakeNum)
        return;

    // Swings along a line: long compared with the spread across it.
    const std::vector<CGSVector2> axes = PCA::GetTransformedPoints(m_turningPoints, m_covariance);
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (const CGSVector2& p : axes) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float area = (maxX - minX) * (maxY - minY);
    if (m_largestTurningDistance / area > m_shakeRatioThreshold) {
        m_shakeDetected = true;
        OnEnd(info);
    }
}

void CGSFShake::AddTurningPoint(const CGSVector2& p)
{
    m_turningPoints.push_back(p);
    if (m_sampleCount == 0) {
        m_sampleCount = 1;
        m_meanX = p.x;
        m_meanY = p.y;
        m_covariance = Matrix2D();
        return;
    }
    const float n = static_cast<float>(m_sampleCount);
    const float meanX = (n * m_meanX + p.x) / (n + 1.0f);
    const float meanY = (n * m_meanY + p.y) / (n + 1.0f);
    const float dx = meanX - m_meanX, dy = meanY - m_meanY;
    const float ex = p.x - meanX, ey = p.y - meanY;
    Matrix2D& c = m_covariance;
    c.m00 = ((n - 1.0f) * c.m00 + n * dx * dx + ex * ex) / n;
    c.m01 = ((n - 1.0f) * c.m01 + n * dx * dy + ex * ey) / n;
    c.m10 = c.m01;
    c.m11 = ((n - 1.0f) * c.m11 + n * dy * dy + ey * ey) / n;
    m_meanX = meanX;
    m_meanY = meanY;
    ++m_sampleCount;
}

void CGSFShake::OnEnd(IGestureRecognizer::IStateInfo& info)
{
    CGSFDrag::OnEnd(info);
}
