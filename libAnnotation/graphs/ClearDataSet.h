// The data set that tells a graph to drop the data it holds from one source:
// it carries only that source's connection GUID.
#pragma once

#include "IMathDataSet.h"

class ClearDataSet : public IMathDataSet
{
public:
    CAtlString labelFor(Axis) override { return CAtlString(); }
    void setLabel(Axis, const CAtlString&) override {}
    void rangeFor(Axis, Range&) override {}
    boost::shared_ptr<ISegmentIterator> segmentIterator() override { return NULL_ISegmentIteratorPtr; }
    boost::shared_ptr<IDataIterator> iterator() override { return NULL_IDataIteratorPtr; }
    boost::shared_ptr<IDataMutator> mutator() override { return NULL_IDataMutatorPtr; }
    int32_t getType() override { return CLEAR_DATA; }
    void setPrecision(int, int) override {}
    int32_t getPrecision(Axis) override { return 0; }
};
