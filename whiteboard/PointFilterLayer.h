// The point-filter layer: thins out the moves of ink tools before the
// drawing layers see them. Stands in the chain with its constructor and its
// two thresholds; the filtering and its settings arrive with the layer's
// part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "IPointFilterLayer.h"
#include "PageLayer.h"

class IToolManager;

class CPointFilterLayer : public CPageLayer, public IPointFilterLayer
{
public:
    CPointFilterLayer(boost::shared_ptr<IToolManager> const& tools, IWhiteboardPageLayerHost* host,
                      boost::shared_ptr<CPageLayer> const& next);

    void SetMinimumMovementThreshold(unsigned int threshold) override;
    unsigned int GetMinimumMovementThreshold() override;
    void SetMinimumPointsPerSecond(unsigned int rate) override;
    unsigned int GetMinimumPointsPerSecond() override;

private:
    unsigned int m_minimumMovementThreshold;
    unsigned int m_minimumPointsPerSecond;
    // Milliseconds between kept points at the minimum rate; 0 for rate 0.
    float m_minimumInterval;
    boost::shared_ptr<IToolManager> m_toolManager;
};
