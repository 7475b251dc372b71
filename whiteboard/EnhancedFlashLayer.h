// The enhanced-Flash layer: Flash objects that talk to the program.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class CDragDropLayer;
class IDocumentUIState;
class IToolManager;

class CEnhancedFlashLayer : public CPageLayer
{
public:
    CEnhancedFlashLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                        IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);

    // Keeps a plain pointer to the chain's drag-and-drop layer.
    void SetDragDropLayer(CDragDropLayer* layer);
    CDragDropLayer* GetDragDropLayer() const { return m_dragDropLayer; }

    // Register the layer with the Flash bridge's services; until the bridge
    // is wired the layer counts the registrations.
    void addInjectionListeners();
    void addWindowControlListeners();
    void addDndListeners();
    void addLocalizationListeners();
    int GetListenerCount() const { return m_listenerCount; }

private:
    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
    CDragDropLayer* m_dragDropLayer;
    int m_listenerCount;
};
