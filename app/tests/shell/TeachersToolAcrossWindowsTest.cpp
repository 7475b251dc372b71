// The teacher's tool while other windows take the keys, as she works: a
// window of the program (a file dialog of the menus, picked from or left
// with Escape) leaves the pen the pen, on the toolbar and on the page; the
// keys going to another program give the mouse the selection tool, and the
// toolbar then shows the selection tool, never the pen.
#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "ExternalDataFactory.h"
#include "FoliosetSettings.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "MainWindow.h"
#include "ToolManager.h"
#include "UnixWinEmul.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QTest::qWait(20);
}

// The keys come to the window as a window manager gives them back.
bool KeysBackTo(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    return WaitFor([&] { return QApplication::activeWindow() == &window; });
}

// The toolbar's button of that tool, as the teacher sees it.
QToolButton* ToolbarButton(CMainWindow& window, const QString& text)
{
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->text() == text &&
            button->defaultAction()->isCheckable() && button->isVisible())
            return button;
    return nullptr;
}

// The menu command of that text, as the teacher chooses it.
QAction* MenuCommand(CMainWindow& window, const QString& text)
{
    for (QMenu* menu : window.findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
    return nullptr;
}

// A press, moves and a release handed to the window as the window system
// hands them over.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget* holder = widget.nativeParentWidget() ? widget.nativeParentWidget() : widget.window();
    const QPointF local = widget.mapTo(holder->window(), at) - holder->mapTo(holder->window(), QPoint());
    QMouseEvent event(type, local, local, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(holder->windowHandle(), &event);
}

void DrawStroke(QWidget& viewport, QPoint from)
{
    SendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        SendMouse(viewport, QEvent::MouseMove, from + QPoint(10 * i, 4 * (i % 3)), Qt::NoButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, from + QPoint(100, 0), Qt::LeftButton, Qt::NoButton);
    Settle();
}

class TeachersToolAcrossWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        RegisterBuiltInAnnotationKinds();
        ASSERT_TRUE(folder.isValid());
        picture = folder.path() + "/picture.png";
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(picture));
        SetAfxMessageBoxHook([this](QMessageBox& box) { messages << box.text(); });
        // The converter of outside data the program installs at its start.
        ExternalDataFactory::InstallDocumentServices();
        window.reset(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
        window->resize(1280, 994);
        window->show();
        ASSERT_TRUE(KeysBackTo(*window));
        Settle();
        view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
        ASSERT_NE(nullptr, view);
        ASSERT_TRUE(pGlobalToolManager_G);
    }
    void TearDown() override
    {
        window.reset();
        ExternalDataFactory::Set(boost::shared_ptr<IExternalDataFactory>());
        SetAfxMessageBoxHook(AfxMessageBoxHook());
    }

    // The teacher, her mouse over the page, clicks the pen in the toolbar.
    // The toolbar of the pens that shows then bypasses the window manager
    // and never has the keys; the offscreen platform gives them to it all
    // the same, so the clearing waits while it shows, and the keys are
    // given back to the window as a window manager would have kept them.
    void choosePen()
    {
        SendMouse(*view->viewport(), QEvent::MouseMove, QPoint(400, 400), Qt::NoButton, Qt::NoButton);
        QToolButton* pen = ToolbarButton(*window, "Pen");
        ASSERT_NE(nullptr, pen);
        window->PauseClearToolAssignments();
        const QPoint middle = pen->rect().center();
        SendMouse(*pen, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
        SendMouse(*pen, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
        Settle();
        ASSERT_TRUE(KeysBackTo(*window));
        window->SlotResumeClearToolAssignments();
        ASSERT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0));
        ASSERT_TRUE(pen->isChecked());
    }

    // The next file dialog, once it has the keys, is answered: the file is
    // picked, or Escape pressed for none. The mouse's tool while it shows is
    // noted.
    void answerFileDialog(const QString& file)
    {
        QTimer::singleShot(0, [this, file] {
            QFileDialog* dialog = nullptr;
            const bool shown = WaitFor([&] {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return dialog && QApplication::activeWindow() == dialog;
            });
            dialogHadTheKeys = shown;
            toolWhileDialog = pGlobalToolManager_G->GetCurrentTool(0);
            if (!dialog) {
                // Whatever holds the window is let go, so that the test ends.
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            if (file.isEmpty()) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            // The picture's name in the dialog's field, and Enter.
            dialog->setDirectory(QFileInfo(file).path());
            QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (!name) {
                dialog->reject();
                return;
            }
            name->setText(QFileInfo(file).fileName());
            QTest::keyClick(name, Qt::Key_Return);
        });
    }

    INotePageModel& page()
    {
        IFoliosetDocument* document = window->currentDocument().get();
        const PAGE_ID current = document->GetDocUIState()->GetCurrentPage();
        return *document->GetPageListModel()->GetPageModel(current);
    }
    unsigned inkOnPage()
    {
        unsigned ink = 0;
        for (unsigned i = 0; i < page().GetForegroundAnnotationCount(); ++i)
            if (page().GetForegroundAnnotationByIndex(i)->GetAnnotationType() == ANNOTATION_TYPE(2))
                ++ink;
        return ink;
    }

    QTemporaryDir folder;
    QString picture;
    QStringList messages;
    std::unique_ptr<CMainWindow> window;
    CWhiteBoardView* view = nullptr;
    bool dialogHadTheKeys = false;
    TOOL toolWhileDialog = TOOL(-1);
};

} // namespace

