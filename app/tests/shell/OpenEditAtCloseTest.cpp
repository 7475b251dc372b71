// A teacher still typing in a text box or a table cell when the window goes
// (closed from its frame, left by File > Exit or destroyed outright), when
// another lesson takes the window or another page is shown: the edit ends,
// the typed words stay on their page, a question about saving sees them,
// and nothing crashes. Cancel on the question gives the edit back. An edit
// opened and left as it was changes nothing and makes no question; the
// title marks the lesson changed while its words are typed.
#include "AnnProp.h"
#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "ExternalDataFactory.h"
#include "FoliosetDocument.h"
#include "FoliosetRichEditCtrl.h"
#include "GesturesSettledSupport.h"
#include "IAnnotation4Table.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "MainWindow.h"
#include "OBSDKContact.h"
#include "OVCommandArgs.h"
#include "RectTracker.h"
#include "TextSpans.h"
#include "ToolManager.h"
#include "UndoRedoManager.h"
#include "UnixWinEmul.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <ostream>
#include <vector>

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

// Where the edit is: a new text box, a new table's empty cell, or words
// already on the page, in a text box or in a table's cell.
enum class Place { TextBox, TableCell, TextWords, CellWords };
// How the window, its lesson or its page goes, or the edit alone ends.
enum class Ending { Destroyed, ClosedFromFrame, ExitCommand, NewLesson, LessonReplaced, PageChanged, ClickedBeside };

struct Case {
    Place place;
    Ending ending;
};

void PrintTo(const Case& c, std::ostream* out)
{
    static const char* const places[] = {"text_box", "table_cell", "text_words", "cell_words"};
    static const char* const endings[] = {"destroyed",       "closed",       "exit",         "new_lesson",
                                          "lesson_replaced", "page_changed", "clicked_beside"};
    *out << places[int(c.place)] << "_" << endings[int(c.ending)];
}

const char kWords[] = "Kept words";

// A main window, shown and active, whose questions are answered No.
class EditWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppTestEnvironment::showQuietWindow(window));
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
    CComPtr<IAnnotation4Table> tableAt(unsigned index)
    {
        CComPtr<IAnnotation4Table> table;
        CComPtr<IAnnotation4Base> object = view->currentContext()->m_pPageModel->GetForegroundAnnotationByIndex(index);
        if (object)
            object->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&table.p));
        return table;
    }
    QPoint cellCentre(unsigned cell)
    {
        CComPtr<IAnnotation4Table> table = tableAt(0);
        RectF box;
        if (table)
            table->GetCellBoundingBox(int(cell), box.X, box.Y, box.Width, box.Height);
        return device(box.X + box.Width / 2, box.Y + box.Height / 2);
    }
    // A lesson with the words in the first cell of a table and in a text box
    // below the table's top, each edit ended.
    void makeLessonWithWords()
    {
        ASSERT_NO_FATAL_FAILURE(typeIntoTableCell());
        view->FinishEditing();
        ASSERT_NO_FATAL_FAILURE(typeIntoNewTextBox());
        view->FinishEditing();
        settle();
        ASSERT_EQ(2u, view->currentContext()->m_pPageModel->GetForegroundAnnotationCount());
    }
    // Saved, and opened again from its file.
    void saveAndOpenAgain()
    {
        const QString file = folder.path() + QStringLiteral("/words.folioset");
        ASSERT_TRUE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(file))));
        window->SlotNewDocument();
        ASSERT_TRUE(window->OpenDocument(file));
        settle();
        ASSERT_FALSE(window->currentDocument()->IsDirty());
    }
    // An edit opened as the teacher opens it, nothing typed into it.
    void openWithNothingTyped(Place place)
    {
        QPoint at;
        if (place == Place::TextBox) {
            pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_TEXT, 0);
            settle();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, device(520, 80));
        } else {
            pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_SELECTION, 0);
            settle();
            if (place == Place::TextWords) {
                RectF box;
                view->currentContext()->m_pPageModel->GetForegroundAnnotationByIndex(1)->get_RawPosition(&box);
                at = device(box.X + 20, box.Y + box.Height / 2);
            } else {
                at = cellCentre(place == Place::CellWords ? 0 : 1);
            }
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        }
        settle();
        ASSERT_TRUE(view->CurrentlyEditing());
        const QString shown = view->frameTracker()->getEditCtrl()->toPlainText();
        ASSERT_EQ(place == Place::TextWords || place == Place::CellWords ? QString::fromLatin1(kWords) : QString(),
                  shown);
    }
    bool titleMarked() const { return window->windowTitle().contains(QStringLiteral(" * - ")); }
    QAction* redoAction() const
    {
        for (QAction* action : window->findChildren<QAction*>())
            if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+Y")))
                return action;
        return nullptr;
    }
    // The words of the text box beside the table deleted and the delete
    // undone, as the teacher does it: the delete is offered to redo.
    void deleteTheWordsAndUndo()
    {
        const boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
        const CComPtr<IAnnotation4Base> words = model->GetForegroundAnnotationByIndex(1);
        ASSERT_EQ(QString::fromLatin1(kWords), PlainTextOf(words));
        pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_SELECTION, 0);
        settle();
        RectF box;
        words->get_RawPosition(&box);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          device(box.X + 20, box.Y + box.Height / 2));
        settle();
        QTest::keyClick(view, Qt::Key_Delete);
        settle();
        ASSERT_EQ(1u, model->GetForegroundAnnotationCount()) << "the words were not deleted";
        window->slotOnUndo();
        settle();
        ASSERT_EQ(2u, model->GetForegroundAnnotationCount()) << "the delete was not undone";
        ASSERT_TRUE(window->currentDocument()->GetUndoRedoManager()->CanRedo());
    }
    // Redo offered, and taking the words off again.
    void expectRedoOfTheDelete()
    {
        const boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
        EXPECT_TRUE(window->currentDocument()->GetUndoRedoManager()->CanRedo()) << "the redo of the delete went";
        ASSERT_NE(nullptr, redoAction());
        EXPECT_TRUE(redoAction()->isEnabled()) << "Redo is not offered";
        window->slotOnRedo();
        settle();
        EXPECT_EQ(1u, model->GetForegroundAnnotationCount()) << "Redo did not take the words off again";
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

    QTemporaryDir folder;
    std::unique_ptr<CMainWindow> window;
    CWhiteBoardView* view = nullptr;
    bool asked = false;
    bool editingWhenAsked = false;
    bool shownWhenAsked = false;
};

