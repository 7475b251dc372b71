// The links layer: marks the objects that carry links.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;

class CShowLinksLayer : public CPageLayer
{
public:
    CShowLinksLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                    boost::shared_ptr<CPageLayer> const& next);

    // Marks every foreground object that carries a link; answers the union of
    // their link redraw rectangles, (0, 0, 0, 0) for none.
    CRect OnShowAllLinks(unsigned long value);
    HRESULT ClearShowAllLinks();
    bool AreLinksShown() const { return m_linksShown; }

private:
    IDocumentUIState* m_documentUIState;
    unsigned long m_value = 0;
    bool m_linksShown = false;
};
