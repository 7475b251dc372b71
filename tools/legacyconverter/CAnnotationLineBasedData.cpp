/*
 * Reads and writes the records drawn with a stroke: lines, pen strokes, rectangles and ellipses.
 * Each LoadAnnotation reads the base part first and then its own values in file order, bringing
 * them into the form that SaveToXML needs. Each SaveToXML opens an element, writes the geometry
 * and ends with AddAttributes, which supplies the shared colour, width and opacity. Lines keep
 * their own end points, while pen points and shapes depend on the bounding box from the base part.
 */
#include "CAnnotationLineBasedData.h"

#include "CException.h"
#include "CSerializer.h"
#include "createorvelxmlwriter.h"

namespace {

// Writes attributes only, so it must be called between startElement and endElement of the element
// they belong to.
void WriteOpenStrokeEnds(IORVELXMLWriter* writer, const char* cap, const char* join, bool miter)
{
    writer->WriteTextAttribute("stroke-linecap", cap);
    writer->WriteTextAttribute("stroke-linejoin", join);
    if (miter)
        writer->WriteTextAttribute("stroke-miterlimit", "10.00");
}

} // namespace

// The result is an opacity from 0 to 255: code 13 gives fully opaque, any other code gives 128,
// about half.
void CAnnotationLineBasedData::Rop2CodeToLTransparency(int code, long& opacity)
{
    opacity = code == 13 ? 255 : 128;
}

void CAnnotationLineBasedData::AddAttributes(IORVELXMLWriter* writer) const
{
    writer->WriteColorAttribute("stroke", m_colour);
    writer->WriteLongAttribute("stroke-width", static_cast<LONG>(m_strokeWidth));
    // Full opacity is left out, as it is the SVG default; 128 is written as roughly 0.5.
    if (m_opacity != 255)
        writer->WriteFloatAttribute("opacity", static_cast<float>(m_opacity) / 255.0f);
}

// The values have no tags or lengths, so the order of these reads is the format. A stream failure
// in the line's own values is not caught here and leaves as an exception.
HRESULT CAnnotationLineData::LoadAnnotation(IStream* stream)
{
    LoadAnnotationBase(stream);
    fsk::CIStreamSerializer serializer(stream);
    m_colour = serializer.GetColor();
    const unsigned width = serializer.GetWord();
    // A stored width of 0 becomes 1, because SVG draws no stroke of width 0.
    m_strokeWidth = width == 0 ? 1 : width;
    m_x1 = serializer.GetFloat();
    m_y1 = serializer.GetFloat();
    m_x2 = serializer.GetFloat();
    m_y2 = serializer.GetFloat();
    Rop2CodeToLTransparency(serializer.GetWord(), m_opacity);
    return S_OK;
}

HRESULT CAnnotationLineData::SaveToXML(IORVELXMLWriter* writer)
{
    writer->startElement("line");
    writer->WriteFloatAttribute("x1", m_x1);
    writer->WriteFloatAttribute("y1", m_y1);
    writer->WriteFloatAttribute("x2", m_x2);
    writer->WriteFloatAttribute("y2", m_y2);
    WriteOpenStrokeEnds(writer, "round", "miter", true);
    AddAttributes(writer);
    writer->endElement("line");
    return S_OK;
}

// Stops if the base part fails, before reading anything of its own. A failure among the points
// keeps those already read.
HRESULT CAnnotationPenData::LoadAnnotation(IStream* stream)
{
    const HRESULT base = LoadAnnotationBase(stream);
    if (FAILED(base))
        return base;
    try {
        fsk::CIStreamSerializer serializer(stream);
        m_strokeWidth = serializer.GetWord();
        Rop2CodeToLTransparency(serializer.GetWord(), m_opacity);
        m_colour = serializer.GetDWord();
        // The frame is the rectangle in which the points were recorded. It is kept apart from the
        // bounding box, so GetPoint can scale from one to the other.
        const tagRECT frame = serializer.GetRect();
        m_frameLeft = static_cast<float>(frame.left);
        m_frameTop = static_cast<float>(frame.top);
        m_frameWidth = static_cast<float>(frame.right - frame.left);
        m_frameHeight = static_cast<float>(frame.bottom - frame.top);
        m_points.clear();
        // Read only to move past it; without this the count would start one byte early.
        serializer.GetByte();
        const unsigned count = serializer.GetWord();
        // Points are added as they are read: a short stream sizes nothing.
        for (unsigned i = 0; i < count; ++i) {
            tagCPenPoint point;
            point.x = serializer.GetFloat();
            point.y = serializer.GetFloat();
            point.flag = serializer.GetByte() != 0;
            m_points.push_back(point);
        }
        return S_OK;
    } catch (CException* exception) {
        return TakeExceptionCode(exception);
    }
}

