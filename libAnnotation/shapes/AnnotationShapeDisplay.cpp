// The geometry displays of polygon shapes: vertex marks, interior angles,
// vertex coordinates in a graph and side lengths, with the side-length
// labels as hit areas that can be taken out as text objects.
#include "AnnotationShape.h"

#include <memory>

#include "IAnnotation4Graph2D.h"
#include "MathUtilities.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"

namespace {

// Scales from which a side would be labelled with a number of ten digits.
const float kLargestSideLengthScale = 42949.671875f;

// Valid fields of the label font: size, face and character set.
const DWORD kLabelFontFields = 0xA8000000;

bool IsPolygonKind(int kind)
{
    return kind == SHAPENAME_POLYGON || kind == SHAPENAME_REGULARPOLYGON;
}

} // namespace

// ---------------------------------------------------------------------------
// Switches

bool CoAnnotationShape::IsVertexDisplayEnabled()
{
    return m_bShowVertex;
}

bool CoAnnotationShape::IsSideLengthsDisplayEnabled()
{
    return m_bShowSideLength;
}

bool CoAnnotationShape::IsInterialAngleDisplayEnabled()
{
    return m_bShowInteriorAngle;
}

bool CoAnnotationShape::IsVertexPointDisplayEnabled()
{
    return m_bShowVertexPoint;
}

bool CoAnnotationShape::IsVertexDisplayAllowed()
{
    return IsPolygonKind(m_iShapeName);
}

void CoAnnotationShape::ToggleVertexDisplay()
{
    if (IsVertexDisplayAllowed())
        m_bShowVertex = !m_bShowVertex;
}

void CoAnnotationShape::ToggleInteriorAngleDisplay()
{
    if (IsPolygonKind(m_iShapeName))
        m_bShowInteriorAngle = !m_bShowInteriorAngle;
}

void CoAnnotationShape::ToggleSideLengthsDisplay()
{
    if (IsPolygonKind(m_iShapeName))
        m_bShowSideLength = !m_bShowSideLength;
}

void CoAnnotationShape::ToggleVertexPointDisplay()
{
    m_bShowVertexPoint = !m_bShowVertexPoint;
}

// ---------------------------------------------------------------------------
// Pieces of the displays

CComPtr<IAnnotation4Graph2D> CoAnnotationShape::ParentGraph()
{
    CComPtr<IAnnotation4Graph2D> graph;
    CComPtr<IAnnotation4Base> parent = GetAnnotationParent();
    if (parent) {
        void* found = nullptr;
        if (SUCCEEDED(parent->QueryInterface(UUID_IAnnotation4Graph2D, &found)) && found != nullptr)
            graph.Attach(static_cast<IAnnotation4Graph2D*>(found));
    }
    return graph;
}

std::vector<CMyAngle> CoAnnotationShape::AnglesOf(size_t polygon) const
{
    std::vector<CMyAngle> angles;
    const int n = int(m_arrPolygons[polygon]->m_points.GetCount());
    const int p = int(polygon);
    for (int i = 0; i < n; ++i) {
        const PointF previous = GetUnrotatedPolygonPoint(p, (i + n - 1) % n);
        const PointF next = GetUnrotatedPolygonPoint(p, (i + 1) % n);
        angles.push_back(CMyAngle(previous, GetUnrotatedPolygonPoint(p, i), next));
    }
    return angles;
}

std::vector<CLine> CoAnnotationShape::SidesOf(size_t polygon) const
{
    std::vector<CLine> sides;
    const int n = int(m_arrPolygons[polygon]->m_points.GetCount());
    const int p = int(polygon);
    for (int i = 0; i < n; ++i)
        sides.push_back(CLine(GetUnrotatedPolygonPoint(p, i), GetUnrotatedPolygonPoint(p, (i + 1) % n)));
    return sides;
}

float CoAnnotationShape::SideLengthScaleForDisplay()
{
    return HasAnnotationParent() ? 1.0f : m_fSideLengthScale;
}

// ---------------------------------------------------------------------------
// Displays

