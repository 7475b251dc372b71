/*
 * Turns pen strokes into a table annotation. AddLine reduces each stroke to straight horizontal
 * and vertical lines, joined where they continue each other and kept in two arrays that all later
 * steps share. Recognize drops lines outside the table, moves line ends onto crossing lines,
 * writes each closed rectangle as a cell element and has the annotation built from that text. All
 * strokes must be added before Recognize, which changes the arrays in place. The outline test then
 * compares an object with rectangles formed by the same lines, and like the cell search it relies
 * on the arrays being sorted by position.
 */
#include "tablerecognize.h"

#include <algorithm>
#include <cmath>

#include "IAnnotation4Table.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "gesture.h"
#include "xmlannotation.h"

namespace {

// Strokes smaller than this both ways are dots.
const float kLeastExtent = 0.011f;
// Strokes whose lines lie this close and whose ends meet this close join.
const float kJoinDistance = 10.0f;
// How close an object's edge lies to a rectangle's line to be on it.
const float kOutlineDistance = 1.1f;

// Where a line lies: x of a vertical one, y of a horizontal one.
float& Position(CTableRecognizer::CVLine& line)
{
    return line.x;
}
float Position(const CTableRecognizer::CVLine& line)
{
    return line.x;
}
float& Position(CTableRecognizer::CHLine& line)
{
    return line.y;
}
float Position(const CTableRecognizer::CHLine& line)
{
    return line.y;
}

// The classifier used when the constructor is given none. AddLine compares its result with the
// square code only.
unsigned ClassifyByShape(const CAtlArray<tagPenPointF>& points)
{
    CShapeRecognizer recognizer(points);
    return recognizer.Recognize();
}

// The arguments point at array elements, that is at shared pointers, not at the lines. Order is by
// position, then by start; lines equal in both compare as 0 and keep their order under the stable
// sort.
template <class Line>
int CompareLines(const void* a, const void* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    const boost::shared_ptr<Line>& x = *static_cast<const boost::shared_ptr<Line>*>(a);
    const boost::shared_ptr<Line>& y = *static_cast<const boost::shared_ptr<Line>*>(b);
    if (!x || !y)
        return 0;
    const float px = Position(*x), py = Position(*y);
    if (px != py)
        return px < py ? -1 : 1;
    if (x->start != y->start)
        return x->start < y->start ? -1 : 1;
    return 0;
}

template <class Line>
void SortByPosition(CAtlArray<boost::shared_ptr<Line>>& lines, int (*compare)(const void*, const void*))
{
    // A stable sort in place of the C library's: the shared pointers must
    // not be moved as raw bytes.
    std::stable_sort(lines.GetData(), lines.GetData() + lines.GetCount(),
                     [compare](const boost::shared_ptr<Line>& a, const boost::shared_ptr<Line>& b) {
                         return compare(&a, &b) < 0;
                     });
}

// Closed spans that overlap, and two ends within the join distance.
bool Continues(float lineStart, float lineEnd, float low, float high)
{
    const auto in = [](float v, float a, float b) { return a <= v && v <= b; };
    const bool overlap =
        in(low, lineStart, lineEnd) || in(high, lineStart, lineEnd) || in(lineStart, low, high) || in(lineEnd, low, high);
    const bool endsMeet = std::fabs(lineStart - low) < kJoinDistance || std::fabs(lineEnd - low) < kJoinDistance ||
                          std::fabs(lineStart - high) < kJoinDistance || std::fabs(lineEnd - high) < kJoinDistance;
    // Both conditions count. Against a line from 0 to 100, a stroke from 95 to 200 joins; one from
    // 105 to 200 does not overlap, and one from 40 to 60 has no end near another, so each of these
    // becomes a line of its own.
    return overlap && endsMeet;
}

// The first line that fits takes the stroke, so the outcome depends on the order of strokes. Only
// the span grows, while the position stays that of the first stroke: with a line at 100, a stroke
// at 108 joins it, but one at 116 is 16 away and starts a new line.
template <class Line>
void AddOrJoin(CAtlArray<boost::shared_ptr<Line>>& lines, float position, float low, float high)
{
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        Line& line = *lines[i];
        if (std::fabs(Position(line) - position) < kJoinDistance &&
            Continues(line.start, line.end, low, high)) {
            line.start = std::min(line.start, low);
            line.end = std::max(line.end, high);
            return;
        }
    }
    boost::shared_ptr<Line> line(new Line());
    Position(*line) = position;
    line->start = low;
    line->end = high;
    lines.Add(line);
}

