/*
 * Checks what Ruby scripts can do with the document, its current page and the app, by running
 * snippets through Eval and comparing both the printed answer and the page's foreground
 * afterwards. The fixture works on a fake host whose document is shared, so tests that expect an
 * exact list begin with EmptyModel, and tests that fill or lock a page, or rely on the tool
 * boundary, swap in an OwnDocument. Stroke, TwoStrokesAndARuler and Foreground build and read that
 * page state, while RedrawRecorder notes the events a script call sets off. Ids identify objects
 * on the C++ side, GUIDs in the orders scripts give.
 */
#include "ScriptingTestSupport.h"

#include "AnnotationPen.h"
#include "AutoUndoCommand.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "NotePageModel.h"
#include "PageShapeCheck.h"
#include "UndoRedoManager.h"
#include "INotePageSelection.h"
#include "ruby_core.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

std::string Id(ANNOTATION_ID id)
{
    return std::to_string(id);
}

// Returns the GUID in single quotes, ready to be pasted into a snippet as a Ruby string literal.
std::string Guid(const CAtlString& guid)
{
    return "'" + std::string(CAtlStringA(guid).GetString()) + "'";
}

// The ids of the current page's foreground, in order.
std::vector<ANNOTATION_ID> Foreground(INotePageModel* page)
{
    std::vector<ANNOTATION_ID> ids;
    for (unsigned i = 0; i < page->GetForegroundAnnotationCount(); ++i) {
        // Property 7 carries the object's id. The typed property is passed in empty and filled by
        // GetProperty.
        CLongProp id(static_cast<PROPERTYID>(7));
        page->GetForegroundAnnotationByIndex(i)->GetProperty(&id);
        ids.push_back(id.m_value);
    }
    return ids;
}

// The scripts work on a document of the test's own while it lives: a page
// filled or kept as stored stays out of the other tests' way.
struct OwnDocument {
    // The member saved is initialized before this body runs, so it holds the former document by
    // the time the host gets the new one. The destructor puts it back even when an ASSERT leaves
    // the test early.
    OwnDocument() { fakeHost().document = makeDocument(); }
    ~OwnDocument() { fakeHost().document = saved; }
    boost::shared_ptr<CFoliosetDocument> saved = fakeHost().document;
};

// A pen stroke of that many points, no two alike in a row.
CComPtr<IAnnotation4Base> Stroke(size_t count, float y = 100)
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> points;
    // The x step is tiny so that long strokes stay narrow: 100000 points span about 400 units,
    // from 10 to 410. The y value alternates between y and y + 3, which keeps neighbours apart
    // whatever float rounding does to x.
    for (size_t i = 0; i < count; ++i)
        points.Add(PointF(10 + 0.004f * float(i), y + float(i % 2) * 3.0f));
    pen->InitializeAnnotationFromVectorList(points);
    return CComPtr<IAnnotation4Base>(pen.p);
}

class RubyDocumentTest : public RubyTest
{
protected:
    // Two strokes, a then b, and a ruler r above the tool boundary.
    void TwoStrokesAndARuler(ANNOTATION_ID& a, ANNOTATION_ID& b, ANNOTATION_ID& r)
    {
        a = AddObject(Stroke(10, 100));
        b = AddObject(Stroke(10, 200));
        CComPtr<IAnnotation4Base> ruler;
        ruler.Attach(new CBagObject(ANNOTATION_RULER));
        r = Page()->AddToMasterList(ruler, true);
        // ASSERT leaves only this helper, not the test that called it. Callers therefore wrap the
        // call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(Page()->AddToForeground(r, 0xFFFFFFFEu), S_OK);
    }
    // The page object's GUID as a script names it.
    std::string GuidNamed(ANNOTATION_ID id) { return Guid(GuidOf(Page()->FindInMasterList(id))); }
};