void CoAnnotationShape::DisplayVertices(const SDGraphicsContextPtr& gc, float zoom)
{
    if (!gc)
        return;
    const float diameter = 16.0f / zoom;
    SDSolidBrush white(Color(0xFFFFFFFF));
    SDPen red(Color(0xFFFF0000), 2.0f);
    for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i) {
        for (size_t j = 0; j < m_arrPolygons[i]->m_points.GetCount(); ++j) {
            const PointF p = GetUnrotatedPolygonPoint(int(i), int(j));
            const RectF mark(p.X - diameter / 2.0f, p.Y - diameter / 2.0f, diameter, diameter);
            gc->FillEllipse(&white, mark);
            gc->DrawEllipse(&red, mark);
        }
    }
}

void CoAnnotationShape::DisplayPolygonInteriorAngles(const SDGraphicsContextPtr& gc)
{
    if (!gc)
        return;
    CComPtr<IAnnotation4Graph2D> graph = ParentGraph();
    const float w = float(m_iStrokeWidth);
    for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i) {
        if (m_arrPolygons[i]->m_points.GetCount() <= 2)
            continue;
        for (const CMyAngle& angle : AnglesOf(i)) {
            angle.showAngleArc(gc, w, m_boundingRect);
            angle.showAngleMeasurement(gc, -m_fRotation, m_bFlipHorizontal, m_bFlipVertical, w, m_boundingRect,
                                       graph);
        }
    }
}

void CoAnnotationShape::DisplayVertexPoints(const SDGraphicsContextPtr& gc)
{
    CComPtr<IAnnotation4Graph2D> graph = ParentGraph();
    if (!gc || !graph)
        return;
    const float w = float(m_iStrokeWidth);
    for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i) {
        if (m_arrPolygons[i]->m_points.GetCount() <= 2)
            continue;
        for (const CMyAngle& angle : AnglesOf(i))
            angle.showGraphPoint(gc, -m_fRotation, m_bFlipHorizontal, m_bFlipVertical, w, m_boundingRect, graph,
                                 m_bShowInteriorAngle);
    }
}

void CoAnnotationShape::DisplayPolygonSideLengths(const SDGraphicsContextPtr& gc)
{
    if (!gc)
        return;
    CComPtr<IAnnotation4Graph2D> graph = ParentGraph();
    const float k = SideLengthScaleForDisplay();
    for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i) {
        if (m_arrPolygons[i]->m_points.GetCount() <= 1)
            continue;
        for (CLine& side : SidesOf(i))
            side.showLineLength(gc, -m_fRotation, m_bFlipHorizontal, m_bFlipVertical, graph.p, k);
    }
}

void CoAnnotationShape::DisplayUnclosedPolygonPath(const SDGraphicsContextPtr& gc, SDPen& pen)
{
    if (!gc || m_eShapeForm != SHAPEFORM_POLYGON || !m_bOpenOutline || m_arrPolygons.IsEmpty())
        return;
    const size_t count = m_arrPolygons[0]->m_points.GetCount();
    if (count == 0)
        return;
    std::vector<PointF> points;
    for (size_t i = 0; i < count; ++i)
        points.push_back(GetUnrotatedPolygonPoint(0, int(i)));
    if (points.size() >= 2)
        gc->DrawLines(&pen, points.data(), int(points.size()));
    SDSolidBrush red(Color(0xFFFF0000));
    gc->FillEllipse(&red, RectF(points[0].X - 4.0f, points[0].Y - 4.0f, 8.0f, 8.0f));
}

// ---------------------------------------------------------------------------
// Side-length labels as hit areas

