// Data connections between math objects (testing, making, breaking, moving
// and repairing them, and passing data sets along them) and the links of
// children to their parent objects: placement relative to the parent and
// restoring parent links after objects were read back.
#include "annotationhelper.h"

#include <algorithm>
#include <vector>

#include "AnnProp.h"
#include "AnnotationConnectionEndPoint.h"
#include "AnnotationFactory.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4Parent.h"
#include "IAnnotationMathController.h"

namespace {

IAnnotationConnectionEndPoint* EndPoint(IAnnotation4Base* object)
{
    return CAnnotationConnectionEndPoint::MakeConnectionEndPoint(object);
}

IAnnotationConnection* Connection(IAnnotation4Base* object)
{
    return CoAnnotationConnection::MakeConnection(object);
}

CAtlString StringProperty(IAnnotation4Base* object, PROPERTYID id)
{
    CStringProp value(id, CAtlString());
    object->GetProperty(&value);
    return value.m_value;
}

bool BoolProperty(IAnnotation4Base* object, PROPERTYID id)
{
    CBoolProp value(id, false);
    object->GetProperty(&value);
    return value.m_value;
}

ANNOTATION_TYPE TypeOf(IAnnotation4Base* object)
{
    return object == nullptr ? ANNOTATION_NONE : object->GetAnnotationType();
}

CComPtr<IAnnotation4Graph2D> Graph(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4Graph2D> graph;
    if (object != nullptr) {
        void* found = nullptr;
        if (SUCCEEDED(object->QueryInterface(UUID_IAnnotation4Graph2D, &found)) && found != nullptr)
            graph.Attach(static_cast<IAnnotation4Graph2D*>(found));
    }
    return graph;
}

// Remembers 2D graphs (a graph may be remembered more than once) and asks
// each to re-examine its data sets.
struct RememberedGraphs {
    std::vector<CComPtr<IAnnotation4Base>> graphs;

    void RememberIfGraph(IAnnotation4Base* object)
    {
        if (TypeOf(object) == ANNOTATION_GRAPH2D)
            graphs.push_back(CComPtr<IAnnotation4Base>(object));
    }
    void AssessAll()
    {
        for (const CComPtr<IAnnotation4Base>& object : graphs) {
            CComPtr<IAnnotation4Graph2D> graph = Graph(object);
            if (graph)
                graph->AssessOrphanDataSets();
        }
    }
};

// A math controller host passes when it holds a controller that allows
// connecting.
bool ControllerAllowsConnecting(IAnnotation4Base* object)
{
    boost::shared_ptr<IAnnotationMathController> controller = CAnnotationManipulator::GetMathController(object);
    return controller && controller->CanConnect();
}

} // namespace

// ---------------------------------------------------------------------------
// Tests

bool CAnnotationManipulator::IsConnectionEndPoint(IAnnotation4Base* object)
{
    return CAnnotationConnectionEndPoint::IsConnectionEndPoint(object);
}

bool CAnnotationManipulator::IsConnected(IAnnotation4Base* object)
{
    IAnnotationConnectionEndPoint* endPoint = EndPoint(object);
    return endPoint != nullptr && endPoint->IsConnected();
}

bool CAnnotationManipulator::IsConnectedTo(IAnnotation4Base* first, IAnnotation4Base* second)
{
    CAnnotationArray ends;
    GetEndPoints(first, ends, false);
    for (size_t i = 0; i < ends.GetCount(); ++i) {
        if (ends[i] == second)
            return true;
    }
    return false;
}

bool CAnnotationManipulator::HasConnection(IAnnotation4Base* object)
{
    if (TypeOf(object) != ANNOTATION_COLLECTION)
        return false;
    CComPtr<IAnnotation4List> list;
    void* found = nullptr;
    if (FAILED(object->QueryInterface(UUID_IAnnotation4List, &found)) || found == nullptr)
        return false;
    list.Attach(static_cast<IAnnotation4List*>(found));
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        if (IsConnected(list->GetSubAnnotationByIndex(i)))
            return true;
    }
    return false;
}

