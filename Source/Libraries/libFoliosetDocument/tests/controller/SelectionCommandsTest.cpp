// The commands of a page selection: duplicate, delete, group, align,
// properties, nudging and the developer actions on browser objects.
#include <gtest/gtest.h>

#include "AnnotationPen.h"
#include "IAnnotationBrowserDelegate.h"
#include "IAnnotationBrowserHost.h"
#include "IAnnotationDownloadHelper.h"
#include "NotePageSelection.h"
#include "OrvelFeatureEnabler.h"
#include "PageEditingTestSupport.h"
#include "annotationhelper.h"

namespace {

// A download helper that takes every deletion over (so the page keeps the
// placeholder) and remembers which it was asked about.
class CRefusingDownloads : public IAnnotationDownloadHelper
{
public:
    // Noting the id without deleting anything is what makes this a refusal: the object stays on
    // the page until someone else removes it.
    void ConfirmAnnotationDelete(ANNOTATION_ID id) override { asked.push_back(id); }
    void PerformAnnotationDelete(CComPtr<IAnnotation4Base>) override {}
    bool ConfirmDownloadCancellation(CComPtr<IAnnotation4Base>) override { return false; }
    bool HandleRedoDownload(CComPtr<IAnnotation4Base>) override { return false; }
    bool ConfirmDownloadCancellationForPage(CComPtr<IAnnotation4Base>) override { return false; }
    std::vector<ANNOTATION_ID> asked;
};

// NavigateTo is ignored, so the address reported is the one the test last wrote.
class CFakeBrowserView : public IAnnotationBrowserDelegate
{
public:
    void NavigateTo(const std::string&) override {}
    std::string CurrentUrl() override { return address; }
    std::string address;
};

// A browser object: it answers the browser host interface.
class CBrowserObject : public CPageObject, public IAnnotationBrowserHost
{
public:
    CBrowserObject() : CPageObject(ANNOTATION_TYPE(44)) {}
    // The cast to the host interface matters: with two bases, that part of the object can lie at a
    // different address from the object itself, and a void pointer made from the wrong one would
    // call the wrong functions. By COM rules the pointer handed out carries a new reference.
    // Requests for other interfaces go to CPageObject.
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        if (riid == UUID_IAnnotationBrowserHost) {
            *ppvObject = static_cast<IAnnotationBrowserHost*>(this);
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, ppvObject);
    }
    // Both bases bring reference counting along. Sending AddRef and Release to CPageObject keeps
    // one count, whichever interface the caller holds.
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }
    bool SetBrowserDelegate(const boost::shared_ptr<IAnnotationBrowserDelegate>& view) override
    {
        delegate = view;
        return true;
    }
    boost::shared_ptr<IAnnotationBrowserDelegate> GetDelegate() override { return delegate; }
    boost::shared_ptr<IAnnotationBrowserDelegate> delegate;
};

// The opener is a plain function without access to the fixture, so the addresses go to a global
// list. The fixture's constructor empties it so that no test sees another's entries.
std::vector<std::string> g_opened;
void RecordOpened(const CAtlString& address)
{
    g_opened.push_back(Text(address));
}

