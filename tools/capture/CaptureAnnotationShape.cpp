#include "CaptureAnnotationShape.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "OrvelGeometry.h"
#include "xmlannotation.h"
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
    m_boundingRect = box;
    m_fill.m_Alpha = BYTE(std::max<LONG>(0, std::min<LONG>(255, m_alpha)));
    ClearCachedFillBrushes();
    return S_OK;
}

HRESULT CoAnnotationShape::ReadGeometry(TiXmlElement* element, const CAtlStringA& name, RectF& box)
{
    box = RectF();
    if (name == "rect") {
        m_eShapeForm = SHAPEFORM_POLYGON;
        float x = 0, y = 0, w = 0, h = 0;
        const HRESULT hr = ReadFloats(element, {{"x", &x}, {"y", &y}, {"width", &w}, {"height", &h}});
        if (FAILED(hr))
            return hr;
        if (!(w > 0.0f))
            w = 1.0f;
        if (!(h > 0.0f))
            h = 1.0f;
        CAtlArray<PointF> corners;
        corners.Add(PointF(x, y));
        corners.Add(PointF(x + w, y));
        corners.Add(PointF(x + w, y + h));
        corners.Add(PointF(x, y + h));
        ReplacePolygons(corners);
        RecalculateBounds();
        box = RectF(x, y, w, h);
        return S_OK;
    }
    if (name == "ellipse") {
        m_eShapeForm = SHAPEFORM_ELLIPSE;
        float cx = 0, cy = 0, rx = 0, ry = 0;
        const HRESULT hr = ReadFloats(element, {{"cx", &cx}, {"cy", &cy}, {"rx", &rx}, {"ry", &ry}});
        if (FAILED(hr))
            return hr;
        box = RectF(cx - rx, cy - ry, 2.0f * rx, 2.0f * ry);
        return S_OK;
    }
    if (name == "polygon") {
        m_eShapeForm = SHAPEFORM_POLYGON;
        CAtlArray<PointF> points;
        const HRESULT hr = ::CXMLAnnotationHelper::GetPointsAttributeFromNode(element, points);
        if (FAILED(hr))
            return hr;
        ReplacePolygons(points);
        if (!m_arrPolygons.IsEmpty()) {
            CheckAndSetClockwisePolygonPoints(&m_arrPolygons[0]->m_points);
            m_arrPolygons[0]->RemoveDuplicates();
        }
        RecalculateBounds();
        box = m_bounds.GetRectF();
        return S_OK;
    }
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
        m_iStartAngle = int(start);
        m_iSweepAngle = int(sweep);
        // The element's height is twice the arc's rectangle (the writer's
        // form); the rectangle is the whole ellipse the arc lies on.
        box = RectF(x, y, w, 0.5f * h);
        delete m_pPie;
        m_pPie = new CPie(box, start, sweep);
        return S_OK;
    }
    if (name == "path") {
        m_eShapeForm = SHAPEFORM_POLYGON;
        CAtlStringA d;
        if (FAILED(CXMLElementReader::GetTextAttributeFromNode(element, "d", d, XMLDescriptionD)))
            return E_INVALIDARG;
        DeletePolygons();
        ParsePolyPolygon(d);
        if (m_arrPolygons.IsEmpty())
            return E_INVALIDARG;
        RecalculateBounds();
        box = m_bounds.GetRectF();
        return S_OK;
    }
    // Not a shape of this tool: kept as made, with an empty rectangle.
    return S_OK;
}

