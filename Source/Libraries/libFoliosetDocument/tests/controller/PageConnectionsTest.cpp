/*
 * Checks what becomes of joined objects and their connections when they enter a page, leave it,
 * are replaced, selected or brought back by undo. Two fakes stand for the two sides: CJointObject
 * points to its two ends, each CEndObject lists its joints, and the controller reaches both
 * through QueryInterface. The fakes count or keep the calls they receive, such as Enable, Disable,
 * SendData and SetData, and the tests read those fields. The pointers between the fakes hold no
 * references, so a CComPtr or the page has to keep both sides alive while they are joined.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationAddedBit.h"
#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "IAnnotationConnection.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"

namespace {

// An object that other objects can be joined to.
class CEndObject : public CPageObject, public IAnnotationConnectionEndPoint
{
public:
    explicit CEndObject(ANNOTATION_TYPE type) : CPageObject(type) {}

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        // The interface is a second base class, so the cast has to adjust the address; a plain
        // this would give the caller the wrong part of the object. As COM requires, the caller
        // receives a counted reference and must release it.
        if (riid == UUID_IAnnotationConnectionEndPoint) {
            *ppvObject = static_cast<IAnnotationConnectionEndPoint*>(this);
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, ppvObject);
    }
    // Serves calls arriving through either base, so that both interfaces share the one count kept
    // by CPageObject.
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }

    void Connect(IAnnotationConnection* connection) override { joints.push_back(connection); }
    void Disconnect(IAnnotationConnection* connection) override
    {
        // Takes out every entry for this connection; one that was not listed leaves the list as it
        // was.
        joints.erase(std::remove(joints.begin(), joints.end(), connection), joints.end());
    }
    CComPtr<IAnnotation4Base> GetConnection(IAnnotation4Base*, bool) override { return {}; }
    bool IsConnectedTo(IAnnotation4Base*, bool) override { return false; }
    bool IsConnected() override { return !joints.empty(); }
    // Defined further down, because the body needs the complete CJointObject.
    void GetEndPoints(CAnnotationArray& objects, bool all) override;
    void GetConnections(CAnnotationArray& connections, bool) override;
    void SetDataGuid(const CAtlString&, const CAtlString&) override {}
    boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base*, bool) override { return {}; }
    // Stays null until the end is sent data, which lets a test tell a graph that received an empty
    // data set from an end that received nothing.
    void SetData(const boost::shared_ptr<IMathDataSet>& data, bool) override { received = data; }
    void IsCreating(bool) override {}
    void GetPosition(CFloatBox&) override {}
    void UpdatePosition(const CFloatBox&) override {}
    bool GetData(IAnnotation4Base*, const IMathDataSet::Range&, const IMathDataSet::Range&) override { return false; }
    bool UpdateMyData(IAnnotation4Base*, const IMathDataSet::Range&, const IMathDataSet::Range&) override
    {
        return false;
    }
    void SendData(bool) override { ++sent; }

    // Kept in the order of joining, without references. Lookups return the connections in this
    // order, and the removal test relies on it.
    std::vector<IAnnotationConnection*> joints;
    boost::shared_ptr<IMathDataSet> received;
    int sent = 0;
};

// The connection object joining two end objects.
class CJointObject : public CPageObject, public IAnnotationConnection
{
public:
    CJointObject() : CPageObject(ANNOTATION_CONNECTION) {}

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        // Same scheme as in CEndObject: the adjusted pointer carries a new reference, and other
        // interfaces are left to the base.
        if (riid == UUID_IAnnotationConnection) {
            *ppvObject = static_cast<IAnnotationConnection*>(this);
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, ppvObject);
    }
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }

    void Connect(IAnnotation4Base*, IAnnotation4Base*) override {}
    void Connect(IAnnotation4Base*, const CAtlString&, IAnnotation4Base*, const CAtlString&) override {}
    // Records the ends and enters the joint with both, so that it can be found from either side.
    // The Connect overrides above do nothing, so this is the only way to join the fakes.
    void Join(CEndObject* a, CEndObject* b)
    {
        first = a;
        second = b;
        a->Connect(this);
        b->Connect(this);
    }
    void Enable() override { ++enabled; }
    void Disable(bool) override { ++disabled; }
    void Disconnect() override {}
    void GetEndPoints(CAnnotationArray& objects, bool) override
    {
        // Both ends must be set by Join before this is called. The cast names the base the array
        // expects, and CComPtr then takes its own reference.
        objects.Add(CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(first)));
        objects.Add(CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(second)));
    }
    bool IsEnabled() override { return false; }
    CComPtr<IAnnotation4Base> GetEndPoint(IAnnotation4Base*) override { return {}; }
    CComPtr<IAnnotation4Base> GetEndPoint(IAnnotationConnectionEndPoint*) override { return {}; }
    CAtlString GetConnectionGuid() override { return CAtlString(); }
    void UpdatePosition(IAnnotationConnectionEndPoint*, const CFloatBox&) override {}
    boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base*, bool) override { return {}; }
    bool GetData(IAnnotation4Base*, const IMathDataSet::Range&, const IMathDataSet::Range&) override { return false; }
    void SetData(IAnnotationConnectionEndPoint*, const boost::shared_ptr<IMathDataSet>&) override {}
    void GetGuids(CAtlString&, CAtlString&) override {}

    CEndObject* first = nullptr;
    CEndObject* second = nullptr;
    int enabled = 0;
    int disabled = 0;
};

// Crosses from the interface to the fake that implements it and gives null for another
// implementation. The callers below use the result unchecked, so a CEndObject may be joined only
// through CJointObject.
CJointObject* JointOf(IAnnotationConnection* joint)
{
    return dynamic_cast<CJointObject*>(joint);
}

// Gives the far end of each joint. With a joined to b and c, asking a gives b and c, and asking b
// gives a.
void CEndObject::GetEndPoints(CAnnotationArray& objects, bool)
{
    for (IAnnotationConnection* joint : joints) {
        CJointObject* j = JointOf(joint);
        CEndObject* other = j->first == this ? j->second : j->first;
        objects.Add(CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(other)));
    }
}

// Gives the joints themselves as page objects, in joining order, so that the controller can take
// them off the page by id.
void CEndObject::GetConnections(CAnnotationArray& connections, bool)
{
    for (IAnnotationConnection* joint : joints)
        connections.Add(CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(JointOf(joint))));
}

// A page whose objects can be joined, recording deletions and repaints.
class PageConnectionsTest : public ::testing::Test
{
protected:
    PageConnectionsTest()
    {
        EnsureDocumentTestEnvironment();
        CFoliosetNotifier* notifier = document.GetNotifier();
        notifier->AnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, ULONG, bool undoable, const POINTER_ID&, bool) {
                // Only deletions that can be undone are kept, in the order they are told.
                if (undoable)
                    deleted.push_back(id);
            },
            ListenerPriority::Normal);
    }

    CComPtr<CEndObject> End(ANNOTATION_TYPE type)
    {
        CComPtr<CEndObject> object;
        // Attach takes over the reference the new object starts with; assigning the raw pointer
        // would add another that nobody releases.
        object.Attach(new CEndObject(type));
        Place(object);
        return object;
    }

    // The ends are told of the joint before it is placed, because entering the page enables the
    // connection and makes the equation send its data. With place set to false, the ends are
    // joined but the connection is not on the page.
    CComPtr<CJointObject> Join(CEndObject* a, CEndObject* b, bool place = true)
    {
        CComPtr<CJointObject> joint;
        joint.Attach(new CJointObject());
        joint->Join(a, b);
        if (place)
            Place(joint);
        return joint;
    }

    ANNOTATION_ID Place(IAnnotation4Base* object)
    {
        // The object has to be in the master list first, since the foreground takes an id and not
        // a pointer.
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    CNotePageSelection& Mine()
    {
        // The reference outlives the temporary shared pointer because the controller keeps the set
        // it made for pointer 1.
        return *boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetPageSelection(1));
    }

    // The order of these three matters: the model takes the document's address and the controller
    // takes both, and members are built in the order they are declared.
    CTestDocument document;
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(&document, L"page0.svg", L"Page 1")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(&document, model)};
    std::vector<ANNOTATION_ID> deleted;
};

TEST_F(PageConnectionsTest, AConnectionEnteringThePageIsEnabledAndTheEquationSendsItsData)
{
    CComPtr<CEndObject> graph = End(ANNOTATION_GRAPH2D), equation = End(ANNOTATION_EQUATION);
    CComPtr<CJointObject> joint = Join(graph, equation);
    // Enabled exactly once on entering, and of the two ends only the equation sends.
    EXPECT_EQ(joint->enabled, 1);
    EXPECT_EQ(equation->sent, 1);
    EXPECT_EQ(graph->sent, 0);
}

TEST_F(PageConnectionsTest, RemovingAJoinedObjectTakesItsConnectionsOffFirst)
{
    CComPtr<CEndObject> a = End(ANNOTATION_GRAPHTABLE), b = End(ANNOTATION_GRAPH2D), c = End(ANNOTATION_GRAPH2D);
    CComPtr<CJointObject> ab = Join(a, b), ac = Join(a, c);
    deleted.clear();

    controller->RemoveFromForeground(IdOf(a), POINTER_ID(-1));

    // Both connections are told before the object itself. Undo runs backwards, so the object is on
    // the page again by the time its connections return. The far ends stay where they are.
    EXPECT_EQ(deleted, (std::vector<ANNOTATION_ID>{IdOf(ab), IdOf(ac), IdOf(a)}));
    EXPECT_FALSE(model->IsInForegroundList(IdOf(ab)));
    EXPECT_TRUE(model->IsInForegroundList(IdOf(b)));
}

TEST_F(PageConnectionsTest, RemovingTheConnectionFromAnEquationLeavesTheGraphAnEmptyDataSetNamingIt)
{
    CComPtr<CEndObject> graph = End(ANNOTATION_GRAPH2D), equation = End(ANNOTATION_EQUATION);
    // Set before the removal, because the data set left with the graph has to carry this guid.
    equation->PutProperty(CStringProp(PROPID_GUID, CAtlString(L"eq-guid")));
    CComPtr<CJointObject> joint = Join(equation, graph);

    controller->RemoveFromForeground(IdOf(joint), POINTER_ID(-1));

    EXPECT_EQ(joint->disabled, 1);
    // The graph end gets a new data set naming the equation, while the equation end is sent
    // nothing.
    ASSERT_TRUE(graph->received);
    EXPECT_EQ(Narrow(graph->received->GetConnectionGuid()), "eq-guid");
    EXPECT_FALSE(equation->received);
}

TEST_F(PageConnectionsTest, ReplacingAnObjectWithoutCarryingConnectionsTakesThemOff)
{
    CComPtr<CEndObject> a = End(ANNOTATION_GRAPHTABLE), b = End(ANNOTATION_GRAPH2D);
    CComPtr<CJointObject> joint = Join(a, b);
    CComPtr<CPageObject> copy = MakeObject(ANNOTATION_GRAPHTABLE);
    const ANNOTATION_ID copyId = controller->AddToMasterList(copy, true);

    // With the flag false the connections are not carried over to the copy, so the joint leaves
    // the page along with a.
    EXPECT_EQ(controller->ReplaceAnnotation(IdOf(a), copyId, -1, false, POINTER_ID(-1)), S_OK);

    EXPECT_FALSE(model->IsInForegroundList(IdOf(joint)));
    EXPECT_TRUE(model->IsInForegroundList(copyId));
    EXPECT_FALSE(model->IsInForegroundList(IdOf(a)));
}

TEST_F(PageConnectionsTest, ReplacingAnObjectOnAGraphPutsTheNewOneInItsPlace)
{
    CComPtr<CEndObject> graph = End(ANNOTATION_GRAPH2D);
    CComPtr<CPageObject> label = MakeObject(ANNOTATION_TEXT), above = MakeObject(ANNOTATION_SHAPE);
    const ANNOTATION_ID labelId = Place(label);
    // A neighbour above the label: were the replacement put on top instead of in the label's
    // place, it would follow this object in the stack.
    Place(above);
    CComPtr<CPageObject> replacement = MakeObject(ANNOTATION_TEXT);
    const ANNOTATION_ID replacementId = controller->AddToMasterList(replacement, true);
    std::vector<std::string> replaced;
    document.GetNotifier()->AnnotationReplaced.addEventListener(
        [&replaced](PAGE_ID, ANNOTATION_ID from, ANNOTATION_ID to, ANNOTATION_ID parent, const POINTER_ID&) {
            replaced.push_back(std::to_string(from) + ">" + std::to_string(to) + " in " + std::to_string(parent));
        },
        ListenerPriority::Normal);

    // The graph's id is passed as the parent and has to come back in the event, while the stack
    // shows the new text right above the graph.
    EXPECT_EQ(controller->ReplaceAnnotation(labelId, replacementId, IdOf(graph), false, POINTER_ID(-1)), S_OK);

    EXPECT_EQ(StackOf(*model), (std::vector<ANNOTATION_ID>{IdOf(graph), replacementId, IdOf(above)}));
    EXPECT_EQ(replaced, (std::vector<std::string>{std::to_string(labelId) + ">" + std::to_string(replacementId) +
                                                  " in " + std::to_string(IdOf(graph))}));
}

TEST_F(PageConnectionsTest, SelectingTheSecondEndSelectsTheConnectionInTheSameSet)
{
    CComPtr<CEndObject> a = End(ANNOTATION_GRAPHTABLE), b = End(ANNOTATION_GRAPH2D), lone = End(ANNOTATION_GRAPH2D);
    CComPtr<CJointObject> joint = Join(a, b);

    const SELECTION_ID set = Mine().MarqueeSelectBegin();
    // With one end selected the connection stays out, so the selection holds half a connection and
    // cannot be grouped.
    Mine().AddSelection(IdOf(a), set);
    EXPECT_FALSE(Mine().IsSelected(IdOf(joint)));
    EXPECT_FALSE(Mine().WholeConnectionsInSelection());
    EXPECT_FALSE(Mine().CanGroup());
    EXPECT_TRUE(Mine().HasConnectionEndPoint());
    EXPECT_FALSE(Mine().HasConnection());

    Mine().AddSelection(IdOf(b), set);
    EXPECT_TRUE(Mine().IsSelected(IdOf(joint)));
    // The connection joins the set of its ends rather than getting one of its own.
    EXPECT_EQ(controller->FindSelectionSetID(IdOf(joint)), set);
    EXPECT_TRUE(Mine().HasConnection());
    EXPECT_TRUE(Mine().WholeConnectionsInSelection());
    Mine().MarqueeSelectEnd(set);

    Mine().UnselectAll(true);
    // An object without connections leaves none incomplete, so the selection counts as whole.
    Mine().AddSelection(IdOf(lone), -1);
    EXPECT_EQ(Mine().GetCount(), 1u);
    EXPECT_TRUE(Mine().WholeConnectionsInSelection());
}

TEST_F(PageConnectionsTest, ConnectAndDisconnectAskForTheirSelectionSizes)
{
    CComPtr<CEndObject> a = End(ANNOTATION_GRAPHTABLE), b = End(ANNOTATION_GRAPH2D), c = End(ANNOTATION_EQUATION);
    // Connecting needs exactly two selected objects: one is too few, two will do, and three are
    // too many.
    Mine().AddSelection(IdOf(a), -1);
    EXPECT_FALSE(Mine().CanConnect());
    EXPECT_FALSE(Mine().CanDisconnect());  // not joined
    Mine().AddSelection(IdOf(b), -1);
    EXPECT_TRUE(Mine().CanConnect());
    Mine().AddSelection(IdOf(c), -1);
    EXPECT_FALSE(Mine().CanConnect());

    CComPtr<CJointObject> joint = Join(a, b);
    Mine().UnselectAll(true);
    // Disconnecting is asked with a single object, now that it has a joint; the same object gave
    // false above, before joining.
    Mine().AddSelection(IdOf(a), -1);
    EXPECT_TRUE(Mine().CanDisconnect());
}

TEST_F(PageConnectionsTest, ADeletionTakesTheSelectedGraphsOffAndListsTheJoinedOnes)
{
    CComPtr<CEndObject> g1 = End(ANNOTATION_GRAPH2D), g2 = End(ANNOTATION_GRAPH2D), table = End(ANNOTATION_GRAPHTABLE);
    CComPtr<CEndObject> joined = End(ANNOTATION_GRAPH2D);
    CComPtr<CJointObject> joint = Join(table, joined, false);  // joined, not on the page
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(IdOf(g1));
    ids.Add(IdOf(g2));
    ids.Add(IdOf(table));
    Mine().AddSelection(ids, -1, false);

    CAtlArray<ANNOTATION_ID> listed;
    // The two selected graphs are taken off and listed. The graph joined to the selected table is
    // listed as well but stays on the page, so that only the table remains selected.
    Mine().HandleConnectedAnnotations(listed);

    EXPECT_EQ(Ids(listed), (std::vector<ANNOTATION_ID>{IdOf(g1), IdOf(g2), IdOf(joined)}));
    EXPECT_FALSE(model->IsInForegroundList(IdOf(g1)));
    EXPECT_FALSE(model->IsInForegroundList(IdOf(g2)));
    EXPECT_TRUE(model->IsInForegroundList(IdOf(joined)));
    EXPECT_EQ(Mine().GetCount(), 1u);
}

TEST_F(PageConnectionsTest, DisconnectingASelectedGraphLeavesNothingOfItSelected)
{
    CComPtr<CEndObject> graph = End(ANNOTATION_GRAPH2D), table = End(ANNOTATION_GRAPHTABLE);
    Mine().AddSelection(IdOf(graph), -1);
    CComPtr<IAnnotation4Base> g(static_cast<IAnnotation4Base*>(graph.p)), t(static_cast<IAnnotation4Base*>(table.p));
    Mine().DisconnectGraphFrom(t, g);  // not a graph: nothing
    EXPECT_TRUE(Mine().IsSelected(IdOf(graph)));
    // The graph comes first here; the call above with the two exchanged left the selection alone.
    Mine().DisconnectGraphFrom(g, t);
    EXPECT_EQ(Mine().GetCount(), 0u);
}

// Undone, a joined object taken off the page, or put in another's place,
// comes back where it stood, its connection too, each on its side of a
// ruler above them: the undo puts the object back first, then its
// connections, so the place each is announced with counts the connections
// off for the object and the object on for them.
TEST_F(PageConnectionsTest, AJoinedObjectTakenOffComesBackOnUndoWithItsConnectionInTheirPlaces)
{
    const struct {
        const char* route;
        bool exchanged;
    } cases[] = {{"taken off", false}, {"put in another's place", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        // Each route starts with an empty page; otherwise the stack compared below would still
        // hold the objects of the first one.
        model->EmptyModel();
        // Places objects at the tool boundary, below any ruler, whereas Place puts them on top.
        const auto ordinary = [this](IAnnotation4Base* object) {
            const ANNOTATION_ID id = controller->AddToMasterList(object, true);
            EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
            return id;
        };
        CComPtr<CEndObject> b, a;
        b.Attach(new CEndObject(ANNOTATION_GRAPH2D));
        a.Attach(new CEndObject(ANNOTATION_GRAPHTABLE));
        ordinary(b);
        ordinary(a);
        ordinary(Join(a, b, false));
        const ANNOTATION_ID ruler = Place(MakeObject(ANNOTATION_RULER));
        // From the bottom: b, a, their connection, the ruler.
        const std::vector<ANNOTATION_ID> before = StackOf(*model);

        // What the undo manager keeps of the change, in the order told.
        std::vector<std::function<std::unique_ptr<CUndoBit>()>> bits;
        CFoliosetNotifier* notifier = document.GetNotifier();
        const int deletedListener = notifier->AnnotationDeleted.addEventListener(
            [&](PAGE_ID, ANNOTATION_ID id, ULONG place, bool undoable, const POINTER_ID&, bool) {
                // A maker is stored rather than the undo bit, so that the bit is built only when
                // replayed. Id and place are copied, since the callback's parameters are gone by
                // then.
                if (undoable)
                    bits.push_back([=] {
                        return std::unique_ptr<CUndoBit>(new CAnnotationDeletedBit(&document, controller, id, place));
                    });
            },
            ListenerPriority::Normal);
        const int addedListener = notifier->AnnotationAdded.addEventListener(
            [&](PAGE_ID, ANNOTATION_ID id, ULONG place, bool undoable, const POINTER_ID&, bool) {
                if (undoable)
                    bits.push_back([=] {
                        return std::unique_ptr<CUndoBit>(new CAnnotationAddedBit(&document, controller, id, place));
                    });
            },
            ListenerPriority::Normal);
        if (c.exchanged) {
            // Here a leaves because a newly made table takes its place, so an addition is recorded
            // as well as the deletions.
            CAtlArray<ANNOTATION_ID> leaving;
            leaving.Add(IdOf(a));
            const ANNOTATION_ID made = controller->AddToMasterList(MakeObject(ANNOTATION_GRAPHTABLE), true);
            EXPECT_EQ(controller->AddToForegroundInPlaceOf(leaving, made, 1, POINTER_ID(-1)), S_OK);
        } else {
            controller->RemoveFromForeground(IdOf(a), POINTER_ID(-1));
        }
        // Both listeners come off before the replay, since undoing puts objects on and off the
        // page and could add entries to the list while the loop walks it.
        notifier->AnnotationDeleted.removeEventListener(deletedListener);
        notifier->AnnotationAdded.removeEventListener(addedListener);
        // Newest first. The test comes before the decrement, so with three entries i runs 2, 1, 0,
        // and an empty list is skipped without the unsigned index wrapping.
        for (size_t i = bits.size(); i-- > 0;)
            EXPECT_TRUE(bits[i]()->Undo());

        EXPECT_EQ(StackOf(*model), before);
        std::vector<ANNOTATION_ID> expected = before;
        // Adds a real shape to the page while building the expected stack: it belongs just before
        // the last entry, giving b, a, connection, shape, ruler. This shows that the boundary
        // below the ruler was restored along with the objects.
        expected.insert(expected.end() - 1, ordinary(MakeObject(ANNOTATION_SHAPE)));
        EXPECT_EQ(StackOf(*model), expected) << "the next object does not land between them and the ruler";
        EXPECT_EQ(StackOf(*model).back(), ruler);
    }
}

}  // namespace
