// How a 2D graph takes data sets from the objects connected to it, names
// each after its source, gives them back, and keeps the points of tables
// that were disconnected in one merged data set.
#include <memory>

#include "Annotation2DGraph.h"
#include "Annotation2DGraphPrivate.h"
#include "ClearDataSet.h"
#include "GraphDataSet.h"
#include "TableDataSet.h"
#include "annotationhelper.h"

namespace {

typedef std::vector<boost::shared_ptr<IMathDataSet>> DataSets;

// Marks the one table that collects the points of disconnected tables. Connect looks for this mark
// separately from an empty GUID, because only a graph table may take the merged set over.
const wchar_t* const kMergedGuid = L" ";
// Given by AssessOrphanDataSets to a lone orphan table while the engine holds a second table.
// IsMergedTable does not match it, so Connect and Disconnect do not treat such a table as the
// merged one.
const wchar_t* const kOrphanGuid = L"orphan";

bool IsTable(const boost::shared_ptr<IMathDataSet>& set)
{
    return set && set->getType() == IMathDataSet::TABLE_DATA;
}

bool IsMergedTable(const boost::shared_ptr<IMathDataSet>& set)
{
    return IsTable(set) && set->GetConnectionGuid() == kMergedGuid;
}

// The result carries nothing but the GUID. Callers pass it to the engine's SetDataSet to clear the
// set known under that GUID, so the GUID must be the one the set has at that moment.
boost::shared_ptr<IMathDataSet> ClearOf(const CAtlString& guid)
{
    boost::shared_ptr<IMathDataSet> clear(new ClearDataSet());
    clear->setConnectionGuid(guid);
    return clear;
}

// An object names a data set by its XML identifier or its GUID.
bool Names(IAnnotation4Base* object, const CAtlString& guid)
{
    if (object == nullptr)
        return false;
    CStringProp xmlId(PROPID_LOADEDGUID);
    if (SUCCEEDED(object->GetProperty(&xmlId)) && !xmlId.m_value.IsEmpty() && xmlId.m_value == guid)
        return true;
    // Both comparisons demand a non-empty identifier, so a set without a GUID is named by no
    // object: GetOrphanedDataSets counts it as an orphan and SendData passes it over.
    const CAtlString own = GuidOf(object);
    return !own.IsEmpty() && own == guid;
}

// The pointer returned is borrowed from the array and carries no reference of its own, so it is
// good only while the array or another owner holds the object.
IAnnotation4Base* NamedBy(const CAnnotationArray& objects, const CAtlString& guid)
{
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (Names(objects[i], guid))
            return objects[i];
    return nullptr;
}

std::vector<IMathDataSet::DataPoint> PointsOf(IMathDataSet& set)
{
    std::vector<IMathDataSet::DataPoint> points;
    boost::shared_ptr<IDataIterator> it = set.iterator();
    while (it && it->hasNext()) {
        // isNew is asked before value(0) so that it speaks of the same point; the loop has no
        // separate call to step forward.
        const bool isNew = it->isNew();
        const MathPoint p = it->value(0);
        points.push_back(IMathDataSet::DataPoint{p.x, p.y, p.z, -1, isNew});
    }
    return points;
}

// Adds to a target table the points of other tables that it lacks, and keeps
// the larger precision of each axis.
class MergeData
{
public:
    // The target must not be null, since its precisions are read here as the starting values for
    // the maxima kept over all later merges.
    MergeData(const boost::shared_ptr<IMathDataSet>& target)
        : m_target(target), m_xPrecision(target->getPrecision(0)), m_yPrecision(target->getPrecision(1))
    {
    }

