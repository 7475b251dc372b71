#include "GestureLayer.h"

CGestureLayer::CGestureLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                             boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CGestureLayer", host, next), m_documentUIState(uiState)
{
}
