// The template layer: the page's background template.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class CTemplateLayer : public CPageLayer
{
public:
    CTemplateLayer(IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);
};