bool CAnnotationManipulator::CanConnect(IAnnotation4Base* first, IAnnotation4Base* second)
{
    if (!IsConnectionEndPoint(first) || !IsConnectionEndPoint(second) || IsConnectedTo(first, second))
        return false;
    // The second object may already be joined to one other object, not two.
    CAnnotationArray partners;
    GetEndPoints(second, partners, false);
    if (partners.GetCount() > 1)
        return false;
    // Objects with a math controller connect only when it allows it; the
    // first is held to the same rule when it has the interface too.
    if (IsMathControllerHost(second)) {
        if (!ControllerAllowsConnecting(second))
            return false;
        if (IsMathControllerHost(first) && !ControllerAllowsConnecting(first))
            return false;
    }
    ANNOTATION_TYPE a = TypeOf(first);
    ANNOTATION_TYPE b = TypeOf(second);
    return (a == ANNOTATION_GRAPHTABLE && b == ANNOTATION_GRAPH2D) ||
           (a == ANNOTATION_EQUATION && b == ANNOTATION_GRAPH2D) ||
           (a == ANNOTATION_GRAPH2D && b == ANNOTATION_EQUATION);
}

// ---------------------------------------------------------------------------
// Making and breaking connections

bool CAnnotationManipulator::Connect(IAnnotation4Base* connection, IAnnotation4Base* first, IAnnotation4Base* second)
{
    IAnnotationConnectionEndPoint* firstEnd = EndPoint(first);
    IAnnotationConnectionEndPoint* secondEnd = EndPoint(second);
    IAnnotationConnection* joint = Connection(connection);
    if (firstEnd == nullptr || secondEnd == nullptr || joint == nullptr ||
        TypeOf(connection) != ANNOTATION_CONNECTION)
        return false;
    if (firstEnd->IsConnectedTo(second, false) || secondEnd->IsConnectedTo(first, false))
        return false;
    joint->Connect(first, second);
    return true;
}

CComPtr<IAnnotation4Base> CAnnotationManipulator::Connect(IAnnotation4Base* first, IAnnotation4Base* second)
{
    if (!IsConnectionEndPoint(first))
        return CComPtr<IAnnotation4Base>();
    CComPtr<IAnnotation4Base> made = CreateAnnotationObject(ANNOTATION_CONNECTION, nullptr);
    IAnnotationConnection* joint = Connection(made);
    // No connection kind may be available to make; then there is nothing
    // to hand back.
    if (joint == nullptr)
        return CComPtr<IAnnotation4Base>();
    joint->Connect(first, second);
    return made;
}

CComPtr<IAnnotation4Base> CAnnotationManipulator::Disconnect(IAnnotation4Base* first, IAnnotation4Base* second)
{
    IAnnotationConnectionEndPoint* firstEnd = EndPoint(first);
    if (firstEnd == nullptr || !IsConnectionEndPoint(second))
        return CComPtr<IAnnotation4Base>();
    CComPtr<IAnnotation4Base> made = firstEnd->GetConnection(second, false);
    IAnnotationConnection* joint = Connection(made);
    if (joint == nullptr)
        return CComPtr<IAnnotation4Base>();
    joint->Disconnect();
    return made;
}

void CAnnotationManipulator::DisconnectAll(IAnnotation4Base* object, CAnnotationArray& connections)
{
    if (IAnnotationConnectionEndPoint* endPoint = EndPoint(object)) {
        endPoint->GetConnections(connections, false);
        for (size_t i = 0; i < connections.GetCount(); ++i) {
            if (IAnnotationConnection* joint = Connection(connections[i]))
                joint->Disconnect();
        }
    } else if (IAnnotationConnection* joint = Connection(object)) {
        joint->Disconnect();
    }
}

