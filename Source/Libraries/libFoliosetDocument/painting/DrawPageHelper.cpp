/*
 * Draws a page, or a run of its objects, into a graphics context: the background, then the pattern
 * layer, then the objects in array order up to the first missing one. The forms that take a target
 * rectangle go through DrawFitted, which sets up the transform and passes the scale to code
 * working in page units. The pattern layer is tiled by moving the repeating object itself, drawing
 * it at each place and moving it back by the summed offsets. That object is therefore changed
 * during a drawing and must not be used elsewhere meanwhile.
 */
#include "DrawPageHelper.h"

#include <algorithm>
#include <memory>

#include "AnnotationTypes.h"
#include "IAnnotation4Base.h"
#include "MatrixRestore.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDSolidBrush.h"
#include "brushconfig.h"

namespace {

// Width of a page in page units, the same for all pages; only the height is passed in by callers.
const float kPageWidth = 800.0f;

// The edges start at zero, so a call that writes nothing gives a width of 0, which the tiling code
// treats as too small to repeat.
float WidthOf(IAnnotation4Base* object)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    return right - left;
}

float HeightOf(IAnnotation4Base* object)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    return bottom - top;
}

// One tile: without an area when the clip is empty, else within the clip.
void DrawTile(const boost::shared_ptr<SDGraphicsContext>& context, IAnnotation4Base* pattern, bool thumbnail,
              const CRect& clip)
{
    // An empty clip means no limit, not that nothing is drawn. The cast on the null pointer picks
    // the overload that takes a rectangle pointer.
    if (clip.IsRectEmpty())
        pattern->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), thumbnail, 1.0f);
    else
        pattern->DrawAnnotation(context, RectF(float(clip.left), float(clip.top), float(clip.Width()),
                                               float(clip.Height())),
                                thumbnail, 1.0f);
}

// The repeating pattern drawn from below the non-repeating one down to the
// page's bottom, then moved back where it was.
template <class DrawOne>
void TileDownwards(const CRect& page, IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, DrawOne draw)
{
    // With h0 100, h 300 and a page 1000 high, tiles are drawn at 100, 400 and 700; y then reaches
    // 1000 and the object is moved back by 1000. The offsets count from zero, so the pattern has
    // to stand at the page's top on entry.
    const float h0 = nonRepeating ? HeightOf(nonRepeating) : 0.0f;
    const float h = HeightOf(repeating);
    // A height near zero would keep y from advancing and the loop from ending. Leaving here is
    // harmless to the object, as nothing has been moved yet.
    if (h < 1.0f)
        return;
    repeating->OffsetBoundingRect(0.0f, h0);
    float y = h0;
    while (y < float(page.Height())) {
        draw();
        repeating->OffsetBoundingRect(0.0f, h);
        y += h;
    }
    // y holds the sum of all the moves, including the first by h0, so this one step undoes them.
    // Callers rely on it: they draw or move the same object again straight afterwards.
    repeating->OffsetBoundingRect(0.0f, -y);
}

float ObjectScale(IAnnotation4Base* object, bool media, float scale)
{
    // With the media flag set, flash and video objects get -1 in place of the scale; other kinds
    // get the real scale in either case.
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    return media && (type == ANNOTATION_FLASH || type == ANNOTATION_VIDEO) ? -1.0f : scale;
}

// The steps the rectangle forms share: the page fitted at the rectangle's
// top left, then the plain form at that scale.
template <class PlainForm>
void DrawFitted(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool thumbnail, long height,
                PlainForm draw)
{
    if (!context)
        return;
    CMatrixRestore restore(context);
    context->TranslateTransform(float(rect.left), float(rect.top));
    // The smaller ratio wins, so the whole page fits: a page 1000 high in a 400 by 600 rectangle
    // gives min(0.5, 0.6) = 0.5 and covers 400 by 500, leaving the rest at the bottom unpainted.
    const float s = std::min(float(rect.Width()) / kPageWidth, float(rect.Height()) / float(height));
    context->ScaleTransform(s, s);
    context->SetSmoothingMode(thumbnail ? SDSmoothingModeNone : SDSmoothingModeAntiAlias);
    draw(s);
}

