// Object images: one object rendered off screen into a new bitmap, or
// fitted into a thumbnail picture saved as a PNG file.
#include "annotationhelper.h"

#include <algorithm>

#include "IAnnotation4Parent.h"
#include "IFlashAnnotation.h"
#include "SDBackingStore.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "UnixWinEmul.h"

namespace {

// Every object is drawn over this area, which covers any page.
const RectF kWholePage(0.0f, 0.0f, 10000.0f, 10000.0f);
const int kWindowColour = 5;
const int kThumbnailMargin = 2;

// The bitmap size for a request, each conversion truncating.
void SettleImageSize(int width, int height, bool keepAspect, int rw, int rh, int& w, int& h)
{
    // The ratio stays 1 when either side has no extent, so the later division by it is never by
    // zero.
    float ratio = 1.0f;
    if (rh > 0 && float(rw) / float(rh) > 0.0f)
        ratio = float(rw) / float(rh);
    if (width > 0 && height > 0) {
        w = width;
        h = height;
        // The requested box is shrunk on one side to the object's ratio. For an object of 400 by
        // 200, a request of 300 by 300 would need a width of 600, so the height drops to 150
        // instead; 500 by 200 becomes 400 by 200.
        if (keepAspect) {
            if (width >= int(float(height) * ratio))
                w = int(float(height) * ratio);
            else
                h = std::min(height, int(float(width) / ratio));
        }
    } else if (height > 0) {
        w = rh > 0 ? int(float(height) * float(rw) / float(rh)) : 1;
        h = height;
    } else if (width > 0) {
        w = width;
        if (rw > 0) {
            h = int(float(width) * float(rh) / float(rw));
        } else {
            h = 1;
            if (keepAspect)
                w = 1;
        }
    } else {
        w = rw;
        h = rh;
    }
    // Truncation can reach 0: an object of 1000 by 2 at width 100 gives int(0.2). A bitmap needs
    // at least one pixel each way.
    w = std::max(w, 1);
    h = std::max(h, 1);
}

// The scale that maps the redraw rectangle onto the bitmap. With the aspect
// kept both directions agree; otherwise the smaller one is taken so that
// the whole object stays in the picture. A side of no extent takes no part.
float ImageScale(int w, int h, int rw, int rh, bool keepAspect)
{
    if (rw <= 0 && rh <= 0)
        return 1.0f;
    if (rw <= 0)
        return float(h) / float(rh);
    if (rh <= 0)
        return float(w) / float(rw);
    float sx = float(w) / float(rw);
    float sy = float(h) / float(rh);
    // Truncated bitmap sides make the two scales differ slightly even with the aspect kept: 300 by
    // 200 at width 100 gives 100/300 against 66/200.
    return keepAspect ? std::max(sx, sy) : std::min(sx, sy);
}

void DrawChildrenOfParent(IAnnotation4Base* object, const boost::shared_ptr<SDGraphicsContext>& gc)
{
    if (!CAnnotationManipulator::IsParentAnnotation(object))
        return;
    void* found = nullptr;
    if (FAILED(object->QueryInterface(UUID_IAnnotation4Parent, &found)) || found == nullptr)
        return;
    CComPtr<IAnnotation4Parent> parent;
    // QueryInterface has already added a reference, so Attach takes it over without adding
    // another.
    parent.Attach(static_cast<IAnnotation4Parent*>(found));
    // Direct children are drawn in index order after the parent, so they lie on top of it.
    for (unsigned i = 0; i < parent->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = parent->GetSubAnnotationByIndex(i);
        if (child)
            child->DrawAnnotation(gc, kWholePage, false, 1.0f);
    }
}

// The raw box, widened to the box of its turned corners when the object
// is rotated.
RectF ThumbnailBox(IAnnotation4Base* object)
{
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    object->get_RawPosition(&left, &top, &right, &bottom);
    float rotation = object->get_Rotation();
    if (rotation != 0.0f) {
        // A box of 100 by 40 at the origin, given a quarter turn about its centre (50, 20), spans
        // 30 to 70 across and -30 to 70 down, so the result is 40 by 100.
        PointF centre((left + right) / 2.0f, (top + bottom) / 2.0f);
        PointF corners[4] = {PointF(left, top), PointF(right, top), PointF(left, bottom), PointF(right, bottom)};
        for (PointF& corner : corners)
            TransformAroundPoint(corner, centre, rotation);
        left = right = corners[0].X;
        top = bottom = corners[0].Y;
        for (const PointF& corner : corners) {
            left = std::min(left, corner.X);
            right = std::max(right, corner.X);
            top = std::min(top, corner.Y);
            bottom = std::max(bottom, corner.Y);
        }
    }
    return RectF(left, top, right - left, bottom - top);
}

Color OpaqueFromColorRef(COLORREF colour)
{
    return Color::FromCOLORREF(colour);
}

} // namespace

