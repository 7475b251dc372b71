// The extend-page layer, head of the chain: the strip under the page that
// makes it longer. Stands in the chain with its constructor and label; the
// strip itself arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class CExtendPageLayer : public CPageLayer
{
public:
    CExtendPageLayer(CAtlString label, IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> next);

    // An empty text leaves the label as it is.
    void SetExtendPageString(CAtlString label);
    const CAtlString& GetExtendPageString() const { return m_label; }

private:
    CAtlString m_label;
};