    void operator()(const boost::shared_ptr<IMathDataSet>& other)
    {
        // Merging a table into itself is skipped, so callers can pass a whole list of sets that
        // includes the target and sets of other types.
        if (!IsTable(m_target) || !IsTable(other) || other == m_target)
            return;
        boost::shared_ptr<IDataMutator> mutator = m_target->mutator();
        if (!mutator)
            return;
        for (const IMathDataSet::DataPoint& point : PointsOf(*other)) {
            bool present = false;
            // The target is read again for each point, so a point appended a moment ago counts as
            // present. Only x and y are compared, and exactly: with (1, 2) held, an incoming (1,
            // 2) is dropped whatever its z, and (3, 4) is appended. The cost grows with the
            // product of both sizes.
            for (const IMathDataSet::DataPoint& held : PointsOf(*m_target))
                present = present || (held.x == point.x && held.y == point.y);
            if (!present)
                mutator->append(IMathDataSet::DataPoint{point.x, point.y, point.z, -1, false});
        }
        m_xPrecision = std::max(m_xPrecision, int(other->getPrecision(0)));
        m_yPrecision = std::max(m_yPrecision, int(other->getPrecision(1)));
        // For example, precisions of 1 and 3 on an axis leave the target with 3, so no digits of
        // either table are lost.
        m_target->setPrecision(m_xPrecision, m_yPrecision);
    }

private:
    boost::shared_ptr<IMathDataSet> m_target;
    int m_xPrecision;
    int m_yPrecision;
};

} // namespace

int CoAnnotation2DGraph::NumberOfDataSets(const DataSets& sets, int type)
{
    int count = 0;
    for (const boost::shared_ptr<IMathDataSet>& set : sets)
        if (set && set->getType() == type)
            ++count;
    return count;
}

int CoAnnotation2DGraph::NumberOfTableDataSets()
{
    return NumberOfDataSets(m_private->m_graph->GetDataSets(), IMathDataSet::TABLE_DATA);
}

bool CoAnnotation2DGraph::GetOrphanedDataSets(const DataSets& sets, DataSets& orphans, int type)
{
    CAnnotationArray ends;
    // A set is an orphan when no object connected to the graph now carries its connection GUID.
    // Matches are added to the caller's list without clearing it, and the result tells only
    // whether this call added one.
    CAnnotationConnectionEndPoint::GetEndPoints(ends, false);
    bool any = false;
    for (const boost::shared_ptr<IMathDataSet>& set : sets) {
        if (!set || set->getType() != type || NamedBy(ends, set->GetConnectionGuid()) != nullptr)
            continue;
        orphans.push_back(set);
        any = true;
    }
    return any;
}

bool CoAnnotation2DGraph::HasOrphanDataSet(const DataSets& sets)
{
    DataSets scratch;
    return GetOrphanedDataSets(sets, scratch, IMathDataSet::TABLE_DATA);
}

CComPtr<IAnnotation4Base> CoAnnotation2DGraph::FindNonGraphEndPoint(IAnnotationConnection* connection)
{
    CComPtr<IAnnotation4Base> answer;
    if (connection == nullptr)
        return answer;
    CAnnotationArray ends;
    connection->GetEndPoints(ends, true);
    for (size_t i = 0; i < ends.GetCount(); ++i) {
        void* graph = nullptr;
        // The query serves only as a test for a graph, so the reference it returns is released at
        // once. If several ends are not graphs, the last one is the answer; a connection with
        // graphs at both ends gives null.
        if (ends[i] && SUCCEEDED(ends[i]->QueryInterface(UUID_IAnnotation4Graph2D, &graph)) && graph != nullptr) {
            static_cast<IAnnotation4Graph2D*>(graph)->Release();
            continue;
        }
        answer = ends[i];
    }
    return answer;
}

// Returns the connection to a graph table and, through set, the engine's data set carrying that
// table's GUID. The loop over the connections does not stop at a match, so with several graph
// tables the last one counts.
CComPtr<IAnnotation4Base> CoAnnotation2DGraph::FirstTableConnectionDataSet(boost::shared_ptr<IMathDataSet>& set)
{
    CAnnotationArray connections;
    GetConnections(connections, false);
    CComPtr<IAnnotation4Base> answer;
    CAtlString guid;
    for (size_t i = 0; i < connections.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> far = FindNonGraphEndPoint(CoAnnotationConnection::MakeConnection(connections[i]));
        if (far && far->GetAnnotationType() == ANNOTATION_GRAPHTABLE) {
            guid = GuidOf(far);
            answer = connections[i];
        }
    }
    set.reset();
    // Without a connected graph table the GUID is still empty here and can match a set that has
    // none. A filled set alone therefore proves nothing, and GetData checks the returned
    // connection as well.
    for (const boost::shared_ptr<IMathDataSet>& candidate : m_private->m_graph->GetDataSets())
        if (candidate && candidate->GetConnectionGuid() == guid) {
            set = candidate;
            break;
        }
    return answer;
}

