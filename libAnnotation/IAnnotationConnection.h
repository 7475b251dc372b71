// Data connections between objects: the end points (2D graphs), the
// connection object joining two of them, and the data sets they exchange.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "ComPtr.h"
#include "WinTypes.h"

class IAnnotation4Base;
class IAnnotationConnection;
class CAnnotationArray;

// One point of a data set and the walk over its points.
struct MathDataPoint {
    double x;
    double y;
};

class IMathDataIterator
{
public:
    virtual ~IMathDataIterator() {}
    virtual bool hasNext() = 0;
    // The next point; x is the value asked for where the set computes y.
    virtual MathDataPoint value(double x) = 0;
};

// A data set passed along connections; it names the object it came from.
// Sets that hold no points answer an empty walk and precision 0.
class IMathDataSet
{
public:
    virtual ~IMathDataSet() {}
    virtual boost::shared_ptr<IMathDataIterator> iterator() { return {}; }
    // Decimals shown on an axis: 0 x, 1 y.
    virtual int getPrecision(int /*axis*/) { return 0; }
    virtual void setConnectionGuid(const CAtlString& guid) = 0;
    virtual CAtlString GetConnectionGuid() const = 0;
};

// UUID_IAnnotationConnectionEndPoint. Keeps its connections, each with a
// reference.
class IAnnotationConnectionEndPoint : public IUnknown
{
public:
    virtual void Connect(IAnnotationConnection* connection) = 0;
    // Removes and releases the connection.
    virtual void Disconnect(IAnnotationConnection* connection) = 0;
    // The connection joining this end point to the object; empty when none.
    virtual CComPtr<IAnnotationConnection> GetConnection(IAnnotation4Base* object, bool all) = 0;
    virtual bool IsConnectedTo(IAnnotation4Base* object, bool all) = 0;
    virtual bool IsConnected() = 0;
    // Appends the objects at the other ends of its connections.
    virtual void GetEndPoints(CAnnotationArray& objects, bool all) = 0;
    virtual void GetConnections(CAnnotationArray& connections, bool all) = 0;
    // Renames the source GUID of its data sets.
    virtual void SetDataGuid(const CAtlString& oldGuid, const CAtlString& newGuid) = 0;
    virtual boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base* object, bool flag) = 0;
    virtual void SetData(const boost::shared_ptr<IMathDataSet>& data, bool flag) = 0;
    virtual void SendData(bool flag) = 0;
};

// UUID_IAnnotationConnection: the connection object between two end points.
class IAnnotationConnection : public IUnknown
{
public:
    // The four-argument form with two empty GUIDs.
    virtual HRESULT Connect(IAnnotation4Base* first, IAnnotation4Base* second) = 0;
    virtual HRESULT Connect(IAnnotation4Base* first, const CAtlString& firstGuid, IAnnotation4Base* second,
                            const CAtlString& secondGuid) = 0;
    virtual void Enable() = 0;
    virtual void Disable(bool notify) = 0;
    virtual void Disconnect() = 0;
    virtual void GetEndPoints(CAnnotationArray& objects, bool all) = 0;
    virtual void GetGuids(CAtlString& first, CAtlString& second) = 0;
};