// Insert › Picture File… with a picture picked, and File › Import… left
// with Escape: while the dialog has the keys and once it is gone the pen is
// the pen, the toolbar shows it, and the next stroke is ink.
TEST_F(TeachersToolAcrossWindowsTest, AFileDialogOfTheMenusLeavesTheTeacherThePen)
{
    const struct {
        const char* route;
        QString command;
        bool picks;
    } routes[] = {{"Insert > Picture File... with a picture picked", "Picture File...", true},
                  {"File > Import... left with Escape", "Import...", false}};
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        ASSERT_NO_FATAL_FAILURE(choosePen());
        QAction* command = MenuCommand(*window, route.command);
        ASSERT_NE(nullptr, command);
        const unsigned objects = page().GetForegroundAnnotationCount();
        const unsigned ink = inkOnPage();
        dialogHadTheKeys = false;
        answerFileDialog(route.picks ? picture : QString());
        command->trigger();
        ASSERT_TRUE(dialogHadTheKeys);
        EXPECT_EQ(TOOL_PEN, toolWhileDialog) << "while the dialog had the keys";
        ASSERT_TRUE(KeysBackTo(*window));
        Settle();
        EXPECT_EQ(objects + (route.picks ? 1u : 0u), page().GetForegroundAnnotationCount());
        EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0)) << "once the dialog is gone";
        EXPECT_TRUE(ToolbarButton(*window, "Pen")->isChecked());
        DrawStroke(*view->viewport(), QPoint(200, 300 + 40 * int(route.picks)));
        EXPECT_EQ(ink + 1, inkOnPage()) << "the next stroke left no ink";
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A file dragged onto the page from another program's window, which took
// the keys: the mouse has the selection tool, as whenever the keys go to
// another program, and the toolbar shows it, not the pen; the next stroke
// selects.
TEST_F(TeachersToolAcrossWindowsTest, TheKeysGoneToAnotherProgramShowTheSelectionToolOnTheToolbar)
{
    ASSERT_NO_FATAL_FAILURE(choosePen());
    // Another program takes the keys, and its file is dragged onto the page.
    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(WaitFor([] { return QApplication::activeWindow() == nullptr; }));
    QWidget* viewport = view->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture)});
    const QPoint at(300, 200);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at + QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    const unsigned objects = page().GetForegroundAnnotationCount();
    QDropEvent drop(at + QPoint(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    Settle();
    ASSERT_EQ(objects + 1, page().GetForegroundAnnotationCount()) << "the picture was dropped";

    // The teacher's next stroke gives the window the keys back.
    ASSERT_TRUE(KeysBackTo(*window));
    Settle();
    EXPECT_EQ(TOOL_SELECTION, pGlobalToolManager_G->GetCurrentTool(0));
    EXPECT_TRUE(ToolbarButton(*window, "Select")->isChecked()) << "the toolbar does not show the mouse's tool";
    EXPECT_FALSE(ToolbarButton(*window, "Pen")->isChecked()) << "the toolbar shows the pen";
    const unsigned ink = inkOnPage();
    DrawStroke(*viewport, QPoint(200, 500));
    EXPECT_EQ(ink, inkOnPage());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}
