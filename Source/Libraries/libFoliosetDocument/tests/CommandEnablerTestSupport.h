// Stand-ins for the command enabler tests: a page whose queries the test
// sets, a selection with every query settable, a tool manager with a current
// tool and its properties, an undo manager with settable answers, a counting
// observer and widget view, and a real document (with its real notifier)
// that holds them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "AnnProp.h"
#include "CommandEnabler.h"
#include "DocumentTestSupport.h"
#include "FontInfoProp.h"
#include "GradebookTestSupport.h"
#include "ICommandEnablerStateChangedNotifier.h"
#include "IDocumentUIState.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "NotePageModel.h"
#include "NullToolManager.h"
#include "OvlWidgetView.h"
#include "TallixPageAttr.h"
#include "UndoRedoManager.h"

// A property answer: fills the record and gives the result code.
struct CPropertyAnswer {
    // Given back whether or not there is a fill; a failure code here also keeps the fill from
    // running.
    HRESULT result = S_OK;
    // May be left empty: the query then gives its code and leaves the record alone.
    std::function<void(CAnnProp*)> fill;
};

// The value is copied into the function, so the answer can outlive the call that made it. A record
// that is not a CLongProp is left unchanged, yet the query still gives the result code: the type
// mismatch itself is not reported.
inline CPropertyAnswer LongAnswer(LONG value, HRESULT result = S_OK)
{
    return {result, [value](CAnnProp* p) {
                if (CLongProp* record = dynamic_cast<CLongProp*>(p))
                    record->m_value = value;
            }};
}

// Works as LongAnswer does, but only a CColorProp is filled, so a colour has to be set up with
// this one even though it is a number too.
inline CPropertyAnswer ColorAnswer(ULONG value, HRESULT result = S_OK)
{
    return {result, [value](CAnnProp* p) {
                if (CColorProp* record = dynamic_cast<CColorProp*>(p))
                    record->m_value = value;
            }};
}

inline CPropertyAnswer BoolAnswer(bool value, HRESULT result = S_OK)
{
    return {result, [value](CAnnProp* p) {
                if (CBoolProp* record = dynamic_cast<CBoolProp*>(p))
                    record->m_value = value;
            }};
}

// Sets just the three style flags; the rest of the font record keeps what the caller had in it.
// There is no result parameter, so this answer is a success.
inline CPropertyAnswer FontAnswer(bool bold, bool italic, bool underline)
{
    return {S_OK, [=](CAnnProp* p) {
                if (CFontInfoProp* record = dynamic_cast<CFontInfoProp*>(p)) {
                    record->m_value.m_bBold = bold;
                    record->m_value.m_bItalic = italic;
                    record->m_value.m_bUnderline = underline;
                }
            }};
}

// Answers from the table; E_NOTIMPL for a property not in it.
inline HRESULT Answer(const std::map<PROPERTYID, CPropertyAnswer>& answers, CAnnProp* property)
{
    // Looked up by the id the record itself carries, so one table can serve records of different
    // types.
    std::map<PROPERTYID, CPropertyAnswer>::const_iterator found = answers.find(property->GetPropertyID());
    if (found == answers.end())
        return E_NOTIMPL;
    // A failed read leaves the record as it was.
    if (found->second.fill && SUCCEEDED(found->second.result))
        found->second.fill(property);
    // Passed on exactly as set, so success codes other than S_OK survive: an answer with S_FALSE
    // fills the record and still gives S_FALSE.
    return found->second.result;
}

// The queries read the public fields at the time of the call, so a test can change a field between
// two of them. Setting a field announces nothing; a test that needs the event fires it itself.
class CEnablerSelection : public INotePageSelection
{
public:
    bool IsSelected(ANNOTATION_ID) override { return false; }
    HRESULT RemoveSelection(ANNOTATION_ID, SELECTION_ID) override { return S_OK; }
    HRESULT AddSelection(IAnnotation4Base*, SELECTION_ID) override { return S_OK; }

