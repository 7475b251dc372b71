// Connections between selected objects: whether two may be joined, joining
// and parting them, keeping connections selected with their ends, and
// rebuilding or listing the 2D graphs joined to the selection.
#include "NotePageSelection.h"

#include <set>

#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "IAnnotation4Parent.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using PageObjects::IdOf;

namespace {

ANNOTATION_TYPE TypeOf(IAnnotation4Base* object)
{
    return object != nullptr ? object->GetAnnotationType() : ANNOTATION_TYPE(-1);
}

}  // namespace

CComPtr<IAnnotation4Base> CNotePageSelection::ForegroundObjectAt(unsigned index)
{
    const ANNOTATION_ID id = GetIDAt(index);
    if (!m_pageModel || id == -1)
        return CComPtr<IAnnotation4Base>();
    const int at = m_pageModel->GetForegroundAnnotationIndex(id);
    return at < 0 ? CComPtr<IAnnotation4Base>() : m_pageModel->GetForegroundAnnotationByIndex(static_cast<unsigned>(at));
}

void CNotePageSelection::InvalidateConnectionsOf(IAnnotation4Base* object)
{
    CAnnotationArray connections, ends;
    CAnnotationManipulator::GetConnections(object, connections);
    CAnnotationManipulator::GetEndPoints(object, ends, false);
    for (size_t i = 0; i < connections.GetCount(); ++i)
        InvalidateAnnotation(IdOf(connections[i]));
    for (size_t i = 0; i < ends.GetCount(); ++i)
        InvalidateAnnotation(IdOf(ends[i]));
}

bool CNotePageSelection::CanConnect()
{
    if (GetCount() != 2)
        return false;
    Guard guard(m_list->lock);
    return CAnnotationManipulator::CanConnect(ForegroundObjectAt(0), ForegroundObjectAt(1));
}

bool CNotePageSelection::CanDisconnect()
{
    if (GetCount() != 1)
        return false;
    Guard guard(m_list->lock);
    return CAnnotationManipulator::IsConnected(GetAt(0));
}

bool CNotePageSelection::HasConnectionEndPoint()
{
    return AnySelected([](IAnnotation4Base* o) { return CAnnotationManipulator::IsConnected(o); });
}

bool CNotePageSelection::HasConnection()
{
    return AnySelected([](IAnnotation4Base* o) { return CAnnotationManipulator::IsConnectionAnnotation(o); });
}

bool CNotePageSelection::WholeConnectionsInSelection()
{
    for (unsigned i = GetCount(); i-- > 0;) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (!CAnnotationManipulator::IsConnected(object))
            continue;
        CAnnotationArray ends;
        CAnnotationManipulator::GetEndPoints(object, ends, false);
        for (size_t e = 0; e < ends.GetCount(); ++e)
            if (!IsSelected(IdOf(ends[e])))
                return false;
    }
    return true;
}

void CNotePageSelection::DoConnect()
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    Guard guard(m_list->lock);
    if (GetCount() != 2 || m_pController == nullptr || m_pDocument == nullptr)
        return;
    CComPtr<IAnnotation4Base> first = ForegroundObjectAt(0), second = ForegroundObjectAt(1);
    CComPtr<IAnnotation4Base> source = first, target = second, graph;
    if (TypeOf(first) == ANNOTATION_GRAPH2D) {
        source = second;
        graph = first;
    } else if (TypeOf(second) == ANNOTATION_GRAPH2D) {
        graph = second;
    }
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID page = m_pController->GetUniquePageID();
    if (graph != nullptr) {
        // The graph is rebuilt as a copy that carries its connections over.
        target = CAnnotationManipulator::CloneAnnotation(graph, m_pDocument->GetTempFileManager());
        if (target == nullptr)
            return;
        const ANNOTATION_ID copyId = m_pController->AddToMasterList(target, true);
        if (FAILED(m_pController->ReplaceAnnotation(IdOf(graph), copyId, -1, true, m_pointerId)))
            return;
        notifier->UserAnnotationDeleted(page, IdOf(graph));
        notifier->UserAnnotationCreated(page, copyId);
    }
    CComPtr<IAnnotation4Base> connection = CAnnotationManipulator::Connect(source, target);
    if (connection == nullptr)
        return;
    const ANNOTATION_ID connectionId = m_pController->AddToMasterList(connection, true);
    if (FAILED(m_pController->AddToForeground(connectionId, CNotePageModel::kAtToolBoundary, nullptr, m_pointerId))) {
        CAnnotationManipulator::DisableConnection(connection, false);
        return;
    }
    CAnnotationManipulator::DistributeDataToConnections(source, true);
    notifier->UserAnnotationCreated(page, connectionId);
    UnselectAll(true);
    AddSelection(IdOf(source), -1);
    AddSelection(IdOf(target), -1);
}

