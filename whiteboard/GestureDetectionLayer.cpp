#include "GestureDetectionLayer.h"

CGestureDetectionLayer::CGestureDetectionLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                                               IWhiteboardPageLayerHost* host,
                                               boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CGestureDetectionLayer", host, next), m_toolManager(tools), m_documentUIState(uiState)
{
}
