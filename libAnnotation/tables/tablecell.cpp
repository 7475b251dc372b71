/*
 * Keeps one cell of the grid: the segments that bound it, its content object and its format,
 * together with the coordinate tests that decide what touches what. Segments are held weakly, so
 * they live only as long as something else owns them. While all four are there the cell's
 * rectangle is read from them; otherwise the stored numbers count, and the Attach methods compare
 * against those stored numbers too. A content made from XML is fitted into that rectangle and
 * given the cell's format. When one segment takes the place of another, the Relink functions
 * redirect both the cells and the crossing segments.
 */
#include "tablecell.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "AnnotationInkBased.h"
#include "CellTextLayout.h"
#include "FontInfoProp.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"
#include "annotationhelper.h"
#include "xmlannotation.h"

namespace {

// How far a segment may lie off a cell's side and still bound it.
const float kAttachTolerance = 0.011f;

const PROPERTYID kPropOpacity = 4;
const PROPERTYID kPropAnnotationId = 7;
const PROPERTYID kPropLink = 9;
const PROPERTYID kPropSoundPath = 14;
const PROPERTYID kPropFont = 28;
const PROPERTYID kPropImagePath = 38;

bool Near(float a, float b)
{
    return TableCoordinatesNear(a, b);
}

bool OnStretch(float value, float a, float b)
{
    return TableValueOnStretch(value, a, b);
}

// Whether both ends of the cell's side lie on the segment.
bool SpansSide(const CSeperator& separator, float sideStart, float sideEnd)
{
    const float a = separator.GetStartPosition();
    const float b = separator.GetEndPosition();
    return OnStretch(sideStart, a, b) && OnStretch(sideEnd, a, b);
}

// Takes the segment into the slot when it lies on the side and spans it.
template <class Line>
bool Attach(boost::weak_ptr<Line>& slot, const boost::shared_ptr<Line>& separator, float side, float sideStart,
            float sideEnd)
{
    if (!separator || !Near(side, separator->GetPosition()) || !SpansSide(*separator, sideStart, sideEnd))
        return false;
    // The slot is changed only on success, so a refused segment leaves the one already held in
    // place.
    slot = separator;
    return true;
}

// One body serves both directions. For a horizontal line the two sides are top and bottom and the
// crossing lines are verticals; for a vertical line they are left and right, crossed by
// horizontals. The array entries are used without a test, so none may be null.
template <class Line, class Across>
void Relink(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
            const CAtlArray<boost::shared_ptr<Across>>& across, const boost::shared_ptr<Line>& oldLine,
            const boost::shared_ptr<Line>& newLine, boost::shared_ptr<Line> (CTableCell::*getFirst)() const,
            void (CTableCell::*setFirst)(const boost::shared_ptr<Line>&),
            boost::shared_ptr<Line> (CTableCell::*getSecond)() const,
            void (CTableCell::*setSecond)(const boost::shared_ptr<Line>&))
{
    // A null old line would equal every side or end that has no segment, and the new line would be
    // put into all of them.
    if (!oldLine)
        return;
    for (size_t i = 0; i < cells.GetCount(); ++i) {
        CTableCell& cell = *cells[i];
        if ((cell.*getFirst)() == oldLine)
            (cell.*setFirst)(newLine);
        if ((cell.*getSecond)() == oldLine)
            (cell.*setSecond)(newLine);
    }
    // Crossing segments begin and end on other segments. Without this pass they would go on
    // referring to the line that was replaced.
    for (size_t i = 0; i < across.GetCount(); ++i) {
        Across& line = *across[i];
        if (line.GetStartSeperator() == oldLine)
            line.SetStartSeperator(newLine);
        if (line.GetEndSeperator() == oldLine)
            line.SetEndSeperator(newLine);
    }
}

// A property that can be read but is empty counts as absent, so true means there is text to use.
bool ReadText(IAnnotation4Base* object, PROPERTYID id, CAtlString& text)
{
    CStringProp value(id);
    if (FAILED(object->GetProperty(&value)))
        return false;
    text = value.m_value;
    return !text.IsEmpty();
}

ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    CLongProp id(kPropAnnotationId, -1);
    if (FAILED(object->GetProperty(&id)))
        return -1;
    return ANNOTATION_ID(id.m_value);
}

