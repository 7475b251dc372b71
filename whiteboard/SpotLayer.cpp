#include "SpotLayer.h"

CSpotLayer::CSpotLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                       IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CSpotLayer", host, next), m_toolManager(tools), m_documentUIState(uiState)
{
}

void CSpotLayer::Enable(RectF const& area)
{
    m_enabled = true;
    m_area = area;
}
