/*
 * Checks what happens when pages are dragged in the sorter list: where a drop lands, what the
 * landing mark shows, when a drag starts and which page it carries. The fixture sets up two groups
 * of named pages, and the tests select rows and hand drag and drop events straight to the list's
 * handlers. Moves are read back from the document as page names per group. Row rectangles come
 * from the live view, so they have to be read again after a move or a new SetUp(), which two tests
 * call themselves to return to the untouched order.
 */
#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"

#include "AnnotationKinds.h"
#include "ConvertUtils.h"
#include "ExternalDataFactory.h"
#include "FoliosetNotifier.h"
#include "GroupHelper.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "OVPageSorterListView.h"
#include "OVPageSorterModel.h"
#include "PageRecords.h"
#include "QMimeDataUtils.h"
#include "UndoRedoManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <memory>
#include <string>
#include <vector>

namespace {

// The list with its drag run and the drop's source in the test's hands.
class DraggingList : public OVPageSorterListView
{
public:
    DraggingList() : OVPageSorterListView(nullptr) {}

    // Stands in for the real drag loop, which would block the test until a drop. The page data is
    // copied out first, because a QDrag owns its mime data and takes it along when it is deleted
    // here. The caller is told that the drag ended as a move.
    Qt::DropAction runDrag(QDrag* drag) override
    {
        ++drags;
        dragged = drag->mimeData() ? drag->mimeData()->data(QStringLiteral("text/x-orveltech-folioset-pagemodel-xml"))
                                   : QByteArray();
        delete drag;
        return Qt::MoveAction;
    }
    // An event built by hand has no running drag behind it and so no source of its own. Naming the
    // list makes the drops in these tests come from the list itself.
    QObject* dragSource(const QDropEvent*) const override { return const_cast<DraggingList*>(this); }
    // Drag events are handed over directly, as the window system would.
    using OVPageSorterListView::dragEnterEvent;
    using OVPageSorterListView::dragMoveEvent;
    using OVPageSorterListView::dropEvent;

    // drags counts the drags started, and dragged holds the page data of the latest one, empty if
    // it had none.
    int drags = 0;
    QByteArray dragged;
};

class PageSorterMoveTest : public ::testing::Test
{
protected:
    // Group A with pages a0 to a3 (rows 0 to 3), then group B with b0 and
    // b1 (rows 4 and 5).
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        // Page data is written by the document's own provider.
        ExternalDataFactory::InstallDocumentServices();
        // SetUp() may run again in the middle of a test: the old list is freed here and the old
        // document replaced below, so the rows start from the same order again.
        list.reset(new DraggingList);
        list->setViewMode(QListView::IconMode);
        list->setFlow(QListView::TopToBottom);
        list->setSpacing(5);
        // A width of 120 is below the 160 pixels past which the list wraps, so the rows form one
        // column with free space to its right, where some tests press or drop.
        list->resize(120, 900);
        document = NewDocument(4);
        ASSERT_TRUE(document);
        groupA = document->GetGroupListModel()->GetGroupFromIndex(0);
        groupB = document->GetGroupListController()->AddGroup(L"B", 0xFFFFFFFFu);
        document->GetPageListController()->AddPageWithGroup(groupB, 0, false);
        document->GetPageListController()->AddPageWithGroup(groupB, 1, false);
        // The names follow the display order across both groups. They are what order() reports, so
        // a moved page can be told from its neighbours.
        const char* names[] = {"a0", "a1", "a2", "a3", "b0", "b1"};
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(document->GetPageListController()->GetPageController(pageAt(row))->SetPageName(CAtlString(names[row])), S_OK);
        emit list->currentDocumentChanged(document);
        ASSERT_EQ(6, list->model()->rowCount());
    }

    // The list goes first, while the factory is still installed. Setting an empty pointer then
    // removes the shared factory, so it does not carry over into later tests.
    void TearDown() override
    {
        list.reset();
        ExternalDataFactory::Set(boost::shared_ptr<IExternalDataFactory>());
    }

