/*
 * Runs CPageSorterActionLinux against a three-page document and checks the results in the page
 * models, the undo stack, the recorded prompts and the clipboard. The fixture makes a new document
 * for each test, keeps its page ids in order and answers the action's prompts from a flag that a
 * test sets beforehand. Tests place objects through the fixture's helpers, hand the action a list
 * of page ids, and compare the undo count before and after to show that a command over several
 * pages is one undo step. The prompt hook is static and captures the fixture, so SetUp and
 * TearDown must install and remove it as a pair.
 */
#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AnnotationPen.h"
#include "ConvertUtils.h"
#include "GroupHelper.h"
#include "IGroupListController.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageSorterActionLinux.h"
#include "PageSorterTestSupport.h"
#include "UndoRedoManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <string>
#include <vector>

namespace {

// Goes through QString to a UTF-8 std::string, which gtest can compare and print in its failure
// messages.
std::string text(const CAtlString& value)
{
    return ConvertUtils::ConvertCAtlStringToQString(value).toStdString();
}

class PageSorterActionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        document = NewDocument(3);
        // A fatal failure here ends SetUp and skips the test body, but gtest still calls TearDown,
        // which therefore must not count on anything set up below this point.
        ASSERT_TRUE(document);
        CAtlArray<PAGE_ID> ids;
        document->GetPageListModel()->GetPageIDs(ids);
        // The tests index pages[0] to pages[2] without checking, so the count has to hold before
        // any of them runs.
        ASSERT_EQ(3u, ids.GetCount());
        for (size_t i = 0; i < ids.GetCount(); ++i)
            pages.push_back(ids[i]);
        action.reset(new CPageSorterActionLinux(document));
        // The lambda reads agree when the prompt is raised, not when it is installed, so a test
        // can change its answer between two calls. Each prompt is kept as "title: message", which
        // lets one string comparison check both.
        CPageSorterActionLinux::setPrompt([this](const CAtlString& message, const CAtlString& title) {
            prompts.push_back(text(title) + ": " + text(message));
            return agree;
        });
    }

    // An empty Prompt takes the place of the lambda, whose captured this would otherwise dangle
    // once the fixture is destroyed.
    void TearDown() override { CPageSorterActionLinux::setPrompt(CPageSorterActionLinux::Prompt()); }

    // Gives null when the page's controller is of another class; callers dereference the result
    // directly.
    boost::shared_ptr<CNotePageController> controller(const PAGE_ID& page)
    {
        return boost::dynamic_pointer_cast<CNotePageController>(
            document->GetPageListController()->GetPageController(page));
    }
    boost::shared_ptr<INotePageModel> model(const PAGE_ID& page)
    {
        return document->GetPageListModel()->GetPageModel(page);
    }

    // Sets the lock only once the object is on the page, and leaves the property unwritten for
    // level 0. Placing an object adds no undo step, which the reset test relies on.
    ANNOTATION_ID placeObject(const PAGE_ID& page, CComPtr<IAnnotation4Base> object, LONG lockLevel)
    {
        const ANNOTATION_ID id = PlaceOnPage(document.get(), page, object);
        if (lockLevel != 0)
            object->PutProperty(CLongProp(PROPID_LOCKFLAGS, lockLevel));
        return id;
    }
    ANNOTATION_ID placeShape(const PAGE_ID& page, LONG lockLevel = 0)
    {
        CComPtr<IAnnotation4Base> object;
        // Attach takes over the reference that comes with the raw pointer; a plain assignment
        // would add a second one and leak the object.
        object.Attach(CAnnotationFactory::Make(ANNOTATION_STRAIGHTLINE, document->GetTempFileManager()));
        return placeObject(page, object, lockLevel);
    }
    ANNOTATION_ID placeInk(const PAGE_ID& page, LONG lockLevel = 0)
    {
        return placeObject(page, MakeInkStroke(), lockLevel);
    }

    // Keeps the order in which the page lists its objects. Tests compare whole vectors, so an
    // object that undo brings back at the wrong position fails as surely as a missing one.
    std::vector<ANNOTATION_ID> foreground(const PAGE_ID& page)
    {
        CAtlArray<ANNOTATION_ID> ids;
        boost::dynamic_pointer_cast<CNotePageModel>(model(page))->GetAnnotationIDArray(ids);
        return std::vector<ANNOTATION_ID>(ids.GetData(), ids.GetData() + ids.GetCount());
    }

    // All calls share one static array, so the reference holds the given ids only until the next
    // call. Two calls within one expression would both show the same ids; copy the array if it
    // must last longer.
    static CAtlArray<PAGE_ID>& list(std::initializer_list<PAGE_ID> ids)
    {
        static CAtlArray<PAGE_ID> out;
        out.RemoveAll();
        for (const PAGE_ID& id : ids)
            out.Add(id);
        return out;
    }

    CUndoRedoManager* undo() { return document->GetUndoRedoManager(); }
    void makeCurrent(const PAGE_ID& page) { document->GetDocUIState()->SetCurrentPage(page, true, false); }

    // The helpers read this at each call, so a test may point them at another document by
    // assigning it. The action keeps the document it was constructed with.
    IFoliosetDocumentPtr document;
    std::vector<PAGE_ID> pages;
    // Declared after document, and so destroyed before it.
    std::unique_ptr<CPageSorterActionLinux> action;
    std::vector<std::string> prompts;
    bool agree = true;
};

