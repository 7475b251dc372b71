// The browser layer: web-page objects and their focus.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class CAnnotationArray;
class IAnnotationBrowserDelegate;
class IDocumentUIState;
class IToolManager;

class CBrowserLayer : public CPageLayer
{
public:
    CBrowserLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                  IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);

    // The delegate of the active browser object; empty when there is none.
    boost::shared_ptr<IAnnotationBrowserDelegate> GetActiveBrowserDelegate();
    // Passes focus to the active browser object's delegate; nothing without one.
    void SetFocus(bool focus);
    // Drags the objects out of the active web page; nothing until the
    // layer's own handling arrives.
    virtual void StartDragAndDrop(CAnnotationArray& /*objects*/, CPoint /*point*/) {}

private:
    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
};