    // The empty group id counts through both groups, so row 4 is b0. The answer follows the
    // document's present order: after a move the same row can name another page.
    PAGE_ID pageAt(int row) { return CGroupHelper::GetIDFromIndex(document.get(), tagGROUPID(), unsigned(row)); }
    QRect rect(int row) { return list->visualRect(list->model()->index(row, 0)); }
    // The group's pages by name, in their order.
    std::string order(const tagGROUPID& group)
    {
        std::string out;
        for (unsigned i = 0; i < CGroupHelper::GetNumberOfPages(document.get(), group); ++i) {
            const PAGE_ID page = CGroupHelper::GetIDFromIndex(document.get(), group, i);
            // The space goes before each name but the first, so an empty group gives an empty
            // string and the results compare exactly.
            out += (out.empty() ? "" : " ") +
                   ConvertUtils::ConvertCAtlStringToQString(document->GetPageListModel()->GetPageModel(page)->GetPageName())
                       .toStdString();
        }
        return out;
    }
    // Rows are picked in the order given, and that order counts: {1, 0} is dropped as a1 a0.
    void select(std::initializer_list<int> rows)
    {
        list->DeselectAll();
        for (int row : rows)
            list->SelectAPageByIndex(row);
    }
    // The caller owns the result and must keep it alive while an event uses it, since drag events
    // hold only a pointer to their data.
    std::unique_ptr<QMimeData> pageData(int row)
    {
        std::unique_ptr<QMimeData> data(new QMimeData);
        MimeUtils::fillMimeDataWithPageModelData(data.get(), document->GetPageListModel()->GetPageModel(pageAt(row)));
        return data;
    }
    void enter(const QMimeData* data)
    {
        QDragEnterEvent event(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        list->dragEnterEvent(&event);
    }
    bool hover(const QPoint& at, const QMimeData* data)
    {
        QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        // Cleared beforehand, so a true result can only come from the list accepting the event.
        event.ignore();
        list->dragMoveEvent(&event);
        return event.isAccepted();
    }
    // The data is that of the page in row 0 whatever is selected. What moves is the list's
    // selection, so a test selects its pages first.
    void drop(const QPoint& at)
    {
        std::unique_ptr<QMimeData> data = pageData(0);
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        list->dropEvent(&event);
    }
    CUndoRedoManager* undo() { return document->GetUndoRedoManager(); }

    std::unique_ptr<DraggingList> list;
    IFoliosetDocumentPtr document;
    tagGROUPID groupA, groupB;
};

// Where on a row the pointer is.
enum Spot { LowerEdge, Middle, TopEdge, TitleStrip };

// The points match the list's zones, whose margin is 2 pixels. In a row covering y 100 to 199,
// LowerEdge is 198, within the bottom margin, and TopEdge is 100, within the top one. TitleStrip
// is 105, inside the title's place, and Middle is 140, below it.
QPoint spotOn(const QRect& row, Spot spot)
{
    switch (spot) {
    case LowerEdge:
        return QPoint(row.center().x(), row.bottom() - 1);
    case TopEdge:
        return QPoint(row.center().x(), row.top());
    case TitleStrip:
        return QPoint(row.center().x(), row.top() + 5);
    default:
        return QPoint(row.center().x(), row.top() + 40);
    }
}

TEST_F(PageSorterMoveTest, SelectedPagesMoveToWhereTheyAreDroppedInOneUndoStep)
{
    // The row and spot say where to drop, and the two strings are the orders expected afterwards.
    // A drop on the lower edge goes after the row, while one on the middle or the top edge goes
    // before it: a3 dropped on the middle of a1 gives a0 a3 a1 a2.
    struct Case {
        std::vector<int> selected;
        int row;
        Spot spot;
        const char* groupA;
        const char* groupB;
    } cases[] = {
        // Not before its own place: no correction.
        {{2}, 0, LowerEdge, "a0 a2 a1 a3", "b0 b1"},
        // The page's own place is before the drop: one less.
        {{0}, 3, LowerEdge, "a1 a2 a3 a0", "b0 b1"},
        {{3}, 1, Middle, "a0 a3 a1 a2", "b0 b1"},
        {{3}, 1, TopEdge, "a0 a3 a1 a2", "b0 b1"},
        // The title of the second group: the end of the first.
        {{5}, 4, TitleStrip, "a0 a1 a2 a3 b1", "b0"},
        // The title of the very first page: the start of the first group.
        {{2}, 0, TitleStrip, "a2 a0 a1 a3", "b0 b1"},
        // Two pages stay together, in the order they were picked.
        {{1, 0}, 4, LowerEdge, "a2 a3", "b0 a1 a0 b1"},
        {{0, 1}, 3, LowerEdge, "a2 a3 a0 a1", "b0 b1"},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(std::string("to row ") + std::to_string(c.row) + ", spot " + std::to_string(c.spot));
        list->DeselectAll();
        for (int row : c.selected)
            list->SelectAPageByIndex(row);
        // Read after the selection is made, so the difference counts the drop alone. One Undo()
        // must then bring back both groups, even when two pages moved.
        const unsigned undos = undo()->GetUndoCount();
        drop(spotOn(rect(c.row), c.spot));
        EXPECT_EQ(c.groupA, order(groupA));
        EXPECT_EQ(c.groupB, order(groupB));
        EXPECT_EQ(undos + 1, undo()->GetUndoCount());
        undo()->Undo();
        EXPECT_EQ("a0 a1 a2 a3", order(groupA));
        EXPECT_EQ("b0 b1", order(groupB));
    }
}

TEST_F(PageSorterMoveTest, TheCurrentPageStaysCurrentAcrossAMove)
{
    list->SetCurrentPageByIndex(2);
    // The id is taken before the move, because pageAt(2) names b0 afterwards. With the two pages
    // above it gone, a2 goes from row 2 to row 0.
    const PAGE_ID current = pageAt(2);
    select({0, 1});
    drop(spotOn(rect(4), LowerEdge));
    ASSERT_EQ("b0 a0 a1 b1", order(groupB));
    EXPECT_EQ(current, list->sorterModel()->pageID(list->currentIndex())) << "the current row follows its page";
    EXPECT_EQ(0, list->currentIndex().row());
}

TEST_F(PageSorterMoveTest, ADropBetweenRowsLandsBesideTheClosestRow)
{
    // In the gap just above a2: before a2.
    select({0});
    drop(QPoint(rect(2).center().x(), rect(2).top() - 2));
    EXPECT_EQ("a1 a0 a2 a3", order(groupA));

    // Below the last row: after it.
    SetUp();
    select({1});
    drop(QPoint(rect(5).center().x(), rect(5).bottom() + 40));
    EXPECT_EQ("b0 b1 a1", order(groupB));

    // Beside the column, where no row is above or below: after the last
    // page, not before it.
    SetUp();
    select({0});
    // Ten pixels right of the column no row lies straight above or below the point, so there is no
    // closest row to land beside.
    const int beside = rect(0).right() + 10;
    ASSERT_LT(beside, list->width());
    drop(QPoint(beside, 300));
    EXPECT_EQ("b0 b1 a0", order(groupB));
}

TEST_F(PageSorterMoveTest, AnEmptySelectionMovesNothingYetRunsInsideItsCommand)
{
    list->DeselectAll();
    // 99 is neither result the test expects, so an unchanged value shows that the listener never
    // ran.
    size_t moved = 99;
    int during = 99;
    CFoliosetNotifier* notifier = document->GetNotifier();
    // The listener holds references to this test's local variables, so it has to be removed before
    // they go out of scope.
    const int id = notifier->MultiplePagesMoved.addEventListener(
        [&](const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records) {
            moved = records.GetCount();
            during = undo()->GetStatusCommand(POINTER_ID(-1));
        },
        ListenerPriority::Normal);
    // The idle status is read before the drop. The status seen during the move must differ from
    // it, and the one after the move must equal it again.
    const int idle = undo()->GetStatusCommand(POINTER_ID(-1));
    drop(spotOn(rect(1), Middle));
    notifier->MultiplePagesMoved.removeEventListener(id);
    EXPECT_EQ(0u, moved);
    EXPECT_NE(idle, during) << "the move runs inside an open command";
    EXPECT_EQ(idle, undo()->GetStatusCommand(POINTER_ID(-1))) << "which is finished";
    EXPECT_EQ("a0 a1 a2 a3", order(groupA));
    EXPECT_EQ("b0 b1", order(groupB));
}

TEST_F(PageSorterMoveTest, TheLandingMarkShowsWhereTheDropGoes)
{
    std::unique_ptr<QMimeData> pages = pageData(0);
    // The marks are worked out from the rows' present places, which holds because hovering moves
    // nothing. Both corner points of a QRect belong to it, so a bar from bottom to bottom + 4 is 5
    // pixels high. Over the middle of an ordinary row the mark is the whole row; over a group's
    // first page it is a bar 20 pixels down.
    struct Case {
        int row;
        Spot spot;
        QRect mark;
    } cases[] = {
        {1, LowerEdge, QRect(QPoint(rect(1).left(), rect(1).bottom()), QPoint(rect(1).right(), rect(1).bottom() + 4))},
        {1, Middle, rect(1)},
        // The end of the first group, under its last page.
        {4, TitleStrip, QRect(QPoint(rect(3).left(), rect(3).bottom()), QPoint(rect(3).right(), rect(3).bottom() + 4))},
        // Just under the title of a group's first page.
        {0, TitleStrip, QRect(QPoint(rect(0).left(), rect(0).top() + 20), QPoint(rect(0).right(), rect(0).top() + 24))},
        {4, Middle, QRect(QPoint(rect(4).left(), rect(4).top() + 20), QPoint(rect(4).right(), rect(4).top() + 24))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + ", spot " + std::to_string(c.spot));
        EXPECT_TRUE(hover(spotOn(rect(c.row), c.spot), pages.get()));
        EXPECT_EQ(c.mark, list->dropIndicator());
    }

    // The top 2 pixels of a row take the drop with a mark of no height.
    EXPECT_TRUE(hover(spotOn(rect(2), TopEdge), pages.get()));
    EXPECT_EQ(0, list->dropIndicator().height());
    EXPECT_FALSE(list->dropIndicator().isValid());

    // Other data gets no mark; over a row the list takes it, as its drop
    // goes onto the row's page (where it is not taken, see the drop tests).
    hover(spotOn(rect(1), LowerEdge), pages.get());
    const QRect before = list->dropIndicator();
    QMimeData words;
    words.setText(QStringLiteral("words"));
    EXPECT_TRUE(hover(spotOn(rect(2), Middle), &words));
    EXPECT_FALSE(list->isPageDataDragged());
    EXPECT_EQ(before, list->dropIndicator());
}

TEST_F(PageSorterMoveTest, TheMarkIsABlueBarOnlyWhileDraggingPages)
{
    std::unique_ptr<QMimeData> pages = pageData(0);
    // Paints only the mark, on a white image as large as the viewport, so the viewport's
    // coordinates can be used for its pixels.
    const auto paint = [this]() {
        QImage image(list->viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        list->drawDropIndicator(&painter);
        return image;
    };
    // The mark is drawn only while pages are dragged, so the drag has to enter the list before it
    // hovers.
    enter(pages.get());
    ASSERT_TRUE(hover(spotOn(rect(1), LowerEdge), pages.get()));
    const QRect mark = list->dropIndicator();
    QImage image = paint();
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(mark.center().x(), mark.top()));
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(mark.left(), mark.top() - 2)) << "the tick at the left end";
    // The bar is 5 pixels high, so 8 pixels below its top the image must still be white.
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(mark.center().x(), mark.top() + 8));

    // The mark of no height is not drawn.
    ASSERT_TRUE(hover(spotOn(rect(2), TopEdge), pages.get()));
    image = paint();
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(rect(2).center().x(), rect(2).top()));

    // Once the drop is done, nothing is left on the list.
    ASSERT_TRUE(hover(spotOn(rect(1), LowerEdge), pages.get()));
    // With nothing selected the drop moves no page, so the rows stay put and the old mark's place
    // is still the right one to look at.
    list->DeselectAll();
    drop(spotOn(rect(1), LowerEdge));
    image = paint();
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(mark.center().x(), mark.top()));
}