boost::shared_ptr<SDImage> CAnnotationManipulator::CreateImageForAnnotation(IAnnotation4Base* object, int width,
                                                                            int height, bool keepAspect)
{
    if (object == nullptr)
        return boost::shared_ptr<SDImage>();
    CRect redraw = object->get_RedrawRect(false, 1.0f);
    int rw = redraw.Width();
    int rh = redraw.Height();
    int w = 1, h = 1;
    SettleImageSize(width, height, keepAspect, rw, rh, w, h);

    SDBackingStore store(w, h, true);
    // Text gets a white ground; for other types the store stays as it was created.
    if (object->GetAnnotationType() == ANNOTATION_TEXT)
        store.Clear(Color(0xFFFFFFFF));
    boost::shared_ptr<SDGraphicsContext> gc = store.GetGraphics();
    gc->SetSmoothingMode(SDSmoothingModeHighQuality);
    float s = ImageScale(w, h, rw, rh, keepAspect);
    // The translation follows the scale and so counts in object units; in the reverse order the
    // offsets would have to be multiplied by s.
    gc->ScaleTransform(s, s);
    gc->TranslateTransform(-float(redraw.left), -float(redraw.top));
    object->DrawAnnotation(gc, kWholePage, false, 1.0f);
    DrawChildrenOfParent(object, gc);
    return store.Detach();
}

HRESULT CAnnotationManipulator::CreateAnnotationThumbnail(IAnnotation4Base* object, const COrvelFilePath& file,
                                                          int width, int height)
{
    if (object == nullptr)
        return E_INVALIDARG;
    SDBackingStore store(width, height, false);
    boost::shared_ptr<SDGraphicsContext> gc = store.GetGraphics();
    SDSolidBrush background(OpaqueFromColorRef(GetSysColor(kWindowColour)));
    gc->FillRectangle(&background, 0, 0, width, height);

    RectF box = ThumbnailBox(object);
    // The extra 2 keeps the divisors above zero for a box of no extent.
    float bw = box.Width + 2.0f;
    float bh = box.Height + 2.0f;
    float inner = float(width - 2 * kThumbnailMargin);
    float innerHeight = float(height - 2 * kThumbnailMargin);
    // The cap of 1 means small objects are centred but never enlarged. At 104 by 104 the inner
    // area is 100 by 100; a box of 198 by 98 gives 0.5, the smallest of 100/200, 100/100 and 1.
    float s = std::min(std::min(inner / bw, innerHeight / bh), 1.0f);
    // Here the translation comes before the scale and counts in pixels, hence s * box.X. In that
    // example, with the box at the origin, the offsets are 2 and 27.
    gc->TranslateTransform((inner - bw * s) / 2.0f + kThumbnailMargin - s * box.X,
                           (innerHeight - bh * s) / 2.0f + kThumbnailMargin - s * box.Y);
    gc->ScaleTransform(s, s);
    gc->SetSmoothingMode(SDSmoothingModeHighQuality);

    ANNOTATION_TYPE type = object->GetAnnotationType();
    // Movies supply their own gallery picture instead of a normal drawing; without the interface
    // only the background is saved.
    if (type == ANNOTATION_FLASH || type == ANNOTATION_VIDEO) {
        void* found = nullptr;
        if (SUCCEEDED(object->QueryInterface(UUID_IFlashAnnotation, &found)) && found != nullptr) {
            CComPtr<IFlashAnnotation> flash;
            flash.Attach(static_cast<IFlashAnnotation*>(found));
            flash->DrawGalleryThumbnail(gc);
        }
    } else {
        object->DrawAnnotation(gc, kWholePage, true, 1.0f);
    }
    store.Save(file.GetFilePathString().GetString(), L"image/png");
    return S_OK;
}
