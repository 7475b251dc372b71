/*
 * Draws, saves and splits a solid or dashed ink stroke. A full repaint goes through
 * DrawAnnotation, which strokes the pieces of the line, while IntermediateDraw adds just the
 * newest segment as the stroke grows. SaveToXML writes the same points as a polyline, and
 * CreateMatchingSegment builds a new stroke that takes over this one's look. Colour, alpha, dash
 * style, caps and the erased-end flags come from shared member state, so a change to one of them
 * can affect several of these paths.
 */
#include "AnnotationPen.h"

#include <algorithm>

#include "AnnotationFactory.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "createorvelxmlwriter.h"

namespace {

// Sets a custom cap with its width scale matched to the drawn width for the
// moment of setting it.
template <class Setter>
void SetScaledCap(SDCustomLineCap* cap, float ratio, Setter set)
{
    // The cap belongs to the annotation and is used again on later repaints, so the old scale is
    // put back below; otherwise the ratio would multiply up with each draw.
    const float scale = cap->GetWidthScale();
    cap->SetWidthScale(scale * ratio);
    set(cap);
    cap->SetWidthScale(scale);
}

} // namespace

CoAnnotationPen::CoAnnotationPen(ITempFileManager* manager) : CAnnotationInkbased(manager) {}

CoAnnotationPen::~CoAnnotationPen() {}

void CoAnnotationPen::Register()
{
    CAnnotationFactory::RegisterKind(ANNOTATION_PEN, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new CoAnnotationPen(manager);
    });
}

ANNOTATION_TYPE CoAnnotationPen::GetAnnotationType()
{
    return ANNOTATION_PEN;
}

HRESULT CoAnnotationPen::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    WriteStartLinkTagIfNeeded(mode, writer, page);

    // A polyline with one point has no segment to stroke, so SVG export writes a dot instead;
    // other modes keep the one-point polyline.
    if (mode == XSAVE_SVGEXPORT && GetNumberOfPoints() == 1) {
        WriteDotElement(mode, writer);
    } else {
        writer->startElement("polyline");
        writer->WriteTextAttribute("fill", "none");
        writer->WriteTextAttribute("points", FormatPointsAttribute().GetString());
        // Round caps and joins are written for solid lines only, since round caps would lengthen
        // each dash and narrow the gaps.
        if (m_eDashStyle == SDDashStyleSolid) {
            writer->WriteTextAttribute("stroke-linecap", "round");
            writer->WriteTextAttribute("stroke-linejoin", "round");
        }
        AddAttributes(mode, writer);
        writer->endElement("polyline");
    }

    HRESULT hr = WriteMarkersIfNeeded(mode, writer);
    if (FAILED(hr))
        return hr;
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

HRESULT CoAnnotationPen::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float scale)
{
    if (!gc)
        return E_INVALIDARG;
    // With flag set, the stroke is drawn even when it lies outside the area.
    if (!flag && IsOutsideDrawingArea(area))
        return S_OK;

    // Both returns above come before the transform is touched; from here on, control must reach
    // the SetTransform at the end, or later drawing inherits this matrix.
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, &area);

    const float width = GetAdjustedPenWidth();
    // The halo margin shrinks as scale grows: scale 2 gives 0.5. A zero or negative scale falls
    // back to 1.
    const float d = scale > 0.0f ? 1.0f / scale : 1.0f;
    const bool halo = m_alpha == 255 && m_eDashStyle == SDDashStyleSolid && !flag;
    const LONG haloAlpha = m_alpha == 255 ? 128 : m_alpha;
    const float haloWidth = std::max(width + d, 1.0f);
    // With width 4 and scale 1 the halo pen is 5 wide and the main pen 3, leaving a rim of 1 on
    // each side. Neither pen goes below 1.
    float mainWidth = halo ? std::max(width - d, 1.0f) : std::max(width, 1.0f);
    if (flag)
        mainWidth = std::max(mainWidth, 13.0f);

    if (GetNumberOfPoints() == 1) {
        SDSolidBrush brush(InkColor(m_lineColor, m_alpha));
        gc->FillEllipse(&brush, GetDotBox());
    } else {
        // The pieces read the points in place: a repaint copies none of them.
        std::vector<CInkPolyline> pieces;
        GetPiecePolylines(pieces);
        const int lastPoint = GetNumberOfPoints() - 1;
        int firstIndex = 0;
        for (size_t n = 0; n < pieces.size(); ++n) {
            const CInkPolyline& piece = pieces[n];
            // Tells whether this piece holds the stroke's final point. For pieces of 3 and 4
            // points in a 7-point stroke, the first ends at index 2 and the second at 3 + 4 - 1 =
            // 6, the last.
            const bool endsAtLast = firstIndex + piece.GetCount() - 1 == lastPoint;
            firstIndex += piece.GetCount();

            // Fresh pens per piece: a custom cap stays on a pen once set.
            SDPen haloPen(InkColor(m_lineColor, haloAlpha), haloWidth);
            haloPen.SetLineJoin(SDLineJoinRound);
            SDPen mainPen(InkColor(m_lineColor, m_alpha), mainWidth);
            mainPen.SetLineJoin(SDLineJoinRound);
            if (m_eDashStyle != SDDashStyleSolid)
                mainPen.SetDashStyle(m_eDashStyle);

            // Only the first piece can show the start cap, and only while that end is unerased;
            // other starts are round. The ratio undoes the halo's narrowing: width 4 over main
            // width 3 scales the cap by 4/3, so it keeps its size.
            if (m_spStartCap && n == 0 && !m_bStartErased) {
                SetScaledCap(m_spStartCap.get(), width / mainWidth,
                             [&](SDCustomLineCap* cap) { mainPen.SetCustomStartCap(cap); });
            } else {
                mainPen.SetStartCap(SDLineCapRound);
                haloPen.SetStartCap(SDLineCapRound);
            }
            // The end cap waits until the stroke is finished, because the last point still moves
            // while creating.
            if (m_spEndCap && !m_bCreating && !m_bEndErased && endsAtLast) {
                SetScaledCap(m_spEndCap.get(), width / mainWidth,
                             [&](SDCustomLineCap* cap) { mainPen.SetCustomEndCap(cap); });
            } else {
                mainPen.SetEndCap(SDLineCapRound);
                haloPen.SetEndCap(SDLineCapRound);
            }

            // The halo goes first so that the main line covers its middle and only the rim shows.
            if (halo)
                gc->StrokeLines(&haloPen, piece);
            gc->StrokeLines(&mainPen, piece);
        }
    }

    gc->SetTransform(saved);
    return S_OK;
}

