#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AnnotationPen.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GalleryState.h"
#include "GroupHelper.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "OVPageSorterListView.h"
#include "OVPageSorterModel.h"
#include "OVSidePageDockWidget.h"
#include "PageRecords.h"
#include "PageSorterTestSupport.h"
#include "UndoRedoManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The user's own content: the items' names, and whether each file was there,
// private to us, when the gallery took it.
struct RecordingGallery : IGalleryContentOperations
{
    // Everything about a file is read during this call, because the list removes the file and its
    // folder once the gallery has taken it. Each file adds one entry to each of the three lists,
    // so index i means the same item in all of them.
    HRESULT AddFilePathsToGallery(CGalleryActivity* folder, CAtlArray<COrvelFilePath>& files,
                                  CAtlArray<COrvelFilePath>&, bool notify) override
    {
        EXPECT_EQ(g_pgaMyContentActivity, folder);
        EXPECT_TRUE(notify);
        for (size_t i = 0; i < files.GetCount(); ++i) {
            // completeBaseName drops only what follows the last dot, so a name that itself has
            // dots, such as "....notes", is recorded whole.
            const QFileInfo file(QString(files[i].GetFilePathString()));
            names << file.completeBaseName();
            CGalleryMetadata* metadata = nullptr;
            CGalleryMetadata::CreateInstance(&metadata);
            // A file whose metadata does not load is recorded as "(none)" rather than as an empty
            // string, since an empty title is a valid result for a page without a name.
            titles << (SUCCEEDED(metadata->Load(files[i])) ? QString::fromWCharArray(metadata->GetTitle()->GetString(nullptr))
                                                          : QStringLiteral("(none)"));
            CGalleryMetadata::DeleteInstance(&metadata);
            paths << file.absoluteFilePath();
            EXPECT_TRUE(file.exists());
            EXPECT_GT(file.size(), 0);
            struct stat folderState;
            EXPECT_EQ(0, ::stat(QFile::encodeName(file.absolutePath()).constData(), &folderState));
            // The mask keeps only the permission bits; 0700 means read, write and enter for the
            // owner and nothing for group or others.
            EXPECT_EQ(0700u, unsigned(folderState.st_mode & 0777)) << "a folder only we can enter";
        }
        return S_OK;
    }
    HRESULT DeleteObjectsFromGallery(CAtlArray<CGalleryObject*>&) override { return S_OK; }

    QStringList names, titles, paths;
};