    // Taken from the type list, so the count and the types cannot disagree: two types in the list
    // make a count of 2, and an empty list is an empty selection.
    unsigned GetCount() override { return static_cast<unsigned>(types.size()); }
    bool IsTableSelection() const override { return table; }
    // lockedMasks holds the masks for which the selection reads as locked.
    bool IsLockedSelection(int mask, bool) override { return lockedMasks.count(mask) != 0; }
    bool IsClonerSelection() override { return cloner; }
    // Adds to the caller's list without emptying it first.
    void GetSelectedAnnotationTypes(CAtlArray<ANNOTATION_TYPE>& list) override
    {
        for (ANNOTATION_TYPE type : types)
            list.Add(type);
    }
    HRESULT GetSelectedItemsProperty(CAnnProp* property) override { return Answer(properties, property); }
    bool CanDeleteQuestionParts() override { return deleteParts; }
    bool CanDuplicateQuestionParts() override { return duplicateParts; }
    bool HasFlashOrVideoAnnotations() override { return flashOrVideo; }
    bool HasLearningObjectAnns() override { return learningObject; }
    bool HasDownloadAnns() override { return download; }
    bool HasMathToolAnnotation() override { return mathTool; }
    bool Has3DAnnotation() override { return threeD; }
    bool IsOnlyNoPropertyAnns() override { return onlyNoProperty; }
    bool IsPolygonShapeSelected(int) override { return polygon; }
    bool CanGroup() override { return group; }
    bool CanUngroup() override { return ungroup; }
    // Front and forward share one flag, as back and backward share the other, so a test cannot set
    // the two commands of a pair apart.
    bool CanMoveToFront() override { return moveUp; }
    bool CanMoveForward() override { return moveUp; }
    bool CanMoveToBack() override { return moveDown; }
    bool CanMoveBackward() override { return moveDown; }
    // One flag answers the three recognition queries: shapes, tables and math ink turn on and off
    // together.
    bool CanRecognize() override { return recognize; }
    bool CanRecognizeTable() override { return recognize; }
    bool CanRecognizeMathInk() override { return recognize; }
    bool CanConnect() override { return connect; }
    bool CanDisconnect() override { return connect; }
    bool CanDoMathAction(int action) override { return mathActions.count(action) != 0; }
    // Exactly one name is accepted at a time. The field starts empty, so until a test sets it
    // every non-empty name is refused.
    bool CanDoDeveloperAction(const CAtlString& name) override { return name == developerAction; }

    std::vector<ANNOTATION_TYPE> types;
    bool table = false;
    std::set<int> lockedMasks;
    bool cloner = false;
    std::map<PROPERTYID, CPropertyAnswer> properties;
    // This and duplicateParts start as true, unlike the other flags: a test of the refusal has to
    // turn them off.
    bool deleteParts = true;
    bool duplicateParts = true;
    bool flashOrVideo = false;
    bool learningObject = false;
    bool download = false;
    bool mathTool = false;
    bool threeD = false;
    bool onlyNoProperty = false;
    bool polygon = false;
    bool group = false;
    bool ungroup = false;
    bool moveUp = false;
    bool moveDown = false;
    bool recognize = false;
    bool connect = false;
    std::set<int> mathActions;
    CAtlString developerAction;
};

class CEnablerPageController : public CFakePageController
{
public:
    // Hands out the same selection at each call, the one AddPage also files under the page's
    // number, so what a test sets there is what the enabler reads.
    boost::shared_ptr<INotePageSelection> GetAllUsersPageSelection() override { return own; }
    boost::shared_ptr<CEnablerSelection> own{new CEnablerSelection()};
};

// A real page model whose state queries answer what the test sets. Its
// objects come and go through the page's own doors, without any event.
class CEnablerPage : public CNotePageModel
{
public:
    CEnablerPage(IFoliosetDocument* document, const PAGE_ID& page) : CNotePageModel(document, page, L"Page") {}

