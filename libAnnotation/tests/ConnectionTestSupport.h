// Test doubles of the data-connection side of objects: data sets, math
// controllers, end points (the graph kinds), the 2D graph with its labels
// and children, the connection object, and a group over a loose list.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AnnProp.h"
#include "AnnotationConnectionEndPoint.h"
#include "AnnotationTestSupport.h"
#include "ClearDataSet.h"
#include "FakeAnnotation4List.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4Parent.h"
#include "IAnnotationConnection.h"
#include "IAnnotationMathController.h"

// Kept in their own namespace: test files of other parts of the library
// have fakes of their own.
namespace servicefakes {

typedef std::pair<std::string, std::string> GuidPair;

class CFakeDataSet : public ClearDataSet
{
public:
    explicit CFakeDataSet(const CAtlString& guid) { setConnectionGuid(guid); }
};

class CFakeMathController : public IAnnotationMathController
{
public:
    explicit CFakeMathController(bool allows) : m_allows(allows) {}
    bool CanConnect() override { return m_allows; }

private:
    bool m_allows;
};

// An object that takes part in data connections as the graph does; it can
// also host a math controller.
class CFakeEndPoint : public CFakeAnnotation,
                      public IAnnotationConnectionEndPoint,
                      public IAnnotationMathControllerHost
{
public:
    explicit CFakeEndPoint(ANNOTATION_TYPE type) : CFakeAnnotation(nullptr, type) {}

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotationConnectionEndPoint) {
            *out = static_cast<IAnnotationConnectionEndPoint*>(this);
            AddRef();
            return S_OK;
        }
        if (riid == UUID_IAnnotationMathControllerHost && hostsController) {
            *out = static_cast<IAnnotationMathControllerHost*>(this);
            AddRef();
            return S_OK;
        }
        return CFakeAnnotation::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CFakeAnnotation::AddRef(); }
    ULONG Release() override { return CFakeAnnotation::Release(); }

    IAnnotation4Base* Self() { return static_cast<IAnnotation4Base*>(this); }
    void SetLoadedGUID(const wchar_t* guid) { m_strLoadedGUID = guid; }

    // IAnnotationConnectionEndPoint
    void Connect(IAnnotationConnection* connection) override { m_connections.push_back(connection); }
    void Disconnect(IAnnotationConnection* connection) override
    {
        auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                  [connection](const CComPtr<IAnnotationConnection>& c) { return c == connection; });
        if (found != m_connections.end())
            m_connections.erase(found);
    }
    CComPtr<IAnnotation4Base> GetConnection(IAnnotation4Base* object, bool) override
    {
        for (const CComPtr<IAnnotationConnection>& c : m_connections) {
            CAnnotationArray ends;
            c->GetEndPoints(ends, false);
            for (size_t i = 0; i < ends.GetCount(); ++i)
                if (ends[i] == object && object != Self()) {
                    CComPtr<IAnnotation4Base> found;
                    c->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&found.p));
                    return found;
                }
        }
        return CComPtr<IAnnotation4Base>();
    }
    bool IsConnectedTo(IAnnotation4Base* object, bool all) override { return bool(GetConnection(object, all)); }
    bool IsConnected() override { return !m_connections.empty(); }
    void GetEndPoints(CAnnotationArray& objects, bool) override
    {
        for (const CComPtr<IAnnotationConnection>& c : m_connections) {
            CAnnotationArray ends;
            c->GetEndPoints(ends, false);
            for (size_t i = 0; i < ends.GetCount(); ++i)
                if (ends[i] != Self())
                    objects.Add(ends[i]);
        }
    }
    void GetConnections(CAnnotationArray& connections, bool) override
    {
        for (const CComPtr<IAnnotationConnection>& c : m_connections) {
            CComPtr<IAnnotation4Base> object;
            c->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&object.p));
            connections.Add(object);
        }
    }
    void SetDataGuid(const CAtlString& oldGuid, const CAtlString& newGuid) override
    {
        renamed.emplace_back(Str(oldGuid), Str(newGuid));
    }
    boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base* object, bool) override
    {
        dataAskedFor.push_back(object);
        return offered;
    }
    void SetData(const boost::shared_ptr<IMathDataSet>& data, bool flag) override
    {
        received.push_back(data);
        lastSetDataFlag = flag;
    }
    void IsCreating(bool) override {}
    void GetPosition(CFloatBox&) override {}
    void UpdatePosition(const CFloatBox&) override {}
    bool GetData(IAnnotation4Base*, const IMathDataSet::Range&, const IMathDataSet::Range&) override { return false; }
    bool UpdateMyData(IAnnotation4Base*, const IMathDataSet::Range&, const IMathDataSet::Range&) override
    {
        return false;
    }
    void SendData(bool flag) override { sent.push_back(flag); }

    // IAnnotationMathControllerHost
    void SetMathController(const boost::shared_ptr<IAnnotationMathController>& c) override { controller = c; }
    boost::shared_ptr<IAnnotationMathController> GetMathController() override { return controller; }

    size_t ConnectionCount() const { return m_connections.size(); }

    std::vector<GuidPair> renamed;
    std::vector<IAnnotation4Base*> dataAskedFor;
    boost::shared_ptr<IMathDataSet> offered;
    std::vector<boost::shared_ptr<IMathDataSet>> received;
    bool lastSetDataFlag = true;
    std::vector<bool> sent;
    bool hostsController = false;
    boost::shared_ptr<IAnnotationMathController> controller;