// --- Enabling tests ------------------------------------------------------------------------

TEST_F(PageSorterActionTest, EmptyListAnswersAsNothingToDo)
{
    // With no page to contradict them the two "is" checks on content hold, while the checks that
    // would enable a command all refuse, even though the document has three pages.
    CAtlArray<PAGE_ID> none;
    EXPECT_TRUE(action->isSelectedPagesNonInked(none));
    EXPECT_TRUE(action->isSelectedPagesEmpty(none));
    EXPECT_FALSE(action->CanClearSelectedPages(none));
    EXPECT_FALSE(action->isPageDeletable(none));
    EXPECT_FALSE(action->CanSelectedPagesBeReverted(none));
    EXPECT_FALSE(action->CanClonePages(none));
}

TEST_F(PageSorterActionTest, PredicatesTellLockedInkAndUnlockedContentApart)
{
    const PAGE_ID blank = pages[0], locked = pages[1], inked = pages[2];
    placeShape(locked, 1);
    placeInk(locked, 1);
    placeInk(inked);
    struct Case {
        PAGE_ID page;
        bool clearable, nonInked, empty;
    } cases[] = {
        {blank, false, true, true},
        // Locked objects are not cleared, and locked ink is no ink to clear,
        // but the page is not empty.
        {locked, false, true, false},
        {inked, true, false, false},
    };
    for (const Case& c : cases) {
        // Names the page id in a failure, since the three cases share the same expectations.
        SCOPED_TRACE(text(c.page.GetString()));
        EXPECT_EQ(c.clearable, action->CanClearSelectedPages(list({c.page})));
        EXPECT_EQ(c.nonInked, action->isSelectedPagesNonInked(list({c.page})));
        EXPECT_EQ(c.empty, action->isSelectedPagesEmpty(list({c.page})));
    }
    // One page that answers is enough for the whole list.
    EXPECT_TRUE(action->CanClearSelectedPages(list({blank, locked, inked})));
    // The blank page alone would answer true in both lists, so the false shows that the second
    // page decides.
    EXPECT_FALSE(action->isSelectedPagesNonInked(list({blank, inked})));
    EXPECT_FALSE(action->isSelectedPagesEmpty(list({blank, locked})));
}

TEST_F(PageSorterActionTest, CloningAsksOfTheCurrentPageAndOnlyForOneId)
{
    // The listed page and the current page are kept different on purpose: page 0 is blank, yet
    // naming it is accepted because page 1, the current one, has a shape.
    placeShape(pages[1]);
    makeCurrent(pages[1]);
    EXPECT_TRUE(action->CanClonePages(list({pages[0]}))) << "the current page holds an object";
    // The same id twice counts as two entries; duplicates are not folded into one.
    EXPECT_FALSE(action->CanClonePages(list({pages[1], pages[1]})));
    makeCurrent(pages[0]);
    EXPECT_FALSE(action->CanClonePages(list({pages[1]}))) << "the current page is empty";
    EXPECT_TRUE(action->isCurrentPageEmpty());
}

