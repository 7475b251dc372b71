#include "OvlTextView.h"

#include "OvlController.h"
#include "OvlTextModel.h"

#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "XMLHelper.h"
#include "utf8utils.h"
#include "xmlannotation.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace {

struct NamedColour {
    const wchar_t* name;
    const wchar_t* hex;
};

const NamedColour COLOUR_NAMES[] = {
    {L"WHITE", L"#ffffff"}, {L"BLACK", L"#000000"}, {L"GREY", L"#808080"}, {L"GRAY", L"#808080"},
    {L"BLUE", L"#0000ff"},  {L"RED", L"#ff0000"},   {L"YELLOW", L"#ffff00"},
};

// Numbers of the text object's XML are written like printf's "%f".
CAtlString number(double value)
{
    CAtlStringA text;
    text.Format("%f", value);
    return CAtlString(text.GetString());
}

void setAttribute(const boost::shared_ptr<TiXmlElement>& element, const char* name, const CAtlString& value)
{
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, name, value, CAtlString());
}

boost::shared_ptr<TiXmlElement> newElement(const char* name)
{
    return boost::shared_ptr<TiXmlElement>(new TiXmlElement(name));
}

// The drawn size of the text in the font; the bitmap only lends a painter.
RectF measure(const CAtlString& text, const CAtlString& font, int size)
{
    const int n = text.GetLength();
    const int width = std::max(2 * int(n * size * 0.5), 1);
    const int height = std::max(2 * size, 1);
    boost::shared_ptr<SDImage> bitmap(new SDBitmap(width, height));
    SDGraphicsContext context(bitmap);
    SDFont sdFont(font, float(size), eSDFontStyle(0), SDUnitPixel);
    RectF bounds(0.0f, 0.0f, 0.0f, 0.0f);
    context.MeasureString(text, n, &sdFont, PointF(0.0f, 0.0f), &bounds);
    return bounds;
}

} // namespace

OvlTextView::OvlTextView() = default;

OvlTextView::~OvlTextView() = default;

void OvlTextView::Initialize(const boost::shared_ptr<OvlTextModel>& model,
                             const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    OvlWidgetView::Initialize(model, controller, parent);
    m_textModel = model;
    if (!controller || !model)
        return;
    m_shownText = controller->GetStringForAlias(MakeWideStringFromUTF8String(model->GetText()));
    ReloadAnnotationFromModel();
}

boost::shared_ptr<OvlTextModel> OvlTextView::GetTextModel() const
{
    return m_textModel;
}

CAtlString OvlTextView::GetShownText() const
{
    return m_shownText;
}

CComPtr<IAnnotation4Base> OvlTextView::GetAnnotation() const
{
    return m_annotation;
}

void OvlTextView::ReloadAnnotationFromModel()
{
    m_annotation.Release();
    if (!m_textModel)
        return;
    const int s = m_textModel->GetFontSize();
    float w = 2.0f;
    float h = float(s);
    if (m_shownText.GetLength() >= 1) {
        const RectF bounds = measure(m_shownText, m_textModel->GetFont(), s);
        w = std::floor(bounds.Width);
        h = std::floor(bounds.Height) - 2.0f;
    }
    SetSize(w, h);

    const boost::shared_ptr<TiXmlElement> text = newElement("text");
    CAtlStringA transform;
    transform.Format("translate(%f,%f) rotate(%f,%f,%f) scale(%f,%f)", 0.0, 0.0, 0.0, w * 0.5, h * 0.5, 1.0,
                     1.0);
    setAttribute(text, "transform", CAtlString(transform.GetString()));
    setAttribute(text, "editwidth", number(w));
    setAttribute(text, "editheight", number(h));
    setAttribute(text, "forcewidth", L"0");
    setAttribute(text, "textdirection", L"0");
    const boost::shared_ptr<TiXmlElement> paragraph = newElement("tspan");
    setAttribute(paragraph, "justification", L"left");
    setAttribute(paragraph, "bullet", L"0");
    const boost::shared_ptr<TiXmlElement> line = newElement("tspan");
    const boost::shared_ptr<TiXmlElement> span = newElement("tspan");
    setAttribute(span, "x", number(1.18));
    setAttribute(span, "y", number(s - 1));
    setAttribute(span, "textLength", number(w));
    setAttribute(span, "font-family", m_textModel->GetFont());
    setAttribute(span, "font-size", number(s));
    setAttribute(span, "fill", ConvertColorStringToHexColorString(m_textModel->GetColor()));
    span->InsertEndChild(TiXmlText(MakeUTF8StringFromUnicodeString(m_shownText).GetString()));
    line->InsertEndChild(*span);
    paragraph->InsertEndChild(*line);
    text->InsertEndChild(*paragraph);

    IAnnotation4Base* made = nullptr;
    CXMLAnnotationHelper::CreateAnnotationFromXMLNode(text.get(), nullptr, &made, false, false);
    if (!made)
        return;
    m_annotation.Attach(made);
    m_annotation->CalculateAppropriateScaledBoundingRect();
}

CAtlString OvlTextView::ConvertColorStringToHexColorString(const CAtlString& text)
{
    CAtlString result(L"#000000");
    if (!text.IsEmpty() && text[0] == L'#')
        result = text;
    CAtlString upper(text);
    upper.MakeUpper();
    for (const NamedColour& colour : COLOUR_NAMES) {
        if (upper.Compare(colour.name) == 0) {
            result = colour.hex;
            break;
        }
    }
    return result;
}

void OvlTextView::ChangeTextViewAndModel(const CAtlString& text)
{
    const boost::shared_ptr<OvlController> controller = GetController();
    if (!controller || !m_textModel)
        return;
    const CAtlStringA utf8 = MakeUTF8StringFromUnicodeString(text);
    const CAtlString shown = controller->GetStringForAlias(MakeWideStringFromUTF8String(utf8));
    if (shown.Compare(m_shownText) == 0)
        return;
    m_shownText = shown;
    m_textModel->SetText(utf8);
    ReloadAnnotationFromModel();
}

void OvlTextView::SetAttribute(const CAtlString& name, const CAtlString& value)
{
    CAtlString upper(name);
    upper.MakeUpper();
    if (upper.Compare(L"FILL") == 0 && m_textModel)
        m_textModel->SetColor(ConvertColorStringToHexColorString(value));
    ReloadAnnotationFromModel();
}

void OvlTextView::RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area)
{
    if (!HitTestWidgetAgainstRectangle(area) || !context || !m_annotation)
        return;
    if (m_textModel && m_textModel->IsEnabled()) {
        m_annotation->DrawAnnotation(context, *area, false, 1.0f);
        return;
    }
    CLongProp transparency(PROPID_TRANSPARENCY);
    m_annotation->GetProperty(&transparency);
    const LONG t = transparency.m_value;
    m_annotation->PutProperty(CLongProp(PROPID_TRANSPARENCY, t / 2));
    m_annotation->DrawAnnotation(context, *area, false, 1.0f);
    if (t > 0)
        m_annotation->PutProperty(CLongProp(PROPID_TRANSPARENCY, t));
}
