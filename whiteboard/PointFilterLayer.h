// The point-filter layer: thins out the moves of ink tools before the
// drawing layers see them. A move is dropped when it comes too soon after
// the last point kept for its pointer and lies too close to it; gesture
// recognition, ahead of this layer, still sees every contact.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <boost/shared_ptr.hpp>

#include "IPointFilterLayer.h"
#include "PageLayer.h"

class IToolManager;

class CPointFilterLayer : public CPageLayer, public IPointFilterLayer
{
public:
    // Reads "MinimumMovementThreshold" and "MinimumPointsPerSecond" once.
    CPointFilterLayer(boost::shared_ptr<IToolManager> const& tools, IWhiteboardPageLayerHost* host,
                      boost::shared_ptr<CPageLayer> const& next);

    // Drops the filtered moves; an emptied list goes no further.
    HRESULT OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts) override;

    void SetMinimumMovementThreshold(unsigned int threshold) override;
    unsigned int GetMinimumMovementThreshold() override;
    void SetMinimumPointsPerSecond(unsigned int rate) override;
    unsigned int GetMinimumPointsPerSecond() override;

    bool ShouldFilterPoint(POINTER_ID pointer, tagPOINT point, uint32_t time);
    bool ShouldFilterByAge(POINTER_ID pointer, uint32_t time);
    bool ShouldFilterByDistance(POINTER_ID pointer, tagPOINT point);
    // The taxicab distance from the pointer's last kept point.
    unsigned int EstimateDistanceMoved(POINTER_ID pointer, tagPOINT point);
    void UpdateLastPoint(POINTER_ID pointer, tagPOINT point, uint32_t time);

private:
    bool IsInkTool(POINTER_ID pointer) const;

    unsigned int m_minimumMovementThreshold;
    unsigned int m_minimumPointsPerSecond;
    // Milliseconds between kept points at the minimum rate; 0 for rate 0.
    float m_minimumInterval;
    // Board times are 32-bit and wrap: elapsed times are taken modulo 2^32.
    std::unordered_map<POINTER_ID, uint32_t> m_lastPointTimes;
    std::unordered_map<POINTER_ID, tagPOINT> m_lastPoints;
    boost::shared_ptr<IToolManager> m_toolManager;
};
