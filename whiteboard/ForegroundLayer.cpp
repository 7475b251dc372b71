#include "ForegroundLayer.h"

CForegroundLayer::CForegroundLayer(IAppWindowInformation* appWindow, boost::shared_ptr<IToolManager> const& tools,
                                   IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
                                   bool layerFlag)
    : CPageLayer(L"CForegroundLayer", host, next), m_appWindow(appWindow), m_toolManager(tools), m_layerFlag(layerFlag),
      m_dragDropLayer(nullptr), m_hookedUp(false)
{
}

void CForegroundLayer::SetDragDropLayer(CDragDropLayer* layer)
{
    m_dragDropLayer = layer;
}

void CForegroundLayer::HookupAllAnnotations()
{
    m_hookedUp = true;
}
