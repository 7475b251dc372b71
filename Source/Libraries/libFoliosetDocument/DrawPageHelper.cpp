#include "DrawPageHelper.h"

#include <memory>

#include "IAnnotation4Base.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDSolidBrush.h"
#include "brushconfig.h"

namespace {

const float kPageWidth = 800.0f;

void DrawAt(const boost::shared_ptr<SDGraphicsContext>& context, IAnnotation4Base* object, const RectF& page,
            float dx, float dy, float factor)
{
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    context->GetTransform(saved);
    context->TranslateTransform(dx, dy);
    object->DrawAnnotation(context, page, false, factor);
    context->SetTransform(saved);
}

// The limit is in page units; the object draws in its own, before the shift.
void DrawShifted(const boost::shared_ptr<SDGraphicsContext>& context, IAnnotation4Base* object, const RectF& limit,
                 float dx, float dy)
{
    DrawAt(context, object, RectF(limit.X - dx, limit.Y - dy, limit.Width, limit.Height), dx, dy, 1.0f);
}

}  // namespace

void DrawPageHelper2(const boost::shared_ptr<SDGraphicsContext>& context, bool, bool, CAnnotationArray& objects,
                     SDBrushConfigure& fill, long height, IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating,
                     IAnnotationPropertyRender*, float factor)
{
    if (context == nullptr)
        return;
    const RectF page(0, 0, kPageWidth, static_cast<float>(height));
    const int kind = static_cast<int>(fill.m_eBrushType);
    if (kind == SDBrushTypeTextureFill || kind == SDBrushTypeHatchFill) {
        SDSolidBrush white(Color(0xFFFFFFFFu));
        context->FillRectangle(&white, page);
    }
    std::unique_ptr<SDBrush> brush(fill.GetBrush(false));
    if (brush != nullptr)
        context->FillRectangle(brush.get(), page);
    context->SetClip(page);

    float startY = 0;
    if (nonRepeating != nullptr) {
        nonRepeating->DrawAnnotation(context, page, false, factor);
        float left = 0, top = 0, right = 0, bottom = 0;
        nonRepeating->get_RawPosition(&left, &top, &right, &bottom);
        startY = bottom;
    }
    if (repeating != nullptr) {
        float left = 0, top = 0, right = 0, bottom = 0;
        repeating->get_RawPosition(&left, &top, &right, &bottom);
        const float width = right - left;
        const float step = bottom - top;
        if (width >= 1 && step >= 1) {
            for (float y = startY; y < page.Height; y += step) {
                for (float x = 0; x < kPageWidth; x += width)
                    DrawAt(context, repeating, page, x - left, y - top, factor);
            }
        }
    }
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i] != nullptr)
            objects[i]->DrawAnnotation(context, page, false, factor);
    }
    context->ResetClip();
}

void DrawProtectedLayerHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect& place, CRect& clip,
                              IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, bool)
{
    if (context == nullptr)
        return;
    const RectF limit(float(clip.left), float(clip.top), float(clip.Width()), float(clip.Height()));
    float nextTop = float(place.top);
    if (nonRepeating != nullptr) {
        float left = 0, top = 0, right = 0, bottom = 0;
        nonRepeating->get_RawPosition(&left, &top, &right, &bottom);
        DrawShifted(context, nonRepeating, limit, place.left - left, place.top - top);
        nextTop += bottom - top;
    }
    if (repeating == nullptr)
        return;
    float left = 0, top = 0, right = 0, bottom = 0;
    repeating->get_RawPosition(&left, &top, &right, &bottom);
    const float step = bottom - top;
    if (step < 1)
        return;
    for (float y = nextTop; y < float(place.bottom); y += step) {
        if (y + step < limit.Y || y > limit.Y + limit.Height)
            continue;
        DrawShifted(context, repeating, limit, place.left - left, y - top);
    }
}
