// A teacher still typing in a text box or a table cell when the window goes
// (closed from its frame, left by File > Exit or destroyed outright), when
// another lesson takes the window or another page is shown: the edit ends,
// the typed words stay on their page, a question about saving sees them,
// and nothing crashes.
#include "AnnProp.h"
#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "FoliosetDocument.h"
#include "IAnnotation4Table.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "RectTracker.h"
#include "TextSpans.h"
#include "ToolManager.h"
#include "UnixWinEmul.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEventLoop>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>
#include <ostream>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QString PlainTextOf(IAnnotation4Base* object)
{
    CTextPropertiesPtr text(25, nullptr);
    if (!object || FAILED(object->GetProperty(&text)))
        return QString();
    std::unique_ptr<CTextProperties> owned(text.m_value);
    return owned ? QString(owned->GetPlainText()) : QString();
}

// The words stand on the page, in a text object or in a table's cell.
bool PageShows(INotePageModel& model, const QString& words)
{
    for (unsigned i = 0; i < model.GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model.GetForegroundAnnotationByIndex(i);
        if (PlainTextOf(object) == words)
            return true;
        CComPtr<IAnnotation4Table> table;
        if (object)
            object->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&table.p));
        for (int cell = 0; table && cell < table->GetCellCount(); ++cell) {
            IAnnotation4Base* content = nullptr;
            if (table->GetCellContent(cell, &content) && PlainTextOf(content) == words)
                return true;
        }
    }
    return false;
}

enum class Place { TextBox, TableCell };
// How the window, its lesson or its page goes.
enum class Ending { Destroyed, ClosedFromFrame, ExitCommand, NewLesson, LessonReplaced, PageChanged };

struct Case {
    Place place;
    Ending ending;
};

void PrintTo(const Case& c, std::ostream* out)
{
    static const char* const endings[] = {"destroyed", "closed", "exit", "new_lesson", "lesson_replaced",
                                          "page_changed"};
    *out << (c.place == Place::TextBox ? "text_box" : "table_cell") << "_" << endings[int(c.ending)];
}

const char kWords[] = "Kept words";

class OpenEditAtCloseTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        RegisterBuiltInAnnotationKinds();
        window.reset(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
        window->resize(1280, 994);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
        view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
        ASSERT_NE(nullptr, view);
        // Every question is answered No, and what the page held then is noted.
        SetAfxMessageBoxHook([this](QMessageBox& box) {
            asked = true;
            editingWhenAsked = view->CurrentlyEditing();
            INotePageModel* model = view->currentContext()->m_pPageModel.get();
            shownWhenAsked = model && PageShows(*model, kWords);
            for (QAbstractButton* button : box.buttons())
                if (box.buttonRole(button) == QMessageBox::NoRole)
                    button->click();
        });
    }
    void TearDown() override
    {
        SetAfxMessageBoxHook(AfxMessageBoxHook());
        window.reset();
    }

    QPoint device(float x, float y)
    {
        const CPoint p = view->ConvertFromDocumentToDeviceCoordinates(CPoint(int(x), int(y)));
        return QPoint(p.x, p.y);
    }
    void typeIntoNewTextBox()
    {
        pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_TEXT, 0);
        settle();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, device(120, 80));
        settle();
        ASSERT_TRUE(view->CurrentlyEditing());
        QTest::keyClicks(view->frameTracker()->getEditCtrl(), QString::fromLatin1(kWords));
        settle();
    }
    // A tap selects the cell; the first key, to the view, opens its text.
    void typeIntoTableCell()
    {
        pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_SELECTION, 0);
        view->SlotInsertTable(2, 3);
        settle();
        INotePageModel* model = view->currentContext()->m_pPageModel.get();
        ASSERT_EQ(1u, model->GetForegroundAnnotationCount());
        CComPtr<IAnnotation4Table> table;
        model->GetForegroundAnnotationByIndex(0)->QueryInterface(UUID_IAnnotation4Table,
                                                                 reinterpret_cast<void**>(&table.p));
        ASSERT_TRUE(table);
        RectF cell;
        ASSERT_EQ(S_OK, table->GetCellBoundingBox(0, cell.X, cell.Y, cell.Width, cell.Height));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          device(cell.X + cell.Width / 2, cell.Y + cell.Height / 2));
        settle();
        const QString words = QString::fromLatin1(kWords);
        QTest::keyClick(view, words.at(0).toLatin1());
        settle();
        ASSERT_TRUE(view->CurrentlyEditing());
        QTest::keyClicks(view->frameTracker()->getEditCtrl(), words.mid(1));
        settle();
    }
    // Exit from the File menu ends the application's loop.
    void exitFromMenu()
    {
        QTimer::singleShot(0, window.get(), &CMainWindow::SlotBeforeQuit);
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        bound.start(10000);
        EXPECT_EQ(0, QCoreApplication::exec()) << "Exit did not end the loop";
    }

    std::unique_ptr<CMainWindow> window;
    CWhiteBoardView* view = nullptr;
    bool asked = false;
    bool editingWhenAsked = false;
    bool shownWhenAsked = false;
};

} // namespace

