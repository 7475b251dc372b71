// The object-creation layer: drawing ink, lines and shapes.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class CDragDropLayer;
class CSpotLayer;
class CZoomLayer;
class IDocumentUIState;
class IToolManager;

class CAnnotationCreationLayer : public CPageLayer
{
public:
    CAnnotationCreationLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                             IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
                             CSpotLayer* spotLayer, CZoomLayer* zoomLayer);

    // Keeps a plain pointer to the chain's drag-and-drop layer.
    void SetDragDropLayer(CDragDropLayer* layer);
    CDragDropLayer* GetDragDropLayer() const { return m_dragDropLayer; }

private:
    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
    CSpotLayer* m_spotLayer;
    CZoomLayer* m_zoomLayer;
    CDragDropLayer* m_dragDropLayer;
};
