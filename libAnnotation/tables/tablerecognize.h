// CTableRecognizer: turns hand-drawn strokes into a table object. Each
// stroke becomes one horizontal or vertical line (a stroke drawn as a
// rectangle its four sides), lines that continue each other are joined,
// lines outside the outline dropped and the ends snapped onto each other;
// the rectangles the lines enclose become the cells of a table element,
// from which the object loader builds the table. Page coordinates; one
// recognizer per attempt, GUI thread only.
#pragma once

#include <functional>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ITableRecognizer.h"
#include "SDTypes.h"

class ITempFileManager;

class CTableRecognizer : public ITableRecognizer
{
public:
    // A vertical line: x, then its top and bottom y (start <= end).
    struct CVLine {
        float x;
        float start;
        float end;
    };
    // A horizontal line: y, then its left and right x.
    struct CHLine {
        float y;
        float start;
        float end;
    };
    // The shape a stroke was drawn as (the shape recognizer's codes; 2 is a
    // rectangle).
    typedef std::function<unsigned(const CAtlArray<tagPenPointF>&)> ShapeClassifier;

    explicit CTableRecognizer(ITempFileManager* manager);
    // With the stroke shapes told by the given classifier in place of the
    // shape recognizer.
    CTableRecognizer(ITempFileManager* manager, const ShapeClassifier& classifier);
    ~CTableRecognizer() override;

    // Strokes of fewer than two points, dots (below 0.011 both ways) and
    // strokes with a coordinate that is not a finite number are ignored.
    void AddLine(const CAtlArray<tagPenPointF>& points) override;
    // The object may be a table outline and lies on the edge of a closed
    // rectangle of the lines.
    bool CanBeRecognizeAsOutline(CComPtr<IAnnotation4Base>& object) override;
    // The table, or empty when the lines make none or its cells are not one
    // block. The lines are changed (snapped, outside ones dropped).
    CComPtr<IAnnotation4Base> Recognize() override;

    bool IsIntersectWithOutline(float left, float top, float right, float bottom);
    // Sorts the lines; false (outputs unset) with fewer than two of a kind.
    bool GetBoundingBox(float& left, float& top, float& right, float& bottom);
    bool GetBoundingBox(RectF& box);
    bool RemoveOutBoundaryLines();
    bool AdjustPoints();
    // The table element of the enclosed cells; false when there is none.
    bool CreateXML2(CAtlStringA& xml);
    void Clear();

    const CAtlArray<boost::shared_ptr<CVLine>>& GetVerticalLines() const { return m_vLines; }
    const CAtlArray<boost::shared_ptr<CHLine>>& GetHorizontalLines() const { return m_hLines; }

    // Position first, then start; empty entries compare equal to anything.
    static int SortVLine(const void* a, const void* b);
    static int SortHLine(const void* a, const void* b);
    // |v - lo| < 1, |v - hi| < 1, or lo <= v <= hi.
    static bool IsIntersected(float v, float lo, float hi);
    // The value of smaller magnitude; the second on a tie.
    static float GetSmallOne(float a, float b);

private:
    // A line across the box's longer side (a square box counts as
    // horizontal), joined to a line it continues.
    void AddSegment(float minX, float maxX, float minY, float maxY);
    void SortLines();

    CAtlArray<boost::shared_ptr<CVLine>> m_vLines;
    CAtlArray<boost::shared_ptr<CHLine>> m_hLines;
    ITempFileManager* m_pTempFileManager;
    ShapeClassifier m_classify;
};
