#include "SelectedAnnotationLayer.h"

CSelectedAnnotationLayer::CSelectedAnnotationLayer(
    boost::shared_ptr<CRectangleSelectionLayer> const& rectangleSelection, boost::shared_ptr<IToolManager> const& tools,
    IDocumentUIState* uiState, IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
    bool layerFlag)
    : CPageLayer(L"CSelectedAnnotationLayer", host, next), m_rectangleSelectionLayer(rectangleSelection),
      m_toolManager(tools), m_documentUIState(uiState), m_layerFlag(layerFlag), m_dragDropLayer(nullptr),
      m_listenerCount(0)
{
}

void CSelectedAnnotationLayer::SetDragDropLayer(CDragDropLayer* layer)
{
    m_dragDropLayer = layer;
}

void CSelectedAnnotationLayer::addWindowControlListeners()
{
    ++m_listenerCount;
}

void CSelectedAnnotationLayer::addDndListeners()
{
    ++m_listenerCount;
}
