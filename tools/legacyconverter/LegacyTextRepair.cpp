/*
 * Rewraps the text of an old lesson and puts it back in its place. FixBroken9XText reads the old
 * element's geometry, builds a fresh text element from the loaded model and hands its XML to
 * FixTextAlignment. That turns the XML into an annotation object, rewraps the text in a slightly
 * wider box, lets PositionAnnotationFromEditRect place it and returns the object's XML. Rewrapping
 * works in window coordinates and placing in document coordinates, so a fixed offset is applied
 * before and undone after. The caller's writer gets the repaired text only once these steps have
 * succeeded.
 */
#include "LegacyTextRepair.h"

#include "AnnProp.h"
#include "CLegacyTextProperties.h"
#include "IAnnotation4Base.h"
#include "LegacyElementCopy.h"
#include "SDMatrix.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const PROPERTYID kTextModelProperty = 25;
const PROPERTYID kTextShapeProperty = 26;
// The window the fixed mapping stands for.
const CRect kViewRect(-149, 0, 950, 940);
// Old lessons' boxes are widened so that rewrapping never breaks a line
// that fitted before, and once more by part of this when the text grew.
const int kRewrapMargin = 25;
// Growth from 75 to 100 widens by 0.25 * 205 = 51.25, cut to 51; the factor stays below 1, so this
// is the limit.
const float kGrowthWidening = 205.0f;
// Snapping distance to the old position.
const float kSnap = 3.0f;

// The text-shape record keeps its four area fractions as the floats' bit
// patterns; a free text's area is the whole box.
RectF TextArea(IAnnotation4Base* object, CComPtr<IAnnotation4Base>& shape)
{
    CTextShape record(kTextShapeProperty);
    const float whole[4] = {0, 0, 1, 1};
    // Filled in before the query, so an object that supplies no area leaves the whole box. memcpy
    // moves the bits because the record's fields are not floats.
    std::memcpy(record.m_values, whole, sizeof(whole));
    object->GetProperty(&record);
    float area[4];
    std::memcpy(area, record.m_values, sizeof(area));
    // A null shape later tells PositionAnnotationFromEditRect that the text stands free.
    shape = record.m_object;
    return RectF(area[0], area[1], area[2], area[3]);
}

// Gives the place where the point (0,0) lands after a turn about the centre: 180 degrees about
// (50,20) gives (100,40).
PointF RotatedOrigin(float degrees, float cx, float cy)
{
    SDMatrix matrix;
    matrix.RotateAt(degrees, PointF(cx, cy));
    PointF origin(0, 0);
    matrix.TransformPoints(&origin, 1);
    return origin;
}

float FloatOr(const TiXmlElement* element, const char* name, float fallback)
{
    float value = fallback;
    CXMLElementReader::GetFloatAttributeFromNode(element, name, &value);
    return value;
}

} // namespace

// Shifts by the corner of kViewRect: document (100,50) becomes window (249,50), and the function
// below turns it back.
CPoint MockConvertFromDocumentToWindowCoordinates(CPoint point)
{
    return CPoint(point.x - kViewRect.left, point.y - kViewRect.top);
}

CPoint MockConvertFromWindowToDocumentCoordinates(CPoint point)
{
    return CPoint(point.x + kViewRect.left, point.y + kViewRect.top);
}

