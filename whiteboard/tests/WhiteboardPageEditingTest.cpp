#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4Parent.h"
#include "IAnnotationConnection.h"
#include "NotePageSelection.h"
#include "TableDataSet.h"
#include "TextEditingLayer.h"
#include "TextEditingTestSupport.h"
#include "WhiteboardPageTestSupport.h"

// The object library declares the run-time attribute but no object takes
// one here; the page only hands it on.
namespace AnnotationRuntime {
class CAttribute
{
public:
    // Tells one attribute from another; CAnswerObject notes this number for each attribute it is
    // handed.
    int tag = 0;
};
} // namespace AnnotationRuntime

namespace {

// The property id that CAnswerObject answers itself. The short-answer test gets "numbers only"
// just when the page asks the old object under this same id.
const PROPERTYID kNumbersOnly = 101;

CComPtr<IAnnotation4Base> Text(const wchar_t* plain)
{
    const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
    return CTextHelper::CreateTextAnnotation(CAtlString(plain), &font, nullptr, 400, 100, true);
}

// The text model an editor hands back at the end of an edit.
boost::shared_ptr<CTextProperties> ModelOf(const wchar_t* plain)
{
    // The text object is a temporary that is gone after the GetProperty statement, so the model
    // taken from it has to outlive it. The shared pointer then keeps the model for the editor.
    CTextPropertiesPtr model(25, nullptr);
    Text(plain)->GetProperty(&model);
    return boost::shared_ptr<CTextProperties>(model.m_value);
}

ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    // Starts at -1, so an object that does not fill the property in gives -1 and not a random
    // number.
    CLongProp id(PROPID_ANNOTATIONID, -1);
    object->GetProperty(&id);
    return ANNOTATION_ID(id.m_value);
}

// A short-answer object whose numbers-only flag is set as told; records the
// run-time attributes it is handed.
class CAnswerObject : public CPlacedObject
{
public:
    CAnswerObject(ANNOTATION_TYPE type, bool numbersOnly_)
        : CPlacedObject(type, RectF(100, 100, 200, 40)), numbersOnly(numbersOnly_)
    {
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        // The cast relies on this id being asked for with a CBoolProp. Other properties go to the
        // base class, so the object still has its id, place and type.
        if (property->GetPropertyID() == kNumbersOnly) {
            static_cast<CBoolProp*>(property)->m_value = numbersOnly;
            return S_OK;
        }
        return CPlacedObject::GetProperty(property);
    }
    void SetRuntimeAttribute(const AnnotationRuntime::CAttribute& attribute) override
    {
        attributes.push_back(attribute.tag);
    }
    bool numbersOnly;
    std::vector<int> attributes;
};

// The view opens fake editors (or none) and records the spelling calls.
class CEditingParent : public CRecordingPageParent
{
public:
    CComPtr<IRichEditWrapper> StartEditingText(CComPtr<IAnnotation4Base>& object) override
    {
        // Noted before the refusal is tested, so an object shows up in the list even when no
        // editor is opened for it.
        edited.push_back(object);
        if (refuse)
            return CComPtr<IRichEditWrapper>();
        CComPtr<IRichEditWrapper> editor;
        lastEditor = new CFakeRichEdit();
        lastEditor->typed = typed;
        // Attach adds no reference, so the returned pointer owns the editor and lastEditor merely
        // points at it. Once the page lets the editor go, lastEditor must not be used.
        editor.Attach(lastEditor);
        return editor;
    }
    HRESULT DoSpellingCheck(CAtlArray<ANNOTATION_ID>* ids) override
    {
        std::vector<ANNOTATION_ID> list;
        // A null array is recorded as an empty list, so a check without any ids still leaves an
        // entry.
        for (size_t i = 0; ids && i < ids->GetCount(); ++i)
            list.push_back((*ids)[i]);
        spellingChecks.push_back(list);
        // OnCheckSpelling answers S_OK in the tests, so this 4 is not handed on, unlike the 5 and
        // 6 of the two calls further down.
        return 4;
    }
    void DoSpellingSuggestions() override { calls.push_back("suggestions"); }
    void DoToggleContinuousSpellChecking() override { calls.push_back("continuous"); }
    HRESULT SetTextAnnotationBeingSpellingChecked(ANNOTATION_ID id) override
    {
        calls.push_back("checking " + std::to_string(id));
        return 5;
    }
    HRESULT GetIDOfTextAnnotationBeingSpellingChecked(ANNOTATION_ID& id) override
    {
        id = 77;
        return 6;
    }

