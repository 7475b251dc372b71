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

private:
    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
};
