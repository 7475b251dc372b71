// A main window shown with a page to drag on, and drags that come as a busy
// classroom computer delivers them: the press, every move and the release
// queued before the window takes any of them. How they are queued (Qt
// events posted to the view, or X events sent in one go) is the caller's.
#pragma once

#include "AnnotationArray.h"
#include "AnnotationKinds.h"
#include "AnnotationTypes.h"
#include "AppTestEnvironment.h"
#include "DragDropLayer.h"
#include "GSPostProcessor.h"
#include "GestureController.h"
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
#include "WhiteBoardView.h"
#include "xmlannotation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

class QuickDragWindow
{
public:
    // Posts the press at the first point, a move to each further point and
    // the release at the last.
    using Burst = std::function<void(CWhiteBoardView&, const std::vector<QPoint>&)>;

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

    // Nothing of a gesture is left on its way: no frame waits for the
    // gesture thread, no after-run goes on, and no drag of the mouse waits
    // for its end.
    bool gesturesSettled()
    {
        auto* controller = dynamic_cast<CGestureController*>(view().GetGestureController(0).get());
        CGSPostProcessor* post = CGSPostProcessor::Get();
        auto* page = dynamic_cast<IWhiteboardPageLayerHost*>(view().currentPage().get());
        const boost::shared_ptr<CDragDropLayer> drags = page ? page->DragDropLayer() : nullptr;
        return (!controller || controller->GetPendingFrameCount() == 0) && (!post || post->GetRecognizerCount() == 0) &&
               (!drags || !drags->IsMouseDragInProgress());
    }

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
