#include "CaptureAnnotationShape.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "MathUtilities.h"
#include "xmlgetfromnode.h"

namespace capture {

namespace {

const COLORREF kColourNotSet = 0xFFFFFFFE;

// Required float attributes, read in order; the first failure is returned.
HRESULT ReadFloats(TiXmlElement* element, std::initializer_list<std::pair<const char*, float*>> attributes)
{
    for (const auto& attribute : attributes) {
        const HRESULT hr = CXMLElementReader::GetFloatAttributeFromNode(element, attribute.first, attribute.second);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

HRESULT CoAnnotationShape::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    CAnnotationLinebased::LoadFromXML(element);

    CAtlStringA name;
    HRESULT hr = CXMLElementReader::GetNodeName(element, name);
    if (FAILED(hr))
        return hr;

    ReadFill(element);
    bool picture = false;
    if (FAILED(CXMLElementReader::GetBOOLAttributeFromNode(element, "PicFill", &picture, XMLDescriptionPicFill)))
        picture = false;
    m_bPicFill = picture;
    if (m_lineColor == kColourNotSet) {
        m_lineColor = GetLegacyFillCOLORREF();
        m_iStrokeWidth = 0;
    }

    RectF box;
    hr = ReadGeometry(element, name, box);
    if (FAILED(hr))
        return hr;

    // Only the rectangle changes, as the capture base places objects.
    SetBoundingRect(box);
    m_fill.m_Alpha = BYTE(std::max<LONG>(0, std::min<LONG>(255, m_alpha)));
    ClearCachedFillBrushes();
    return S_OK;
}

HRESULT CoAnnotationShape::ReadGeometry(TiXmlElement* element, const CAtlStringA& name, RectF& box)
{
    box = RectF();
    if (name == "rect")
        return ReadRectElement(element, box);
    if (name == "ellipse")
        return ReadEllipseElement(element, box);
    if (name == "polygon")
        return ReadPolygonElement(element, box);
    if (name == "path")
        return ReadPathElement(element, box);
    if (name == "arc") {
        m_eShapeForm = SHAPEFORM_ARC;
        float x = 0, y = 0, w = 0, h = 0, start = 0, sweep = 0;
        const HRESULT hr = ReadFloats(element, {{"pointx", &x},
                                                {"pointy", &y},
                                                {"width", &w},
                                                {"height", &h},
                                                {"start-angle", &start},
                                                {"sweep-angle", &sweep}});
        if (FAILED(hr))
            return hr;
        m_fStartAngle = start;
        m_fSweepAngle = sweep;
        // Angles come from the file: any float, however far out of range.
        m_iStartAngle = CMathUtilities::Truncate(start);
        m_iSweepAngle = CMathUtilities::Truncate(sweep);
        // The element's height is twice the arc's rectangle (the writer's
        // form); the rectangle is the whole ellipse the arc lies on.
        box = RectF(x, y, w, 0.5f * h);
        delete m_pPie;
        m_pPie = new CPie(box, start, sweep);
        return S_OK;
    }
    // Not a shape of this tool: kept as made, with an empty rectangle.
    return S_OK;
}

RectF CoAnnotationShape::get_RedrawRectF()
{
    // The main form's grown rectangle: arcs are bounded there as whole
    // ellipses too, and this tool has no pie form.
    return ::CoAnnotationShape::get_RedrawRectF(false);
}

HITTEST CoAnnotationShape::HitTestBody(PointF point, float, DWORD mask)
{
    const bool hollowWanted = (mask & HITTEST_INSIDE) != 0;
    unsigned long long hit = 0;
    switch (m_eShapeForm) {
    case SHAPEFORM_ELLIPSE:
    case SHAPEFORM_ARC:
        // An arc is tested as the whole ellipse of its rectangle.
        hit = EllipseBodyHit(point, hollowWanted);
        break;
    case SHAPEFORM_POLYGON:
        hit = OutlineBodyHit(point, hollowWanted);
        break;
    default:
        break;
    }
    return hit != 0 ? HITTEST(hit) : BaseBody(point, mask);
}

HITTEST CoAnnotationShape::BaseBody(PointF point, DWORD mask)
{
    return CAnnotationForms<::CoAnnotationShape>::HitTestBody(point, 0.0f, mask);
}

} // namespace capture