    // Holds references, so a test can still look at an edited object after the page is gone.
    std::vector<CComPtr<IAnnotation4Base>> edited;
    std::vector<std::vector<ANNOTATION_ID>> spellingChecks;
    CFakeRichEdit* lastEditor = nullptr;
    bool refuse = false;
    // How the view reports the teacher's typing.
    std::function<void()> typed;
};

class PageEditingTest : public ::testing::Test
{
protected:
    PageEditingTest()
    {
        // The kinds are registered before any test body creates its text objects.
        RegisterBuiltInAnnotationKinds();
        fixture.page->Initialize(nullptr, fixture.services, &parent, {}, fixture.model, fixture.controller, false);
        // Copied into every editor the view opens, so typing in a fake editor reaches the page
        // just as typing in a real view would.
        parent.typed = [this] { fixture.page->NoteTextTyped(); };
        CFoliosetNotifier* notifier = fixture.document->GetNotifier();
        deletedListener = notifier->UserAnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { deleted.push_back(id); }, ListenerPriority::Normal);
        redrawListener = notifier->RefreshScreen.addEventListener(
            [this](PAGE_ID, tagRECT rect) { redraws.push_back(rect); }, ListenerPriority::Normal);
    }
    ~PageEditingTest() override
    {
        // The listeners capture this fixture, so they go before its members are destroyed. The
        // document is used here and not the page, because a test may have reset the page already.
        CFoliosetNotifier* notifier = fixture.document->GetNotifier();
        notifier->UserAnnotationDeleted.removeEventListener(deletedListener);
        notifier->RefreshScreen.removeEventListener(redrawListener);
    }

    CWhiteboardPage& page() { return *fixture.page; }
    ANNOTATION_ID Put(IAnnotation4Base* object)
    {
        // The master list gives out the id that the foreground call needs, so the order is fixed.
        // Index 0xFFFFFFFF adds the object above the earlier ones but below a ruler: the first
        // object put lands at 0, the next at 1.
        const ANNOTATION_ID id = fixture.controller->AddToMasterList(object, true);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this
        // function has a result.
        EXPECT_EQ(fixture.controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }
    // Adds to the selection and does not replace it. Tests that need exactly one selected object
    // call UnselectAll first.
    void Select(IAnnotation4Base* object) { All()->AddSelection(object, SELECTION_ID(-1)); }
    boost::shared_ptr<INotePageSelection> All() { return fixture.controller->GetAllUsersPageSelection(); }
    // True if at least one recorded rectangle is the full 800 by 6000 page. Smaller redraws beside
    // it do no harm, but several of them do not add up to a whole one.
    bool WholePageRedrawn() const
    {
        for (const tagRECT& r : redraws) {
            if (r.left == 0 && r.top == 0 && r.right == 800 && r.bottom == 6000)
                return true;
        }
        return false;
    }
    // Index 0 is the lowest object; higher indexes lie above it.
    CComPtr<IAnnotation4Base> ForegroundAt(unsigned index) { return fixture.model->GetForegroundAnnotationByIndex(index); }

    CInitialisedPage fixture;
    CEditingParent parent;
    std::vector<ANNOTATION_ID> deleted;
    std::vector<tagRECT> redraws;
    int deletedListener = -1;
    int redrawListener = -1;
};

} // namespace

// --- Text editing ----------------------------------------------------------------------

