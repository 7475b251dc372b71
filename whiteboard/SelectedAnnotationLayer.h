// The selected-object layer: handles, moving, resizing and rotating the selection.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class CDragDropLayer;
class CRectangleSelectionLayer;
class IDocumentUIState;
class IToolManager;

class CSelectedAnnotationLayer : public CPageLayer
{
public:
    CSelectedAnnotationLayer(boost::shared_ptr<CRectangleSelectionLayer> const& rectangleSelection,
                             boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                             IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next, bool layerFlag);

    // Keeps a plain pointer to the chain's drag-and-drop layer.
    void SetDragDropLayer(CDragDropLayer* layer);
    CDragDropLayer* GetDragDropLayer() const { return m_dragDropLayer; }

    // Register the layer with the Flash bridge's services; until the bridge
    // is wired the layer counts the registrations.
    void addWindowControlListeners();
    void addDndListeners();
    int GetListenerCount() const { return m_listenerCount; }
    // The picture-transparency and properties commands of the selection;
    // until the layer's own handling arrives they do nothing.
    virtual HRESULT ModifyImageBackgroundTransparency() { return S_OK; }
    virtual HRESULT InvokePropertyDlg() { return S_OK; }
    // Recognition of the selected ink, and the choice of a recognition
    // result for the ink at an index of the selection; nothing until the
    // layer's own handling arrives.
    virtual HRESULT DoRecognize() { return S_OK; }
    virtual HRESULT DoRecognize(unsigned /*index*/, const CAtlString& /*text*/) { return S_OK; }

private:
    boost::shared_ptr<CRectangleSelectionLayer> m_rectangleSelectionLayer;
    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
    bool m_layerFlag;
    CDragDropLayer* m_dragDropLayer;
    int m_listenerCount;
};