// Holds one list and one document per test. The list is never shown by the fixture; events are
// sent to it directly and handled before the send returns, so no event loop has to run between an
// act and its check.
class PageSorterSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        // The function is kept statically by the class and captures this fixture, so it must not
        // stay set after the test; TearDown replaces it with an empty one. It reads the answer
        // when asked, so a test may change agree between two deletions.
        OVPageSorterListView::setQuestion([this](const QString& title, const QString& text) {
            questions.push_back(text);
            titles.push_back(title);
            return agree;
        });
        list.reset(new OVPageSorterListView(nullptr));
        list->setViewMode(QListView::IconMode);
        list->setFlow(QListView::TopToBottom);
        list->setSpacing(5);
        list->resize(120, 900);
        // The application keeps the keys held at the user's last event: no
        // Control is held at the start, whatever the test before pressed.
        QTest::keyRelease(list.get(), Qt::Key_Control, Qt::NoModifier);
    }
    void TearDown() override { OVPageSorterListView::setQuestion(OVPageSorterListView::Question()); }

    // May be called again in one test to move the list to another document. A failed assertion
    // here leaves only this helper, not the calling test.
    void open(int pages)
    {
        document = NewDocument(pages);
        ASSERT_TRUE(document);
        emit list->currentDocumentChanged(document);
    }

    // Looks the row up at the time of the call. With a default group ID the index runs over all
    // groups, so row 2 can be the first page of a second group. After a deletion the same row
    // gives another page, so take the ID before deleting.
    PAGE_ID pageAt(int row) { return CGroupHelper::GetIDFromIndex(document.get(), tagGROUPID(), unsigned(row)); }
    int pageCount() { return int(document->GetPageListModel()->GetNumberOfPages()); }
    // Gives the pages in the order the list holds them, which is the order of selection and not of
    // rows: taking out page 1 and adding it again after page 4 gives {4, 1}.
    std::vector<PAGE_ID> selection()
    {
        CAtlArray<PAGE_ID> ids;
        list->GetSelectedPageIDs(ids);
        return std::vector<PAGE_ID>(ids.GetData(), ids.GetData() + ids.GetCount());
    }
    std::vector<PAGE_ID> pagesAt(std::initializer_list<int> rows)
    {
        std::vector<PAGE_ID> out;
        for (int row : rows)
            out.push_back(pageAt(row));
        return out;
    }
    CUndoRedoManager* undo() { return document->GetUndoRedoManager(); }

    // Sends a release with no press before it, so the view's own handling of a press cannot move
    // the current row first; this tests the release handling alone. visualRect is in viewport
    // coordinates, so the event goes to the viewport and not to the list.
    void release(int row, Qt::KeyboardModifiers modifiers)
    {
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QMouseEvent event(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(list->viewport(), &event);
    }
    // A whole click as the mouse gives it: the press first, then the release.
    void click(int row, Qt::KeyboardModifiers modifiers)
    {
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, modifiers, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, modifiers, at);
    }
    // Asks Qt's selection model, which is separate from the list of pages that selection() reads.
    // A click has to keep the two in step, so the tests check both.
    bool drawnSelected(int row) { return list->selectionModel()->isSelected(list->model()->index(row, 0)); }
    // Goes straight to the list, which therefore needs no keyboard focus, and sends only the
    // press.
    void key(int code, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(list.get(), &event);
    }
    void placeLink(const PAGE_ID& on, const PAGE_ID& target)
    {
        CComPtr<IAnnotation4Base> link;
        // Attach takes over the reference that Make returns without adding one; a plain assignment
        // would add a second reference and leak the line.
        link.Attach(CAnnotationFactory::Make(ANNOTATION_STRAIGHTLINE, document->GetTempFileManager()));
        link->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"page://") + target));
        boost::shared_ptr<CNotePageModel> model =
            boost::dynamic_pointer_cast<CNotePageModel>(document->GetPageListModel()->GetPageModel(on));
        // The line has to enter the master list first, because AddToForeground takes what
        // AddToMasterList returns.
        EXPECT_EQ(model->AddToForeground(model->AddToMasterList(link, true), CNotePageModel::kOnTop), S_OK);
    }
    void placeInk(const PAGE_ID& page) { PlaceOnPage(document.get(), page, MakeInkStroke()); }

    // Members are destroyed in reverse order, so the fixture lets go of its document before the
    // list is destroyed.
    std::unique_ptr<OVPageSorterListView> list;
    IFoliosetDocumentPtr document;
    std::vector<QString> questions, titles;
    bool agree = true;
};

// --- Selection and clicks -------------------------------------------------------------------

TEST_F(PageSorterSelectionTest, AClickMakesTheRowCurrentAndTheOnlySelectedPage)
{
    open(4);
    // Gives the plain click a selected page to drop; without it the check for {1} would not show
    // that a click clears the others.
    list->SelectAPageByIndex(2);
    release(1, Qt::NoModifier);
    EXPECT_EQ(pageAt(1), document->GetDocUIState()->GetCurrentPage());
    EXPECT_EQ(1, list->currentIndex().row());
    EXPECT_EQ(pagesAt({1}), selection());

    // Control adds a page that is not selected yet; a page already in the
    // list stays once when Control is not held down.
    release(3, Qt::ControlModifier);
    EXPECT_EQ(pagesAt({1, 3}), selection());
    list->SelectAPageByIndex(3);
    EXPECT_EQ(pagesAt({1, 3}), selection());
    EXPECT_EQ(1u, list->PosInSelectedList(pageAt(3)));
    // Positions count from zero, and a page not in the list gives -1 as an unsigned number.
    EXPECT_EQ(unsigned(-1), list->PosInSelectedList(pageAt(0)));
    EXPECT_EQ(pageAt(1), document->GetDocUIState()->GetCurrentPage()) << "a control click moves no current page";
}

