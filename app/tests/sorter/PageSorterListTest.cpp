/*
 * Drives the page sorter's list, its row model and the side dock that holds the list, and checks
 * what they show against the document itself. The fixture builds a bare list, and open() hands it
 * a new document through the list's own signal; the dock tests build a dock and documents of their
 * own. Where a test changes the pages, it goes through the document's controllers or the list's
 * page commands and then emits onPageListChanged by hand, so rows are read after that signal.
 * Pictures are judged by single pixels: colour, transparency and position.
 */
#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"

#include "AnnotationKinds.h"
#include "ConvertUtils.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "OVPageSorterListView.h"
#include "OVPageSorterModel.h"
#include "OVGalleryTabWidget.h"
#include "OVSidePageDockWidget.h"
#include "OVToolButton.h"
#include "PageSorterAction.h"
#include "PageSorterTestSupport.h"
#include "TextSpansLinux.h"

#include "FoliosetNotifier.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QToolButton>

#include <memory>

namespace {

QString qtext(const CAtlString& value)
{
    return ConvertUtils::ConvertCAtlStringToQString(value);
}

// Starts a test with a list that has no parent and no document. The document member stays null
// until open() or the test itself sets it, so pageAt() has pages to name only after that.
class PageSorterListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        list.reset(new OVPageSorterListView(nullptr));
        list->setViewMode(QListView::IconMode);
        list->setFlow(QListView::TopToBottom);
        list->setSpacing(5);
        list->resize(120, 600);
    }

    // A failed ASSERT in here leaves open() alone and not the calling test. A second call replaces
    // the document member, and the signal tells the list about the new one.
    void open(int pages)
    {
        document = NewDocument(pages);
        ASSERT_TRUE(document);
        emit list->currentDocumentChanged(document);
    }

    OVPageSorterModel* rows() { return list->sorterModel(); }
    // Asks the document and not the list, so a row can be compared with an independent answer. The
    // empty group id makes the index run over the pages of all groups in order: with two pages in
    // the first group, row 2 is the first page of the second.
    PAGE_ID pageAt(int row) { return CGroupHelper::GetIDFromIndex(document.get(), tagGROUPID(), unsigned(row)); }
    QImage picture(int row) { return list->drawPage(rows()->index(row, 0)).toImage(); }
    // Looks at one pixel just inside the box's corner. The value compared includes alpha, so a row
    // without a box, transparent at that point, gives false.
    bool hasTitleBox(int row) { return picture(row).pixel(2, 2) == 0xFFD7D7D7u; }

    std::unique_ptr<OVPageSorterListView> list;
    IFoliosetDocumentPtr document;
};

TEST_F(PageSorterListTest, RowsFollowThePagesInDisplayOrder)
{
    // Without a document the model has no rows, so index(0, 0) is invalid and has to give an empty
    // page id.
    EXPECT_EQ(0, rows()->rowCount());
    EXPECT_TRUE(rows()->pageID(rows()->index(0, 0)).IsEmpty());
    EXPECT_FALSE(rows()->index(PAGE_ID(L"nothing")).isValid());
    EXPECT_FALSE(list->pageCommands());

    open(3);
    ASSERT_EQ(3, rows()->rowCount());
    ASSERT_TRUE(list->pageCommands());
    for (int row = 0; row < 3; ++row) {
        // Row to page and page to row must agree, and both ways of reaching a page's model must
        // give the same object.
        EXPECT_EQ(pageAt(row), rows()->pageID(rows()->index(row, 0)));
        EXPECT_EQ(row, rows()->index(pageAt(row)).row());
        EXPECT_EQ(rows()->notePageModelForPageID(pageAt(row)), rows()->notePageModelForIndex(rows()->index(row, 0)));
    }
    EXPECT_EQ(pageAt(0), rows()->pageID(list->currentIndex())) << "the document's current page becomes current";

    // A page added after the first is shown after it.
    list->pageCommands()->insertBlankPage(pageAt(0));
    emit list->onPageListChanged();
    ASSERT_EQ(4, rows()->rowCount());
    // pageAt() reads the changed document, so pageAt(1) now names the inserted page, and the pages
    // behind it stand one row further down.
    EXPECT_EQ(pageAt(1), rows()->pageID(rows()->index(1, 0)));
    EXPECT_FALSE(rows()->data(rows()->index(3, 0), Qt::DecorationRole).value<QPixmap>().isNull());

    // A new document replaces every row.
    open(2);
    EXPECT_EQ(2, rows()->rowCount());
    EXPECT_EQ(document, rows()->currentDocument());
    EXPECT_EQ(document, list->document());
}

