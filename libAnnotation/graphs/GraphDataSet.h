// A read-only data set of polylines (segments of points) with the ranges it
// was given.
#pragma once

#include <list>
#include <vector>

#include "IMathDataSet.h"

class GraphDataSet : public IMathDataSet
{
public:
    typedef std::vector<MathPoint> Segment;

    GraphDataSet(const std::list<Segment>& segments, const CAtlString& xLabel, const CAtlString& yLabel,
                 const Range& xRange, const Range& yRange);
    GraphDataSet(const std::list<Segment>& segments, const Range& xRange, const Range& yRange);

    CAtlString labelFor(Axis axis) override;
    void setLabel(Axis axis, const CAtlString& label) override;
    void rangeFor(Axis axis, Range& range) override;
    // One iterator per segment, in order; every point has no table row and
    // counts as new.
    boost::shared_ptr<ISegmentIterator> segmentIterator() override;
    boost::shared_ptr<IDataIterator> iterator() override;
    boost::shared_ptr<IDataMutator> mutator() override;
    int32_t getType() override;
    void setPrecision(int xPrecision, int yPrecision) override;
    int32_t getPrecision(Axis axis) override;

private:
    Range m_xRange;
    Range m_yRange;
    std::list<Segment> m_segments;
    CAtlString m_xLabel;
    CAtlString m_yLabel;
};
