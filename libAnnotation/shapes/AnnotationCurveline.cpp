/*
 * Keeps a half-ellipse arc as three values, the full ellipse rectangle, a start angle and a sweep
 * of plus or minus 180 degrees, and derives the rest from them. The bounding box encloses just the
 * drawn half, so the code converts both ways: a creation drag or an XML load sets the ellipse and
 * then rebuilds the box, while moves, resizes and vertex edits set the box and then rebuild the
 * ellipse. Both conversions depend on the angles, which therefore have to be current first. The
 * vertex array is scratch data, refilled from the ellipse by each method that reads it.
 */
#include "AnnotationCurveline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "AtlTime.h"
#include "OrvelGeometry.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"

const wchar_t* const CoAnnotationCurveline::XMLDescriptionD =
    L"Curve annotation's d attribute, gives all the points used in the Curve annotation.";

namespace {

// Which half of the ellipse is drawn; the chord is the other half's edge.
enum Half { HALF_UPPER, HALF_LOWER, HALF_LEFT, HALF_RIGHT };

// Angles grow clockwise on screen because Y points down: 0 is the right end, 90 the bottom, 180
// the left and 270 the top. Start 0 with sweep +180 therefore runs through the bottom, and with
// -180 through the top. Each half can be described in two ways, for example the upper one as
// 180/+180 or 0/-180, which differ in drawing direction only.
Half HalfOf(float start, float sweep)
{
    // Rounding absorbs float noise before the exact comparisons below, and the correction after
    // the remainder brings negative angles into 0 to 359, so -90 becomes 270.
    int angle = int(std::lround(start)) % 360;
    if (angle < 0)
        angle += 360;
    bool forward = sweep >= 0.0f;
    switch (angle) {
    case 0:
        return forward ? HALF_LOWER : HALF_UPPER;
    case 90:
        return forward ? HALF_LEFT : HALF_RIGHT;
    case 270:
        return forward ? HALF_RIGHT : HALF_LEFT;
    // Takes 180 and also every angle that is not a multiple of 90, so a result always exists.
    default:
        return forward ? HALF_UPPER : HALF_LOWER;
    }
}

PointF LeftMiddle(const RectF& r) { return PointF(r.X, r.Y + r.Height / 2.0f); }
PointF RightMiddle(const RectF& r) { return PointF(r.X + r.Width, r.Y + r.Height / 2.0f); }
PointF TopMiddle(const RectF& r) { return PointF(r.X + r.Width / 2.0f, r.Y); }
PointF BottomMiddle(const RectF& r) { return PointF(r.X + r.Width / 2.0f, r.Y + r.Height); }

// 0x00BBGGRR with an alpha byte as 0xAARRGGBB.
Color ArgbFromColorRef(ULONG colour, LONG alpha)
{
    return Color::FromCOLORREF(colour, alpha);
}

// Two numbers separated by a comma; a token without one reads as 0 and 0.
void ReadPair(const CAtlStringA& token, float& a, float& b)
{
    a = b = 0.0f;
    int comma = token.Find(',');
    if (comma < 0)
        return;
    a = FiniteFloatFromText(token.Left(comma).GetString());
    b = FiniteFloatFromText(token.Mid(comma + 1).GetString());
}

// An arc flag as read: anything that is not a number an int can hold is 0.
int ArcFlag(float value)
{
    // The limit is the largest float below 2^31; converting a float outside the range of int is
    // undefined in C++. Fractions are cut off, so 1.9 reads as 1.
    return std::isfinite(value) && std::fabs(value) < 2147483520.0f ? int(value) : 0;
}

// The text from `from` to the next blank (or the end); `from` moves past it.
CAtlStringA NextToken(const CAtlStringA& text, int& from)
{
    // The position may already be one past the end, since the last token leaves it at length + 1.
    // It is pulled back to the length here and the token is empty, so a short string yields empty
    // tokens for its remaining parts.
    if (from < 0 || from >= text.GetLength()) {
        from = text.GetLength();
        return CAtlStringA();
    }
    int blank = text.Find(' ', from);
    if (blank < 0)
        blank = text.GetLength();
    CAtlStringA token = text.Mid(from, blank - from);
    // Skips exactly one blank; two blanks in a row produce an empty token between them.
    from = blank + 1;
    return token;
}

} // namespace