class OpenEditAtCloseTest : public EditWindowTest, public ::testing::WithParamInterface<Case>
{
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
    case Ending::ClickedBeside:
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
    }
    if (ending == Ending::ClosedFromFrame || ending == Ending::ExitCommand) {
        // Kept open for a Cancel; a No ends it.
        EXPECT_TRUE(editingWhenAsked) << "the edit was ended before the teacher answered";
    }
    if (ending == Ending::NewLesson) {
        // Replacing the lesson ends the edit and takes the selection tool first.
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

namespace {

// The question shown as the window system shows it (over the window,
// blocking it, with the keys), answered Cancel; then the keys come back to
// the window as a window manager gives them back.
class CancelledQuestionTest : public OpenEditAtCloseTest
{
protected:
    void answerCancelOnScreen()
    {
        SetAfxMessageBoxHook([this](QMessageBox& box) {
            asked = true;
            box.show();
            shownActive = QTest::qWaitForWindowActive(&box);
            // The window system's own reports of the question taking the
            // keys all come while it shows.
            settle();
            editingWhenAsked = view->CurrentlyEditing();
            for (QAbstractButton* button : box.buttons())
                if (box.buttonRole(button) == QMessageBox::RejectRole)
                    button->click();
        });
    }
    void keysBackToTheWindow()
    {
        QApplication::setActiveWindow(window.get());
        settle();
    }
    bool shownActive = false;
};

} // namespace

// Cancel on the question gives the teacher back the edit as it was: open, its
// text, its caret, the keys and the tool, so that typing goes on where it
// stopped and nothing lands on another widget.
TEST_P(CancelledQuestionTest, CancelGivesBackTheOpenEditWithItsCaretAndTheKeys)
{
    const Case c = GetParam();
    if (c.place == Place::TextBox)
        ASSERT_NO_FATAL_FAILURE(typeIntoNewTextBox());
    else
        ASSERT_NO_FATAL_FAILURE(typeIntoTableCell());
    QTextEdit* editor = view->frameTracker()->getEditCtrl();
    // The caret three characters back from the end, as the teacher left it.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(editor, Qt::Key_Left);
    const int caret = editor->textCursor().position();
    ASSERT_EQ(int(sizeof(kWords)) - 1 - 3, caret);
    // Past the moment after the edit's start when a window turned away from
    // clears the tools again, as when a teacher has typed for a while.
    QTest::qWait(2600);
    const TOOL tool = pGlobalToolManager_G->GetCurrentTool(0);
    const boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
    const unsigned objects = model->GetForegroundAnnotationCount();

    answerCancelOnScreen();
    if (c.ending == Ending::ClosedFromFrame)
        EXPECT_FALSE(window->close()) << "the window closed on Cancel";
    else
        window->SlotBeforeQuit();
    settle();
    ASSERT_TRUE(asked) << "the typed words did not count as a change";
    EXPECT_TRUE(shownActive) << "the question never took the keys";
    EXPECT_TRUE(editingWhenAsked) << "the edit was ended before the teacher answered";
    keysBackToTheWindow();

    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(view->CurrentlyEditing()) << "the edit did not come back after Cancel";
    ASSERT_EQ(editor, view->frameTracker()->getEditCtrl()) << "another edit was opened";
    EXPECT_EQ(QString::fromLatin1(kWords), editor->toPlainText());
    EXPECT_EQ(caret, editor->textCursor().position()) << "the caret moved";
    EXPECT_EQ(editor, QApplication::focusWidget()) << "the keys went to "
                                                   << (QApplication::focusWidget()
                                                           ? QApplication::focusWidget()->metaObject()->className()
                                                           : "no widget");
    EXPECT_EQ(tool, pGlobalToolManager_G->GetCurrentTool(0)) << "the teacher's tool changed";
    EXPECT_EQ(objects, model->GetForegroundAnnotationCount());

    // Typing goes on at the caret, in the same edit.
    if (QWidget* keys = QApplication::focusWidget())
        QTest::keyClicks(keys, QStringLiteral("X"));
    EXPECT_EQ(QString::fromLatin1("Kept woXrds"), editor->toPlainText());
}

INSTANTIATE_TEST_SUITE_P(Questions, CancelledQuestionTest,
                         ::testing::Values(Case{Place::TextBox, Ending::ClosedFromFrame},
                                           Case{Place::TableCell, Ending::ClosedFromFrame},
                                           Case{Place::TextBox, Ending::ExitCommand},
                                           Case{Place::TableCell, Ending::ExitCommand}));

namespace {

using UntouchedEditTest = OpenEditAtCloseTest;

// What the page holds: its objects, in order, and the words of each.
std::vector<std::pair<IAnnotation4Base*, QString>> Held(INotePageModel& model)
{
    std::vector<std::pair<IAnnotation4Base*, QString>> held;
    for (unsigned i = 0; i < model.GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model.GetForegroundAnnotationByIndex(i);
        QString words = PlainTextOf(object);
        CComPtr<IAnnotation4Table> table;
        if (object)
            object->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&table.p));
        for (int cell = 0; table && cell < table->GetCellCount(); ++cell) {
            IAnnotation4Base* content = nullptr;
            if (table->GetCellContent(cell, &content))
                words += QLatin1Char('|') + PlainTextOf(content);
        }
        held.emplace_back(object.p, words);
    }
    return held;
}

} // namespace