TEST_F(PageEditingTest, TheSelectedTextIsEditedAsACopyInItsPlace)
{
    CComPtr<IAnnotation4Base> below = Text(L"below");
    CComPtr<IAnnotation4Base> text = Text(L"Hello");
    CComPtr<IAnnotation4Base> shape;
    shape.Attach(new CPlacedObject(ANNOTATION_TYPE(3), RectF(0, 0, 10, 10)));
    Put(below);
    const ANNOTATION_ID oldId = Put(text);
    Put(shape);
    Select(text);
    // The selection now holds two objects but one text, and that is enough for the edit to start.
    Select(shape);

    page().StartEditingSelectedText();
    ASSERT_TRUE(page().IsCurrentlyTextEditing());
    ASSERT_EQ(parent.edited.size(), 1u);
    CComPtr<IAnnotation4Base> copy = parent.edited[0];
    EXPECT_NE(copy.p, text.p);
    EXPECT_EQ(copy->getPlainText(), CAtlString(L"Hello"));
    // The copy has its own id, the old object's place and is marked edited.
    EXPECT_NE(IdOf(copy), oldId);
    // The old text stood at 1, between "below" at 0 and the shape at 2, and the copy has to take
    // that same index.
    EXPECT_EQ(ForegroundAt(1).p, copy.p);
    // Starts as false, so true can only come from the object.
    CBoolProp beingEdited(PROPID_BEINGEDITED, false);
    copy->GetProperty(&beingEdited);
    EXPECT_TRUE(beingEdited.m_value);
    EXPECT_EQ(deleted, std::vector<ANNOTATION_ID>{oldId});
    EXPECT_TRUE(WholePageRedrawn());
    ASSERT_NE(parent.lastEditor, nullptr);
    // An ordinary text gets no call about numbers, just the activation.
    EXPECT_EQ(parent.lastEditor->calls, std::vector<std::string>{"activate"});

    parent.lastEditor->type(ModelOf(L"Hello there"));
    EXPECT_TRUE(page().FinishAnyTextEditing());
    EXPECT_FALSE(page().IsCurrentlyTextEditing());
    // With the edit ended there is nothing left to finish, so the second call answers false.
    EXPECT_FALSE(page().FinishAnyTextEditing());
}

TEST_F(PageEditingTest, LeavingThePageWithAnOpenEditKeepsWhatWasTyped)
{
    CComPtr<IAnnotation4Base> text = Text(L"Hello");
    Put(text);
    Select(text);
    page().StartEditingSelectedText();
    ASSERT_TRUE(page().IsCurrentlyTextEditing());
    ASSERT_NE(parent.lastEditor, nullptr);
    parent.lastEditor->type(ModelOf(L"Hello there"));
    parent.lastEditor = nullptr;  // the page's end releases the editor
    // The edit is written back while the page still holds its document.
    const long held = fixture.document.use_count();
    // Stays 0 if the event does not come; since the fixture itself holds the document, the
    // comparison then fails.
    long heldAtFinish = 0;
    CFoliosetNotifier* notifier = fixture.document->GetNotifier();
    const int finished = notifier->TextEditingFinished.addEventListener(
        [&](PAGE_ID, CComPtr<IAnnotation4Base>&) { heldAtFinish = fixture.document.use_count(); },
        ListenerPriority::Normal);

    // Destroying the page is what ends the edit here; nobody calls FinishAnyTextEditing. The
    // notifier stays valid because the fixture still holds the document.
    fixture.page.reset();
    notifier->TextEditingFinished.removeEventListener(finished);
    EXPECT_EQ(heldAtFinish, held);
    ASSERT_EQ(fixture.model->GetForegroundAnnotationCount(), 1u);
    CComPtr<IAnnotation4Base> edited = ForegroundAt(0);
    // The copy made at the start of the edit is the object that stays, now with the typed text.
    EXPECT_EQ(edited.p, parent.edited[0].p);
    EXPECT_EQ(edited->getPlainText(), CAtlString(L"Hello there"));
    // Starts as true, the opposite of the expected value, so a property that is not filled in
    // fails the test.
    CBoolProp beingEdited(PROPID_BEINGEDITED, true);
    edited->GetProperty(&beingEdited);
    EXPECT_FALSE(beingEdited.m_value);
}

