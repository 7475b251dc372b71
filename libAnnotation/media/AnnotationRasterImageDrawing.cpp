// Drawing the picture: the working folder's image (or thumbnail) or the own
// one, the frame of an animation, the opacity, and the pre-scaled bitmaps
// that spare large pictures a full-size scaling at every paint.
#include "AnnotationRasterImage.h"

#include "IAnnotationResource.h"
#include "ITempFileManager.h"
#include "MathUtilities.h"
#include "MediaObjectHelper.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDMatrix.h"

namespace {

// Pictures up to and including this many pixels are drawn directly: 1500 by 1000 is still direct,
// 1600 by 1000 is a candidate for pre-scaling.
const unsigned long long kPreScalePixels = 1500000;
// A transparent 32-bit ARGB bitmap.
const int kCachePixelFormat = 0x200A;

// The comparison is exact, so the slightest change of place or size counts as a different
// destination.
bool SameRect(const RectF& a, const RectF& b)
{
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

} // namespace

HRESULT CoAnnotationRasterImage::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool thumbnail, float)
{
    if (!gc)
        return E_INVALIDARG;
    if (!thumbnail && CMediaObjectHelper::OutsideClip(*this, clip))
        return S_OK;
    const RectF destination = CMediaObjectHelper::Destination(*this, m_boundingRect);

    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, &clip);

    // Stays a failure unless something is really drawn. The tile drawn further down does not
    // change it, so the caller still learns that the picture was missing.
    HRESULT result = E_UNEXPECTED;
    if (m_pTempFileManager != nullptr && thumbnail) {
        // A missing thumbnail does not fall back to the full image; it leads to the no-preview
        // tile. Without a manager, a thumbnail is drawn from the own picture in the other branch.
        boost::shared_ptr<SDImage> small = m_pTempFileManager->GetThumbnail(m_strToken);
        if (small) {
            gc->DrawImage(small, destination);
            result = S_OK;
        }
    } else {
        boost::shared_ptr<SDImage> image = PickImage(destination);
        if (image) {
            if (m_imageKind == IMAGE_ANIMATED_GIF)
                SelectCurrentFrame(image);
            // The helper takes transparency, not opacity: an alpha of 191 is passed as 64.
            if (m_alpha == 255 || m_imageKind == IMAGE_ANIMATED_GIF)
                gc->DrawImage(image, destination);
            else
                DrawTransparentImage(gc, image, 255 - m_alpha, destination);
            result = S_OK;
        }
    }
    // A picture whose header promised what its data cannot give (opening
    // judges still pictures by their header) shows where it lies.
    if (FAILED(result) && m_pTempFileManager != nullptr)
        DrawNoPreviewTile(gc, destination);
    gc->SetTransform(saved);
    return result;
}

HRESULT CoAnnotationRasterImage::DrawNoPreviewTile(const SDGraphicsContextPtr& gc, const RectF& destination)
{
    boost::shared_ptr<SDImage> icon;
    if (pAnnotationResource_G)
        icon = pAnnotationResource_G->GetNoPreviewAvailableImage();
    return CMediaObjectHelper::DrawTile(gc, destination, icon);
}

boost::shared_ptr<SDImage> CoAnnotationRasterImage::PickImage(const RectF& destination)
{
    if (m_pTempFileManager == nullptr)
        return m_spOwnImage;
    boost::shared_ptr<SDImage> image = m_pTempFileManager->GetImage(m_strToken);
    if (!image)
        return image;
    boost::shared_ptr<SDImage> scaled = GetPreScaledImage(image, destination);
    return scaled ? scaled : image;
}

void CoAnnotationRasterImage::SelectCurrentFrame(const boost::shared_ptr<SDImage>& image)
{
    // An index outside the image's frames leaves the active frame unchanged. The image remembers
    // its selection, so the frame has to be selected again before each draw.
    if (m_currentFrame >= 0 && unsigned(m_currentFrame) < image->GetFrameCount(&m_frameDimension))
        image->SelectActiveFrame(&m_frameDimension, unsigned(m_currentFrame));
}

boost::shared_ptr<SDImage> CoAnnotationRasterImage::GetPreScaledImage(const boost::shared_ptr<SDImage>& image,
                                                                      const RectF& destination)
{
    if (!image)
        return image;
    const unsigned width = image->GetWidth();
    const unsigned height = image->GetHeight();
    // Widened before multiplying: 70000 by 70000 pixels would overflow 32 bits and could pass for
    // a small picture.
    if (static_cast<unsigned long long>(width) * height <= kPreScalePixels)
        return image;
    // A destination of no size has no ratio to the picture.
    if (!(destination.Width > 0.0f) || !(destination.Height > 0.0f))
        return image;
    // The ratios say how many source pixels fall on one destination unit. For a picture of 4000 by
    // 3000, a destination of the same size gives 1 and 1 and uses the image itself; 2000 by 1500
    // gives 2 and 2, and 800 by 600 gives 5 and 5.
    const int rw = CMathUtilities::Round(float(width) / destination.Width);
    const int rh = CMathUtilities::Round(float(height) / destination.Height);
    if (rw < 2 && rh < 2)
        return image;
    // At 2 and 2 the bitmap has the size of the destination, here 2000 by 1500; otherwise it has
    // twice that size, so 800 by 600 gets 1600 by 1200.
    const float factor = rw == 2 && rh == 2 ? 1.0f : 2.0f;
    const int bitmapWidth = int(destination.Width * factor);
    const int bitmapHeight = int(destination.Height * factor);
    if (bitmapWidth < 1 || bitmapHeight < 1)
        return image;

    // One slot per frame, so an animation can reuse its bitmaps on the next round; a picture that
    // stays on frame 0 uses the first slot alone. Both lists grow together to keep the indexes
    // matched.
    const size_t slot = size_t(m_currentFrame < 0 ? 0 : m_currentFrame);
    if (m_cacheRects.size() <= slot) {
        m_cacheRects.resize(slot + 1, RectF(0.0f, 0.0f, 0.0f, 0.0f));
        m_cacheBitmaps.resize(slot + 1);
    }
    if (SameRect(m_cacheRects[slot], destination) && m_cacheBitmaps[slot])
        return m_cacheBitmaps[slot];

    // The outdated bitmap is released before the new one is made, so that this cache does not hold
    // both at once.
    m_cacheBitmaps[slot].reset();
    boost::shared_ptr<SDImage> bitmap(new SDBitmap(bitmapWidth, bitmapHeight, kCachePixelFormat));
    {
        boost::shared_ptr<SDGraphicsContext> gc = SDGraphicsContext::FromImage(bitmap);
        if (gc) {
            gc->ConfigureForBestQualityDrawing(0);
            // The selected frame must be the one the slot was chosen for, or the cache would show
            // a wrong frame from then on.
            if (m_imageKind == IMAGE_ANIMATED_GIF)
                SelectCurrentFrame(image);
            gc->DrawImage(image, RectF(0.0f, 0.0f, float(bitmapWidth), float(bitmapHeight)));
        }
    }
    m_cacheRects[slot] = destination;
    m_cacheBitmaps[slot] = bitmap;
    return bitmap;
}