// The press moves the view's current row before the release acts on the
// selection list; Control and Shift clicks must survive that.
TEST_F(PageSorterSelectionTest, ControlClicksAddAndRemovePagesThroughPressAndRelease)
{
    open(5);
    click(1, Qt::NoModifier);
    ASSERT_EQ(pagesAt({1}), selection());
    ASSERT_EQ(pageAt(1), document->GetDocUIState()->GetCurrentPage());

    click(3, Qt::ControlModifier);
    EXPECT_EQ(pagesAt({1, 3}), selection());
    click(4, Qt::ControlModifier);
    EXPECT_EQ(pagesAt({1, 3, 4}), selection());
    EXPECT_EQ(pageAt(1), document->GetDocUIState()->GetCurrentPage()) << "a control click moves no current page";

    // On a page in the list Control takes it out, and its row no longer
    // looks selected.
    click(3, Qt::ControlModifier);
    EXPECT_EQ(pagesAt({1, 4}), selection());
    EXPECT_FALSE(drawnSelected(3));
    click(1, Qt::ControlModifier);
    EXPECT_EQ(pagesAt({4}), selection());
    EXPECT_FALSE(drawnSelected(1));
    click(1, Qt::ControlModifier);
    // Page 1 comes back at the end and not at its old place, since pages are kept in the order
    // they were added.
    EXPECT_EQ(pagesAt({4, 1}), selection());

    // A plain click leaves only its page, also on the row a control click
    // made current.
    click(1, Qt::NoModifier);
    EXPECT_EQ(pagesAt({1}), selection());
    EXPECT_EQ(pageAt(1), document->GetDocUIState()->GetCurrentPage());
    click(2, Qt::NoModifier);
    EXPECT_EQ(pagesAt({2}), selection());
    EXPECT_EQ(pageAt(2), document->GetDocUIState()->GetCurrentPage());
}

TEST_F(PageSorterSelectionTest, ShiftClicksThroughPressAndReleaseSelectFromTheCurrentPage)
{
    open(6);
    click(1, Qt::NoModifier);
    click(4, Qt::ShiftModifier);
    EXPECT_EQ(pagesAt({1, 2, 3, 4}), selection());
    EXPECT_EQ(pageAt(1), document->GetDocUIState()->GetCurrentPage());
    // The range still starts at page 1, because a Shift click does not move the current page. The
    // new range replaces the earlier {1, 2, 3, 4} instead of joining it, and runs upwards: {1, 0}.
    click(0, Qt::ShiftModifier);
    EXPECT_EQ(pagesAt({1, 0}), selection());
    click(5, Qt::ControlModifier);
    EXPECT_EQ(pagesAt({1, 0, 5}), selection());
    click(4, Qt::NoModifier);
    EXPECT_EQ(pagesAt({4}), selection());
    // A Shift click on the current page itself selects nothing and even drops that page, the same
    // as the {2, 2} case below.
    click(4, Qt::ShiftModifier);
    EXPECT_TRUE(selection().empty());
}

TEST_F(PageSorterSelectionTest, PagesInTheSelectionListAreFramedBlueWithoutFocus)
{
    open(3);
    list->SetCurrentPageByIndex(0);
    list->SelectAPageByIndex(2);
    ASSERT_FALSE(list->hasFocus());
    // Counts pixels that are exactly opaque pure blue, so blended or slightly different blues do
    // not count. It draws the row directly, which works although the list is not shown.
    auto bluePixels = [this](int row) {
        const QImage picture = list->drawPage(list->model()->index(row, 0)).toImage();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += picture.pixel(x, y) == 0xFF0000FFu;
        return count;
    };
    EXPECT_GT(bluePixels(2), 0);
    EXPECT_EQ(0, bluePixels(1));
}