class SelectionCommandsTest : public PageEditingTest
{
protected:
    // Three document notifications are turned into log lines that the tests can count and compare
    // in order. The lambdas capture this, so they write into the event list of the running test.
    SelectionCommandsTest()
    {
        CFoliosetNotifier* n = document.GetNotifier();
        const ListenerPriority::PriorityValue p = ListenerPriority::Normal;
        n->UserAnnotationCreated.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { Log("placed " + std::to_string(id)); }, p);
        n->UserAnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { Log("taken " + std::to_string(id)); }, p);
        n->AnnotationCloned.addEventListener(
            [this](CAtlString, CAtlString, CAtlString from, CAtlString to) {
                // A clone counts as "anew" when the last two strings differ and the last one isn't
                // empty. From "a" to "b" gives "cloned anew"; from "a" to "a", or to an empty
                // string, gives "cloned same".
                Log(std::string("cloned") + (from != to && !to.IsEmpty() ? " anew" : " same"));
            },
            p);
        CNotePageSelection::SetBrowserOpener(&RecordOpened);
        g_opened.clear();
    }
    // The opener and the feature switch are static or singleton state, so both are put back here.
    // Otherwise developer mode would still be on in the tests that follow.
    ~SelectionCommandsTest() override
    {
        CNotePageSelection::SetBrowserOpener(nullptr);
        COrvelFeatureEnabler::Instance()->SetEnabled(L"extensionDeveloperMode", false, boost::any());
    }

    // The selection is that of pointer 1, asked for again on each use. The cast reaches the
    // concrete class, whose Do... commands the tests call.
    CNotePageSelection& Mine()
    {
        return *boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetPageSelection(1));
    }

    // AddSelection adds to what is already selected, so the old selection is cleared first to
    // leave just the given ids.
    void Select(std::initializer_list<ANNOTATION_ID> ids)
    {
        Mine().UnselectAll(true);
        Mine().AddSelection(Ids(ids), -1, false);
    }

    std::vector<ANNOTATION_ID> Selected()
    {
        CAtlArray<ANNOTATION_ID> ids;
        Mine().GetSelection(ids);
        return ::Ids(ids);
    }

    // This places a real pen stroke from (10, y) to (90, y + 20) instead of a fake object, so that
    // cloning works on a true annotation. Attach takes over the new object without adding a
    // reference, which would otherwise never be released.
    ANNOTATION_ID PlacePen(float y)
    {
        CComPtr<CoAnnotationPen> pen;
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        points.Add(PointF(10, y));
        points.Add(PointF(90, y + 20));
        pen->InitializeAnnotationFromVectorList(points);
        return PlaceObject(pen);
    }
};

// A refusal must come before any change: with one object selected there are no events and the
// foreground stays as it was. With two, aligning left moves the second from x = 50 to the smaller
// left edge 0, and grouping leaves a single selected object of type 5 in their place.
TEST_F(SelectionCommandsTest, CommandsThatNeedTwoObjectsRefuseOneAndChangeNothing)
{
    const ANNOTATION_ID one = Place(RectF(0, 0, 10, 10));
    Select({one});
    Reset();
    EXPECT_EQ(Mine().DoGroup(), E_INVALIDARG);
    EXPECT_EQ(Mine().DoVerticalAlignLeft(), E_INVALIDARG);
    EXPECT_EQ(Mine().DoHorizontalDistribution(), E_INVALIDARG);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(::Ids(Foreground()), (std::vector<ANNOTATION_ID>{one}));

    const ANNOTATION_ID two = Place(RectF(50, 20, 10, 10));
    Select({one, two});
    // Alignment has to come before grouping, since afterwards one group is selected instead of two
    // objects.
    EXPECT_EQ(Mine().DoVerticalAlignLeft(), S_OK);
    EXPECT_EQ(Raw(two).X, 0);
    EXPECT_EQ(Mine().DoGroup(), S_OK);
    ASSERT_EQ(Selected().size(), 1u);
    EXPECT_EQ(model->FindInMasterList(Selected()[0])->GetAnnotationType(), ANNOTATION_TYPE(5));
}

// The copy is moved by 30 in both directions and keeps its size, while the source stays where it
// was. It comes last in the foreground order, which is the top, and takes over the selection. One
// placed and one cloned event belong to it.
TEST_F(SelectionCommandsTest, DuplicatingPutsAShiftedCopyOnTopAndSelectsOnlyIt)
{
    const ANNOTATION_ID source = PlacePen(40);
    const RectF where = Raw(source);
    Select({source});
    Reset();
    Mine().DoClone(boost::shared_ptr<ITempFileManager>());
    const std::vector<ANNOTATION_ID> selected = Selected();
    ASSERT_EQ(selected.size(), 1u);
    const ANNOTATION_ID copy = selected[0];
    EXPECT_NE(copy, source);
    EXPECT_EQ(Text(Raw(source)), Text(where));
    EXPECT_EQ(Text(Raw(copy)), Text(RectF(where.X + 30, where.Y + 30, where.Width, where.Height)));
    EXPECT_EQ(::Ids(Foreground()), (std::vector<ANNOTATION_ID>{source, copy}));
    EXPECT_EQ(Events("placed"), (std::vector<std::string>{"placed " + std::to_string(copy)}));
    EXPECT_EQ(Events("cloned"), (std::vector<std::string>{"cloned anew"}));
}