// A new object is the upper half of a 10 by 10 ellipse, drawn from left to right, until a drag or
// a load replaces these values.
CoAnnotationCurveline::CoAnnotationCurveline(ITempFileManager* manager)
    : CAnnotationLinebased(manager),
      m_iSelectedVertex(0),
      m_rcEllipse(0.0f, 0.0f, 10.0f, 10.0f),
      m_fStartAngle(180.0f),
      m_fSweepAngle(180.0f),
      m_bConstrain(false),
      m_bShowVertex(false)
{
    SetStartCapKind(SDLineCapNoAnchor);
    SetEndCapKind(SDLineCapNoAnchor);
}

CoAnnotationCurveline::~CoAnnotationCurveline()
{
    m_arrVertices.RemoveAll();
}

bool CoAnnotationCurveline::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(
        ANNOTATION_CURVELINE,
        [](ITempFileManager* manager) -> IAnnotation4Base* { return new CoAnnotationCurveline(manager); });
}

ANNOTATION_TYPE CoAnnotationCurveline::GetAnnotationType()
{
    return ANNOTATION_CURVELINE;
}

// The index must be below NUM_OF_VERTICES. The array is refilled on each call, so the result
// matches the current ellipse and angles.
PointF CoAnnotationCurveline::GetVertex(unsigned i)
{
    SetupVertices();
    return m_arrVertices[i];
}

// ---------------------------------------------------------------------------
// Geometry

void CoAnnotationCurveline::SetupVertices()
{
    m_arrVertices.RemoveAll();
    const RectF& r = m_rcEllipse;
    // The order depends on the half alone, not on the sweep's sign. Index 1 is always the apex,
    // and with a negative sweep the arc starts at vertex 2 instead of vertex 0. The SVG conversion
    // and the vertex drag both build on this numbering.
    switch (HalfOf(m_fStartAngle, m_fSweepAngle)) {
    case HALF_UPPER:
        m_arrVertices.Add(LeftMiddle(r));
        m_arrVertices.Add(TopMiddle(r));
        m_arrVertices.Add(RightMiddle(r));
        break;
    case HALF_LOWER:
        m_arrVertices.Add(RightMiddle(r));
        m_arrVertices.Add(BottomMiddle(r));
        m_arrVertices.Add(LeftMiddle(r));
        break;
    case HALF_LEFT:
        m_arrVertices.Add(BottomMiddle(r));
        m_arrVertices.Add(LeftMiddle(r));
        m_arrVertices.Add(TopMiddle(r));
        break;
    case HALF_RIGHT:
        m_arrVertices.Add(TopMiddle(r));
        m_arrVertices.Add(RightMiddle(r));
        m_arrVertices.Add(BottomMiddle(r));
        break;
    }
}

// Doubles the box across the chord, on the side away from the apex. A box at (10, 20) sized 100 by
// 30 gives an ellipse at (10, 20) sized 100 by 60 for the upper half, and at (10, -10) with the
// same size for the lower half.
void CoAnnotationCurveline::UpdateEllipseRectFromBoundingRect()
{
    const RectF& b = m_boundingRect;
    switch (HalfOf(m_fStartAngle, m_fSweepAngle)) {
    case HALF_UPPER:
        m_rcEllipse = RectF(b.X, b.Y, b.Width, 2.0f * b.Height);
        break;
    case HALF_LOWER:
        m_rcEllipse = RectF(b.X, b.Y - b.Height, b.Width, 2.0f * b.Height);
        break;
    case HALF_LEFT:
        m_rcEllipse = RectF(b.X, b.Y, 2.0f * b.Width, b.Height);
        break;
    case HALF_RIGHT:
        m_rcEllipse = RectF(b.X - b.Width, b.Y, 2.0f * b.Width, b.Height);
        break;
    }
}