// The objects from `first` on, up to `last` or the first missing one, each
// from the transform the context has.
void DrawObjects(const boost::shared_ptr<SDGraphicsContext>& context, const RectF& page, bool thumbnail, bool media,
                 CAnnotationArray& objects, size_t first, size_t last, IAnnotationPropertyRender* render, float scale)
{
    boost::shared_ptr<SDMatrix> copied(new SDMatrix());
    context->GetTransform(copied);
    // The bound is cut to the array's size, so a `last` beyond the end is allowed. The null test
    // comes after it and ends the run instead of skipping the gap.
    for (size_t i = first; i < std::min(last, objects.GetCount()) && objects[i]; ++i) {
        // No object's drawing may leave its transform to the next one.
        context->SetTransform(copied);
        objects[i]->DrawAnnotation(context, page, thumbnail, ObjectScale(objects[i], media, scale));
        // Runs after its object, so the properties lie on top of it, and gets the plain scale even
        // where the object itself got -1.
        if (render)
            render->RenderAnnotationProperties(objects[i], context, scale);
    }
}

} // namespace

void DrawPageHelper2(const boost::shared_ptr<SDGraphicsContext>& context, bool thumbnail, bool media,
                     CAnnotationArray& objects, SDBrushConfigure& fill, long height, IAnnotation4Base* nonRepeating,
                     IAnnotation4Base* repeating, IAnnotationPropertyRender* render, float scale)
{
    if (!context)
        return;
    const RectF page(0, 0, kPageWidth, float(height));
    // Has to precede GetBrush, so that the brush is made for the page's area.
    fill.SetBoundingBox(page);
    const int kind = int(fill.m_eBrushType);
    // Texture and hatch fills get white underneath, which shows wherever the brush does not cover
    // fully.
    if (kind == SDBrushTypeTextureFill || kind == SDBrushTypeHatchFill) {
        SDSolidBrush white(Color(0xFFFFFFFFu));
        context->FillRectangle(&white, page);
    }
    // The brush is owned here and freed on return. A null result leaves the background as it is.
    std::unique_ptr<SDBrush> brush(fill.GetBrush(255, context->NeedHandleFlip(), nullptr));
    if (brush)
        context->FillRectangle(brush.get(), page);
    context->SetClip(page);

    CRect pageRect(0, 0, int(kPageWidth), int(height));
    // The zero rectangle is an empty clip, which makes DrawTile draw the tiles without an area.
    DrawProtectedLayerHelper(context, pageRect, nonRepeating, repeating, thumbnail, CRect(0, 0, 0, 0));

    DrawObjects(context, page, thumbnail, media, objects, 0, objects.GetCount(), render, scale);
    context->ResetClip();
}

void DrawPageHelper2(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool thumbnail, bool media,
                     CAnnotationArray& objects, SDBrushConfigure& fill, long height, IAnnotation4Base* nonRepeating,
                     IAnnotation4Base* repeating, IAnnotationPropertyRender* render)
{
    DrawFitted(context, rect, thumbnail, height, [&](float s) {
        DrawPageHelper2(context, thumbnail, media, objects, fill, height, nonRepeating, repeating, render, s);
    });
}

// Draws only objects, with no background or patterns, so a page can be drawn in runs by passing
// the result as the next `first`. With ten objects and a run of 0 to 4 the result is 4; if object
// 2 is missing, 0 and 1 are drawn and the result is 10, which ends the caller's loop.
size_t DrawPageObjectsHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool thumbnail,
                             bool media, CAnnotationArray& objects, size_t first, size_t last, long height)
{
    const size_t limit = std::min(last, objects.GetCount());
    size_t end = first;
    while (end < limit && objects[end])
        ++end;
    // The smoothing the last object drawn left, as in a drawing at once: a
    // text's carries into the objects after it.
    const eSDSmoothingMode smoothing = context ? context->GetSmoothingMode() : SDSmoothingModeNone;
    DrawFitted(context, rect, thumbnail, height, [&](float s) {
        context->SetSmoothingMode(smoothing);
        const RectF page(0, 0, kPageWidth, float(height));
        context->SetClip(page);
        DrawObjects(context, page, thumbnail, media, objects, first, end, nullptr, s);
        context->ResetClip();
    });
    // Past a missing object nothing more is drawn.
    return end < limit ? objects.GetCount() : end;
}