HRESULT FixBroken9XText(const boost::shared_ptr<TiXmlDocument>& document, IORVELXMLWriter* writer)
{
    TiXmlElement* text = document ? document->FirstChildElement() : nullptr;
    if (!text || !writer)
        return E_INVALIDARG;
    CComPtr<IORVELXMLWriter> textWriter;
    HRESULT hr = IORVELXMLWriter::CreateORVELXMLWriterOnString(&textWriter);
    if (FAILED(hr))
        return hr;

    // sscanf stops at the first part that does not match and leaves the later values as set here;
    // without a transform all keep them.
    float tx = -1, ty = -1, angle = 0, cx = 0, cy = 0, sx = 0, sy = 0;
    if (const char* transform = text->Attribute("transform"))
        std::sscanf(transform, "translate(%f,%f) rotate(%f,%f,%f) scale(%f,%f)", &tx, &ty, &angle,
                    &cx, &cy, &sx, &sy);
    // The old rotation centre is the middle of the box, so twice its coordinates stand in for a
    // missing size: a centre of (50,15) gives 100 by 30.
    const float width = FloatOr(text, "width", 2 * cx);
    const float height = FloatOr(text, "height", 2 * cy);

    CAtlStringA editWidth;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(text, "editwidth", editWidth)) &&
        !editWidth.IsEmpty())
        return WriteFirstElementUnchanged(document, writer);

    // A native width of 0 would scale the text to infinity: it is taken as
    // unscaled.
    float scale = 1;
    float nativeWidth = 0;
    if (SUCCEEDED(CXMLElementReader::GetFloatAttributeFromNode(text, "nativewidth", &nativeWidth)) &&
        nativeWidth != 0)
        scale = width / nativeWidth;

    CLegacyTextProperties model;
    float yAdjustment = 0;
    hr = model.LoadLegacyXML(text, &yAdjustment);
    if (FAILED(hr))
        return hr;
    // The model's size is unscaled. With scale 1.5 and a control of 200 by 40, W is 300 and H is
    // 60, which keeps the proportions.
    const float W = scale * model.GetControlWidth();
    const float H = W * model.GetControlHeight() / model.GetControlWidth();

    textWriter->startElement("text");
    long locked = 0;
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(text, "locked", &locked)))
        textWriter->WriteBOOLAttribute("locked", locked != 0);
    if (const char* shortcut = text->Attribute("shortcut"))
        textWriter->WriteTextAttribute("shortcut", shortcut);
    float opacity = 0;
    if (SUCCEEDED(CXMLElementReader::GetFloatAttributeFromNode(text, "opacity", &opacity)))
        textWriter->WriteFloatAttribute("opacity", opacity);

    float x = tx, y = ty;
    if (std::fabs(angle) >= 0.0001f) {
        // The old box turned about its own centre: the corner moves with
        // the new box's size.
        const PointF a = RotatedOrigin(angle, W * 0.5f, H * 0.5f);
        // Only the height differs between the two turns. At 180 degrees with W 300, H 60 and
        // height 50, they give (300,60) and (300,50), so y grows by 10.
        const PointF b = RotatedOrigin(angle, W * 0.5f, height * 0.5f);
        x += a.X - b.X;
        y += a.Y - b.Y;
    }
    CAtlStringA transform, part;
    // The model's vertical correction is in unscaled units, hence the factor. Positions are
    // rounded to whole numbers, the scale to three decimals.
    transform.Format("translate(%.0f,%.0f)", x, y + scale * yAdjustment);
    part.Format(" rotate(%.0f,%.0f,%.0f)", angle, W * 0.5f, H * 0.5f);
    transform += part;
    part.Format(" scale(%.3f,%.3f)", scale, scale);
    transform += part;
    textWriter->WriteTextAttribute("transform", transform.GetString());
    model.GenerateSVG(textWriter);
    textWriter->endElement("text");

    CAtlStringA result;
    hr = FixTextAlignment(textWriter, result, scale);
    if (FAILED(hr))
        return hr;
    return writer->WriteElementContents(result.GetString());
}

