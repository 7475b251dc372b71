// A table cell's ink dragged with the selection tool in a real main window,
// as the teacher's mouse does it: pressed on the ink (or on its cell once
// the cell is selected), dragged to another cell or off the table, and let
// go. What a cell holds is moved, never copied, on a lesson of one stroke
// as on a page near its stroke limit, and the teacher is never told that the
// page is full for a move.
#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "BoardNote.h"
#include "FoliosetDocument.h"
#include "IAnnotation4Table.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IWhiteboardPage3.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "PagePointBudget.h"
#include "PageShapeCheck.h"
#include "SDGraphicsContext.h"
#include "PenStrokeTestSupport.h"
#include "ToolManager.h"
#include "UndoRedoManager.h"
#include "WhiteBoardView.h"
#include "PageObjectProperties.h"
#include "RectTracker.h"
#include "TextSpansLinux.h"
#include "TableWindowTestSupport.h"
#include "ViewPointerTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QEventLoop>
#include <QTextEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

using ViewPointer::SettleWindow;

const unsigned kOnTop = 0xFFFFFFFFu;

struct CellDragCase {
    const char* name;
    size_t pagePoints;  // every stroke point of the page, the cell's ink among them; 0: the ink alone
    size_t ink;         // the cell's ink
    bool clickCellFirst;
    enum Target { NextCell, OtherTable, OffTheTable } target;
};

void PrintTo(const CellDragCase& c, std::ostream* out)
{
    *out << c.name;
}

// A new user's main window with the selection tool, and the teacher's mouse.
class TableCellDragWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppTestEnvironment::showQuietWindow(window));
        SettleWindow();
        view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
        ASSERT_NE(nullptr, view);
        model = view->currentContext()->m_pPageModel.get();
        controller = window->GetCurrentPageController();
        document = dynamic_cast<CFoliosetDocument*>(window->currentDocument().get());
        ASSERT_TRUE(model && controller && document);
        pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_SELECTION, 0);
    }
    void TearDown() override
    {
        boardPage.reset();
        if (document)
            document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
        window.reset();
    }

    CComPtr<IAnnotation4Table> insertTable(float down) { return TableWindow::InsertTable(view, model, down); }
    static ANNOTATION_ID idOf(IUnknown* object) { return TableWindow::IdOf(object); }
    static RectF cellBox(IAnnotation4Table* table, int cell) { return TableWindow::CellBox(table, cell); }
    static PointF centre(const RectF& box) { return TableWindow::Centre(box); }
    // The stroke points the cell holds; -1 for an empty cell.
    static long long held(IAnnotation4Table* table, int cell) { return TableWindow::HeldPoints(table, cell); }
    QPoint device(PointF page) const
    {
        const PointF p = view->ConvertFromDocumentToDeviceCoordinates(page);
        return QPoint(int(p.X), int(p.Y));
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, PointF page)
    {
        ViewPointer::Mouse(view, type, button, buttons, page);
    }
    // A board contact as `boardPage` takes it, in the window's coordinates.
    void touch(POINTER_ID pointer, WhiteboardPage::ContactState state, PointF at)
    {
        const CPoint inWindow = view->ConvertFromDocumentToWindowCoordinates(at);
        WhiteboardPage::ContactList list;
        list.Add(WhiteboardPage::Contact(float(inWindow.x), float(inWindow.y), pointer, 1, 0, state, nullptr, 0));
        boardPage->OnMultiPointContact(SDGraphicsContext::GetNullObject(), list);
    }
    // The table's menu, opened with the right button at a page point, and
    // the entry of that text chosen in it once it shows.
    void chooseFromTableMenu(PointF at, const QString& entry)
    {
        auto tries = std::make_shared<int>(0);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [entry, poll, tries] {
            QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                if (++*tries < 1000)
                    QTimer::singleShot(10, *poll);
                return;
            }
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == entry)
                    chosen = action;
            menu->close();
            ASSERT_TRUE(chosen) << entry.toStdString();
            chosen->trigger();
        };
        QTimer::singleShot(0, *poll);
        mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
        mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
        SettleWindow();
    }
    void click(PointF page) { ViewPointer::Click(view, page); }
    void drag(PointF from, PointF to) { ViewPointer::Drag(view, from, to, false); }
    // Strokes at the foot of the page until it holds that many points.
    void fillPageTo(size_t points) { TableWindow::FillPageTo(model, controller, points); }
    // The text of the note shown; empty when none shows.
    QString shownNote() const
    {
        for (BoardNote* note : window->findChildren<BoardNote*>())
            if (note->isVisible())
                return note->text();
        return QString();
    }
    bool noteShown() const { return !shownNote().isEmpty(); }

    std::unique_ptr<CMainWindow> window;
    CWhiteBoardView* view = nullptr;
    INotePageModel* model = nullptr;
    INotePageController* controller = nullptr;
    CFoliosetDocument* document = nullptr;
    // The page the board's contacts go to.
    boost::shared_ptr<IWhiteboardPage3> boardPage;
};