// The signed move of smallest magnitude that puts the value on one of the
// positions; false when it is on one already.
template <class Line>
bool SnapCorrection(const CAtlArray<boost::shared_ptr<Line>>& lines, float value, float& correction)
{
    bool any = false;
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        const float position = Position(*lines[i]);
        // Earlier turns may already have written to the correction, so the caller may use it only
        // when the result is true.
        if (position == value)
            return false;
        const float d = position - value;
        // For 98 between positions 90 and 100 the moves are -8 and then 2, and 2 is kept. On a tie
        // the earlier position wins: 95 goes to 90.
        correction = any ? CTableRecognizer::GetSmallOne(d, correction) : d;
        any = true;
    }
    return any;
}

// Ends of each line onto the nearest position of the other kind.
template <class Line, class Across>
void SnapEnds(CAtlArray<boost::shared_ptr<Line>>& lines, const CAtlArray<boost::shared_ptr<Across>>& across)
{
    // There is no limit on the distance, so both ends can land on one position: with lines at 0
    // and 100, a span from 40 to 48 shrinks to 0 at both ends. Only ends move, never positions, so
    // the sort by position stays valid.
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        Line& line = *lines[i];
        float start = 0, end = 0;
        const bool moveStart = SnapCorrection(across, line.start, start);
        const bool moveEnd = SnapCorrection(across, line.end, end);
        if (moveStart)
            line.start += start;
        if (moveEnd)
            line.end += end;
    }
}

// a and b cross: each one's position lies on the other's span.
template <class A, class B>
bool Cross(const A& a, const B& b)
{
    // Both tests are needed, since a line may lie within the other's span and yet stop short of
    // it. IsIntersected allows a small miss at the ends.
    return CTableRecognizer::IsIntersected(Position(a), b.start, b.end) &&
           CTableRecognizer::IsIntersected(Position(b), a.start, a.end);
}

// An end snapped onto a line it does not meet is pulled in to the nearest
// line across that it does meet.
template <class Line, class Across>
void PullInEnds(CAtlArray<boost::shared_ptr<Line>>& lines, const CAtlArray<boost::shared_ptr<Across>>& across)
{
    // Needs the lines across in ascending order: a start looks for its replacement at higher
    // indices, an end at lower ones. It also needs SnapEnds to have run, because ends are matched
    // to positions by exact equality.
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        Line& line = *lines[i];
        const float position = Position(line);
        bool startDone = false, endDone = false;
        for (size_t k = 0; k < across.GetCount(); ++k) {
            const Across& v = *across[k];
            const float at = Position(v);
            if (!startDone && at == line.start) {
                if (!CTableRecognizer::IsIntersected(position, v.start, v.end)) {
                    // Example: a horizontal line at y 50 runs from x 0 to 200, but the vertical at
                    // 0 spans only 100 to 300. If the next vertical, at 80, spans 0 to 300, the
                    // start moves to 80.
                    for (size_t w = k + 1; w < across.GetCount(); ++w) {
                        if (Cross(line, *across[w])) {
                            const float x = Position(*across[w]);
                            // Keeps the line from shrinking to nothing or turning round. The
                            // search ends at the first crossing line even if the start was not
                            // moved.
                            if (line.end > x)
                                line.start = x;
                            break;
                        }
                    }
                }
                // Only the first line at this position is examined for the start, and the flag
                // also stops a start just moved from being matched again further on.
                startDone = true;
            }
            if (!endDone && at == line.end) {
                if (!CTableRecognizer::IsIntersected(position, v.start, v.end)) {
                    // Runs from k - 1 down to 0, and not at all when k is 0. The start may already
                    // have been pulled in, so the crossing test and the check below use the
                    // shortened line.
                    for (size_t w = k; w-- > 0;) {
                        if (Cross(line, *across[w])) {
                            const float x = Position(*across[w]);
                            if (x > line.start)
                                line.end = x;
                            break;
                        }
                    }
                }
                endDone = true;
            }
        }
    }
}

} // namespace

