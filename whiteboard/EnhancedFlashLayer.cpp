#include "EnhancedFlashLayer.h"

CEnhancedFlashLayer::CEnhancedFlashLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                                         IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CEnhancedFlashLayer", host, next), m_toolManager(tools), m_documentUIState(uiState),
      m_dragDropLayer(nullptr), m_listenerCount(0)
{
}

void CEnhancedFlashLayer::SetDragDropLayer(CDragDropLayer* layer)
{
    m_dragDropLayer = layer;
}

void CEnhancedFlashLayer::addInjectionListeners()
{
    ++m_listenerCount;
}

void CEnhancedFlashLayer::addWindowControlListeners()
{
    ++m_listenerCount;
}

void CEnhancedFlashLayer::addDndListeners()
{
    ++m_listenerCount;
}

void CEnhancedFlashLayer::addLocalizationListeners()
{
    ++m_listenerCount;
}