// The inverse of UpdateEllipseRectFromBoundingRect. Two chord ends and the apex are enough,
// because a half ellipse reaches its extremes exactly at these points.
void CoAnnotationCurveline::RegenerateBoundingRect()
{
    SetupVertices();
    float left = m_arrVertices[0].X, right = left;
    float top = m_arrVertices[0].Y, bottom = top;
    for (size_t i = 1; i < m_arrVertices.GetCount(); ++i) {
        left = std::min(left, m_arrVertices[i].X);
        right = std::max(right, m_arrVertices[i].X);
        top = std::min(top, m_arrVertices[i].Y);
        bottom = std::max(bottom, m_arrVertices[i].Y);
    }
    SetBoundingRect(RectF(left, top, right - left, bottom - top));
    // The animation's original position follows the new box only where one has been set; the unset
    // marker has to survive.
    if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalX = left;
    if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalY = top;
}

void CoAnnotationCurveline::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    CAnnotationLinebased::put_RawPosition(left, top, right, bottom, follow);
    // Must come after the base call, as it reads the box which that call has just changed.
    UpdateEllipseRectFromBoundingRect();
}

void CoAnnotationCurveline::OffsetBoundingRect(float dx, float dy)
{
    CAnnotationLinebased::OffsetBoundingRect(dx, dy);
    UpdateEllipseRectFromBoundingRect();
}

// Reports the arc in drawing direction. The vertices are numbered clockwise, so for a negative
// sweep the two ends are exchanged and the sweep flag becomes 0.
void CoAnnotationCurveline::ConvertArcToSvgEllipticalArc(PointF& start, float& rx, float& ry, float& rotation,
                                                         int& largeArc, int& sweep, PointF& end)
{
    SetupVertices();
    start = m_arrVertices[0];
    end = m_arrVertices[2];
    rx = m_rcEllipse.Width * 0.5f;
    ry = m_rcEllipse.Height * 0.5f;
    rotation = 0.0f;
    // Both arcs of a half ellipse span 180 degrees, so the large-arc flag does not select a shape
    // here. It carries the start angle instead: 0 for 0 or 90, 1 for 180 or 270, which the reverse
    // conversion uses together with the chord's direction.
    largeArc = m_fStartAngle >= 180.0f ? 1 : 0;
    sweep = 1;
    if (m_fSweepAngle < 0.0f) {
        sweep = 0;
        std::swap(start, end);
    }
}

// Rebuilds ellipse and angles from the path values; the rotation is ignored. Ends (10, 50) and
// (110, 50) with radii 50 and 30 and both flags 1 give start 180, sweep +180 and an ellipse at
// (10, 20) sized 100 by 60.
void CoAnnotationCurveline::ConvertArcFromSvgEllipticalArc(PointF start, float rx, float ry, float, int largeArc,
                                                           int sweep, PointF end)
{
    m_rcEllipse.Width = 2.0f * rx;
    m_rcEllipse.Height = 2.0f * ry;
    // Equal Y means a horizontal chord, equal X a vertical one. If neither matches, the start
    // angle keeps its previous value.
    if (end.Y == start.Y)
        m_fStartAngle = largeArc == 0 ? 0.0f : 180.0f;
    else if (end.X == start.X)
        m_fStartAngle = largeArc == 0 ? 90.0f : 270.0f;
    m_fSweepAngle = 180.0f;
    if (sweep == 0) {
        m_fSweepAngle = -180.0f;
        // Puts the ends back into clockwise order, so that start is vertex 0 in every case of the
        // switch below. This has to happen after the chord test and before the ellipse is placed.
        std::swap(start, end);
    }
    switch (HalfOf(m_fStartAngle, m_fSweepAngle)) {
    case HALF_UPPER:
        m_rcEllipse.X = start.X;
        m_rcEllipse.Y = start.Y - ry;
        break;
    case HALF_LOWER:
        m_rcEllipse.X = start.X - 2.0f * rx;
        m_rcEllipse.Y = start.Y - ry;
        break;
    case HALF_LEFT:
        m_rcEllipse.X = start.X - rx;
        m_rcEllipse.Y = start.Y - 2.0f * ry;
        break;
    case HALF_RIGHT:
        m_rcEllipse.X = start.X - rx;
        m_rcEllipse.Y = start.Y;
        break;
    }
}