// Records the redraw events of the notifier while it lives.
struct RedrawRecorder {
    explicit RedrawRecorder(CFoliosetNotifier* notifier) : notifier(notifier)
    {
        // Both listeners capture this, so a recorder must stay where it was built, and its
        // destructor has to remove them before the object goes. They write into one list, which
        // makes the order between the two kinds of event visible.
        refresh = notifier->RefreshScreen.addEventListener(
            [this](PAGE_ID, tagRECT area) {
                events.push_back("area " + std::to_string(area.left) + " " + std::to_string(area.top) + " " +
                                 std::to_string(area.right) + " " + std::to_string(area.bottom));
            },
            ListenerPriority::Normal);
        invalidated = notifier->PageRectInvalidated.addEventListener(
            [this](PAGE_ID, CRect* area) { events.push_back(area ? "invalidated area" : "invalidated page"); },
            ListenerPriority::Normal);
    }
    ~RedrawRecorder()
    {
        notifier->RefreshScreen.removeEventListener(refresh);
        notifier->PageRectInvalidated.removeEventListener(invalidated);
    }
    CFoliosetNotifier* notifier;
    int refresh;
    int invalidated;
    std::vector<std::string> events;
};

TEST_F(RubyDocumentTest, CurrentPageCarriesTheControllerAndIsNilWithoutOne)
{
    // The page's c_address is the address of the current controller, printed as a plain number.
    // The page methods compare against it before they change anything.
    const std::string address = std::to_string(reinterpret_cast<uintptr_t>(Controller()));
    EXPECT_EQ(address, Eval("Document.new.current_page.c_address"));
    EXPECT_EQ("Page", Eval("Document.new.current.current_page.class"));

    fakeHost().hasPage = false;
    EXPECT_EQ("nil", Eval("Document.new.current_page"));
    EXPECT_EQ("nil", Eval("Document.new.first_annotation"));
    // current_page is nil here, so calling annotations on it raises, and the rescue part asks a
    // bare Page instead. That one must answer an empty list, not nil.
    EXPECT_EQ("[]", Eval("Document.new.current_page.annotations rescue Page.new.annotations"));
    // The host outlives this test, so the flag is put back for those that follow.
    fakeHost().hasPage = true;
}

TEST_F(RubyDocumentTest, SelectionIsReadInSelectionOrder)
{
    Page()->EmptyModel();
    EXPECT_EQ("nil", Eval("Document.new.selected_annotation"));
    EXPECT_EQ("[]", Eval("Document.new.selected_annotations"));

    const ANNOTATION_ID first = AddBag(ANNOTATION_SHAPE);
    const ANNOTATION_ID second = AddBag(ANNOTATION_SHAPE);
    boost::shared_ptr<INotePageSelection> selection = Controller()->GetAllUsersPageSelection();
    // The second object is selected first, so that selection order and page order have a chance to
    // differ.
    selection->AddSelection(Page()->FindInMasterList(second), -1);
    selection->AddSelection(Page()->FindInMasterList(first), -1);
    ASSERT_EQ(2u, selection->GetCount());

    // The selection's own order, whatever the page order is.
    const ANNOTATION_ID head = selection->GetIDAt(0);
    const ANNOTATION_ID tail = selection->GetIDAt(1);
    ASSERT_EQ((std::set<ANNOTATION_ID>{first, second}), (std::set<ANNOTATION_ID>{head, tail}));
    EXPECT_EQ(Id(head), Eval("Document.new.selected_annotation.annotation_id"));
    EXPECT_EQ("[" + Id(head) + ", " + Id(tail) + "]",
              Eval("Document.new.selected_annotations.map { |a| a.annotation_id }"));
    selection->UnselectAll(true);
}

