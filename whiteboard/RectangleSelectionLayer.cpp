#include "RectangleSelectionLayer.h"

CRectangleSelectionLayer::CRectangleSelectionLayer(boost::shared_ptr<IToolManager> const& tools,
                                                   IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                                                   bool layerFlag, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CRectangleSelectionLayer", host, next), m_toolManager(tools), m_documentUIState(uiState),
      m_layerFlag(layerFlag)
{
}