std::vector<SideLengthHighLight> CoAnnotationShape::CalculateSinglePolygonSideLengthHighlightRects(
    const SDGraphicsContextPtr& gc)
{
    std::vector<SideLengthHighLight> labels;
    if (!gc || m_arrPolygons.GetCount() != 1)
        return labels;
    const float k = SideLengthScaleForDisplay();
    SDFont font(SideLengthFont, 10.0f, SDFontStyleRegular, SDUnitPoint);
    SDStringFormat format(static_cast<eSDStringFormatFlags>(0));
    format.SetAlignment(SDStringAlignmentCenter);
    format.SetTrimming(SDStringTrimmingNone);
    const PointF pivot = GetCenterPoint();
    for (const CLine& side : SidesOf(0)) {
        SideLengthHighLight label;
        label.m_strLength = SideLengthText(side.m_fLength, k);
        RectF measured;
        gc->MeasureString(label.m_strLength, label.m_strLength.GetLength(), &font, PointF(0.0f, 0.0f), &format,
                          &measured);
        PointF c = side.LabelAnchor(k);
        MirrorPointIfNeeded(c);
        TransformAroundPoint(c, pivot);
        label.m_rcLabel =
            RectF(c.X - measured.Width / 2.0f - 2.0f, c.Y - 2.0f, measured.Width + 4.0f, measured.Height + 4.0f);
        label.m_ptLabelCentre = PointF(c.X, c.Y + measured.Height / 2.0f);
        label.m_ptSideMid = side.getLineMidPoint();
        label.m_fSideLength = side.m_fLength;
        labels.push_back(label);
    }
    return labels;
}

HRESULT CoAnnotationShape::DrawRegion(const SDGraphicsContextPtr& gc, float, unsigned long long, bool,
                                      const SideLengthHighLight& label)
{
    if (!gc)
        return E_INVALIDARG;
    SDRoundRect frame(label.m_rcLabel, 4, true);
    SDPen pen(Color(0x4D0080FF), 4.0f);
    gc->DrawPath(&pen, &frame);
    return S_OK;
}

SideLengthHighLight CoAnnotationShape::GetSideLengthSideData(const PointF& point)
{
    for (const SideLengthHighLight& label : m_vecSideLengthHighlights) {
        const RectF& r = label.m_rcLabel;
        if (point.X >= r.X && point.X < r.X + r.Width && point.Y >= r.Y && point.Y < r.Y + r.Height)
            return label;
    }
    return SideLengthHighLight();
}

CAtlString CoAnnotationShape::GetTextForSideLengthSide(const PointF& point)
{
    return GetSideLengthSideData(point).m_strLength;
}

bool CoAnnotationShape::RescaleSideLengths(double number, const PointF& point)
{
    if (!(number > 0.0))
        return false;
    const SideLengthHighLight side = GetSideLengthSideData(point);
    if (!(side.m_fSideLength > 0.0f))
        return false;
    const float scale = float(number / double(side.m_fSideLength));
    if (!(scale < kLargestSideLengthScale))
        return false;
    m_fSideLengthScale = scale;
    return true;
}

HRESULT CoAnnotationShape::GetSideLengthLabel(CAnnProp* property)
{
    CSideLengthProperty* record = dynamic_cast<CSideLengthProperty*>(property);
    if (record != nullptr) {
        const CAtlString text = GetTextForSideLengthSide(record->m_point);
        if (!text.IsEmpty()) {
            CFontInfo font;
            font.m_dwValidFields = kLabelFontFields;
            font.m_strFace = LabelFont;
            font.m_fSize = 10.0f;
            font.m_byCharSet = 0;
            record->m_object = CTextHelper::CreateTextAnnotation(text, &font, m_pTempFileManager, 800, 400, true);
        }
    }
    // Callers take the text object from the record.
    return CAnnotationLinebased::GetProperty(property);
}

HRESULT CoAnnotationShape::PutSideLengthLabel(const CAnnProp& property)
{
    const CSideLengthProperty* record = dynamic_cast<const CSideLengthProperty*>(&property);
    if (record != nullptr && record->m_object) {
        CTextPropertiesPtr model(25);
        if (SUCCEEDED(record->m_object->GetProperty(&model)) && model.m_value != nullptr) {
            std::unique_ptr<CTextProperties> owned(model.m_value);
            double number = 0.0;
            if (CMathUtilities::StringToNumberBasedOnLocale(owned->GetPlainText(), number))
                RescaleSideLengths(number, record->m_point);
        }
    }
    return CAnnotationLinebased::StoreProperty(property);
}