TEST_F(PageSorterListTest, GroupTitlesStandAboveEachGroupsFirstPageOnly)
{
    open(2);
    const tagGROUPID second = document->GetGroupListController()->AddGroup(L"", 0xFFFFFFFFu);
    document->GetPageListController()->AddPageWithGroup(second, 0, false);
    document->GetPageListController()->AddPageWithGroup(second, 1, false);
    emit list->onPageListChanged();
    ASSERT_EQ(4, rows()->rowCount());

    // Rows 0 and 1 are the first group's pages and rows 2 and 3 the second's, so the titles belong
    // on rows 0 and 2.
    const bool titled[] = {true, false, true, false};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(titled[row], hasTitleBox(row));
        // An untitled row is not drawn smaller: it keeps the title's place and leaves it
        // transparent, which the check of row 1 below relies on.
        EXPECT_EQ(QSize(88, 84), picture(row).size());
    }
    // The title box's outline is the darker grey.
    EXPECT_EQ(0xFFAAAAAAu, picture(0).pixel(0, 0));
    EXPECT_EQ(0u, qAlpha(picture(1).pixel(2, 2)));
    // Drawing the untitled group gave it its default title.
    EXPECT_EQ(QStringLiteral("Group 1"), qtext(document->GetGroupListModel()->GetGroup(second)->GetTitle()));
}

// The title is sized to the 16-pixel box: its line fits whole, so the
// capitals keep clear of the box's top edge and the descenders end inside
// the box (a line taller than the box would reach its top and lose them).
TEST_F(PageSorterListTest, AGroupTitleStandsWholeInsideItsBox)
{
    open(1);
    CAtlArray<tagGROUPID> groups;
    document->GetGroupListModel()->GetGroupIDs(groups);
    ASSERT_EQ(1u, groups.GetCount());
    // H reaches the full height of a capital and p hangs below the baseline, so these two letters
    // give the title's upper and lower limits.
    document->GetGroupListModel()->GetGroup(groups[0])->SetTitle(CAtlString(L"Hp"));
    const QImage drawn = picture(0);
    // Both stay -1 if no dark pixel turns up. A grey below 100 picks out the lettering alone,
    // because the box's fill is 0xD7 (215) and its outline 0xAA (170).
    int top = -1;
    int bottom = -1;
    // The box and the gap below it, above the thumbnail's frame.
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 84; ++x)
            if (qAlpha(drawn.pixel(x, y)) > 0 && qGray(drawn.pixel(x, y)) < 100) {
                // Lines are scanned downwards, so the first hit fixes top and the last hit leaves
                // its line in bottom.
                if (top < 0)
                    top = y;
                bottom = y;
            }
    // Has to come before the two limits: with nothing drawn, bottom would be -1 and pass the check
    // against 15, the last line of a 16-pixel box counted from 0.
    ASSERT_GE(top, 0) << "the title is drawn";
    EXPECT_GE(top, 2);
    EXPECT_LE(bottom, 15);
}