// The size the content is fitted by: a picture's pixel size when its file
// can be read, else the size of its rectangle.
void NaturalSize(IAnnotation4Base* content, float& width, float& height)
{
    // Fitting by the picture's own size keeps its proportions independent of the rectangle an
    // earlier fit gave it. The file loader is called on each fit. If the path or the file cannot
    // be read, the code goes on to the rectangle below.
    if (CAnnotationManipulator::IsRasterImageAnnotation(content)) {
        CStringProp path(kPropImagePath);
        boost::shared_ptr<SDImage> image;
        if (SUCCEEDED(content->GetProperty(&path)) &&
            SUCCEEDED(OrvelDrawImageHelper::OrvelDrawImageLoadfromFile(image, COrvelFilePath(path.m_value))) &&
            image) {
            width = float(image->GetWidth());
            height = float(image->GetHeight());
            return;
        }
    }
    float left = 0, top = 0, right = 0, bottom = 0;
    content->get_RawPosition(&left, &top, &right, &bottom);
    width = right - left;
    height = bottom - top;
}

} // namespace

CTableCell::CTableCell(ITempFileManager* manager, const boost::shared_ptr<CVerticalSeperator>& left,
                       const boost::shared_ptr<CHorizontalSeperator>& top,
                       const boost::shared_ptr<CVerticalSeperator>& right,
                       const boost::shared_ptr<CHorizontalSeperator>& bottom)
    : m_top(top), m_bottom(bottom), m_left(left), m_right(right), m_bSelected(false), m_fX(0), m_fY(0),
      m_fWidth(0), m_fHeight(0), m_bShow(true), m_pTempFileManager(manager)
{
    // The rectangle starts as zeros and is filled from the segments here. If one of the four is
    // missing it stays at zero, which Clone has to make up for.
    SetBoundingBoxBySeperator();
}

// The corners may come in any order: (50, 30) and (10, 70) give X 10, Y 30, width 40 and height
// 40. The sizes are computed from m_fX and m_fY, so those must be declared before them in the
// class. The cell has no segments yet; the Attach methods supply them.
CTableCell::CTableCell(ITempFileManager* manager, float x1, float y1, float x2, float y2)
    : m_bSelected(false), m_fX(std::min(x1, x2)), m_fY(std::min(y1, y2)), m_fWidth(std::max(x1, x2) - m_fX),
      m_fHeight(std::max(y1, y2) - m_fY), m_bShow(true), m_pTempFileManager(manager)
{
}

CTableCell::~CTableCell() = default;

// Copies the segments' positions into the stored numbers, which do not follow a segment that moves
// later. Sorting keeps the sizes from being negative: left at 300 and right at 100 store X 100 and
// width 200. With a side missing the earlier numbers stay.
void CTableCell::SetBoundingBoxBySeperator()
{
    boost::shared_ptr<CHorizontalSeperator> top = GetTopSeperator(), bottom = GetBottomSeperator();
    boost::shared_ptr<CVerticalSeperator> left = GetLeftSeperator(), right = GetRightSeperator();
    if (!top || !bottom || !left || !right)
        return;
    m_fX = std::min(left->GetPosition(), right->GetPosition());
    m_fWidth = std::max(left->GetPosition(), right->GetPosition()) - m_fX;
    m_fY = std::min(top->GetPosition(), bottom->GetPosition());
    m_fHeight = std::max(top->GetPosition(), bottom->GetPosition()) - m_fY;
}

void CTableCell::QueryBoundingBox(float& x, float& y, float& width, float& height) const
{
    boost::shared_ptr<CHorizontalSeperator> top = GetTopSeperator(), bottom = GetBottomSeperator();
    boost::shared_ptr<CVerticalSeperator> left = GetLeftSeperator(), right = GetRightSeperator();
    // Live segments come first, so moving one resizes the cells on both sides of it without
    // touching them. The positions are not sorted here: left must lie before right and top before
    // bottom for the sizes to be positive.
    if (top && bottom && left && right) {
        x = left->GetPosition();
        y = top->GetPosition();
        width = right->GetPosition() - x;
        height = bottom->GetPosition() - y;
        return;
    }
    x = m_fX;
    y = m_fY;
    width = m_fWidth;
    height = m_fHeight;
}

RectF CTableCell::GetBoundingBox() const
{
    RectF box;
    QueryBoundingBox(box.X, box.Y, box.Width, box.Height);
    return box;
}

PointF CTableCell::GetBoundingBoxCenter() const
{
    const RectF box = GetBoundingBox();
    return PointF(box.X + box.Width * 0.5f, box.Y + box.Height * 0.5f);
}

// The segment must lie on the stored side and cover its full length. For a top side at Y 50 from X
// 0 to 100, a segment at 50.005 from 0 to 300 is taken; one at 50.02 is too far off, and one from
// 0 to 60 is too short.
bool CTableCell::AttachTopSeparator(const boost::shared_ptr<CHorizontalSeperator>& separator)
{
    return Attach(m_top, separator, m_fY, m_fX, m_fX + m_fWidth);
}

