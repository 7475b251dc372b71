// The template layer: paints the page's background (its fill, then the
// theme's protected patterns) under everything else, and turns a right click
// on the empty background into the background menu's command.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"
#include "brushconfig.h"

class SDBrush;

class CTemplateLayer : public CPageLayer
{
public:
    CTemplateLayer(IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);
    ~CTemplateLayer() override;

    void RefreshBackingStore(const Context& context, const tagRECT& invalid) override;
    // Always consumes the click, whatever the menu answers.
    HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point) override;

    // How many texture brushes the layer has made: one per change of texture.
    int TextureBrushesMade() const { return m_texturesMade; }

private:
    void FillPage(const Context& context, SDBrushConfigure& fill, int height);

    // A texture brush is kept between passes and remade only when the fill
    // changes.
    SDBrushConfigure m_cachedFill;
    boost::shared_ptr<SDBrush> m_cachedBrush;
    int m_texturesMade = 0;
};
