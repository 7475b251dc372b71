/*
 * Checks the questions a page selection answers about its objects, and some actions tied to it,
 * against a controller and model built for each test. Objects come in through the fixture's Place,
 * and Select then makes them the whole selection of pointer 1 before the answers are read. Where
 * the selection turns to the global tool manager, a test puts a recording fake there, and the
 * fixture's destructor empties the pointer again. Small page objects play a movie and a 3D model,
 * and a bare parent offers children through its list.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationFactory.h"
#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "IAnnotation3D.h"
#include "IAnnotation4Parent.h"
#include "FakeAnnotation4List.h"
#include "IAnnotation4Table.h"
#include "IToolManager.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "NullToolManager.h"
#include "PageObjectProperties.h"
#include "SelectionTool.h"

namespace {

// A tool manager that answers a fixed last mouse event and writes down the
// tool changes it is asked for.
class CFakeToolManager : public CNullToolManager
{
public:
    POINTER_ID GetLastReceivedPointerID() override { return -1; }
    INPUT_ID GetLastReceivedInputID() override { return -1; }
    void ReversePointerReassignment(POINTER_ID&) override {}
    bool GetLastMouseEventInfo(POINTER_ID& pointer, INPUT_ID& input) override
    {
        // The last-received ids above answer -1, so a 0x0205 found in putFor has come through this
        // method.
        pointer = 5;
        input = 0x0205;
        return true;
    }
    boost::shared_ptr<CDrawingTool> CreateSelectionTool() override
    {
        // Kept as well as returned, so that a test can check that the same object comes back
        // through PutToolForInput.
        made.reset(new CSelectionTool());
        return made;
    }
    void PutToolForInput(const boost::shared_ptr<CDrawingTool>& tool, INPUT_ID input) override
    {
        put = tool;
        putFor = input;
    }
    // Writes the request down as kind, pointer and input, such as "0 -1 -1", and leaves current
    // alone: a switch takes effect when the test sets current itself.
    void SwitchMainTool(TOOL kind, POINTER_ID pointer, INPUT_ID input) override
    {
        switched.push_back(std::to_string(kind) + " " + std::to_string(pointer) + " " + std::to_string(input));
    }
    TOOL GetCurrentTool() override { return current; }

    boost::shared_ptr<CDrawingTool> made, put;
    INPUT_ID putFor = 0;
    std::vector<std::string> switched;
    TOOL current = TOOL_SELECTION;
};

// A movie that records how it is switched on and off.
class CMovieObject : public CPageObject
{
public:
    CMovieObject() : CPageObject(ANNOTATION_FLASH) { offersMovie = true; }
    void OnActivate(bool active, PointF point, float zoom) override
    {
        // The coordinates are cut to whole numbers and the zoom to the first three characters of
        // its text: 2.000000 becomes 2.0, giving "off 0,0 x2.0".
        calls.push_back(std::string(active ? "on" : "off") + " " + std::to_string(int(point.X)) + "," +
                        std::to_string(int(point.Y)) + " x" + std::to_string(zoom).substr(0, 3));
    }
    std::vector<std::string> calls;
};

// A page object that also offers the 3D interface, with its answer about animation fixed at
// construction.
class CModelObject : public CPageObject, public IAnnotation3D
{
public:
    explicit CModelObject(bool animatable) : CPageObject(ANNOTATION_TYPE(39)), m_animatable(animatable) {}
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        // The cast matters because the address goes out through a void pointer: it has to be that
        // of the IAnnotation3D base, which is a different part of the object from CPageObject. The
        // reference taken here belongs to the caller.
        if (riid == UUID_IAnnotation3D) {
            *ppvObject = static_cast<IAnnotation3D*>(this);
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, ppvObject);
    }
    // Calls through either base end in the one count that CPageObject keeps.
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }
    void Query3DResourceFiles(COrvelFilePathArray&) override {}
    bool GetPathList(std::vector<CAtlString>&, std::vector<CAtlString>&) override { return false; }
    bool IsAnimatable() override { return m_animatable; }

private:
    bool m_animatable;
};

class PageSelectionQueriesTest : public ::testing::Test
{
protected:
    PageSelectionQueriesTest() { EnsureDocumentTestEnvironment(); }
    // Without this a fake set by one test would still be in place for the next.
    ~PageSelectionQueriesTest() override { pGlobalToolManager.reset(); }

    ANNOTATION_ID Place(IAnnotation4Base* object)
    {
        // The master list comes first, as it gives out the id by which AddToForeground then names
        // the object.
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }
    ANNOTATION_ID Place(ANNOTATION_TYPE type)
    {
        CComPtr<CPageObject> object = MakeObject(type);
        // The local pointer ends with this call; kept holds a further reference for as long as the
        // fixture lives.
        kept.push_back(object);
        return Place(object);
    }
    // Selects exactly these objects for pointer 1.
    CNotePageSelection& Select(std::initializer_list<ANNOTATION_ID> ids)
    {
        // Empties what an earlier Select left, so that calls in one test do not add up. With no
        // ids nothing is added afterwards, and Select({}) stands for the empty selection.
        Mine().UnselectAll(true);
        CAtlArray<ANNOTATION_ID> list;
        for (ANNOTATION_ID id : ids)
            list.Add(id);
        if (!list.IsEmpty())
            Mine().AddSelection(list, -1, false);
        return Mine();
    }
    CNotePageSelection& Mine()
    {
        // Looked up anew on each call and returned as a bare reference, which is good only while
        // the controller holds that selection.
        return *boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetPageSelection(1));
    }
    IAnnotation4Base* Object(ANNOTATION_ID id) { return model->FindInMasterList(id); }

    // The order of these members matters: the model is built from the document, and the controller
    // from both.
    CTestDocument document;
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(&document, L"page0.svg", L"Page 1")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(&document, model)};
    std::vector<CComPtr<CPageObject>> kept;
};

TEST_F(PageSelectionQueriesTest, SelectAllGivesTheLastMouseInputTheSelectionTool)
{
    boost::shared_ptr<CFakeToolManager> tools(new CFakeToolManager());
    pGlobalToolManager = tools;
    Place(ANNOTATION_SHAPE);
    EXPECT_TRUE(Mine().SelectAll());
    // Asserted before the comparison, since two null pointers would be equal too.
    ASSERT_TRUE(tools->made);
    EXPECT_EQ(tools->put, tools->made);
    EXPECT_EQ(tools->putFor, 0x0205);
}

TEST_F(PageSelectionQueriesTest, TheBackgroundIsSelectedWithTheSelectionToolAndNothingElse)
{
    const ANNOTATION_ID shape = Place(ANNOTATION_SHAPE);
    Select({shape});
    EXPECT_FALSE(Mine().IsBackgroundSelected());  // no tool manager

    boost::shared_ptr<CFakeToolManager> tools(new CFakeToolManager());
    pGlobalToolManager = tools;
    tools->current = TOOL_PEN;
    // With the pen current, this asks for a switch to kind 0 with -1 for pointer and input, and
    // lets go of the shape.
    Mine().SelectBackground();
    EXPECT_EQ(tools->switched, (std::vector<std::string>{"0 -1 -1"}));
    EXPECT_EQ(Mine().GetCount(), 0u);
    EXPECT_FALSE(Mine().IsBackgroundSelected());  // the fake does not switch
    // The selection is empty by now, so the current tool alone turns the answer from false to
    // true.
    tools->current = TOOL_SELECTION;
    EXPECT_TRUE(Mine().IsBackgroundSelected());

}

TEST_F(PageSelectionQueriesTest, AMovieLeavingTheSelectionIsSwitchedOff)
{
    // The zoom is set on the selection of all users while the movie leaves that of pointer 1; the
    // x2.0 expected at the end shows that the value gets there.
    boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetAllUsersPageSelection())->SetCurrentZoom(2.0f);
    CComPtr<CMovieObject> movie;
    movie.Attach(new CMovieObject());
    const ANNOTATION_ID id = Place(movie);
    Select({id});
    // Being selected does not call the movie; leaving the selection does.
    EXPECT_TRUE(movie->calls.empty());
    Mine().RemoveSelection(id, -1);
    ASSERT_FALSE(movie->calls.empty());
    EXPECT_EQ(movie->calls.back(), "off 0,0 x2.0");
}

TEST_F(PageSelectionQueriesTest, QueriesOverTheSelectedObjects)
{
    const ANNOTATION_ID video = Place(ANNOTATION_VIDEO), flash = Place(ANNOTATION_FLASH), shape = Place(ANNOTATION_SHAPE);
    const ANNOTATION_ID other = Place(ANNOTATION_SHAPE), question = Place(ANNOTATION_QUESTION);

    // An empty selection counts as holding nothing but such objects.
    EXPECT_TRUE(Select({}).IsOnlyNoPropertyAnns());
    EXPECT_TRUE(Select({video, flash}).IsOnlyNoPropertyAnns());
    // Mine still has the video and the flash from the Select before.
    EXPECT_TRUE(Mine().HasFlashOrVideoAnnotations());
    EXPECT_FALSE(Select({video, shape}).IsOnlyNoPropertyAnns());
    EXPECT_FALSE(Select({shape}).HasFlashOrVideoAnnotations());

    // Grouping wants two groupable objects that are not locked against it.
    EXPECT_FALSE(Select({shape}).CanGroup());
    EXPECT_TRUE(Select({shape, other}).CanGroup());
    // The flag is set on one of the two objects, which is enough to refuse the group.
    Object(other)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 16));
    EXPECT_FALSE(Select({shape, other}).CanGroup());
    Object(other)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0));

    // The cloner flag of the selection is the common one; differing reads
    // as not set.
    Object(shape)->PutProperty(CBoolProp(PROPID_CLONER, true));
    Object(other)->PutProperty(CBoolProp(PROPID_CLONER, true));
    EXPECT_TRUE(Select({shape, other}).IsClonerSelection());
    Object(other)->PutProperty(CBoolProp(PROPID_CLONER, false));
    EXPECT_FALSE(Select({shape, other}).IsClonerSelection());
    // With nothing selected there is no common flag to read, and the answer is false.
    EXPECT_FALSE(Select({}).IsClonerSelection());

    EXPECT_TRUE(Select({shape}).CanDuplicateQuestionParts());
    // One question among the objects stops the duplicating, while deleting parts is still allowed
    // for the same selection.
    EXPECT_FALSE(Select({shape, question}).CanDuplicateQuestionParts());
    EXPECT_TRUE(Mine().CanDeleteQuestionParts());

    EXPECT_TRUE(Mine().ConfirmDeleteIfNecessary(shape));
    // An id that was never placed here is confirmed as well.
    EXPECT_TRUE(Mine().ConfirmDeleteIfNecessary(4242));
    EXPECT_FALSE(Mine().HandleDeleteFromGraph(shape));
}

TEST_F(PageSelectionQueriesTest, ThreeDimensionalAndThemeQueries)
{
    CComPtr<CModelObject> still, animated;
    still.Attach(new CModelObject(false));
    animated.Attach(new CModelObject(true));
    const ANNOTATION_ID a = Place(still), b = Place(animated), shape = Place(ANNOTATION_SHAPE);

    EXPECT_TRUE(Select({}).IsNo3DAnn());
    EXPECT_TRUE(Select({shape}).IsNo3DAnn());
    EXPECT_FALSE(Select({shape, a}).IsNo3DAnn());
    // A 3D object that cannot be animated fails the test alone, and also next to one that can.
    EXPECT_FALSE(Select({a}).IsOnlyAnimatable3DAnn());
    EXPECT_TRUE(Select({b}).IsOnlyAnimatable3DAnn());
    EXPECT_FALSE(Select({a, b}).IsOnlyAnimatable3DAnn());

    const ANNOTATION_ID text = Place(ANNOTATION_TEXT);
    Object(text)->PutProperty(CBoolProp(PROPID_THEMETEXT, true));
    // The text carries its theme flag already, but it counts only once the page itself is marked
    // as a theme design page.
    EXPECT_FALSE(Select({text}).HasThemeTextAnnotation());
    EXPECT_TRUE(model->SetThemeDesignPageFlag(true));
    EXPECT_TRUE(Select({text}).HasThemeTextAnnotation());
    EXPECT_FALSE(Select({shape}).HasThemeTextAnnotation());
}

// A parent whose children are read through its list interface, which a
// loose list stands in for.
class CParent : public IAnnotation4Parent
{
public:
    CParent() { list.Attach(new CFakeAnnotation4List()); }
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        if (riid == UUID_IAnnotation4List)
            return list->QueryInterface(riid, ppvObject);
        return E_NOINTERFACE;
    }
    // The parent lives on the test's stack, so the counts are constant and no Release may delete
    // it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // Zero although the list will hold two children: they can be reached through the list
    // interface alone.
    unsigned GetCount() override { return 0; }
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned) override { return {}; }
    unsigned GetIndexForAnnotation(IAnnotation4Base*) override { return 0; }
    HRESULT RemoveAnnotation(IAnnotation4Base*) override { return E_NOTIMPL; }
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&) override { return E_NOTIMPL; }
    HRESULT InsertAnnotation(IAnnotation4Base*, int) override { return E_NOTIMPL; }
    HRESULT InsertAnnotations(IAnnotation4List*) override { return E_NOTIMPL; }
    HRESULT InsertAnnotation2(IAnnotation4Base*, int) override { return E_NOTIMPL; }
    HRESULT RemoveAll() override { return E_NOTIMPL; }
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF, float, unsigned long long, HITTEST*,
                                                      ANNOTATION_TYPE) override
    {
        return {};
    }
    HRESULT RecalculateBoundingRect(bool) override { return E_NOTIMPL; }
    bool HasAnnotation(ANNOTATION_ID) override { return false; }
    bool EnclosesAnnotation(IAnnotation4Base*) override { return false; }
    bool CanActAsParentForAnnotationType(ANNOTATION_TYPE) override { return false; }
    HRESULT GetSnapPointsForPoint(const PointF&, CAtlArray<PointF>&, bool) override { return E_NOTIMPL; }
    bool SupportsSnapTo() override { return false; }
    void highlightSnapLine(bool) override {}
    void setHighlightSnapPoint(const PointF&) override {}
    void GetChildGUIDList(CAtlArray<CAtlString>&) override {}

    CComPtr<IAnnotation4List> list;
};

TEST_F(PageSelectionQueriesTest, ChildrenEnterTheMasterListWithNewIds)
{
    CParent parent;
    CComPtr<CPageObject> a = MakeObject(ANNOTATION_SHAPE), b = MakeObject(ANNOTATION_SHAPE);
    parent.list->InsertAnnotation2(a.p, -1);
    parent.list->InsertAnnotation2(b.p, -1);
    // A null parent has to be accepted; the call after it does the work.
    Mine().AddChildrenToMasterList(nullptr);
    Mine().AddChildrenToMasterList(&parent);
    EXPECT_NE(IdOf(a), -1);
    EXPECT_NE(IdOf(b), IdOf(a));
    // Differing ids do not yet prove that b was entered; finding b itself under its id does.
    EXPECT_EQ(model->FindInMasterList(IdOf(b)).p, static_cast<IAnnotation4Base*>(b.p));
}

}  // namespace
