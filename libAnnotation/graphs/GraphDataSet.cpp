/*
 * Holds its own copy of the segments, labels and ranges and hands the points out through nested
 * iterators: segmentIterator gives one data iterator per segment, and each of those walks its
 * points once. The data iterators refer to the stored segments, so the data set must outlive them.
 * Axis 0 is x and axis 1 is y; other axes have no label or range.
 */
#include "GraphDataSet.h"

namespace {

class GraphDataIterator : public IDataIterator
{
public:
    explicit GraphDataIterator(const GraphDataSet::Segment& segment) : m_segment(segment) {}
    bool hasNext() const override { return m_position < m_segment.size(); }
    // There is no bounds check, so hasNext must be true before each call. The argument is ignored;
    // points come in stored order.
    MathPoint value(const double&) override { return m_segment[m_position++]; }
    int32_t tableRow() override { return -1; }
    bool isNew() override { return true; }
    void clearIsNew() override {}

private:
    const GraphDataSet::Segment& m_segment;
    size_t m_position = 0;
};

class SegmentIterator : public ISegmentIterator
{
public:
    explicit SegmentIterator(const std::list<boost::shared_ptr<IDataIterator>>& segments)
        : m_segments(segments), m_position(m_segments.begin())
    {
    }
    bool hasNext() const override { return m_position != m_segments.end(); }
    boost::shared_ptr<IDataIterator> next() override { return *m_position++; }

private:
    // The list is a copy, and m_position points into it. It must stay declared before m_position,
    // which is initialised from its begin().
    std::list<boost::shared_ptr<IDataIterator>> m_segments;
    std::list<boost::shared_ptr<IDataIterator>>::const_iterator m_position;
};

} // namespace

GraphDataSet::GraphDataSet(const std::list<Segment>& segments, const CAtlString& xLabel, const CAtlString& yLabel,
                           const Range& xRange, const Range& yRange)
    : m_xRange(xRange), m_yRange(yRange), m_segments(segments), m_xLabel(xLabel), m_yLabel(yLabel)
{
}

GraphDataSet::GraphDataSet(const std::list<Segment>& segments, const Range& xRange, const Range& yRange)
    : GraphDataSet(segments, CAtlString(), CAtlString(), xRange, yRange)
{
}

CAtlString GraphDataSet::labelFor(Axis axis)
{
    if (axis == 0)
        return m_xLabel;
    if (axis == 1)
        return m_yLabel;
    return CAtlString();
}

void GraphDataSet::setLabel(Axis axis, const CAtlString& label)
{
    if (axis == 0)
        m_xLabel = label;
    else if (axis == 1)
        m_yLabel = label;
}

// For an axis other than 0 or 1 the caller's range is left as it was, so it should hold a sensible
// value beforehand.
void GraphDataSet::rangeFor(Axis axis, Range& range)
{
    if (axis == 0)
        range = m_xRange;
    else if (axis == 1)
        range = m_yRange;
}

boost::shared_ptr<ISegmentIterator> GraphDataSet::segmentIterator()
{
    // Each call builds fresh iterators, so every traversal starts at the first point.
    std::list<boost::shared_ptr<IDataIterator>> iterators;
    for (const Segment& segment : m_segments)
        iterators.push_back(boost::shared_ptr<IDataIterator>(new GraphDataIterator(segment)));
    return boost::shared_ptr<ISegmentIterator>(new SegmentIterator(iterators));
}

boost::shared_ptr<IDataIterator> GraphDataSet::iterator()
{
    return NULL_IDataIteratorPtr;
}

boost::shared_ptr<IDataMutator> GraphDataSet::mutator()
{
    return NULL_IDataMutatorPtr;
}

int32_t GraphDataSet::getType()
{
    return GRAPH_DATA;
}

void GraphDataSet::setPrecision(int, int) {}

int32_t GraphDataSet::getPrecision(Axis)
{
    return -1;
}
