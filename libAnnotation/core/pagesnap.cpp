/*
 * Finds where a dragged point should jump to and rounds near-right angles. CPageSnap holds counted
 * references to CSnap targets, built from XML by CreateSnapFromXML or added by callers, and
 * GetBestSnap asks them in turn through DoesHandleSnapHint. That call joins the subclass's
 * geometry test, IsInSnapRadius, with the hint lookup of the base and reports a squared distance
 * by which candidates are compared. Saving walks the same list and writes elements the loader can
 * read back, except for rectangles, which write nothing. SnapAngle stands apart and keeps no
 * state.
 */
#include "pagesnap.h"

#include <cmath>

#include "SDSolidBrush.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

namespace {

float Square(float v)
{
    return v * v;
}

float SquaredDistance(PointF a, PointF b)
{
    return Square(a.X - b.X) + Square(a.Y - b.Y);
}

const Color kDebugRed(0xFFFF0000);

// A missing coordinate reads as 0.
float ReadFloat(TiXmlElement* element, char const* name)
{
    float value = 0.0f;
    CXMLElementReader::GetFloatAttributeFromNode(element, name, &value);
    return value;
}

} // namespace

// ---------------------------------------------------------------- CSnap

CSnap::CSnap() : m_distance(0.0f), m_refCount(0)
{
}

// Null hints count as an empty list, so the target then answers to no hint. The count starts at 0:
// a new target has no owner until someone calls AddRef, as CPageSnap::AddSnap does.
CSnap::CSnap(char const* hints, float distance) : m_distance(distance), m_refCount(0)
{
    SetSnapHints(CAtlStringA(hints ? hints : ""));
}

CSnap::~CSnap()
{
}

void CSnap::SetSnapHints(CAtlStringA const& hints)
{
    ExtractArrayFromCommaSeperatedString(hints, m_hints);
}

CSnap* CSnap::SetDistance(float distance)
{
    m_distance = distance;
    return this;
}

LONG CSnap::AddRef()
{
    return ++m_refCount;
}

