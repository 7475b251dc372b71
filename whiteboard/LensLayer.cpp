#include "LensLayer.h"

CLensLayer::CLensLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                       boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CLensLayer", host, next), m_documentUIState(uiState)
{
}