// ---------------------------------------------------------------------------
// Creation

void CoAnnotationCurveline::CreateArcBasedOnContraint(float x, float y)
{
    const PointF s = m_ptCreateStart;
    m_ptCreateCurrent = PointF(x, y);
    float chord = std::fabs(x - s.X);
    float bulge = std::fabs(y - s.Y);
    // Constrained, the larger distance sets the chord and half of it the bulge, which makes a half
    // circle: 100 by 40 becomes 100 by 50.
    if (m_bConstrain) {
        chord = std::max(chord, bulge);
        bulge = chord / 2.0f;
    }
    // Applied after the constraint, these minimums keep the ellipse from collapsing when the
    // pointer has hardly moved.
    bulge = std::max(bulge, 5.0f);
    chord = std::max(chord, 10.0f);

    m_rcEllipse.Width = chord;
    m_rcEllipse.Height = 2.0f * bulge;
    m_rcEllipse.Y = s.Y - bulge;
    const bool up = y <= s.Y;
    const bool right = x >= s.X;
    // The arc starts at the pressed point: that is the left end (180) when dragging right and the
    // right end (0) when dragging left. The sweep's sign then picks the side, so up-left gives
    // 0/-180, still the upper half.
    m_fStartAngle = right ? 180.0f : 0.0f;
    m_fSweepAngle = (up == right) ? 180.0f : -180.0f;
    m_rcEllipse.X = right ? s.X : s.X - chord;
    RegenerateBoundingRect();
}

HRESULT CoAnnotationCurveline::OnCreateButtonDown(const SDGraphicsContextPtr&, float x, float y, unsigned, float)
{
    m_ptCreateStart = PointF(x, y);
    m_ptCreateCurrent = PointF(x + 1.0f, y + 1.0f);
    m_creationStartTime = GetTickCount();
    CreateArcBasedOnContraint(x + 1.0f, y + 1.0f);
    return S_OK;
}

HRESULT CoAnnotationCurveline::OnCreateMouseMove(const SDGraphicsContextPtr&, float x, float y, unsigned flags,
                                                 float, tagRECT* invalid)
{
    if (invalid == nullptr)
        return E_INVALIDARG;
    // The rectangle handed back is the box from before this move, so it has to be read before
    // CreateArcBasedOnContraint replaces it.
    const RectF& b = m_boundingRect;
    invalid->left = LONG(b.X);
    invalid->top = LONG(b.Y);
    invalid->right = LONG(b.X + b.Width);
    invalid->bottom = LONG(b.Y + b.Height);
    InflateRect(invalid, 6 * m_iStrokeWidth, 6 * m_iStrokeWidth);
    // Set before the arc is built. The button-up handler receives no flags and therefore finishes
    // with the value of the last move.
    m_bConstrain = (flags & 4) != 0;
    CreateArcBasedOnContraint(x, y);
    return S_OK;
}

HRESULT CoAnnotationCurveline::OnCreateButtonUp(const SDGraphicsContextPtr&, float x, float y, float)
{
    CreateArcBasedOnContraint(x, y);
    return StampAnnotationOrUpdateBoundingRect(m_ptCreateStart, m_ptCreateCurrent, 20.0f);
}

// ---------------------------------------------------------------------------
// Vertices

bool CoAnnotationCurveline::IsVertexDisplayEnabled()
{
    return m_bShowVertex;
}

bool CoAnnotationCurveline::IsVertexDisplayAllowed()
{
    return true;
}

// The same flag decides whether the vertices are drawn, whether MoveVertex does anything, and
// whether showVertex is saved.
void CoAnnotationCurveline::ToggleVertexDisplay()
{
    m_bShowVertex = !m_bShowVertex;
}

