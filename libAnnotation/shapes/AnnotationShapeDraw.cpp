// Drawing of shapes: the outline pen, the fill brush with its hatch
// highlight, each form's fill and outline, the small marks of some kinds, the
// hand-over to the geometry displays, and the areas to repaint.
#include "AnnotationShape.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "MathUtilities.h"
#include "OrvelGeometry.h"
#include "SDBrush.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDHatchBrush.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

namespace {

const COLORREF kNoColour = 0xFFFFFFFF;

// An edge moved outward, stopping at the int range (a damaged file's
// coordinates can reach it).
int Moved(int edge, int by)
{
    const long long moved = static_cast<long long>(edge) + by;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, moved)));
}
// The clipped miter join of the drawing library's pens.
const eSDLineJoin kLineJoinMiterClipped = static_cast<eSDLineJoin>(3);
// The bar between numerator and denominator of a division label.
const wchar_t kFractionBar[] = L"\u2015";

Color ArgbOf(COLORREF colour, LONG alpha)
{
    return Color::FromCOLORREF(colour, alpha);
}

RectF Grown(const RectF& r, float by)
{
    return RectF(r.X - by, r.Y - by, r.Width + 2.0f * by, r.Height + 2.0f * by);
}

// Saves the transform of the context and puts it back at the end of scope.
class TransformScope
{
public:
    explicit TransformScope(const SDGraphicsContextPtr& gc) : m_gc(gc), m_matrix(new SDMatrix())
    {
        m_gc->GetTransform(m_matrix);
    }
    ~TransformScope() { m_gc->SetTransform(m_matrix); }

private:
    SDGraphicsContextPtr m_gc;
    boost::shared_ptr<SDMatrix> m_matrix;
};

void DrawCentredString(const SDGraphicsContextPtr& gc, const CAtlString& text, float size, PointF origin,
                       Color colour)
{
    SDFont font(L"Arial", size, SDFontStyleRegular, SDUnitPoint);
    SDStringFormat format(static_cast<eSDStringFormatFlags>(0));
    format.SetAlignment(SDStringAlignmentCenter);
    format.SetTrimming(SDStringTrimmingNone);
    gc->SetTextRenderingHint(SDTextRenderingHintAntiAlias);
    SDSolidBrush brush(colour);
    gc->DrawString(text, text.GetLength(), &font, origin, &format, &brush);
}

} // namespace

// ---------------------------------------------------------------------------
// Brushes

void CoAnnotationShape::PrepareBrush()
{
    if (m_fill.m_eBrushType == SDBrushTypeTextureFill && !m_fill.m_TextureBrush.GetImage())
        m_fill.m_TextureBrush.Flush();
}

SDBrush* CoAnnotationShape::MakeHatchBrush() const
{
    const Color fill = GetLegacyFillColor();
    const bool black = fill.GetR() == 0 && fill.GetG() == 0 && fill.GetB() == 0;
    return new SDHatchBrush(SDHatchStyleForwardDiagonal, Color(black ? ANNOTATION_HATCHCOLOR2 : ANNOTATION_HATCHCOLOR1),
                            fill);
}

SDBrush* CoAnnotationShape::MakeFillBrush(bool flip)
{
    SDBrush* brush = nullptr;
    if (m_bHatchFill) {
        brush = MakeHatchBrush();
    } else {
        PrepareBrush();
        if (m_fill.m_eBrushType == SDBrushTypeLinearGradient)
            m_fill.SetBoundingBox(m_boundingRect);
        brush = m_fill.GetBrush(BYTE(std::max<LONG>(0, std::min<LONG>(255, m_alpha))), flip, nullptr);
    }
    if (brush == nullptr)
        brush = new SDSolidBrush(Color(0xFFFFFFFF));
    return brush;
}