// A saved lesson opened again, an edit opened on it and nothing typed: the
// edit's end leaves the very objects the page held, nothing to undo and the
// lesson saved, and leaving the lesson asks nothing.
TEST_P(UntouchedEditTest, AnEditLeftAsItWasChangesNothingAndLeavingTheLessonAsksNothing)
{
    ASSERT_NO_FATAL_FAILURE(makeLessonWithWords());
    ASSERT_NO_FATAL_FAILURE(saveAndOpenAgain());
    const boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
    const IFoliosetDocumentPtr document = window->currentDocument();
    const auto before = Held(*model);
    ASSERT_NO_FATAL_FAILURE(openWithNothingTyped(GetParam().place));
    EXPECT_FALSE(titleMarked()) << "the title marks the lesson changed: " << window->windowTitle().toStdString();

    switch (GetParam().ending) {
    case Ending::ClickedBeside:
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, device(700, 560));
        settle();
        EXPECT_FALSE(view->CurrentlyEditing());
        EXPECT_FALSE(document->IsDirty()) << "the lesson counts as changed";
        EXPECT_EQ(0u, document->GetUndoRedoManager()->GetUndoCount()) << "the edit left a step to undo";
        EXPECT_EQ(before, Held(*model)) << "the page does not hold what it held";
        EXPECT_FALSE(titleMarked()) << window->windowTitle().toStdString();
        break;
    case Ending::ClosedFromFrame:
        EXPECT_TRUE(window->close());
        break;
    case Ending::ExitCommand:
        exitFromMenu();
        break;
    case Ending::NewLesson:
        window->SlotNewDocument();
        EXPECT_NE(document, window->currentDocument());
        break;
    default:
        FAIL() << "no such ending here";
    }
    EXPECT_FALSE(asked) << "asked to save the unchanged lesson";
}

