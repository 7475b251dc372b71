#include "TemplateLayer.h"

CTemplateLayer::CTemplateLayer(IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CTemplateLayer", host, next)
{
}
