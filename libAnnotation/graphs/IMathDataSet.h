// A series of numeric points passed between objects that hold data (tables
// of values, equations) and the 2D graph: a range, a label and a precision
// per axis, and the GUID of the object it came from. Points are read through
// iterators and, for table data, changed through a mutator; both are views
// on the data set's own storage, valid while it lives and keeps its points.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "EwfDataTypes.h"

typedef platform::data_types::ewf_point2d_t<double> MathPoint;

class IDataMutator;

class IDataIterator
{
public:
    virtual bool hasNext() const = 0;
    // Answers the current point and moves on; the argument is not used by
    // the data sets of this library.
    virtual MathPoint value(const double& at) = 0;
    // These concern the point that the next value() answers.
    virtual int32_t tableRow() = 0;
    virtual bool isNew() = 0;
    virtual void clearIsNew() = 0;
    virtual ~IDataIterator() {}
};

class ISegmentIterator
{
public:
    virtual bool hasNext() const = 0;
    virtual boost::shared_ptr<IDataIterator> next() = 0;
    virtual ~ISegmentIterator() {}
};

class IMathDataSet
{
public:
    // 0 x, 1 y; other values are accepted and answered as each operation says.
    typedef int Axis;

    struct Range {
        double minimum;
        double maximum;
    };

    struct DataPoint {
        double x;
        double y;
        // Carried along, never read here.
        double z;
        // -1: the point has no table row.
        int32_t tableRow;
        bool isNew;
    };

    enum { TABLE_DATA = 0, GRAPH_DATA = 1, CLEAR_DATA = 2 };

    virtual CAtlString labelFor(Axis axis) = 0;
    virtual void setLabel(Axis axis, const CAtlString& label) = 0;
    virtual void rangeFor(Axis axis, Range& range) = 0;
    virtual boost::shared_ptr<ISegmentIterator> segmentIterator() = 0;
    virtual boost::shared_ptr<IDataIterator> iterator() = 0;
    virtual boost::shared_ptr<IDataMutator> mutator() = 0;
    virtual int32_t getType() = 0;
    virtual void setPrecision(int xPrecision, int yPrecision) = 0;
    virtual int32_t getPrecision(Axis axis) = 0;
    virtual void setConnectionGuid(const CAtlString& guid);
    virtual CAtlString GetConnectionGuid() const;
    virtual ~IMathDataSet() {}

private:
    CAtlString m_connectionGuid;
};

class IDataMutator
{
public:
    virtual void append(const IMathDataSet::DataPoint& point) = 0;
    virtual void prepend(const IMathDataSet::DataPoint& point) = 0;
    // Before the first point matching at (equal x and y); nothing when none.
    virtual void insert(const IMathDataSet::DataPoint& at, const IMathDataSet::DataPoint& point) = 0;
    // The first matching point; nothing when none.
    virtual void remove(const IMathDataSet::DataPoint& point) = 0;
    virtual ~IDataMutator() {}
};

// Ascending x, then ascending y.
bool MathPointLessThan(IMathDataSet::DataPoint a, IMathDataSet::DataPoint b);

// What a data set answers when it offers no segment iterator, iterator or
// mutator.
extern const boost::shared_ptr<ISegmentIterator> NULL_ISegmentIteratorPtr;
extern const boost::shared_ptr<IDataIterator> NULL_IDataIteratorPtr;
extern const boost::shared_ptr<IDataMutator> NULL_IDataMutatorPtr;
