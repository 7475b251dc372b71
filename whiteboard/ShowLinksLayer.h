// The show-links layer: for a short while, every object of the page that
// carries a link draws its link mark, animated from the start tick.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "ComPtr.h"
#include "PageLayer.h"

class IDocumentUIState;

class CShowLinksLayer : public CPageLayer
{
public:
    CShowLinksLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                    boost::shared_ptr<CPageLayer> const& next);
    ~CShowLinksLayer() override;

    // Marks every foreground object that carries a link; answers the union of
    // their link redraw rectangles grown by 10, (-10, -10, 10, 10) for none.
    CRect OnShowAllLinks(unsigned long start);
    bool ClearShowAllLinks();
    bool AreLinksShown() const { return m_marked.GetCount() != 0; }
    size_t MarkedCount() const { return m_marked.GetCount(); }

    void RefreshBackingStore(const Context& context, const tagRECT& rect) override;

private:
    [[maybe_unused]] IDocumentUIState* m_documentUIState;
    CAtlArray<CComPtr<IAnnotation4Base>> m_marked;
    unsigned long m_start = 0;
};
