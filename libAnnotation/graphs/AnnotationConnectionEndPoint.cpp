/*
 * Keeps the list of connections that meet at one object and routes positions and data over the
 * enabled ones. Connect and Disconnect maintain the list and its references. Calls that only
 * collect walk the list directly, while those that push positions or data, or ask for data, walk a
 * snapshot, since the objects they reach may change the list. GetData and the receiving side of
 * SetData are left to the deriving object.
 */
#include "AnnotationConnectionEndPoint.h"

#include <vector>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "IAnnotation4Base.h"

namespace {

CAtlString GuidOf(IAnnotation4Base* object)
{
    CStringProp guid(PROPID_GUID, CAtlString());
    if (object != nullptr)
        object->GetProperty(&guid);
    return guid.m_value;
}

// Gives the page object behind any interface, or null when there is none.
CComPtr<IAnnotation4Base> ObjectOf(IUnknown* unknown)
{
    CComPtr<IAnnotation4Base> object;
    void* found = nullptr;
    // Attach takes over the reference QueryInterface added. Plain assignment would add a second
    // one and leak the object.
    if (unknown != nullptr && SUCCEEDED(unknown->QueryInterface(UUID_IAnnotation4Base, &found)) && found != nullptr)
        object.Attach(static_cast<IAnnotation4Base*>(found));
    return object;
}

// A copy of the list that keeps each connection alive during a walk that
// may connect or disconnect.
std::vector<CComPtr<IAnnotationConnection>> Snapshot(const std::list<IAnnotationConnection*>& connections)
{
    return std::vector<CComPtr<IAnnotationConnection>>(connections.begin(), connections.end());
}

} // namespace

IAnnotationConnectionEndPoint* CAnnotationConnectionEndPoint::MakeConnectionEndPoint(IAnnotation4Base* object)
{
    if (object == nullptr)
        return nullptr;
    void* found = nullptr;
    if (FAILED(object->QueryInterface(UUID_IAnnotationConnectionEndPoint, &found)) || found == nullptr)
        return nullptr;
    // Borrowed: the caller's reference to the object keeps it valid.
    IAnnotationConnectionEndPoint* borrowed = static_cast<IAnnotationConnectionEndPoint*>(found);
    borrowed->Release();
    return borrowed;
}

bool CAnnotationConnectionEndPoint::IsConnectionEndPoint(IAnnotation4Base* object)
{
    return MakeConnectionEndPoint(object) != nullptr;
}

CAnnotationConnectionEndPoint::~CAnnotationConnectionEndPoint()
{
    // Each pass removes every entry for the front connection, so the loop ends. The qualified name
    // calls this class's version directly, as overrides of derived classes are already gone.
    while (!m_connections.empty())
        CAnnotationConnectionEndPoint::Disconnect(m_connections.front());
}

CComPtr<IAnnotation4Base> CAnnotationConnectionEndPoint::Self()
{
    return ObjectOf(static_cast<IAnnotationConnectionEndPoint*>(this));
}

void CAnnotationConnectionEndPoint::IsCreating(bool creating)
{
    m_creating = creating;
}

void CAnnotationConnectionEndPoint::Connect(IAnnotationConnection* connection)
{
    if (connection == nullptr)
        return;
    // The list holds raw pointers, so the reference is taken by hand. Disconnect gives back one
    // for each entry it removes.
    connection->AddRef();
    m_connections.push_back(connection);
}

