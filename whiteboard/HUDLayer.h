// The heads-up display layer: timed messages and the recorder bar over the page.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;

class CHUDLayer : public CPageLayer
{
public:
    CHUDLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);

    // Shows a timed message and answers its index.
    int DisplayMessage(CAtlString text, RectF place, const Color& textColour, const Color& backColour,
                       float backAlpha, const Color& borderColour, float seconds);
    // Shows or hides the item at the index; an index out of range does nothing.
    void ShowText(int index, bool show);
    int GetMessageCount() const { return int(m_messages.size()); }
    bool IsMessageShown(int index) const;
    CAtlString GetMessageText(int index) const;

private:
    struct Message {
        CAtlString text;
        RectF place;
        bool shown;
    };

    IDocumentUIState* m_documentUIState;
    std::vector<Message> m_messages;
};