TEST_F(PageSorterSelectionTest, ShiftSelectsFromTheCurrentPageToTheRowInOrder)
{
    struct Case {
        int current, row;
        std::vector<int> expected;
    };
    // The range begins with the current page and ends with the clicked row, in either direction:
    // from 3 to 1 gives 3, 2, 1. A range that starts and ends on the same row is empty.
    const Case cases[] = {
        {1, 4, {1, 2, 3, 4}},
        {3, 1, {3, 2, 1}},
        {2, 2, {}},
    };
    for (const Case& c : cases) {
        // A new document for each case, so that no selection or current page is carried over from
        // the case before.
        open(6);
        list->SetCurrentPageByIndex(c.current);
        release(c.row, Qt::ShiftModifier);
        std::vector<PAGE_ID> expected;
        for (int row : c.expected)
            expected.push_back(pageAt(row));
        EXPECT_EQ(expected, selection()) << c.current << " to " << c.row;
        EXPECT_EQ(pageAt(c.current), document->GetDocUIState()->GetCurrentPage());
    }
}

TEST_F(PageSorterSelectionTest, ARebuildKeepsTheSelectionAndDropsPagesThatAreGone)
{
    open(4);
    list->SetCurrentPageByIndex(0);
    list->SelectAPageByIndex(2);
    list->SelectAPageByIndex(3);
    // Taken as IDs before the page is added, so the comparison holds even if the new page shifts
    // the rows.
    const std::vector<PAGE_ID> picked = pagesAt({0, 2, 3});
    document->GetPageListController()->AddPageWithGroup(tagGROUPID(), 0, false);
    list->pageListChanged();
    EXPECT_EQ(5, list->model()->rowCount());
    EXPECT_EQ(picked, selection());

    // A page that is gone is not brought back into the selection.
    const PAGE_ID gone = picked[1];
    CAtlArray<boost::shared_ptr<PageDeleteRecord>> records;
    boost::shared_ptr<PageDeleteRecord> record(new PageDeleteRecord);
    record->page = gone;
    // The record needs the page's group as well as the page, and it is looked up while the page is
    // still in the document.
    document->GetPageListController()->PageIsInGroup(record->page, record->group);
    records.Add(record);
    document->GetPageListController()->DeleteMultiplePages(records);
    // The ID is still well formed but no longer names a page, so selecting it must leave the list
    // without it.
    list->SelectAPageByID(gone);
    EXPECT_EQ(unsigned(-1), list->PosInSelectedList(gone));
}

TEST_F(PageSorterSelectionTest, TheListFollowsOnlyItsOwnDocumentsEvents)
{
    open(2);
    // A second reference keeps this document alive after open() replaces the fixture's one, so
    // that its events can still be raised below.
    IFoliosetDocumentPtr first = document;
    EXPECT_TRUE(list->isListening());
    EXPECT_EQ(CAtlString(L"Group1"), first->GetGroupListModel()->GetGroup(first->GetGroupListModel()->GetGroupFromIndex(0))->GetTitle())
        << "a document's one untitled group is titled";

    // A page deleted in the document empties the selection and the rows follow.
    list->SetCurrentPageByIndex(0);
    list->SelectAPageByIndex(1);
    CAtlArray<boost::shared_ptr<PageDeleteRecord>> records;
    boost::shared_ptr<PageDeleteRecord> record(new PageDeleteRecord);
    record->page = pageAt(1);
    first->GetPageListController()->PageIsInGroup(record->page, record->group);
    records.Add(record);
    first->GetPageListController()->DeleteMultiplePages(records);
    // The deletion went through the document's controller and nobody called pageListChanged, so
    // the row count can only have followed through the list's own listening.
    EXPECT_EQ(1, list->model()->rowCount());
    EXPECT_EQ(unsigned(-1), list->PosInSelectedList(record->page));

    // A group added to the document shows its pages.
    const tagGROUPID second = first->GetGroupListController()->AddGroup(L"B", 0xFFFFFFFFu);
    first->GetPageListController()->AddPageWithGroup(second, 0, false);
    first->GetGroupListController()->AddGroup(L"C", 0xFFFFFFFFu);
    // One page was left and one came with group B; group C has no page and adds no row.
    EXPECT_EQ(2, list->model()->rowCount());

    // After a change of document the old one's events reach the list no more.
    open(3);
    first->GetGroupListController()->DeleteGroup(second);
    EXPECT_EQ(3, list->model()->rowCount());
    // With the list destroyed, an event from the first document would call into a dead object if
    // the list were still registered there; getting past the next line is the check.
    list.reset();
    first->GetGroupListController()->AddGroup(L"D", 0xFFFFFFFFu);
}