void CoAnnotationShape::UpdateCachedFillBrushes()
{
    if (m_bHatchFill) {
        m_spFillBrush.reset(MakeHatchBrush());
        m_spFlipFillBrush = m_spFillBrush;
        return;
    }
    PrepareBrush();
    if (m_fill.m_eBrushType == SDBrushTypeLinearGradient)
        m_fill.SetBoundingBox(m_boundingRect);
    const BYTE alpha = BYTE(std::max<LONG>(0, std::min<LONG>(255, m_alpha)));
    m_spFillBrush.reset(m_fill.GetBrush(alpha, false, nullptr));
    m_spFlipFillBrush.reset(m_fill.GetBrush(alpha, true, nullptr));
    if (!m_spFillBrush) {
        m_spFillBrush.reset(new SDSolidBrush(Color(0xFFFFFFFF)));
        m_spFlipFillBrush = m_spFillBrush;
    }
}

// ---------------------------------------------------------------------------
// Drawing

HRESULT CoAnnotationShape::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool thick, float zoom)
{
    if (!gc)
        return E_INVALIDARG;
    if (!thick) {
        CRect area(int(clip.X), int(clip.Y), int(clip.X + clip.Width), int(clip.Y + clip.Height));
        if (HitTestAnnotationAgainstRedrawRect(area).IsNothing())
            return S_OK;
    }

    float width = float(m_iStrokeWidth);
    if (thick)
        width = std::max(width, 15.0f);
    SDPen pen(ArgbOf(m_lineColor, m_alpha), width);
    if (m_eDashStyle != SDDashStyleSolid)
        pen.SetDashStyle(m_eDashStyle);
    pen.SetStartCap(SDLineCapRound);
    pen.SetEndCap(SDLineCapRound);
    pen.SetLineJoin(kLineJoinMiterClipped);
    pen.SetMiterLimit(SHAPE_MITER_LIMIT);

    std::unique_ptr<SDBrush> brush(MakeFillBrush(gc->NeedHandleFlip()));

    TransformScope scope(gc);
    ApplyInteriorDrawingMatrix(gc, &clip);

    const bool fill = HasFill();
    const int kind = m_fill.m_eBrushType;
    const bool underlaid = kind == SDBrushTypeTextureFill || kind == SDBrushTypeHatchFill;
    SDSolidBrush underlay(Color((uint32_t(std::max<LONG>(0, std::min<LONG>(255, m_alpha))) << 24) | 0xFFFFFF));
    const bool outlined = m_lineColor != kNoColour;
    const RectF& box = m_boundingRect;
    const float w = float(m_iStrokeWidth);
    const float r = w / 2.0f;

    switch (m_eShapeForm) {
    case SHAPEFORM_ELLIPSE: {
        const COLORREF c = GetLegacyFillCOLORREF();
        if (m_lineColor != c || (kind != SDBrushTypeSolidColor && kind != SDBrushConfigure::BrushTypeTransparent)) {
            if (w > std::fabs(box.Width) || w > box.Height) {
                // The outline is thicker than the shape: one disc of its colour.
                SDSolidBrush disc(ArgbOf(m_lineColor, m_alpha));
                gc->FillEllipse(&disc, Grown(box, r));
                break;
            }
            if (fill) {
                const RectF inner = Grown(box, -r);
                if (underlaid)
                    gc->FillEllipse(&underlay, inner);
                brush->TranslateTransform(box.X, box.Y);
                gc->FillEllipse(brush.get(), inner);
            }
            if (outlined)
                gc->DrawEllipse(&pen, box);
            if (m_iShapeName == SHAPENAME_CIRCLE && (m_bShowCentre || m_bCreating)) {
                pen.SetWidth(r);
                const PointF centre = GetCenter();
                gc->DrawEllipse(&pen, RectF(centre.X - r / 2.0f, centre.Y - r / 2.0f, r, r));
            }
        } else if (fill) {
            gc->FillEllipse(brush.get(), Grown(box, r));
        }
        break;
    }
    case SHAPEFORM_POLYGON: {
        if (m_bOpenOutline) {
            DisplayUnclosedPolygonPath(gc, pen);
            break;
        }
        if (m_arrPolygons.GetCount() == 1) {
            const size_t count = m_arrPolygons[0]->m_points.GetCount();
            std::vector<PointF> points;
            for (size_t i = 0; i < count; ++i)
                points.push_back(GetUnrotatedPolygonPoint(0, int(i)));
            if (points.empty())
                break;
            if (fill) {
                brush->TranslateTransform(points[0].X, points[0].Y);
                if (underlaid)
                    gc->FillPolygon(&underlay, points.data(), int(points.size()), SDFillModeWinding);
                gc->FillPolygon(brush.get(), points.data(), int(points.size()), SDFillModeWinding);
            }
            if (outlined)
                gc->DrawPolygon(&pen, points.data(), int(points.size()));
            if (m_iShapeName == SHAPENAME_REGULARPOLYGON && m_bShowCentre) {
                CAtlString vertices;
                vertices.Format(L"%d", int(count));
                DrawCentredString(gc, vertices, 12.0f,
                                  PointF(box.X + box.Width * 0.5f, box.Y + box.Height * 0.25f),
                                  ArgbOf(m_lineColor, m_alpha));
            }
        } else if (m_arrPolygons.GetCount() > 1) {
            // Inner outlines are holes by the alternate rule.
            SDGraphicsPath path;
            path.SetFillMode(SDFillModeAlternate);
            for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i) {
                std::vector<PointF> points;
                for (size_t j = 0; j < m_arrPolygons[i]->m_points.GetCount(); ++j)
                    points.push_back(GetUnrotatedPolygonPoint(int(i), int(j)));
                if (!points.empty())
                    path.AddPolygon(points.data(), int(points.size()));
            }
            if (underlaid)
                gc->FillPath(&underlay, &path);
            if (m_iStrokeWidth != 0 && outlined)
                gc->DrawPath(&pen, &path);
            if (fill)
                gc->FillPath(brush.get(), &path);
        }
        if (m_bShowVertex)
            DisplayVertices(gc, zoom);
        if (m_bShowInteriorAngle)
            DisplayPolygonInteriorAngles(gc);
        if (m_bShowVertexPoint)
            DisplayVertexPoints(gc);
        if (!m_strShapeDivisionLabel.IsEmpty())
            ShowShapeDivisionLabel(gc);
        if (m_bShowSideLength)
            DisplayPolygonSideLengths(gc);
        break;
    }
    case SHAPEFORM_ARC:
        if (m_pPie != nullptr)
            gc->DrawArc(&pen, m_pPie->m_rcEllipse.X, m_pPie->m_rcEllipse.Y, m_pPie->m_rcEllipse.Width,
                        m_pPie->m_rcEllipse.Height, m_pPie->m_fStartAngle, m_pPie->m_fSweepAngle);
        break;
    case SHAPEFORM_PIE: {
        if (m_pPie == nullptr)
            break;
        const CPie& pie = *m_pPie;
        if (fill) {
            if (underlaid)
                gc->FillPie(&underlay, pie.m_rcEllipse, pie.m_fStartAngle, pie.m_fSweepAngle);
            brush->TranslateTransform(box.X, box.Y);
            gc->FillPie(brush.get(), pie.m_rcEllipse, pie.m_fStartAngle, pie.m_fSweepAngle);
        }
        if (outlined && FAILED(gc->DrawPie(&pen, pie.m_rcEllipse, pie.m_fStartAngle, pie.m_fSweepAngle))) {
            // Contexts without their own sector outline get it as a path.
            SDGraphicsPath sector;
            sector.AddLine(pie.m_ptCenter.X, pie.m_ptCenter.Y, pie.m_ptStart.X, pie.m_ptStart.Y);
            sector.AppendArc(pie.m_rcEllipse.X, pie.m_rcEllipse.Y, pie.m_rcEllipse.Width, pie.m_rcEllipse.Height,
                             pie.m_fStartAngle, pie.m_fSweepAngle);
            gc->DrawPath(&pen, &sector);
        }
        if (!m_strShapeDivisionLabel.IsEmpty())
            ShowShapeDivisionLabel(gc);
        break;
    }
    default:
        break;
    }
    return S_OK;
}