RectF CoAnnotationShape::get_RedrawRectF()
{
    const float pw = float(m_iStrokeWidth);
    switch (m_eShapeForm) {
    case SHAPEFORM_ELLIPSE:
    case SHAPEFORM_ARC: {
        const RectF& box = m_boundingRect;
        const double theta = double(m_fRotation) * 3.14159265359 / 180.0;
        const double a = box.Width / 2.0, b = box.Height / 2.0;
        const double c = std::cos(theta), s = std::sin(theta);
        const float ex = float(std::sqrt(a * a * c * c + b * b * s * s));
        const float ey = float(std::sqrt(a * a * s * s + b * b * c * c));
        const float half = float(m_iStrokeWidth / 2);
        const float cx = box.X + box.Width / 2.0f, cy = box.Y + box.Height / 2.0f;
        return RectF(cx - (ex + half), cy - (ey + half), 2.0f * ex + pw, 2.0f * ey + pw);
    }
    case SHAPEFORM_POLYGON: {
        // An outline shape that was never given an outline covers nothing.
        if (m_arrPolygons.IsEmpty() || m_arrPolygons[0]->m_points.IsEmpty())
            return RectF();
        float left = 0, top = 0, right = 0, bottom = 0;
        for (size_t i = 0; i < m_arrPolygons[0]->m_points.GetCount(); ++i) {
            const PointF p = GetPoint(0, int(i), true, false);
            if (i == 0) {
                left = right = p.X;
                top = bottom = p.Y;
            }
            left = std::min(left, p.X);
            right = std::max(right, p.X);
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
        return RectF(left - pw / 2.0f, top - pw / 2.0f, right - left + pw, bottom - top + pw);
    }
    default:
        return RectF();
    }
}

HITTEST CoAnnotationShape::HitTestBody(PointF point, float zoom, DWORD mask)
{
    switch (m_eShapeForm) {
    case SHAPEFORM_ELLIPSE:
    case SHAPEFORM_ARC:
        return HitTestEllipse(point, zoom, mask);
    case SHAPEFORM_POLYGON:
        return HitTestOutline(point, zoom, mask);
    default:
        return BaseBody(point, mask);
    }
}

HITTEST CoAnnotationShape::HitTestEllipse(PointF point, float, DWORD mask)
{
    const RectF& box = m_boundingRect;
    const float pw = float(m_iStrokeWidth);
    const PointF d(point.X - (box.X + box.Width / 2.0f), point.Y - (box.Y + box.Height / 2.0f));
    if (!COrvelGeometry::PointInEllipse(d, box.Width + 2.0f * pw, box.Height + 2.0f * pw))
        return BaseBody(point, mask);
    if (HasFill())
        return HITTEST_BODY;
    const float u = std::max(pw, 15.0f);
    if (box.Width - u < 0.1f || box.Height - u < 0.1f)
        return HITTEST_BODY;
    if (!COrvelGeometry::PointInEllipse(d, box.Width - u, box.Height - u))
        return HITTEST_BODY;
    if (mask & HITTEST_INSIDE)
        return HITTEST_INSIDE;
    return BaseBody(point, mask);
}

HITTEST CoAnnotationShape::HitTestOutline(PointF point, float, DWORD mask)
{
    // A shape without an outline has no body of its own.
    if (m_arrPolygons.IsEmpty() || m_arrPolygons[0]->m_points.IsEmpty())
        return BaseBody(point, mask);
    const RectF& box = m_boundingRect;
    const float t = std::max(float(m_iStrokeWidth), 10.0f);
    const int n = int(m_arrPolygons[0]->m_points.GetCount());
    CAtlArray<PointF> grown;
    for (int i = 0; i < n; ++i) {
        const PointF v = GetUnrotatedPolygonPoint(0, i);
        const PointF previous = GetUnrotatedPolygonPoint(0, (i + n - 1) % n);
        if (COrvelGeometry::PointOnLine(point, previous, v, int(t)))
            return HITTEST_BODY;
        PointF g = v;
        if (std::fabs(box.Width) >= 0.0001f)
            g.X = box.X + (v.X - box.X) * (t / box.Width + 1.0f) - t / 2.0f;
        if (std::fabs(box.Height) >= 0.0001f)
            g.Y = box.Y + (v.Y - box.Y) * (t / box.Height + 1.0f) - t / 2.0f;
        grown.Add(g);
    }
    if (COrvelGeometry::IsPointInPolygon(&grown, point, true)) {
        if (HasFill())
            return HITTEST_BODY;
        if (mask & HITTEST_INSIDE)
            return HITTEST_INSIDE;
    }
    return BaseBody(point, mask);
}

HITTEST CoAnnotationShape::BaseBody(PointF point, DWORD mask)
{
    RectF selection = m_boundingRect;
    AdjustBoundingRectToSelectionRect(selection, 0.0f);
    return BaseBodyHit(point, mask, selection, {m_soundLaunch, m_linkLaunch, m_strLink.IsEmpty(), m_bThemeText});
}

} // namespace capture