class TableCellDragTest : public TableCellDragWindow, public ::testing::WithParamInterface<CellDragCase>
{
};

TEST_P(TableCellDragTest, AStrokeDraggedOutOfItsCellLeavesItAndTheTeacherIsToldNothing)
{
    const CellDragCase& c = GetParam();
    CComPtr<IAnnotation4Table> table = insertTable(0.0f);
    ASSERT_TRUE(table);
    ASSERT_EQ(9, table->GetCellCount());
    CComPtr<IAnnotation4Table> other;
    if (c.target == CellDragCase::OtherTable) {
        other = insertTable(cellBox(table, 8).Y + cellBox(table, 8).Height + 60.0f - cellBox(table, 0).Y);
        ASSERT_TRUE(other);
    }
    // The teacher's ink in the first cell, the page's other strokes below.
    CComPtr<IAnnotation4Base> ink = StraightPenStroke(c.ink, 300);
    const ANNOTATION_ID inkId = controller->AddToMasterList(ink, true);
    ASSERT_EQ(S_OK, controller->ReplaceTableContent(idOf(table), inkId, 0, true, POINTER_ID(-1)));
    ASSERT_EQ(static_cast<long long>(c.ink), held(table, 0));
    fillPageTo(c.pagePoints);
    const size_t points = CPagePointBudget::StrokePointsOn(*model);
    ASSERT_EQ(std::max(c.pagePoints, c.ink), points);
    document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
    SettleWindow();
    // Nothing selected: a click beside the table.
    click(PointF(700, cellBox(table, 0).Y - 30));
    const unsigned told = document->RefusalsTold();
    const unsigned onPage = model->GetForegroundAnnotationCount();

    RectF ink0;
    ink->get_RawPosition(&ink0);
    PointF press = PointF(ink0.X + ink0.Width / 2, ink0.Y + ink0.Height / 2);
    if (c.clickCellFirst) {
        click(centre(cellBox(table, 0)));
        ASSERT_EQ(1, table->GetSelCount()) << "the click selects the cell";
        press = centre(cellBox(table, 0));
    }
    IAnnotation4Table* into = c.target == CellDragCase::OtherTable ? other.p : table.p;
    const int intoCell = c.target == CellDragCase::OtherTable ? 4 : 1;
    const PointF release = c.target == CellDragCase::OffTheTable
                               ? PointF(650, cellBox(table, 8).Y + cellBox(table, 8).Height + 80)
                               : centre(cellBox(into, intoCell));
    drag(press, release);

    EXPECT_FALSE(noteShown()) << "the teacher is told the page is full";
    EXPECT_EQ(told, document->RefusalsTold());
    EXPECT_EQ(-1, held(table, 0)) << "the stroke stays in its own cell";
    if (c.target == CellDragCase::OffTheTable) {
        ASSERT_EQ(onPage + 1, model->GetForegroundAnnotationCount());
        EXPECT_EQ(c.ink, CPagePointBudget::StrokePointsOf(model->GetForegroundAnnotationByIndex(onPage)));
    } else {
        EXPECT_EQ(static_cast<long long>(c.ink), held(into, intoCell)) << "the stroke is not in the target cell";
        EXPECT_EQ(onPage, model->GetForegroundAnnotationCount());
    }
    EXPECT_EQ(points, CPagePointBudget::StrokePointsOn(*model));

    // One undo gives the cell its stroke back.
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    ASSERT_TRUE(undo->CanUndo());
    undo->Undo();
    SettleWindow();
    EXPECT_EQ(static_cast<long long>(c.ink), held(table, 0)) << "undone";
    if (c.target != CellDragCase::OffTheTable) {
        EXPECT_EQ(-1, held(into, intoCell)) << "undone";
    }
    EXPECT_EQ(onPage, model->GetForegroundAnnotationCount()) << "undone";
    EXPECT_EQ(points, CPagePointBudget::StrokePointsOn(*model)) << "undone";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TableCellDragTest,
    ::testing::Values(
        CellDragCase{"the_ink_pressed_to_the_next_cell_of_a_small_lesson", 0, 40, false, CellDragCase::NextCell},
        CellDragCase{"its_cell_clicked_first_to_the_next_cell_of_a_small_lesson", 0, 40, true,
                     CellDragCase::NextCell},
        CellDragCase{"off_the_table_of_a_small_lesson", 0, 40, false, CellDragCase::OffTheTable},
        CellDragCase{"the_ink_pressed_to_the_next_cell_on_300000_points", 300000, 40, false,
                     CellDragCase::NextCell},
        CellDragCase{"its_cell_clicked_first_to_the_next_cell_on_300000_points", 300000, 40, true,
                     CellDragCase::NextCell},
        CellDragCase{"90000_points_to_the_next_cell_on_480000_points", 480000, 90000, false,
                     CellDragCase::NextCell},
        CellDragCase{"90000_points_into_another_table_on_480000_points", 480000, 90000, false,
                     CellDragCase::OtherTable},
        CellDragCase{"90000_points_off_the_table_on_480000_points", 480000, 90000, false,
                     CellDragCase::OffTheTable}));