HRESULT CoAnnotationShape::DrawAnnotationRegionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                     unsigned long long mask, bool a, bool)
{
    if (!gc)
        return E_INVALIDARG;
    TransformScope scope(gc);
    if (m_eShapeForm == SHAPEFORM_POLYGON && m_arrPolygons.GetCount() == 1 && !HasAnnotationParent() &&
        m_bShowSideLength) {
        std::vector<SideLengthHighLight> labels = CalculateSinglePolygonSideLengthHighlightRects(gc);
        for (const SideLengthHighLight& label : labels)
            DrawRegion(gc, zoom, mask, a, label);
        m_vecSideLengthHighlights = labels;
    }
    return S_OK;
}

void CoAnnotationShape::ShowShapeDivisionLabel(const SDGraphicsContextPtr& gc)
{
    if (!gc)
        return;
    const RectF& box = m_boundingRect;
    PointF anchor;
    float k = 0.0f;
    if (m_eShapeForm == SHAPEFORM_POLYGON) {
        anchor = PointF(box.X + box.Width / 2.0f, box.Y + box.Height / 2.0f);
        k = 0.5f * std::min(box.Width / 20.0f, box.Height / 30.0f);
    } else if (m_eShapeForm == SHAPEFORM_PIE && m_pPie != nullptr) {
        if (m_pPie->m_fSweepAngle < 30.0f)
            return;
        PointF rim = m_pPie->m_ptStart;
        COrvelGeometry::RotatePointAroundPoint(rim, m_pPie->m_ptCenter, m_pPie->m_fSweepAngle / 2.0f);
        anchor = PointF(rim.X + (m_pPie->m_ptCenter.X - rim.X) * 0.25f, rim.Y + (m_pPie->m_ptCenter.Y - rim.Y) * 0.25f);
        k = (m_pPie->m_rcEllipse.Height / 30.0f) * 0.125f;
    } else {
        return;
    }
    if (k < 0.5f)
        return;

    TransformScope scope(gc);
    TransformGraphicsOnTextCenter(gc, anchor, -m_fRotation, m_bFlipHorizontal, m_bFlipVertical, k, k);
    const Color red(0xFFFF0000);
    DrawCentredString(gc, L"1", 14.0f, PointF(anchor.X, anchor.Y - 7.0f), red);
    DrawCentredString(gc, kFractionBar, 14.0f, anchor, red);
    DrawCentredString(gc, m_strShapeDivisionLabel, 14.0f, PointF(anchor.X, anchor.Y + 8.0f), red);
}

