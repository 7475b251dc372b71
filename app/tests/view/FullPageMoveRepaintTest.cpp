// A stroke and a table cell's ink moved in a real main window on a page of
// 480,000 points (a 3 x 3 table whose first cell holds an ink of 90,000, a
// short stroke under the table, long strokes at the page's foot), as the
// teacher's mouse and keys move them, each move then undone and redone. The
// repaints cost what their pixels do: the cell's ink is never stroked point
// by point, and a repaint beside its cell does not draw it. After each step
// the window shows what a fresh paint of the page shows.
#include "AnnProp.h"
#include "AnnotationPen.h"
#include "AppTestEnvironment.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Table.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "MainWindow.h"
#include "PageObjectProperties.h"
#include "PagePointBudget.h"
#include "PageShapeCheck.h"
#include "PenStrokeTestSupport.h"
#include "SDGraphicsContext.h"
#include "ToolManager.h"
#include "UndoRedoManager.h"
#include "WhiteBoardView.h"
#include "TableWindowTestSupport.h"
#include "ViewPointerTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

const unsigned kOnTheTop = 0xFFFFFFFFu;
const size_t kCellInkPoints = 90000;
const size_t kFullPagePoints = 480000;
// Black: the default ink is white on the white page, which no picture of
// the window would tell from the page.
const ULONG kInk = 0x000000;

// A black pen stroke of the given points, which counts how often the window
// draws it (a thumbnail's drawing, flagged as one, is not counted).
class CCountedPen : public CoAnnotationPen
{
public:
    explicit CCountedPen(CAtlArray<PointF>& points) : CoAnnotationPen(nullptr)
    {
        InitializeAnnotationFromVectorList(points);
        PutProperty(CColorProp(PROPID_LINECOLOR, kInk));
    }
    using CoAnnotationPen::DrawAnnotation;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool thumbnail, float scale) override
    {
        if (!thumbnail)
            ++drawn;
        return CoAnnotationPen::DrawAnnotation(gc, area, thumbnail, scale);
    }
    int drawn = 0;
};

// The cell's ink: one long straight line of densely laid points.
CCountedPen* NewCountedInk()
{
    CAtlArray<PointF> points;
    for (size_t i = 0; i < kCellInkPoints; ++i)
        points.Add(PointF(10 + 0.004f * float(i), 300));
    return new CCountedPen(points);
}

// A short zigzag beside the tables: a repaint that reaches it drew more
// than the places that changed.
CCountedPen* NewCountedStroke(float x, float y)
{
    CAtlArray<PointF> points;
    for (int i = 0; i < 5; ++i)
        points.Add(PointF(x + 10.0f * float(i), y + (i % 2 ? 20.0f : 0.0f)));
    return new CCountedPen(points);
}

using ViewPointer::SettleWindow;