// While a reply is awaited, the set goes to the engine as the answer to that request and the
// slider keeps its value. A set that arrives unasked is stored as new data and puts the slider
// back to 0.
void CoAnnotation2DGraph::TakeDataSet(const boost::shared_ptr<IMathDataSet>& set)
{
    CoAnnotation2DGraphPrivate& p = *m_private;
    if (p.m_pendingPanZoomReplies > 0 || p.m_pendingDataReplies > 0) {
        --p.m_pendingPanZoomReplies;
        --p.m_pendingDataReplies;
        p.m_graph->SetRequestedDataSet(set);
    } else {
        p.m_graph->SetDataSet(set);
        p.m_sliderValue = 0.0;
    }
}

void CoAnnotation2DGraph::SetData(const boost::shared_ptr<IMathDataSet>& set, bool request)
{
    IGraphObject& graph = *m_private->m_graph;
    // Null data becomes a graph set without segments that spans the present axis limits, so the
    // engine receives a valid set and the visible range is carried over.
    if (!set) {
        const IMathDataSet::Range x = {graph.GetXMin(), graph.GetXMax()};
        const IMathDataSet::Range y = {graph.GetYMin(), graph.GetYMax()};
        graph.SetDataSet(boost::shared_ptr<IMathDataSet>(
            new GraphDataSet(std::list<GraphDataSet::Segment>(), CAtlString(), CAtlString(), x, y)));
        RequestRedraw();
        return;
    }
    // A table under a GUID the engine does not know yet takes the place of the first orphan table.
    // With an orphan A held, an incoming B clears A before it is stored; an incoming update of a
    // known table leaves the orphans alone.
    if (IsTable(set)) {
        const DataSets sets = graph.GetDataSets();
        bool known = false;
        for (const boost::shared_ptr<IMathDataSet>& held : sets)
            known = known || (held && held->GetConnectionGuid() == set->GetConnectionGuid());
        DataSets orphans;
        if (!known && !sets.empty() && GetOrphanedDataSets(sets, orphans, IMathDataSet::TABLE_DATA))
            graph.SetDataSet(ClearOf(orphans.front()->GetConnectionGuid()));
    }
    TakeDataSet(set);
    if (request)
        m_private->requestUpdateGraphData();
    RequestRedraw();
}

// The object asked for is ignored. The set of the connected graph table comes first, with fresh
// labels and GUID unless copy is set; failing that, the first table is returned unchanged, and
// null if there is none.
boost::shared_ptr<IMathDataSet> CoAnnotation2DGraph::GetData(IAnnotation4Base*, bool copy)
{
    const DataSets& sets = m_private->m_graph->GetDataSets();
    if (sets.empty())
        return boost::shared_ptr<IMathDataSet>();
    boost::shared_ptr<IMathDataSet> set;
    CComPtr<IAnnotation4Base> connection = FirstTableConnectionDataSet(set);
    if (connection && set) {
        CComPtr<IAnnotation4Base> far = FindNonGraphEndPoint(CoAnnotationConnection::MakeConnection(connection));
        if (far) {
            // With copy, the sorted duplicate goes to the engine and set still points to the
            // original, which is what the caller receives.
            UpdateDataSet(set, far, copy);
            return set;
        }
    }
    for (const boost::shared_ptr<IMathDataSet>& candidate : m_private->m_graph->GetDataSets())
        if (IsTable(candidate))
            return candidate;
    return boost::shared_ptr<IMathDataSet>();
}