// ---------------------------------------------------------------------------
// Areas

RectF CoAnnotationShape::get_RedrawRectF(bool exact)
{
    const float w = float(m_iStrokeWidth);
    switch (m_eShapeForm) {
    case SHAPEFORM_POLYGON: {
        // A shape that was never given an outline covers nothing.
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
        RectF covered(left, top, right - left, bottom - top);
        return exact ? covered : Grown(covered, w / 2.0f);
    }
    case SHAPEFORM_ELLIPSE:
    case SHAPEFORM_ARC:
    case SHAPEFORM_PIE: {
        const RectF& box = m_boundingRect;
        const float theta = m_fRotation * 3.1415927f / 180.0f;
        const float a = box.Width / 2.0f;
        const float b = box.Height / 2.0f;
        const float c = std::cos(theta), s = std::sin(theta);
        const float halfWidth = std::sqrt(c * c * a * a + s * s * b * b);
        const float halfHeight = std::sqrt(s * s * a * a + c * c * b * b);
        const float pen = float(m_iStrokeWidth / 2);
        const PointF centre = GetCenter();
        return RectF(centre.X - (halfWidth + pen), centre.Y - (halfHeight + pen), 2.0f * halfWidth + w,
                     2.0f * halfHeight + w);
    }
    default:
        return RectF();
    }
}