void CAnnotationConnectionEndPoint::Disconnect(IAnnotationConnection* connection)
{
    // Counts the entries so that releases match them: a connection listed twice is released twice,
    // and an unlisted one not at all.
    size_t removed = 0;
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (*it == connection) {
            it = m_connections.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    // Released after the list is settled: the last release may destroy the
    // connection.
    while (removed-- > 0)
        connection->Release();
}

// A listed connection that is disabled does not count.
bool CAnnotationConnectionEndPoint::IsConnected()
{
    for (IAnnotationConnection* connection : m_connections)
        if (connection->IsEnabled())
            return true;
    return false;
}

void CAnnotationConnectionEndPoint::GetEndPoints(CAnnotationArray& objects, bool all)
{
    CComPtr<IAnnotation4Base> self = Self();
    for (IAnnotationConnection* connection : m_connections) {
        if (!all && !connection->IsEnabled())
            continue;
        // Null when this object is the source and no sink is joined yet, so a half-made connection
        // adds nothing.
        CComPtr<IAnnotation4Base> other = connection->GetEndPoint(self.p);
        if (other)
            objects.Add(other);
    }
}

void CAnnotationConnectionEndPoint::GetConnections(CAnnotationArray& connections, bool all)
{
    for (IAnnotationConnection* connection : m_connections) {
        if (!all && !connection->IsEnabled())
            continue;
        CComPtr<IAnnotation4Base> object = ObjectOf(connection);
        if (object)
            connections.Add(object);
    }
}

// Returns the first match in joining order. A null object matches nothing, because a missing far
// end is skipped before the comparison.
CComPtr<IAnnotation4Base> CAnnotationConnectionEndPoint::GetConnection(IAnnotation4Base* object, bool all)
{
    CComPtr<IAnnotation4Base> self = Self();
    for (IAnnotationConnection* connection : m_connections) {
        if (!all && !connection->IsEnabled())
            continue;
        CComPtr<IAnnotation4Base> other = connection->GetEndPoint(self.p);
        if (other && other.p == object)
            return ObjectOf(connection);
    }
    return CComPtr<IAnnotation4Base>();
}

bool CAnnotationConnectionEndPoint::IsConnectedTo(IAnnotation4Base* object, bool all)
{
    return bool(GetConnection(object, all));
}

// Does nothing here. An object that stores GUIDs of its data sources overrides it to replace the
// old one.
void CAnnotationConnectionEndPoint::SetDataGuid(const CAtlString&, const CAtlString&) {}

void CAnnotationConnectionEndPoint::UpdatePosition(const CFloatBox& box)
{
    // The enabled state is read as each connection's turn comes, so one disabled earlier in the
    // walk is skipped. Disabled connections keep their old box.
    for (const CComPtr<IAnnotationConnection>& connection : Snapshot(m_connections))
        if (connection->IsEnabled())
            connection->UpdatePosition(this, box);
}

void CAnnotationConnectionEndPoint::SendData(bool copy)
{
    for (const CComPtr<IAnnotationConnection>& connection : Snapshot(m_connections)) {
        if (!connection->IsEnabled())
            continue;
        CComPtr<IAnnotation4Base> other = connection->GetEndPoint(static_cast<IAnnotationConnectionEndPoint*>(this));
        // The set is requested separately for each far object, so every receiver can get different
        // data. An empty result sends nothing.
        boost::shared_ptr<IMathDataSet> data = GetData(other, copy);
        if (data)
            connection->SetData(this, data);
    }
}

void CAnnotationConnectionEndPoint::DistributeData(const boost::shared_ptr<IMathDataSet>& data, bool all)
{
    // Null data leaves this empty and so matches no end, but with all set the null is still passed
    // on.
    const CAtlString source = data ? data->GetConnectionGuid() : CAtlString();
    for (const CComPtr<IAnnotationConnection>& connection : Snapshot(m_connections)) {
        if (!connection->IsEnabled())
            continue;
        bool matches = all;
        if (!matches) {
            CAnnotationArray ends;
            // Lists both ends, this object included, so a set naming either one is sent.
            connection->GetEndPoints(ends, false);
            for (size_t i = 0; i < ends.GetCount() && !matches; ++i) {
                const CAtlString guid = GuidOf(ends[i]);
                // The empty check keeps an object without a GUID from matching a set that names
                // none.
                matches = !guid.IsEmpty() && guid == source;
            }
        }
        if (matches)
            connection->SetData(this, data);
    }
}

// Asks every enabled far end for the ranges without stopping at the first success, and reports
// whether at least one answered.
bool CAnnotationConnectionEndPoint::UpdateMyData(IAnnotation4Base* object, const IMathDataSet::Range& xRange,
                                                 const IMathDataSet::Range& yRange)
{
    bool answered = false;
    for (const CComPtr<IAnnotationConnection>& connection : Snapshot(m_connections)) {
        CComPtr<IAnnotation4Base> other = connection->GetEndPoint(static_cast<IAnnotationConnectionEndPoint*>(this));
        // Borrowed from other, which must therefore stay in scope until GetData has returned.
        IAnnotationConnectionEndPoint* end = MakeConnectionEndPoint(other);
        if (end != nullptr && connection->IsEnabled() && end->GetData(object, xRange, yRange))
            answered = true;
    }
    return answered;
}
