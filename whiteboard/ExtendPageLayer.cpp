#include "ExtendPageLayer.h"

CExtendPageLayer::CExtendPageLayer(CAtlString label, IWhiteboardPageLayerHost* host,
                                   boost::shared_ptr<CPageLayer> next)
    : CPageLayer(L"CExtendPageLayer", host, next), m_label(label)
{
}

void CExtendPageLayer::SetExtendPageString(CAtlString label)
{
    if (!label.IsEmpty())
        m_label = label;
}