// A new user's main window with the selection tool and the full page: the
// table where the teacher inserts one, a second table below it,
// the cell's ink, the short stroke under the first table, the rest of the
// points in strokes at the page's foot.
class FullPageMoveWindow : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(AppTestEnvironment::showQuietWindow(window));
        SettleWindow();
        view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
        ASSERT_NE(nullptr, view);
        model = view->currentContext()->m_pPageModel.get();
        controller = window->GetCurrentPageController();
        undo = window->currentDocument()->GetUndoRedoManager();
        ASSERT_TRUE(model && controller && undo);
        pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_SELECTION, 0);

        table = insertTable(0.0f);
        ASSERT_TRUE(table);
        const RectF last = cellBox(table, 8);
        other = insertTable(last.Y + last.Height + 140.0f - cellBox(table, 0).Y);
        ASSERT_TRUE(other);
        counted = NewCountedInk();
        ink.Attach(counted);
        ASSERT_EQ(S_OK, controller->ReplaceTableContent(idOf(table), controller->AddToMasterList(ink, true), 0,
                                                        true, POINTER_ID(-1)));
        // A short stroke just under the table, as a label written under it.
        const RectF under = cellBox(table, 6);
        stroke = Zigzag(under.X + 20, under.Y + under.Height + 10);
        const ANNOTATION_ID strokeId = controller->AddToMasterList(stroke, true);
        ASSERT_EQ(S_OK, controller->AddToForeground(strokeId, kOnTheTop, nullptr, POINTER_ID(-1)));
        fillPageTo(kFullPagePoints);
        ASSERT_EQ(kFullPagePoints, CPagePointBudget::StrokePointsOn(*model));
        undo->EmptyUndoRedoHistory(0);
        SettleWindow();
        // Nothing selected: a click beside the tables.
        click(PointF(750, cellBox(table, 0).Y - 30));
        // The window's pictures tell ink from the page: the middle of each
        // ink shows dark.
        const QImage shown = shownPage();
        for (IAnnotation4Base* inked : {ink.p, stroke.p})
            ASSERT_GT(darkPixels(shown, middleShown(inked)), 0) << "the ink does not show";
    }
    void TearDown() override
    {
        if (undo)
            undo->EmptyUndoRedoHistory(0);
        window.reset();
    }

    CComPtr<IAnnotation4Table> insertTable(float down) { return TableWindow::InsertTable(view, model, down); }
    // A zigzag of five points from (x, y), 100 wide and 20 high.
    static CComPtr<IAnnotation4Base> Zigzag(float x, float y)
    {
        CComPtr<CoAnnotationPen> pen;
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        for (int i = 0; i < 5; ++i)
            points.Add(PointF(x + 25.0f * float(i), y + (i % 2 ? 20.0f : 0.0f)));
        pen->InitializeAnnotationFromVectorList(points);
        pen->PutProperty(CColorProp(PROPID_LINECOLOR, kInk));
        return CComPtr<IAnnotation4Base>(pen.p);
    }
    static ANNOTATION_ID idOf(IUnknown* object) { return TableWindow::IdOf(object); }
    static RectF cellBox(IAnnotation4Table* table, int cell) { return TableWindow::CellBox(table, cell); }
    static PointF centre(const RectF& box) { return TableWindow::Centre(box); }
    static PointF middleOf(IAnnotation4Base* object)
    {
        RectF at;
        object->get_RawPosition(&at);
        return centre(at);
    }
    // The stroke points the cell holds; -1 for an empty cell.
    static long long held(IAnnotation4Table* table, int cell) { return TableWindow::HeldPoints(table, cell); }
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, PointF page)
    {
        ViewPointer::Mouse(view, type, button, buttons, page);
    }
    void click(PointF page) { ViewPointer::Click(view, page); }
    void drag(PointF from, PointF to) { ViewPointer::Drag(view, from, to, true); }
    void arrowKey(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
        QApplication::processEvents();
    }
    // Strokes at the foot of the page until it holds that many points.
    void fillPageTo(size_t points) { TableWindow::FillPageTo(model, controller, points); }
    // What the window shows of the page.
    QImage shownPage() const
    {
        const QPoint at = view->viewport()->mapTo(window.get(), QPoint(0, 0));
        const QSize size = view->viewport()->size();
        return QGuiApplication::primaryScreen()
            ->grabWindow(window->winId(), at.x(), at.y(), size.width(), size.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The window pixels of the middle half of an object's box, 3 pixels
    // high at least.
    QRect middleShown(IAnnotation4Base* object) const
    {
        RectF at;
        object->get_RawPosition(&at);
        const PointF a =
            view->ConvertFromDocumentToDeviceCoordinates(PointF(at.X + at.Width / 4, at.Y + at.Height / 4));
        const PointF b =
            view->ConvertFromDocumentToDeviceCoordinates(PointF(at.X + at.Width * 3 / 4, at.Y + at.Height * 3 / 4));
        return QRect(QPoint(int(a.X), int(a.Y)), QPoint(int(b.X), int(b.Y))).adjusted(0, -1, 0, 1);
    }
    static int darkPixels(const QImage& picture, const QRect& area)
    {
        int count = 0;
        const QRect within = area & picture.rect();
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x) {
                const QRgb p = picture.pixel(x, y);
                count += qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128;
            }
        return count;
    }
    // What the window shows of the page once all of it is painted anew.
    QImage freshPage()
    {
        view->SetViewportModified();
        view->viewport()->repaint();
        return shownPage();
    }
    // The pixels of two pictures of one size that differ by more than a
    // level of smoothing in any channel; -1 for other sizes.
    static int differing(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return -1;
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                count += std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                         std::abs(qBlue(p) - qBlue(q)) > 24;
            }
        return count;
    }
    // The points of ink the window handed to Qt for the step's repaints,
    // and whether it then shows what a fresh paint shows.
    struct Step
    {
        unsigned long long stroked;
        // How often the cell's ink was drawn, while it was in its cell.
        int inkDrawn;
        int differingPixels;
        // The areas the page asked to repaint.
        std::vector<CRect> asked;
    };
    Step step(const std::function<void()>& act)
    {
        SettleWindow();
        std::vector<CRect> asked;
        CFoliosetNotifier* notifier = window->currentDocument()->GetNotifier();
        const int listener = notifier->RefreshScreen.addEventListener(
            [&asked](PAGE_ID, tagRECT rect) { asked.push_back(CRect(rect)); }, ListenerPriority::Normal);
        const unsigned long long before = SDGraphicsContext::StrokedPoints();
        const int drawn = counted->drawn;
        act();
        SettleWindow();
        notifier->RefreshScreen.removeEventListener(listener);
        Step done{SDGraphicsContext::StrokedPoints() - before, counted->drawn - drawn, 0, {}};
        const QImage shown = shownPage();
        done.differingPixels = differing(shown, freshPage());
        done.asked = asked;
        return done;
    }

    std::unique_ptr<CMainWindow> window;
    CWhiteBoardView* view = nullptr;
    INotePageModel* model = nullptr;
    INotePageController* controller = nullptr;
    CUndoRedoManager* undo = nullptr;
    CComPtr<IAnnotation4Table> table, other;
    CComPtr<IAnnotation4Base> ink, stroke;
    CCountedPen* counted = nullptr;
};

