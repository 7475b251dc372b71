/*
 * Gives table grid segments their end points, hit test and XML form. A segment stores just its own
 * position; GetPoints takes the other coordinate from the linked perpendicular segments, and both
 * PointOnLine and SaveToXML go through it. Moving one segment therefore also moves the ends of
 * those linked to it, with no update step.
 */
#include "tableseperators.h"

#include "OrvelGeometry.h"
#include "createorvelxmlwriter.h"

namespace {

// Every segment is made this wide; it only matters to hit tests above 15.
const float kLineWidth = 3.0f;
const int kLeastTolerance = 15;

} // namespace

CSeperator::CSeperator(float position)
    : m_fLineWidth(kLineWidth), m_fPosition(position), m_fExtentStart(0.0f), m_fExtentEnd(0.0f)
{
}

bool CSeperator::PointOnLine(PointF point)
{
    // The width is cut to an int: width 3 gives 15, width 20.5 would give 20.
    const int tolerance = m_fLineWidth > float(kLeastTolerance) ? int(m_fLineWidth) : kLeastTolerance;
    PointF from, to;
    GetPoints(from, to);
    return COrvelGeometry::PointOnLine(point, from, to, tolerance);
}

HRESULT CSeperator::SaveToXML(IORVELXMLWriter* writer)
{
    PointF from, to;
    GetPoints(from, to);
    return WriteSeperator(writer, from.X, from.Y, to.X, to.Y);
}

HRESULT CSeperator::WriteSeperator(IORVELXMLWriter* writer, float x1, float y1, float x2, float y2)
{
    // Without a writer nothing is written and the call still succeeds.
    if (writer == nullptr)
        return S_OK;
    writer->startElement("line");
    writer->WriteFloatAttribute("x1", x1);
    writer->WriteFloatAttribute("y1", y1);
    writer->WriteFloatAttribute("x2", x2);
    writer->WriteFloatAttribute("y2", y2);
    writer->WriteTextAttribute("stroke-linecap", "round");
    writer->endElement("line");
    return S_OK;
}

float CSeperator::GetStartPosition() const
{
    // The locked pointer keeps the end segment alive while its position is read.
    boost::shared_ptr<CSeperator> start = StartLink();
    return start ? start->GetPosition() : 0.0f;
}

float CSeperator::GetEndPosition() const
{
    boost::shared_ptr<CSeperator> end = EndLink();
    return end ? end->GetPosition() : 0.0f;
}

void CHorizontalSeperator::GetPoints(PointF& from, PointF& to)
{
    // Position 50 between verticals at 10 and 200 gives (10, 50) to (200, 50).
    from = PointF(GetStartPosition(), GetPosition());
    to = PointF(GetEndPosition(), GetPosition());
}

void CVerticalSeperator::GetPoints(PointF& from, PointF& to)
{
    from = PointF(GetPosition(), GetStartPosition());
    to = PointF(GetPosition(), GetEndPosition());
}