TEST_P(OpenEditAtCloseTest, TheEditEndsWithTheTypedWordsKeptAndTheWindowGoesCleanly)
{
    const Ending ending = GetParam().ending;
    PAGE_ID otherPage;
    if (ending == Ending::PageChanged) {
        // A second page, the first one staying current.
        otherPage = window->currentDocument()->GetPageListController()->AddPageWithGroup(tagGROUPID(), 1, false);
        settle();
        ASSERT_FALSE(otherPage.IsEmpty());
    }
    if (GetParam().place == Place::TextBox)
        ASSERT_NO_FATAL_FAILURE(typeIntoNewTextBox());
    else
        ASSERT_NO_FATAL_FAILURE(typeIntoTableCell());
    ASSERT_EQ(QString::fromLatin1(kWords), view->frameTracker()->getEditCtrl()->toPlainText());
    // Kept past the window, with its lesson, to see what the edit left on the
    // page.
    const boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
    ASSERT_TRUE(model);
    const IFoliosetDocumentPtr document = window->currentDocument();

    switch (ending) {
    case Ending::Destroyed:
        break;
    case Ending::ClosedFromFrame:
        EXPECT_TRUE(window->close());
        break;
    case Ending::ExitCommand:
        exitFromMenu();
        break;
    case Ending::NewLesson:
        window->SlotNewDocument();
        break;
    case Ending::LessonReplaced: {
        // As a lesson read from elsewhere takes the window, unasked.
        boost::shared_ptr<CFoliosetDocument> next =
            CreateFoliosetDocument(CAtlString(L"Next"), window.get(), COrvelDirectoryPath(), COrvelFilePath(L""),
                                   COrvelFilePath(L""), -1);
        ASSERT_TRUE(next);
        ASSERT_TRUE(SUCCEEDED(next->InitializeNewEmptyFolioset()));
        window->SetCurrentFoliosetDocument(next);
        break;
    }
    case Ending::PageChanged:
        // As a page link or the page sorter moves to another page.
        document->GetDocUIState()->SetCurrentPage(otherPage, true, false);
        break;
    }
    settle();
    if (ending == Ending::ClosedFromFrame || ending == Ending::ExitCommand || ending == Ending::NewLesson) {
        ASSERT_TRUE(asked) << "nothing was asked about the lesson with the typed words";
        EXPECT_FALSE(editingWhenAsked) << "the edit was still open when the teacher was asked to save";
        EXPECT_TRUE(shownWhenAsked) << "the typed words were not on the page when the teacher was asked to save";
    }
    if (ending == Ending::NewLesson || ending == Ending::LessonReplaced || ending == Ending::PageChanged) {
        EXPECT_FALSE(view->CurrentlyEditing());
        EXPECT_NE(model, view->currentContext()->m_pPageModel) << "the page was not left";
    }
    window.reset();
    EXPECT_TRUE(PageShows(*model, kWords)) << "the typed words were lost";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, OpenEditAtCloseTest,
    ::testing::Values(Case{Place::TextBox, Ending::Destroyed}, Case{Place::TableCell, Ending::Destroyed},
                      Case{Place::TextBox, Ending::ClosedFromFrame}, Case{Place::TableCell, Ending::ClosedFromFrame},
                      Case{Place::TextBox, Ending::ExitCommand}, Case{Place::TableCell, Ending::ExitCommand},
                      Case{Place::TextBox, Ending::NewLesson}, Case{Place::TableCell, Ending::NewLesson},
                      Case{Place::TextBox, Ending::LessonReplaced}, Case{Place::TableCell, Ending::LessonReplaced},
                      Case{Place::TextBox, Ending::PageChanged}, Case{Place::TableCell, Ending::PageChanged}));