void CAnnotationManipulator::MoveConnections(IAnnotation4Base* object, IAnnotation4Base*, CAnnotationArray& ends)
{
    IAnnotationConnectionEndPoint* endPoint = EndPoint(object);
    if (endPoint == nullptr)
        return;
    CAnnotationArray connections;
    endPoint->GetConnections(connections, false);
    for (size_t i = 0; i < connections.GetCount(); ++i) {
        IAnnotationConnection* joint = Connection(connections[i]);
        if (joint == nullptr)
            continue;
        CAnnotationArray jointEnds;
        joint->GetEndPoints(jointEnds, false);
        for (size_t e = 0; e < jointEnds.GetCount(); ++e) {
            if (jointEnds[e] != object)
                ends.Add(jointEnds[e]);
        }
        joint->Disconnect();
    }
}

void CAnnotationManipulator::PropagateConnections(IAnnotation4Base* oldObject, IAnnotation4Base* newObject,
                                                  CAnnotationArray& oldConnections,
                                                  CAnnotationArray& newConnections)
{
    IAnnotationConnectionEndPoint* oldEnd = EndPoint(oldObject);
    IAnnotationConnectionEndPoint* newEnd = EndPoint(newObject);
    if (oldEnd == nullptr || newEnd == nullptr || !oldEnd->IsConnected())
        return;
    CAtlString oldGuid = StringProperty(oldObject, PROPID_GUID);
    CAtlString newGuid = StringProperty(newObject, PROPID_GUID);
    CAnnotationArray partners;
    oldEnd->GetEndPoints(partners, false);
    for (size_t i = 0; i < partners.GetCount(); ++i) {
        IAnnotation4Base* partner = partners[i];
        IAnnotationConnectionEndPoint* partnerEnd = EndPoint(partner);
        CComPtr<IAnnotation4Base> old = oldEnd->GetConnection(partner, false);
        if (old)
            oldConnections.Add(old);
        bool joined = newEnd->IsConnectedTo(partner, true) ||
                      (partnerEnd != nullptr && partnerEnd->IsConnectedTo(newObject, true));
        // An empty result (no connection could be made) is not handed on:
        // callers put every entry on the page.
        CComPtr<IAnnotation4Base> replacement =
            joined ? newEnd->GetConnection(partner, true) : Connect(newObject, partner);
        if (replacement)
            newConnections.Add(replacement);
        if (partnerEnd != nullptr)
            partnerEnd->SetDataGuid(oldGuid, newGuid);
    }
}

// ---------------------------------------------------------------------------
// Queries and forwarding

void CAnnotationManipulator::GetConnections(IAnnotation4Base* object, CAnnotationArray& connections)
{
    if (IAnnotationConnectionEndPoint* endPoint = EndPoint(object))
        endPoint->GetConnections(connections, false);
}

void CAnnotationManipulator::GetEndPoints(IAnnotation4Base* object, CAnnotationArray& ends, bool all)
{
    if (IAnnotationConnectionEndPoint* endPoint = EndPoint(object))
        endPoint->GetEndPoints(ends, all);
    else if (IAnnotationConnection* joint = Connection(object))
        joint->GetEndPoints(ends, all);
}

bool CAnnotationManipulator::GetConnectionGuids(IAnnotation4Base* object, CAtlString& first, CAtlString& second)
{
    IAnnotationConnection* joint = Connection(object);
    if (joint == nullptr)
        return false;
    joint->GetGuids(first, second);
    return true;
}

void CAnnotationManipulator::EnableConnection(IAnnotation4Base* object)
{
    if (IAnnotationConnection* joint = Connection(object))
        joint->Enable();
}

void CAnnotationManipulator::DisableConnection(IAnnotation4Base* object, bool notify)
{
    if (IAnnotationConnection* joint = Connection(object))
        joint->Disable(notify);
}

void CAnnotationManipulator::SetDataOnEndPoint(IAnnotation4Base* object,
                                               const boost::shared_ptr<IMathDataSet>& data, bool flag)
{
    if (IAnnotationConnectionEndPoint* endPoint = EndPoint(object))
        endPoint->SetData(data, flag);
}

void CAnnotationManipulator::DistributeDataToConnections(IAnnotation4Base* object, bool flag)
{
    if (IAnnotationConnectionEndPoint* endPoint = EndPoint(object))
        endPoint->SendData(flag);
}

