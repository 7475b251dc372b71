#include "ScreenCurtainLayer.h"

CScreenCurtainLayer::CScreenCurtainLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                                         IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CScreenCurtainLayer", host, next), m_toolManager(tools), m_documentUIState(uiState)
{
}