// --- Menu -----------------------------------------------------------------------------------

TEST_F(PageSorterSelectionTest, MenuEntriesFollowTheSelectionAndThePage)
{
    open(3);
    ASSERT_EQ(11, list->menu()->actions().size()) << "nine entries and two separators";
    EXPECT_EQ(QStringLiteral("Delete Page"), list->menuAction(OVPageSorterListView::DeleteEntry)->text());
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+D")), list->menuAction(OVPageSorterListView::CloneEntry)->shortcut());
    placeInk(pageAt(1));
    EXPECT_EQ(document->GetPageListController()->GetPageController(pageAt(1))->SetScreenCurtain(CRect(0, 0, 800, 300), 15,
                                                                                      false), S_OK);

    // A blank page cannot be cloned or added to the gallery, nor cleared.
    list->SetCurrentPageByIndex(0);
    // The entries take their state from the selection in this slot. The menu is never opened here,
    // so the slot is called by hand after each change of selection; otherwise the state of the
    // previous selection would be read.
    list->slotAboutToShow();
    EXPECT_FALSE(list->menuAction(OVPageSorterListView::CloneEntry)->isEnabled());
    EXPECT_FALSE(list->menuAction(OVPageSorterListView::GalleryEntry)->isEnabled());
    EXPECT_FALSE(list->menuAction(OVPageSorterListView::ClearInkEntry)->isEnabled());
    EXPECT_FALSE(list->menuAction(OVPageSorterListView::ShadeEntry)->isChecked());

    list->SetCurrentPageByIndex(1);
    list->slotAboutToShow();
    EXPECT_TRUE(list->menuAction(OVPageSorterListView::CloneEntry)->isEnabled());
    EXPECT_TRUE(list->menuAction(OVPageSorterListView::GalleryEntry)->isEnabled());
    EXPECT_TRUE(list->menuAction(OVPageSorterListView::ClearEntry)->isEnabled());
    EXPECT_TRUE(list->menuAction(OVPageSorterListView::ClearInkEntry)->isEnabled());
    EXPECT_TRUE(list->menuAction(OVPageSorterListView::ShadeEntry)->isChecked());
    EXPECT_TRUE(list->menuAction(OVPageSorterListView::InsertEntry)->isEnabled());

    // Two pages: the one-page commands are off.
    list->SelectAPageByIndex(2);
    list->slotAboutToShow();
    for (auto entry : {OVPageSorterListView::CloneEntry, OVPageSorterListView::LinksEntry,
                       OVPageSorterListView::InsertEntry, OVPageSorterListView::RenameEntry,
                       OVPageSorterListView::GalleryEntry})
        EXPECT_FALSE(list->menuAction(entry)->isEnabled()) << entry;
    EXPECT_TRUE(list->menuAction(OVPageSorterListView::DeleteEntry)->isEnabled());
}

// --- Deleting -------------------------------------------------------------------------------

