/*
 * Turns the model's XML into a live page object and draws it. Both SetAnnotation overloads end in
 * the text one, which stores the XML in the model, rebuilds the object from there, then resizes
 * the view and repaints. The model's text is thus the source, and m_annotation is only built from
 * it.
 */
#include "OvlAnnotationView.h"

#include "OvlAnnotationModel.h"
#include "OvlPanelView.h"

#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "SDGraphicsContext.h"
#include "utf8utils.h"
#include "xmlannotation.h"

namespace {

// The drawing flag that menu previews of the object library also set.
const PROPERTYID PREVIEW_DRAWING_PROPERTY = 144;

} // namespace

OvlAnnotationView::OvlAnnotationView() = default;

OvlAnnotationView::~OvlAnnotationView() = default;

void OvlAnnotationView::Initialize(const boost::shared_ptr<OvlAnnotationModel>& model,
                                   const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    OvlWidgetView::Initialize(model, controller, parent);
    m_annotationModel = model;
    if (CreateAnnotationFromModel())
        SizeToAnnotation();
}

boost::shared_ptr<OvlAnnotationModel> OvlAnnotationView::GetAnnotationModel() const
{
    return m_annotationModel;
}

CComPtr<IAnnotation4Base> OvlAnnotationView::GetAnnotation() const
{
    return m_annotation;
}

bool OvlAnnotationView::CreateAnnotationFromModel()
{
    // The old object goes first, so a failed build leaves no object that disagrees with the model.
    m_annotation.Release();
    if (!m_annotationModel)
        return false;
    const CAtlStringA xml = m_annotationModel->GetAnnotationXml();
    IAnnotation4Base* made = nullptr;
    const HRESULT result = CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.GetString(), nullptr, &made, false);
    // Attach takes over the reference the helper handed out without adding one. Doing it before
    // the result is checked lets the Release below drop an object that came with a failure code.
    if (made)
        m_annotation.Attach(made);
    if (result < 0 || !made) {
        m_annotation.Release();
        return false;
    }
    return true;
}

void OvlAnnotationView::SizeToAnnotation()
{
    RectF position(0.0f, 0.0f, 0.0f, 0.0f);
    m_annotation->get_RawPosition(&position);
    // The offset counts too: X = 2 and Width = 30 give a view 32 wide.
    SetSize(position.X + position.Width, position.Y + position.Height);
}

void OvlAnnotationView::SetAnnotationProperty(const CAnnProp& property)
{
    if (m_annotation)
        m_annotation->PutProperty(property);
}

void OvlAnnotationView::SetAnnotation(const CComPtr<IAnnotation4Base>& annotation, bool force)
{
    if (!annotation)
        return;
    CAtlStringA xml;
    // A failed write must not wipe the preview the model holds.
    if (FAILED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(annotation, xml, XSAVE_NORMAL)))
        return;
    SetAnnotation(MakeWideStringFromUTF8String(xml), force);
}

void OvlAnnotationView::SetAnnotation(const CAtlString& xml, bool force)
{
    if (!m_annotationModel)
        return;
    // The model keeps UTF-8, so its text is widened before the comparison.
    if (!force && MakeWideStringFromUTF8String(m_annotationModel->GetAnnotationXml()).Compare(xml) == 0)
        return;
    m_annotationModel->SetAnnotation(MakeUTF8StringFromUnicodeString(xml));
    if (!CreateAnnotationFromModel())
        return;
    // The size must be updated before the parent panel repacks, or the layout would use the old
    // one. A parent of another type is left alone.
    SetViewLocation(GetModelX(), GetModelY());
    SizeToAnnotation();
    if (OvlPanelView* panel = dynamic_cast<OvlPanelView*>(Parent()))
        panel->RepackLayout();
    InvalidateWidget();
}

void OvlAnnotationView::RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area)
{
    if (!m_annotation || !HitTestWidgetAgainstRectangle(area) || !context)
        return;
    // -1 means the transparency was not touched. For a disabled or missing model the value is
    // halved for this drawing, then put back: 200 draws as 100 and returns to 200. A value of 0
    // halves to 0 and needs no restoring.
    LONG t = -1;
    if (!m_annotationModel || !m_annotationModel->IsEnabled()) {
        CLongProp transparency(PROPID_TRANSPARENCY);
        m_annotation->GetProperty(&transparency);
        t = transparency.m_value;
        m_annotation->PutProperty(CLongProp(PROPID_TRANSPARENCY, t / 2));
    }
    m_annotation->PutProperty(CBoolProp(PREVIEW_DRAWING_PROPERTY, true));
    m_annotation->DrawAnnotation(context, *area, false, 1.0f);
    if (t >= 1)
        m_annotation->PutProperty(CLongProp(PROPID_TRANSPARENCY, t));
}