// The short stroke under the table moved by the mouse and by an arrow key,
// undone and redone: each repaint asks for the places the stroke left and
// took, and draws nothing of the cell's ink beside them.
TEST_F(FullPageMoveWindow, AStrokeMovedUnderATableRepaintsItsPlacesAlone)
{
    typedef FullPageMoveWindow T;
    const struct {
        const char* name;
        bool selectFirst;
        std::function<void(T&)> move;
    } routes[] = {
        {"dragged down by the mouse", false,
         [](T& t) {
             const PointF from = middleOf(t.stroke);
             t.drag(from, PointF(from.X + 30, from.Y + 60));
         }},
        {"nudged right by an arrow key", true, [](T& t) { t.arrowKey(Qt::Key_Right); }},
    };
    const float zoom = controller->GetAllUsersPageSelection()->GetCurrentZoom();
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        if (route.selectFirst)
            click(middleOf(stroke));
        RectF start;
        stroke->get_RawPosition(&start);
        CRect places = stroke->get_RedrawRect(true, zoom);
        const Step moved = step([&] { route.move(*this); });
        RectF now;
        stroke->get_RawPosition(&now);
        ASSERT_NE(start.X + start.Y, now.X + now.Y) << "the stroke did not move";
        // The places it left and took, and all between for a drag.
        places.UnionRect(places, stroke->get_RedrawRect(true, zoom));
        places.InflateRect(4, 4);
        ASSERT_TRUE(undo->CanUndo());
        const Step undone = step([&] { undo->Undo(); });
        stroke->get_RawPosition(&now);
        EXPECT_EQ(start.X + start.Y, now.X + now.Y) << "undone";
        const Step redone = step([&] { undo->Redo(); });
        const std::pair<const char*, const Step*> steps[] = {{"moved", &moved}, {"undone", &undone},
                                                             {"redone", &redone}};
        for (const auto& done : steps) {
            for (const CRect& area : done.second->asked) {
                CRect outside;
                outside.UnionRect(area, places);
                EXPECT_EQ(places, outside) << done.first << ": a repaint of (" << area.left << ", " << area.top
                                           << ", " << area.right << ", " << area.bottom << ") asked";
            }
            EXPECT_EQ(0, done.second->inkDrawn) << done.first << ": the cell's ink was drawn";
            EXPECT_EQ(0, done.second->differingPixels) << done.first;
        }
        // The next route starts from the stroke in its place.
        undo->Undo();
        SettleWindow();
        click(PointF(750, cellBox(table, 0).Y - 30));
    }
}

