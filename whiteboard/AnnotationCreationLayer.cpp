#include "AnnotationCreationLayer.h"

CAnnotationCreationLayer::CAnnotationCreationLayer(boost::shared_ptr<IToolManager> const& tools,
                                                   IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                                                   boost::shared_ptr<CPageLayer> const& next, CSpotLayer* spotLayer,
                                                   CZoomLayer* zoomLayer)
    : CPageLayer(L"CAnnotationCreationLayer", host, next), m_toolManager(tools), m_documentUIState(uiState),
      m_spotLayer(spotLayer), m_zoomLayer(zoomLayer), m_dragDropLayer(nullptr)
{
}

void CAnnotationCreationLayer::SetDragDropLayer(CDragDropLayer* layer)
{
    m_dragDropLayer = layer;
}