INSTANTIATE_TEST_SUITE_P(
    Untouched, UntouchedEditTest,
    ::testing::Values(Case{Place::TextBox, Ending::ClickedBeside}, Case{Place::TableCell, Ending::ClickedBeside},
                      Case{Place::TextWords, Ending::ClickedBeside}, Case{Place::CellWords, Ending::ClickedBeside},
                      Case{Place::TextWords, Ending::ClosedFromFrame}, Case{Place::CellWords, Ending::ClosedFromFrame},
                      Case{Place::TableCell, Ending::ClosedFromFrame}, Case{Place::TextWords, Ending::ExitCommand},
                      Case{Place::CellWords, Ending::ExitCommand}, Case{Place::CellWords, Ending::NewLesson}));

// The words deleted and the delete undone, as the teacher does it; the words
// double-clicked, nothing typed, a click beside them: the edit changed
// nothing, so the delete is still offered to redo, and Redo takes the words
// off again.
TEST_F(EditWindowTest, AnEditLeftAsItWasKeepsTheRedoOfTheWordsDelete)
{
    ASSERT_NO_FATAL_FAILURE(makeLessonWithWords());
    const boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
    ASSERT_NO_FATAL_FAILURE(deleteTheWordsAndUndo());

    ASSERT_NO_FATAL_FAILURE(openWithNothingTyped(Place::TextWords));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, device(700, 560));
    settle();
    ASSERT_FALSE(view->CurrentlyEditing());
    ASSERT_EQ(2u, model->GetForegroundAnnotationCount());
    expectRedoOfTheDelete();
}

namespace {

// Where File > Save writes: a lesson opened from its file is written over
// it; a lesson never saved asks its name first.
enum class Saved { OpenedFromItsFile, NeverBefore };

void PrintTo(Saved saved, std::ostream* out)
{
    *out << (saved == Saved::OpenedFromItsFile ? "opened_from_its_file" : "never_before");
}

class SaveWithEditOpenTest : public EditWindowTest, public ::testing::WithParamInterface<Saved>
{
};

} // namespace

// The same, with the lesson saved from File > Save while the edit is open:
// the save keeps the latest steps of the history, the redo that the open
// edit set aside among them.
TEST_P(SaveWithEditOpenTest, ASaveWhileTheEditIsOpenKeepsTheRedoOfTheWordsDelete)
{
    ASSERT_NO_FATAL_FAILURE(makeLessonWithWords());
    if (GetParam() == Saved::OpenedFromItsFile) {
        ASSERT_NO_FATAL_FAILURE(saveAndOpenAgain());
    }
    const boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
    ASSERT_NO_FATAL_FAILURE(deleteTheWordsAndUndo());
    ASSERT_NO_FATAL_FAILURE(openWithNothingTyped(Place::TextWords));

    const QString named = folder.path() + QStringLiteral("/named.folioset");
    if (GetParam() == Saved::NeverBefore) {
        QTimer::singleShot(0, [named] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, dialog) << "no name was asked";
            dialog->setDirectory(QFileInfo(named).path());
            dialog->selectFile(QFileInfo(named).fileName());
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    window->saveAction()->trigger();
    settle();
    if (GetParam() == Saved::NeverBefore) {
        ASSERT_TRUE(QFileInfo::exists(named)) << "the lesson was not saved";
    }
    EXPECT_TRUE(view->CurrentlyEditing()) << "the save ended the edit";
    ASSERT_FALSE(window->currentDocument()->IsDirty()) << "the lesson was not saved";

    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, device(700, 560));
    settle();
    ASSERT_FALSE(view->CurrentlyEditing());
    ASSERT_EQ(2u, model->GetForegroundAnnotationCount());
    expectRedoOfTheDelete();
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveWithEditOpenTest, ::testing::Values(Saved::OpenedFromItsFile, Saved::NeverBefore));

