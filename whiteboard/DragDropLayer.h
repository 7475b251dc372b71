// The drag-and-drop layer, last of the chain: drags of page objects within, into and out of the page.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;
class IToolManager;

class CDragDropLayer : public CPageLayer
{
public:
    CDragDropLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                   IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next, bool layerFlag);

    // --- What the page asks of the layer; neutral until the layer's own
    // handling arrives: no drag in progress, none dragged.
    virtual bool IsMouseDragInProgress() { return false; }
    virtual void ReplaceFeedbackImage(CPoint /*point*/, const boost::shared_ptr<SDImage>& /*image*/) {}
    virtual CAtlArray<ANNOTATION_ID>* GetIDsOfDraggedAnnotations() { return &m_noDraggedIds; }

private:
    CAtlArray<ANNOTATION_ID> m_noDraggedIds;
    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
    bool m_layerFlag;
};
