#include "TextEditingLayer.h"

CTextEditingLayer::CTextEditingLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                                     IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CTextEditingLayer", host, next), m_toolManager(tools), m_documentUIState(uiState)
{
}