// Two cells travel as a copy, which the page must find room for: on a page
// of 480,000 points a copy of 90,000 has none, and the note says what is
// true of the page, which holds less than a page can. The cells keep what
// they hold.
TEST_F(TableCellDragWindow, ACellDragThePageHasNoRoomForIsToldInWordsTrueOfThePage)
{
    CComPtr<IAnnotation4Table> table = insertTable(0.0f);
    ASSERT_TRUE(table);
    CComPtr<IAnnotation4Base> ink = StraightPenStroke(90000, 300);
    const ANNOTATION_ID inkId = controller->AddToMasterList(ink, true);
    ASSERT_EQ(S_OK, controller->ReplaceTableContent(idOf(table), inkId, 0, true, POINTER_ID(-1)));
    fillPageTo(480000);
    ASSERT_EQ(480000u, CPagePointBudget::StrokePointsOn(*model));
    document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
    SettleWindow();
    click(PointF(700, cellBox(table, 0).Y - 30));

    // The first two cells selected by dragging across them from the empty
    // one, then dragged together to the last row.
    drag(centre(cellBox(table, 1)), PointF(cellBox(table, 0).X + 4, centre(cellBox(table, 0)).Y));
    ASSERT_EQ(2, table->GetSelCount());
    ASSERT_FALSE(noteShown());
    drag(centre(cellBox(table, 1)), centre(cellBox(table, 7)));

    const QString told = "That change does not fit on this page: a page holds at most " +
                         QLocale().toString(qulonglong(500000)) +
                         " points of pen strokes, and it would take this one past them. \nIt was not made: go on on a "
                         "new page, or erase some strokes first.";
    EXPECT_EQ(told.toStdString(), shownNote().toStdString());
    EXPECT_EQ(90000, held(table, 0));
    for (int cell = 1; cell < 9; ++cell)
        EXPECT_EQ(-1, held(table, cell)) << cell;
    EXPECT_EQ(480000u, CPagePointBudget::StrokePointsOn(*model));
}

