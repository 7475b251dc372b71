#include "DragDropLayer.h"

CDragDropLayer::CDragDropLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                               IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
                               bool layerFlag)
    : CPageLayer(L"CDragDropLayer", host, next), m_toolManager(tools), m_documentUIState(uiState),
      m_layerFlag(layerFlag)
{
}
