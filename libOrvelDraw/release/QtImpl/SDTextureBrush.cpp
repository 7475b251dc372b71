/*
 * Bakes the wrap mode's flip into the picture once, then leaves the tiling to a QBrush whose
 * transform holds the tile offset.
 */
#include "SDTextureBrush.h"

#include <QBrush>
#include <QPixmap>
#include <QTransform>

#include "SDImage.h"

SDTextureBrush::SDTextureBrush(boost::shared_ptr<SDImage> const& image, eSDWrapMode mode)
{
    boost::shared_ptr<QPixmap> const source = image ? image->GetRawImage()
                                                    : boost::shared_ptr<QPixmap>();
    if (!source || source->isNull()) {
        // A brush is set even without a picture, because the transform methods use the raw brush
        // without a null test.
        Adopt(new QBrush(Qt::NoBrush));
        return;
    }
    QPixmap tile = *source;
    // Qt tiles without mirroring, so the picture is mirrored or turned once.
    QTransform transform;
    switch (mode) {
    case SDWrapModeTileFlipX:
        transform.scale(-1, 1);
        // QPixmap::transformed compensates for offsets, so only the mirroring shows in the tile.
        transform.translate(tile.width(), 0);
        break;
    case SDWrapModeTileFlipY:
        transform.scale(1, -1);
        transform.translate(0, tile.height());
        break;
    case SDWrapModeTileFlipXY:
        transform.rotate(180);
        break;
    default:
        break;
    }
    tile = tile.transformed(transform, Qt::FastTransformation);
    Adopt(new QBrush(tile));
}

SDTextureBrush::SDTextureBrush(QBrush const& brush)
{
    Adopt(new QBrush(brush));
}

SDTextureBrush::~SDTextureBrush() = default;

HRESULT SDTextureBrush::SetColor(Color const&)
{
    return E_FAIL;
}

HRESULT SDTextureBrush::TranslateTransform(float dx, float dy)
{
    // The brush's own transform places the tiles; the painter's world
    // transform still applies on top of it.
    QBrush* brush = GetRawBrush();
    QTransform shifted = brush->transform();
    // Applied ahead of the existing transform: shifts of 3 and 2 add up to 5, but in a copied
    // brush scaled by 2 a shift of 3 moves the tiles by 6.
    shifted.translate(dx, dy);
    brush->setTransform(shifted);
    return S_OK;
}

eSDBrushType SDTextureBrush::GetBrushType() const
{
    return SDBrushTypeTextureFill;
}

HRESULT SDTextureBrush::ResetTransform()
{
    // Also drops any transform that came with a copied brush.
    GetRawBrush()->setTransform(QTransform());
    return S_OK;
}
