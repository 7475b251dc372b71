// The foreground layer: the page's objects, their clicks and their redraw notifications.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class CDragDropLayer;
class IAppWindowInformation;
class IToolManager;

class CForegroundLayer : public CPageLayer
{
public:
    CForegroundLayer(IAppWindowInformation* appWindow, boost::shared_ptr<IToolManager> const& tools,
                     IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next, bool layerFlag);

    // Keeps a plain pointer to the chain's drag-and-drop layer.
    void SetDragDropLayer(CDragDropLayer* layer);
    CDragDropLayer* GetDragDropLayer() const { return m_dragDropLayer; }

    // Connects the layer to the redraw notifications of the page's objects.
    void HookupAllAnnotations();
    bool IsHookedUp() const { return m_hookedUp; }

private:
    IAppWindowInformation* m_appWindow;
    boost::shared_ptr<IToolManager> m_toolManager;
    bool m_layerFlag;
    CDragDropLayer* m_dragDropLayer;
    bool m_hookedUp;
};
