#include "HUDLayer.h"

CHUDLayer::CHUDLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                     boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CHUDLayer", host, next), m_documentUIState(uiState)
{
}

// Until the display's own drawing arrives the layer keeps the messages.
int CHUDLayer::DisplayMessage(CAtlString text, RectF place, const Color&, const Color&, float, const Color&, float)
{
    m_messages.push_back(Message{text, place, true});
    return int(m_messages.size()) - 1;
}

void CHUDLayer::ShowText(int index, bool show)
{
    if (index >= 0 && index < int(m_messages.size()))
        m_messages[size_t(index)].shown = show;
}

bool CHUDLayer::IsMessageShown(int index) const
{
    return index >= 0 && index < int(m_messages.size()) && m_messages[size_t(index)].shown;
}

CAtlString CHUDLayer::GetMessageText(int index) const
{
    return index >= 0 && index < int(m_messages.size()) ? m_messages[size_t(index)].text : CAtlString();
}
