/*
 * Draws, saves and splits the wide see-through stroke, leaving point storage, pointer handling and
 * hit testing to the base class. A whole stroke is painted by DrawAnnotation, which sets a matrix
 * and picks a pen to suit the surface; a segment just added is painted by IntermediateDraw, which
 * works on points that are already transformed. Alpha, line ends and dash style are closed to
 * callers, with one list of ids guarding both reading and writing. The pen has the plain stroke
 * width, except for lines on transparent surfaces, where the resized width counts.
 */
#include "AnnotationHilighter.h"

#include <algorithm>
#include <cstdlib>

#include "AnnotationFactory.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "createorvelxmlwriter.h"

namespace {

const LONG kHighlighterAlpha = 128;
const LONG kTranslucentPenAlpha = 150;

// Pieces of one point are skipped, so a caller that wants a dot must paint it by other means.
void DrawPieces(const SDGraphicsContextPtr& gc, SDPen* pen, const std::vector<std::vector<PointF>>& pieces)
{
    for (const std::vector<PointF>& piece : pieces) {
        if (piece.size() >= 2)
            gc->DrawLines(pen, piece.data(), int(piece.size()));
    }
}

void DrawPieces(const SDGraphicsContextPtr& gc, SDPen* pen, const std::vector<CInkPolyline>& pieces)
{
    for (const CInkPolyline& piece : pieces) {
        if (piece.GetCount() >= 2)
            gc->StrokeLines(pen, piece);
    }
}

} // namespace

CoAnnotationHilighter::CoAnnotationHilighter(ITempFileManager* manager) : CAnnotationInkbased(manager)
{
    // StoreProperty refuses PROPID_TRANSPARENCY, so a caller cannot replace this value through it.
    m_alpha = kHighlighterAlpha;
}

CoAnnotationHilighter::~CoAnnotationHilighter() {}

void CoAnnotationHilighter::Register()
{
    CAnnotationFactory::RegisterKind(ANNOTATION_HILIGHTER, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new CoAnnotationHilighter(manager);
    });
}

ANNOTATION_TYPE CoAnnotationHilighter::GetAnnotationType()
{
    return ANNOTATION_HILIGHTER;
}

// GetProperty and StoreProperty both ask here, so an id added to this list becomes unreadable and
// unwritable at once.
bool CoAnnotationHilighter::IsRefused(PROPERTYID id)
{
    return id == PROPID_TRANSPARENCY || id == PROPID_LINESTARTTYPE || id == PROPID_LINEENDTYPE ||
           id == PROPID_DASHSTYLE;
}

HRESULT CoAnnotationHilighter::StoreProperty(const CAnnProp& property)
{
    if (IsRefused(property.m_propertyID))
        return E_NOTIMPL;
    return CAnnotationInkbased::StoreProperty(property);
}

HRESULT CoAnnotationHilighter::GetProperty(CAnnProp* property)
{
    if (property != nullptr && IsRefused(property->m_propertyID))
        return E_NOTIMPL;
    return CAnnotationInkbased::GetProperty(property);
}

// Neither the resize ratio nor the width multiplier enters, unlike GetAdjustedPenWidth: a stroke
// width of -6 gives 6, and 0 gives 1, however far the stroke was stretched.
float CoAnnotationHilighter::HighlighterWidth() const
{
    const float width = float(std::abs(m_iStrokeWidth));
    return width > 1.0f ? width : 1.0f;
}

HRESULT CoAnnotationHilighter::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    WriteStartLinkTagIfNeeded(mode, writer, page);

    // Only plain SVG export turns a dot into an ellipse. In the other modes a dot stays a polyline
    // with one pair in its points attribute, which is what LoadFromXML reads back.
    if (mode == XSAVE_SVGEXPORT && GetNumberOfPoints() == 1) {
        WriteDotElement(mode, writer);
    } else {
        writer->startElement("polyline");
        writer->WriteTextAttribute("fill", "none");
        writer->WriteTextAttribute("points", FormatPointsAttribute().GetString());
        writer->WriteTextAttribute("stroke-linecap", "round");
        writer->WriteTextAttribute("stroke-linejoin", "round");
        writer->WriteTextAttribute("hilighter", "1");
        AddAttributes(mode, writer);
        writer->endElement("polyline");
    }

    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