namespace {

using OpenedAgainCancelTest = CancelledQuestionTest;

} // namespace

// A lesson with unsaved changes, an edit opened on its words and nothing
// typed: the question asks with the edit still open, and Cancel gives it
// back with its caret and the keys, so that typing goes on in it.
TEST_P(OpenedAgainCancelTest, CancelGivesBackTheEditOpenedOnWordsAlreadyThere)
{
    const Case c = GetParam();
    ASSERT_NO_FATAL_FAILURE(makeLessonWithWords());
    ASSERT_TRUE(window->currentDocument()->IsDirty());
    ASSERT_NO_FATAL_FAILURE(openWithNothingTyped(c.place));
    QTextEdit* editor = view->frameTracker()->getEditCtrl();
    // The caret two characters back from the end, moved there by the keys.
    QTest::keyClick(editor, Qt::Key_End);
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(editor, Qt::Key_Left);
    const int caret = editor->textCursor().position();
    ASSERT_EQ(int(sizeof(kWords)) - 1 - 2, caret);

    answerCancelOnScreen();
    if (c.ending == Ending::ClosedFromFrame)
        EXPECT_FALSE(window->close()) << "the window closed on Cancel";
    else
        window->SlotBeforeQuit();
    settle();
    ASSERT_TRUE(asked) << "the lesson's changes were not asked about";
    EXPECT_TRUE(editingWhenAsked) << "the edit was ended before the teacher answered";
    keysBackToTheWindow();

    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(view->CurrentlyEditing()) << "the edit did not come back after Cancel";
    ASSERT_EQ(editor, view->frameTracker()->getEditCtrl()) << "another edit was opened";
    EXPECT_EQ(caret, editor->textCursor().position()) << "the caret moved";
    EXPECT_EQ(editor, QApplication::focusWidget()) << "the keys went elsewhere";
    if (QWidget* keys = QApplication::focusWidget())
        QTest::keyClicks(keys, QStringLiteral("X"));
    EXPECT_EQ(QString::fromLatin1("Kept worXds"), editor->toPlainText());
}

INSTANTIATE_TEST_SUITE_P(Questions, OpenedAgainCancelTest,
                         ::testing::Values(Case{Place::TextWords, Ending::ClosedFromFrame},
                                           Case{Place::CellWords, Ending::ClosedFromFrame},
                                           Case{Place::TextWords, Ending::ExitCommand},
                                           Case{Place::CellWords, Ending::ExitCommand}));

namespace {

using TitleMarkTest = OpenEditAtCloseTest;

} // namespace

// A new lesson: the title marks it changed as soon as words are typed into
// its first text box, before the edit ends, as closing then asks.
TEST_P(TitleMarkTest, TheTitleMarksTheLessonChangedWhileItsFirstWordsAreTyped)
{
    ASSERT_FALSE(titleMarked()) << window->windowTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(openWithNothingTyped(Place::TextBox));
    EXPECT_FALSE(titleMarked()) << "marked with nothing typed";
    QTest::keyClicks(view->frameTracker()->getEditCtrl(), QString::fromLatin1(kWords));
    settle();
    ASSERT_TRUE(view->CurrentlyEditing());
    ASSERT_FALSE(window->currentDocument()->IsDirty()) << "the words reached the page already";
    EXPECT_TRUE(titleMarked()) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(asked);
}

INSTANTIATE_TEST_SUITE_P(Typed, TitleMarkTest, ::testing::Values(Case{Place::TextBox, Ending::ClosedFromFrame}));

// A picture inserted while an edit opened on words stays open untouched
// joins the edit's step: the edit's end keeps it, the lesson is changed and
// closing asks about it.
TEST_F(UntouchedEditTest, APictureInsertedWhileTheEditStaysOpenIsKept)
{
    ASSERT_NO_FATAL_FAILURE(makeLessonWithWords());
    ASSERT_NO_FATAL_FAILURE(saveAndOpenAgain());
    const boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
    const IFoliosetDocumentPtr document = window->currentDocument();
    ASSERT_NO_FATAL_FAILURE(openWithNothingTyped(Place::TextWords));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picture = folder.path() + QStringLiteral("/red.png");
    ASSERT_TRUE(image.save(picture));
    // The converter of outside data the program installs at its start.
    ExternalDataFactory::InstallDocumentServices();
    ASSERT_TRUE(view->insertFiles(QStringList{picture}));
    settle();
    ASSERT_TRUE(view->CurrentlyEditing()) << "the insert ended the edit";
    ASSERT_EQ(3u, model->GetForegroundAnnotationCount()) << "the picture did not come";

    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, device(700, 560));
    settle();
    ASSERT_FALSE(view->CurrentlyEditing());
    EXPECT_EQ(3u, model->GetForegroundAnnotationCount()) << "the picture went with the edit";
    EXPECT_TRUE(document->IsDirty()) << "the lesson with the picture counts as unchanged";
    EXPECT_TRUE(titleMarked()) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(asked) << "closing asked nothing about the picture";
}

