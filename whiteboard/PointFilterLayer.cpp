#include "PointFilterLayer.h"

CPointFilterLayer::CPointFilterLayer(boost::shared_ptr<IToolManager> const& tools, IWhiteboardPageLayerHost* host,
                                     boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CPointFilter", host, next), m_minimumMovementThreshold(4), m_minimumPointsPerSecond(0),
      m_minimumInterval(0.0f), m_toolManager(tools)
{
    SetMinimumPointsPerSecond(2);
}

void CPointFilterLayer::SetMinimumMovementThreshold(unsigned int threshold)
{
    m_minimumMovementThreshold = threshold;
}

unsigned int CPointFilterLayer::GetMinimumMovementThreshold()
{
    return m_minimumMovementThreshold;
}

void CPointFilterLayer::SetMinimumPointsPerSecond(unsigned int rate)
{
    m_minimumPointsPerSecond = rate;
    m_minimumInterval = rate == 0 ? 0.0f : 1000.0f / static_cast<float>(rate);
}

unsigned int CPointFilterLayer::GetMinimumPointsPerSecond()
{
    return m_minimumPointsPerSecond;
}