// Two board contacts with the selection tool each drag a cell's ink into
// another table, one while the other drags, and let go one after the other:
// each move is a step of its own. Undo gives each ink back to its cell, one
// step at a time; redo moves both again.
TEST_F(TableCellDragWindow, TwoContactsCellDragsAreUndoneAndRedoneEachAsAStep)
{
    for (POINTER_ID pointer : {1, 2})
        pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_SELECTION, pointer);
    CComPtr<IAnnotation4Table> table = insertTable(0.0f);
    ASSERT_TRUE(table);
    CComPtr<IAnnotation4Table> other =
        insertTable(cellBox(table, 8).Y + cellBox(table, 8).Height + 60.0f - cellBox(table, 0).Y);
    ASSERT_TRUE(other);
    CComPtr<IAnnotation4Base> first = StraightPenStroke(40, 300);
    ASSERT_EQ(S_OK, controller->ReplaceTableContent(idOf(table), controller->AddToMasterList(first, true), 0, true,
                                                    POINTER_ID(-1)));
    CComPtr<IAnnotation4Base> second = StraightPenStroke(25, 300);
    ASSERT_EQ(S_OK, controller->ReplaceTableContent(idOf(table), controller->AddToMasterList(second, true), 2, true,
                                                    POINTER_ID(-1)));
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    undo->EmptyUndoRedoHistory(0);
    SettleWindow();

    boardPage = view->currentPage();
    ASSERT_TRUE(boardPage);
    auto middle = [](IAnnotation4Base* object) {
        RectF at;
        object->get_RawPosition(&at);
        return PointF(at.X + at.Width / 2, at.Y + at.Height / 2);
    };
    // The pointer's way from `from` to `to`, its steps `first` to `last` of 8.
    auto along = [&](POINTER_ID pointer, PointF from, PointF to, int firstStep, int lastStep) {
        for (int i = firstStep; i <= lastStep; ++i)
            touch(pointer, WhiteboardPage::ContactMove,
                  PointF(from.X + (to.X - from.X) * i / 8, from.Y + (to.Y - from.Y) * i / 8));
    };
    const PointF from1 = middle(first), from2 = middle(second);
    const PointF to1 = centre(cellBox(other, 1)), to2 = centre(cellBox(other, 5));
    touch(1, WhiteboardPage::ContactDown, from1);
    along(1, from1, to1, 1, 4);
    touch(2, WhiteboardPage::ContactDown, from2);
    along(2, from2, to2, 1, 4);
    along(1, from1, to1, 5, 8);
    touch(1, WhiteboardPage::ContactUp, to1);
    along(2, from2, to2, 5, 8);
    touch(2, WhiteboardPage::ContactUp, to2);
    SettleWindow();
    ASSERT_EQ(40, held(other, 1));
    ASSERT_EQ(25, held(other, 5));
    ASSERT_EQ(-1, held(table, 0));
    ASSERT_EQ(-1, held(table, 2));

    undo->Undo();
    SettleWindow();
    EXPECT_EQ(25, held(table, 2)) << "the second move is not undone first";
    EXPECT_EQ(-1, held(other, 5));
    EXPECT_EQ(40, held(other, 1));
    undo->Undo();
    SettleWindow();
    EXPECT_EQ(40, held(table, 0)) << "the first move is not undone";
    EXPECT_EQ(-1, held(other, 1));
    EXPECT_EQ(25, held(table, 2));
    undo->Redo();
    undo->Redo();
    SettleWindow();
    EXPECT_EQ(-1, held(table, 0));
    EXPECT_EQ(-1, held(table, 2));
    EXPECT_EQ(40, held(other, 1));
    EXPECT_EQ(25, held(other, 5));
    EXPECT_EQ(65u, CPagePointBudget::StrokePointsOn(*model));
}

// A board contact drags a cell's words towards the page below the table, or
// towards a cell of another table; meanwhile the teacher types other words
// into that cell, still selected, and ends the edit before the contact lets
// go, or only after it. The words stand in one place: the edited words in
// their cell, and nothing of them where the contact lets go. Undo gives the
// cell its words back.
struct EditedWhileDraggedCase {
    bool intoOtherTable;
    bool editEndsAfterLetGo;
};

void PrintTo(const EditedWhileDraggedCase& c, std::ostream* out)
{
    *out << (c.intoOtherTable ? "into another table" : "onto the page")
         << (c.editEndsAfterLetGo ? ", the edit ended after the let-go" : ", the edit ended before");
}

class TableCellEditedWhileDraggedTest : public TableCellDragWindow,
                                        public ::testing::WithParamInterface<EditedWhileDraggedCase>
{
};