TEST_F(PageEditingTest, NoEditUnlessExactlyOneUnlockedTextIsSelected)
{
    const LONG locks[] = {30, 28, 20, 16};
    for (LONG lock : locks) {
        CComPtr<IAnnotation4Base> text = Text(L"locked");
        Put(text);
        text->PutProperty(CLongProp(PROPID_LOCKFLAGS, lock));
        // Texts from earlier rounds stay on the page, and the last one is still selected. Without
        // this a second selected text would block the edit, and the lock would not be what is
        // tested.
        All()->UnselectAll(true);
        Select(text);
        page().StartEditingSelectedText();
        EXPECT_TRUE(parent.edited.empty()) << lock;
    }
    CComPtr<IAnnotation4Base> one = Text(L"one");
    CComPtr<IAnnotation4Base> two = Text(L"two");
    Put(one);
    Put(two);
    // Clears the last locked text, so that two unlocked texts are selected for the first call and
    // none for the second.
    All()->UnselectAll(true);
    Select(one);
    Select(two);
    page().StartEditingSelectedText();
    All()->UnselectAll(true);
    page().StartEditingSelectedText();
    EXPECT_TRUE(parent.edited.empty());
    EXPECT_FALSE(page().IsCurrentlyTextEditing());
}

// A text under a ruler is edited under it, where it stood: the next stroke,
// put at the tool boundary, lands above the text and under the ruler, while
// the text is edited and once the edit ends.
TEST_F(PageEditingTest, ATextUnderARulerIsEditedUnderIt)
{
    CComPtr<IAnnotation4Base> below = Text(L"below");
    CComPtr<IAnnotation4Base> text = Text(L"Hello");
    CComPtr<IAnnotation4Base> ruler;
    ruler.Attach(new CPlacedObject(ANNOTATION_RULER, RectF(0, 300, 400, 60)));
    Put(below);
    Put(text);
    // Put would place the ruler at the tool boundary like any other object; kOnTop sets it above
    // that boundary.
    ASSERT_EQ(fixture.controller->AddToForeground(fixture.controller->AddToMasterList(ruler, true),
                                                  CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)),
              S_OK);
    Select(text);
    page().StartEditingSelectedText();
    ASSERT_TRUE(page().IsCurrentlyTextEditing());
    CComPtr<IAnnotation4Base> copy = parent.edited.at(0);
    CComPtr<IAnnotation4Base> stroke;
    stroke.Attach(new CPlacedObject(ANNOTATION_TYPE(2), RectF(0, 0, 10, 10)));
    Put(stroke);
    // From the bottom: below 0, copy 1, stroke 2, ruler 3. Had the copy been put on top of
    // everything, it would stand at 3 and the ruler at 2.
    const std::vector<IAnnotation4Base*> expected{below.p, copy.p, stroke.p, ruler.p};
    std::vector<IAnnotation4Base*> order;
    for (unsigned i = 0; i < fixture.model->GetForegroundAnnotationCount(); ++i)
        order.push_back(ForegroundAt(i).p);
    EXPECT_EQ(order, expected) << "while edited";

    parent.lastEditor->type(ModelOf(L"Hello there"));
    EXPECT_TRUE(page().FinishAnyTextEditing());
    CComPtr<IAnnotation4Base> next;
    next.Attach(new CPlacedObject(ANNOTATION_TYPE(2), RectF(0, 20, 10, 10)));
    Put(next);
    ASSERT_EQ(fixture.model->GetForegroundAnnotationCount(), 5u);
    EXPECT_EQ(ForegroundAt(1)->getPlainText(), CAtlString(L"Hello there"));
    // The new stroke pushes the ruler from 3 to 4 and takes 3 itself, so ending the edit has not
    // moved the boundary.
    EXPECT_EQ(ForegroundAt(3).p, next.p) << "after the edit";
    EXPECT_EQ(ForegroundAt(4).p, ruler.p) << "after the edit";
}

