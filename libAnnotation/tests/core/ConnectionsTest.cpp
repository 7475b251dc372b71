/*
 * Exercises the connection and parent-placement functions of CAnnotationManipulator against fake
 * annotations. A test builds fakes, wraps them in reference-counted pointers, often joins them
 * through a fake connection, calls the function under test, and then reads back counters, flags
 * and lists that the fakes recorded. The fix-up tests work on GUIDs instead: connections, labels
 * and children name their targets by loaded GUID, and the manipulator has to find these in one
 * list of objects. The placement tests check positions and angles worked out by hand. No fixture
 * is shared, so a test's objects are its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ConnectionTestSupport.h"
#include "annotationhelper.h"

namespace {

// The functions are called on the class without an instance, so what one call leaves for the next
// is carried by the annotations and by the lists passed in.
typedef CAnnotationManipulator M;

// Attach does not call AddRef: the returned pointer takes over the reference that the caller owns.
// Pass a freshly created object, once. Holding the same raw pointer a second time would release it
// twice.
template <class T>
CComPtr<IAnnotation4Base> Hold(T* object)
{
    CComPtr<IAnnotation4Base> held;
    held.Attach(static_cast<IAnnotation4Base*>(object));
    return held;
}

// Gives a borrowed pointer to the fake behind the interface, valid while some CComPtr holds the
// object. An object of another class gives null, and the tests dereference the result unchecked,
// so the caller must know the class.
template <class T>
T* As(IAnnotation4Base* object)
{
    return dynamic_cast<T*>(object);
}

// The loaded GUID is the name an object had when it was read, the one that stored references are
// matched against. It is separate from the current GUID that GuidOf returns. Without the argument
// no loaded GUID is set.
CComPtr<IAnnotation4Base> NewEndPoint(ANNOTATION_TYPE type, const wchar_t* loadedGuid = nullptr)
{
    CFakeEndPoint* point = new CFakeEndPoint(type);
    if (loadedGuid != nullptr)
        point->SetLoadedGUID(loadedGuid);
    return Hold(point);
}

CComPtr<IAnnotation4Base> NewGraph(const wchar_t* loadedGuid = nullptr)
{
    CFakeGraph* graph = new CFakeGraph();
    if (loadedGuid != nullptr)
        graph->SetLoadedGUID(loadedGuid);
    return Hold(graph);
}

// Joins the two through a new fake connection and returns it.
CComPtr<IAnnotation4Base> Join(IAnnotation4Base* first, IAnnotation4Base* second)
{
    // Uses the connection's own Connect rather than M::Connect, so a test can set up joins without
    // relying on the function it checks. The order of the arguments is passed on as given.
    CComPtr<IAnnotation4Base> connection = Hold(new CFakeConnection());
    As<CFakeConnection>(connection)->Connect(first, second);
    return connection;
}

// The property is created with the ID it asks for, and GetProperty fills in its value. This yields
// the current GUID, which the renaming tests expect as the new name.
CAtlString GuidOf(IAnnotation4Base* object)
{
    CStringProp guid(PROPID_GUID);
    object->GetProperty(&guid);
    return guid.m_value;
}

// Compares pointers, not contents, so an equal but different object does not count. Use it where
// the order of the list is not part of what is tested.
bool Contains(const CAnnotationArray& objects, IAnnotation4Base* object)
{
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (objects[i] == object)
            return true;
    return false;
}

} // namespace

// Direction matters: a table connects to a graph but not a graph to a table, while an equation and
// a graph connect either way round. Two objects of the same type are refused for graphs and
// equations alike.
TEST(Connections, OnlyTheAdmittedTypePairsConnect)
{
    struct Case {
        ANNOTATION_TYPE first, second;
        bool connects;
    } cases[] = {{ANNOTATION_GRAPHTABLE, ANNOTATION_GRAPH2D, true}, {ANNOTATION_GRAPH2D, ANNOTATION_GRAPHTABLE, false},
                 {ANNOTATION_EQUATION, ANNOTATION_GRAPH2D, true},   {ANNOTATION_GRAPH2D, ANNOTATION_EQUATION, true},
                 {ANNOTATION_GRAPH2D, ANNOTATION_GRAPH2D, false},   {ANNOTATION_GRAPHTABLE, ANNOTATION_EQUATION, false},
                 {ANNOTATION_EQUATION, ANNOTATION_EQUATION, false}};
    for (const Case& c : cases) {
        // Fresh end points for each case, so that a refusal comes from the pair of types and not
        // from an earlier join.
        CComPtr<IAnnotation4Base> first = NewEndPoint(c.first);
        CComPtr<IAnnotation4Base> second = NewEndPoint(c.second);
        EXPECT_EQ(M::CanConnect(first, second), c.connects) << c.first << " to " << c.second;
    }

    // Objects that are not end points never connect, whatever their type.
    CComPtr<IAnnotation4Base> table = Hold(new CFakeAnnotation(nullptr, ANNOTATION_GRAPHTABLE));
    CComPtr<IAnnotation4Base> graph = NewEndPoint(ANNOTATION_GRAPH2D);
    // The table has an admitted type for this position, so the refusal shows that being an end
    // point is tested as well as the type.
    EXPECT_FALSE(M::CanConnect(table, graph));
    EXPECT_FALSE(M::CanConnect(nullptr, graph));
    EXPECT_FALSE(M::IsConnectionEndPoint(table));
    EXPECT_TRUE(M::IsConnectionEndPoint(graph));
}

// The pairs tried here are of admitted types, so what changes the answer is the joins made so far.
// The graph goes from no partner to one (table1) and then to two (table1 and equation); table2 is
// accepted at one and refused at two.
TEST(Connections, CanConnectRefusesJoinedPairsAndBusyPartners)
{
    CComPtr<IAnnotation4Base> graph = NewEndPoint(ANNOTATION_GRAPH2D);
    CComPtr<IAnnotation4Base> equation = NewEndPoint(ANNOTATION_EQUATION);
    CComPtr<IAnnotation4Base> table1 = NewEndPoint(ANNOTATION_GRAPHTABLE);
    CComPtr<IAnnotation4Base> table2 = NewEndPoint(ANNOTATION_GRAPHTABLE);

    CComPtr<IAnnotation4Base> c1 = Join(table1, graph);
    EXPECT_FALSE(M::CanConnect(table1, graph)) << "already joined";
    EXPECT_TRUE(M::CanConnect(table2, graph)) << "one partner is allowed";
    CComPtr<IAnnotation4Base> c2 = Join(equation, graph);
    EXPECT_FALSE(M::CanConnect(table2, graph)) << "two partners are not";
}

// An end point that hosts no controller is not held back, as the other tests show. Once
// hostsController is set, a controller must be present and must allow connecting, and this is
// asked of both ends.
TEST(Connections, MathControllersMustAllowConnecting)
{
    CComPtr<IAnnotation4Base> table = NewEndPoint(ANNOTATION_GRAPHTABLE);
    CComPtr<IAnnotation4Base> graph = NewEndPoint(ANNOTATION_GRAPH2D);
    CFakeEndPoint* host = As<CFakeEndPoint>(graph);
    host->hostsController = true;
    EXPECT_FALSE(M::CanConnect(table, graph)) << "host without a controller";
    host->controller.reset(new CFakeMathController(false));
    EXPECT_FALSE(M::CanConnect(table, graph));
    host->controller.reset(new CFakeMathController(true));
    EXPECT_TRUE(M::CanConnect(table, graph));

    // The graph still has its permitting controller from above, so the refusal can come from the
    // table alone.
    CFakeEndPoint* firstHost = As<CFakeEndPoint>(table);
    firstHost->hostsController = true;
    firstHost->controller.reset(new CFakeMathController(false));
    EXPECT_FALSE(M::CanConnect(table, graph)) << "the first host refuses";
}

// Separates three questions: whether an end point has a connection, whether two given objects are
// joined, and whether a group directly holds a connected end point. The graph answers yes to the
// first and no to the last, since it is not a group.
TEST(Connections, HasConnectionLooksOnlyAtTheDirectChildrenOfAGroup)
{
    CComPtr<IAnnotation4Base> table = NewEndPoint(ANNOTATION_GRAPHTABLE);
    CComPtr<IAnnotation4Base> graph = NewEndPoint(ANNOTATION_GRAPH2D);
    CComPtr<IAnnotation4Base> loose = NewEndPoint(ANNOTATION_GRAPH2D);
    CComPtr<IAnnotation4Base> connection = Join(table, graph);

    EXPECT_TRUE(M::IsConnected(graph));
    EXPECT_FALSE(M::IsConnected(loose));
    EXPECT_FALSE(M::IsConnected(connection)) << "a connection is no end point";
    EXPECT_TRUE(M::IsConnectedTo(graph, table));
    EXPECT_TRUE(M::IsConnectedTo(connection, table)) << "the ends of a connection";
    EXPECT_FALSE(M::IsConnectedTo(graph, loose));
    EXPECT_FALSE(M::HasConnection(graph)) << "a connected end point outside a group";

    CComPtr<IAnnotation4Base> group = Hold(new CFakeGroup());
    As<CFakeGroup>(group)->Add(loose);
    EXPECT_FALSE(M::HasConnection(group));
    // The group now holds one unconnected and one connected graph; a single connected child is
    // enough.
    As<CFakeGroup>(group)->Add(graph);
    EXPECT_TRUE(M::HasConnection(group));

    // A connected end point nested one level deeper does not count.
    CComPtr<IAnnotation4Base> outer = Hold(new CFakeGroup());
    As<CFakeGroup>(outer)->Add(group);
    EXPECT_FALSE(M::HasConnection(outer));
    EXPECT_FALSE(M::HasConnection(nullptr));
}

// The refused calls come first and share one connection with the good call, so its counter proves
// that none of them joined anything before failing.
TEST(Connections, ConnectWithAGivenConnectionJoinsOnlyOnce)
{
    CComPtr<IAnnotation4Base> table = NewEndPoint(ANNOTATION_GRAPHTABLE);
    CComPtr<IAnnotation4Base> graph = NewEndPoint(ANNOTATION_GRAPH2D);
    CComPtr<IAnnotation4Base> connection = Hold(new CFakeConnection());
    // Has the class of a connection but is built with ANNOTATION_SHAPE, so the refusal below
    // depends on the annotation type rather than on the C++ class.
    CComPtr<IAnnotation4Base> wrongKind = Hold(new CFakeConnection(ANNOTATION_SHAPE));
    CComPtr<IAnnotation4Base> plain = Hold(new CFakeAnnotation(nullptr));

    EXPECT_FALSE(M::Connect(wrongKind, table, graph));
    EXPECT_FALSE(M::Connect(connection, table, plain));
    EXPECT_FALSE(M::Connect(plain, table, graph));
    EXPECT_EQ(As<CFakeConnection>(connection)->connects, 0);

    EXPECT_TRUE(M::Connect(connection, table, graph));
    EXPECT_TRUE(M::IsConnectedTo(table, graph));
    CComPtr<IAnnotation4Base> second = Hold(new CFakeConnection());
    EXPECT_FALSE(M::Connect(second, graph, table)) << "joined the other way round already";
    EXPECT_EQ(As<CFakeConnection>(second)->connects, 0);
}

// The overload with two arguments has to obtain the connection itself. It must fail when an end is
// unsuitable and also when no connection object can be made, and in the second case leave the ends
// unjoined.
TEST(Connections, ANewConnectionNeedsAConnectionKind)
{
    CComPtr<IAnnotation4Base> table = NewEndPoint(ANNOTATION_GRAPHTABLE);
    CComPtr<IAnnotation4Base> graph = NewEndPoint(ANNOTATION_GRAPH2D);
    CComPtr<IAnnotation4Base> plain = Hold(new CFakeAnnotation(nullptr));
    EXPECT_FALSE(M::Connect(plain, graph));
    // The factory makes no connection objects, so there is nothing to join.
    EXPECT_FALSE(M::Connect(table, graph));
    EXPECT_FALSE(M::IsConnected(table));
}

// A pair that is not joined, or a partner that is no end point, gives a null result. On success
// the caller receives the same connection object, which outlives the join.
TEST(Connections, DisconnectHandsBackTheUnjoinedConnection)
{
    CComPtr<IAnnotation4Base> table = NewEndPoint(ANNOTATION_GRAPHTABLE);
    CComPtr<IAnnotation4Base> graph = NewEndPoint(ANNOTATION_GRAPH2D);
    CComPtr<IAnnotation4Base> other = NewEndPoint(ANNOTATION_EQUATION);
    CComPtr<IAnnotation4Base> plain = Hold(new CFakeAnnotation(nullptr));
    CComPtr<IAnnotation4Base> connection = Join(table, graph);

    EXPECT_FALSE(M::Disconnect(table, other));
    EXPECT_FALSE(M::Disconnect(table, plain));
    // The arguments are the reverse of the order used for joining, so the lookup must work from
    // either end. The connection is told to disconnect once, not once per end.
    CComPtr<IAnnotation4Base> removed = M::Disconnect(graph, table);
    EXPECT_EQ(removed, connection.p);
    EXPECT_EQ(As<CFakeConnection>(connection)->disconnects, 1);
    EXPECT_FALSE(M::IsConnected(table));
    EXPECT_FALSE(M::IsConnected(graph));
}

// Breaking the graph's joins must also free its partners. The steps reuse the same three end
// points, so each new pair of joins relies on the step before having undone the last.
TEST(Connections, DisconnectAllAndMoveConnections)
{
    CComPtr<IAnnotation4Base> graph = NewEndPoint(ANNOTATION_GRAPH2D);
    CComPtr<IAnnotation4Base> table = NewEndPoint(ANNOTATION_GRAPHTABLE);
    CComPtr<IAnnotation4Base> equation = NewEndPoint(ANNOTATION_EQUATION);
    CComPtr<IAnnotation4Base> c1 = Join(table, graph);
    CComPtr<IAnnotation4Base> c2 = Join(graph, equation);

    CAnnotationArray connections;
    M::DisconnectAll(graph, connections);
    ASSERT_EQ(connections.GetCount(), 2u);
    EXPECT_TRUE(Contains(connections, c1) && Contains(connections, c2));
    EXPECT_FALSE(M::IsConnected(graph) || M::IsConnected(table) || M::IsConnected(equation));

    // A connection disconnects itself and leaves the list alone.
    CComPtr<IAnnotation4Base> c3 = Join(table, graph);
    CAnnotationArray untouched;
    // Here the argument is a connection, not an end point. The caller already holds it, so it is
    // not reported through the list.
    M::DisconnectAll(c3, untouched);
    EXPECT_EQ(untouched.GetCount(), 0u);
    EXPECT_EQ(As<CFakeConnection>(c3)->disconnects, 1);

    // Moving: the other ends are collected and the connections broken.
    CComPtr<IAnnotation4Base> c4 = Join(table, graph);
    CComPtr<IAnnotation4Base> c5 = Join(graph, equation);
    CAnnotationArray ends;
    M::MoveConnections(graph, nullptr, ends);
    // ASSERT stops the test on a wrong count, so the indexing below cannot run past the end of the
    // list. The expected order is that of the joins: table through c4, then equation through c5.
    ASSERT_EQ(ends.GetCount(), 2u);
    EXPECT_EQ(ends[0], table.p);
    EXPECT_EQ(ends[1], equation.p);
    EXPECT_FALSE(M::IsConnected(graph));
    CAnnotationArray none;
    // A connection has no partners of its own to move, so no ends are collected for it.
    M::MoveConnections(c4, nullptr, none);
    EXPECT_EQ(none.GetCount(), 0u);
}

// The replacement starts out joined to the equation but not to the table, which covers both a
// partner whose connection exists and one whose connection would have to be created.
TEST(Connections, PropagateGivesTheReplacementTheOldPartnersAndRenamesTheirData)
{
    CComPtr<IAnnotation4Base> oldGraph = NewEndPoint(ANNOTATION_GRAPH2D);
    CComPtr<IAnnotation4Base> newGraph = NewEndPoint(ANNOTATION_GRAPH2D);
    CComPtr<IAnnotation4Base> table = NewEndPoint(ANNOTATION_GRAPHTABLE);
    CComPtr<IAnnotation4Base> equation = NewEndPoint(ANNOTATION_EQUATION);
    CComPtr<IAnnotation4Base> oldToTable = Join(table, oldGraph);
    CComPtr<IAnnotation4Base> oldToEquation = Join(oldGraph, equation);
    CComPtr<IAnnotation4Base> newToEquation = Join(newGraph, equation);

    CAnnotationArray oldConnections, newConnections;
    M::PropagateConnections(oldGraph, newGraph, oldConnections, newConnections);
    ASSERT_EQ(oldConnections.GetCount(), 2u);
    // Old connections are listed in the order in which they were joined.
    EXPECT_EQ(oldConnections[0], oldToTable.p);
    EXPECT_EQ(oldConnections[1], oldToEquation.p);
    // The table's new connection cannot be made here; the equation's exists.
    ASSERT_EQ(newConnections.GetCount(), 1u);
    EXPECT_EQ(newConnections[0], newToEquation.p);
    // A pair reads old name, then new name. Both partners are expected to record it exactly once,
    // the table too, although its new connection could not be made: renaming does not depend on
    // that.
    const GuidPair rename(Str(GuidOf(oldGraph)), Str(GuidOf(newGraph)));
    EXPECT_EQ(As<CFakeEndPoint>(table)->renamed, std::vector<GuidPair>{rename});
    EXPECT_EQ(As<CFakeEndPoint>(equation)->renamed, std::vector<GuidPair>{rename});

    // Nothing happens for an old object without connections.
    CComPtr<IAnnotation4Base> lonely = NewEndPoint(ANNOTATION_GRAPH2D);
    CAnnotationArray a, b;
    M::PropagateConnections(lonely, newGraph, a, b);
    M::PropagateConnections(oldGraph, nullptr, a, b);
    // The counts are unsigned and cannot cancel out, so a zero sum means that neither call added
    // to either list.
    EXPECT_EQ(a.GetCount() + b.GetCount(), 0u);
}

// One graph with two partners serves for the whole test. Where a function accepts both end points
// and connections, it is tried with each, and with a plain annotation that is neither.
TEST(Connections, QueriesAndDataAreForwardedToTheRightInterface)
{
    CComPtr<IAnnotation4Base> graph = NewEndPoint(ANNOTATION_GRAPH2D);
    CComPtr<IAnnotation4Base> table = NewEndPoint(ANNOTATION_GRAPHTABLE);
    CComPtr<IAnnotation4Base> equation = NewEndPoint(ANNOTATION_EQUATION);
    CComPtr<IAnnotation4Base> plain = Hold(new CFakeAnnotation(nullptr));
    CComPtr<IAnnotation4Base> c1 = Join(table, graph);
    CComPtr<IAnnotation4Base> c2 = Join(graph, equation);

    CAnnotationArray connections, ends, connectionEnds, nothing;
    M::GetConnections(graph, connections);
    EXPECT_EQ(connections.GetCount(), 2u);
    M::GetEndPoints(graph, ends, false);
    EXPECT_EQ(ends.GetCount(), 2u);
    // For an end point the result is its partners, here the table and the equation; for a
    // connection it is the two objects it joins.
    M::GetEndPoints(c1, connectionEnds, false);
    EXPECT_EQ(connectionEnds.GetCount(), 2u);
    M::GetConnections(plain, nothing);
    M::GetEndPoints(plain, nothing, false);
    EXPECT_EQ(nothing.GetCount(), 0u);

    // The starting values tell an untouched string from a cleared one. The graph is no connection,
    // so g1 keeps its text; c1 has no stored GUIDs, so the successful call overwrites both with
    // empty strings.
    CAtlString g1(L"x"), g2(L"y");
    EXPECT_FALSE(M::GetConnectionGuids(graph, g1, g2));
    EXPECT_EQ(Str(g1), "x");
    EXPECT_TRUE(M::GetConnectionGuids(c1, g1, g2));
    EXPECT_TRUE(g1.IsEmpty() && g2.IsEmpty());

    M::EnableConnection(c1);
    EXPECT_TRUE(As<CFakeConnection>(c1)->enabled);
    M::DisableConnection(c1, true);
    EXPECT_FALSE(As<CFakeConnection>(c1)->enabled);
    EXPECT_TRUE(As<CFakeConnection>(c1)->lastNotify);
    // An object that is not a connection must be tolerated; the check is that the call returns.
    M::EnableConnection(plain);

    // The graph takes what its partners offer; the table offers nothing.
    boost::shared_ptr<IMathDataSet> data(new CFakeDataSet(CAtlString(L"source")));
    As<CFakeEndPoint>(equation)->offered = data;
    // Two partners are asked but one data set arrives, because an empty offer is not passed on.
    // The partner is told who is asking, which is why the table records the graph.
    M::GetDataFromConnections(graph);
    CFakeEndPoint* graphEnd = As<CFakeEndPoint>(graph);
    ASSERT_EQ(graphEnd->received.size(), 1u);
    EXPECT_EQ(graphEnd->received[0], data);
    EXPECT_FALSE(graphEnd->lastSetDataFlag);
    EXPECT_EQ(As<CFakeEndPoint>(table)->dataAskedFor, std::vector<IAnnotation4Base*>{graph.p});

    M::SetDataOnEndPoint(graph, data, true);
    EXPECT_TRUE(graphEnd->lastSetDataFlag);
    M::DistributeDataToConnections(graph, true);
    EXPECT_EQ(graphEnd->sent, std::vector<bool>{true});

    // Equations offer nothing through GetDataFromEndPoint.
    boost::shared_ptr<IMathDataSet> out;
    // The equation still offers the data set from above, so the empty result comes from what it is
    // and not from a lack of data.
    M::GetDataFromEndPoint(equation, out);
    EXPECT_FALSE(out);
    graphEnd->offered = data;
    M::GetDataFromEndPoint(graph, out);
    EXPECT_EQ(out, data);
    // Asked directly and not on behalf of a partner, the end point gets null as the asking object.
    EXPECT_EQ(graphEnd->dataAskedFor.back(), nullptr);
}

// A connection is joined and enabled when both of its stored GUIDs match loaded GUIDs in the list.
// With one end found it stays unjoined and disabled.
TEST(Connections, FixUpJoinsConnectionsWhoseEndsWereReadBackTogether)
{
    CComPtr<IAnnotation4Base> table = NewEndPoint(ANNOTATION_GRAPHTABLE, L"annotation.T");
    CComPtr<IAnnotation4Base> graph = NewGraph(L"annotation.G");
    CComPtr<IAnnotation4Base> joined = Hold(new CFakeConnection());
    As<CFakeConnection>(joined)->SetStoredGuids(L"annotation.T", L"annotation.G");
    CComPtr<IAnnotation4Base> halfCopied = Hold(new CFakeConnection());
    As<CFakeConnection>(halfCopied)->SetStoredGuids(L"annotation.T", L"annotation.elsewhere");
    // Loaded GUIDs compare exactly.
    CComPtr<IAnnotation4Base> caseOnly = Hold(new CFakeConnection());
    As<CFakeConnection>(caseOnly)->SetStoredGuids(L"annotation.t", L"annotation.G");

    CAnnotationArray objects;
    // The first connection stands before its two ends, so matching must not depend on the ends
    // having been passed already.
    for (IAnnotation4Base* object : {joined.p, table.p, halfCopied.p, graph.p, caseOnly.p})
        objects.Add(object);
    M::FixUpConnections(objects);

    EXPECT_TRUE(M::IsConnectedTo(table, graph));
    EXPECT_TRUE(As<CFakeConnection>(joined)->enabled);
    EXPECT_EQ(As<CFakeConnection>(halfCopied)->connects, 0);
    EXPECT_FALSE(As<CFakeConnection>(halfCopied)->enabled);
    EXPECT_EQ(As<CFakeConnection>(caseOnly)->connects, 0);
    // The graph is assessed once per connection that found it.
    EXPECT_EQ(As<CFakeGraph>(graph)->assessments, 2);

    // Joined already: not joined a second time.
    CComPtr<IAnnotation4Base> duplicate = Hold(new CFakeConnection());
    // Names the same pair in reverse order, so the check for an existing join must ignore
    // direction. The graph keeps its single connection from the first call.
    As<CFakeConnection>(duplicate)->SetStoredGuids(L"annotation.G", L"annotation.T");
    CAnnotationArray again;
    for (IAnnotation4Base* object : {table.p, graph.p, duplicate.p})
        again.Add(object);
    M::FixUpConnections(again);
    EXPECT_EQ(As<CFakeConnection>(duplicate)->connects, 0);
    EXPECT_EQ(As<CFakeEndPoint>(graph)->ConnectionCount(), 1u);
}

// Data refers to its source by GUID, and the loaded name is out of date once an object has a
// current one. Each end is told to replace its partner's loaded GUID with the partner's current
// GUID.
TEST(Connections, RegenerateRenamesDataSourcesToTheCurrentGuids)
{
    CComPtr<IAnnotation4Base> table = NewEndPoint(ANNOTATION_GRAPHTABLE, L"annotation.T");
    CComPtr<IAnnotation4Base> graph = NewGraph(L"annotation.G");
    CComPtr<IAnnotation4Base> otherGraph = NewGraph();
    CComPtr<IAnnotation4Base> connection = Hold(new CFakeConnection());
    As<CFakeConnection>(connection)->SetStoredGuids(L"annotation.T", L"annotation.G");

    CAnnotationArray objects;
    for (IAnnotation4Base* object : {connection.p, table.p, graph.p, otherGraph.p})
        objects.Add(object);
    M::RegenerateDataConnections(objects);

    EXPECT_EQ(As<CFakeEndPoint>(table)->renamed, std::vector<GuidPair>{GuidPair("annotation.G", Str(GuidOf(graph)))});
    EXPECT_EQ(As<CFakeEndPoint>(graph)->renamed, std::vector<GuidPair>{GuidPair("annotation.T", Str(GuidOf(table)))});
    // The graph is counted once through the connection and once as a member of the list, 1 + 1 =
    // 2. The other graph has no connection, so it is counted for the list alone.
    EXPECT_EQ(As<CFakeGraph>(graph)->assessments, 2) << "remembered, then as a graph of the list";
    EXPECT_EQ(As<CFakeGraph>(otherGraph)->assessments, 1);
    EXPECT_EQ(As<CFakeConnection>(connection)->connects, 0) << "regenerating joins nothing";
}

// The graph stores its labels by position and its children as a list, both as loaded GUIDs.
// Entries that match nothing in the list of objects are skipped without stopping the rest.
TEST(Connections, FixUpParentAssociationsRestoresLabelsAndChildrenButNotLabelsAsChildren)
{
    CComPtr<IAnnotation4Base> graph = NewGraph(L"annotation.G");
    CComPtr<IAnnotation4Base> label = Hold(new CFakeEndPoint(ANNOTATION_TEXT));
    As<CFakeEndPoint>(label)->SetLoadedGUID(L"annotation.L");
    CComPtr<IAnnotation4Base> child = Hold(new CFakeEndPoint(ANNOTATION_SHAPE));
    As<CFakeEndPoint>(child)->SetLoadedGUID(L"annotation.K");
    CFakeGraph* g = As<CFakeGraph>(graph);
    g->labelGuids[LABEL_XAXIS] = L"annotation.L";
    g->labelGuids[LABEL_YAXIS] = L"annotation.missing";
    // Three entries lead to one child: L is already the label of the x axis, the second matches no
    // object, and K is restored although it comes after both.
    g->childGuids = {L"annotation.L", L"annotation.unknown", L"annotation.K"};

    CAnnotationArray objects;
    for (IAnnotation4Base* object : {label.p, graph.p, child.p})
        objects.Add(object);
    M::FixUpParentAssociations(objects);

    ASSERT_EQ(g->labels.size(), 1u);
    EXPECT_EQ(g->labels[0].first, label.p);
    EXPECT_EQ(g->labels[0].second, LABEL_XAXIS);
    ASSERT_EQ(g->children.size(), 1u);
    EXPECT_EQ(g->children[0], child.p);
}

// Mirroring reflects the child's centre in the parent's centre and keeps its size. Here x goes
// from 60 to 2 * 100 - 60 = 140, and with half the width of 20 taken off, the left edge lands at
// 130.
TEST(ParentPlacement, MirroredParentMirrorsTheChildOnce)
{
    CComPtr<IAnnotation4Base> parent = Hold(new CFakeAnnotation(nullptr));
    CComPtr<IAnnotation4Base> child = Hold(new CFakeAnnotation(nullptr));
    AsFake(parent)->SetBounds(RectF(50, 0, 100, 100));  // centre (100, 50)
    AsFake(child)->SetBounds(RectF(50, 30, 20, 10));    // centre (60, 35)
    AsFake(parent)->SetFlips(true, false);

    CAtlArray<CBoolProp> changes;
    // Starting from -1 shows that both angles are written even when nothing is rotated.
    float oldRotation = -1, newRotation = -1;
    RectF rect;
    M::PositionRelativeToParent(parent, child, changes, oldRotation, newRotation, rect);
    EXPECT_FLOAT_EQ(AsFake(child)->Bounds().X, 130.0f) << "moved 80 to the right";
    EXPECT_FLOAT_EQ(AsFake(child)->Bounds().Y, 30.0f);
    EXPECT_TRUE(AsFake(child)->FlipHorizontal());
    EXPECT_FALSE(AsFake(child)->FlipVertical());
    // The list reports a flip that was changed together with its new value. The vertical flip
    // already agreed with the parent and is not listed.
    ASSERT_EQ(changes.GetCount(), 1u);
    EXPECT_EQ(changes[0].m_propertyID, PROPID_FLIPHORIZONTAL);
    EXPECT_TRUE(changes[0].m_value);
    EXPECT_FLOAT_EQ(rect.X, 130.0f);
    EXPECT_FLOAT_EQ(oldRotation, 0.0f);
    EXPECT_FLOAT_EQ(newRotation, 0.0f);

    // The child's flip now matches the parent's, and that match is what keeps it from being
    // mirrored back. The list is neither cleared nor extended.
    M::PositionRelativeToParent(parent, child, changes, oldRotation, newRotation, rect);
    EXPECT_FLOAT_EQ(AsFake(child)->Bounds().X, 130.0f) << "a second call changes nothing";
    EXPECT_EQ(changes.GetCount(), 1u);

    // Vertically: parent centre y 50, child centre y 35 -> 30 down.
    AsFake(parent)->SetFlips(false, true);
    // The centre goes from 35 to 2 * 50 - 35 = 65, and with half the height of 10 taken off, the
    // top edge is 60. This overload is for callers that do not need the reported values.
    M::PositionRelativeToParent(parent, child);
    EXPECT_FLOAT_EQ(AsFake(child)->Bounds().Y, 60.0f);
    EXPECT_TRUE(AsFake(child)->FlipVertical());

    // A null parent or a null child must be accepted without a crash.
    M::PositionRelativeToParent(nullptr, child);
    M::UnpositionRelativeToParent(parent, nullptr);
}

// The child's own angle grows by the parent's, 10 + 90 = 100, while its centre travels round the
// parent's centre. Undoing the placement must restore both.
TEST(ParentPlacement, RotationOfTheParentTurnsTheChildAboutTheParentCentre)
{
    CComPtr<IAnnotation4Base> parent = Hold(new CFakeAnnotation(nullptr));
    CComPtr<IAnnotation4Base> child = Hold(new CFakeAnnotation(nullptr));
    AsFake(parent)->SetBounds(RectF(0, 0, 200, 200));  // centre (100, 100)
    AsFake(child)->SetBounds(RectF(140, 90, 20, 20));   // centre (150, 100)
    AsFake(parent)->SetRotation(90.0f);
    AsFake(child)->SetRotation(10.0f);

    CAtlArray<CBoolProp> changes;
    float oldRotation = 0, newRotation = 0;
    RectF rect;
    M::PositionRelativeToParent(parent, child, changes, oldRotation, newRotation, rect);
    EXPECT_FLOAT_EQ(oldRotation, 10.0f);
    EXPECT_FLOAT_EQ(newRotation, 100.0f);
    EXPECT_FLOAT_EQ(rect.X, 140.0f) << "the position before turning";
    // The offset from the parent's centre is (50, 0). With y pointing down, a clockwise quarter
    // turn makes it (0, 50), so the centre comes to (100, 150). The tolerance allows for rounding
    // in the rotation.
    PointF centre = M::GetAnnotationCenter(child);
    EXPECT_NEAR(centre.X, 100.0f, 0.01f);
    EXPECT_NEAR(centre.Y, 150.0f, 0.01f) << "clockwise on screen";

    // Turns back by the parent's 90 degrees: the offset becomes (50, 0) again and the angle 100 -
    // 90 = 10. The parent must still have the rotation it had when the child was placed.
    M::UnpositionRelativeToParent(parent, child);
    centre = M::GetAnnotationCenter(child);
    EXPECT_NEAR(centre.X, 150.0f, 0.01f);
    EXPECT_NEAR(centre.Y, 100.0f, 0.01f);
    EXPECT_NEAR(AsFake(child)->get_Rotation(), 10.0f, 0.01f);
}

// Despite its name, the function asks whether the second object is the parent of the first. Two
// siblings with a common parent give false, and so do swapped arguments and a null on either side.
TEST(ParentPlacement, HasSameParentComparesTheChildsParent)
{
    CComPtr<IAnnotation4Base> parent = Hold(new CFakeAnnotation(nullptr));
    CComPtr<IAnnotation4Base> child = Hold(new CFakeAnnotation(nullptr));
    CComPtr<IAnnotation4Base> sibling = Hold(new CFakeAnnotation(nullptr));
    child->SetAnnotationParent(parent);
    sibling->SetAnnotationParent(parent);
    EXPECT_TRUE(M::HasSameParent(child, parent));
    EXPECT_FALSE(M::HasSameParent(child, sibling));
    EXPECT_FALSE(M::HasSameParent(parent, child));
    EXPECT_FALSE(M::HasSameParent(nullptr, parent));
    EXPECT_FALSE(M::HasSameParent(child, nullptr));
    // Clears both parent links while the three objects are still alive, so none is left when the
    // local pointers release them.
    child->SetAnnotationParent(CComPtr<IAnnotation4Base>());
    sibling->SetAnnotationParent(CComPtr<IAnnotation4Base>());
}
