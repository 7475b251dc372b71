// The polygon-creation layer: drawing regular and irregular polygons.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class CSpotLayer;
class CZoomLayer;
class IDocumentUIState;
class IToolManager;

class CPolygonCreationLayer : public CPageLayer
{
public:
    CPolygonCreationLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                          IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
                          CSpotLayer* spotLayer, CZoomLayer* zoomLayer);

    // Finishes the irregular polygon being drawn, if any; none is drawn
    // until the layer's own handling arrives.
    virtual void FinishIrregularPolygonCreation() {}

private:
    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
    CSpotLayer* m_spotLayer;
    CZoomLayer* m_zoomLayer;
};