TEST_F(PageSorterActionTest, EveryPageMayGoWhileThereAreTwoButTheLastEmptyPageStays)
{
    EXPECT_TRUE(action->isPageDeletable(list({pages[0], pages[1], pages[2]})));

    // The fixture's action is bound to the three-page document, so the single-page case needs its
    // own document and action.
    IFoliosetDocumentPtr single = NewDocument(1);
    ASSERT_TRUE(single);
    CAtlArray<PAGE_ID> ids;
    single->GetPageListModel()->GetPageIDs(ids);
    CPageSorterActionLinux onePage(single);
    EXPECT_FALSE(onePage.isPageDeletable(ids)) << "an empty only page";
    // Redirects placeShape, which takes both the page and the temp file manager from this member;
    // ids[0] exists only in the new document.
    document = single;
    placeShape(ids[0]);
    EXPECT_TRUE(onePage.isPageDeletable(ids)) << "an only page with content may be cleared away";
}

TEST_F(PageSorterActionTest, NoDocumentLeavesNothingToCloneAndNothingToRevert)
{
    CPageSorterActionLinux empty;
    EXPECT_FALSE(empty.GetCurrentPageModel());
    EXPECT_TRUE(empty.isCurrentPageEmpty());
    EXPECT_FALSE(empty.CanClonePages(list({pages[0]})));
    EXPECT_TRUE(empty.CanSelectedPagesBeReverted(list({pages[0]})));
    // The same action object picks up a document after construction, and then follows whichever
    // page is current when it is asked.
    empty.OnDocumentChanged(document);
    makeCurrent(pages[2]);
    EXPECT_EQ(model(pages[2]), empty.GetCurrentPageModel());
}

// --- Commands ------------------------------------------------------------------------------

TEST_F(PageSorterActionTest, ScreenShadeTogglesEachPageByItsOwnStateInOneUndoStep)
{
    const PAGE_ID shaded = pages[0], plain = pages[1];
    EXPECT_EQ(controller(shaded)->SetScreenCurtain(CRect(0, 0, 800, 300), 15, true), S_OK);
    // Read after the shade is set up, so that whatever the setup adds to the stack is not counted.
    const unsigned undos = undo()->GetUndoCount();
    action->showOrHideScreenCurtain(list({shaded, plain}));
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    EXPECT_EQ(tagUNDOREDOTYPE(53), undo()->GetUndoType());

    CRect rect;
    // The return value is 0 for a page without a shade; the rectangle comes back through the
    // argument.
    EXPECT_EQ(0u, model(shaded)->GetScreenCurtain(rect));
    EXPECT_EQ(15u, model(plain)->GetScreenCurtain(rect));
    // Still the rectangle filled in by the call for the plain page: a new shade spans the full
    // page height, not the 300 given to the other page.
    EXPECT_EQ(CRect(0, 0, 800, model(plain)->GetPageHeight()), rect);

    undo()->Undo();
    EXPECT_NE(0u, model(shaded)->GetScreenCurtain(rect));
    EXPECT_EQ(0u, model(plain)->GetScreenCurtain(rect));
}