// Draws only the last segment, so the earlier ones must still be on the surface from previous
// calls.
void CoAnnotationPen::IntermediateDraw(const SDGraphicsContextPtr& gc, float scale)
{
    const int count = GetNumberOfPoints();
    if (!gc || count == 0)
        return;
    const float width = float(m_iStrokeWidth);
    const float d = scale > 0.0f ? 1.0f / scale : 1.0f;
    SDPen inner(InkColor(m_lineColor, m_alpha), std::max(width - d, 1.0f));
    inner.SetStartCap(SDLineCapRound);
    inner.SetEndCap(SDLineCapRound);
    SDPen outer(InkColor(m_lineColor, 128), std::max(width + d, 1.0f));
    // Flat ends stop at the points; round ends of this half-transparent pen would overlap at each
    // joint and show as darker spots.
    outer.SetStartCap(SDLineCapFlat);
    outer.SetEndCap(SDLineCapFlat);

    PointF from, to;
    if (count == 1) {
        from = GetPoint(0, false, false);
        // A tiny shift gives the single point a segment with some length, which the inner pen's
        // round caps turn into a dot.
        to = PointF(from.X + 0.001f, from.Y);
    } else {
        from = GetPoint(count - 2, false, false);
        to = GetPoint(count - 1, false, false);
    }
    gc->DrawLine(&outer, from, to);
    gc->DrawLine(&inner, from, to);
}

CComPtr<IAnnotation4Base> CoAnnotationPen::CreateMatchingSegment(CAtlArray<PointF>& points, bool keepStart,
                                                                 bool keepEnd)
{
    CComPtr<IAnnotation4Base> piece = CreateAnnotationObject(GetAnnotationType(), m_pTempFileManager);
    if (!piece)
        return piece;
    piece->InitializeAnnotationFromVectorList(points);
    piece->PutProperty(CColorProp(PROPID_LINECOLOR, m_lineColor));
    piece->PutProperty(CLongProp(PROPID_LINETHICKNESS, m_iStrokeWidth));
    piece->PutProperty(CLongProp(PROPID_TRANSPARENCY, m_alpha));
    piece->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, m_eDashStyle));
    // The stroke width is passed on unscaled, so the current ratio is folded into the multiplier:
    // ratio 0.5 with multiplier 2 gives the piece 1.
    piece->PutProperty(CFloatProp(PROPID_WIDTHMULTIPLIER, GetMinRatio() * m_fWidthMultiplier));
    // A line end is handed on only if the caller keeps that end and it was not erased before, so a
    // cut never gains an arrow of its own.
    if (keepStart && !m_bStartErased && m_eStartCap != SDLineCapNoAnchor)
        piece->PutProperty(CLineCapProp(PROPID_LINESTARTTYPE, m_eStartCap));
    if (keepEnd && !m_bEndErased && m_eEndCap != SDLineCapNoAnchor)
        piece->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, m_eEndCap));
    return piece;
}
