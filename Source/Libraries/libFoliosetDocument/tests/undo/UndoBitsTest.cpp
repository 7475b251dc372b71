// The undo bits one by one, against page, group and response-system doubles
// that write down every call they are asked to make.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ActiveAnnotationGeneric.h"
#include "AddPageGroup.h"
#include "AnnProp.h"
#include "AnnotationMovedBit.h"
#include "AnnotationsOrderedBit.h"
#include "FoliosetNotifier.h"
#include "IFoliosetAssessmentXml.h"
#include "IGroupListController.h"
#include "ITallixFSManager.h"
#include "PageAddedUndoBit.h"
#include "PageNameUndoBit.h"
#include "QuestionAttributes.h"
#include "UndoFSRdf.h"
#include "UndoStartVote.h"
#include "UndoTestSupport.h"
#include "namespaces.h"
#include "xmlschema.h"
#include "xpath.h"

namespace {

// Narrows through CAtlStringA, so the tests keep to plain ASCII names and titles, which come out
// the same in a std::string.
std::string Text(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

// The cast cuts the fraction off: 40.0f is logged as "40", and 1.9f would be logged as "1". The
// tests therefore use whole coordinates and angles.
std::string Num(float value)
{
    return std::to_string(static_cast<int>(value));
}

// A page controller that writes down the calls the bits make.
class CBitPage : public CUndoPageController
{
public:
    // The name and guid are what the tests later look for:
    // APropertyBitKeepsTheValuesOfTheMomentItWasMade expects guid1 from GetPageGuids, and the
    // question test files this page under page1.svg.
    CBitPage() : CUndoPageController(L"page1.svg", L"guid1") {}

    // Logs the corner of the rectangle but not its width and height, so a bit that changed the
    // size alone would leave the same line.
    void PutPosition(ANNOTATION_ID id, RectF rect, const POINTER_ID& pointer) override
    {
        Log("position " + std::to_string(id) + " " + Num(rect.X) + "," + Num(rect.Y) + " by " +
            std::to_string(pointer));
    }
    // Reads the centre through the pointer at the time of the call. That is how a test can tell
    // whether a bit kept its own copy: the test's variable may hold something else by then.
    void PutRotation(ANNOTATION_ID id, float angle, const POINTER_ID& pointer, PointF* centre) override
    {
        Log("rotation " + std::to_string(id) + " " + Num(angle) + " by " + std::to_string(pointer) +
            (centre ? " about " + Num(centre->X) + "," + Num(centre->Y) : " about itself"));
    }
    void Put3DRotation(ANNOTATION_ID id, const CAtlStringA& orientation) override
    {
        Log("3d " + std::to_string(id) + " " + orientation.GetString());
    }
    HRESULT DoorReplaceTableContent(ANNOTATION_ID table, ANNOTATION_ID content, int cell, bool flag,
                                    const POINTER_ID& pointer) override
    {
        Log("cell " + std::to_string(table) + "[" + std::to_string(cell) + "]=" + std::to_string(content) +
            (flag ? " flag" : "") + " by " + std::to_string(pointer));
        return S_OK;
    }
    // Tells the snapshots apart by address, against the two pointers the test has set. A snapshot
    // that matches neither adds no word, so a mixed-up pointer shows as a bare "layout 5".
    void RestoreTableLayout(ANNOTATION_ID table, IUnknown* snapshot) override
    {
        Log("layout " + std::to_string(table) + (snapshot == before ? " before" : snapshot == after ? " after" : ""));
    }
    void SetCellFillColor(ANNOTATION_ID table, int cell, ULONG color) override
    {
        Log("fill " + std::to_string(table) + "[" + std::to_string(cell) + "]=" + std::to_string(color));
    }
    // A null pattern is a real value here: it is what a page without a pattern goes back to, and
    // it gets a line of its own.
    HRESULT DoorSetProtectedRepeatingPattern(CComPtr<IAnnotation4Base> pattern) override
    {
        Log(pattern ? "pattern " + std::to_string(IdOf(pattern)) : std::string("no pattern"));
        return S_OK;
    }
    HRESULT PutAnnotationProperty(ANNOTATION_ID id, const CAnnProp& value, ANNOTATION_ID* out,
                                  const POINTER_ID& pointer) override
    {
        // The cast yields null for a property that is not a CLongProp. The log then shows -99, a
        // value that no test uses, in place of failing.
        const CLongProp* number = dynamic_cast<const CLongProp*>(&value);
        Log("property " + std::to_string(id) + "=" + std::to_string(number ? number->m_value : -99) +
            (out ? " out" : "") + " by " + std::to_string(pointer));
        return S_OK;
    }
    HRESULT DoorReplaceAnnotation(ANNOTATION_ID from, ANNOTATION_ID to, ANNOTATION_ID container, bool carry,
                                  const POINTER_ID& pointer) override
    {
        Log("replace " + std::to_string(from) + ">" + std::to_string(to) + " in " + std::to_string(container) +
            (carry ? " carry" : "") + " by " + std::to_string(pointer));
        return S_OK;
    }
    // A selection is found just for the ids in holder. By changing holder a test decides which
    // object counts as selected on the page, and an empty holder means that no selection is found
    // at all.
    boost::shared_ptr<INotePageSelection> GetPageSelectionForAnnotation(ANNOTATION_ID id) override
    {
        return holder.count(id) ? own : boost::shared_ptr<INotePageSelection>();
    }
    HRESULT DoorSetPageName(const CAtlString& name) override
    {
        Log("name " + Text(name));
        return S_OK;
    }
    void SetQuestionAttributes(ANNOTATION_ID id, const boost::shared_ptr<const CQuestionAttributes>& a) override
    {
        Log("question " + std::to_string(id) + " " + (a ? a->format.GetString() : "none"));
    }
    // Writes left and bottom, so CRect(0, 0, 10, 20) appears as "0,20". Rectangles that differ in
    // their right or top edge alone would look the same in the log.
    HRESULT DoorSetScreenCurtain(CRect rect, ULONG type, bool current) override
    {
        Log("shade " + std::to_string(rect.left) + "," + std::to_string(rect.bottom) + " type " +
            std::to_string(type) + (current ? " current" : ""));
        return S_OK;
    }

    void Log(const std::string& line) { log.push_back(line); }

    // Ids for which GetPageSelectionForAnnotation returns the selection. A test must move the id
    // over between undo and redo, because the double does not follow a replacement by itself.
    std::set<ANNOTATION_ID> holder;
    // Raw pointers that hold no reference: the test keeps the objects alive. While both are null,
    // a null snapshot compares equal to this one first and is logged as " before".
    IUnknown* before = nullptr;
    IUnknown* after = nullptr;
    std::vector<std::string> log;
};

// A selection that keeps a list and writes down the list changes.
class CListSelection : public CUndoSelection
{
public:
    // The ordered list and the set describe one selection, so both are emptied together.
    bool UnselectAll(bool) override
    {
        calls.push_back("unselect all");
        order.clear();
        selected.clear();
        return true;
    }
    // New ids go to the end of the list, in the order given. An object that is removed and then
    // selected again therefore ends up last, not at its former index.
    void AddSelection(const CAtlArray<ANNOTATION_ID>& ids, SELECTION_ID set, bool) override
    {
        for (size_t i = 0; i < ids.GetCount(); ++i) {
            order.push_back(ids[i]);
            selected.insert(ids[i]);
        }
        calls.push_back("select " + std::to_string(ids.GetCount()) + " in " + std::to_string(set));
    }
    // Takes the id out of the ordered list here and leaves the rest to the base class, which also
    // writes the "remove" entry that the eraser test reads from calls.
    HRESULT RemoveSelection(ANNOTATION_ID id, SELECTION_ID set) override
    {
        order.erase(std::remove(order.begin(), order.end(), id), order.end());
        return CUndoSelection::RemoveSelection(id, set);
    }
};

// GoogleTest builds a new fixture object for each test, so no log, holder or selection carries
// over from one test to the next.
class UndoBitsTest : public ::testing::Test
{
protected:
    // The page already exists when this body runs, through its member initializer. The same
    // selection is set twice: own is what the lookup by object returns, selection is the page's
    // general one.
    UndoBitsTest()
    {
        EnsureDocumentTestEnvironment();
        selection.reset(new CListSelection());
        page->own = selection;
        page->selection = selection;
    }

    // Undo runs first, as for a change that has just been made, so the first line returned belongs
    // to the undo and the later ones to the redo. The log is cleared beforehand, which lets one
    // test run several bits in turn.
    std::vector<std::string> Run(CUndoBit& bit)
    {
        page->log.clear();
        EXPECT_TRUE(bit.Undo());
        EXPECT_TRUE(bit.Redo());
        return page->log;
    }

    boost::shared_ptr<CBitPage> page{new CBitPage()};
    boost::shared_ptr<CListSelection> selection;
};

// Each bit gets its value before ahead of its value after. Undo must log the former and redo the
// latter, with object, cell and pointer the same in both.
TEST_F(UndoBitsTest, ValueBitsHandTheValueBeforeBackOnUndoAndTheValueAfterOnRedo)
{
    PointF centre(40, 50);
    CAnnotationMovedBit moved(page, 7, RectF(1, 2, 10, 10), RectF(3, 4, 10, 10));
    // The moved bit was given no pointer, and the log shows -1 in its place.
    EXPECT_EQ(Run(moved), (std::vector<std::string>{"position 7 1,2 by -1", "position 7 3,4 by -1"}));

    CAnnotationRotatedBit rotated(page, 7, 10, 90, POINTER_ID(4), &centre);
    centre = PointF(0, 0); // the bit keeps its own copy
    EXPECT_EQ(Run(rotated), (std::vector<std::string>{"rotation 7 10 by 4 about 40,50", "rotation 7 90 by 4 about 40,50"}));
    CAnnotationRotatedBit aboutItself(page, 7, 10, 90, POINTER_ID(4), nullptr);
    // Only the undo line is compared: a null centre must reach the controller as null, not as a
    // point at 0,0.
    EXPECT_EQ(Run(aboutItself).front(), "rotation 7 10 by 4 about itself");

    CAnnotation3DRotateBit turned(page, 7, "0 0 1", "1 0 0");
    EXPECT_EQ(Run(turned), (std::vector<std::string>{"3d 7 0 0 1", "3d 7 1 0 0"}));

    // The controller's flag is set whatever the event carried; -1 empties.
    CTableAnnotationReplacedBit content(page, 2, false, -1, 9, 5);
    // The bit's arguments are cell 2, the flag, content -1 before, content 9 after and table 5.
    // Undo writes the -1 and redo the 9, both into cell 2 of table 5.
    EXPECT_EQ(Run(content), (std::vector<std::string>{"cell 5[2]=-1 flag by -1", "cell 5[2]=9 flag by -1"}));

    // The shapes stand in for layout snapshots, since the bit just has to hand the right one back.
    // The smart pointers keep them alive while the page holds their bare addresses.
    CComPtr<CPageObject> first = MakeObject(ANNOTATION_SHAPE), second = MakeObject(ANNOTATION_SHAPE);
    IUnknown* firstSnapshot = static_cast<IAnnotation4Base*>(first.p);
    IUnknown* secondSnapshot = static_cast<IAnnotation4Base*>(second.p);
    page->before = firstSnapshot;
    page->after = secondSnapshot;
    CUndoCellLayout layout(page, 5, firstSnapshot, secondSnapshot);
    EXPECT_EQ(Run(layout), (std::vector<std::string>{"layout 5 before", "layout 5 after"}));

    CUndoCellColor fill(page, 5, 3, 0xFFu, 0xFF00u);
    // The colours are logged in decimal: 0xFF is 255 and 0xFF00 is 65280.
    EXPECT_EQ(Run(fill), (std::vector<std::string>{"fill 5[3]=255", "fill 5[3]=65280"}));

    // The page logs a pattern by its object id, so the object needs one before the bit runs. The
    // null before makes undo take the pattern away and redo set object 12.
    second->PutProperty(CLongProp(PROPID_ANNOTATIONID, 12));
    CUndoBackgroundAddedBit pattern(page, nullptr, CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(second.p)));
    EXPECT_EQ(Run(pattern), (std::vector<std::string>{"no pattern", "pattern 12"}));
}

TEST_F(UndoBitsTest, APropertyBitKeepsTheValuesOfTheMomentItWasMade)
{
    // The two properties are changed to 5 and 6 after the bit is made, yet undo must still write 0
    // and redo 30. A bit that kept just the addresses would log the new numbers.
    CLongProp before(PROPID_LOCKFLAGS, 0), after(PROPID_LOCKFLAGS, 30);
    CPropertyChangedBit bit(page, 7, &before, &after, POINTER_ID(2));
    before.m_value = 5;
    after.m_value = 6;
    EXPECT_EQ(Run(bit), (std::vector<std::string>{"property 7=0 by 2", "property 7=30 by 2"}));
    std::set<CAtlString> guids;
    // The bit gets the guid from its page, here the guid1 of the double.
    bit.GetPageGuids(guids);
    EXPECT_EQ(guids, (std::set<CAtlString>{L"guid1"}));
}

TEST_F(UndoBitsTest, AReplacedObjectTakesItsPlaceInTheSelectionBack)
{
    // Object 1 was replaced by object 2, outside a container (-1), by pointer 3. Undo therefore
    // looks for the selection that holds 2, and redo for the one that holds 1.
    CAnnotationReplacedBit bit(page, 1, 2, -1, POINTER_ID(3));
    // No selection holds the replacing object: nothing happens.
    EXPECT_FALSE(bit.Undo());
    EXPECT_TRUE(page->log.empty());

    page->holder = {2};
    selection->order = {5, 2, 6};
    selection->selected = {5, 2, 6};
    EXPECT_TRUE(bit.Undo());
    EXPECT_EQ(page->log, (std::vector<std::string>{"replace 2>1 in -1 by 3"}));
    // Object 2 is taken out of {5, 2, 6}, which leaves {5, 6}, and object 1 is added behind them.
    // The place in the selection is kept, but not the index.
    EXPECT_EQ(selection->order, (std::vector<ANNOTATION_ID>{5, 6, 1}));

    // After the undo it is object 1 that is on the page, so the lookup for the redo has to find
    // that id.
    page->holder = {1};
    page->log.clear();
    EXPECT_TRUE(bit.Redo());
    EXPECT_EQ(page->log, (std::vector<std::string>{"replace 1>2 in -1 by 3"}));
    EXPECT_EQ(selection->order, (std::vector<ANNOTATION_ID>{5, 6, 2}));
    AnnIdSet ids;
    bit.GetAnnIds(ids);
    // The bit names the object that was replaced, 1, and leaves out the one that took its place,
    // 2.
    EXPECT_EQ(ids, (AnnIdSet{1}));
}

// The work happens in the constructor: neither Undo nor Redo is called, and the selection has
// already been asked to drop both objects.
TEST_F(UndoBitsTest, AnEraserCleanUpWithNothingLeftDeselectsAtOnce)
{
    CAtlArray<ANNOTATION_ID> before, after;
    before.Add(3);
    before.Add(4);
    // One empty list serves as the geometry before and after, since the test looks at the
    // selection alone. The list of objects after the erasing is empty too, and that is the case in
    // question.
    CAtlArray<tagErasedAnnotationInfo> geometry;
    CAnnotationsErasedBit bit(page, before, after, geometry, geometry);
    EXPECT_EQ(selection->calls, (std::vector<std::string>{"remove 3 -1", "remove 4 -1"}));
}

TEST_F(UndoBitsTest, AnOrderingRedoWithoutAnOrderBeforeDoesNothing)
{
    // The first bit has an order after but none before. Its redo reports success, as there is
    // nothing to put in order.
    CAtlArray<ANNOTATION_ID> none, after, concerned;
    after.Add(1);
    CAnnotationsOrderedBit bit(nullptr, page, none, after, concerned, tagUNDOREDOTYPE(24));
    EXPECT_TRUE(bit.Redo());
    CAnnotationsOrderedBit lost(nullptr, boost::shared_ptr<INotePageController>(), after, after, concerned,
                                tagUNDOREDOTYPE(24));
    // Here both orders are filled but the page controller is an empty pointer, so the bit has
    // nothing to act on and must report failure.
    EXPECT_FALSE(lost.Undo());
}

TEST_F(UndoBitsTest, PageAttributeBitsActThroughThePageController)
{
    CPageNameUndoBit name(page, L"A", L"B");
    EXPECT_EQ(Run(name), (std::vector<std::string>{"name A", "name B"}));
    // Always the form that makes the rectangle the current shade.
    CScreenCurtainUndoBit shade(page, CRect(0, 0, 10, 20), 1, CRect(0, 0, 30, 40), 2);
    // The two rectangles share their left edge. The bottom edge, 20 then 40, and the type, 1 then
    // 2, show which of the two was set.
    EXPECT_EQ(Run(shade), (std::vector<std::string>{"shade 0,20 type 1 current", "shade 0,40 type 2 current"}));
    CAtlArray<PAGE_ID> pages;
    name.GetChangedPages(pages);
    // Renaming counts as a change to the page, so the bit reports exactly the one page it belongs
    // to.
    EXPECT_EQ(pages.GetCount(), 1u);
}

TEST_F(UndoBitsTest, AnAddedPageIsReportedAgainEvenWhenListed)
{
    // The empty controller pointer must not stop the bit from reporting its page by name. The
    // count goes from 1 to 2, where a check for duplicates would have left it at 1.
    CPageAddedUndoBit bit(boost::shared_ptr<CPageListController>(), L"page2.svg", 1);
    CAtlArray<PAGE_ID> pages;
    pages.Add(L"page2.svg");
    bit.GetChangedPages(pages);
    // Without a controller the bit keeps no page.
    ASSERT_EQ(pages.GetCount(), 2u);
    EXPECT_EQ(pages[0], CAtlString(L"page2.svg"));
}

// A group list controller that writes down its calls.
class CGroupCalls : public IGroupListController
{
public:
    // Logs nothing and returns an empty id. A redo that created a new group, in place of restoring
    // the old one under its id, would leave a gap in the expected log.
    tagGROUPID AddGroup(CAtlString, unsigned) override { return tagGROUPID(); }
    void DeleteGroup(tagGROUPID group) override { log.push_back("delete " + Text(group)); }
    void MoveGroup(tagGROUPID group, unsigned index) override
    {
        log.push_back("move " + Text(group) + " " + std::to_string(index));
    }
    void RestoreExistingGroup(tagGROUPID group, unsigned index) override
    {
        log.push_back("restore " + Text(group) + " " + std::to_string(index));
    }
    // Appends to the caller's array without emptying it first.
    void GetGroupIDs(CAtlArray<tagGROUPID>& groups) override
    {
        for (const CAtlString& group : listed)
            groups.Add(group);
    }
    void SetGroupTitle(CAtlString title, tagGROUPID group) override
    {
        log.push_back("title " + Text(group) + " " + Text(title));
    }
    // The groups that count as present. A bit may look here while it is being made, so the list
    // has to be filled before the bits are constructed.
    std::vector<CAtlString> listed;
    std::vector<std::string> log;
};

TEST_F(UndoBitsTest, GroupBitsCallTheGroupListBothWays)
{
    // Only group2 is listed; group3 and group4 are unknown to the list. That difference decides
    // which bits record a group id at the end of the test.
    boost::shared_ptr<CGroupCalls> groups(new CGroupCalls());
    groups->listed = {L"group2"};
    CReorderPageGroup moved(groups, L"group2", 0, 2);
    CAddPageGroup added(groups, L"group3", 1);
    CDeletePageGroup deleted(groups, L"group4", 1);
    CGroupNameUndoBit renamed(groups, L"group2", L"Old", L"New");
    // Undo and redo run back to back for each bit, so the log holds two lines per bit in this
    // order. Adding and deleting mirror each other: the undo of one makes the same kind of call as
    // the redo of the other.
    for (CUndoBit* bit : std::vector<CUndoBit*>{&moved, &added, &deleted, &renamed}) {
        EXPECT_TRUE(bit->Undo());
        EXPECT_TRUE(bit->Redo());
    }
    EXPECT_EQ(groups->log, (std::vector<std::string>{"move group2 0", "move group2 2", "delete group3",
                                                     "restore group3 1", "restore group4 1", "delete group4",
                                                     "title group2 Old", "title group2 New"}));
    // The deleted group had left the list when its bit was made.
    std::set<CAtlString> recorded;
    deleted.GetGroupIds(recorded);
    added.GetGroupIds(recorded);
    // Neither group3 nor group4 was listed, so both bits leave the set empty. The moved bit then
    // adds group2, which was.
    EXPECT_TRUE(recorded.empty());
    moved.GetGroupIds(recorded);
    EXPECT_EQ(recorded, (std::set<CAtlString>{L"group2"}));
}

// A response-system manager that writes down its calls.
class CVoteCalls : public ITallixFSManager
{
public:
    // There is no document behind this manager, so the vote bits have to do their work through the
    // manager's own calls.
    boost::shared_ptr<IFoliosetDocument> GetDocument() override { return {}; }
    // The return value comes from started: with 0 the vote counts as not started, and the redo of
    // the start has to pass that on as false.
    int StartVoting(const unsigned short*, const unsigned short*, int mode) override
    {
        log.push_back("start " + std::to_string(mode));
        return started;
    }
    int StopVoting(int a, int b) override
    {
        log.push_back("stop " + std::to_string(a) + " " + std::to_string(b));
        return 0;
    }
    int ClearResults(const CAtlString& vote, int mode) override
    {
        log.push_back("clear " + Text(vote) + " " + std::to_string(mode));
        return 0;
    }
    // A null pointer means that no vote is current any more, and it is logged apart from a named
    // vote.
    void SetCurrentVote(const CAtlStringA* vote) override
    {
        log.push_back(vote ? std::string("current ") + vote->GetString() : std::string("no current"));
    }
    int NotifyMetadataChanged() override
    {
        log.push_back("metadata");
        return 0;
    }
    int GetVotingState(int) override { return 1; }
    bool IsPageInVote(const PAGE_ID&, const CAtlStringA&) override { return false; }
    int started = 1;
    std::vector<std::string> log;
};

// The order of the calls matters as much as the calls themselves, so whole logs are compared.
TEST_F(UndoBitsTest, VoteBitsTakeBackAndRepeatTheVote)
{
    CVoteCalls manager;
    CUndoStartVote start(&manager, "v1", L"page1.svg");
    EXPECT_TRUE(start.Undo());
    // Taking back a start stops the vote first, then clears its results, and drops it as the
    // current vote last.
    EXPECT_EQ(manager.log, (std::vector<std::string>{"stop 0 1", "clear v1 0", "no current"}));
    manager.log.clear();
    manager.started = 0;
    EXPECT_FALSE(start.Redo());
    // The vote is made current before it is started. Since started is 0 the start fails, and no
    // further call follows it.
    EXPECT_EQ(manager.log, (std::vector<std::string>{"current v1", "start 0"}));

    manager.log.clear();
    manager.started = 1;
    CUndoFinishVote finish(&manager, "v1", L"page1.svg");
    EXPECT_TRUE(finish.Undo());
    EXPECT_TRUE(finish.Redo());
    // Undoing a finish clears the results and starts the vote again. Redoing it stops the vote but
    // clears nothing, unlike the undo of a start, so the results gathered stay.
    EXPECT_EQ(manager.log, (std::vector<std::string>{"clear v1 0", "current v1", "start 0", "stop 0 1",
                                                     "no current"}));

    // Without a manager all four steps must return false.
    CUndoStartVote orphan(nullptr, "v1", L"page1.svg");
    CUndoFinishVote orphanFinish(nullptr, "v1", L"page1.svg");
    EXPECT_FALSE(orphan.Undo());
    EXPECT_FALSE(orphan.Redo());
    EXPECT_FALSE(orphanFinish.Undo());
    EXPECT_FALSE(orphanFinish.Redo());
}

// Taken from the library's own constant, so that the XML built by the tests lies in the namespace
// that the code under test searches.
CAtlString TallixUri()
{
    return Tallix::StringBuffer(Tallix::Namespaces::Uri::Tallix).CreateCAtlString();
}

// The gradebook and submissions map of a document's assessment XML.
class CGradebook : public IFoliosetAssessmentXml
{
public:
    // Starts with a single assessment, a1, that has no submissions, so whatever Submissions()
    // finds later was put there by a bit. The test checks doc before using it, because text that
    // failed to parse would leave nothing to work on.
    CGradebook()
    {
        const CAtlString text = CAtlString(L"<tallix:gradebook xmlns:tallix=\"") + TallixUri() +
                                L"\"><tallix:assessment xml:id=\"a1\"/></tallix:gradebook>";
        doc = Tallix::XmlSchema::NewDoc(Tallix::StringBuffer(text));
    }
    boost::shared_ptr<Tallix::XmlDocument> getMultiAssessmentXmlDoc() override { return doc; }
    // Hands out the address of the member, so the bits change this very map and Mapped() sees it.
    // The pointer is good for as long as the gradebook lives.
    SubmissionsMap* GetSubmissionsMap() override { return &map; }