// Maps a stored point from the frame into the bounding box, each axis separately. With frame left
// 100 and width 50, and box left 10 and width 100, x = 125 gives 25 * 100 / 50 + 10 = 60. A frame
// without width or height would divide by zero, so that axis falls to the box edge. An index out
// of range throws from at().
tagCPenPoint CAnnotationPenData::GetPoint(int i) const
{
    tagCPenPoint point = m_points.at(static_cast<std::size_t>(i));
    point.x = m_frameWidth == 0
                  ? m_left
                  : (point.x - m_frameLeft) * m_width / m_frameWidth + m_left;
    point.y = m_frameHeight == 0
                  ? m_top
                  : (point.y - m_frameTop) * m_height / m_frameHeight + m_top;
    return point;
}

HRESULT CAnnotationPenData::SaveToXML(IORVELXMLWriter* writer)
{
    writer->startElement("polyline");
    writer->WriteTextAttribute("fill", "none");
    CAtlStringA points;
    // Points are scaled only here, and the stored ones stay unchanged, so saving twice gives the
    // same text. The flag of a point is not written.
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const tagCPenPoint point = GetPoint(static_cast<int>(i));
        points.AppendFormat("%.1f,%.1f ", static_cast<double>(point.x),
                            static_cast<double>(point.y));
    }
    writer->WriteTextAttribute("points", points);
    WriteOpenStrokeEnds(writer, "round", "round", false);
    AddAttributes(writer);
    writer->endElement("polyline");
    return S_OK;
}

void CAnnotationShapeData::BFillToFillColor(bool filled, COLORREF colour, COLORREF& fill)
{
    fill = filled ? colour : kNoFill;
}

HRESULT CAnnotationShapeData::LoadAnnotation(IStream* stream)
{
    LoadAnnotationBase(stream);
    // The class id alone decides the shape; nothing in the record's data repeats it.
    if (m_clsid == CLSID_AnnotationRectangle)
        m_shape = ShapePolygon;
    else if (m_clsid == CLSID_AnnotationCircle)
        m_shape = ShapeEllipse;
    else
        return E_FAIL;
    try {
        fsk::CIStreamSerializer serializer(stream);
        const bool filled = serializer.GetByte() != 0;
        unsigned penWidth = serializer.GetByte();
        if (penWidth == 0)
            penWidth = 1;
        m_strokeWidth = penWidth;
        // SVG centres a stroke on the outline, so the box shrinks by half a pen width on every
        // side to keep the stroke inside the stored bounds. Left 10, width 100 and pen 4 give left
        // 12 and width 96, and the stroke still reaches from 10 to 110. This needs the box from
        // the base part.
        const float half = static_cast<float>(penWidth) * 0.5f;
        m_left += half;
        m_top += half;
        m_width -= static_cast<float>(penWidth);
        m_height -= static_cast<float>(penWidth);
        m_colour = serializer.GetDWord();
        Rop2CodeToLTransparency(serializer.GetWord(), m_opacity);
        // Must follow the reading of m_colour, since a filled shape uses one colour for outline
        // and inside.
        BFillToFillColor(filled, m_colour, m_fillColour);
        return S_OK;
    } catch (CException* exception) {
        return TakeExceptionCode(exception);
    }
}

HRESULT CAnnotationShapeData::SaveToXML(IORVELXMLWriter* writer)
{
    const char* element = m_shape == ShapeEllipse ? "ellipse" : "polygon";
    writer->startElement(element);
    if (m_shape == ShapeEllipse) {
        // SVG wants centre and radii: left 12 and width 96 give cx 60 and rx 48.
        writer->WriteFloatAttribute("cx", m_left + m_width * 0.5f);
        writer->WriteFloatAttribute("cy", m_top + m_height * 0.5f);
        writer->WriteFloatAttribute("rx", m_width * 0.5f);
        writer->WriteFloatAttribute("ry", m_height * 0.5f);
    } else {
        CAtlStringA points;
        const float right = m_left + m_width;
        const float bottom = m_top + m_height;
        // Corners run round the box from the top left. The first is not repeated, because an SVG
        // polygon closes itself. Two decimals are enough for the half units that an odd pen width
        // causes.
        const float corners[4][2] = {{m_left, m_top}, {right, m_top}, {right, bottom},
                                     {m_left, bottom}};
        for (const auto& corner : corners)
            points.AppendFormat("%.2f,%.2f ", static_cast<double>(corner[0]),
                                static_cast<double>(corner[1]));
        writer->WriteTextAttribute("points", points);
        WriteOpenStrokeEnds(writer, "miter", "miter", true);
    }
    // kNoFill is a marker and not a colour, so it must not reach WriteColorAttribute. The fill is
    // always written, because SVG would otherwise fill with black.
    if (m_fillColour == kNoFill)
        writer->WriteTextAttribute("fill", "none");
    else
        writer->WriteColorAttribute("fill", m_fillColour);
    AddAttributes(writer);
    writer->endElement(element);
    return S_OK;
}