void CNotePageSelection::DoDisconnect()
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    CComPtr<IAnnotation4Base> object = GetAt(0);
    if (object == nullptr || m_pController == nullptr || m_pDocument == nullptr)
        return;
    const ANNOTATION_ID id = IdOf(object);
    CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(object, m_pDocument->GetTempFileManager());
    if (copy == nullptr)
        return;
    const ANNOTATION_ID copyId = m_pController->AddToMasterList(copy, true);
    if (FAILED(m_pController->ReplaceAnnotation(id, copyId, -1, false, m_pointerId)))
        return;
    RemoveSelection(id, -1);
    InvalidateAnnotation(id);
    AddSelection(copyId, -1);
    InvalidateAnnotation(copyId);
}

void CNotePageSelection::AddOrRemoveConnections(SELECTION_ID set, bool removing)
{
    Guard guard(m_list->lock);
    // The count is read again at each step: selecting a connection grows it.
    for (unsigned i = 0; i < GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (!CAnnotationManipulator::IsConnected(object))
            continue;
        CAnnotationArray connections;
        CAnnotationManipulator::GetConnections(object, connections);
        for (size_t c = 0; c < connections.GetCount(); ++c) {
            CAnnotationArray ends;
            CAnnotationManipulator::GetEndPoints(connections[c], ends, false);
            if (ends.GetCount() < 2)
                continue;
            IAnnotation4Base* other = ends[0] == object.p ? ends[1] : ends[0];
            if (!IsSelected(IdOf(other)))
                continue;
            // The first connection to a selected end decides.
            if (!removing && !IsSelected(IdOf(connections[c])))
                AddSelection(IdOf(connections[c]), set);
            break;
        }
    }
}

void CNotePageSelection::HandleConnectedAnnotations(CAtlArray<ANNOTATION_ID>& ids)
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    for (unsigned i = 0; i < GetCount();) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (TypeOf(object) != ANNOTATION_GRAPH2D) {
            ++i;
            continue;
        }
        // Removal shortens the selection: the next graph is at the same index.
        const ANNOTATION_ID id = IdOf(object);
        RemoveSelection(id, -1);
        if (m_pController != nullptr)
            m_pController->RemoveFromForeground(id, m_pointerId);
        ids.Add(id);
        if (IsSelected(id))
            ++i;  // a selection that could not let go must not loop
    }
    std::set<ANNOTATION_ID> joined;
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (!CAnnotationManipulator::IsConnectionEndPoint(object))
            continue;
        CAnnotationArray ends;
        CAnnotationManipulator::GetEndPoints(object, ends, false);
        for (size_t e = 0; e < ends.GetCount(); ++e)
            if (TypeOf(ends[e]) == ANNOTATION_GRAPH2D)
                joined.insert(IdOf(ends[e]));
    }
    for (ANNOTATION_ID id : joined)
        ids.Add(id);
}

void CNotePageSelection::CloneConnected(CComPtr<IAnnotation4Base> object)
{
    if (TypeOf(object) != ANNOTATION_GRAPHTABLE || m_pController == nullptr || m_pDocument == nullptr ||
        !m_pageModel)
        return;
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    CAnnotationArray ends;
    CAnnotationManipulator::GetEndPoints(object, ends, false);
    for (size_t e = 0; e < ends.GetCount(); ++e) {
        CComPtr<IAnnotation4Base> graph(ends[e]);
        if (TypeOf(graph) != ANNOTATION_GRAPH2D)
            continue;
        const ANNOTATION_ID graphId = IdOf(graph);
        const bool selected = IsSelected(graphId);
        CComPtr<IAnnotation4Base> copy =
            CAnnotationManipulator::CloneAnnotation(graph, m_pDocument->GetTempFileManager());
        if (copy == nullptr)
            continue;
        AddChildrenToMasterList(PageObjects::Query<IAnnotation4Parent>(copy, UUID_IAnnotation4Parent));
        const ANNOTATION_ID copyId = m_pageModel->AddToMasterList(copy, true);
        if (FAILED(m_pController->ReplaceAnnotation(graphId, copyId, -1, true, m_pointerId)))
            continue;
        if (selected)
            AddSelection(copyId, -1);
        InvalidateAnnotation(copyId);
    }
}

void CNotePageSelection::DisconnectGraphFrom(CComPtr<IAnnotation4Base>& graph, CComPtr<IAnnotation4Base>& other)
{
    if (TypeOf(graph) != ANNOTATION_GRAPH2D)
        return;
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    const bool selected = IsSelected(IdOf(graph));
    if (selected)
        RemoveSelection(graph.p);
    const long answer = DisconnectGraphFrom(static_cast<unsigned long>(IdOf(graph)),
                                            std::list<unsigned long>{static_cast<unsigned long>(IdOf(other))});
    if (selected)
        AddSelection(static_cast<ANNOTATION_ID>(answer), -1);
}

long CNotePageSelection::DisconnectGraphFrom(unsigned long, const std::list<unsigned long>&)
{
    // Detaching a graph from a list of ends has no defined effect yet.
    return -1;
}
