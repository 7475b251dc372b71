// The table layer: cell selection, separators and table commands.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IToolManager;

class CTableLayer : public CPageLayer
{
public:
    CTableLayer(boost::shared_ptr<IToolManager> const& tools, IWhiteboardPageLayerHost* host,
                boost::shared_ptr<CPageLayer> const& next);

private:
    boost::shared_ptr<IToolManager> m_toolManager;
};