bool CoAnnotation2DGraph::GetData(IAnnotation4Base*, const IMathDataSet::Range&, const IMathDataSet::Range&)
{
    return false;
}

void CoAnnotation2DGraph::SendData(bool copy)
{
    // A copy: handing a set on may change the engine's list.
    const DataSets sets = m_private->m_graph->GetDataSets();
    CAnnotationArray ends;
    CAnnotationManipulator::GetEndPoints(static_cast<IAnnotation4Base*>(this), ends, false);
    // The loop variable is a pointer of its own because UpdateDataSet takes it by reference and
    // can replace it.
    for (boost::shared_ptr<IMathDataSet> set : sets) {
        if (!set)
            continue;
        IAnnotation4Base* source = NamedBy(ends, set->GetConnectionGuid());
        if (source == nullptr)
            continue;
        UpdateDataSet(set, source, copy);
        DistributeData(set, false);
    }
}

// With copy, the given set stays untouched and a new table built from its points is handed to the
// engine. Without copy, the set itself is relabelled. A null set takes the second path in both
// cases and comes back as an empty table.
void CoAnnotation2DGraph::UpdateDataSet(boost::shared_ptr<IMathDataSet>& set, IAnnotation4Base* source, bool copy)
{
    CAtlString xLabel, yLabel;
    GetTextField(LABEL_XAXIS, xLabel);
    GetTextField(LABEL_YAXIS, yLabel);
    if (set && copy) {
        boost::shared_ptr<TableDataSet> table(new TableDataSet(PointsOf(*set), CAtlString(), CAtlString()));
        table->sortData();
        table->setPrecision(set->getPrecision(0), set->getPrecision(1));
        table->setLabel(0, xLabel);
        table->setLabel(1, yLabel);
        if (source != nullptr)
            table->setConnectionGuid(GuidOf(source));
        m_private->m_graph->SetRequestedDataSet(table);
        return;
    }
    if (!set)
        set.reset(new TableDataSet(std::vector<IMathDataSet::DataPoint>(), CAtlString(), CAtlString()));
    set->setLabel(0, xLabel);
    set->setLabel(1, yLabel);
    if (source != nullptr)
        set->setConnectionGuid(GuidOf(source));
}

void CoAnnotation2DGraph::SetDataGuid(const CAtlString& oldGuid, const CAtlString& newGuid)
{
    // Only the first set with the old GUID is renamed. The change is made on the set itself, so
    // the engine is told separately, and the method returns at once instead of walking on through
    // the engine's list.
    for (const boost::shared_ptr<IMathDataSet>& set : m_private->m_graph->GetDataSets()) {
        if (set && set->GetConnectionGuid() == oldGuid) {
            set->setConnectionGuid(newGuid);
            m_private->m_graph->DataSetsChanged();
            return;
        }
    }
}

// A new connection takes over at most one waiting set: the first without a GUID or, when the far
// end is a graph table, the merged table. The points of a table removed earlier thus belong to the
// next graph table connected. A connection without a non-graph end is not recorded.
void CoAnnotation2DGraph::Connect(IAnnotationConnection* connection)
{
    CComPtr<IAnnotation4Base> far = FindNonGraphEndPoint(connection);
    if (!far)
        return;
    const CAtlString guid = GuidOf(far);
    const bool graphTable = far->GetAnnotationType() == ANNOTATION_GRAPHTABLE;
    IGraphObject& graph = *m_private->m_graph;
    for (const boost::shared_ptr<IMathDataSet>& set : graph.GetDataSets()) {
        if (!set || !(set->GetConnectionGuid().IsEmpty() || (graphTable && IsMergedTable(set))))
            continue;
        // The old GUID is read from the set here, so this must come before the set receives the
        // new one.
        graph.RenameConnectionGuid(set->GetConnectionGuid(), guid);
        set->setConnectionGuid(guid);
        break;
    }
    CAnnotationConnectionEndPoint::Connect(connection);
}

