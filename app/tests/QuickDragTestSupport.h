// A main window shown with a page to drag on, and the drags a teacher makes
// as a busy classroom computer delivers them: the press, every move and the
// release queued before the window takes any of them. How they are queued
// (Qt events posted to the view, or X events sent in one go) is the test's.
#pragma once

#include "AnnotationArray.h"
#include "AnnotationKinds.h"
#include "AnnotationTypes.h"
#include "AppTestEnvironment.h"
#include "DragDropLayer.h"
#include "GesturesSettledSupport.h"
#include "IAnnotation4Base.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IWhiteboardPage3.h"
#include "IWhiteboardPageLayerHost.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "UndoRedoManager.h"
#include "WhiteBoardView.h"
#include "xmlannotation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

class QuickDragWindow
{
public:
    QuickDragWindow()
    {
        RegisterBuiltInAnnotationKinds();
        AppTestEnvironment::resetForNewWindow();
        window.reset(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
        window->resize(920, 615);
        window->show();
    }

    CWhiteBoardView& view() { return *static_cast<CWhiteBoardView*>(window->whiteboardView()); }
    boost::shared_ptr<INotePageModel> model() { return view().currentContext()->m_pPageModel; }

    // The page's own square, put on the page as a saved lesson would hold it.
    CComPtr<IAnnotation4Base> placeSquare(int x, int y, int side = 150)
    {
        const std::string markup = "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                                   "\" width=\"" + std::to_string(side) + "\" height=\"" + std::to_string(side) +
                                   "\" stroke=\"#000000\" fill=\"#3366CC\"/>";
        CComPtr<IAnnotation4Base> square;
        EXPECT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(markup.c_str(), nullptr, &square, false));
        const boost::shared_ptr<INotePageController> controller = view().currentContext()->m_pPageController;
        const ANNOTATION_ID id = controller->AddToMasterList(square, true);
        EXPECT_EQ(S_OK, controller->AddToForeground(id, model()->GetForegroundAnnotationCount(), nullptr, 0));
        return square;
    }

    static PointF topLeft(IAnnotation4Base* object)
    {
        RectF rect;
        object->get_RawPosition(&rect);
        return PointF(rect.X, rect.Y);
    }

    // The view's point of a page point.
    QPoint viewPoint(float x, float y)
    {
        const float zoom = view().currentPage()->GetRawZoom();
        const CRect visible = view().currentContext()->m_pDocument->GetDocUIState()->GetVisiblePartOfDocument();
        return QPoint(int((x - visible.left) * zoom + 0.5f), int((y - visible.top) * zoom + 0.5f));
    }
    // Page units of a length in view pixels.
    float pageUnits(int pixels) { return pixels / view().currentPage()->GetRawZoom(); }

    // A path from a point in jumps of the given view pixels.
    static std::vector<QPoint> jumps(QPoint from, QPoint by, int count)
    {
        std::vector<QPoint> path{from};
        for (int i = 1; i <= count; ++i)
            path.push_back(from + by * i);
        return path;
    }

    bool gesturesSettled() { return GesturesSettled(view()); }

    // Waits for the state, with a generous cap, and then for the gestures to
    // settle: what the test reads next no longer moves.
    bool waitFor(const std::function<bool()>& state)
    {
        const bool reached = QTest::qWaitFor(state, 10000);
        const bool settled = QTest::qWaitFor([this] { return gesturesSettled(); }, 10000);
        return reached && settled;
    }

    int selectedCount()
    {
        return int(view().currentContext()->m_pPageController->GetAllUsersPageSelection()->GetCount());
    }

    QAction* toolAction(const QString& text)
    {
        for (QAction* each : window->findChildren<QAction*>())
            if (each->text() == text && each->isCheckable())
                return each;
        return nullptr;
    }

    // The page's objects of a type, in page order.
    std::vector<CComPtr<IAnnotation4Base>> objectsOfType(ANNOTATION_TYPE type)
    {
        CAnnotationArray all;
        model()->GetAnnotationArray(all);
        std::vector<CComPtr<IAnnotation4Base>> found;
        for (size_t i = 0; i < all.GetCount(); ++i)
            if (all[i] && all[i]->GetAnnotationType() == type)
                found.push_back(all[i]);
        return found;
    }