TEST_F(PageEditingTest, WithoutAnEditorTheSwapStandsAndNothingIsEdited)
{
    CComPtr<IAnnotation4Base> old = Text(L"old");
    const ANNOTATION_ID oldId = Put(old);
    CComPtr<IAnnotation4Base> replacement = Text(L"new");
    // Given a guid of its own, so the check at the end shows that the swap does not overwrite it
    // with the old object's.
    replacement->PutProperty(CStringProp(PROPID_GUID, CAtlString(L"own-guid")));
    parent.refuse = true;
    CComPtr<IRichEditWrapper> editor = page().ReplaceAnnotationAndStartEditing(old, replacement);
    EXPECT_FALSE(editor);
    EXPECT_FALSE(page().IsCurrentlyTextEditing());
    // The swap is done before the view is asked for an editor, and the refusal does not undo it:
    // the new object stays at index 0 and the old one is reported as deleted.
    EXPECT_EQ(ForegroundAt(0).p, replacement.p);
    EXPECT_EQ(fixture.model->GetForegroundAnnotationCount(), 1u);
    EXPECT_EQ(deleted, std::vector<ANNOTATION_ID>{oldId});
    CStringProp guid(PROPID_GUID);
    replacement->GetProperty(&guid);
    EXPECT_EQ(guid.m_value, CAtlString(L"own-guid"));
}

TEST_F(PageEditingTest, AnObjectNotOnThePageIsNotReplaced)
{
    CComPtr<IAnnotation4Base> stranger = Text(L"stranger");
    CComPtr<IAnnotation4Base> replacement = Text(L"new");
    // The stranger was not put on the page, so the page turns back before the swap: the view is
    // not asked, nothing is added and no deletion is reported.
    EXPECT_FALSE(page().ReplaceAnnotationAndStartEditing(stranger, replacement));
    EXPECT_TRUE(parent.edited.empty());
    EXPECT_EQ(fixture.model->GetForegroundAnnotationCount(), 0u);
    EXPECT_TRUE(deleted.empty());
}

TEST_F(PageEditingTest, AShortAnswerEditorTakesTheNumbersOnlyFlagOfTheOldObject)
{
    const struct {
        ANNOTATION_TYPE type;
        bool numbersOnly;
        std::vector<std::string> calls;
    } cases[] = {
        {ANNOTATION_TYPE(26), true, {"numbers only", "activate"}},
        {ANNOTATION_TYPE(27), false, {"any text", "activate"}},
        {ANNOTATION_TYPE(3), true, {"activate"}},
    };
    for (const auto& c : cases) {
        CComPtr<IAnnotation4Base> old;
        old.Attach(new CAnswerObject(c.type, c.numbersOnly));
        Put(old);
        CComPtr<IAnnotation4Base> replacement;
        // The replacement always says false, so "numbers only" in the first case can only come
        // from the old object.
        replacement.Attach(new CAnswerObject(c.type, false));
        CComPtr<IRichEditWrapper> editor = page().ReplaceAnnotationAndStartEditing(old, replacement);
        ASSERT_TRUE(editor);
        EXPECT_EQ(parent.lastEditor->calls, c.calls) << c.type;
        // Ends the edit so that the next case starts without one open.
        page().FinishAnyTextEditing();
    }
}

// --- Spelling ------------------------------------------------------------------------------

TEST_F(PageEditingTest, SpellingChecksTheSelectedTextsAndLeavesTheSelectionEmpty)
{
    CComPtr<IAnnotation4Base> text = Text(L"Helo");
    CComPtr<IAnnotation4Base> shape;
    shape.Attach(new CPlacedObject(ANNOTATION_TYPE(3), RectF(0, 0, 10, 10)));
    const ANNOTATION_ID id = Put(text);
    Put(shape);
    Select(text);
    Select(shape);
    EXPECT_EQ(page().OnCheckSpelling(), S_OK);
    ASSERT_EQ(parent.spellingChecks.size(), 1u);
    // Both objects were selected, but the shape's id is left out.
    EXPECT_EQ(parent.spellingChecks[0], std::vector<ANNOTATION_ID>{id});
    EXPECT_EQ(All()->GetCount(), 0u);

    // Nothing selected: the view still hears of an empty list.
    page().OnCheckSpelling();
    ASSERT_EQ(parent.spellingChecks.size(), 2u);
    EXPECT_TRUE(parent.spellingChecks[1].empty());
}