private:
    std::vector<CComPtr<IAnnotationConnection>> m_connections;
};

// The 2D graph: an end point with labels and children of its own.
class CFakeGraph : public CFakeEndPoint, public IAnnotation4Graph2D, public IAnnotation4Parent
{
public:
    CFakeGraph() : CFakeEndPoint(ANNOTATION_GRAPH2D) {}

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation4Graph2D) {
            *out = static_cast<IAnnotation4Graph2D*>(this);
            AddRef();
            return S_OK;
        }
        if (riid == UUID_IAnnotation4Parent) {
            *out = static_cast<IAnnotation4Parent*>(this);
            AddRef();
            return S_OK;
        }
        return CFakeEndPoint::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CFakeEndPoint::AddRef(); }
    ULONG Release() override { return CFakeEndPoint::Release(); }

    // IAnnotation4Graph2D
    int GetLabelType(CComPtr<IAnnotation4Base>) override { return -1; }
    CAtlString GetLabelGuid(LabelType_t role) override { return labelGuids[role]; }
    CComPtr<IAnnotation4Base> SetLabel(CComPtr<IAnnotation4Base> object, const LabelType_t& role) override
    {
        labels.emplace_back(object.p, role);
        return CComPtr<IAnnotation4Base>();
    }
    void AssessOrphanDataSets() override { ++assessments; }
    float GetDrawerHeight() override { return 0.0f; }

    // IAnnotation4Parent
    bool EnclosesAnnotation(IAnnotation4Base*) override { return false; }
    bool CanActAsParentForAnnotationType(ANNOTATION_TYPE) override { return true; }
    HRESULT GetSnapPointsForPoint(const PointF&, CAtlArray<PointF>&, bool) override { return E_NOTIMPL; }
    bool SupportsSnapTo() override { return false; }
    void highlightSnapLine(bool) override {}
    void setHighlightSnapPoint(const PointF&) override {}
    void GetChildGUIDList(CAtlArray<CAtlString>& guids) override
    {
        for (const wchar_t* guid : childGuids)
            guids.Add(CAtlString(guid));
    }
    unsigned GetCount() override { return unsigned(children.size()); }
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override
    {
        return index < children.size() ? children[index] : CComPtr<IAnnotation4Base>();
    }
    unsigned GetIndexForAnnotation(IAnnotation4Base*) override { return 0xFFFFFFFF; }
    HRESULT RemoveAnnotation(IAnnotation4Base*) override { return 1; }
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&) override { return S_FALSE; }
    HRESULT InsertAnnotation(IAnnotation4Base* object, int position) override
    {
        EXPECT_EQ(position, -1);
        children.push_back(CComPtr<IAnnotation4Base>(object));
        return S_OK;
    }
    HRESULT InsertAnnotations(IAnnotation4List*) override { return E_NOTIMPL; }
    HRESULT InsertAnnotation2(IAnnotation4Base* object, int position) override
    {
        return InsertAnnotation(object, position);
    }
    HRESULT RemoveAll() override
    {
        children.clear();
        return S_OK;
    }
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF, float, unsigned long long, HITTEST*,
                                                      ANNOTATION_TYPE) override
    {
        return CComPtr<IAnnotation4Base>();
    }
    HRESULT RecalculateBoundingRect(bool) override { return S_OK; }
    bool HasAnnotation(ANNOTATION_ID) override { return false; }

    CAtlString labelGuids[3];
    std::vector<std::pair<IAnnotation4Base*, LabelType_t>> labels;
    std::vector<const wchar_t*> childGuids;
    std::vector<CComPtr<IAnnotation4Base>> children;
    int assessments = 0;
};

