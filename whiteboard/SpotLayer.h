// The spotlight layer: the dark cover with a movable hole.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;
class IToolManager;

class CSpotLayer : public CPageLayer
{
public:
    CSpotLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
               boost::shared_ptr<CPageLayer> const& next);

    // Opens the spotlight on the area (page units). Until the layer's own
    // handling arrives it only keeps the area.
    virtual void Enable(RectF const& area);
    bool IsEnabled() const { return m_enabled; }
    RectF const& GetEnabledArea() const { return m_area; }

private:
    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
    bool m_enabled = false;
    RectF m_area;
};