// The cell's ink dragged to the next cell, into the other table and off the
// tables, undone and redone: it is drawn where it lands, never point by
// point, and the window shows the page as it is.
TEST_F(FullPageMoveWindow, ACellsInkMovedStrokesFewerPointsThanItHolds)
{
    enum Target { NextCell, OtherTable, OffTheTables };
    const struct {
        const char* name;
        Target target;
    } routes[] = {{"to the next cell", NextCell}, {"into the other table", OtherTable},
                  {"off the tables", OffTheTables}};
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        ASSERT_EQ(static_cast<long long>(kCellInkPoints), held(table, 0));
        const unsigned onPage = model->GetForegroundAnnotationCount();
        IAnnotation4Base* content = nullptr;
        ASSERT_TRUE(table->GetCellContent(0, &content) && content);
        const PointF from = middleOf(content);
        PointF to(700, cellBox(table, 8).Y + 70);
        if (route.target == NextCell)
            to = centre(cellBox(table, 1));
        if (route.target == OtherTable)
            to = centre(cellBox(other, 4));
        const Step moved = step([&] { drag(from, to); });
        ASSERT_EQ(-1, held(table, 0)) << "the ink did not leave its cell";
        if (route.target == NextCell) {
            ASSERT_EQ(static_cast<long long>(kCellInkPoints), held(table, 1));
        } else if (route.target == OtherTable) {
            ASSERT_EQ(static_cast<long long>(kCellInkPoints), held(other, 4));
        } else {
            ASSERT_EQ(onPage + 1, model->GetForegroundAnnotationCount());
        }
        EXPECT_LT(moved.stroked, kCellInkPoints) << "moved";
        EXPECT_EQ(0, moved.differingPixels) << "moved";
        ASSERT_TRUE(undo->CanUndo());
        const Step undone = step([&] { undo->Undo(); });
        EXPECT_EQ(static_cast<long long>(kCellInkPoints), held(table, 0)) << "undone";
        EXPECT_LT(undone.stroked, kCellInkPoints) << "undone";
        EXPECT_EQ(0, undone.differingPixels) << "undone";
        const Step redone = step([&] { undo->Redo(); });
        EXPECT_EQ(-1, held(table, 0)) << "redone";
        EXPECT_LT(redone.stroked, kCellInkPoints) << "redone";
        EXPECT_EQ(0, redone.differingPixels) << "redone";
        // The next route starts from the ink in its cell.
        undo->Undo();
        SettleWindow();
        click(PointF(750, cellBox(table, 0).Y - 30));
    }
}

// A cell's ink dropped into the next cell or into the other table, and the
// short stroke dropped into a cell, each undone and redone: the drop
// repaints the places it changed, not the whole page, so a stroke in view
// beside the tables is never drawn again, and the window shows the page as
// it is.
TEST_F(FullPageMoveWindow, ADropIntoACellLeavesThePageBesideItAsItWas)
{
    const RectF last = cellBox(table, 2);
    CComPtr<CCountedPen> beside;
    beside.Attach(NewCountedStroke(last.X + last.Width + 60, last.Y + 10));
    ASSERT_EQ(S_OK, controller->AddToForeground(controller->AddToMasterList(beside.p, true), kOnTheTop, nullptr,
                                                POINTER_ID(-1)));
    SettleWindow();
    const PointF shown = view->ConvertFromDocumentToDeviceCoordinates(middleOf(beside));
    ASSERT_TRUE(view->viewport()->rect().contains(QPoint(int(shown.X), int(shown.Y)))) << "the stroke is in view";
    undo->EmptyUndoRedoHistory(0);

    enum Dragged { CellInk, ShortStroke };
    const struct {
        const char* name;
        Dragged dragged;
        IAnnotation4Table* into;
        int cell;
    } routes[] = {{"the cell's ink to the next cell", CellInk, table, 1},
                  {"the cell's ink into the other table", CellInk, other, 4},
                  {"the short stroke into a cell", ShortStroke, table, 4}};
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        IAnnotation4Base* content = nullptr;
        ASSERT_TRUE(table->GetCellContent(0, &content) && content);
        const PointF from = middleOf(route.dragged == CellInk ? content : stroke.p);
        // How often each step drew the stroke beside the tables.
        int drawn[3] = {};
        const auto counted = [&](int& count, const std::function<void()>& act) {
            return step([&] {
                const int before = beside->drawn;
                act();
                SettleWindow();
                count = beside->drawn - before;
            });
        };
        const Step moved = counted(drawn[0], [&] { drag(from, centre(cellBox(route.into, route.cell))); });
        IAnnotation4Base* landed = nullptr;
        ASSERT_TRUE(route.into->GetCellContent(route.cell, &landed) && landed) << "nothing landed in the cell";
        ASSERT_TRUE(undo->CanUndo());
        const Step undone = counted(drawn[1], [&] { undo->Undo(); });
        const Step redone = counted(drawn[2], [&] { undo->Redo(); });
        const std::pair<const char*, const Step*> steps[] = {{"dropped", &moved}, {"undone", &undone},
                                                             {"redone", &redone}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(0, drawn[i]) << steps[i].first << ": the stroke beside the tables was drawn again";
            EXPECT_EQ(0, steps[i].second->differingPixels) << steps[i].first;
        }
        // The next route starts from the page as it was.
        undo->Undo();
        SettleWindow();
        click(PointF(750, cellBox(table, 0).Y - 30));
    }
}

} // namespace