PointF CoAnnotationCurveline::ToObjectFrame(PointF point)
{
    UntransformAroundPoint(point, GetCenterPoint());
    MirrorPointIfNeeded(point);
    return point;
}

// Records the vertex that MoveVertex will drag. The first match in index order wins, and a miss
// leaves the earlier selection in place.
HITTEST CoAnnotationCurveline::HitTestAnnotationAgainstVertex(PointF point)
{
    SetupVertices();
    PointF p = ToObjectFrame(point);
    for (unsigned i = 0; i < NUM_OF_VERTICES; ++i) {
        PointF relative(p.X - m_arrVertices[i].X, p.Y - m_arrVertices[i].Y);
        if (COrvelGeometry::PointInEllipse(relative, 16.0f, 16.0f)) {
            m_iSelectedVertex = i;
            return HITTEST(0x100000);
        }
    }
    return HITTEST(HITTEST_NOTHING);
}

void CoAnnotationCurveline::MoveVertex(PointF point, bool)
{
    if (!m_bShowVertex)
        return;
    SetupVertices();
    const PointF p = ToObjectFrame(point);
    // A start angle at a multiple of 180 means a horizontal chord. The two accessors below then
    // let one piece of code serve both orientations, with "along" following the chord and "across"
    // following the bulge.
    const bool horizontal = std::lround(m_fStartAngle) % 180 == 0;
    auto along = [horizontal](PointF& v) -> float& { return horizontal ? v.X : v.Y; };
    auto across = [horizontal](PointF& v) -> float& { return horizontal ? v.Y : v.X; };
    PointF pointer = p;
    // These are references into m_arrVertices, so SetupVertices must not run again until the box
    // has been computed.
    PointF& v0 = m_arrVertices[0];
    PointF& v1 = m_arrVertices[1];
    PointF& v2 = m_arrVertices[2];

    // Turning the start by 180 and negating the sweep keeps the same half but reverses its
    // direction, for example 180/+180 to 360/-180.
    auto flip = [this]() {
        m_fStartAngle += 180.0f;
        m_fSweepAngle = -m_fSweepAngle;
    };

    if (m_iSelectedVertex == 0 || m_iSelectedVertex == 2) {
        PointF& moved = m_iSelectedVertex == 0 ? v0 : v2;
        PointF& other = m_iSelectedVertex == 0 ? v2 : v0;
        const float a = along(moved), b = along(other), q = along(pointer);
        // A chord end has been pulled past the other one. With ends at X 10 and 110, dragging
        // vertex 0 to 150 makes it the right end, which the next SetupVertices numbers 2, so the
        // selection changes with it. The flip keeps the arc's start or finish attached to the
        // dragged end.
        if ((a < b && q > b) || (a > b && q < b)) {
            m_iSelectedVertex = m_iSelectedVertex == 0 ? 2 : 0;
            flip();
        }
        along(moved) = q;
        along(v1) = (along(v0) + along(v2)) / 2.0f;
    } else {
        const float line = across(v0), apex = across(v1), q = across(pointer);
        // Pulling the apex across the chord selects the opposite half. Only the sweep changes, so
        // the arc still starts at the same chord end.
        if ((apex < line && q > line) || (apex > line && q < line))
            m_fSweepAngle = -m_fSweepAngle;
        across(v1) = q;
    }
    // One subtraction is enough for the start angles 0 to 270 plus one flip. Without it, 360 would
    // be saved with a large-arc flag of 1 and load again as 180.
    if (m_fStartAngle >= 360.0f)
        m_fStartAngle -= 360.0f;

    float left = std::min(std::min(v0.X, v1.X), v2.X);
    float right = std::max(std::max(v0.X, v1.X), v2.X);
    float top = std::min(std::min(v0.Y, v1.Y), v2.Y);
    float bottom = std::max(std::max(v0.Y, v1.Y), v2.Y);
    RectF box = SyncRectTransformWithBoundingRec(RectF(left, top, right - left, bottom - top));
    // The angles are final by now, which matters because this override derives the ellipse from
    // the box and the angles. The ellipse changes only through this call.
    put_RawPosition(box.X, box.Y, box.X + box.Width, box.Y + box.Height, true);
}