    // The submissions ids inside assessment a1, in order.
    std::vector<std::string> Submissions()
    {
        std::vector<std::string> ids;
        // Finds submissions that are direct children of an assessment. Elements placed elsewhere
        // in the gradebook would not be counted. The path does not ask for a1 by id, as there is
        // no other assessment.
        const Tallix::XPathExpression found(doc, Tallix::U16(u"/tallix:gradebook/tallix:assessment/tallix:submissions"),
                                            Tallix::XPathVariables(), Tallix::Namespaces::Defaults);
        for (int i = 0; i < found.Count; ++i) {
            xercesc::DOMElement* element = static_cast<xercesc::DOMElement*>(found[i]);
            ids.push_back(Text(Tallix::StringBuffer(Tallix::XmlSchema::GetAttribute(
                element, Tallix::U16(u"xml:id"), Tallix::Namespaces::Uri::Xml, nullptr)).CreateCAtlString()));
        }
        return ids;
    }
    // The map is keyed by submissions id. It must name the same ids as the XML, which is why the
    // test checks both after each step.
    std::vector<std::string> Mapped()
    {
        std::vector<std::string> ids;
        for (const auto& entry : map)
            ids.push_back(Text(entry.first));
        return ids;
    }

    boost::shared_ptr<Tallix::XmlDocument> doc;
    SubmissionsMap map;
};

// An empty submissions element is enough: the test follows it by its id alone.
CAtlString SubmissionsXml(const wchar_t* id)
{
    return CAtlString(L"<tallix:submissions xmlns:tallix=\"") + TallixUri() + L"\" xml:id=\"" + id + L"\"/>";
}

TEST_F(UndoBitsTest, ClearedResultsComeBackOnceAndGoAgain)
{
    // The bit reaches the gradebook and the notifier through the document, so the XML has to be
    // set before the first undo.
    CUndoTestDocument document;
    boost::shared_ptr<CGradebook> xml(new CGradebook());
    ASSERT_TRUE(xml->doc);
    document.SetXml(xml);
    std::vector<tagUNDOREDOTYPE> announced;
    document.GetNotifier()->ResponseDataUndoRedo += [&announced](tagUNDOREDOTYPE type) { announced.push_back(type); };

    CUndoTFSClearResults bit(&document, L"a1", SubmissionsXml(L"s1"));
    EXPECT_TRUE(bit.Undo());
    EXPECT_EQ(xml->Submissions(), (std::vector<std::string>{"s1"}));
    EXPECT_EQ(xml->Mapped(), (std::vector<std::string>{"s1"}));
    EXPECT_TRUE(bit.Redo());
    EXPECT_TRUE(xml->Submissions().empty());
    EXPECT_TRUE(xml->Mapped().empty());
    // A second undo after the redo shows that the bit still has its XML text and can insert s1
    // again.
    EXPECT_TRUE(bit.Undo());
    EXPECT_EQ(xml->Submissions(), (std::vector<std::string>{"s1"}));
    // One event of type 79 for each of the three steps, undo, redo and undo, whichever way it
    // went.
    EXPECT_EQ(announced, (std::vector<tagUNDOREDOTYPE>(3, tagUNDOREDOTYPE(79))));

    // Results gathered since the clearing are replaced, never doubled.
    CUndoTFSClearResults again(&document, L"a1", SubmissionsXml(L"s0"));
    EXPECT_TRUE(again.Undo());
    // When this undo starts, a1 still holds s1. Afterwards s0 stands alone, both in the XML and in
    // the map.
    EXPECT_EQ(xml->Submissions(), (std::vector<std::string>{"s0"}));
    EXPECT_EQ(xml->Mapped(), (std::vector<std::string>{"s0"}));

    // An assessment that is gone: the gradebook stays, the event still fires.
    CUndoTFSClearResults gone(&document, L"missing", SubmissionsXml(L"s9"));
    EXPECT_TRUE(gone.Undo());
    EXPECT_TRUE(gone.Redo());
    EXPECT_EQ(xml->Submissions(), (std::vector<std::string>{"s0"}));
    // Three events from the first bit, one from the second and two from the bit whose assessment
    // is missing make six.
    EXPECT_EQ(announced.size(), 6u);
}

TEST_F(UndoBitsTest, AQuestionsFormatGoesBackAndForthThroughItsPage)
{
    CUndoTestDocument document;
    document.pageList->perPage[L"page1.svg"] = page;
    // The event is written into the page's own log. That puts it in one sequence with the
    // attribute change and proves that listeners are told after the page has its new value.
    document.GetNotifier()->ResponseDataUndoRedo +=
        [this](tagUNDOREDOTYPE type) { page->Log("announced " + std::to_string(type)); };
    boost::shared_ptr<CQuestionAttributes> before(new CQuestionAttributes()), after(new CQuestionAttributes());
    before->format = "short-answer";
    after->format = "choice";
    CResponseQuestionPropertyChanged bit(&document, L"page1.svg", 7, before, after);
    EXPECT_EQ(Run(bit), (std::vector<std::string>{"question 7 short-answer", "announced 75", "question 7 choice",
                                                  "announced 75"}));
    // Again, in the same order: the bit keeps both values.
    EXPECT_EQ(Run(bit), (std::vector<std::string>{"question 7 short-answer", "announced 75", "question 7 choice",
                                                  "announced 75"}));
    CAtlArray<PAGE_ID> pages;
    bit.GetChangedPages(pages);
    // The bit reports no changed page, although it did change a question on page1.svg.
    EXPECT_EQ(pages.GetCount(), 0u);

    // A page that has no controller any more: nothing is done or announced.
    page->log.clear();
    // Nothing was registered under page9.svg, so the lookup made during undo and redo finds no
    // controller.
    CResponseQuestionPropertyChanged gone(&document, L"page9.svg", 7, before, after);
    EXPECT_FALSE(gone.Undo());
    EXPECT_FALSE(gone.Redo());
    EXPECT_TRUE(page->log.empty());
}

TEST_F(UndoBitsTest, MetadataBitsWithoutTheirPageChangeNothing)
{
    CUndoTestDocument document;
    Tallix::StringList none;
    const unsigned short* guid = Tallix::U16(u"no-such-guid");
    // The guid belongs to no page. With 2 as the first argument both steps still succeed, whereas
    // with 1 they fail.
    CUndoFSRdf other(2, &document, guid, none, none);
    EXPECT_TRUE(other.Undo());
    EXPECT_TRUE(other.Redo());
    CUndoFSRdf lost(1, &document, guid, none, none);
    EXPECT_FALSE(lost.Undo());
    EXPECT_FALSE(lost.Redo());

    // A page without a model: the bits are made and do nothing.
    CUndoDeleteRdf deleted(&document, L"page99.svg");
    CUndoAddRdf added(&document, L"page99.svg");
    EXPECT_TRUE(deleted.Undo());
    EXPECT_TRUE(deleted.Redo());
    EXPECT_TRUE(added.Undo());
    EXPECT_TRUE(added.Redo());
    CAtlArray<PAGE_ID> pages;
    deleted.GetChangedPages(pages);
    lost.GetChangedPages(pages);
    // Neither the bit for a page without a model nor the one whose guid was not found adds a page.
    EXPECT_EQ(pages.GetCount(), 0u);
}

TEST_F(UndoBitsTest, AWidgetActionIsHandedBackToItsWidget)
{
    CUndoTestDocument document;
    std::vector<std::string> heard;
    // The two listeners write different words, so a redo announced as an undo would be noticed.
    document.GetNotifier()->WidgetActionUndone += [&heard](const CAtlString& widget, int callback) {
        heard.push_back("undone " + Text(widget) + " " + std::to_string(callback));
    };
    document.GetNotifier()->WidgetActionRedone += [&heard](const CAtlString& widget, int callback) {
        heard.push_back("redone " + Text(widget) + " " + std::to_string(callback));
    };
    // Object 4 and callback 3 are easy to swap: the events must carry the 3, and GetAnnIds must
    // report the 4.
    CWidgetActionAddedBit bit(&document, L"page1.svg", 4, L"w-guid", 3);
    EXPECT_TRUE(bit.Undo());
    EXPECT_TRUE(bit.Redo());
    EXPECT_EQ(heard, (std::vector<std::string>{"undone w-guid 3", "redone w-guid 3"}));
    AnnIdSet ids;
    bit.GetAnnIds(ids);
    EXPECT_EQ(ids, (AnnIdSet{4}));

    // An object that no page holds any more cannot take its state back.
    CActiveAnnotationGeneric active(&document, 77, boost::any(1));
    EXPECT_FALSE(active.Undo());
    EXPECT_FALSE(active.Redo());
}

} // namespace
