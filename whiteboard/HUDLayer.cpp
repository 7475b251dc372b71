#include "HUDLayer.h"

CHUDLayer::CHUDLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                     boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CHUDLayer", host, next), m_documentUIState(uiState)
{
}