TEST_F(PageSorterActionTest, BlankPageGoesRightAfterThePageInsideItsGroup)
{
    // Group B of one page after the first group's three.
    const tagGROUPID second = document->GetGroupListController()->AddGroup(L"B", 0xFFFFFFFFu);
    const PAGE_ID other = document->GetPageListController()->AddPageWithGroup(second, 0, false);
    tagGROUPID first;
    ASSERT_TRUE(document->GetPageListController()->PageIsInGroup(pages[2], first));

    // The cases build on each other. The first insertion pushes pages[2] from index 2 to 3, so the
    // page added after it lands at 4, not 3. Reordering the cases would change these numbers.
    struct Case {
        PAGE_ID after;
        tagGROUPID group;
        unsigned index;
    } cases[] = {{pages[0], first, 1}, {pages[2], first, 4}, {other, second, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.after.GetString()));
        // Counted per group, because a page added after the last one of the first group could
        // otherwise slip into group B unnoticed.
        const unsigned inGroup = CGroupHelper::GetNumberOfPages(document.get(), c.group);
        const unsigned undos = undo()->GetUndoCount();
        action->insertBlankPage(c.after);
        EXPECT_EQ(undos + 1, undo()->GetUndoCount());
        EXPECT_EQ(tagUNDOREDOTYPE(48), undo()->GetUndoType());
        ASSERT_EQ(inGroup + 1, CGroupHelper::GetNumberOfPages(document.get(), c.group));
        const PAGE_ID added = CGroupHelper::GetIDFromIndex(document.get(), c.group, c.index);
        EXPECT_NE(c.after, added);
        // The page inserted after must sit directly before the new one, for example at 3 when the
        // new page is at 4.
        EXPECT_EQ(c.index - 1, CGroupHelper::GetPageDisplayIndex(document.get(), c.group, c.after));
        EXPECT_TRUE(model(added)->IsEmpty(true, true, true));
    }
}

TEST_F(PageSorterActionTest, ClearingKeepsLockedObjectsAndOneUndoBringsEverythingBack)
{
    const ANNOTATION_ID shape = placeShape(pages[0]), ink = placeInk(pages[0]);
    const ANNOTATION_ID locked = placeShape(pages[0], 1), otherInk = placeInk(pages[1]);
    // One of the objects about to be cleared is selected first, to show that clearing also drops
    // it from the selection.
    CAtlArray<ANNOTATION_ID> chosen;
    chosen.Add(shape);
    controller(pages[0])->AddSelection(chosen, 0, -1, false);

    const unsigned undos = undo()->GetUndoCount();
    action->clearSelectedPages(list({pages[0], pages[1]}));
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    EXPECT_EQ(tagUNDOREDOTYPE(14), undo()->GetUndoType());
    EXPECT_EQ(std::vector<ANNOTATION_ID>{locked}, foreground(pages[0]));
    EXPECT_TRUE(foreground(pages[1]).empty());
    CAtlArray<ANNOTATION_ID> stillSelected;
    controller(pages[0])->GetAllUsersPageSelection()->GetSelection(stillSelected);
    EXPECT_TRUE(stillSelected.IsEmpty());

    undo()->Undo();
    // The locked shape never left, so the other two must return in front of it to give the
    // original order.
    EXPECT_EQ((std::vector<ANNOTATION_ID>{shape, ink, locked}), foreground(pages[0]));
    EXPECT_EQ(std::vector<ANNOTATION_ID>{otherInk}, foreground(pages[1]));
}

TEST_F(PageSorterActionTest, ClearingInkLeavesShapesAndLockedInk)
{
    const ANNOTATION_ID shape = placeShape(pages[0]);
    placeInk(pages[0]);
    // Placed last, so the page holds shape, ink, locked ink and only the middle one may go.
    const ANNOTATION_ID lockedInk = placeInk(pages[0], 1);
    const unsigned undos = undo()->GetUndoCount();
    action->clearInkFromPage(list({pages[0]}));
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    EXPECT_EQ(tagUNDOREDOTYPE(115), undo()->GetUndoType());
    EXPECT_EQ((std::vector<ANNOTATION_ID>{shape, lockedInk}), foreground(pages[0]));
}

// --- Reset to the last save -----------------------------------------------------------------

TEST_F(PageSorterActionTest, ResetAsksFirstWithATitleForOneOrManyPages)
{
    // Gives the page an undoable change, so that a reset carried out despite the refusal would
    // show in the page and in the undo stack.
    placeInk(pages[0]);
    action->clearInkFromPage(list({pages[0]}));
    agree = false;
    action->RevertPagestoSaved(list({pages[0]}));
    action->RevertPagestoSaved(list({pages[0], pages[1]}));
    const std::string message =
        "This will reset the selected page or pages to the last saved state. You cannot undo this action.";
    // One id gives the singular title and two give the plural; the message is the same for both.
    EXPECT_EQ((std::vector<std::string>{"Reset Page: " + message, "Reset Pages: " + message}), prompts);
    EXPECT_TRUE(foreground(pages[0]).empty()) << "a refusal changes nothing";
    EXPECT_TRUE(undo()->CanUndo());
}

