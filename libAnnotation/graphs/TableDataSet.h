// A data set made from a table of values: one flat list of points that can
// be sorted, cleaned of duplicates and edited, with a range it works out
// once from its points.
#pragma once

#include <vector>

#include "IMathDataSet.h"

class TableDataSet : public IMathDataSet
{
public:
    TableDataSet(const std::vector<DataPoint>& points, const CAtlString& xLabel, const CAtlString& yLabel);

    CAtlString labelFor(Axis axis) override;
    void setLabel(Axis axis, const CAtlString& label) override;
    void rangeFor(Axis axis, Range& range) override;
    boost::shared_ptr<ISegmentIterator> segmentIterator() override;
    boost::shared_ptr<IDataIterator> iterator() override;
    boost::shared_ptr<IDataMutator> mutator() override;
    int32_t getType() override;
    void setPrecision(int xPrecision, int yPrecision) override;
    int32_t getPrecision(Axis axis) override;

    // The range always holds -5 to 5; it is settled by the first request
    // and does not follow later changes of the points.
    void calcMinMax();
    Range getRange(Axis axis);
    void resetDataRows();
    // Renumbers the table rows of the points that have one by their new
    // 1-based position.
    void sortData();
    void sortDataAndRemoveDuplicate();

private:
    std::vector<DataPoint> m_points;
    double m_xMax = 5;
    double m_xMin = -5;
    double m_yMax = 5;
    double m_yMin = -5;
    bool m_rangeComputed = false;
    CAtlString m_xLabel;
    CAtlString m_yLabel;
    int32_t m_xPrecision = -1;
    int32_t m_yPrecision = -1;
};