TEST_F(PageSorterListTest, LongNamesAreCutAt88PixelsOnARebuildAnd80OnARowRefresh)
{
    open(2);
    const QString name = QStringLiteral("A page name far too long to stand beside its thumbnail in the list");
    EXPECT_EQ(document->GetPageListController()->GetPageController(pageAt(1))->SetPageName(
        L"A page name far too long to stand beside its thumbnail in the list"), S_OK);
    // The expected cuts are computed with the application's font, so they do not depend on the
    // letter widths of one particular font.
    const QFontMetrics metrics(QApplication::font());
    // The model alone, as rebuilt.
    OVPageSorterModel model(nullptr);
    // No view is attached to this model, so no row refresh follows the rebuild and the 88-pixel
    // cut can still be seen.
    model.currentDocumentChanged(document);
    const QString rebuilt = model.data(model.index(1, 0), Qt::EditRole).toString();
    // Makes sure the name was really cut. A name that fits would pass the comparison below without
    // testing the width.
    EXPECT_TRUE(rebuilt.endsWith(QChar(0x2026))) << rebuilt.toStdString();
    EXPECT_EQ(metrics.elidedText(name, Qt::ElideRight, 88), rebuilt);

    // The list redraws every row after a rebuild, and each row's refresh
    // cuts shorter.
    emit list->onPageListChanged();
    EXPECT_EQ(metrics.elidedText(name, Qt::ElideRight, 80),
              rows()->data(rows()->index(1, 0), Qt::EditRole).toString());
}

TEST_F(PageSorterListTest, PointsOnAThumbnailBecomePageCoordinates)
{
    open(1);
    list->show();
    const QModelIndex row = rows()->index(0, 0);
    const QRect thumbnail = list->getThumbnailRect(row);
    ASSERT_TRUE(thumbnail.isValid());
    EXPECT_EQ(QPointF(0, 0), list->convertToDocCoordinates(thumbnail.topLeft(), row));
    // The integer division drops half a pixel when the width is odd, and the page is 800 units
    // wide, so half a pixel is 400 / width units. With a width of 79, half is 39 pixels, which is
    // 394.9 units on the page: 5.1 short of 400, just what the tolerance allows.
    const QPoint half(thumbnail.left() + thumbnail.width() / 2, thumbnail.top());
    EXPECT_NEAR(400.0, list->convertToDocCoordinates(half, row).x(), 400.0 / thumbnail.width());
    // Without a page the point stays as it is.
    EXPECT_EQ(QPointF(7, 9), list->convertToDocCoordinates(QPoint(7, 9), QModelIndex()));
    EXPECT_TRUE(list->getThumbnailRect(QModelIndex()).isNull());
}