TEST_P(TableCellEditedWhileDraggedTest, WordsEditedWhileTheirCellIsDraggedStandInOnePlace)
{
    const bool intoOtherTable = GetParam().intoOtherTable;
    const bool editEndsAfterLetGo = GetParam().editEndsAfterLetGo;
    for (POINTER_ID pointer : {1, 2})
        pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_SELECTION, pointer);
    CComPtr<IAnnotation4Table> table = insertTable(0.0f);
    ASSERT_TRUE(table);
    const float tableEnd = cellBox(table, 8).Y + cellBox(table, 8).Height;
    CComPtr<IAnnotation4Table> other = insertTable(tableEnd + 60.0f - cellBox(table, 0).Y);
    ASSERT_TRUE(other);
    // Off the tables, in the gap between them.
    const PointF to = intoOtherTable ? centre(cellBox(other, 4)) : PointF(650, tableEnd + 30.0f);
    boardPage = view->currentPage();
    ASSERT_TRUE(boardPage);
    // Words typed into the selected cell; Escape ends the edit.
    auto type = [&](const QString& words) {
        QTest::keyClick(view, words.at(0).toLatin1());
        SettleWindow();
        ASSERT_TRUE(view->CurrentlyEditing());
        QTest::keyClicks(view->frameTracker()->getEditCtrl(), words.mid(1));
        SettleWindow();
    };
    auto endEdit = [&] {
        ASSERT_TRUE(view->CurrentlyEditing());
        QTest::keyClick(view->frameTracker()->getEditCtrl(), Qt::Key_Escape);
        SettleWindow();
        ASSERT_FALSE(view->CurrentlyEditing());
    };
    auto write = [&](const QString& words) {
        ASSERT_NO_FATAL_FAILURE(type(words));
        ASSERT_NO_FATAL_FAILURE(endEdit());
    };
    auto wordsOf = [](IAnnotation4Base* object) {
        CTextPropertiesPtr text(25, nullptr);
        if (!object || FAILED(object->GetProperty(&text)))
            return std::string();
        const std::unique_ptr<CTextProperties> model(text.m_value);
        return model ? std::string(CAtlStringA(model->GetPlainText().GetString()).GetString()) : std::string();
    };
    auto inCell = [&](IAnnotation4Table* holder, int cell) {
        IAnnotation4Base* content = nullptr;
        return holder->GetCellContent(cell, &content) ? wordsOf(content) : std::string();
    };
    // Every text on the page and in the tables' cells.
    auto shown = [&] {
        std::vector<std::string> texts;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            if (!wordsOf(model->GetForegroundAnnotationByIndex(i)).empty())
                texts.push_back(wordsOf(model->GetForegroundAnnotationByIndex(i)));
        for (IAnnotation4Table* holder : {table.p, other.p})
            for (int cell = 0; cell < 9; ++cell)
                if (!inCell(holder, cell).empty())
                    texts.push_back(inCell(holder, cell));
        return texts;
    };
    touch(2, WhiteboardPage::ContactDown, centre(cellBox(table, 0)));
    touch(2, WhiteboardPage::ContactUp, centre(cellBox(table, 0)));
    SettleWindow();
    ASSERT_NO_FATAL_FAILURE(write(QStringLiteral("Before")));
    ASSERT_EQ("Before", inCell(table, 0));
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    undo->EmptyUndoRedoHistory(0);
    const unsigned onPage = model->GetForegroundAnnotationCount();

    IAnnotation4Base* words = nullptr;
    ASSERT_TRUE(table->GetCellContent(0, &words) && words);
    RectF at;
    words->get_RawPosition(&at);
    const PointF from(at.X + at.Width / 2, at.Y + at.Height / 2);
    auto step = [&](int i) { return PointF(from.X + (to.X - from.X) * i / 8, from.Y + (to.Y - from.Y) * i / 8); };
    touch(1, WhiteboardPage::ContactDown, from);
    for (int i = 1; i <= 4; ++i)
        touch(1, WhiteboardPage::ContactMove, step(i));
    SettleWindow();
    if (editEndsAfterLetGo) {
        ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("After")));
    } else {
        ASSERT_NO_FATAL_FAILURE(write(QStringLiteral("After")));
        ASSERT_EQ("After", inCell(table, 0)) << "the edit is not in the cell";
    }
    for (int i = 5; i <= 8; ++i)
        touch(1, WhiteboardPage::ContactMove, step(i));
    touch(1, WhiteboardPage::ContactUp, to);
    SettleWindow();
    if (editEndsAfterLetGo) {
        ASSERT_NO_FATAL_FAILURE(endEdit());
    }

    EXPECT_EQ(std::vector<std::string>{"After"}, shown()) << "the words stand in two places";
    EXPECT_EQ("After", inCell(table, 0));
    EXPECT_EQ(onPage, model->GetForegroundAnnotationCount());
    while (undo->CanUndo())
        undo->Undo();
    SettleWindow();
    EXPECT_EQ(std::vector<std::string>{"Before"}, shown()) << "undone";
}

