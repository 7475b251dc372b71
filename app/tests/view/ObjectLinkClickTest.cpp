// A link to another page on an object that opens by a click on the object,
// in a real main window: the teacher's click shows the linked page, and the
// page that took the click is not destroyed while its layers still handle it.
#include "AnnotationKinds.h"
#include "AnnotationPen.h"
#include "AppTestEnvironment.h"
#include "FoliosetDocument.h"
#include "IDocumentUIState.h"
#include "INotePageModel.h"
#include "NotePageController.h"
#include "IPageListModel.h"
#include "IWhiteboardPage3.h"
#include "IWhiteboardPageLayerHost.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "ToolManager.h"
#include "UndoRedoManager.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <boost/weak_ptr.hpp>

#include <memory>

namespace {

void settleLinkWindow()
{
    for (int i = 0; i < 5; ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// A new user's main window showing the first of two pages, which holds a
// stroke linked to the next page, opened by a click on the stroke.
class ObjectLinkClickWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppTestEnvironment::showQuietWindow(window));
        settleLinkWindow();
        view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
        ASSERT_NE(nullptr, view);
        document = dynamic_cast<CFoliosetDocument*>(window->currentDocument().get());
        ASSERT_NE(nullptr, document);
        first = state()->GetCurrentPage();
        view->SlotInsertBlankPage();
        settleLinkWindow();
        second = state()->GetCurrentPage();
        ASSERT_NE(first, second);
        state()->ViewPreviousPage();
        settleLinkWindow();
        ASSERT_EQ(first, state()->GetCurrentPage());

        CComPtr<CoAnnotationPen> pen;
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        for (int i = 0; i <= 30; ++i)
            points.Add(PointF(200.0f + 10.0f * float(i), 300.0f));
        pen->InitializeAnnotationFromVectorList(points);
        auto* controller = dynamic_cast<CNotePageController*>(window->GetCurrentPageController());
        ASSERT_NE(nullptr, controller);
        const ANNOTATION_ID id = controller->AddToMasterList(CComPtr<IAnnotation4Base>(pen.p), true);
        ASSERT_EQ(S_OK, controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)));
        view->SlotOnSelectAll();
        ASSERT_EQ(S_OK, view->PutLinkProperties(CAtlString(L"nextPage();"), CAtlString(), 1));
        controller->DeselectNonMarqueeingOrManipulatedSets(INPUT_ID(-1));
        pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_SELECTION, 0);
        settleLinkWindow();
    }
    void TearDown() override
    {
        if (document)
            document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
        window.reset();
    }

    boost::shared_ptr<IDocumentUIState> state() const { return document->GetDocUIState(); }
    void mouse(QEvent::Type type, Qt::MouseButtons buttons, PointF page)
    {
        const PointF p = view->ConvertFromDocumentToDeviceCoordinates(page);
        const QPoint at(int(p.X), int(p.Y));
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }

    std::unique_ptr<CMainWindow> window;
    CWhiteBoardView* view = nullptr;
    CFoliosetDocument* document = nullptr;
    PAGE_ID first, second;
};

TEST_F(ObjectLinkClickWindow, AClickOnTheLinkedObjectShowsTheLinkedPage)
{
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, PointF(350, 300));
    mouse(QEvent::MouseButtonRelease, Qt::NoButton, PointF(350, 300));
    for (int i = 0; i < 40 && state()->GetCurrentPage() != second; ++i)
        settleLinkWindow();
    EXPECT_EQ(second, state()->GetCurrentPage());
    EXPECT_EQ(second, view->currentContext()->m_pPageModel->GetUniquePageID());
}

// The layers of the clicked page ask their page to open the link, and go on
// with their own handling of the click once it returns: the page they stand
// in must still be there then.
TEST_F(ObjectLinkClickWindow, ThePageAskedToOpenAnotherStandsUntilItsLayersHaveReturned)
{
    boost::weak_ptr<IWhiteboardPage3> asked = view->currentPage();
    auto* host = dynamic_cast<IWhiteboardPageLayerHost*>(asked.lock().get());
    ASSERT_NE(nullptr, host);
    CAtlString link(L"nextPage();");
    host->ActivateHyperlink(link);
    EXPECT_FALSE(asked.expired()) << "the page was destroyed under the layers that asked for the link";
    EXPECT_EQ(first, state()->GetCurrentPage());

    settleLinkWindow();
    EXPECT_EQ(second, state()->GetCurrentPage());
    EXPECT_TRUE(asked.expired()) << "the first page's surface stays beside the second's";
}

} // namespace