TEST_F(PageSorterListTest, MenuButtonShowsOnlyForTheSelectedCurrentRow)
{
    open(2);
    // isVisible() is true for a child widget only while its parents are visible too, so the list
    // has to be shown before the button can be checked.
    list->show();
    list->setCurrentIndex(rows()->index(1, 0));
    list->selectionModel()->select(rows()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    list->UpdateByIndex(1);
    EXPECT_TRUE(list->menuButton()->isVisible());
    EXPECT_EQ(QSize(16, 16), list->menuButton()->size());

    list->selectionModel()->clear();
    list->setCurrentIndex(QModelIndex());
    list->selectionModel()->clearCurrentIndex();
    // updateGeometries is a protected slot, so it is called by name. Within one thread the call
    // runs at once, and the button can be checked on the next line.
    QMetaObject::invokeMethod(list.get(), "updateGeometries");
    EXPECT_FALSE(list->menuButton()->isVisible());
}

TEST_F(PageSorterListTest, TheRestorerMakesThePageCurrentAgainOrElseThePageTheDocumentShows)
{
    open(3);
    const PAGE_ID last = pageAt(2);
    list->setCurrentIndex(rows()->index(2, 0));
    {
        // The restorer acts when it goes out of scope, so the insertion and the rebuild have to
        // stand inside the block. Inserting after row 0 pushes the page from row 2 to row 3, which
        // shows that it is found by its id and not by its old row.
        AutoRestoreCurrentPage restore(last, list.get());
        list->pageCommands()->insertBlankPage(pageAt(0));
        emit list->onPageListChanged();
    }
    EXPECT_EQ(last, rows()->pageID(list->currentIndex()));
    EXPECT_EQ(3, list->currentIndex().row());
    {
        AutoRestoreCurrentPage restore(PAGE_ID(L"gone.svg"), list.get());
    }
    // The inserted page, which the document made current as it was added.
    EXPECT_EQ(1, list->currentIndex().row());
    EXPECT_EQ(document->GetDocUIState()->GetCurrentPage(), rows()->pageID(list->currentIndex()));
}

TEST_F(PageSorterListTest, TheRestorerOfAPageThatWentTakesThePageTheDocumentShows)
{
    open(3);
    const PAGE_ID shown = pageAt(2);
    document->GetDocUIState()->SetCurrentPage(shown, true, false);
    // Puts the list on row 1 while the document stays on row 2. If both were on the same page, the
    // result could not tell whether the restorer asked the document or just left the list alone.
    list->setCurrentIndex(rows()->index(1, 0));
    {
        AutoRestoreCurrentPage restore(PAGE_ID(L"gone.svg"), list.get());
    }
    EXPECT_EQ(2, list->currentIndex().row());
    EXPECT_EQ(shown, rows()->pageID(list->currentIndex()));
}

TEST_F(PageSorterListTest, ThumbnailsWrapIntoColumnsOnlyPast160Pixels)
{
    // A hidden widget gets its resize event only when it is shown, so the list must be visible
    // before its width is changed.
    list->show();
    // The widths lie in turn above and not above 160, so wrapping has to flip at each step and
    // cannot pass on a state left over from the step before.
    for (int width : {161, 160, 300, 100}) {
        SCOPED_TRACE(width);
        list->resize(width, 400);
        QApplication::processEvents();
        EXPECT_EQ(width > 160, list->isWrapping());
    }
}

TEST_F(PageSorterListTest, TheSideDockShowsTheListAndPassesDocumentsOn)
{
    // The window is declared first so that the dock, its child, is destroyed before it. The other
    // way round, the window would delete a dock that lives on the stack.
    QWidget window;
    OVSidePageDockWidget dock(&window);
    ASSERT_TRUE(dock.pageSorter());
    EXPECT_EQ(QStringLiteral("PageSorterListView"), dock.pageSorter()->objectName());
    EXPECT_EQ(dock.getTabWidget()->widget(0), dock.pageSorter()->parentWidget());
    document = NewDocument(3);
    // Only the dock is told about the document, so rows in the list show that the dock passes it
    // on.
    emit dock.currentDocumentChanged(document);
    EXPECT_EQ(3, dock.pageSorter()->sorterModel()->rowCount());
    document->GetPageListController()->AddPageWithGroup(tagGROUPID(), 3, false);
    emit dock.onPageListChanged();
    EXPECT_EQ(4, dock.pageSorter()->sorterModel()->rowCount());
}

TEST_F(PageSorterListTest, TheSideDockRedrawsThumbnailsOfItsCurrentDocumentOnly)
{
    IFoliosetDocumentPtr first = NewDocument(2);
    IFoliosetDocumentPtr second = NewDocument(2);
    // Gives the dock a document through both its slot and its signal, then makes row 0 current,
    // because the clone entry is checked for the page in that row.
    const auto show = [](OVSidePageDockWidget& dock, const IFoliosetDocumentPtr& shown) {
        dock.SlotCurrentDocumentChanged(shown);
        emit dock.currentDocumentChanged(shown);
        dock.pageSorter()->setCurrentIndex(dock.pageSorter()->model()->index(0, 0));
    };
    const auto firstPage = [](const IFoliosetDocumentPtr& of) {
        return CGroupHelper::GetIDFromIndex(of.get(), tagGROUPID(), 0);
    };
    QWidget window;
    {
        OVSidePageDockWidget dock(&window);
        // The clone entry serves as the probe: a refresh of the current row works out its enabled
        // state again, so a change in it shows that a thumbnail notice reached the list.
        QAction* clone = dock.pageSorter()->menuAction(OVPageSorterListView::CloneEntry);
        show(dock, first);
        ASSERT_FALSE(clone->isEnabled()) << "a blank page cannot be cloned";
        PlaceOnPage(first.get(), firstPage(first), MakeInkStroke());
        first->GetNotifier()->InvalidateThumbnail(firstPage(first));
        EXPECT_TRUE(clone->isEnabled()) << "the row was refreshed";

        // The first document's pages no longer reach the list.
        PlaceOnPage(second.get(), firstPage(second), MakeInkStroke());
        show(dock, second);
        // Switched off by hand although the page has ink, so only a refresh can switch it on
        // again. The first document's notice must leave it off and the second's must bring it
        // back.
        clone->setEnabled(false);
        first->GetNotifier()->InvalidateThumbnail(firstPage(first));
        EXPECT_FALSE(clone->isEnabled());
        second->GetNotifier()->InvalidateThumbnail(firstPage(second));
        EXPECT_TRUE(clone->isEnabled());

        int dropsOnSelf = 0;
        QObject::connect(&dock, &OVSidePageDockWidget::setDropOnSelf, [&dropsOnSelf] { ++dropsOnSelf; });
        emit dock.pageSorter()->setDropOnSelf();
        EXPECT_EQ(1, dropsOnSelf);
    }
    // A dock that is gone hears nothing more.
    second->GetNotifier()->InvalidateThumbnail(firstPage(second));
}

TEST_F(PageSorterListTest, TheMenuButtonDrawsNoMenuArrowOfItsOwn)
{
    // setMenu() does not take ownership. The menu is declared before the buttons and so outlives
    // them.
    QMenu menu;
    menu.addAction(QStringLiteral("entry"));
    const auto draw = [&menu](QToolButton& button, bool withMenu) {
        button.setArrowType(Qt::DownArrow);
        button.setPopupMode(QToolButton::InstantPopup);
        if (withMenu)
            button.setMenu(&menu);
        button.resize(40, 40);
        QImage image(button.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Without the fill, comparing whole images could fail
        // on spots the button does not paint.
        image.fill(Qt::white);
        button.render(&image);
        return image;
    };
    OVToolButton sorterButton;
    QToolButton plain, withArrow;
    const QImage noMenu = draw(plain, false);
    EXPECT_EQ(noMenu, draw(sorterButton, true));
    EXPECT_NE(noMenu, draw(withArrow, true)) << "a plain button with a menu draws the menu arrow";
}

TEST_F(PageSorterListTest, TheGroupsMenuListsTheGroupsAndScrollsTheListToOne)
{
    // Twelve pages fill rows 0 to 11, so group B's page is row 12, far enough down to be out of
    // sight in a dock 300 pixels high.
    IFoliosetDocumentPtr shown = NewDocument(12);
    shown->GetGroupListModel()->GetGroup(shown->GetGroupListModel()->GetGroupFromIndex(0))->SetTitle(L"A");
    const tagGROUPID second = shown->GetGroupListController()->AddGroup(L"B", 0xFFFFFFFFu);
    shown->GetPageListController()->AddPageWithGroup(second, 12, false);
    QWidget window;
    OVSidePageDockWidget dock(&window);
    int edits = 0;
    QObject::connect(&dock, &OVSidePageDockWidget::showEditGroupView, [&edits] { ++edits; });
    window.resize(200, 300);
    dock.resize(200, 300);
    window.show();
    dock.SlotCurrentDocumentChanged(shown);
    emit dock.currentDocumentChanged(shown);

    QMenu* menu = dock.groupsMenu();
    for (int shows = 0; shows < 2; ++shows) {
        // The entries are made when the menu is about to show, so emitting the signal is enough
        // and nothing has to open. Entries kept from the first round would make six in the second.
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* entry : menu->actions())
            texts << entry->text();
        EXPECT_EQ((QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Edit Groups...")}), texts)
            << "built afresh each time it shows";
    }
    EXPECT_EQ(1, menu->actions().at(1)->data().toInt());

    OVPageSorterListView* sorter = dock.pageSorter();
    const QModelIndex groupB = sorter->model()->index(12, 0);
    ASSERT_FALSE(sorter->viewport()->rect().intersects(sorter->visualRect(groupB))) << "out of sight at first";
    menu->actions().last()->trigger();
    EXPECT_EQ(1, edits);
    EXPECT_FALSE(sorter->viewport()->rect().intersects(sorter->visualRect(groupB))) << "editing groups scrolls nothing";
    menu->actions().at(1)->trigger();
    EXPECT_TRUE(sorter->viewport()->rect().intersects(sorter->visualRect(groupB)));
    EXPECT_EQ(1, edits);
}

} // namespace

// A page that holds only text shows that text in its thumbnail, where it
// stands on the page; a blank page shows nothing there.
TEST_F(PageSorterListTest, APageHoldingOnlyTextShowsItInItsThumbnail)
{
    // Row 0 stays blank for comparison, and row 1 gets the text.
    open(2);
    const CFontInfo font(CAtlString(L"Arial"), 0, 24.0f, false, false, false, 0);
    CComPtr<IAnnotation4Base> text = CTextHelper::CreateTextAnnotation(L"Only text on this page", &font,
                                                                       document->GetTempFileManager(), 800, 400, true);
    ASSERT_TRUE(text);
    text->OffsetBoundingRect(200, 300);
    // Read back after the move, so the area searched follows the annotation's real box and not the
    // numbers passed in above.
    RectF box;
    text->get_RawPosition(&box);
    boost::shared_ptr<INotePageController> controller =
        document->GetPageListController()->GetPageController(pageAt(1));
    EXPECT_EQ(controller->AddToForeground(controller->AddToMasterList(text, true), CNotePageModel::kAtToolBoundary, nullptr,
                                POINTER_ID(-1)), S_OK);
    list->show();
    // What the dock does when the document says a thumbnail is out of date.
    list->slotPageUpdated(pageAt(1));
    QApplication::processEvents();

    boost::shared_ptr<CNotePageModel> page =
        boost::dynamic_pointer_cast<CNotePageModel>(rows()->notePageModelForIndex(rows()->index(1, 0)));
    ASSERT_TRUE(page);
    // The area starts 20 pixels down, below the place of a group title.
    const CRect thumbnail = page->Get80x60ThumbnailRect(CRect(0, 20, 84, 64));
    // Pixels per page unit, used for both directions. A thumbnail 80 pixels wide would give 0.1,
    // and an offset of 200 on the page would be 20 pixels.
    const double scale = thumbnail.Width() / 800.0;
    // int() drops the fraction, so one pixel is added to each side: a scaled height of 2.4 becomes
    // 3, and a box smaller than a pixel still covers one.
    const QRect where(thumbnail.left + int(box.X * scale), thumbnail.top + int(box.Y * scale),
                      int(box.Width * scale) + 1, int(box.Height * scale) + 1);
    // Counts the pixels in the text's area that are fully opaque and not white. QRect's bottom()
    // and right() are the last pixels inside it, hence the <=.
    auto inkIn = [&](int row) {
        const QImage shown = rows()->data(rows()->index(row, 0), Qt::DecorationRole).value<QPixmap>().toImage();
        int ink = 0;
        for (int y = where.top(); y <= where.bottom(); ++y)
            for (int x = where.left(); x <= where.right(); ++x)
                ink += qAlpha(shown.pixel(x, y)) == 255 && (shown.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu;
        return ink;
    };
    // Asking for more pixels than the area is wide keeps a single line one pixel high from passing
    // as text.
    EXPECT_GT(inkIn(1), where.width()) << "the text shows";
    EXPECT_EQ(0, inkIn(0)) << "the blank page shows nothing there";
}
