// The gesture-detection layer: feeds contacts to gesture recognition and hands on what it recognises.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;
class IToolManager;

class CGestureDetectionLayer : public CPageLayer
{
public:
    CGestureDetectionLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                           IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);

private:
    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
};