    std::unique_ptr<CMainWindow> window;
};

// The drags a teacher makes, each queued in one burst by the burst of a
// test of its own (Qt events posted to the view, or X events sent at once).
class QuickDragChecks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.window.get()));
        ASSERT_TRUE(shown.view().currentPage());
    }
    // Queues the press at the first point, a move to each further point and
    // the release at the last.
    virtual void burst(const std::vector<QPoint>& path) = 0;
    // The same with the last move left to the release itself, as when the
    // window gets them merged. A pointer under X moves to where it lets go,
    // so a burst of X events moves there first.
    virtual void burstReleasedApart(const std::vector<QPoint>& path) { burst(path); }

    // A square lands where the pointer let go, whether the drag is a few long
    // jumps, a single flick or an object selected first; the first drags after
    // the window opened too, and every one of a row.
    void checkSquareDrags()
    {
        struct Case
        {
            const char* what;
            QPoint jump;
            int jumps;
            bool selectedFirst;
            // Where the pointer lets go, past the last jump, with no move
            // there of its own; none when the release ends the last jump.
            QPoint apart;
        };
        const Case cases[] = {
            {"three jumps of 126 px", QPoint(126, 0), 3, false, QPoint()},
            {"three jumps back", QPoint(-126, 0), 3, false, QPoint()},
            {"a flick of one jump", QPoint(200, 60), 1, false, QPoint()},
            {"a flick back", QPoint(-200, -60), 1, false, QPoint()},
            {"three jumps, selected first", QPoint(100, 40), 3, true, QPoint()},
            {"two jumps back, selected first", QPoint(-150, -60), 2, true, QPoint()},
            // The release apart from the last move in one direction only.
            {"let go 60 px right of the last move", QPoint(100, 40), 2, false, QPoint(60, 0)},
            {"let go 60 px below the last move", QPoint(-100, -40), 2, false, QPoint(0, 60)},
            {"let go 60 px left of the last move", QPoint(40, 70), 2, true, QPoint(-60, 0)},
            {"let go 60 px above the last move", QPoint(-40, -70), 2, true, QPoint(0, -60)},
        };
        CComPtr<IAnnotation4Base> square = shown.placeSquare(60, 60);
        std::vector<PointF> starts;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const PointF before = QuickDragWindow::topLeft(square);
            starts.push_back(before);
            const QPoint grip = shown.viewPoint(before.X + 75, before.Y + 75);
            if (c.selectedFirst) {
                // Apart from the press below, which is then no second click.
                burst({grip - QPoint(20, 20)});
                ASSERT_TRUE(shown.waitFor([&] { return shown.selectedCount() == 1; }));
            }
            std::vector<QPoint> path = QuickDragWindow::jumps(grip, c.jump, c.jumps);
            if (c.apart.isNull()) {
                burst(path);
            } else {
                path.push_back(path.back() + c.apart);
                burstReleasedApart(path);
            }
            const QPoint moved = path.back() - grip;
            const PointF expected(before.X + shown.pageUnits(moved.x()), before.Y + shown.pageUnits(moved.y()));
            auto landed = [&] {
                const PointF now = QuickDragWindow::topLeft(square);
                return std::abs(now.X - expected.X) <= 1.5f && std::abs(now.Y - expected.Y) <= 1.5f;
            };
            EXPECT_TRUE(shown.waitFor(landed));
            const PointF after = QuickDragWindow::topLeft(square);
            EXPECT_NEAR(expected.X, after.X, 1.5f);
            EXPECT_NEAR(expected.Y, after.Y, 1.5f);
        }
        // Each drag ended before the next began: each is a step of its own
        // to undo, back to where it started.
        CUndoRedoManager* undo = shown.view().currentContext()->m_pDocument->GetUndoRedoManager();
        for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
            ASSERT_TRUE(undo->CanUndo());
            undo->Undo();
            EXPECT_NEAR(start->X, QuickDragWindow::topLeft(square).X, 1.5f);
            EXPECT_NEAR(start->Y, QuickDragWindow::topLeft(square).Y, 1.5f);
        }
    }

    // Two squares taken together by a frame drawn around them, both in bursts:
    // the one dragged takes the other with it, and both land where the pointer
    // let go.
    void checkSelectionDrag()
    {
        CComPtr<IAnnotation4Base> first = shown.placeSquare(60, 60, 100);
        CComPtr<IAnnotation4Base> second = shown.placeSquare(200, 100, 100);
        burst(QuickDragWindow::jumps(shown.viewPoint(40, 40), QPoint(120, 70), 3));
        ASSERT_TRUE(shown.waitFor([&] { return shown.selectedCount() == 2; }))
            << shown.selectedCount() << " selected by the frame";

        const PointF before[] = {QuickDragWindow::topLeft(first), QuickDragWindow::topLeft(second)};
        const QPoint by(110, 50);
        burst(QuickDragWindow::jumps(shown.viewPoint(110, 110), by, 3));
        const PointF moved(shown.pageUnits(by.x() * 3), shown.pageUnits(by.y() * 3));
        auto landed = [&](IAnnotation4Base* square, PointF from) {
            const PointF now = QuickDragWindow::topLeft(square);
            return std::abs(now.X - from.X - moved.X) <= 1.5f && std::abs(now.Y - from.Y - moved.Y) <= 1.5f;
        };
        EXPECT_TRUE(shown.waitFor([&] { return landed(first, before[0]) && landed(second, before[1]); }));
        for (int i = 0; i < 2; ++i) {
            const PointF now = QuickDragWindow::topLeft(i == 0 ? first : second);
            EXPECT_NEAR(before[i].X + moved.X, now.X, 1.5f) << "square " << i;
            EXPECT_NEAR(before[i].Y + moved.Y, now.Y, 1.5f) << "square " << i;
        }
    }

    // A pen stroke drawn in one burst reaches from where the pen went down to
    // where it was let go.
    void checkPenStroke()
    {
        QAction* pen = shown.toolAction("Pen");
        ASSERT_TRUE(pen);
        pen->trigger();
        const QPoint from = shown.viewPoint(100, 300);
        burst(QuickDragWindow::jumps(from, QPoint(126, 20), 3));
        ASSERT_TRUE(shown.waitFor([&] { return shown.objectsOfType(ANNOTATION_PEN).size() == 1; }))
            << "no stroke on the page";
        RectF bounds;
        shown.objectsOfType(ANNOTATION_PEN)[0]->get_RawPosition(&bounds);
        const float endX = 100 + shown.pageUnits(126 * 3);
        const float endY = 300 + shown.pageUnits(20 * 3);
        // The stroke's ends lie inside its bounds by half its width at most.
        EXPECT_NEAR(100, bounds.X, 6.0f);
        EXPECT_NEAR(300, bounds.Y, 6.0f);
        EXPECT_NEAR(endX, bounds.X + bounds.Width, 6.0f);
        EXPECT_NEAR(endY, bounds.Y + bounds.Height, 6.0f);
    }

    // A ruler taken by its body in a burst lands where the pointer let go.
    void checkRulerDrag()
    {
        shown.view().SlotInsertRuler();
        ASSERT_EQ(1u, shown.objectsOfType(ANNOTATION_RULER).size());
        CComPtr<IAnnotation4Base> ruler = shown.objectsOfType(ANNOTATION_RULER)[0];
        RectF rect;
        ruler->get_RawPosition(&rect);
        const PointF before(rect.X, rect.Y);
        const QPoint by(40, 90);
        burst(QuickDragWindow::jumps(shown.viewPoint(rect.X + rect.Width / 3, rect.Y + rect.Height / 2),
                                                       by, 3));
        const PointF expected(before.X + shown.pageUnits(by.x() * 3), before.Y + shown.pageUnits(by.y() * 3));
        EXPECT_TRUE(shown.waitFor([&] {
            const PointF now = QuickDragWindow::topLeft(ruler);
            return std::abs(now.X - expected.X) <= 1.5f && std::abs(now.Y - expected.Y) <= 1.5f;
        }));
        const PointF after = QuickDragWindow::topLeft(ruler);
        EXPECT_NEAR(expected.X, after.X, 1.5f);
        EXPECT_NEAR(expected.Y, after.Y, 1.5f);
    }

    QuickDragWindow shown;
};