TEST_F(PageSorterSelectionTest, DeletingALinkedPageAsksFirstAndARefusalChangesNothing)
{
    open(3);
    placeLink(pageAt(2), pageAt(1));
    list->SetCurrentPageByIndex(1);
    // Counted after the link is placed, so that only what the deletion adds to the history shows.
    const unsigned undos = undo()->GetUndoCount();

    agree = false;
    list->slotDeletePage();
    ASSERT_EQ(1u, questions.size());
    EXPECT_EQ(QStringLiteral("Other pages in this file link to this page. Are you sure you want to delete this page?"),
              questions[0]);
    EXPECT_EQ(3, pageCount());
    EXPECT_EQ(undos, undo()->GetUndoCount());

    agree = true;
    const PAGE_ID linked = pageAt(1);
    list->slotDeletePage();
    // The count runs over the whole test: one question for the refused attempt and one for the
    // agreed one. It must still be 2 after the unlinked page is deleted.
    EXPECT_EQ(2u, questions.size());
    EXPECT_EQ(2, pageCount());
    EXPECT_EQ(unsigned(-1), document->GetPageListModel()->GetPageDisplayIndex(linked));
    EXPECT_EQ(tagUNDOREDOTYPE(50), undo()->GetUndoType());

    // A page nobody links to goes without a question.
    list->SetCurrentPageByIndex(0);
    list->slotDeletePage();
    EXPECT_EQ(2u, questions.size());
    EXPECT_EQ(1, pageCount());
}

TEST_F(PageSorterSelectionTest, DeletingAGroupsLastPageTakesTheGroupInOneUndoStep)
{
    open(2);
    const tagGROUPID second = document->GetGroupListController()->AddGroup(L"B", 0xFFFFFFFFu);
    document->GetPageListController()->AddPageWithGroup(second, 0, false);
    list->pageListChanged();
    ASSERT_EQ(2u, document->GetGroupListModel()->GetGroupCount());
    // Adding the group and its page may leave undo steps of their own, so the count is taken after
    // them.
    const unsigned undos = undo()->GetUndoCount();

    const PAGE_ID alone = CGroupHelper::GetIDFromIndex(document.get(), second, 0);
    const int row = int(CGroupHelper::GetPageDisplayIndex(document.get(), tagGROUPID(), alone));
    EXPECT_EQ(2, row) << "rows follow the groups";
    list->SetCurrentPageByIndex(row);
    list->slotDeletePage();
    EXPECT_EQ(2, pageCount());
    EXPECT_EQ(1u, document->GetGroupListModel()->GetGroupCount());
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    // Row 2 was deleted and two pages remain, so the last row is 1 and min(2, 1) picks it.
    EXPECT_EQ(pageAt(std::min(row, 1)), document->GetDocUIState()->GetCurrentPage())
        << "the page now at the deleted row, or the last page past the end";

    undo()->Undo();
    EXPECT_EQ(3, pageCount());
    EXPECT_EQ(2u, document->GetGroupListModel()->GetGroupCount());
}

TEST_F(PageSorterSelectionTest, DeletingEveryPageLeavesOneBlankPageInTheSameStep)
{
    open(2);
    const tagGROUPID second = document->GetGroupListController()->AddGroup(L"B", 0xFFFFFFFFu);
    document->GetPageListController()->AddPageWithGroup(second, 0, false);
    list->pageListChanged();
    const std::vector<PAGE_ID> before = pagesAt({0, 1, 2});
    list->SetCurrentPageByIndex(0);
    list->SelectAPageByIndex(1);
    list->SelectAPageByIndex(2);
    const unsigned undos = undo()->GetUndoCount();

    list->slotDeletePage();
    ASSERT_EQ(1, pageCount());
    // The page left over must be a new one with its own ID, not one of the three that was spared.
    for (const PAGE_ID& page : before)
        EXPECT_NE(page, pageAt(0));
    EXPECT_EQ(1u, document->GetGroupListModel()->GetGroupCount());
    EXPECT_EQ(pageAt(0), document->GetDocUIState()->GetCurrentPage());
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());

    undo()->Undo();
    // Undo brings back the same page IDs in the same order, not copies of the pages.
    EXPECT_EQ(before, pagesAt({0, 1, 2}));
    EXPECT_EQ(2u, document->GetGroupListModel()->GetGroupCount());
}