void CoAnnotationCurveline::DisplayVertices(const SDGraphicsContextPtr& gc, float zoom)
{
    if (!gc)
        return;
    SetupVertices();
    // The size shrinks as the zoom grows, so a zoom of 2 gives marks of 8 units.
    const float diameter = 16.0f / zoom;
    SDSolidBrush white(Color(0xFFFFFFFF));
    SDPen red(Color(0xFFFF0000), 2.0f);
    for (size_t i = 0; i < m_arrVertices.GetCount(); ++i) {
        RectF mark(m_arrVertices[i].X - diameter / 2.0f, m_arrVertices[i].Y - diameter / 2.0f, diameter,
                   diameter);
        gc->FillEllipse(&white, mark);
        gc->DrawEllipse(&red, mark);
    }
}

// ---------------------------------------------------------------------------
// Hit testing and bounds

HITTEST CoAnnotationCurveline::HitTestBody(PointF point, float tolerance, unsigned long long flags)
{
    const float w = float(m_iStrokeWidth);
    PointF q(point.X - (m_rcEllipse.X + m_rcEllipse.Width / 2.0f),
             point.Y - (m_rcEllipse.Y + m_rcEllipse.Height / 2.0f));
    if (COrvelGeometry::PointInEllipse(q, m_rcEllipse.Width + 2.0f * w, m_rcEllipse.Height + 2.0f * w)) {
        const float c = std::max(w, 15.0f);
        const float innerWidth = m_rcEllipse.Width - c;
        const float innerHeight = m_rcEllipse.Height - c;
        // No inner ellipse remains for a very flat or small shape, so everything within the outer
        // one is a hit.
        if (innerWidth < 0.1f || innerHeight < 0.1f)
            return HITTEST(2);
        if (!COrvelGeometry::PointInEllipse(q, innerWidth, innerHeight))
            return HITTEST(2);
    }
    return CAnnotationLinebased::HitTestBody(point, tolerance, flags);
}

// Half the stroke lies outside the centre line; a line cap at either end raises that to two full
// widths. A stroke of 3 gives 1.5 without caps and 6 with them, plus the margin. Both rectangle
// adjustments use this value, so they undo each other.
float CoAnnotationCurveline::SelectionInflation() const
{
    float m = float(m_iStrokeWidth) * 0.5f;
    if (m_spStartCap || m_spEndCap)
        m *= 4.0f;
    return m + m_fSelectionMargin;
}

void CoAnnotationCurveline::AdjustBoundingRectToSelectionRect(RectF& rect, float)
{
    const float m = SelectionInflation();
    rect = RectF(rect.X - m, rect.Y - m, rect.Width + 2.0f * m, rect.Height + 2.0f * m);
}

void CoAnnotationCurveline::AdjustSelectionRectToBoundingRect(RectF& rect, float)
{
    const float m = SelectionInflation();
    rect = RectF(rect.X + m, rect.Y + m, rect.Width - 2.0f * m, rect.Height - 2.0f * m);
}

// ---------------------------------------------------------------------------
// Drawing

HRESULT CoAnnotationCurveline::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF invalid, bool thick, float zoom)
{
    if (!gc)
        return E_INVALIDARG;
    float width = float(m_iStrokeWidth);
    // A thick draw widens the pen to at least 15 and skips the redraw-area test; a normal draw
    // ends early with S_OK when the object lies outside that area.
    if (thick) {
        width = std::max(width, 15.0f);
    } else {
        CRect area(int(invalid.X), int(invalid.Y), int(invalid.X + invalid.Width),
                   int(invalid.Y + invalid.Height));
        if (HitTestAnnotationAgainstRedrawRect(area).IsNothing())
            return S_OK;
    }
    SDPen pen(ArgbFromColorRef(m_lineColor, m_alpha), width);
    ApplyLineEndsAndDash(pen);

    gc->SaveContext();
    // The arc and the vertex marks are both given in the object's own frame, so both are drawn
    // under this matrix, before the context is restored.
    ApplyInteriorDrawingMatrix(gc, nullptr);
    gc->DrawArc(&pen, m_rcEllipse.X, m_rcEllipse.Y, m_rcEllipse.Width, m_rcEllipse.Height, m_fStartAngle,
                m_fSweepAngle);
    if (m_bShowVertex)
        DisplayVertices(gc, zoom);
    gc->RestoreContext();
    return S_OK;
}

