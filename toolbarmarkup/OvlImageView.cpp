/*
 * Finds the picture for an image element during Initialize and later paints it over the whole
 * view. The source text decides between the controller and a file, and RenderInto uses whatever
 * m_image then holds, including one replaced through SetImage.
 */
#include "OvlImageView.h"

#include "OvlController.h"
#include "OvlImageModel.h"

#include "SDGraphicsContext.h"
#include "SDImage.h"

namespace {

// Transparency 128 scales the picture's alpha by 127/255.
const long DISABLED_TRANSPARENCY = 128;

} // namespace

OvlImageView::OvlImageView() = default;

OvlImageView::~OvlImageView() = default;

void OvlImageView::Initialize(const boost::shared_ptr<OvlImageModel>& model,
                              const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    m_imageModel = model;
    OvlWidgetView::Initialize(model, controller, parent);
    if (!model)
        return;
    const CAtlString source = model->GetSource();
    if (!source.IsEmpty() && source[0] == L'#') {
        // "#logo" asks the controller for "logo". Without a controller m_image keeps its previous
        // value, which is empty on a first call.
        if (controller)
            m_image = controller->GetImageResource(source.Right(source.GetLength() - 1));
    } else {
        // An empty source also comes this way.
        m_image = SDImage::FromFile(source);
    }
    // Sizes are cut to whole units before the zero test: 20.7 becomes 20, and 0.6 becomes 0 and so
    // takes the parent's size. Without a parent it stays 0.
    int width = int(GetWidth());
    int height = int(GetHeight());
    if (width == 0)
        width = parent ? int(parent->GetWidth()) : 0;
    if (height == 0)
        height = parent ? int(parent->GetHeight()) : 0;
    SetSize(float(width), float(height));
}

boost::shared_ptr<OvlImageModel> OvlImageView::GetImageModel() const
{
    return m_imageModel;
}

boost::shared_ptr<SDImage> OvlImageView::GetImage() const
{
    return m_image;
}

void OvlImageView::SetImage(const boost::shared_ptr<SDImage>& image)
{
    m_image = image;
}

void OvlImageView::RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area)
{
    if (!HitTestWidgetAgainstRectangle(area) || !context || !m_image)
        return;
    // A view without a model is painted as disabled.
    if (m_imageModel && m_imageModel->IsEnabled()) {
        context->DrawImage(m_image, 0.0f, 0.0f, GetWidth(), GetHeight());
        return;
    }
    // Image attributes carry no colour matrix in the drawing library, so the
    // alpha is scaled on a faded copy; the smoothing mode is left as it was.
    const eSDSmoothingMode smoothing = context->GetSmoothingMode();
    DrawTransparentImage(context, m_image, DISABLED_TRANSPARENCY, RectF(0.0f, 0.0f, GetWidth(), GetHeight()));
    context->SetSmoothingMode(smoothing);
}