    bool IsThemeDesignPage() override { return design; }
    // Counting locked objects (the next-page test) or not (clearing).
    bool IsEmpty(bool countLocked, bool, bool) override { return countLocked ? emptyWithLocked : emptyOwn; }
    bool IsInked() override { return inked; }
    CComPtr<IAnnotation4Base> GetForegroundAnnotationByIndex(unsigned index) override
    {
        // Counts the lookups before the real one is made, so a test can tell how often the page's
        // objects were gone through.
        ++byIndex;
        return CNotePageModel::GetForegroundAnnotationByIndex(index);
    }
    // Puts the object on top of the page; its id.
    ANNOTATION_ID Put(const CComPtr<CPageObject>& object)
    {
        // Kept here so that TakeOffLast can find the object again; it is also one more reference
        // to it.
        objects.push_back(object);
        // The object has to be in the master list first, since that gives the id by which it is
        // then put in the foreground.
        const ANNOTATION_ID id = AddToMasterList(AsBase(object), true);
        EXPECT_EQ(AddToForeground(id, kOnTop), S_OK);
        return id;
    }
    void TakeOffLast()
    {
        // Needs an object that Put added and that is still there, as back() on an empty list is
        // undefined. Only the foreground is changed; the entry Put made in the master list is not
        // touched here.
        RemoveFromForeground(AsBase(objects.back()));
        objects.pop_back();
    }
    bool HasAnnotationWithLinkOnPage(float zoom) override
    {
        // Keeps the zoom of the latest look and counts the looks, so a test can check both the
        // value passed and whether the page was asked again.
        linkZoom = zoom;
        ++looks;
        return links;
    }
    // Gives just the shade; the caller's rectangle stays as it was.
    ULONG GetScreenCurtain(CRect&) override { return shade; }

    bool design = false;
    // The two kinds of empty are set apart, so a page holding nothing but locked objects is
    // emptyWithLocked false and emptyOwn true.
    bool emptyWithLocked = true;
    bool emptyOwn = true;
    bool inked = false;
    bool links = false;
    ULONG shade = 0;
    float linkZoom = 0;
    int looks = 0;
    int byIndex = 0;
    // What Put put on the page, in order.
    std::vector<CComPtr<CPageObject>> objects;
};

class CIndexedPageListModel : public CFakePageListModel
{
public:
    unsigned GetPageDisplayIndex(PAGE_ID page) override
    {
        // The index is the place in order, from 0: with page1 and page3 added, page3 gives 1. A
        // page that is not in order gives 0xFFFFFFFF, even if it has a model.
        for (size_t i = 0; i < order.size(); ++i)
            if (PAGE_ID(order[i].c_str()) == page)
                return static_cast<unsigned>(i);
        return 0xFFFFFFFFu;
    }
};

// The two answers come from flags, so a test needs no real undo steps; the base is built without a
// document.
class CSettableUndo : public CUndoRedoManager
{
public:
    CSettableUndo() : CUndoRedoManager(nullptr) {}
    bool CanUndo() override { return canUndo; }
    bool CanRedo() override { return canRedo; }
    bool canUndo = false;
    bool canRedo = false;
};

class CEnablerDocument : public CTestDocument
{
public:
    CEnablerDocument()
    {
        EnsureDocumentTestEnvironment();
        // The base's page list and indexed are now one object, so the pages AddPage files are
        // those the document finds, with their display index.
        pageModels = indexed;
    }
    CUndoRedoManager* GetUndoRedoManager() override { return &undo; }
    boost::shared_ptr<IFoliosetAssessmentXml> GetXml() override { return xml; }

    // Page n ("pagen.svg") at the end of the document.
    boost::shared_ptr<CEnablerPage> AddPage(int n)
    {
        const PAGE_ID page = PageName(n);
        boost::shared_ptr<CEnablerPage> model(new CEnablerPage(this, page));
        // The model is filed by name and the name is put in order; without the second the page
        // would be found but have no display index.
        indexed->pages[page.GetString()] = model;
        indexed->order.push_back(page.GetString());
        // Also a member of the document's group, which is kept apart from the page list above.
        GetGroupListModel()->GetAllGroups()->AddPage(page, 0xFFFFFFFFu);
        boost::shared_ptr<CEnablerPageController> controller(new CEnablerPageController());
        pageList->perPage[page.GetString()] = controller;
        // The controller's own selection under the page number, so that a test can set it up
        // without going through the document.
        selections[n] = controller->own;
        return model;
    }
    void Show(int n) { GetDocUIState()->SetCurrentPage(PageName(n), true, false); }
    static PAGE_ID PageName(int n) { return PAGE_ID((L"page" + std::to_wstring(n) + L".svg").c_str()); }

