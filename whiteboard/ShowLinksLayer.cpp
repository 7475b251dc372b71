#include "ShowLinksLayer.h"

CShowLinksLayer::CShowLinksLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                                 boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CShowLinksLayer", host, next), m_documentUIState(uiState)
{
}
