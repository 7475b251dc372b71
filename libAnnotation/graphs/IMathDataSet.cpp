/*
 * Defines the shared empty iterators and mutator, the connection GUID accessors and the order in
 * which points are sorted.
 */
#include "IMathDataSet.h"

const boost::shared_ptr<ISegmentIterator> NULL_ISegmentIteratorPtr;
const boost::shared_ptr<IDataIterator> NULL_IDataIteratorPtr;
const boost::shared_ptr<IDataMutator> NULL_IDataMutatorPtr;

void IMathDataSet::setConnectionGuid(const CAtlString& guid)
{
    m_connectionGuid = guid;
}

CAtlString IMathDataSet::GetConnectionGuid() const
{
    return m_connectionGuid;
}

bool MathPointLessThan(IMathDataSet::DataPoint a, IMathDataSet::DataPoint b)
{
    // Equal points answer false both ways, as std::sort requires.
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}