CTableRecognizer::CTableRecognizer(ITempFileManager* manager) : CTableRecognizer(manager, ClassifyByShape) {}

// An empty classifier is replaced by the default, so AddLine can call it without a test.
CTableRecognizer::CTableRecognizer(ITempFileManager* manager, const ShapeClassifier& classifier)
    : m_pTempFileManager(manager), m_classify(classifier ? classifier : ShapeClassifier(ClassifyByShape))
{
}

CTableRecognizer::~CTableRecognizer()
{
    Clear();
    m_pTempFileManager = nullptr;
}

// Forgets the lines only; the classifier and the file manager stay, so a new set of strokes can be
// added afterwards.
void CTableRecognizer::Clear()
{
    m_vLines.RemoveAll();
    m_hLines.RemoveAll();
}

int CTableRecognizer::SortVLine(const void* a, const void* b)
{
    return CompareLines<CVLine>(a, b);
}

int CTableRecognizer::SortHLine(const void* a, const void* b)
{
    return CompareLines<CHLine>(a, b);
}

// Allows less than 1 beyond either end: for a span from 0 to 100, both -0.5 and 100.9 pass, but
// 101 does not.
bool CTableRecognizer::IsIntersected(float v, float lo, float hi)
{
    return std::fabs(v - lo) < 1.0f || std::fabs(v - hi) < 1.0f || (lo <= v && v <= hi);
}

// Compares magnitudes but returns the signed value; on a tie it is b.
float CTableRecognizer::GetSmallOne(float a, float b)
{
    return std::fabs(b) > std::fabs(a) ? a : b;
}