TEST_F(RubyDocumentTest, DrawAndDrawBangFireTheSameTwoRedraws)
{
    for (const char* method : {"draw", "draw!"}) {
        // A new recorder for each method keeps the two event lists apart, so each has to fire both
        // redraws by itself.
        RedrawRecorder recorder(Notifier());
        EXPECT_EQ("Document", Eval(std::string("Document.new.") + method + ".class")) << method;
        EXPECT_EQ((std::vector<std::string>{"area 0 0 800 2000", "invalidated page"}), recorder.events) << method;
    }
    RedrawRecorder recorder(Notifier());
    fakeHost().hasPage = false;
    Eval("Document.new.draw");
    fakeHost().hasPage = true;
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(RubyDocumentTest, AnnotationsListTheForegroundInOrder)
{
    // Objects left by earlier tests would show up in the lists compared below.
    Page()->EmptyModel();
    EXPECT_EQ("[]", Eval("Document.new.current_page.annotations"));
    const ANNOTATION_ID first = AddBag(ANNOTATION_SHAPE);
    const ANNOTATION_ID second = AddBag(ANNOTATION_TEXT);
    EXPECT_EQ("[[" + Id(first) + ", Shape], [" + Id(second) + ", Text]]",
              Eval("Document.new.current_page.annotations.map { |a| [a.annotation_id, a.class] }"));
    EXPECT_EQ(Id(first), Eval("Document.new.first_annotation.annotation_id"));
}

// The objects whose animation starts on an occasion are those whose
// `properties` say so, each found as its script object finds it (by GUID
// first, objects sharing a GUID among them).
TEST_F(RubyDocumentTest, AnnotationsAnimatedWhenAreThoseWhosePropertiesSaySo)
{
    Page()->EmptyModel();
    EXPECT_EQ("[]", Eval("Document.new.current_page.annotations_animated_when(1)"));
    const auto add = [this](ANNOTATION_TYPE type, LONG occurs, const wchar_t* guid) {
        CBagObject* bag = nullptr;
        const ANNOTATION_ID id = AddBag(type, &bag);
        // A negative value leaves both animation properties unwritten, which gives an object
        // without animation. Property 65 holds the animation's name and 69 the occasion it starts
        // on.
        if (occurs >= 0) {
            bag->PutProperty(CStringProp(static_cast<PROPERTYID>(65), CAtlString(L"Spin")));
            bag->PutProperty(CLongProp(static_cast<PROPERTYID>(69), occurs));
        }
        if (guid)
            bag->PutProperty(CStringProp(PROPID_GUID, CAtlString(guid)));
        return id;
    };
    const ANNOTATION_ID onEntry = add(ANNOTATION_SHAPE, 1, L"{first}");
    add(ANNOTATION_SHAPE, -1, nullptr);
    const ANNOTATION_ID onClick = add(ANNOTATION_TEXT, 0, nullptr);
    // Shares its GUID with the first object but has no animation. It must not appear in the list
    // for occasion 1, nor push the first object out of it.
    add(ANNOTATION_SHAPE, -1, L"{first}");
    const ANNOTATION_ID second = add(ANNOTATION_STRAIGHTLINE, 1, nullptr);
    for (const char* occasion : {"0", "1", "2"}) {
        const std::string o = occasion;
        // The native filter has to agree with the same filter written in Ruby over properties. No
        // object starts on occasion 2, so that round compares two empty lists.
        EXPECT_EQ(Eval("Document.new.current_page.annotations.select { |a| a.properties['animation_occurs'] == " + o +
                       " }.map { |a| a.annotation_id }"),
                  Eval("Document.new.current_page.annotations_animated_when(" + o + ").map { |a| a.annotation_id }"))
            << occasion;
    }
    // Fixed expectations as well, because the loop above would also pass if both sides were wrong
    // in the same way.
    EXPECT_EQ("[" + Id(onEntry) + ", " + Id(second) + "]",
              Eval("Document.new.current_page.annotations_animated_when(1).map { |a| a.annotation_id }"));
    EXPECT_EQ("[[" + Id(onClick) + ", Text]]",
              Eval("Document.new.current_page.annotations_animated_when(0).map { |a| [a.annotation_id, a.class] }"));
    fakeHost().hasPage = false;
    EXPECT_EQ("[]", Eval("Page.new.annotations_animated_when(1)"));
    fakeHost().hasPage = true;
}

TEST_F(RubyDocumentTest, AddAnnotationPutsAnObjectAtTheEndOfTheForeground)
{
    Page()->EmptyModel();
    const ANNOTATION_ID standing = AddBag(ANNOTATION_SHAPE);
    CComPtr<IAnnotation4Base> loose;
    loose.Attach(new CBagObject(ANNOTATION_SHAPE));
    // Gives the object an id without placing it on the page, which is the state add_annotation
    // starts from.
    const ANNOTATION_ID looseId = AddObject(loose, false);
    const std::string guid = Guid(GuidOf(loose));

    EXPECT_EQ("Page", Eval("p = Document.new.current_page; a = Annotation.new(" + Id(looseId) +
                           "); p.add_annotation(a).class"));
    const std::vector<ANNOTATION_ID> after = Foreground(Page());
    ASSERT_EQ(2u, after.size());
    EXPECT_EQ(standing, after[0]);
    // Compared by GUID and not by id, so the test does not demand that the object keep its loose
    // id once it is on the page.
    EXPECT_EQ(GuidOf(loose), GuidOf(Page()->FindInMasterList(after[1])));

    EXPECT_EQ("nil", Eval("Document.new.current_page.add_annotation(Annotation.new(999999))"));
}

// A page whose address is not the current page's controller changes nothing:
// scripts can write any number into it.
TEST_F(RubyDocumentTest, PageMethodsOfAnotherAddressChangeNothing)
{
    Page()->EmptyModel();
    const ANNOTATION_ID id = AddBag(ANNOTATION_SHAPE);
    for (const char* address : {"0", "12345", "nil"}) {
        // A wrong address still answers the page, so the return value does not reveal that nothing
        // was deleted; only the foreground list does.
        EXPECT_EQ("Page", Eval(std::string("p = Page.new; p.c_address = ") + address + "; p.delete_annotation(Annotation.new(" +
                               Id(id) + ")).class"))
            << address;
        EXPECT_EQ(std::vector<ANNOTATION_ID>{id}, Foreground(Page())) << address;
    }
    EXPECT_EQ("nil", Eval("Document.new.current_page.delete_annotation(Annotation.new(999999))"));
    // The same deletion with the real page goes through, which shows that it was the address that
    // held it back above.
    EXPECT_EQ("Page", Eval("Document.new.current_page.delete_annotation(Annotation.new(" + Id(id) + ")).class"));
    EXPECT_TRUE(Foreground(Page()).empty());
}

TEST_F(RubyDocumentTest, PutAnnotationsOrderFollowsTheGuidsAndSkipsUnknownOnes)
{
    Page()->EmptyModel();
    CBagObject* a = nullptr;
    CBagObject* b = nullptr;
    CBagObject* c = nullptr;
    const ANNOTATION_ID ia = AddBag(ANNOTATION_SHAPE, &a);
    const ANNOTATION_ID ib = AddBag(ANNOTATION_SHAPE, &b);
    const ANNOTATION_ID ic = AddBag(ANNOTATION_SHAPE, &c);
    // The unknown name comes first on purpose: skipping it must not shift or stop the names after
    // it. The result runs from c over a to b, as listed.
    EXPECT_EQ("Page", Eval("Document.new.current_page.put_annotations_order(['unknown', " + Guid(GuidOf(c)) + ", " +
                           Guid(GuidOf(a)) + ", " + Guid(GuidOf(b)) + "]).class"));
    EXPECT_EQ((std::vector<ANNOTATION_ID>{ic, ia, ib}), Foreground(Page()));
    EXPECT_EQ("nil", Eval("Document.new.current_page.put_annotations_order(nil)"));
}

TEST_F(RubyDocumentTest, BackgroundIsReadAndWrittenAsThreeParts)
{
    // The snippet ends in p because the assignment itself would evaluate to the array. 0.2 is
    // exactly 51 / 255, so it comes back unchanged even through a colour byte, unlike 0.5.
    EXPECT_EQ("Page", Eval("p = Document.new.current_page; (p.background = [1, 0, 0.2]; p).class"));
    EXPECT_EQ("[1.0, 0.0, 0.2]", Eval("Document.new.current_page.background"));
    for (const char* bad : {"[1, 0]", "[1, 0, 0, 0]", "'red'", "nil", "[1, 'a', 0]"}) {
        // Uses send to see the setter's own nil; a plain assignment would evaluate to the bad
        // value. The background is read again after each one to show that it was left alone.
        EXPECT_EQ("nil", Eval(std::string("Document.new.current_page.send(:background=, ") + bad + ")")) << bad;
        EXPECT_EQ("[1.0, 0.0, 0.2]", Eval("Document.new.current_page.background")) << bad;
    }
}

TEST_F(RubyDocumentTest, PageScriptRoundTripsUtf8)
{
    // The doubled backslash leaves the escape for Ruby to resolve, which it does only in
    // double-quoted strings.
    EXPECT_EQ("Page", Eval("Document.new.current_page.set_page_script(\"<animation>\\u00e9t\\u00e9</animation>\").class"));
    EXPECT_EQ(L"<animation>\u00e9t\u00e9</animation>", std::wstring(Page()->GetPageScript().GetString()));
    EXPECT_EQ("\"<animation>été</animation>\"", Eval("Document.new.current_page.page_script"));
    EXPECT_EQ("TypeError: no implicit conversion of Integer into String",
              Eval("Document.new.current_page.set_page_script(5)"));
    // Clears the script again, so that it does not stay on the shared page.
    EXPECT_TRUE(Page()->SetPageScript(CAtlString()));
}

TEST_F(RubyDocumentTest, BackupIsTakenOncePerChange)
{
    Page()->EmptyModel();
    const ANNOTATION_ID kept = AddBag(ANNOTATION_SHAPE);
    // The flag says that the page has changed since the last backup. Taking a backup clears it,
    // and while it is clear backup_page keeps the copy it has.
    Scripting::setCanBackupModel(true);
    Eval("Document.new.current_page.backup_page");
    EXPECT_FALSE(Scripting::canBackupModel());
    AddBag(ANNOTATION_SHAPE);
    // No change was reported: the first backup stands.
    Eval("Document.new.current_page.backup_page");
    EXPECT_EQ("Page", Eval("Document.new.current_page.restore_page.class"));
    // Only the first object is back: the second came after the standing backup, and the repeated
    // backup_page did not take it in.
    EXPECT_EQ(std::vector<ANNOTATION_ID>{kept}, Foreground(Page()));

    const ANNOTATION_ID later = AddBag(ANNOTATION_SHAPE);
    Scripting::setCanBackupModel(true);
    Eval("Document.new.current_page.backup_page");
    // An emptied page makes the restore bring back both objects, under their old ids and in their
    // old order.
    Page()->EmptyModel();
    Eval("Document.new.current_page.restore_page");
    EXPECT_EQ((std::vector<ANNOTATION_ID>{kept, later}), Foreground(Page()));

    Scripting::setCanBackupModel(true);
    // This method follows the same flag: it takes a backup when allowed and clears it.
    Eval("Document.new.current_page.backup_before_rewind");
    EXPECT_FALSE(Scripting::canBackupModel());
}

TEST_F(RubyDocumentTest, ClearPageDeselectsQuietlyAndRedraws)
{
    Page()->EmptyModel();
    const ANNOTATION_ID id = AddBag(ANNOTATION_SHAPE);
    boost::shared_ptr<INotePageSelection> selection = Controller()->GetAllUsersPageSelection();
    selection->AddSelection(Page()->FindInMasterList(id), -1);
    // A condition for the check after the clear: notifications have to be on beforehand, or
    // finding them on afterwards would say nothing about their being restored.
    ASSERT_TRUE(selection->ShouldSendSelectionNotifications());
    RedrawRecorder recorder(Notifier());
    EXPECT_EQ("Page", Eval("Document.new.current_page.clear_page!.class"));
    EXPECT_EQ(0u, selection->GetCount());
    EXPECT_TRUE(selection->ShouldSendSelectionNotifications());
    EXPECT_EQ(0u, Page()->GetForegroundAnnotationCount());
    // The deselection redraws what was selected; the page area comes last.
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ("area 0 0 800 2000", recorder.events.back());
}

TEST_F(RubyDocumentTest, AppMethodsAnswerTheApp)
{
    // These calls are checked only for answering their receiver's class, which is what lets a
    // script chain them.
    EXPECT_EQ("App", Eval("App.new.alert('text').class"));
    EXPECT_EQ("App", Eval("App.new.add_menu('Tools', 'callback').class"));
    EXPECT_EQ("Page", Eval("Document.new.current_page.force_group_finish!.class"));
}

// An object the page has no room for raises, and the page keeps what it
// held: the script learns that its object is not there.
TEST_F(RubyDocumentTest, AddAnnotationOnAFullPageRaisesAndLeavesThePage)
{
    OwnDocument own;
    const size_t most = PageShapeLimits().mostPointsPerStroke;
    // Fills the page with strokes of the greatest allowed length and one shorter rest: with 100000
    // per stroke that is four full strokes, then min(100000, 450000 - 400000) = 50000 points.
    for (size_t held = 0; held < 450000; held += most)
        AddObject(Stroke(std::min(most, 450000 - held)));
    // At 100000 points this stroke is within the limit for a single one, so only the page's
    // remaining room can refuse it: 450000 + 100000 would be too much.
    const ANNOTATION_ID loose = AddObject(Stroke(100000, 300), false);
    const std::vector<ANNOTATION_ID> before = Foreground(Page());
    // The snippet ends in :added, so a call that did not raise would show up as that symbol
    // instead of the message.
    EXPECT_EQ("RuntimeError: the page has no room for the change",
              Eval("Document.new.current_page.add_annotation(Annotation.new(" + Id(loose) + ")); :added"));
    EXPECT_EQ(before, Foreground(Page()));
    EXPECT_FALSE(Page()->IsInForegroundList(loose));
}

// A stroke longer than one may be raises for that cause, on a page with
// all the room a page has: no page takes it.
TEST_F(RubyDocumentTest, AddAnnotationOfAStrokeLongerThanOneMayBeRaisesItsOwnCause)
{
    OwnDocument own;
    // One point over the limit, on an empty page: lack of room cannot be the reason here, and the
    // message must name the stroke's length.
    const ANNOTATION_ID loose = AddObject(Stroke(PageShapeLimits().mostPointsPerStroke + 1, 300), false);
    EXPECT_EQ("RuntimeError: a pen stroke can hold at most 100000 points",
              Eval("Document.new.current_page.add_annotation(Annotation.new(" + Id(loose) + ")); :added"));
    EXPECT_EQ(0u, Page()->GetForegroundAnnotationCount());
}

// An order naming an object twice, or a member of a group beside its
// group, puts each object on the page once: a member never stands beside
// the group that holds it.
TEST_F(RubyDocumentTest, PutAnnotationsOrderPutsEachObjectOnceAndNoMemberBesideItsGroup)
{
    OwnDocument own;
    const ANNOTATION_ID a = AddObject(Stroke(10, 100));
    const ANNOTATION_ID b = AddObject(Stroke(10, 200));
    CAtlArray<ANNOTATION_ID> ids, notGrouped;
    ids.Add(AddObject(Stroke(10, 300)));
    ids.Add(AddObject(Stroke(10, 400)));
    ANNOTATION_ID group = -1;
    // On success group holds the id of the new group, and the two strokes are its members instead
    // of standing on the page by themselves.
    ASSERT_EQ(Controller()->DoGroup(ids, notGrouped, POINTER_ID(-1), group), S_OK);
    const auto guid = [this](ANNOTATION_ID id) {
        const CAtlString value = GuidOf(Page()->FindInMasterList(id));
        // Without a GUID the order could not name the object, and the cases below would test
        // something else than they say.
        EXPECT_FALSE(value.IsEmpty()) << id;
        return Guid(value);
    };
    // An object counts where it is first named, so b, group, a, b gives b, group, a. A member's
    // name is dropped whether it comes before or after its group, and it does not pull the group
    // to its own position.
    const struct {
        const char* what;
        std::string order;
        std::vector<ANNOTATION_ID> page;
    } cases[] = {
        {"an object named twice", guid(b) + ", " + guid(group) + ", " + guid(a) + ", " + guid(b), {b, group, a}},
        {"a member before its group", guid(ids[1]) + ", " + guid(a) + ", " + guid(group) + ", " + guid(b),
         {a, group, b}},
        {"a member after its group", guid(group) + ", " + guid(a) + ", " + guid(b) + ", " + guid(ids[0]),
         {group, a, b}},
    };
    // The cases run on the same page one after the other. Each order names a, b and the group,
    // since an object left out would be missing from the page in the next case.
    for (const auto& c : cases) {
        EXPECT_EQ("Page", Eval("Document.new.current_page.put_annotations_order([" + c.order + "]).class")) << c.what;
        EXPECT_EQ(c.page, Foreground(Page())) << c.what;
    }
}

// An order a script gives keeps each object on its side of the tool
// boundary, wherever the script lists it: a ruler named first stays above
// the strokes, and the next stroke lands under it.
TEST_F(RubyDocumentTest, PutAnnotationsOrderKeepsTheRulerAboveTheToolBoundary)
{
    OwnDocument own;
    ANNOTATION_ID a = -1, b = -1, r = -1;
    ASSERT_NO_FATAL_FAILURE(TwoStrokesAndARuler(a, b, r));
    EXPECT_EQ("Page", Eval("Document.new.current_page.put_annotations_order([" + GuidNamed(r) + ", " +
                           GuidNamed(b) + ", " + GuidNamed(a) + "]).class"));
    // The strokes follow the script's order, b before a, while the ruler moves behind them
    // although it was named first.
    EXPECT_EQ((std::vector<ANNOTATION_ID>{b, a, r}), Foreground(Page()));
    // The list alone does not show where the boundary lies. A new stroke does: it goes in at the
    // boundary, so it has to land between a and the ruler.
    const ANNOTATION_ID next = AddObject(Stroke(10, 300));
    EXPECT_EQ((std::vector<ANNOTATION_ID>{b, a, next, r}), Foreground(Page())) << "the next stroke is above the ruler";
}

// A script's order made in an undo command, the ruler above the boundary
// and a stroke left out, then undone and redone: each object comes back in
// its place on the side of the tool boundary it stood on, and the next
// stroke lands under the ruler.
TEST_F(RubyDocumentTest, PutAnnotationsOrderUndoneAndRedoneGivesBackEachObjectsSide)
{
    OwnDocument own;
    ANNOTATION_ID a = -1, b = -1, r = -1;
    ASSERT_NO_FATAL_FAILURE(TwoStrokesAndARuler(a, b, r));
    CFoliosetDocument* document = fakeHost().document.get();
    // Drops the steps recorded while the page was set up, so that Undo takes back the script's
    // order and nothing before it.
    document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
    {
        // The command lives to the end of this block. It has to be closed before Undo is called
        // below, so that the whole order is one step.
        CAutoUndoCommand command(document, tagUNDOREDOTYPE(24), 0);
        // Leaving out b takes it off the page, so Undo must both bring the stroke back and find
        // its place between a and the ruler.
        Eval("Document.new.current_page.put_annotations_order([" + GuidNamed(r) + ", " + GuidNamed(a) + "])");
    }
    ASSERT_EQ((std::vector<ANNOTATION_ID>{a, r}), Foreground(Page()));
    document->GetUndoRedoManager()->Undo();
    EXPECT_EQ((std::vector<ANNOTATION_ID>{a, b, r}), Foreground(Page())) << "undone";
    document->GetUndoRedoManager()->Redo();
    EXPECT_EQ((std::vector<ANNOTATION_ID>{a, r}), Foreground(Page())) << "redone";
    // Undoes once more after the redo, so the boundary is probed after a full round and not only
    // after the first undo.
    document->GetUndoRedoManager()->Undo();
    const ANNOTATION_ID next = AddObject(Stroke(10, 300));
    EXPECT_EQ((std::vector<ANNOTATION_ID>{a, b, next, r}), Foreground(Page())) << "the next stroke is under the ruler";
}

// A restore the page refuses (it is kept as its file holds it) raises, and
// the page keeps what came since the backup.
TEST_F(RubyDocumentTest, RestorePageOnAPageKeptAsStoredRaises)
{
    OwnDocument own;
    const ANNOTATION_ID id = AddBag(ANNOTATION_SHAPE);
    Scripting::setCanBackupModel(true);
    // Taken while the page can still be changed, so the later refusal cannot come from a missing
    // backup.
    Eval("Document.new.current_page.backup_page");
    const ANNOTATION_ID later = AddBag(ANNOTATION_SHAPE);
    // KeepAsStored is called on the concrete model class, hence the cast from the page interface
    // and the check that it succeeded.
    CNotePageModel* kept = dynamic_cast<CNotePageModel*>(Page());
    ASSERT_NE(kept, nullptr);
    kept->KeepAsStored();
    EXPECT_EQ("RuntimeError: the page is kept as its file holds it",
              Eval("Document.new.current_page.restore_page; :restored"));
    // The object added after the backup is still there, which a restore carried out even in part
    // would have removed.
    EXPECT_EQ((std::vector<ANNOTATION_ID>{id, later}), Foreground(Page()));
}

} // namespace