// The connection object: it keeps plain pointers to its ends, which hold it.
class CFakeConnection : public CFakeAnnotation, public IAnnotationConnection
{
public:
    explicit CFakeConnection(ANNOTATION_TYPE type = ANNOTATION_CONNECTION) : CFakeAnnotation(nullptr, type) {}

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotationConnection) {
            *out = static_cast<IAnnotationConnection*>(this);
            AddRef();
            return S_OK;
        }
        return CFakeAnnotation::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CFakeAnnotation::AddRef(); }
    ULONG Release() override { return CFakeAnnotation::Release(); }

    void Connect(IAnnotation4Base* first, IAnnotation4Base* second) override
    {
        Connect(first, CAtlString(), second, CAtlString());
    }
    void Connect(IAnnotation4Base* first, const CAtlString& firstGuid, IAnnotation4Base* second,
                    const CAtlString& secondGuid) override
    {
        ++connects;
        m_first = first;
        m_second = second;
        m_firstGuid = firstGuid;
        m_secondGuid = secondGuid;
        CAnnotationConnectionEndPoint::MakeConnectionEndPoint(first)->Connect(this);
        CAnnotationConnectionEndPoint::MakeConnectionEndPoint(second)->Connect(this);
    }
    void Enable() override { enabled = true; }
    void Disable(bool notify) override
    {
        enabled = false;
        lastNotify = notify;
    }
    void Disconnect() override
    {
        ++disconnects;
        for (IAnnotation4Base* end : {m_first, m_second})
            if (IAnnotationConnectionEndPoint* point = CAnnotationConnectionEndPoint::MakeConnectionEndPoint(end))
                point->Disconnect(this);
        m_first = m_second = nullptr;
        m_firstGuid.Empty();
        m_secondGuid.Empty();
    }
    void GetEndPoints(CAnnotationArray& objects, bool) override
    {
        if (m_first != nullptr)
            objects.Add(m_first);
        if (m_second != nullptr)
            objects.Add(m_second);
    }
    bool IsEnabled() override { return false; }
    CComPtr<IAnnotation4Base> GetEndPoint(IAnnotation4Base*) override { return {}; }
    CComPtr<IAnnotation4Base> GetEndPoint(IAnnotationConnectionEndPoint*) override { return {}; }
    CAtlString GetConnectionGuid() override { return CAtlString(); }
    void UpdatePosition(IAnnotationConnectionEndPoint*, const CFloatBox&) override {}
    boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base*, bool) override { return {}; }
    bool GetData(IAnnotation4Base*, const IMathDataSet::Range&, const IMathDataSet::Range&) override { return false; }
    void SetData(IAnnotationConnectionEndPoint*, const boost::shared_ptr<IMathDataSet>&) override {}
    void GetGuids(CAtlString& first, CAtlString& second) override
    {
        first = m_firstGuid;
        second = m_secondGuid;
    }

    // As read back from XML: the stored GUIDs of its ends, no ends yet.
    void SetStoredGuids(const wchar_t* first, const wchar_t* second)
    {
        m_firstGuid = first;
        m_secondGuid = second;
    }

    int connects = 0;
    int disconnects = 0;
    bool enabled = false;
    bool lastNotify = false;

private:
    IAnnotation4Base* m_first = nullptr;
    IAnnotation4Base* m_second = nullptr;
    CAtlString m_firstGuid;
    CAtlString m_secondGuid;
};

// A group answering the list interface over a loose list of its children.
class CFakeGroup : public CFakeAnnotation
{
public:
    CFakeGroup() : CFakeAnnotation(nullptr, ANNOTATION_COLLECTION) {}
    ~CFakeGroup() override { m_list->Release(); }

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation4List)
            return m_list->QueryInterface(riid, out);
        return CFakeAnnotation::QueryInterface(riid, out);
    }
    void Add(IAnnotation4Base* child) { m_list->InsertAnnotation(child, -1); }

private:
    CFakeAnnotation4List* m_list = new CFakeAnnotation4List();
};

} // namespace servicefakes

using namespace servicefakes;