TEST_F(PageSorterActionTest, ResetOfANeverSavedDocumentBackToItsStartLeavesItClean)
{
    const ANNOTATION_ID ink = placeInk(pages[0]);
    const ANNOTATION_ID shape = placeShape(pages[1]);
    // Placing left nothing to undo, so the two clearings below are the only steps the reset has to
    // deal with.
    ASSERT_FALSE(undo()->CanUndo());
    action->clearInkFromPage(list({pages[0]}));
    action->clearSelectedPages(list({pages[1]}));
    ASSERT_TRUE(document->IsDirty());
    EXPECT_TRUE(action->CanSelectedPagesBeReverted(list({pages[0]})));

    // Page 0 was cleared first, so its step lies beneath that of page 1. The reset must reach it
    // without bringing back the shape on page 1.
    action->RevertPagestoSaved(list({pages[0]}));
    EXPECT_EQ(std::vector<ANNOTATION_ID>{ink}, foreground(pages[0]));
    EXPECT_TRUE(document->IsDirty()) << "the second page's clearing is still to undo";

    action->RevertPagestoSaved(list({pages[1]}));
    EXPECT_EQ(std::vector<ANNOTATION_ID>{shape}, foreground(pages[1]));
    // With both clearings taken back no step remains, and the document counts as unchanged again
    // although it was never saved.
    ASSERT_FALSE(undo()->CanUndo());
    EXPECT_FALSE(document->IsDirty());
}

// --- Clipboard -----------------------------------------------------------------------------

TEST_F(PageSorterActionTest, CopyPutsThePagesOnTheClipboardAndPasteWantsAnIndex)
{
    // Emptied first, so that any format found later was put there by this copy.
    QApplication::clipboard()->clear();
    CAtlArray<PAGE_ID> none;
    EXPECT_FALSE(action->copy(none));
    placeShape(pages[1]);
    EXPECT_TRUE(action->copy(list({pages[1]})));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->formats().isEmpty());
    // The argument is a boost::any; one holding a string instead of an index gives false rather
    // than an exception.
    EXPECT_FALSE(action->paste(boost::any(std::string("not an index"))));
}

TEST_F(PageSorterActionTest, DeleteWithLinkCheckAsksForAnyLinkedPageAndIsOneStep)
{
    // Every count below uses this same default group id, so the comparisons rest on the difference
    // alone.
    const unsigned count = CGroupHelper::GetNumberOfPages(document.get(), tagGROUPID());
    // An empty page list deletes nothing and raises no prompt, which the count of one prompt
    // further down confirms.
    EXPECT_FALSE(action->deletePageWithPageLinkCheck(boost::any(), {}));

    // Page 0 links to page 2; asked about the second page given.
    CComPtr<IAnnotation4Base> link;
    link.Attach(CAnnotationFactory::Make(ANNOTATION_STRAIGHTLINE, document->GetTempFileManager()));
    link->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"page://") + pages[2]));
    placeObject(pages[0], link, 0);
    agree = false;
    EXPECT_FALSE(action->deletePageWithPageLinkCheck(boost::any(), {pages[1], pages[2]}));
    ASSERT_EQ(1u, prompts.size());
    EXPECT_NE(std::string::npos, prompts[0].find("Other pages in this file link to this page."));
    // Refusing keeps both pages, also pages[1], which nothing links to.
    EXPECT_EQ(count, CGroupHelper::GetNumberOfPages(document.get(), tagGROUPID()));

    agree = true;
    const unsigned undos = undo()->GetUndoCount();
    EXPECT_TRUE(action->deletePageWithPageLinkCheck(boost::any(), {pages[1], pages[2]}));
    EXPECT_EQ(count - 2, CGroupHelper::GetNumberOfPages(document.get(), tagGROUPID()));
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    EXPECT_EQ(tagUNDOREDOTYPE(50), undo()->GetUndoType());
    // A single undo brings back both deleted pages, matching the one step counted above.
    undo()->Undo();
    EXPECT_EQ(count, CGroupHelper::GetNumberOfPages(document.get(), tagGROUPID()));
}

} // namespace