TEST_F(PageEditingTest, SpellingWhileEditingChecksTheObjectTheEditLeft)
{
    CComPtr<IAnnotation4Base> text = Text(L"Helo");
    Put(text);
    Select(text);
    page().StartEditingSelectedText();
    ASSERT_TRUE(page().IsCurrentlyTextEditing());
    // The typed text makes this a real change, so the object stays on the page with "Hello" when
    // the check ends the edit.
    parent.lastEditor->type(ModelOf(L"Hello"));
    // Nothing is selected any more, so an id in the list can only come from the edit that the
    // check finishes.
    All()->UnselectAll(true);
    page().OnCheckSpelling();
    EXPECT_FALSE(page().IsCurrentlyTextEditing());
    ASSERT_EQ(parent.spellingChecks.size(), 1u);
    ASSERT_EQ(parent.spellingChecks[0].size(), 1u);
    // The id is read from the page and not taken from Put, because the edit works on a copy with
    // its own id.
    EXPECT_EQ(parent.spellingChecks[0][0], IdOf(ForegroundAt(0)));
    EXPECT_EQ(All()->GetCount(), 0u);
}

TEST_F(PageEditingTest, TheOtherSpellingCommandsReachTheView)
{
    EXPECT_EQ(page().OnSpellingSuggestions(), S_OK);
    EXPECT_EQ(page().OnToggleContinuousSpellChecking(), S_OK);
    // The view's own results, 5 and 6, come back through the page, while the two commands above
    // have no result from the view and answer S_OK.
    EXPECT_EQ(page().SetTextAnnotationBeingSpellingChecked(12), 5);
    ANNOTATION_ID id = 0;
    EXPECT_EQ(page().GetIDOfTextAnnotationBeingSpellingChecked(id), 6);
    EXPECT_EQ(id, 77);
    const std::vector<std::string> expected = {"suggestions", "continuous", "checking 12"};
    EXPECT_EQ(parent.calls, expected);
}

// --- Equations, run-time attributes and graph tables ------------------------------------------

TEST_F(PageEditingTest, EquationEditingIsInert)
{
    EXPECT_FALSE(page().StartEditingEquation(CRect(0, 0, 10, 10), {}));
    page().SetCurrentlyEditingEquation();
    EXPECT_FALSE(page().IsCurrentlyEquationEditing());
    // True with nothing being edited, where FinishAnyTextEditing answers false in the same state.
    EXPECT_TRUE(page().FinishAnyEquationEditing());
    page().ClearCurrentlyEditingEquation();
    EXPECT_FALSE(page().IsCurrentlyEquationEditing());
}

TEST_F(PageEditingTest, RunTimeAttributesReachEveryObjectAndRedrawOnlyWhenAsked)
{
    CAnswerObject* first = new CAnswerObject(ANNOTATION_TYPE(3), false);
    CAnswerObject* second = new CAnswerObject(ANNOTATION_TYPE(4), false);
    CComPtr<IAnnotation4Base> a, b;
    a.Attach(first);
    b.Attach(second);
    Put(a);
    Put(b);
    AnnotationRuntime::CAttribute attribute;
    attribute.tag = 9;
    // Drops whatever putting the objects on the page has caused, so the next check sees just the
    // redraws of the attribute call.
    redraws.clear();
    page().SetRuntimeAttributeForAnnotations(attribute, false);
    EXPECT_TRUE(redraws.empty());
    page().SetRuntimeAttributeForAnnotations(attribute, true);
    // Two entries: the attribute is handed over in both calls, and the flag decides about the
    // redraw alone.
    EXPECT_EQ(first->attributes, (std::vector<int>{9, 9}));
    EXPECT_EQ(second->attributes, (std::vector<int>{9, 9}));
    EXPECT_TRUE(WholePageRedrawn());
}