INSTANTIATE_TEST_SUITE_P(Targets, TableCellEditedWhileDraggedTest,
                         ::testing::Values(EditedWhileDraggedCase{false, false}, EditedWhileDraggedCase{true, false},
                                           EditedWhileDraggedCase{false, true}, EditedWhileDraggedCase{true, true}),
                         [](const ::testing::TestParamInfo<EditedWhileDraggedCase>& info) {
                             return std::string(info.param.intoOtherTable ? "into_a_cell_of_another_table"
                                                                          : "onto_the_page") +
                                    (info.param.editEndsAfterLetGo ? "_edit_ended_after" : "");
                         });

// A table change from the table's menu undone after the undo of another
// step that gave a stroke back to the page: the cells then hold what the
// table's record put back, and the page knows they hold it. On a page near
// its stroke limit the first cell's ink moves to the next cell, and the
// teacher is not told that the page is full.
TEST_F(TableCellDragWindow, InkMovedBetweenCellsAfterATableChangeIsUndoneIsNotRefusedOnAFullPage)
{
    view->SlotInsertTable(2, 2);
    SettleWindow();
    CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(model->GetForegroundAnnotationCount() - 1);
    CComPtr<IAnnotation4Table> table;
    if (object)
        object->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&table.p));
    ASSERT_TRUE(table);
    ASSERT_EQ(4, table->GetCellCount());
    CComPtr<IAnnotation4Base> ink = StraightPenStroke(90000, 300);
    ASSERT_EQ(S_OK, controller->ReplaceTableContent(idOf(table), controller->AddToMasterList(ink, true), 0, true,
                                                    POINTER_ID(-1)));
    // A stroke of the teacher's below the table.
    CComPtr<IAnnotation4Base> loose = StraightPenStroke(40, cellBox(table, 3).Y + cellBox(table, 3).Height + 100);
    const ANNOTATION_ID looseId = controller->AddToMasterList(loose, true);
    ASSERT_EQ(S_OK, controller->AddToForeground(looseId, kOnTop, nullptr, POINTER_ID(-1)));
    fillPageTo(480000);
    ASSERT_EQ(480000u, CPagePointBudget::StrokePointsOn(*model));
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    undo->EmptyUndoRedoHistory(0);
    SettleWindow();
    click(PointF(700, cellBox(table, 0).Y - 30));

    // The second row merged from the table's menu.
    const PointF inRow(cellBox(table, 2).X + cellBox(table, 2).Width / 4, centre(cellBox(table, 2)).Y);
    drag(centre(cellBox(table, 3)), inRow);
    ASSERT_EQ(2, table->GetSelCount());
    chooseFromTableMenu(inRow, QStringLiteral("Merge Cells"));
    ASSERT_EQ(3, table->GetCellCount());
    // The stroke below deleted with the Delete key; the press after the
    // menu may be swallowed, so the page is clicked first.
    RectF at;
    loose->get_RawPosition(&at);
    click(PointF(700, cellBox(table, 0).Y - 30));
    click(centre(at));
    ASSERT_TRUE(controller->GetAllUsersPageSelection()->IsSelected(looseId));
    QTest::keyClick(view, Qt::Key_Delete);
    SettleWindow();
    ASSERT_FALSE(model->IsInForegroundList(looseId));

    undo->Undo();
    SettleWindow();
    ASSERT_TRUE(model->IsInForegroundList(looseId));
    undo->Undo();
    SettleWindow();
    ASSERT_EQ(4, table->GetCellCount());
    ASSERT_EQ(90000, held(table, 0));
    click(PointF(700, cellBox(table, 0).Y - 30));

    const unsigned told = document->RefusalsTold();
    IAnnotation4Base* restored = nullptr;
    ASSERT_TRUE(table->GetCellContent(0, &restored) && restored);
    RectF inkAt;
    restored->get_RawPosition(&inkAt);
    drag(centre(inkAt), centre(cellBox(table, 1)));

    EXPECT_EQ("", shownNote().toStdString());
    EXPECT_EQ(told, document->RefusalsTold());
    EXPECT_EQ(-1, held(table, 0)) << "the ink stays in its own cell";
    EXPECT_EQ(90000, held(table, 1)) << "the ink is not in the next cell";
    EXPECT_EQ(480000u, CPagePointBudget::StrokePointsOn(*model));
}

} // namespace