TEST_F(PageSorterMoveTest, ADragStartsPastTheDragDistanceAndCarriesThePageUnderThePointer)
{
    const auto press = [this](const QPoint& at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    };
    const auto move = [this](const QPoint& at, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    };
    const int distance = QApplication::startDragDistance();
    const QPoint start = rect(1).center();
    press(start);
    move(start + QPoint(distance - 1, 0), Qt::LeftButton);
    move(start + QPoint(distance, 0), Qt::RightButton);
    EXPECT_EQ(0, list->drags) << "too short, or without the left button";

    // The two parts add up to exactly the drag distance: 10 gives 5 and 5, 11 gives 5 and 6. The
    // straight line is shorter than that, so this passes only if the distance is measured as the
    // sum of both directions.
    move(start + QPoint(distance / 2, distance - distance / 2), Qt::LeftButton);
    ASSERT_EQ(1, list->drags);
    EXPECT_EQ(pageData(1)->data(QStringLiteral("text/x-orveltech-folioset-pagemodel-xml")), list->dragged);

    // Between rows the drag carries the last page.
    const QPoint beside(rect(0).right() + 10, 300);
    press(beside);
    move(beside + QPoint(0, distance), Qt::LeftButton);
    ASSERT_EQ(2, list->drags);
    EXPECT_EQ(pageData(5)->data(QStringLiteral("text/x-orveltech-folioset-pagemodel-xml")), list->dragged);
}

TEST_F(PageSorterMoveTest, AClosestRowIsFoundStraightAboveOrBelow)
{
    const QModelIndex below = list->getClosestIndex(QPoint(rect(2).center().x(), rect(2).top() - 2));
    EXPECT_EQ(2, below.row());
    const QModelIndex above = list->getClosestIndex(QPoint(rect(5).center().x(), rect(5).bottom() + 40));
    EXPECT_EQ(5, above.row());
    EXPECT_FALSE(list->getClosestIndex(QPoint(rect(0).right() + 10, 300)).isValid());

    const QRect row(0, 100, 88, 100);
    // 0 on the row, 1 above it, 2 below it, 3 on the viewport.
    struct Zone {
        int y;
        int zone;
    } zones[] = {{100, 1}, {101, 1}, {102, 0}, {197, 0}, {198, 2}, {250, 2}};
    for (const Zone& z : zones)
        EXPECT_EQ(z.zone, list->dragItemPosition(QPoint(40, z.y), row, 2)) << "y " << z.y;
    // x 200 is beyond the row's right end at 87, so the point is on the viewport although its
    // height is that of the row.
    EXPECT_EQ(3, list->dragItemPosition(QPoint(200, 150), row, 2));
}

} // namespace