CRect CoAnnotationShape::get_RedrawRect(bool withHandles, float zoom)
{
    if (m_eShapeForm != SHAPEFORM_POLYGON && m_eDashStyle == SDDashStyleSolid)
        return CAnnotationLinebased::get_RedrawRect(withHandles, zoom);

    const RectF& box = m_boundingRect;
    RectF r = box;
    if (withHandles) {
        AdjustBoundingRectToSelectionRect(r, zoom);
        r.Y -= 32.0f / zoom;
        r.Height += 32.0f / zoom + 14.0f / zoom;
        r.Width += 14.0f / zoom;
        if (r.Width < 8.0f) {
            r.X -= 9.0f / zoom;
            r.Width += 9.0f / zoom;
        }
    }
    const RectF stroke = Grown(box, float(m_iStrokeWidth) * 10.0f * 0.5f);
    const float left = std::min(r.X, stroke.X);
    const float top = std::min(r.Y, stroke.Y);
    const float right = std::max(r.X + r.Width, stroke.X + stroke.Width);
    const float bottom = std::max(r.Y + r.Height, stroke.Y + stroke.Height);

    const CFloatBox corners = Transform2dRectangle(RectF(left, top, right - left, bottom - top));
    const float xs[4] = {corners.x0, corners.x1, corners.x2, corners.x3};
    const float ys[4] = {corners.y0, corners.y1, corners.y2, corners.y3};
    const int grow =
        m_eShapeForm == SHAPEFORM_POLYGON && (m_bShowInteriorAngle || m_bShowSideLength || m_bShowVertexPoint) ? 85
                                                                                                                 : 0;
    using T = CMathUtilities;
    return CRect(Moved(T::Truncate(*std::min_element(xs, xs + 4)), -grow),
                 Moved(T::Truncate(*std::min_element(ys, ys + 4)), -grow),
                 Moved(T::Truncate(*std::max_element(xs, xs + 4)), 2 + grow),
                 Moved(T::Truncate(*std::max_element(ys, ys + 4)), 2 + grow));
}

// ---------------------------------------------------------------------------
// Inner outline

void CoAnnotationShape::CalculateInnerPolygon(int polygon, CAtlArray<PointF>& result) const
{
    result.RemoveAll();
    const int n = int(m_arrPolygons[size_t(polygon)]->m_points.GetCount());
    CAtlArray<PointF> outline;
    for (int i = 0; i < n; ++i)
        outline.Add(GetUnrotatedPolygonPoint(polygon, i));
    if (m_iStrokeWidth < 2) {
        result.Copy(outline);
        return;
    }
    if (n <= 2)
        return;

    const float half = float(m_iStrokeWidth) / 2.0f;
    const float sense = m_boundingRect.Width > 0.0f ? 1.0f : -1.0f;
    struct Edge {
        SizeF direction;
        PointF point;
        bool degenerate;
    };
    std::vector<Edge> edges;
    for (int i = 0; i < n; ++i) {
        const PointF& a = outline[size_t(i)];
        const PointF& b = outline[size_t((i + 1) % n)];
        const float dx = b.X - a.X, dy = b.Y - a.Y;
        const float length = std::sqrt(dx * dx + dy * dy);
        Edge edge{SizeF(dx, dy), a, length < 0.0001f};
        if (!edge.degenerate)
            edge.point = PointF(a.X - dy / length * half * sense, a.Y + dx / length * half * sense);
        edges.push_back(edge);
    }
    for (int i = 0; i < n; ++i) {
        const Edge& before = edges[size_t((i + n - 1) % n)];
        const Edge& after = edges[size_t(i)];
        PointF found;
        if (before.degenerate || after.degenerate)
            found = outline[size_t(i)];
        else if (!COrvelGeometry::PointOfLineIntersection(before.direction, before.point, after.direction,
                                                          after.point, found))
            continue;
        if (COrvelGeometry::IsPointInPolygon(&outline, found, true))
            result.Add(found);
    }
}
