#include "TableLayer.h"

CTableLayer::CTableLayer(boost::shared_ptr<IToolManager> const& tools, IWhiteboardPageLayerHost* host,
                         boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CTableLayer", host, next), m_toolManager(tools)
{
}