// The words an edit opens on were put there by the program, not typed: the
// editor's Undo has nothing to take back from them, and the edit's end
// leaves them and the lesson as they were.
TEST_F(UntouchedEditTest, UndoInAnEditJustOpenedTakesNothingOfItsWords)
{
    ASSERT_NO_FATAL_FAILURE(makeLessonWithWords());
    ASSERT_NO_FATAL_FAILURE(saveAndOpenAgain());
    const boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
    const IFoliosetDocumentPtr document = window->currentDocument();
    const auto before = Held(*model);
    for (Place place : {Place::TextWords, Place::CellWords}) {
        SCOPED_TRACE(place == Place::TextWords ? "text box" : "cell");
        ASSERT_NO_FATAL_FAILURE(openWithNothingTyped(place));
        QTextEdit* editor = view->frameTracker()->getEditCtrl();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        settle();
        EXPECT_EQ(QString::fromLatin1(kWords), editor->toPlainText()) << "Undo took the words out of the editor";
        view->FinishEditing();
        settle();
        EXPECT_EQ(before, Held(*model)) << "the page does not hold what it held";
        EXPECT_FALSE(document->IsDirty()) << "the lesson counts as changed";
    }
}

// A tap on the band of the edit's frame moves nothing: the edit ends as it
// was opened, the lesson unchanged. A drag of the band is a change.
TEST_F(UntouchedEditTest, ATapOnTheEditsFrameChangesNothingAndADragDoes)
{
    ASSERT_NO_FATAL_FAILURE(makeLessonWithWords());
    ASSERT_NO_FATAL_FAILURE(saveAndOpenAgain());
    const IFoliosetDocumentPtr document = window->currentDocument();
    for (bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "dragged" : "tapped");
        ASSERT_NO_FATAL_FAILURE(openWithNothingTyped(Place::TextWords));
        CFoliosetRichEditCtrl* editor = view->frameTracker()->editor();
        const QRect frame = editor->frameGeometry();
        const QRegion band = editor->getMoveRegion();
        ASSERT_FALSE(band.isEmpty());
        const QPoint at = editor->parentWidget()->mapTo(view->viewport(), band.begin()->center());
        // The mouse last seen away from the band, as after the double click.
        QMouseEvent hover(QEvent::MouseMove, at + QPoint(200, 150), view->viewport()->mapToGlobal(at + QPoint(200, 150)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &hover);
        const QPoint end = drag ? at + QPoint(40, 30) : at;
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (drag) {
            QMouseEvent move(QEvent::MouseMove, end, view->viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &move);
        }
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, end);
        EXPECT_EQ(drag ? frame.translated(40, 30) : frame, editor->frameGeometry());
        settle();
        view->FinishEditing();
        settle();
        EXPECT_EQ(drag, document->IsDirty()) << "the lesson's change as the edit ended";
    }
}