TEST_F(PageSorterSelectionTest, DeletingWithNothingSelectedDeletesNothingAndShowsTheFirstRow)
{
    open(3);
    list->SetCurrentPageByIndex(2);
    // Empties the selection while page 2 has been made current, which shows that deleting goes by
    // the selection and not by the current page.
    list->DeselectAll();
    list->slotDeletePage();
    EXPECT_EQ(3, pageCount());
    EXPECT_EQ(pageAt(0), document->GetDocUIState()->GetCurrentPage());
}

TEST_F(PageSorterSelectionTest, TheDockDeletesThroughTheList)
{
    // The dock has its own list, and the fixture's list is never told of this document, so the
    // deletion can only have gone through the dock.
    OVSidePageDockWidget dock(nullptr);
    document = NewDocument(3);
    emit dock.currentDocumentChanged(document);
    dock.pageSorter()->SetCurrentPageByIndex(1);
    const PAGE_ID doomed = pageAt(1);
    dock.SlotOnDeleteCurrentPage();
    EXPECT_EQ(2, pageCount());
    EXPECT_EQ(unsigned(-1), document->GetPageListModel()->GetPageDisplayIndex(doomed));
}

// --- Keys and commands ------------------------------------------------------------------------

TEST_F(PageSorterSelectionTest, KeysWithExtraModifiersDoNothing)
{
    open(3);
    list->SetCurrentPageByIndex(1);
    const unsigned undos = undo()->GetUndoCount();
    // With Control alone X cuts the page, as the next test shows; with Shift added the page count
    // and the history must both stay as they were.
    for (int code : {Qt::Key_C, Qt::Key_V, Qt::Key_X})
        key(code, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(3, pageCount());
    EXPECT_EQ(undos, undo()->GetUndoCount());
    EXPECT_EQ(1, list->currentIndex().row());
}

TEST_F(PageSorterSelectionTest, KeysDeleteCutAndInsertPages)
{
    open(3);
    list->SetCurrentPageByIndex(1);
    const PAGE_ID cut = pageAt(1);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(2, pageCount());
    EXPECT_EQ(unsigned(-1), document->GetPageListModel()->GetPageDisplayIndex(cut));

    // Brings the rows up to date with the document before a row is picked by number.
    list->pageListChanged();
    list->SetCurrentPageByIndex(0);
    const PAGE_ID first = pageAt(0);
    key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(3, pageCount());
    EXPECT_EQ(tagUNDOREDOTYPE(48), undo()->GetUndoType());
    EXPECT_EQ(first, pageAt(0));
    EXPECT_EQ(pageAt(1), document->GetDocUIState()->GetCurrentPage()) << "the new page after the current one is shown";

    list->pageListChanged();
    key(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(2, pageCount());
}

TEST_F(PageSorterSelectionTest, ScreenShadeTogglesEachSelectedPageInOneStep)
{
    open(2);
    // Only the first page starts shaded, so one command has to turn one page off and the other on:
    // each page toggles from its own state, not from a common one.
    EXPECT_EQ(document->GetPageListController()->GetPageController(pageAt(0))->SetScreenCurtain(CRect(0, 0, 800, 300), 15,
                                                                                      false), S_OK);
    list->SetCurrentPageByIndex(0);
    list->SelectAPageByIndex(1);
    const unsigned undos = undo()->GetUndoCount();
    list->slotScreenCurtainPage();
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    EXPECT_EQ(tagUNDOREDOTYPE(59), undo()->GetUndoType());
    CRect shade;
    EXPECT_EQ(0u, document->GetPageListModel()->GetPageModel(pageAt(0))->GetScreenCurtain(shade));
    boost::shared_ptr<INotePageModel> second = document->GetPageListModel()->GetPageModel(pageAt(1));
    EXPECT_NE(0u, second->GetScreenCurtain(shade));
    // A shade switched on by the command covers the full height of the page, unlike the 300 set by
    // hand on the first page.
    EXPECT_EQ(CRect(0, 0, 800, second->GetPageHeight()), shade);
}

TEST_F(PageSorterSelectionTest, RenamingInPlaceIsOneUndoStep)
{
    open(2);
    list->show();
    // Named before the undo count is taken, so that this change is not counted with the renaming.
    EXPECT_EQ(document->GetPageListController()->GetPageController(pageAt(1))->SetPageName(CAtlString(L"Old")), S_OK);
    list->SetCurrentPageByIndex(1);
    const unsigned undos = undo()->GetUndoCount();

    list->finishRenamingPage(1);
    EXPECT_EQ(undos, undo()->GetUndoCount()) << "nothing to finish without an open editor";

    list->slotRenamePage();
    ASSERT_TRUE(list->isEditing());
    QLineEdit* editor = list->findChild<QLineEdit*>();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(QStringLiteral("Old"), editor->text()) << "the full name, not the shortened row text";
    // Changes only the editor's text; the page takes the name when finishRenamingPage closes the
    // editor.
    editor->setText(QStringLiteral("New"));
    list->finishRenamingPage(1);

    EXPECT_FALSE(list->isEditing());
    boost::shared_ptr<INotePageModel> page = document->GetPageListModel()->GetPageModel(pageAt(1));
    EXPECT_EQ(CAtlString(L"New"), page->GetPageName());
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    EXPECT_EQ(tagUNDOREDOTYPE(37), undo()->GetUndoType());
    undo()->Undo();
    EXPECT_EQ(CAtlString(L"Old"), page->GetPageName());
}

TEST_F(PageSorterSelectionTest, AddToGalleryNamesTheItemAfterThePageWithinItsOwnFolder)
{
    RecordingGallery gallery;
    CGallery::SetContentOperations(&gallery);
    CGalleryActivity* content = nullptr;
    CGalleryActivity::CreateInstance(&content);
    g_pgaMyContentActivity = content;
    // The file's name holds what a file name may; the title, which the
    // gallery shows, is the page's own name.
    struct Case {
        const wchar_t* pageName;
        const char* itemName;
        const wchar_t* title;
    };
    // Slashes and colons are taken out and the dots stay, so "../../notes" becomes "....notes" and
    // cannot lead out of the folder. A name that is empty or just ".." falls back to "page". The
    // title is never altered.
    const Case cases[] = {
        {L"", "page", L""},
        {L"Fractions", "Fractions", L"Fractions"},
        {L"..", "page", L".."},
        {L"../../notes", "....notes", L"../../notes"},
        {L"a/b", "ab", L"a/b"},
        {L"Dec 31-8:31 PM", "Dec 31-831 PM", L"Dec 31-8:31 PM"},
    };
    open(1);
    // A page without content cannot be added to the gallery, so it gets a stroke first.
    placeInk(pageAt(0));
    for (const Case& c : cases) {
        EXPECT_EQ(document->GetPageListController()->GetPageController(pageAt(0))->SetPageName(CAtlString(c.pageName)), S_OK);
        list->slotAddCurrentPageToGallery();
    }
    // Both hooks point at objects of this test and are cleared before the assertion below, which
    // can leave the function early and would otherwise leave them dangling for later tests.
    CGallery::SetContentOperations(nullptr);
    g_pgaMyContentActivity = nullptr;
    CGalleryActivity::DeleteInstance(&content);

    // Guards the indexing in the loop: each case must have delivered exactly one item, so item i
    // belongs to case i.
    ASSERT_EQ(int(std::size(cases)), gallery.names.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(QString::fromLatin1(cases[i].itemName), gallery.names[int(i)]);
        EXPECT_EQ(QString::fromWCharArray(cases[i].title).toStdString(), gallery.titles[int(i)].toStdString());
        EXPECT_FALSE(QFileInfo::exists(gallery.paths[int(i)])) << "the item file goes once it is in the gallery";
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(gallery.paths[int(i)]).absolutePath()));
    }
}

} // namespace