void CAnnotationManipulator::GetDataFromConnections(IAnnotation4Base* object)
{
    CAnnotationArray partners;
    GetEndPoints(object, partners, false);
    for (size_t i = 0; i < partners.GetCount(); ++i) {
        IAnnotationConnectionEndPoint* partnerEnd = EndPoint(partners[i]);
        if (partnerEnd == nullptr)
            continue;
        boost::shared_ptr<IMathDataSet> data = partnerEnd->GetData(object, false);
        if (data)
            SetDataOnEndPoint(object, data, false);
    }
}

void CAnnotationManipulator::GetDataFromEndPoint(IAnnotation4Base* object, boost::shared_ptr<IMathDataSet>& data)
{
    IAnnotationConnectionEndPoint* endPoint = EndPoint(object);
    if (endPoint != nullptr && TypeOf(object) != ANNOTATION_EQUATION)
        data = endPoint->GetData(nullptr, false);
}

// ---------------------------------------------------------------------------
// Repair after objects were read back

CComPtr<IAnnotation4Base> CAnnotationManipulator::GetAnnotationFromListbyGuid(CAtlString guid,
                                                                             const CAnnotationArray& objects)
{
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (object == nullptr)
            continue;
        CAtlString loaded = StringProperty(object, PROPID_LOADEDGUID);
        if (!loaded.IsEmpty() && loaded == guid)
            return CComPtr<IAnnotation4Base>(object);
    }
    return CComPtr<IAnnotation4Base>();
}

void CAnnotationManipulator::FixUpConnections(CAnnotationArray& objects)
{
    RememberedGraphs graphs;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* connection = objects[i];
        IAnnotationConnection* joint = Connection(connection);
        if (joint == nullptr)
            continue;
        CAtlString firstGuid, secondGuid;
        joint->GetGuids(firstGuid, secondGuid);
        CComPtr<IAnnotation4Base> first = GetAnnotationFromListbyGuid(firstGuid, objects);
        CComPtr<IAnnotation4Base> second = GetAnnotationFromListbyGuid(secondGuid, objects);
        if (first && second && !IsConnectedTo(first, second)) {
            joint->Connect(first, firstGuid, second, secondGuid);
            EnableConnection(connection);
        }
        graphs.RememberIfGraph(first);
        graphs.RememberIfGraph(second);
    }
    graphs.AssessAll();
}

void CAnnotationManipulator::RegenerateDataConnections(CAnnotationArray& objects)
{
    RememberedGraphs graphs;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        CAtlString firstGuid, secondGuid;
        if (!GetConnectionGuids(objects[i], firstGuid, secondGuid))
            continue;
        CComPtr<IAnnotation4Base> first = GetAnnotationFromListbyGuid(firstGuid, objects);
        CComPtr<IAnnotation4Base> second = GetAnnotationFromListbyGuid(secondGuid, objects);
        if (!first || !second)
            continue;
        if (IAnnotationConnectionEndPoint* firstEnd = EndPoint(first))
            firstEnd->SetDataGuid(secondGuid, StringProperty(second, PROPID_GUID));
        if (IAnnotationConnectionEndPoint* secondEnd = EndPoint(second))
            secondEnd->SetDataGuid(firstGuid, StringProperty(first, PROPID_GUID));
        graphs.RememberIfGraph(first);
        graphs.RememberIfGraph(second);
    }
    graphs.AssessAll();
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        CComPtr<IAnnotation4Graph2D> graph = Graph(objects[i]);
        if (graph)
            graph->AssessOrphanDataSets();
    }
}

