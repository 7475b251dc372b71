#include "BrowserLayer.h"

CBrowserLayer::CBrowserLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                             IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CBrowserLayer", host, next), m_toolManager(tools), m_documentUIState(uiState)
{
}

// No browser object becomes active until the layer's own handling arrives.
boost::shared_ptr<IAnnotationBrowserDelegate> CBrowserLayer::GetActiveBrowserDelegate()
{
    return boost::shared_ptr<IAnnotationBrowserDelegate>();
}

void CBrowserLayer::SetFocus(bool)
{
}
