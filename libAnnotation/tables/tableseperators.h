// The grid lines of a table: horizontal and vertical segments shared by the
// cells they bound. A segment's ends are not numbers but the perpendicular
// segments it ends on: a horizontal segment runs from the x of its start
// (left) to the x of its end (right), a vertical one from the y of its start
// (top) to the y of its end (bottom).
//
// The links between segments are weak: the segments belong to the arrays of
// the table (or snapshot) that holds them, and the links of the network,
// which point both ways, would otherwise keep every segment alive forever.
// A link whose segment is gone reads as empty.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "SDTypes.h"
#include "WinTypes.h"

class CHorizontalSeperator;
class CVerticalSeperator;
class IORVELXMLWriter;

class CSeperator
{
public:
    // Within the line width of the segment, but never less than 15.
    virtual bool PointOnLine(PointF point);
    // The segment's two end points in table coordinates.
    virtual void GetPoints(PointF& from, PointF& to) = 0;
    virtual bool IsVertical() = 0;
    // As a "line" element.
    virtual HRESULT SaveToXML(IORVELXMLWriter* writer);
    virtual ~CSeperator() = default;

    static HRESULT WriteSeperator(IORVELXMLWriter* writer, float x1, float y1, float x2, float y2);

    float GetLineWidth() const { return m_fLineWidth; }
    // y of a horizontal segment, x of a vertical one.
    float GetPosition() const { return m_fPosition; }
    void SetPosition(float position) { m_fPosition = position; }
    void Offset(float distance) { m_fPosition += distance; }
    // Where the segment runs across: kept only while the grid is rebuilt from
    // cell rectangles, 0 otherwise.
    float GetExtentStart() const { return m_fExtentStart; }
    float GetExtentEnd() const { return m_fExtentEnd; }
    void SetExtent(float start, float end)
    {
        m_fExtentStart = start;
        m_fExtentEnd = end;
    }
    // Positions of the end segments; 0 for a missing end.
    float GetStartPosition() const;
    float GetEndPosition() const;

protected:
    explicit CSeperator(float position);
    CSeperator(const CSeperator&) = delete;
    CSeperator& operator=(const CSeperator&) = delete;

    boost::shared_ptr<CSeperator> StartLink() const { return m_start.lock(); }
    boost::shared_ptr<CSeperator> EndLink() const { return m_end.lock(); }
    void LinkStart(const boost::shared_ptr<CSeperator>& separator) { m_start = separator; }
    void LinkEnd(const boost::shared_ptr<CSeperator>& separator) { m_end = separator; }

private:
    float m_fLineWidth;
    float m_fPosition;
    float m_fExtentStart;
    float m_fExtentEnd;
    boost::weak_ptr<CSeperator> m_start;
    boost::weak_ptr<CSeperator> m_end;
};

// What the two kinds share: links to the perpendicular kind and copying.
template <class Self, class Across>
class CSeperatorOfKind : public CSeperator
{
public:
    // Horizontal: the vertical segments at the left and right ends;
    // vertical: the horizontal segments at the top and bottom ends.
    boost::shared_ptr<Across> GetStartSeperator() const { return boost::static_pointer_cast<Across>(StartLink()); }
    boost::shared_ptr<Across> GetEndSeperator() const { return boost::static_pointer_cast<Across>(EndLink()); }
    void SetStartSeperator(const boost::shared_ptr<Across>& separator) { LinkStart(separator); }
    void SetEndSeperator(const boost::shared_ptr<Across>& separator) { LinkEnd(separator); }

    // Same position and ends, width 3 and no extent.
    boost::shared_ptr<Self> Clone() const
    {
        boost::shared_ptr<Self> copy(new Self(GetPosition()));
        copy->SetStartSeperator(GetStartSeperator());
        copy->SetEndSeperator(GetEndSeperator());
        return copy;
    }

protected:
    explicit CSeperatorOfKind(float position) : CSeperator(position) {}
};

class CHorizontalSeperator : public CSeperatorOfKind<CHorizontalSeperator, CVerticalSeperator>
{
public:
    explicit CHorizontalSeperator(float y = 0.0f) : CSeperatorOfKind(y) {}

    void GetPoints(PointF& from, PointF& to) override;
    bool IsVertical() override { return false; }
};

class CVerticalSeperator : public CSeperatorOfKind<CVerticalSeperator, CHorizontalSeperator>
{
public:
    explicit CVerticalSeperator(float x = 0.0f) : CSeperatorOfKind(x) {}

    void GetPoints(PointF& from, PointF& to) override;
    bool IsVertical() override { return true; }
};
