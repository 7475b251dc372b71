#include "VertexManipulationLayer.h"

CVertexManipulationLayer::CVertexManipulationLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                                                   boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CVertexManipulationLayer", host, next), m_documentUIState(uiState)
{
}
