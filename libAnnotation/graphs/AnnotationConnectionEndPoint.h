// Reaching the data-connection side of page objects, and the base that
// gives an object its list of connections and the routing of data over
// them. An object that joins data connections (the 2D graph) answers
// IAnnotationConnectionEndPoint, the connection object IAnnotationConnection.
#pragma once

#include <list>

#include "AnnotationConnection.h"
#include "IAnnotationConnection.h"

class IAnnotation4Base;

class CAnnotationConnectionEndPoint : public IAnnotationConnectionEndPoint
{
public:
    // The object's end-point interface, without a reference of its own: the
    // caller's reference to the object keeps it valid. Null when the object
    // is null or not an end point.
    static IAnnotationConnectionEndPoint* MakeConnectionEndPoint(IAnnotation4Base* object);
    static bool IsConnectionEndPoint(IAnnotation4Base* object);

    CAnnotationConnectionEndPoint() = default;
    CAnnotationConnectionEndPoint(const CAnnotationConnectionEndPoint&) = delete;
    CAnnotationConnectionEndPoint& operator=(const CAnnotationConnectionEndPoint&) = delete;
    // Disconnects every connection still listed.
    virtual ~CAnnotationConnectionEndPoint();

    void IsCreating(bool creating) override;
    void Connect(IAnnotationConnection* connection) override;
    CComPtr<IAnnotation4Base> GetConnection(IAnnotation4Base* object, bool all) override;
    bool IsConnectedTo(IAnnotation4Base* object, bool all) override;
    void Disconnect(IAnnotationConnection* connection) override;
    bool IsConnected() override;
    void GetEndPoints(CAnnotationArray& objects, bool all) override;
    void GetConnections(CAnnotationArray& connections, bool all) override;
    void SetDataGuid(const CAtlString& oldGuid, const CAtlString& newGuid) override;
    void UpdatePosition(const CFloatBox& box) override;
    void SendData(bool copy) override;
    bool UpdateMyData(IAnnotation4Base* object, const IMathDataSet::Range& xRange,
                      const IMathDataSet::Range& yRange) override;
    // Hands the data set over every enabled connection, or, unless all is
    // set, only over those with an end named by the set's connection GUID.
    virtual void DistributeData(const boost::shared_ptr<IMathDataSet>& data, bool all);

protected:
    bool IsCreatingConnection() const { return m_creating; }

private:
    // This object as a page object, with a reference.
    CComPtr<IAnnotation4Base> Self();

    // Each entry holds a reference; one connection stands twice when this
    // object is both its ends.
    std::list<IAnnotationConnection*> m_connections;
    bool m_creating = false;
};