// ---------------------------------------------------------------------------
// XML

HRESULT CoAnnotationCurveline::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);

    PointF start, end;
    float rx = 0.0f, ry = 0.0f, rotation = 0.0f;
    int largeArc = 0, sweep = 0;
    ConvertArcToSvgEllipticalArc(start, rx, ry, rotation, largeArc, sweep, end);
    WriteStartLinkTagIfNeeded(mode, writer, page);

    CAtlStringA d;
    // Both ends of a chord share one coordinate and so print identically at two decimals, which
    // lets the loader compare them for equality. An upper half reads "M10.00,50.00 A50.00,30.00
    // 0.00 1,1 110.00,50.00".
    d.Format("M%.2f,%.2f A%.2f,%.2f %.2f %d,%d %.2f,%.2f", double(start.X), double(start.Y), double(rx),
             double(ry), double(rotation), largeArc, sweep, double(end.X), double(end.Y));
    writer->startElement("path");
    writer->WriteTextAttribute("d", d.GetString());
    writer->WriteTextAttribute("lineType", "curve");
    writer->WriteTextAttribute("fill", "none");
    writer->WriteTextAttribute("stroke-linecap", m_eDashStyle != SDDashStyleSolid ? "butt" : "round");
    if (m_bShowVertex)
        writer->WriteLongAttribute("showVertex", 1);
    AddAttributes(mode, writer);
    writer->endElement("path");

    HRESULT hr = WriteMarkersIfNeeded(mode, writer);
    if (FAILED(hr))
        return hr;
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

HRESULT CoAnnotationCurveline::LoadFromXML(TiXmlElement* element)
{
    CAtlStringA d;
    HRESULT hr = CXMLElementReader::GetTextAttributeFromNode(element, "d", d, XMLDescriptionD);
    if (FAILED(hr))
        return hr;

    // The writer's form: "Mx,y Arx,ry rotation large,sweep x,y".
    int at = d.Find('M');
    // A missing M or A moves the position to the end of the text, so the tokens after it are empty
    // and their numbers read as 0 instead of failing the load.
    at = at < 0 ? d.GetLength() : at + 1;
    CAtlStringA startToken = NextToken(d, at);
    int arc = at < d.GetLength() ? d.Find('A', at) : -1;
    at = arc < 0 ? d.GetLength() : arc + 1;
    CAtlStringA radiiToken = NextToken(d, at);
    CAtlStringA rotationToken = NextToken(d, at);
    CAtlStringA flagsToken = NextToken(d, at);
    CAtlStringA endToken = at < d.GetLength() ? d.Mid(at) : CAtlStringA();

    PointF start, end;
    float rx = 0.0f, ry = 0.0f, largeArc = 0.0f, sweep = 0.0f;
    ReadPair(startToken, start.X, start.Y);
    ReadPair(radiiToken, rx, ry);
    float rotation = FiniteFloatFromText(rotationToken.GetString());
    ReadPair(flagsToken, largeArc, sweep);
    ReadPair(endToken, end.X, end.Y);

    bool show = false;
    // The attribute is written only when vertices are shown, so its absence means hidden.
    if (FAILED(CXMLElementReader::GetBOOLAttributeFromNode(element, "showVertex", &show)))
        show = false;
    m_bShowVertex = show;

    ConvertArcFromSvgEllipticalArc(start, rx, ry, rotation, ArcFlag(largeArc), ArcFlag(sweep), end);
    RegenerateBoundingRect();
    CAnnotationLinebased::LoadFromXML(element);
    return S_OK;
}
