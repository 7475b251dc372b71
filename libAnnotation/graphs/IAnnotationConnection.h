// Data connections between objects: the end points (2D graphs) and the
// connection object joining two of them, over which data sets pass.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "IMathDataSet.h"
#include "ComPtr.h"
#include "FloatBox.h"
#include "WinTypes.h"

class IAnnotation4Base;
class IAnnotationConnection;
class CAnnotationArray;

// UUID_IAnnotationConnectionEndPoint: an object that data connections can
// join. Each listed connection holds a reference.
class IAnnotationConnectionEndPoint : public IUnknown
{
public:
    // Whether a connection from this object is being drawn with a pointer.
    virtual void IsCreating(bool creating) = 0;
    virtual void Connect(IAnnotationConnection* connection) = 0;
    // The connection joining this end point to the object; empty when none.
    virtual CComPtr<IAnnotation4Base> GetConnection(IAnnotation4Base* object, bool all) = 0;
    virtual bool IsConnectedTo(IAnnotation4Base* object, bool all) = 0;
    // Removes every entry of the connection and releases each.
    virtual void Disconnect(IAnnotationConnection* connection) = 0;
    // True when at least one connection is enabled.
    virtual bool IsConnected() = 0;
    // Appends the objects at the other ends of its connections.
    virtual void GetEndPoints(CAnnotationArray& objects, bool all) = 0;
    virtual void GetConnections(CAnnotationArray& connections, bool all) = 0;
    // Renames the source GUID of its data sets.
    virtual void SetDataGuid(const CAtlString& oldGuid, const CAtlString& newGuid) = 0;
    virtual void Disable(IAnnotationConnection*) {}
    virtual void Enable(IAnnotationConnection*) {}
    // The box that connections attach to.
    virtual void GetPosition(CFloatBox& box) = 0;
    // Tells the enabled connections that the object moved.
    virtual void UpdatePosition(const CFloatBox& box) = 0;
    // What this object offers the given object.
    virtual boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base* object, bool copy) = 0;
    // Asks for data over the given ranges; true when it will answer.
    virtual bool GetData(IAnnotation4Base* object, const IMathDataSet::Range& xRange,
                         const IMathDataSet::Range& yRange) = 0;
    virtual void SetData(const boost::shared_ptr<IMathDataSet>& data, bool flag) = 0;
    // Hands this object's data to the other end of each enabled connection.
    virtual void SendData(bool copy) = 0;
    // Asks the other end of each enabled connection for data over the ranges.
    virtual bool UpdateMyData(IAnnotation4Base* object, const IMathDataSet::Range& xRange,
                              const IMathDataSet::Range& yRange) = 0;
};

// UUID_IAnnotationConnection: the connection object between a source and a
// sink end point.
class IAnnotationConnection : public IUnknown
{
public:
    // The four-argument form with two empty GUIDs.
    virtual void Connect(IAnnotation4Base* source, IAnnotation4Base* sink) = 0;
    // The GUIDs, when given, are those under which the ends knew each other
    // (a loaded connection): the ends rename their data sources.
    virtual void Connect(IAnnotation4Base* source, const CAtlString& sourceGuid, IAnnotation4Base* sink,
                         const CAtlString& sinkGuid) = 0;
    virtual void Enable() = 0;
    virtual bool IsEnabled() = 0;
    virtual void Disable(bool tellEnds) = 0;
    virtual void Disconnect() = 0;
    // The other end; empty when the object is neither end.
    virtual CComPtr<IAnnotation4Base> GetEndPoint(IAnnotation4Base* object) = 0;
    virtual CComPtr<IAnnotation4Base> GetEndPoint(IAnnotationConnectionEndPoint* end) = 0;
    virtual void GetEndPoints(CAnnotationArray& objects, bool all) = 0;
    virtual void GetGuids(CAtlString& source, CAtlString& sink) = 0;
    virtual CAtlString GetConnectionGuid() = 0;
    // A null end point stands for the sink while a source is held.
    virtual void UpdatePosition(IAnnotationConnectionEndPoint* end, const CFloatBox& box) = 0;
    // Routed to the other end of the given object.
    virtual boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base* object, bool copy) = 0;
    virtual bool GetData(IAnnotation4Base* object, const IMathDataSet::Range& xRange,
                         const IMathDataSet::Range& yRange) = 0;
    virtual void SetData(IAnnotationConnectionEndPoint* end, const boost::shared_ptr<IMathDataSet>& data) = 0;
};