// The flag does two things: it skips the test against the area, and it replaces the highlighter
// pen with a plain translucent one.
HRESULT CoAnnotationHilighter::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float)
{
    if (!gc)
        return E_INVALIDARG;
    if (!flag && IsOutsideDrawingArea(area))
        return S_OK;
    const float width = HighlighterWidth();

    // The matrix applied next changes the context for whoever draws after this, so every path
    // below must run on to the SetTransform at the end; do not return in between.
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, &area);

    SDPen highlighter(InkColor(m_lineColor, 255), width, true);
    highlighter.SetStartCap(SDLineCapRound);
    highlighter.SetEndCap(SDLineCapRound);
    highlighter.SetLineJoin(SDLineJoinRound);

    // DrawPieces would drop a lone point, so a dot is painted from its box, grown by the pen.
    if (GetNumberOfPoints() == 1) {
        RectF box = m_boundingRect;
        AdjustBoundingRectToSelectionRect(box, 0.0f);
        gc->DrawHighlighterForSinglePoint(&highlighter, box);
    } else {
        std::vector<CInkPolyline> pieces;
        GetPiecePolylines(pieces);
        if (gc->IsTransparent()) {
            // A transparent surface has nothing to blend with: a plain
            // translucent line of the drawn width.
            SDPen pen(InkColor(m_lineColor, kTranslucentPenAlpha), std::max(GetAdjustedPenWidth(), 1.0f));
            pen.SetStartCap(SDLineCapRound);
            pen.SetEndCap(SDLineCapRound);
            DrawPieces(gc, &pen, pieces);
        } else if (flag || gc->GetUseNonROP2Highlighter()) {
            // Same look as on a transparent surface, but with the plain width, so the stroke keeps
            // the thickness the highlighter pen would give it.
            SDPen pen(InkColor(m_lineColor, kTranslucentPenAlpha), width);
            pen.SetStartCap(SDLineCapRound);
            pen.SetEndCap(SDLineCapRound);
            pen.SetLineJoin(SDLineJoinRound);
            DrawPieces(gc, &pen, pieces);
        } else {
            DrawPieces(gc, &highlighter, pieces);
        }
    }

    gc->SetTransform(saved);
    return S_OK;
}

// Called by AddPoint after a point was stored. No matrix is set here, so the points are fetched
// already mirrored and rotated.
void CoAnnotationHilighter::IntermediateDraw(const SDGraphicsContextPtr& gc, float)
{
    if (!gc)
        return;
    const int count = GetNumberOfPoints();
    if (count == 0 || (count == 1 && !gc->IsTransparent()))
        return;
    const float width = HighlighterWidth();
    SDPen highlighter(InkColor(m_lineColor, 255), width, true);
    highlighter.SetStartCap(SDLineCapRound);
    highlighter.SetEndCap(SDLineCapRound);

    PointF from, to;
    if (count == 1) {
        from = GetPoint(0, true, false);
        // The tiny offset gives the line a length, and the round caps make a dot of it.
        to = PointF(from.X + 0.001f, from.Y);
    } else {
        from = GetPoint(count - 2, true, false);
        to = GetPoint(count - 1, true, false);
    }

    if (gc->IsTransparent()) {
        SDPen pen(InkColor(m_lineColor, kTranslucentPenAlpha), std::max(GetAdjustedPenWidth(), 1.0f));
        pen.SetStartCap(SDLineCapRound);
        pen.SetEndCap(SDLineCapRound);
        gc->DrawLine(&pen, from, to);
        return;
    }

    // Overlapping translucent strokes darken: the whole stroke is painted
    // again, but only around the newest segment.
    const float left = std::min(from.X, to.X) - width;
    const float top = std::min(from.Y, to.Y) - width;
    const float right = std::max(from.X, to.X) + width;
    const float bottom = std::max(from.Y, to.Y) + width;
    gc->SetClip(RectF(left, top, right - left, bottom - top));
    std::vector<std::vector<PointF>> pieces;
    GetPieces(true, pieces);
    DrawPieces(gc, &highlighter, pieces);
    gc->ResetClip();
}

// A line grows by half the plain width, matching HighlighterWidth, not by the scaled inflation of
// the base class: width 20 and margin 4 give 14 on each side.
void CoAnnotationHilighter::AdjustBoundingRectToSelectionRect(RectF& rect, float zoom)
{
    if (GetNumberOfPoints() < 2) {
        CAnnotationInkbased::AdjustBoundingRectToSelectionRect(rect, zoom);
        return;
    }
    const float grow = 0.5f * float(m_iStrokeWidth) + m_fSelectionMargin;
    rect.X -= grow;
    rect.Y -= grow;
    rect.Width += 2.0f * grow;
    rect.Height += 2.0f * grow;
}

// The two flags for keeping the ends are ignored, since a highlighter has no line ends. The result
// is null when the factory makes no object.
CComPtr<IAnnotation4Base> CoAnnotationHilighter::CreateMatchingSegment(CAtlArray<PointF>& points, bool, bool)
{
    CComPtr<IAnnotation4Base> piece = CreateAnnotationObject(GetAnnotationType(), m_pTempFileManager);
    if (!piece)
        return piece;
    piece->InitializeAnnotationFromVectorList(points);
    piece->PutProperty(CColorProp(PROPID_LINECOLOR, m_lineColor));
    piece->PutProperty(CLongProp(PROPID_LINETHICKNESS, m_iStrokeWidth));
    // The new piece starts with equal rectangles and so a ratio of 1; the resize of this stroke
    // must therefore travel in the multiplier. Ratio 2 and multiplier 1.5 hand over 3.
    piece->PutProperty(CFloatProp(PROPID_WIDTHMULTIPLIER, GetMinRatio() * m_fWidthMultiplier));
    return piece;
}
