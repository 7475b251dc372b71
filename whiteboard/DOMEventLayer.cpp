#include "DOMEventLayer.h"

CDOMEventLayer::CDOMEventLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                               boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CDOMEventLayer", host, next), m_documentUIState(uiState)
{
}
