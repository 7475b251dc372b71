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