    // Gives the page's question set submissions (a submission each when asked).
    void GiveResults(const boost::shared_ptr<CNotePageModel>& page, bool withSubmission)
    {
        // Ties the page to the assessment id "a1", which the key of the submissions below has to
        // end in. Each call uses that same id, so two pages given results share them, and the
        // later call decides whether there is a submission.
        updateMapAssessmentId(Tallix::StringBuffer(page->getPageGuid()), Tallix::U16(u"a1"));
        xml->submissions[L"submissions.a1"] =
            GradebookDoc(withSubmission ? u"<submissions><submission/></submissions>" : u"<submissions/>");
    }

    boost::shared_ptr<CIndexedPageListModel> indexed{new CIndexedPageListModel()};
    boost::shared_ptr<CGradebookXml> xml{new CGradebookXml()};
    std::map<int, boost::shared_ptr<CEnablerSelection>> selections;
    CSettableUndo undo;
};

// Both GetCurrentTool forms give the one current tool, whatever the pointer, and both
// GetCurrentToolProperty forms read one table. Only the form with a pointer leaves a trace, in
// askedPointers.
class CEnablerTools : public CNullToolManager
{
public:
    TOOL GetCurrentTool() override { return current; }
    TOOL GetCurrentTool(POINTER_ID) override { return current; }
    HRESULT GetCurrentToolProperty(CAnnProp* property) override { return Answer(properties, property); }
    HRESULT GetCurrentToolProperty(POINTER_ID pointer, CAnnProp* property) override
    {
        // Noted before the lookup, so a query for a property missing from the table is recorded
        // too.
        askedPointers.push_back(pointer);
        return Answer(properties, property);
    }
    HRESULT GetToolProperty(CAnnProp* property, TOOL kind) override
    {
        // Only kind 12 is answered, from a table of its own. Another kind gives E_UNEXPECTED,
        // which can be told from the E_NOTIMPL of a property the table lacks.
        return kind == TOOL(12) ? Answer(fillTool, property) : E_UNEXPECTED;
    }

    TOOL current = TOOL_SELECTION;
    std::map<PROPERTYID, CPropertyAnswer> properties;
    std::map<PROPERTYID, CPropertyAnswer> fillTool;
    std::vector<POINTER_ID> askedPointers;
};

class CCountingObserver : public ICommandEnablerStateChangedNotifier
{
public:
    void OnNotifyCommandEnablerStateChanged() override { ++calls; }
    int calls = 0;
};

class CCountingWidgetView : public OvlWidgetView
{
public:
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool value) override
    {
        enabled = value;
        // Counts each call, also one that changes nothing: setting true twice leaves sets at 2, so
        // needless updates show.
        ++sets;
    }
    bool enabled = false;
    int sets = 0;
};

class CommandEnablerTest : public ::testing::Test
{
protected:
    CommandEnablerTest()
        : document(new CEnablerDocument()), tools(new CEnablerTools()),
          enabler(new CCommandEnabler(document, tools, 0))
    {
        // The enabler is given the address of a member, so the observer has to outlive it.
        enabler->SetObservers(&observer);
    }

    ENABLETYPE State(FSK_COMMAND command) { return enabler->EnableCommand(command); }
    // The page must have been added before: for an unknown number the map makes a null entry, and
    // following it is undefined.
    CEnablerSelection& Selection(int page) { return *document->selections[page]; }
    CFoliosetNotifier& Notifier() { return *document->GetNotifier(); }
    // Goes through the document's real notifier, the way to tell listeners of a selection whose
    // fields the test has changed.
    void FireSelectionChanged(int page) { Notifier().SelectionChanged(CEnablerDocument::PageName(page)); }

    boost::shared_ptr<CEnablerDocument> document;
    boost::shared_ptr<CEnablerTools> tools;
    CCountingObserver observer;
    // Declared last, so it is built after the document and tools it is given and destroyed before
    // them and the observer.
    std::unique_ptr<CCommandEnabler> enabler;
};