// Only the stroke's bounding box and its class matter, not the path between the points. Fewer than
// two points, or a single coordinate that is not finite, discards the whole stroke.
void CTableRecognizer::AddLine(const CAtlArray<tagPenPointF>& points)
{
    if (points.GetCount() < 2)
        return;
    // Points come from page files: a coordinate that is no number would
    // leave the lines without an order.
    for (size_t i = 0; i < points.GetCount(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return;
    }
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (size_t i = 1; i < points.GetCount(); ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    // Each side goes through the joining on its own, so a box drawn against an existing one shares
    // its lines. The arguments are the x range and then the y range, not two points.
    if (m_classify(points) == SHAPE_RECOGNIZED_SQUARE) {
        // Its four sides, each a straight two-point stroke: top, right,
        // bottom, left.
        AddSegment(minX, maxX, minY, minY);
        AddSegment(maxX, maxX, minY, maxY);
        AddSegment(minX, maxX, maxY, maxY);
        AddSegment(minX, minX, minY, maxY);
        return;
    }
    AddSegment(minX, maxX, minY, maxY);
}

void CTableRecognizer::AddSegment(float minX, float maxX, float minY, float maxY)
{
    if (std::fabs(maxX - minX) < kLeastExtent && std::fabs(maxY - minY) < kLeastExtent)
        return;
    // The longer extent decides the direction and equal extents count as horizontal. The line lies
    // midway across the stroke: x from 10 to 14 and y from 0 to 200 give a vertical line at 12
    // spanning 0 to 200.
    if (maxY - minY > maxX - minX)
        AddOrJoin(m_vLines, (minX + maxX) * 0.5f, minY, maxY);
    else
        AddOrJoin(m_hLines, (minY + maxY) * 0.5f, minX, maxX);
}

void CTableRecognizer::SortLines()
{
    SortByPosition(m_hLines, &CTableRecognizer::SortHLine);
    SortByPosition(m_vLines, &CTableRecognizer::SortVLine);
}

// More than a query: it sorts both arrays, even when it returns false, and later steps depend on
// that. The box comes from the positions of the outermost lines, so ends sticking out do not widen
// it. The outputs are untouched on failure.
bool CTableRecognizer::GetBoundingBox(float& left, float& top, float& right, float& bottom)
{
    SortLines();
    if (m_hLines.GetCount() < 2 || m_vLines.GetCount() < 2)
        return false;
    left = m_vLines[0]->x;
    right = m_vLines[m_vLines.GetCount() - 1]->x;
    top = m_hLines[0]->y;
    bottom = m_hLines[m_hLines.GetCount() - 1]->y;
    return true;
}

bool CTableRecognizer::GetBoundingBox(RectF& box)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    if (!GetBoundingBox(left, top, right, bottom))
        return false;
    box = RectF(left, top, right - left, bottom - top);
    return true;
}

bool CTableRecognizer::RemoveOutBoundaryLines()
{
    float left = 0, top = 0, right = 0, bottom = 0;
    if (!GetBoundingBox(left, top, right, bottom))
        return false;
    // Runs backwards so that a removal does not shift entries still to be tested. Touching the
    // border is not enough to stay: with right at 300, a line from 300 to 400 goes, while one from
    // 290 to 400 stays.
    for (size_t i = m_hLines.GetCount(); i-- > 0;) {
        if (m_hLines[i]->start >= right || m_hLines[i]->end <= left)
            m_hLines.RemoveAt(i);
    }
    // Measured against the top and bottom taken before any horizontal line was dropped. Either
    // array may end with fewer than two lines although the result is true.
    for (size_t i = m_vLines.GetCount(); i-- > 0;) {
        if (m_vLines[i]->start >= bottom || m_vLines[i]->end <= top)
            m_vLines.RemoveAt(i);
    }
    return true;
}

bool CTableRecognizer::AdjustPoints()
{
    float left = 0, top = 0, right = 0, bottom = 0;
    if (!GetBoundingBox(left, top, right, bottom))
        return false;
    // Both snaps must come before the pulling in, which recognises a snapped end by equality. The
    // sort it also needs was done by GetBoundingBox above.
    SnapEnds(m_hLines, m_vLines);
    SnapEnds(m_vLines, m_hLines);
    PullInEnds(m_hLines, m_vLines);
    // Sees the horizontal lines as already shortened by the call before, so the order of these two
    // can matter.
    PullInEnds(m_vLines, m_hLines);
    return true;
}

// Writes at most one cell for each crossing taken as a top left corner. The text is set even when
// no cell was found, so the result must be checked before it is used.
bool CTableRecognizer::CreateXML2(CAtlStringA& xml)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    if (!writer)
        return false;
    bool any = false;
    writer->startElement("g");
    writer->WriteTextAttribute("class", "table");
    const size_t hCount = m_hLines.GetCount(), vCount = m_vLines.GetCount();
    for (size_t t = 0; hCount >= 2 && t + 1 < hCount; ++t) {
        const CHLine& top = *m_hLines[t];
        for (size_t l = 0; vCount >= 2 && l + 1 < vCount; ++l) {
            const CVLine& left = *m_vLines[l];
            if (!Cross(left, top))
                continue;
            bool found = false;
            // The search takes the nearest right line that can be closed, and for it the nearest
            // closing line below; the sorted arrays make the first hit the nearest. With
            // horizontals at 0, 30 and 60 and full verticals at 0 and 100, a vertical at 50
            // spanning only 30 to 60 misses the top line, so the upper cell is 100 wide and 30
            // high.
            for (size_t r = l + 1; r < vCount && !found; ++r) {
                const CVLine& right = *m_vLines[r];
                if (!Cross(right, top))
                    continue;
                for (size_t b = t + 1; b < hCount && !found; ++b) {
                    const CHLine& low = *m_hLines[b];
                    // The fourth and third corners; with the two crossings tested before, the
                    // rectangle is closed.
                    if (!Cross(low, right) || !Cross(low, left))
                        continue;
                    writer->startElement("svg");
                    writer->WriteTextAttribute("class", "cell");
                    writer->WriteLongAttribute("st_cellshow", 1);
                    writer->WriteFloatAttribute("x", left.x);
                    writer->WriteFloatAttribute("y", top.y);
                    writer->WriteFloatAttribute("width", right.x - left.x);
                    writer->WriteFloatAttribute("height", low.y - top.y);
                    writer->endElement("svg");
                    found = any = true;
                }
            }
        }
    }
    writer->endElement("g");
    xml = writer->get_output();
    return any;
}