HRESULT FixTextAlignment(IORVELXMLWriter* textWriter, CAtlStringA& result, float scale)
{
    if (!textWriter)
        return E_INVALIDARG;
    const CAtlStringA xml = textWriter->get_output();
    CComPtr<IAnnotation4Base> object;
    HRESULT hr = CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.GetString(), nullptr, &object, false);
    if (FAILED(hr))
        return hr;
    if (!object)
        return E_FAIL;
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    CTextPropertiesPtr current(kTextModelProperty, nullptr);
    object->GetProperty(&current);
    // Takes over the model that GetProperty handed out, so it is freed on every return.
    std::unique_ptr<CTextProperties> model(current.m_value);
    if (!model)
        return E_FAIL;
    CComPtr<IAnnotation4Base> shape;
    const RectF area = TextArea(object, shape);

    const float oldHeight = model->GetControlHeight();
    const RectF edit =
        CTextHelper::BoundingRectToEditRect(RectF(left, top, right - left, bottom - top), area);
    const CPoint corner = MockConvertFromDocumentToWindowCoordinates(
        CPoint(static_cast<int>(edit.X), static_cast<int>(edit.Y)));
    CRect rect(corner.x, corner.y, corner.x + static_cast<int>(edit.Width) + kRewrapMargin,
               corner.y + static_cast<int>(edit.Height));
    std::unique_ptr<CTextProperties> rewrapped(CTextHelper::Rewrap(model.get(), rect, scale));
    if (!rewrapped)
        return E_FAIL;
    const float newHeight = rewrapped->GetControlHeight();
    if (newHeight > oldHeight) {
        // The text grew: one more try in a box widened by how much.
        rect.right += static_cast<int>((1 - oldHeight / newHeight) * kGrowthWidening);
        // Starts again from the original model, not from the first attempt, which reset deletes
        // afterwards.
        rewrapped.reset(CTextHelper::Rewrap(model.get(), rect, scale));
        if (!rewrapped)
            return E_FAIL;
    }
    CTextPropertiesPtr replacement(kTextModelProperty, rewrapped.get());
    object->PutProperty(replacement);

    const CPoint topLeft = MockConvertFromWindowToDocumentCoordinates(CPoint(rect.left, rect.top));
    const CPoint bottomRight =
        MockConvertFromWindowToDocumentCoordinates(CPoint(rect.right, rect.bottom));
    PositionAnnotationFromEditRect(object, scale,
                                   CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y),
                                   rewrapped->IsRightJustified());

    CComPtr<IORVELXMLWriter> out;
    hr = IORVELXMLWriter::CreateORVELXMLWriterOnString(&out);
    if (FAILED(hr))
        return hr;
    hr = object->SaveToXML(XSAVE_NORMAL, out, 0);
    if (FAILED(hr))
        return hr;
    result = out->get_output();
    return S_OK;
}

// Text in a shape gets its box from the edit rectangle and the area fractions; free text gets the
// old box times scale, set against the left or right edge of rect.
void PositionAnnotationFromEditRect(CComPtr<IAnnotation4Base> object, float scale, CRect rect,
                                    bool keepRightEdge)
{
    if (!object)
        return;
    CComPtr<IAnnotation4Base> shape;
    const RectF area = TextArea(object, shape);
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    float x = 0, y = 0, w = 0, h = 0;
    // Snapping x would shift the right edge by the same amount, so it is off when that edge must
    // stay.
    bool snap = !keepRightEdge;
    if (shape) {
        const RectF bounds = CTextHelper::EditRectToBoundingRect(
            RectF(static_cast<float>(rect.left), static_cast<float>(rect.top),
                  static_cast<float>(rect.Width()), static_cast<float>(rect.Height())),
            area);
        x = bounds.X;
        y = bounds.Y;
        w = bounds.Width;
        h = bounds.Height;
    } else {
        w = (right - left) * scale;
        h = (bottom - top) * scale;
        if (keepRightEdge) {
            // With rect.right 400, an old width of 200 and scale 1.5, w is 300 and x is 100.
            x = rect.right - w;
            y = rect.bottom - h;
        } else {
            x = static_cast<float>(rect.left);
            y = static_cast<float>(rect.top);
        }
    }
    if (snap) {
        if (std::fabs(x - left) < kSnap)
            x = left;
        if (std::fabs(y - top) < kSnap)
            y = top;
    }
    object->put_RawPosition(x, y, x + w, y + h, true);
}