// Unlike DrawPageHelper2, this fills with one plain colour and hands the objects no area to draw
// in.
void DrawPageHelper(const boost::shared_ptr<SDGraphicsContext>& context, bool thumbnail, bool media,
                    CAnnotationArray& objects, unsigned long colour, long height, IAnnotation4Base* nonRepeating,
                    IAnnotation4Base* repeating, IAnnotationPropertyRender* render, float scale)
{
    if (!context)
        return;
    const RectF page(0, 0, kPageWidth, float(height));
    SDSolidBrush background(Color::FromCOLORREF(COLORREF(colour)));
    context->FillRectangle(&background, page);
    context->SetClip(page);
    CRect pageRect(0, 0, int(kPageWidth), int(height));
    DrawProtectedLayerHelper(context, pageRect, nonRepeating, repeating, thumbnail, CRect(0, 0, 0, 0));
    for (size_t i = 0; i < objects.GetCount() && objects[i]; ++i) {
        objects[i]->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), thumbnail,
                                   ObjectScale(objects[i], media, scale));
        if (render)
            render->RenderAnnotationProperties(objects[i], context, scale);
    }
}

void DrawPageHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool thumbnail, bool media,
                    CAnnotationArray& objects, unsigned long colour, long height, IAnnotation4Base* nonRepeating,
                    IAnnotation4Base* repeating, IAnnotationPropertyRender* render)
{
    DrawFitted(context, rect, thumbnail, height, [&](float s) {
        DrawPageHelper(context, thumbnail, media, objects, colour, height, nonRepeating, repeating, render, s);
    });
}

void DrawProtectedLayerHeightHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect& page,
                                    IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, bool thumbnail,
                                    const CRect& clip)
{
    if (!context || !repeating)
        return;
    TileDownwards(page, nonRepeating, repeating, [&] { DrawTile(context, repeating, thumbnail, clip); });
}

// The first column runs down the left edge below the non-repeating pattern, then further columns
// fill the page to the right. The clip limits only the repeating tiles; the non-repeating pattern
// is drawn without an area.
void DrawProtectedLayerHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect& page,
                              IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, bool thumbnail,
                              const CRect& clip)
{
    if (!context)
        return;
    if (nonRepeating)
        nonRepeating->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), thumbnail, 1.0f);
    if (!repeating)
        return;
    const float w0 = nonRepeating ? WidthOf(nonRepeating) : 0.0f;
    const float h0 = nonRepeating ? HeightOf(nonRepeating) : 0.0f;
    const float w = WidthOf(repeating);
    // Both sizes are checked before anything moves: a width near zero would keep the column loop
    // below from ending.
    if (w < 1.0f || HeightOf(repeating) < 1.0f)
        return;
    DrawProtectedLayerHeightHelper(context, page, nonRepeating, repeating, thumbnail, clip);
    // Without a non-repeating pattern the first column already stands at
    // the left edge, starting at the top: the columns to its right start one
    // width further on, and their top tile is their column's first.
    const float first = w0 > 0.0f ? w0 : w;
    repeating->OffsetBoundingRect(first, 0.0f);
    float x = first;
    // With w0 300, w 200 and a page 800 wide, columns stand at 300, 500 and 700; x ends at 900,
    // which is the distance moved back afterwards.
    while (x < float(page.Width())) {
        DrawProtectedLayerHeightHelper(context, page, nonRepeating, repeating, thumbnail, clip);
        // The column call starts its tiles at h0 and returns the object to the top, so this tile
        // fills the band beside the non-repeating pattern. When h0 is 0 the column already began
        // at the top, and a second tile there would double any translucent parts.
        if (h0 > 0.0f)
            DrawTile(context, repeating, thumbnail, clip);
        repeating->OffsetBoundingRect(w, 0.0f);
        x += w;
    }
    repeating->OffsetBoundingRect(-x, 0.0f);
}

// Here the clip goes to both patterns as a rectangle pointer, even when it is empty, and the
// repeating one is tiled downwards only, in a single column.
void DrawProtectedLayerHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect& page, CRect& clip,
                              IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, bool thumbnail)
{
    if (!context)
        return;
    if (nonRepeating)
        nonRepeating->DrawAnnotation(context, &clip, thumbnail, 1.0f);
    if (!repeating)
        return;
    TileDownwards(page, nonRepeating, repeating, [&] { repeating->DrawAnnotation(context, &clip, thumbnail, 1.0f); });
}