// The "taken" event tells that an object was visited, not that it is gone: it comes for all three
// objects, while "removed" names the shape alone. The connection is passed over, and the
// placeholder stays because its download helper took the deletion over. Code listening for "taken"
// must therefore not assume that the object has left the page.
TEST_F(SelectionCommandsTest, DeletingLeavesConnectionsAndRefusedPlaceholdersButAnnouncesEveryVisit)
{
    const ANNOTATION_ID shape = Place();
    const ANNOTATION_ID connection = Place(RectF(0, 0, 10, 10), ANNOTATION_CONNECTION);
    CComPtr<CPageObject> placeholder = Make();
    CRefusingDownloads downloads;
    CAnnotationManipulator::InitializeDownloadProperties(placeholder, 4711, &downloads, true);
    const ANNOTATION_ID refused = PlaceObject(placeholder);
    Select({shape, connection, refused});
    Reset();
    EXPECT_EQ(Mine().DoDelete(), S_OK);
    EXPECT_EQ(::Ids(Foreground()), (std::vector<ANNOTATION_ID>{connection, refused}));
    EXPECT_EQ(Events("taken"),
              (std::vector<std::string>{"taken " + std::to_string(shape), "taken " + std::to_string(connection),
                                        "taken " + std::to_string(refused)}));
    EXPECT_EQ(Events("removed"), (std::vector<std::string>{"removed {" + std::to_string(shape) + "}"}));
    EXPECT_EQ(downloads.asked, (std::vector<ANNOTATION_ID>{refused}));
    EXPECT_TRUE(Mine().IsSelected(connection));
    EXPECT_TRUE(Mine().IsSelected(refused));
    // The placeholder was given a pointer to downloads, which is local to this test, so the link
    // is cut before that object goes away.
    CAnnotationManipulator::ClearDownloadProperties(placeholder);
}

// Objects a and b both hold 4, which gives S_OK and 4. Adding c with 8 gives S_FALSE and -1.
// S_FALSE passes the SUCCEEDED macro, so a caller has to compare with S_OK to notice mixed values.
TEST_F(SelectionCommandsTest, ReadingAPropertyOverSeveralObjectsMarksDifferencesAsMixed)
{
    const ANNOTATION_ID a = Place(), b = Place(), c = Place();
    model->FindInMasterList(a)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 4));
    model->FindInMasterList(b)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 4));
    model->FindInMasterList(c)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 8));
    CLongProp value(PROPID_LOCKFLAGS);
    Select({a, b});
    EXPECT_EQ(Mine().GetSelectedItemsProperty(&value), S_OK);
    EXPECT_EQ(value.m_value, 4);
    Select({a, b, c});
    EXPECT_EQ(Mine().GetSelectedItemsProperty(&value), S_FALSE);
    EXPECT_EQ(value.m_value, -1);  // the lock value's "not set"
    // The same value object is used again on purpose: the -1 left by the mixed reading must be
    // overwritten by 8.
    Select({c});
    EXPECT_EQ(Mine().GetSelectedItemsProperty(&value), S_OK);
    EXPECT_EQ(value.m_value, 8);

    CLongProp single(PROPID_LOCKFLAGS);
    EXPECT_EQ(Mine().GetAnnotationProperty(a, &single), S_OK);
    EXPECT_EQ(single.m_value, 4);
    // An id that is not on the page also gives S_FALSE rather than an error code.
    EXPECT_EQ(Mine().GetAnnotationProperty(4242, &single), S_FALSE);
}

// The number of values must match the number of text objects. Here that is one value for no text
// objects, and the call is turned down with no event and the page not dirty.
TEST_F(SelectionCommandsTest, TextPropertiesNeedOneValuePerTextObject)
{
    const ANNOTATION_ID shape = Place();
    Select({shape});
    CLongProp value(PROPID_LOCKFLAGS, 1);
    CAtlArray<CAnnProp*> values;
    values.Add(&value);
    Reset();
    // The shape holds no text: one value is one too many.
    EXPECT_EQ(Mine().DoPutSelectedItemsTextProperties(values, POINTER_ID(-1)), E_INVALIDARG);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(controller->IsDirty());
}