bool CTableCell::AttachBottomSeparator(const boost::shared_ptr<CHorizontalSeperator>& separator)
{
    return Attach(m_bottom, separator, m_fY + m_fHeight, m_fX, m_fX + m_fWidth);
}

bool CTableCell::AttachLeftSeparator(const boost::shared_ptr<CVerticalSeperator>& separator)
{
    return Attach(m_left, separator, m_fX, m_fY, m_fY + m_fHeight);
}

bool CTableCell::AttachRightSeparator(const boost::shared_ptr<CVerticalSeperator>& separator)
{
    return Attach(m_right, separator, m_fX + m_fWidth, m_fY, m_fY + m_fHeight);
}

// Sharing a segment is not enough, since one segment can run along several cells: a cell at 0 to
// 100 above a line and one at 200 to 300 below it share the line but do not meet. The spans along
// it must meet too.
bool CTableCell::IsMyNeighbor(const boost::shared_ptr<CTableCell>& other) const
{
    if (!other)
        return false;
    const RectF mine = GetBoundingBox(), theirs = other->GetBoundingBox();
    const boost::shared_ptr<CHorizontalSeperator> top = GetTopSeperator(), bottom = GetBottomSeperator();
    // The null tests matter because two missing segments would compare as equal and make unrelated
    // cells neighbours.
    if ((top && top == other->GetBottomSeperator()) || (bottom && bottom == other->GetTopSeperator()))
        return TableSpansMeet(mine.X, mine.Width, theirs.X, theirs.Width);
    const boost::shared_ptr<CVerticalSeperator> left = GetLeftSeperator(), right = GetRightSeperator();
    if ((left && left == other->GetRightSeperator()) || (right && right == other->GetLeftSeperator()))
        return TableSpansMeet(mine.Y, mine.Height, theirs.Y, theirs.Height);
    return false;
}

int CTableCell::GetCellContentType() const
{
    return m_content ? int(m_content->GetAnnotationType()) : -1;
}

bool CTableCell::IsTextContent() const
{
    return m_content && CAnnotationManipulator::IsTextAnnotation(m_content);
}

bool CTableCell::IsTextInShapeContent() const
{
    return m_content && CAnnotationManipulator::IsTextInShapeAnnotation(m_content);
}

// The width is left alone for a content that is not ink based and for an empty cell, so the caller
// sets a starting value.
void CTableCell::AdjustWidthIfInkBased(float& width) const
{
    if (const CAnnotationInkbased* ink = dynamic_cast<const CAnnotationInkbased*>(m_content.p))
        width = ink->GetAdjustedPenWidth();
}

// Works from the current rectangle, the natural size and the pen width, so it has to run again
// after the cell's segments move.
void CTableCell::AdjustContentPosition()
{
    if (!m_content)
        return;
    float cx = 0, cy = 0, cw = 0, ch = 0;
    QueryBoundingBox(cx, cy, cw, ch);
    float w = 0, h = 0;
    NaturalSize(m_content, w, h);
    float pen = 0;
    AdjustWidthIfInkBased(pen);

    m_content->put_RawPosition(CCellTextLayout::Fit(RectF(cx, cy, cw, ch), w, h, pen));
}

HRESULT CTableCell::LoadContentFromXML(TiXmlElement* element, ITempFileManager* manager)
{
    if (element == nullptr)
        return S_OK;
    IAnnotation4Base* made = nullptr;
    // An element that yields no object still gives S_OK and leaves the cell's content as it was,
    // so one bad content does not stop the loading.
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(element, manager, &made, false, false)) ||
        made == nullptr)
        return S_OK;
    // Attach takes over the reference the helper returned without adding one, and releases a
    // content held before.
    m_content.Attach(made);
    AdjustContentPosition();
    // The font goes from the text into the format, so that a later SetContentProperty with
    // applyFont writes the text's own font back. The transparency below goes the other way, from
    // format to content, so the format should have it by now.
    if (IsTextContent()) {
        CFontInfoProp font(kPropFont);
        if (SUCCEEDED(m_content->GetProperty(&font)))
            m_format.SetFont(font.m_value);
    }
    m_content->PutProperty(CLongProp(kPropOpacity, LONG(m_format.GetTransparency())));
    return S_OK;
}

void CTableCell::SetContentProperty(bool applyFont)
{
    if (!m_content)
        return;
    if (applyFont && CAnnotationManipulator::IsTextAnnotation(m_content))
        m_content->PutProperty(CFontInfoProp(kPropFont, m_format.GetFont()));
    m_content->PutProperty(CLongProp(kPropOpacity, LONG(m_format.GetTransparency())));
}