namespace {

// A table with as many cells as told; nothing in them.
class CCountedTable : public CPlacedObject, public IAnnotation4Table
{
public:
    explicit CCountedTable(int cells_) : CPlacedObject(ANNOTATION_TYPE(20), RectF(0, 0, 200, 100)), cells(cells_) {}
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // The cast moves the pointer to the table part of the object; handing out the object's own
        // address would give callers the wrong function table. The new pointer counts as a
        // reference, as COM requires.
        if (riid == UUID_IAnnotation4Table) {
            *out = static_cast<IAnnotation4Table*>(this);
            AddRef();
            return S_OK;
        }
        return CPlacedObject::QueryInterface(riid, out);
    }
    // Both base classes declare the reference calls, so they are overridden here and sent to one
    // counter. The object then lives as long as a pointer of either kind is held.
    ULONG AddRef() override { return CPlacedObject::AddRef(); }
    ULONG Release() override { return CPlacedObject::Release(); }
    HRESULT QuerySubAnnotations(IAnnotation4List**) override { return E_NOTIMPL; }
    int GetCellCount() const override { return cells; }
    int cells;
};

// Two table points whose walks are counted.
class CTwoPoints : public TableDataSet
{
public:
    CTwoPoints()
        : TableDataSet({{1.25, 2.5, 1, 1, false}, {1.25, 2.5, 1, 2, false}}, CAtlString(), CAtlString())
    {
        setPrecision(0, 1);
    }
    boost::shared_ptr<IDataIterator> iterator() override
    {
        // Counts how often the points are read, then leaves the reading to the real data set.
        ++walks;
        return TableDataSet::iterator();
    }
    int walks = 0;
};

} // namespace

TEST_F(PageEditingTest, ARegeneratedGraphTableIsDeselectedEvenWhenNoNewTableComes)
{
    // Run with two cell counts for the same two points, so the outcome does not hang on the size
    // of the old table.
    for (int cells : {1, 6}) {
        CComPtr<IAnnotation4Base> table;
        table.Attach(new CCountedTable(cells));
        const ANNOTATION_ID id = Put(table);
        Select(table);
        boost::shared_ptr<CTwoPoints> data(new CTwoPoints());
        page().RegenerateGraphTable(table, data);
        // The points are walked exactly once, even though no new table comes of it.
        EXPECT_EQ(data->walks, 1);
        EXPECT_FALSE(All()->IsSelected(id)) << cells;
        // The object library makes no graph tables: the old table stays.
        EXPECT_EQ(fixture.model->FindInMasterList(id).p, table.p);
    }
    // Not a table: nothing happens.
    CComPtr<IAnnotation4Base> shape;
    shape.Attach(new CPlacedObject(ANNOTATION_TYPE(3), RectF(0, 0, 10, 10)));
    const ANNOTATION_ID shapeId = Put(shape);
    Select(shape);
    // Comes with a null data set, so the object has to be recognised as no table before the data
    // is used. The selection stays as it was.
    page().RegenerateGraphTable(shape, boost::shared_ptr<IMathDataSet>());
    EXPECT_TRUE(All()->IsSelected(shapeId));
}

namespace {

// A 2D graph holding children, some of them its labels.
class CFakeGraph : public CPlacedObject, public IAnnotation4Graph2D, public IAnnotation4Parent
{
public:
    CFakeGraph() : CPlacedObject(ANNOTATION_TYPE(40), RectF(0, 0, 300, 300)) {}
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // The two extra interfaces share the AddRef below the branches; the base class counts its
        // own references, so that path returns early.
        if (riid == UUID_IAnnotation4Graph2D) {
            *out = static_cast<IAnnotation4Graph2D*>(this);
        } else if (riid == UUID_IAnnotation4Parent) {
            *out = static_cast<IAnnotation4Parent*>(this);
        } else {
            return CPlacedObject::QueryInterface(riid, out);
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return CPlacedObject::AddRef(); }
    ULONG Release() override { return CPlacedObject::Release(); }

    int GetLabelType(CComPtr<IAnnotation4Base> object) override
    {
        // Labels are matched by address, not by text or id. The answer is the role the object was
        // stored under, or -1 for a child that is no label.
        for (const auto& label : labels) {
            if (label.second.p == object.p)
                return label.first;
        }
        return -1;
    }
    CAtlString GetLabelGuid(LabelType_t) override { return CAtlString(); }
    CComPtr<IAnnotation4Base> SetLabel(CComPtr<IAnnotation4Base> object, const LabelType_t& role) override
    {
        // Looking up a role that has no label yet creates an empty entry, so the first SetLabel
        // for a role returns null. The list of children is not touched.
        CComPtr<IAnnotation4Base> previous = labels[int(role)];
        labels[int(role)] = object;
        return previous;
    }
    void AssessOrphanDataSets() override {}
    float GetDrawerHeight() override { return 0.0f; }

