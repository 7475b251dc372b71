#include "ZoomLayer.h"

CZoomLayer::CZoomLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                       IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CZoomLayer", host, next), m_toolManager(tools), m_documentUIState(uiState)
{
}

void CZoomLayer::Enable(RectF const& area)
{
    m_enabled = true;
    m_area = area;
}