// The step is added to each position: (0,0) becomes (3,-2) and (40,0) becomes (43,-2), with one
// moved event per object.
TEST_F(SelectionCommandsTest, NudgingMovesEachObjectUnlessTheSelectionIsLockedAgainstMoving)
{
    const ANNOTATION_ID a = Place(RectF(0, 0, 10, 10)), b = Place(RectF(40, 0, 10, 10));
    Select({a, b});
    EXPECT_EQ(Mine().DoTinyMoveWithArrowKeys(3, -2), S_OK);
    EXPECT_EQ(Text(Raw(a)), "(3,-2,10,10)");
    EXPECT_EQ(Text(Raw(b)), "(43,-2,10,10)");
    EXPECT_EQ(Events("moved").size(), 2u);

    // Only b gets the flag, yet a must stay too. The lock is judged for the selection as a whole
    // before anything moves, so the objects can't drift apart. An empty selection fails the same
    // way.
    model->FindInMasterList(b)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 2));
    EXPECT_EQ(Mine().DoTinyMoveWithArrowKeys(1, 1), E_FAIL);
    EXPECT_EQ(Text(Raw(a)), "(3,-2,10,10)");
    Mine().UnselectAll(true);
    EXPECT_EQ(Mine().DoTinyMoveWithArrowKeys(1, 1), E_FAIL);
}

// A locked group gives S_OK and stays grouped, so the result alone doesn't show that anything was
// ungrouped; an empty selection gives E_FAIL. Once the flag is cleared, the group is replaced by
// its members, which become the selection in their old order.
TEST_F(SelectionCommandsTest, UngroupingALockedSelectionDoesNothing)
{
    const ANNOTATION_ID a = Place(), b = Place(RectF(20, 0, 10, 10));
    Select({a, b});
    ASSERT_EQ(Mine().DoGroup(), S_OK);
    const ANNOTATION_ID group = Selected()[0];
    model->FindInMasterList(group)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 16));
    EXPECT_EQ(Mine().DoUngroup(), S_OK);
    EXPECT_EQ(::Ids(Foreground()), (std::vector<ANNOTATION_ID>{group}));

    model->FindInMasterList(group)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0));
    EXPECT_EQ(Mine().DoUngroup(), S_OK);
    EXPECT_EQ(Selected(), (std::vector<ANNOTATION_ID>{a, b}));
    Mine().UnselectAll(true);
    EXPECT_EQ(Mine().DoUngroup(), E_FAIL);
}

TEST_F(SelectionCommandsTest, DeveloperActionsNeedDeveloperModeAndOpenOnlyWebAddresses)
{
    CComPtr<CBrowserObject> browser;
    browser.Attach(new CBrowserObject());
    boost::shared_ptr<CFakeBrowserView> view(new CFakeBrowserView());
    browser->delegate = view;
    const ANNOTATION_ID id = PlaceObject(browser);
    Select({id});
    view->address = "https://example.org/widget";

    // The action is run without asking CanDoDeveloperAction first, so DoDeveloperAction has to
    // refuse by itself while developer mode is off.
    Mine().DoDeveloperAction(L"launchExternalWidget");
    EXPECT_FALSE(Mine().CanDoDeveloperAction(L"launchExternalWidget"));
    EXPECT_TRUE(g_opened.empty());

    COrvelFeatureEnabler::Instance()->SetEnabled(L"extensionDeveloperMode", true, boost::any());
    EXPECT_TRUE(Mine().CanDoDeveloperAction(L"chrome"));
    Mine().DoDeveloperAction(L"launchExternalWidget");
    for (const char* unsafe : {"file:///etc/passwd", "javascript:alert(1)", "-new-window http://x", ""}) {
        view->address = unsafe;
        Mine().DoDeveloperAction(L"launchExternalWidget");
    }
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://example.org/widget"}));

    // Two objects selected: no action.
    const ANNOTATION_ID other = Place();
    Select({id, other});
    // This address would be acceptable by itself, so the number of selected objects is the reason
    // that nothing opens.
    view->address = "http://example.org/";
    Mine().DoDeveloperAction(L"launchExternalWidget");
    EXPECT_EQ(g_opened.size(), 1u);
}

}  // namespace