// A null format changes nothing in the cell and just writes the current one to the content again.
HRESULT CTableCell::PutProperty(const CBasicCellProperty* format, bool applyFont)
{
    if (format != nullptr)
        m_format.Set(*format);
    SetContentProperty(applyFont);
    return S_OK;
}

HRESULT CTableCell::GetProperty(CBasicCellProperty* format) const
{
    if (format != nullptr)
        *format = m_format;
    return S_OK;
}

bool CTableCell::QueryCellLink(CAtlString& link, CAtlString& sound, ANNOTATION_ID& id) const
{
    // A cell answers only while it is selected and shown; a false result leaves the three outputs
    // untouched.
    if (!m_content || !m_bSelected || !m_bShow)
        return false;
    CAtlString linkText, soundText;
    const bool hasLink = ReadText(m_content, kPropLink, linkText);
    const bool hasSound = ReadText(m_content, kPropSoundPath, soundText);
    if (!hasLink && !hasSound)
        return false;
    // Both texts are set even if one is empty, so no old value remains in it. The id is set only
    // with a sound, and a caller that gets just a link must not read it.
    link = linkText;
    sound = soundText;
    if (hasSound)
        id = IdOf(m_content);
    return true;
}

// The copy shares the segments but has a content object of its own, made by writing the original
// to XML and reading it back. The selected and shown flags are not carried over: the copy starts
// unselected and shown.
boost::shared_ptr<CTableCell> CTableCell::Clone(bool keepIds) const
{
    boost::shared_ptr<CTableCell> copy(
        new CTableCell(m_pTempFileManager, GetLeftSeperator(), GetTopSeperator(), GetRightSeperator(),
                       GetBottomSeperator()));
    // With a segment missing the constructor leaves the rectangle at zero, so the stored numbers
    // are carried over.
    if (!GetLeftSeperator() || !GetTopSeperator() || !GetRightSeperator() || !GetBottomSeperator()) {
        copy->m_fX = m_fX;
        copy->m_fY = m_fY;
        copy->m_fWidth = m_fWidth;
        copy->m_fHeight = m_fHeight;
    }
    if (m_content) {
        CAtlStringA xml;
        IAnnotation4Base* made = nullptr;
        // If the content cannot be written or read back, the copy is still returned, with an empty
        // content.
        if (SUCCEEDED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(m_content, xml, XSAVE_NORMAL)) &&
            SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.GetString(), m_pTempFileManager, &made,
                                                                        false)) &&
            made != nullptr) {
            copy->m_content.Attach(made);
            if (keepIds)
                made->PutProperty(CLongProp(kPropAnnotationId, LONG(IdOf(m_content))));
        }
    }
    copy->m_outline = m_outline;
    copy->m_format = m_format;
    return copy;
}

// The tolerance is absolute and the relation does not chain: 0 is near 0.008 and 0.008 is near
// 0.016, but 0 is not near 0.016.
bool TableCoordinatesNear(float a, float b)
{
    return std::fabs(a - b) < kAttachTolerance;
}

// The range test needs a to be no greater than b; with the ends reversed only values close to one
// of them would match.
bool TableValueOnStretch(float value, float a, float b)
{
    return TableCoordinatesNear(value, a) || TableCoordinatesNear(value, b) || (a <= value && value <= b);
}

bool TableSpansMeet(float startA, float sizeA, float startB, float sizeB)
{
    const float endA = startA + sizeA, endB = startB + sizeB;
    // The first two tests find an end of B within A, the last two an end of A within B, which is
    // needed when B encloses A, as 0 to 300 encloses 100 to 200. Ends that just touch count, so 0
    // to 100 meets 100 to 200. Sizes must not be negative.
    return (startB >= startA && startB <= endA) || (endB >= startA && endB <= endA) ||
           (startA >= startB && startA <= endB) || (endA >= startB && endA <= endB);
}

void RelinkHorizontalSeperator(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                               const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals,
                               const boost::shared_ptr<CHorizontalSeperator>& oldLine,
                               const boost::shared_ptr<CHorizontalSeperator>& newLine)
{
    Relink(cells, verticals, oldLine, newLine, &CTableCell::GetTopSeperator, &CTableCell::SetTopSeperator,
           &CTableCell::GetBottomSeperator, &CTableCell::SetBottomSeperator);
}

void RelinkVerticalSeperator(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                             const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                             const boost::shared_ptr<CVerticalSeperator>& oldLine,
                             const boost::shared_ptr<CVerticalSeperator>& newLine)
{
    Relink(cells, horizontals, oldLine, newLine, &CTableCell::GetLeftSeperator, &CTableCell::SetLeftSeperator,
           &CTableCell::GetRightSeperator, &CTableCell::SetRightSeperator);
}