void CAnnotationManipulator::FixUpParentAssociations(CAnnotationArray& objects)
{
    std::vector<IAnnotation4Base*> labels;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        CComPtr<IAnnotation4Graph2D> graph = Graph(objects[i]);
        if (!graph)
            continue;
        for (LabelType_t role : {LABEL_TITLE, LABEL_XAXIS, LABEL_YAXIS}) {
            CAtlString guid = graph->GetLabelGuid(role);
            if (guid.IsEmpty())
                continue;
            CComPtr<IAnnotation4Base> label = GetAnnotationFromListbyGuid(guid, objects);
            if (!label)
                continue;
            labels.push_back(label);
            graph->SetLabel(label, role);
        }
    }

    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (!IsParentAnnotation(object))
            continue;
        void* found = nullptr;
        if (FAILED(object->QueryInterface(UUID_IAnnotation4Parent, &found)) || found == nullptr)
            continue;
        CComPtr<IAnnotation4Parent> parent;
        parent.Attach(static_cast<IAnnotation4Parent*>(found));
        CAtlArray<CAtlString> guids;
        parent->GetChildGUIDList(guids);
        for (size_t g = 0; g < guids.GetCount(); ++g) {
            CComPtr<IAnnotation4Base> child = GetAnnotationFromListbyGuid(guids[g], objects);
            if (!child || std::find(labels.begin(), labels.end(), child.p) != labels.end())
                continue;
            parent->InsertAnnotation(child, -1);
        }
    }
}

// ---------------------------------------------------------------------------
// Children placed relative to their parent

void CAnnotationManipulator::ApplyParentMirroring(IAnnotation4Base* parent, IAnnotation4Base* child,
                                                  CAtlArray<CBoolProp>& changes)
{
    if (parent == nullptr || child == nullptr)
        return;
    PointF p = GetAnnotationCenter(parent);
    if (BoolProperty(parent, PROPID_FLIPHORIZONTAL) && !BoolProperty(child, PROPID_FLIPHORIZONTAL)) {
        PointF c = GetAnnotationCenter(child);
        child->OffsetBoundingRect(2.0f * (p.X - c.X), 0.0f);
        CBoolProp flip(PROPID_FLIPHORIZONTAL, true);
        child->PutProperty(flip);
        changes.Add(flip);
    }
    if (BoolProperty(parent, PROPID_FLIPVERTICAL) && !BoolProperty(child, PROPID_FLIPVERTICAL)) {
        PointF c = GetAnnotationCenter(child);
        child->OffsetBoundingRect(0.0f, 2.0f * (p.Y - c.Y));
        CBoolProp flip(PROPID_FLIPVERTICAL, true);
        child->PutProperty(flip);
        changes.Add(flip);
    }
}

void CAnnotationManipulator::PositionRelativeToParent(IAnnotation4Base* parent, IAnnotation4Base* child,
                                                      CAtlArray<CBoolProp>& changes, float& oldRotation,
                                                      float& newRotation, RectF& rect)
{
    if (parent == nullptr || child == nullptr)
        return;
    ApplyParentMirroring(parent, child, changes);
    child->get_RawPosition(&rect);
    float rotation = parent->get_Rotation();
    oldRotation = child->get_Rotation();
    newRotation = oldRotation + rotation;
    RotateAnnotationAroundPoint(child, GetAnnotationCenter(parent), rotation, true);
}

void CAnnotationManipulator::PositionRelativeToParent(IAnnotation4Base* parent, IAnnotation4Base* child)
{
    CAtlArray<CBoolProp> changes;
    float oldRotation = 0.0f, newRotation = 0.0f;
    RectF rect;
    PositionRelativeToParent(parent, child, changes, oldRotation, newRotation, rect);
}

void CAnnotationManipulator::UnpositionRelativeToParent(IAnnotation4Base* parent, IAnnotation4Base* child)
{
    if (parent == nullptr || child == nullptr)
        return;
    RotateAnnotationAroundPoint(child, GetAnnotationCenter(parent), -parent->get_Rotation(), true);
    CAtlArray<CBoolProp> changes;
    ApplyParentMirroring(parent, child, changes);
}

bool CAnnotationManipulator::HasSameParent(IAnnotation4Base* object, IAnnotation4Base* candidate)
{
    if (object == nullptr || candidate == nullptr)
        return false;
    return object->GetAnnotationParent() == candidate;
}
