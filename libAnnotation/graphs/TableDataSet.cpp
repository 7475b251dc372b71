/*
 * Keeps a table's points in one vector and gives iterators and mutators that work on that vector
 * directly, so an edit through a mutator shows at once in an iterator made earlier. Sorting
 * renumbers table rows, and removing duplicates builds on sorting. The range is cached by its
 * first request, so points that should count must be in place before then.
 */
#include "TableDataSet.h"

#include <algorithm>

namespace {

bool Matches(const IMathDataSet::DataPoint& a, const IMathDataSet::DataPoint& b)
{
    // Exact comparison without tolerance; z, tableRow and isNew do not count.
    return a.x == b.x && a.y == b.y;
}

class TableDataIterator : public IDataIterator
{
public:
    explicit TableDataIterator(std::vector<IMathDataSet::DataPoint>& points) : m_points(points) {}
    bool hasNext() const override { return m_position < m_points.size(); }
    MathPoint value(const double&) override
    {
        // There is no bounds check, so hasNext() must have answered true. The position moves on
        // here, so ask tableRow() and isNew() before value().
        const IMathDataSet::DataPoint& point = m_points[m_position++];
        return MathPoint(point.x, point.y, point.z);
    }
    int32_t tableRow() override { return m_points[m_position].tableRow; }
    bool isNew() override { return m_points[m_position].isNew; }
    void clearIsNew() override { m_points[m_position].isNew = false; }

private:
    std::vector<IMathDataSet::DataPoint>& m_points;
    // An index, so an append that reallocates the vector does not upset it.
    size_t m_position = 0;
};

class TableDataMutator : public IDataMutator
{
public:
    explicit TableDataMutator(std::vector<IMathDataSet::DataPoint>& points) : m_points(points) {}
    void append(const IMathDataSet::DataPoint& point) override { m_points.push_back(point); }
    void prepend(const IMathDataSet::DataPoint& point) override { m_points.insert(m_points.begin(), point); }
    void insert(const IMathDataSet::DataPoint& at, const IMathDataSet::DataPoint& point) override
    {
        auto found = Find(at);
        // Without this test a missing point would be inserted at the end.
        if (found != m_points.end())
            m_points.insert(found, point);
    }
    void remove(const IMathDataSet::DataPoint& point) override
    {
        auto found = Find(point);
        if (found != m_points.end())
            m_points.erase(found);
    }

private:
    std::vector<IMathDataSet::DataPoint>::iterator Find(const IMathDataSet::DataPoint& point)
    {
        return std::find_if(m_points.begin(), m_points.end(),
                            [&](const IMathDataSet::DataPoint& p) { return Matches(p, point); });
    }

    std::vector<IMathDataSet::DataPoint>& m_points;
};

} // namespace

TableDataSet::TableDataSet(const std::vector<DataPoint>& points, const CAtlString& xLabel, const CAtlString& yLabel)
    : m_points(points), m_xLabel(xLabel), m_yLabel(yLabel)
{
}

CAtlString TableDataSet::labelFor(Axis axis)
{
    if (axis == 0)
        return m_xLabel;
    if (axis == 1)
        return m_yLabel;
    return CAtlString();
}

void TableDataSet::setLabel(Axis axis, const CAtlString& label)
{
    if (axis == 0)
        m_xLabel = label;
    else if (axis == 1)
        m_yLabel = label;
}

void TableDataSet::rangeFor(Axis axis, Range& range)
{
    range = getRange(axis);
}

boost::shared_ptr<ISegmentIterator> TableDataSet::segmentIterator()
{
    return NULL_ISegmentIteratorPtr;
}

boost::shared_ptr<IDataIterator> TableDataSet::iterator()
{
    return boost::shared_ptr<IDataIterator>(new TableDataIterator(m_points));
}

boost::shared_ptr<IDataMutator> TableDataSet::mutator()
{
    return boost::shared_ptr<IDataMutator>(new TableDataMutator(m_points));
}

int32_t TableDataSet::getType()
{
    return TABLE_DATA;
}

void TableDataSet::setPrecision(int xPrecision, int yPrecision)
{
    m_xPrecision = xPrecision;
    m_yPrecision = yPrecision;
}

int32_t TableDataSet::getPrecision(Axis axis)
{
    if (axis == 0)
        return m_xPrecision;
    if (axis == 1)
        return m_yPrecision;
    return -1;
}

void TableDataSet::calcMinMax()
{
    // The limits start at -5 and 5 and can only widen: x values 2 and 9 give -5 to 9.
    if (m_rangeComputed)
        return;
    // Comparisons with NaN are false, so such a coordinate changes nothing.
    for (const DataPoint& point : m_points) {
        if (point.x < m_xMin)
            m_xMin = point.x;
        if (point.x > m_xMax)
            m_xMax = point.x;
        if (point.y < m_yMin)
            m_yMin = point.y;
        if (point.y > m_yMax)
            m_yMax = point.y;
    }
    m_rangeComputed = true;
}

IMathDataSet::Range TableDataSet::getRange(Axis axis)
{
    calcMinMax();
    if (axis == 0)
        return Range{m_xMin, m_xMax};
    if (axis == 1)
        return Range{m_yMin, m_yMax};
    return Range{0, 0};
}

void TableDataSet::resetDataRows()
{
    // sortData leaves rows of -1 alone, so after this call sorting gives out no numbers.
    for (DataPoint& point : m_points)
        point.tableRow = -1;
}

void TableDataSet::sortData()
{
    // Not a stable sort: points equal in x and y may change places.
    std::sort(m_points.begin(), m_points.end(), MathPointLessThan);
    // Rows 7, -1 and 2, in sorted order, become 1, -1 and 3.
    for (size_t i = 0; i < m_points.size(); ++i)
        if (m_points[i].tableRow != -1)
            m_points[i].tableRow = int32_t(i + 1);
}

void TableDataSet::sortDataAndRemoveDuplicate()
{
    // A single point returns here and keeps its row number.
    if (m_points.size() < 2)
        return;
    sortData();
    // std::unique compares neighbours only, so the sort must come first. The first of each group
    // of equal points stays.
    m_points.erase(std::unique(m_points.begin(), m_points.end(), Matches), m_points.end());
}
