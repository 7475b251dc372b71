// A brush that tiles a picture, mirrored or turned once by the wrap mode.
#pragma once

#include "SDBrush.h"

class SDImage;

class SDTextureBrush : public SDBrush
{
public:
    // Keeps its own copy of the picture; an empty image pointer paints nothing.
    SDTextureBrush(boost::shared_ptr<SDImage> const& image, eSDWrapMode mode);
    explicit SDTextureBrush(QBrush const& brush);
    ~SDTextureBrush() override;

    // E_FAIL: a texture has no colour of its own.
    HRESULT SetColor(Color const& color) override;
    // Moves where the tiles start by (dx, dy); shifts add up until reset.
    HRESULT TranslateTransform(float dx, float dy) override;
    eSDBrushType GetBrushType() const override;
    // The tiles start at the origin again.
    virtual HRESULT ResetTransform();
};
