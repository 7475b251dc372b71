// The text-editing layer: in-place editing of text objects.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;
class IToolManager;

class CTextEditingLayer : public CPageLayer
{
public:
    CTextEditingLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                      IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);

    // --- Used by the page (focus, key fallback, font toolbar) ---
    // True while an in-place edit is open.
    virtual bool IsCurrentlyEditing() const { return false; }
    // Gives keyboard focus back to the editor while an edit is open.
    virtual void SetFocus() {}
    virtual void HighlightFontToolbar() {}

private:
    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
};