LONG CSnap::Release()
{
    // Kept in a local because m_refCount is gone once the object has deleted itself.
    LONG count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

bool CSnap::DoesHandleSnapHint(char const* hint, PointF p, float* squaredDistance, PointF& snapped)
{
    // Geometry goes first, so the out values are filled before the hint is looked at. They
    // describe a match just when true comes back.
    return IsInSnapRadius(p, squaredDistance, snapped) && HasHint(hint);
}

bool CSnap::HasHint(char const* hint) const
{
    if (!hint)
        return false;
    for (size_t i = 0; i < m_hints.GetCount(); ++i)
        if (m_hints[i].Compare(hint) == 0)
            return true;
    return false;
}

bool CSnap::InDistance(float squaredDistance) const
{
    // Strictly closer than the distance: with 5, an offset of (3,3) gives 18 < 25 and matches, but
    // (3,4) gives 25 and does not.
    return m_distance * m_distance > squaredDistance;
}

// Returns the target with a count of 0, so the caller has to AddRef it or hand it to AddSnap. The
// element names follow the coordinate that varies: snaplinex runs from x1 to x2 at one y,
// snapliney from y1 to y2 at one x.
CSnap* CSnap::CreateSnapFromXML(TiXmlElement* element)
{
    CAtlStringA name;
    if (FAILED(CXMLElementReader::GetNodeName(element, name)))
        return nullptr;

    CAtlStringA hints;
    CXMLElementReader::GetTextAttributeFromNode(element, "name", hints);
    // WriteCommonAttributes writes the hints as "name"; "snaptohint" is read just when that gave
    // no text, and is not written back.
    if (hints.IsEmpty())
        CXMLElementReader::GetTextAttributeFromNode(element, "snaptohint", hints);
    // Without a distance a point or line target can never match.
    float distance = ReadFloat(element, "distance");

    if (name.Compare("snappoint") == 0)
        return new CSnapPoint(hints, PointF(ReadFloat(element, "x"), ReadFloat(element, "y")),
                              distance);
    if (name.Compare("snaplinex") == 0)
        return new CHLineSnap(hints, ReadFloat(element, "x1"), ReadFloat(element, "x2"),
                              ReadFloat(element, "y"), distance);
    if (name.Compare("snapliney") == 0)
        return new CVLineSnap(hints, ReadFloat(element, "x"), ReadFloat(element, "y1"),
                              ReadFloat(element, "y2"), distance);
    return nullptr;
}

void CSnap::WriteCommonAttributes(IORVELXMLWriter* writer)
{
    writer->WriteFloatAttribute("distance", m_distance);
    writer->WriteCommaSeperatedArrayAttribute("name", m_hints);
}

void CSnap::DrawDebugName(boost::shared_ptr<SDGraphicsContext> const& context, float x, float y)
{
    if (!context || m_hints.IsEmpty())
        return;
    SDFont font(CAtlString(L"Arial"), 10.0f, SDFontStyleRegular, SDUnitPoint);
    SDSolidBrush brush(kDebugRed);
    CAtlString text(m_hints[0]);
    context->DrawString(text, text.GetLength(), &font, PointF(x, y), &brush);
}

// ----------------------------------------------------------- CSnapPoint

CSnapPoint::CSnapPoint() : m_x(0.0f), m_y(0.0f)
{
}

CSnapPoint::CSnapPoint(char const* hints, PointF point, float distance)
    : CSnap(hints, distance), m_x(point.X), m_y(point.Y)
{
}

bool CSnapPoint::IsInSnapRadius(PointF p, float* squaredDistance, PointF& snapped)
{
    float d2 = SquaredDistance(p, PointF(m_x, m_y));
    if (!InDistance(d2))
        return false;
    if (squaredDistance)
        *squaredDistance = d2;
    snapped = PointF(m_x, m_y);
    return true;
}

HRESULT CSnapPoint::SaveToXML(IORVELXMLWriter* writer)
{
    if (!writer)
        return E_INVALIDARG;
    writer->startElement("snappoint");
    WriteCommonAttributes(writer);
    writer->WriteFloatAttribute("x", m_x);
    writer->WriteFloatAttribute("y", m_y);
    writer->endElement("snappoint");
    return S_OK;
}

void CSnapPoint::DebugShowSnapTo(boost::shared_ptr<SDGraphicsContext> const& context)
{
    if (!context)
        return;
    SDPen pen(kDebugRed, 3.0f, false);
    context->DrawEllipse(&pen, RectF(m_x - m_distance / 2, m_y - m_distance / 2,
                                     m_distance, m_distance));
    DrawDebugName(context, m_x, m_y);
}

// ------------------------------------------------------------ CSnapRect

CSnapRect::CSnapRect() : m_position(E_POSITION_NONE)
{
}

CSnapRect::CSnapRect(char const* hints, RectF rect, PointF anchor, E_POSITION position,
                     float distance)
    : CSnapPoint(hints, anchor, distance), m_rect(rect), m_position(position)
{
}

void CSnapRect::WriteAnchor(float* squaredDistance, PointF p, PointF& snapped) const
{
    // The distance runs from the point to the anchor, not to the rectangle, and no range is
    // applied. GetBestSnap therefore ranks a rectangle by its anchor.
    if (squaredDistance)
        *squaredDistance = SquaredDistance(p, PointF(m_x, m_y));
    snapped = PointF(m_x, m_y);
}

bool CSnapRect::IsInSnapRadius(PointF p, float* squaredDistance, PointF& snapped)
{
    // Left and top edges belong to the rectangle, right and bottom edges do not: with X 10 and
    // Width 20, 10 is inside and 30 is outside. Of two rectangles side by side, one alone claims
    // the shared edge.
    bool inside = m_rect.X <= p.X && p.X < m_rect.X + m_rect.Width
                  && m_rect.Y <= p.Y && p.Y < m_rect.Y + m_rect.Height;
    if (!inside)
        return false;
    WriteAnchor(squaredDistance, p, snapped);
    return true;
}

bool CSnapRect::IsInSnapRadius(RectF r, PointF p, float* squaredDistance, PointF& snapped)
{
    if (m_position != E_POSITION_LEFT && m_position != E_POSITION_RIGHT)
        return false;
    // A dragged rectangle from 0 to 10 does not meet a target starting at 10, since 10 > 10 fails.
    // The point p plays no part here and serves just for the reported distance.
    bool overlap = r.X + r.Width > m_rect.X && r.Y + r.Height > m_rect.Y
                   && r.X < m_rect.X + m_rect.Width && r.Y < m_rect.Y + m_rect.Height;
    if (!overlap)
        return false;
    WriteAnchor(squaredDistance, p, snapped);
    return true;
}

bool CSnapRect::DoesHandleSnapHint(char const* hint, RectF r, PointF p, float* squaredDistance,
                                   PointF& snapped)
{
    return IsInSnapRadius(r, p, squaredDistance, snapped) && HasHint(hint);
}

HRESULT CSnapRect::SaveToXML(IORVELXMLWriter*)
{
    // Rectangles belong to the objects that offer them, not to page files.
    return S_OK;
}

void CSnapRect::DebugShowSnapTo(boost::shared_ptr<SDGraphicsContext> const& context)
{
    if (!context)
        return;
    SDPen pen(kDebugRed, 3.0f, false);
    context->DrawRectangle(&pen, m_rect);
    DrawDebugName(context, m_rect.X, m_rect.Y);
}

// ----------------------------------------------------------- CHLineSnap

CHLineSnap::CHLineSnap(char const* hints, float x1, float x2, float y, float distance)
    : CSnap(hints, distance), m_x1(x1), m_x2(x2), m_y(y)
{
}

bool CHLineSnap::IsInSnapRadius(PointF p, float* squaredDistance, PointF& snapped)
{
    // Clamps the point onto the segment, assuming x1 is not above x2. For 10 to 50, p.X 30 stays
    // 30, 3 becomes 10 and 70 becomes 50, so beyond an end the distance is measured to that end
    // point.
    float cx = p.X > m_x1 ? p.X : m_x1;
    if (!(cx < m_x2))
        cx = m_x2;
    float d2 = SquaredDistance(p, PointF(cx, m_y));
    if (!InDistance(d2))
        return false;
    if (squaredDistance)
        *squaredDistance = d2;
    snapped = PointF(cx, m_y);
    return true;
}

HRESULT CHLineSnap::SaveToXML(IORVELXMLWriter* writer)
{
    if (!writer)
        return E_INVALIDARG;
    writer->startElement("snaplinex");
    WriteCommonAttributes(writer);
    writer->WriteFloatAttribute("x1", m_x1);
    writer->WriteFloatAttribute("x2", m_x2);
    writer->WriteFloatAttribute("y", m_y);
    writer->endElement("snaplinex");
    return S_OK;
}

void CHLineSnap::DebugShowSnapTo(boost::shared_ptr<SDGraphicsContext> const& context)
{
    if (!context)
        return;
    SDPen pen(kDebugRed, 3.0f, false);
    context->DrawLine(&pen, m_x1, m_y, m_x2, m_y);
    DrawDebugName(context, (m_x1 + m_x2) / 2, m_y);
}

// ----------------------------------------------------------- CVLineSnap

CVLineSnap::CVLineSnap(char const* hints, float x, float y1, float y2, float distance)
    : CSnap(hints, distance), m_x(x), m_y1(y1), m_y2(y2)
{
}

bool CVLineSnap::IsInSnapRadius(PointF p, float* squaredDistance, PointF& snapped)
{
    // The same clamp as in CHLineSnap, along y, with y1 expected not to be above y2.
    float cy = p.Y > m_y1 ? p.Y : m_y1;
    if (!(cy < m_y2))
        cy = m_y2;
    float d2 = SquaredDistance(p, PointF(m_x, cy));
    if (!InDistance(d2))
        return false;
    if (squaredDistance)
        *squaredDistance = d2;
    snapped = PointF(m_x, cy);
    return true;
}

HRESULT CVLineSnap::SaveToXML(IORVELXMLWriter* writer)
{
    if (!writer)
        return E_INVALIDARG;
    writer->startElement("snapliney");
    WriteCommonAttributes(writer);
    writer->WriteFloatAttribute("y1", m_y1);
    writer->WriteFloatAttribute("y2", m_y2);
    writer->WriteFloatAttribute("x", m_x);
    writer->endElement("snapliney");
    return S_OK;
}

void CVLineSnap::DebugShowSnapTo(boost::shared_ptr<SDGraphicsContext> const& context)
{
    if (!context)
        return;
    SDPen pen(kDebugRed, 3.0f, false);
    context->DrawLine(&pen, m_x, m_y1, m_x, m_y2);
    DrawDebugName(context, m_x, (m_y1 + m_y2) / 2);
}

// ------------------------------------------------------------ CPageSnap

CPageSnap::CPageSnap()
{
}

CPageSnap::~CPageSnap()
{
    RemoveAll();
}

void CPageSnap::AddSnap(CSnap* snap)
{
    // LoadFromXML relies on this, since CreateSnapFromXML gives null for an element it does not
    // know.
    if (!snap)
        return;
    // One reference per entry: a target added twice is held twice, and RemoveAll releases it
    // twice.
    snap->AddRef();
    m_snaps.Add(snap);
}

void CPageSnap::RemoveAll()
{
    for (size_t i = 0; i < m_snaps.GetCount(); ++i)
        m_snaps[i]->Release();
    m_snaps.RemoveAll();
}

void CPageSnap::CopyFrom(CPageSnap const& other)
{
    // Without this check RemoveAll would empty the source before it is copied.
    if (&other == this)
        return;
    RemoveAll();
    // Both sets now point to the same targets, so a later SetDistance on one of them shows in
    // both.
    for (size_t i = 0; i < other.m_snaps.GetCount(); ++i)
        AddSnap(other.m_snaps[i]);
}

bool CPageSnap::GetBestSnap(PointF p, char const* hint, PointF& snapped)
{
    // Squared like the rest, so nothing further than about 316 units is chosen. This matters for
    // rectangles, which set no range of their own: an anchor 400 away gives 160000 and loses even
    // with the point inside.
    float best = 100000.0f;
    bool found = false;
    for (size_t i = 0; i < m_snaps.GetCount(); ++i) {
        // Scratch values, because a target in range writes them even when its hint does not match;
        // the caller's point changes on a real hit alone.
        PointF working(0.0f, 0.0f);
        float d2 = 0.0f;
        if (m_snaps[i]->DoesHandleSnapHint(hint, p, &d2, working) && d2 < best) {
            best = d2;
            snapped = working;
            found = true;
        }
    }
    return found;
}

HRESULT CPageSnap::LoadFromXML(CAtlArray<TiXmlElement*>& elements)
{
    for (size_t i = 0; i < elements.GetCount(); ++i)
        AddSnap(CSnap::CreateSnapFromXML(elements[i]));
    return S_OK;
}

HRESULT CPageSnap::SaveToXML(IORVELXMLWriter* writer)
{
    // Tested before the writer, so an empty set succeeds even with a null one. A set of rectangles
    // alone is not empty and yields a "snapto" element with nothing inside.
    if (m_snaps.IsEmpty())
        return S_OK;
    if (!writer)
        return E_INVALIDARG;
    writer->startElement("snapto");
    for (size_t i = 0; i < m_snaps.GetCount(); ++i)
        m_snaps[i]->SaveToXML(writer);
    writer->endElement("snapto");
    return S_OK;
}

void CPageSnap::DebugShowSnapTo(boost::shared_ptr<SDGraphicsContext> const& context)
{
    for (size_t i = 0; i < m_snaps.GetCount(); ++i)
        m_snaps[i]->DebugShowSnapTo(context);
}

// --------------------------------------------------------------- helpers

HRESULT ExtractArrayFromCommaSeperatedString(CAtlStringA const& text, CAtlArray<CAtlStringA>& out)
{
    // Traced for "a, b,": the comma at 1 gives "a", the one at 4 gives "b" after trimming, and the
    // rest from 5 is empty and still added, making three pieces.
    int start = 0;
    for (int comma = text.Find(',', start); comma >= 0; comma = text.Find(',', start)) {
        CAtlStringA piece = text.Mid(start, comma - start);
        piece.Trim();
        out.Add(piece);
        start = comma + 1;
    }
    if (!text.IsEmpty()) {
        CAtlStringA rest = text.Mid(start);
        rest.Trim();
        out.Add(rest);
    }
    return S_OK;
}

float SnapAngle(float degrees)
{
    // A remainder keeps huge or odd inputs from looping; 360 itself stays.
    if (!std::isfinite(degrees))
        return degrees;
    // Brings the angle into one turn: 725 becomes 5, and -90 stays -90 after fmod and then becomes
    // 270.
    if (degrees < 0.0f || degrees > 360.0f) {
        degrees = std::fmod(degrees, 360.0f);
        if (degrees < 0.0f)
            degrees += 360.0f;
    }
    // The fraction is cut off, so the comparisons work on whole degrees: 2.9 counts as 2 and gives
    // 0, while 3.0 is kept. Around 90 the window runs from 88 up to but not including 93, so 92.9
    // snaps and 87.9 does not.
    int n = static_cast<int>(degrees);
    if (n < 2.5 || n > 357.5)
        return 0.0f;
    if (n > 87.5 && n < 92.5)
        return 90.0f;
    if (n > 177.5 && n < 182.5)
        return 180.0f;
    if (n > 267.5 && n < 272.5)
        return 270.0f;
    return degrees;
}