    bool EnclosesAnnotation(IAnnotation4Base*) override { return true; }
    bool CanActAsParentForAnnotationType(ANNOTATION_TYPE) override { return true; }
    HRESULT GetSnapPointsForPoint(const PointF&, CAtlArray<PointF>&, bool) override { return E_NOTIMPL; }
    bool SupportsSnapTo() override { return false; }
    void highlightSnapLine(bool) override {}
    void setHighlightSnapPoint(const PointF&) override {}
    void GetChildGUIDList(CAtlArray<CAtlString>&) override {}

    unsigned GetCount() override { return unsigned(children.size()); }
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override
    {
        return index < children.size() ? children[index] : CComPtr<IAnnotation4Base>();
    }
    unsigned GetIndexForAnnotation(IAnnotation4Base* object) override
    {
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i].p == object)
                return unsigned(i);
        }
        // The mark for "not a child"; RemoveAnnotation tests for it before it erases.
        return 0xFFFFFFFFu;
    }
    HRESULT RemoveAnnotation(IAnnotation4Base* object) override
    {
        const unsigned index = GetIndexForAnnotation(object);
        if (index == 0xFFFFFFFFu)
            return 1;
        children.erase(children.begin() + index);
        return S_OK;
    }
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&) override { return S_OK; }
    HRESULT InsertAnnotation(IAnnotation4Base* object, int position) override
    {
        // A position below 0 or past the last child appends. With three children, 2 inserts before
        // the last one and 3 goes to the end.
        if (position < 0 || size_t(position) >= children.size())
            children.push_back(CComPtr<IAnnotation4Base>(object));
        else
            children.insert(children.begin() + position, CComPtr<IAnnotation4Base>(object));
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

    std::vector<CComPtr<IAnnotation4Base>> children;
    // Keyed by the role as a number. A label stands here and among the children as well, so the
    // two can be changed apart from each other.
    std::map<int, CComPtr<IAnnotation4Base>> labels;
};

} // namespace

TEST_F(PageEditingTest, AGraphLabelIsSwappedAsTheSameLabelAndAnotherChildAtItsIndex)
{
    CComPtr<IAnnotation4Base> graphObject;
    CFakeGraph* graph = new CFakeGraph();
    graphObject.Attach(graph);
    CComPtr<IAnnotation4Base> first = Text(L"first");
    CComPtr<IAnnotation4Base> label = Text(L"title");
    CComPtr<IAnnotation4Base> child = Text(L"child");
    for (IAnnotation4Base* member : {first.p, label.p, child.p}) {
        graph->children.push_back(CComPtr<IAnnotation4Base>(member));
        // The member gets its parent before it is put on the page, so the graph can be reached
        // from it when it is swapped.
        member->SetAnnotationParent(graphObject);
        Put(member);
    }
    // Makes the second child the x-axis label; the other two stay ordinary children.
    graph->labels[LABEL_XAXIS] = label;

    CComPtr<IAnnotation4Base> newLabel = Text(L"new title");
    page().ReplaceAnnotationAndStartEditing(label, newLabel);
    EXPECT_EQ(graph->labels[LABEL_XAXIS].p, newLabel.p);
    EXPECT_EQ(graph->children[1].p, label.p);  // a label stays among the children
    // Ends the label's edit before the next swap starts.
    page().FinishAnyTextEditing();

    CComPtr<IAnnotation4Base> newChild = Text(L"new child");
    page().ReplaceAnnotationAndStartEditing(child, newChild);
    ASSERT_EQ(graph->children.size(), 3u);
    // The child stood at index 2, and its replacement must stand there too. The count of 3 shows
    // that the old child was taken out and not just joined by the new one.
    EXPECT_EQ(graph->children[2].p, newChild.p);
    EXPECT_EQ(graph->children[0].p, first.p);
}