namespace {

// Where the page stands: its zoom in per cent, and the page point shown at
// the view's top left corner when it is scrolled there.
struct PageStand {
    int zoom;
    bool scrolled;
    int left;
    int top;
};

void PrintTo(const PageStand& c, std::ostream* out)
{
    *out << c.zoom << "_per_cent";
    if (c.scrolled)
        *out << "_scrolled_to_" << c.left << "_" << c.top;
}

// How the contact comes: the mouse, which hovers before it presses; a pen
// on the editor, which the board sends as mouse events on the editor's
// window and which hovers nowhere first; a pen on the view, which the board
// sends as its contacts.
enum class Input { Mouse, PenOnEditor, PenContact };

const char* NameOf(Input input)
{
    return input == Input::Mouse ? "mouse" : input == Input::PenOnEditor ? "pen on the editor" : "pen contact";
}

// A lesson saved with words in a text box and opened again, the page at the
// case's zoom and scrolled as it says, where page and view points differ.
class EditFrameTest : public EditWindowTest, public ::testing::WithParamInterface<PageStand>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditWindowTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(makeLessonWithWords());
        ASSERT_NO_FATAL_FAILURE(saveAndOpenAgain());
        const PageStand stand = GetParam();
        const boost::shared_ptr<IDocumentUIState> state = window->currentDocument()->GetDocUIState();
        state->SetGlobalZoomRatio(stand.zoom);
        settle();
        if (stand.scrolled) {
            CRect visible = state->GetVisiblePartOfDocument();
            visible.OffsetRect(stand.left - visible.left, stand.top - visible.top);
            state->SetVisiblePartOfDocument(visible);
            settle();
        }
        ASSERT_NEAR(stand.zoom / 100.0, double(view->GetRawZoomForCurrentPage()), 1e-6);
        const CPoint shown = view->ConvertFromDocumentToDeviceCoordinates(CPoint(100, 100));
        ASSERT_TRUE(shown.x != 100 || shown.y != 100) << "page and view points are the same";
    }

    CFoliosetRichEditCtrl* editor() { return view->frameTracker()->editor(); }
    // Pixels of the frame's band on the view next to its outer and its
    // inner edge, across each side between its handles, those the view
    // shows; each far from the one before, as taps that make no double tap.
    std::vector<QPoint> bandPixels()
    {
        const QRect f = editor()->frameGeometry();
        // Between the corner's handle and the middle one.
        const int x = f.left() + (15 + f.width() / 2 - 8) / 2;
        const int y = f.top() + (15 + f.height() / 2 - 8) / 2;
        const bool across = f.width() / 2 - 8 > 15;
        const bool down = f.height() / 2 - 8 > 15;
        std::vector<QPoint> pixels;
        for (int in : {0, 1, 2, 3, 11, 12, 13, 14}) {
            std::vector<QPoint> side;
            if (across) {
                side.emplace_back(x, f.top() + in);
                side.emplace_back(f.right() - (x - f.left()), f.bottom() - in);
            }
            if (down) {
                side.emplace_back(f.left() + in, f.bottom() - (y - f.top()));
                side.emplace_back(f.right() - in, y);
            }
            for (const QPoint& p : side)
                if (view->viewport()->rect().contains(p))
                    pixels.push_back(p);
        }
        return pixels;
    }

    void press(Input input, QPoint at)
    {
        if (input == Input::Mouse) {
            // The mouse last seen away from the band.
            const QPoint away = at + QPoint(200, 150);
            QMouseEvent hover(QEvent::MouseMove, away, view->viewport()->mapToGlobal(away), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &hover);
            QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        } else if (input == Input::PenOnEditor) {
            QTest::mousePress(editor(), Qt::LeftButton, Qt::NoModifier, editor()->mapFrom(view->viewport(), at));
        } else {
            // A second after the pen's last contact: no double tap.
            time += 1000;
            contact(OBSDK_CONTACT_DOWN, at);
        }
    }
    void moveTo(Input input, QPoint at)
    {
        if (input == Input::PenContact) {
            contact(OBSDK_CONTACT_MOVE, at);
            return;
        }
        QWidget* target = input == Input::Mouse ? view->viewport() : static_cast<QWidget*>(editor());
        const QPoint local = target->mapFrom(view->viewport(), at);
        QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    void release(Input input, QPoint at)
    {
        if (input == Input::Mouse)
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        else if (input == Input::PenOnEditor)
            QTest::mouseRelease(editor(), Qt::LeftButton, Qt::NoModifier, editor()->mapFrom(view->viewport(), at));
        else
            contact(OBSDK_CONTACT_UP, at);
    }
    // One contact of a pen, a twentieth of a second after its last one.
    void contact(OBSDK_CONTACT_STATE state, QPoint at)
    {
        time += 50;
        COBSDKContactList list;
        list.Add(COBSDKContact(COBSDKWnd(), state, time, 2, float(at.x()), float(at.y())));
        view->OnMultiPointContact(list);
    }
    // The page's gesture recognizers may hold a contact of the selection
    // tool and hand it on to the layers once they know what it is: all they
    // held has gone on.
    void handedOn()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return GesturesSettled(*view); }, 10000));
        QCoreApplication::processEvents();
    }

    unsigned long time = 0;
};

} // namespace