void CoAnnotation2DGraph::Disconnect(IAnnotationConnection* connection)
{
    CComPtr<IAnnotation4Base> far = FindNonGraphEndPoint(connection);
    if (!far) {
        // Nothing to release in the engine; the list must still let go of
        // a connection that it holds, or both would keep each other alive.
        CAnnotationConnectionEndPoint::Disconnect(connection);
        return;
    }
    const CAtlString guid = GuidOf(far);
    IGraphObject& graph = *m_private->m_graph;
    const DataSets sets = graph.GetDataSets();
    boost::shared_ptr<IMathDataSet> merged;
    // An existing merged table has to be found before the leaving set is handled, because that
    // decides whether the leaving table becomes the merged one or only gives its points to it.
    for (const boost::shared_ptr<IMathDataSet>& set : sets)
        if (IsMergedTable(set) && !merged)
            merged = set;
    for (const boost::shared_ptr<IMathDataSet>& set : sets) {
        if (!set || set->GetConnectionGuid() != guid)
            continue;
        if (IsTable(set)) {
            if (!merged) {
                set->setConnectionGuid(kMergedGuid);
                merged = set;
            }
            if (TableDataSet* table = dynamic_cast<TableDataSet*>(set.get()))
                table->resetDataRows();
        }
        break;
    }
    if (!sets.empty() && merged) {
        // The points are copied before the set is cleared from the engine. The merged table is in
        // the list too, and MergeData skips it.
        MergeData merge(merged);
        for (const boost::shared_ptr<IMathDataSet>& set : sets)
            merge(set);
        if (TableDataSet* table = dynamic_cast<TableDataSet*>(merged.get()))
            table->sortData();
    }
    // If the leaving table has just become the merged one, it no longer carries this GUID and the
    // clear does not name it. If a merged table existed before, the leaving one still has the
    // GUID, and its points have already been copied.
    graph.SetDataSet(ClearOf(guid));
    CAnnotationConnectionEndPoint::Disconnect(connection);
}

// Orphaned graph sets are cleared, while orphaned tables are kept for their points: one is marked
// and two are joined. With three or more, the tables are left as they are.
void CoAnnotation2DGraph::AssessOrphanDataSets()
{
    IGraphObject& graph = *m_private->m_graph;
    const DataSets sets = graph.GetDataSets();
    DataSets orphans;
    GetOrphanedDataSets(sets, orphans, IMathDataSet::GRAPH_DATA);
    for (const boost::shared_ptr<IMathDataSet>& orphan : orphans)
        graph.SetDataSet(ClearOf(orphan->GetConnectionGuid()));

    DataSets tables;
    GetOrphanedDataSets(sets, tables, IMathDataSet::TABLE_DATA);
    if (tables.size() == 1) {
        if (TableDataSet* table = dynamic_cast<TableDataSet*>(tables[0].get()))
            table->resetDataRows();
        // Two tables with one orphan mean that the other still has its source, so the orphan gets
        // its own mark. As the only table it becomes the merged one, ready for the next graph
        // table.
        const bool two = NumberOfDataSets(graph.GetDataSets(), IMathDataSet::TABLE_DATA) == 2;
        tables[0]->setConnectionGuid(two ? kOrphanGuid : kMergedGuid);
    } else if (tables.size() == 2) {
        // These pointers keep both tables alive while the engine is told to clear them.
        const boost::shared_ptr<IMathDataSet> a = tables[0], b = tables[1];
        graph.SetDataSet(ClearOf(a->GetConnectionGuid()));
        graph.SetDataSet(ClearOf(b->GetConnectionGuid()));
        MergeData merge(a);
        merge(b);
        if (TableDataSet* table = dynamic_cast<TableDataSet*>(a.get())) {
            table->sortDataAndRemoveDuplicate();
            table->resetDataRows();
        }
        // The mark is set only after the clears, which had to name the table by its former GUID,
        // and before the joined table goes back to the engine.
        a->setConnectionGuid(kMergedGuid);
        TakeDataSet(a);
    }
}