// An empty result means the strokes make no table. The trimming and snapping stay in the arrays
// either way.
CComPtr<IAnnotation4Base> CTableRecognizer::Recognize()
{
    if (m_hLines.GetCount() < 2 || m_vLines.GetCount() < 2)
        return CComPtr<IAnnotation4Base>();
    // Neither result is looked at: if too few lines remain, CreateXML2 finds no cell and the
    // attempt ends there.
    RemoveOutBoundaryLines();
    AdjustPoints();
    CAtlStringA xml;
    if (!CreateXML2(xml))
        return CComPtr<IAnnotation4Base>();
    IAnnotation4Base* made = nullptr;
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.GetString(), m_pTempFileManager, &made, true)) ||
        made == nullptr)
        return CComPtr<IAnnotation4Base>();
    CComPtr<IAnnotation4Base> table;
    // Attach takes over the reference already held by the raw pointer without adding one, so the
    // early return below releases the object.
    table.Attach(made);
    CComQIPtr<IAnnotation4Table, &UUID_IAnnotation4Table> grid(table.p);
    // The check applies only to an object that offers the table interface; any other is returned
    // as it is.
    if (grid && !grid->IsCellUnited())
        return CComPtr<IAnnotation4Base>();
    return table;
}

bool CTableRecognizer::CanBeRecognizeAsOutline(CComPtr<IAnnotation4Base>& object)
{
    if (!CAnnotationManipulator::CanRecognizedAsTableOutLine(object))
        return false;
    RectF box;
    object->get_RawPosition(&box);
    return IsIntersectWithOutline(box.X, box.Y, box.X + box.Width, box.Y + box.Height);
}

bool CTableRecognizer::IsIntersectWithOutline(float left, float top, float right, float bottom)
{
    // The longer side gives the direction, and a box of equal sides is treated as horizontal.
    const bool vertical = bottom - top > right - left;
    const float centreX = (left + right) * 0.5f, centreY = (top + bottom) * 0.5f;
    const auto near = [](float a, float b) { return std::fabs(a - b) < kOutlineDistance; };
    const auto in = [](float v, float a, float b) { return a <= v && v <= b; };
    // The segment's span along its length meets [a, b].
    const auto spanMeets = [&](float from, float to, float centre, float a, float b) {
        // The last two tests catch a segment that reaches past both ends: against 0 to 100, one
        // from -20 to 500 has its ends and its centre outside, yet it covers 0.
        return in(centre, a, b) || in(from, a, b) || in(to, a, b) || (from <= a && a <= to) || (from <= b && b <= to);
    };
    const size_t hCount = m_hLines.GetCount(), vCount = m_vLines.GetCount();
    // Tries every pair of horizontals with every pair of verticals, not just neighbours, so a
    // rectangle enclosing several cells counts too. T must lie above B and L left of R for the
    // span tests, so the arrays have to be sorted beforehand.
    for (size_t t = 0; t + 1 < hCount; ++t) {
        const CHLine& T = *m_hLines[t];
        for (size_t l = 0; l + 1 < vCount; ++l) {
            const CVLine& L = *m_vLines[l];
            for (size_t r = l + 1; r < vCount; ++r) {
                const CVLine& R = *m_vLines[r];
                for (size_t b = t + 1; b < hCount; ++b) {
                    const CHLine& B = *m_hLines[b];
                    if (!Cross(L, T) || !Cross(L, B) || !Cross(R, T) || !Cross(R, B))
                        continue;
                    // An upright object is held against the left and right sides only. With R at
                    // 100.5, one from x 99 to 101 has its centre 0.5 away and is on that side,
                    // provided its height meets the stretch from T to B.
                    if (vertical) {
                        const bool onSide = near(centreX, L.x) || near(left, L.x) || near(right, L.x) ||
                                            near(centreX, R.x) || near(left, R.x) || near(right, R.x);
                        if (onSide && spanMeets(top, bottom, centreY, T.y, B.y))
                            return true;
                    } else {
                        const bool onSide = near(centreY, T.y) || near(top, T.y) || near(bottom, T.y) ||
                                            near(centreY, B.y) || near(top, B.y) || near(bottom, B.y);
                        if (onSide && spanMeets(left, right, centreX, L.x, R.x))
                            return true;
                    }
                }
            }
        }
    }
    return false;
}