// Wherever the page stands, a tap anywhere on the band of the edit's frame
// leaves the edit open as it was, and the lesson unchanged when it ends,
// by mouse and by pen.
TEST_P(EditFrameTest, ATapOnTheFrameLeavesTheEditOpenAndUnchanged)
{
    const IFoliosetDocumentPtr document = window->currentDocument();
    for (Input input : {Input::Mouse, Input::PenOnEditor, Input::PenContact}) {
        SCOPED_TRACE(NameOf(input));
        ASSERT_NO_FATAL_FAILURE(openWithNothingTyped(Place::TextWords));
        QTextEdit* opened = view->frameTracker()->getEditCtrl();
        const QRect frame = editor()->frameGeometry();
        const std::vector<QPoint> pixels = bandPixels();
        ASSERT_GE(pixels.size(), 16u) << "too little of the band is shown";
        for (const QPoint& at : pixels) {
            SCOPED_TRACE(testing::Message() << "at " << at.x() << "," << at.y());
            ASSERT_TRUE(editor()->getMoveRegion().contains(at)) << "not on the band";
            press(input, at);
            release(input, at);
            ASSERT_NO_FATAL_FAILURE(handedOn());
            ASSERT_TRUE(view->CurrentlyEditing()) << "the tap ended the edit";
            ASSERT_EQ(opened, view->frameTracker()->getEditCtrl()) << "another edit was opened";
            EXPECT_EQ(frame, editor()->frameGeometry()) << "the tap moved the box";
            EXPECT_EQ(QString::fromLatin1(kWords), opened->toPlainText());
        }
        settle();
        ASSERT_TRUE(view->CurrentlyEditing());
        view->FinishEditing();
        settle();
        EXPECT_FALSE(document->IsDirty()) << "the taps changed the lesson";
    }
}

// A drag of the band by the mouse or by a pen on the editor moves the box by
// the drag and leaves the edit open, wherever the drag starts on the band. A
// pen's contacts on the view reach the page alone, not the frame: the edit
// stays open as it was.
TEST_P(EditFrameTest, ADragOfTheFrameMovesTheBoxAndLeavesTheEditOpen)
{
    for (Input input : {Input::PenContact, Input::Mouse, Input::PenOnEditor}) {
        SCOPED_TRACE(NameOf(input));
        const bool moves = input != Input::PenContact;
        ASSERT_NO_FATAL_FAILURE(openWithNothingTyped(Place::TextWords));
        QTextEdit* opened = view->frameTracker()->getEditCtrl();
        const std::vector<QPoint> starts = bandPixels();
        ASSERT_GE(starts.size(), 16u);
        // There and back, so that the box stays in sight.
        QPoint by(40, 30);
        QPoint moved;
        for (const QPoint& start : starts) {
            const QRect frame = editor()->frameGeometry();
            // The band as it stands now.
            const QPoint at = start + moved;
            SCOPED_TRACE(testing::Message() << "from " << at.x() << "," << at.y());
            ASSERT_TRUE(editor()->getMoveRegion().contains(at));
            // The window takes each step before the next comes, as a drag
            // by hand gives them.
            press(input, at);
            QTest::qWait(5);
            for (int step = 1; step <= 4; ++step) {
                moveTo(input, at + by * step / 4);
                QTest::qWait(5);
            }
            release(input, at + by);
            ASSERT_NO_FATAL_FAILURE(handedOn());
            ASSERT_TRUE(view->CurrentlyEditing()) << "the drag ended the edit";
            ASSERT_EQ(opened, view->frameTracker()->getEditCtrl()) << "another edit was opened";
            EXPECT_EQ(QString::fromLatin1(kWords), opened->toPlainText());
            if (moves) {
                EXPECT_EQ(frame.translated(by), editor()->frameGeometry());
                moved += by;
                by = -by;
            }
        }
        view->FinishEditing();
        settle();
        EXPECT_EQ(moves, window->currentDocument()->IsDirty()) << "the lesson's change as the edit ended";
    }
}

INSTANTIATE_TEST_SUITE_P(Stands, EditFrameTest,
                         ::testing::Values(PageStand{100, false, 0, 0}, PageStand{100, true, 0, 30},
                                           PageStand{50, false, 0, 0}, PageStand{150, false, 0, 0},
                                           PageStand{200, true, 60, 40}, PageStand{400, true, 100, 60}));
