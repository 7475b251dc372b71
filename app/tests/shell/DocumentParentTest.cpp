/*
 * The tests drive a main window, mostly through its IDocumentParent side, and check which boxes it
 * shows, what each call returns and which tool the mouse is left with. The fixture hooks the
 * message boxes before a window is made: the hook records a box, then lets the running test press
 * a button, so a question can be answered while the asking call is still running. Two kinds of
 * window do not reach the hook. The four-button question is answered by a zero timer queued before
 * the blocking call, and the notes that wait for nothing are watched by event filters on the
 * application. Tests about the tool first wait until the window in question has the keys, then ask
 * pGlobalToolManager_G.
 */
#include "AppTestEnvironment.h"
#include "FSSDKServer.h"
#include "FSSDKSettings.h"
#include "FoliosetDocument.h"
#include "FoliosetSettings.h"
#include "GeneratedPageText.h"
#include "IDocumentUIState.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "MainToolBar.h"
#include "OvlQtWidget.h"
#include "OvlScrollingToolbarView.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "OVFileConvertor.h"
#include "OVFourButtonedMessageBox.h"
#include "PageSorterTestSupport.h"
#include "PenStrokeTestSupport.h"
#include "ToolManager.h"
#include "UnixWinEmul.h"
#include "ziphelper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

// What the hook saw of one box. The values are taken while the box is being asked, so a test can
// check them after the call has returned without holding on to the box.
struct Shown
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QStringList buttons;
    // Compared as an address and not followed; null for a box that stands alone.
    QWidget* parent;
};

// Locals of a test body are destroyed before TearDown runs, so a window made there closes while
// the hook is still in place and the recorded boxes still exist.
class DocumentParentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        // The hook captures this fixture, so it has to be taken out again before the fixture goes
        // away.
        SetAfxMessageBoxHook([this](QMessageBox& box) {
            QStringList texts;
            for (QAbstractButton* button : box.buttons())
                texts.append(button->text());
            // Recorded before the answer runs, so the entry exists even when the answer ends the
            // box, and an answer that waits for events finds its own box already listed.
            shown.push_back(Shown{box.icon(), box.windowTitle(), box.text(), texts, box.parentWidget()});
            // With no answer set the box gets no click. The tests expect such a box to end as
            // Escape would end it, or with the plain result of a notice that has a single OK.
            if (answer)
                answer(box);
        });
    }

    // An empty hook ends the redirection. If the old one stayed, a box shown later would write
    // into a destroyed fixture.
    void TearDown() override { SetAfxMessageBoxHook(AfxMessageBoxHook()); }

    // The caller owns the window. It starts with the fixture's args, which are filled when the
    // fixture is constructed, thus before SetUp resets the environment.
    std::unique_ptr<CMainWindow> makeWindow()
    {
        return std::unique_ptr<CMainWindow>(new CMainWindow(nullptr, args));
    }

    // Presses the button of that name on the four-button box once its
    // modal loop runs; an empty name presses Escape.
    static void pressOnFourButtonBox(const QString& button)
    {
        // Must be called before the box is run: the timer fires in the next event loop, which is
        // the one inside the blocking call. The name is captured by value because this function
        // has returned by then.
        QTimer::singleShot(0, [button] {
            auto* box = qobject_cast<OVFourButtonedMessageBox*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves just this lambda, not the test, so the test is marked as
            // failed here but goes on from the blocking call.
            ASSERT_NE(nullptr, box);
            if (button.isEmpty())
                box->reject();
            else
                box->findChild<QPushButton*>(button)->click();
        });
    }

    // Grows over the whole test. A test that counts boxes per step clears it first or looks at the
    // first entry alone.
    std::vector<Shown> shown;
    // Runs inside the hook, while the call that asked is still on the stack. Tests bind it to
    // their own locals by reference and change those between calls to choose the next button.
    std::function<void(QMessageBox&)> answer;
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
};

} // namespace

// No answer is set here, so each notice has to end without a click. Seven of the notices return 1,
// while the two about a missing linked file or page return 0.
TEST_F(DocumentParentTest, NoticesShowOneOkBoxEach)
{
    auto window = makeWindow();
    IDocumentParent* parent = window.get();
    struct Case {
        std::function<int()> call;
        QMessageBox::Icon icon;
        QString text;
        int answer;
    };
    // Texts are compared whole, line breaks and the blanks before them included. For the dropped
    // file the expected text has the path but nothing of the -5 passed with it.
    const std::vector<Case> cases = {
        {[&] { return parent->MessageBoxAttachBadShortcut(); }, QMessageBox::Critical,
         "The file or shortcut you are trying to attach no longer exists.", 1},
        {[&] { return parent->MessageBoxAttachmentNameTooLong(); }, QMessageBox::Critical,
         "The attachment name is too long. Please use a shorter name.", 1},
        {[&] { return parent->MessageBoxLostData(); }, QMessageBox::Warning,
         "Folioset software encountered an error while reading the file. \nSome information may be lost.", 1},
        {[&] { return parent->MessageBoxFileInUse(); }, QMessageBox::Warning,
         "This file is in use. Folioset software is opening a read-only copy.", 1},
        {[&] { return parent->MessageBoxCantOpenDroppedFile(CAtlString(L"/a/b.pdf"), -5); }, QMessageBox::Critical,
         "Unable to open file /a/b.pdf.", 1},
        {[&] { return parent->MessageBoxAttachmentFailed(); }, QMessageBox::Critical,
         "Could not add the attachment into your Folioset file. \nWe recommend that you save your changes and "
         "restart Folioset software. \nWe apologize for any inconvenience.",
         1},
        {[&] { return parent->MessageBoxCantOpenWebLink(CAtlString(L"http://example.org")); },
         QMessageBox::Critical, "Unable to open http://example.org.", 1},
        {[&] { return parent->MessageBoxCantOpenFileLink(); }, QMessageBox::Warning, "Cannot find the linked file.",
         0},
        {[&] { return parent->MessageBoxCantOpenPageLink(); }, QMessageBox::Critical, "Cannot find the linked page.",
         0},
    };
    for (const Case& c : cases) {
        // Names the row by its text when one of the checks in the loop fails.
        SCOPED_TRACE(c.text.toStdString());
        // Without this the count would grow from row to row, and the first entry would stay that
        // of the first notice.
        shown.clear();
        EXPECT_EQ(c.answer, c.call());
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(c.icon, shown[0].icon);
        EXPECT_EQ(c.text, shown[0].text);
        EXPECT_EQ("Orvel Folioset", shown[0].title);
        EXPECT_EQ(QStringList{"OK"}, shown[0].buttons);
        // The box has to hang on this window, so that it belongs to the window whose document is
        // concerned.
        EXPECT_EQ(window.get(), shown[0].parent);
    }
}

// The call returns 6 when the copy is agreed to and 2 for Cancel as well as for leaving the box
// without a click.
TEST_F(DocumentParentTest, ProgramFileIsCopiedOnlyOnCopyAnyway)
{
    auto window = makeWindow();
    // Starts as an address that is not null and is not followed. The later check for null can then
    // pass just when the answer ran and the box really reported no escape button.
    QAbstractButton* escape = reinterpret_cast<QAbstractButton*>(1);
    QPushButton* preset = nullptr;
    QString press;
    answer = [&](QMessageBox& box) {
        escape = box.escapeButton();
        preset = box.defaultButton();
        // The buttons are found by their visible text, since the wording "Copy Anyway" is part of
        // what is tested.
        for (QAbstractButton* button : box.buttons())
            if (button->text() == press)
                button->click();
    };

    press = "Copy Anyway";
    EXPECT_EQ(6, window->MessageBoxAttachEXE(CAtlString(L"setup.exe")));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Question, shown[0].icon);
    EXPECT_EQ("The file 'setup.exe' you are attaching is a program file. \nPrograms often need to be installed. "
              "\nIf you open this Folioset file on a different computer the attachment may not work.",
              shown[0].text);
    EXPECT_EQ(2, shown[0].buttons.size());
    ASSERT_NE(nullptr, preset);
    EXPECT_EQ("Copy Anyway", preset->text());
    EXPECT_EQ(nullptr, escape);

    press = "Cancel";
    EXPECT_EQ(2, window->MessageBoxAttachEXE(CAtlString(L"setup.exe")));
    // No button has an empty text, so nothing is clicked and the box ends on its own. That has to
    // count as a refusal, with the same 2 as Cancel.
    press.clear();
    EXPECT_EQ(2, window->MessageBoxAttachEXE(CAtlString(L"setup.exe")));
}

// A link that could start a program is opened only after a Yes; Return and
// Escape both keep it closed.
TEST_F(DocumentParentTest, ALinkThatCouldRunSomethingOpensOnlyAfterAYes)
{
    auto window = makeWindow();
    // NoButton means that the answer clicks nothing, which leaves the outcome to the box's escape
    // button.
    QMessageBox::StandardButton press = QMessageBox::NoButton;
    QAbstractButton* escape = nullptr;
    QPushButton* fallback = nullptr;
    answer = [&](QMessageBox& box) {
        // Both buttons are noted before the click, while the box is still waiting for its answer.
        escape = box.escapeButton();
        fallback = box.defaultButton();
        if (press != QMessageBox::NoButton)
            box.button(press)->click();
    };
    press = QMessageBox::Yes;
    EXPECT_TRUE(window->ConfirmOpenLink(CAtlString(L"ftp://example.org/notes")));
    ASSERT_EQ(1u, shown.size());
    // The question has to quote the link, so the user can see what a Yes would open.
    EXPECT_TRUE(shown[0].text.contains("ftp://example.org/notes"));
    EXPECT_EQ(QMessageBox::Question, shown[0].icon);
    press = QMessageBox::No;
    EXPECT_FALSE(window->ConfirmOpenLink(CAtlString(L"/home/teacher/run.sh")));
    // The third call clicks nothing and must still refuse. The two buttons checked below are those
    // of this last box.
    press = QMessageBox::NoButton;
    EXPECT_FALSE(window->ConfirmOpenLink(CAtlString(L"/home/teacher/run.sh")));
    ASSERT_NE(nullptr, escape);
    // The ampersand marks the keyboard mnemonic and is part of the button's text, so the
    // comparison needs it.
    EXPECT_EQ("&No", escape->text());
    ASSERT_NE(nullptr, fallback);
    EXPECT_EQ("&No", fallback->text());
}

// With false as the second argument the question comes as an ordinary message box that the hook
// sees. Yes gives 6 and No gives 2, the codes that the program file question uses for agreeing and
// refusing.
TEST_F(DocumentParentTest, DuplicateAttachmentWithTwoAnswers)
{
    auto window = makeWindow();
    QMessageBox::StandardButton press = QMessageBox::NoButton;
    QAbstractButton* escape = nullptr;
    answer = [&](QMessageBox& box) {
        escape = box.escapeButton();
        if (press != QMessageBox::NoButton)
            box.button(press)->click();
    };
    const QString text = "Your Folioset file already contains an attachment named 'notes.pdf'.\n\nDo you want to "
                         "overwrite it?\n";
    press = QMessageBox::Yes;
    EXPECT_EQ(6, window->MessageBoxDuplicateAttachment(CAtlString(L"notes.pdf"), false));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(text, shown[0].text);
    EXPECT_EQ(QMessageBox::Question, shown[0].icon);
    press = QMessageBox::No;
    EXPECT_EQ(2, window->MessageBoxDuplicateAttachment(CAtlString(L"notes.pdf"), false));
    // Escape is No.
    press = QMessageBox::NoButton;
    EXPECT_EQ(2, window->MessageBoxDuplicateAttachment(CAtlString(L"notes.pdf"), false));
    ASSERT_NE(nullptr, escape);
    EXPECT_EQ("&No", escape->text());
}

// With true as the second argument the window asks with OVFourButtonedMessageBox instead. Its
// answers come back as 6 for yes, 7 for yes to all, 2 for no and 3 for cancel, with Escape counted
// as cancel.
TEST_F(DocumentParentTest, DuplicateAttachmentOfSeveralAsksWithFourButtons)
{
    auto window = makeWindow();
    const std::vector<std::pair<QString, int>> cases = {
        {"yesButton", 6}, {"yesAllButton", 7}, {"noButton", 2}, {"cancelButton", 3}, {"", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        // Queued first, because the call on the next line does not return until a button has been
        // pressed.
        pressOnFourButtonBox(c.first);
        EXPECT_EQ(c.second, window->MessageBoxDuplicateAttachment(CAtlString(L"a.pdf"), true));
    }
    // The hook must have seen nothing; otherwise the question would have come as an ordinary
    // message box.
    EXPECT_TRUE(shown.empty());
}

// Checks the box by itself, without the window's translation of its results. Yes to all, for
// example, leaves the box as QMessageBox::YesToAll and reaches the window's caller as 7; Escape
// leaves the box as 0 and reaches the caller as 3.
TEST_F(DocumentParentTest, FourButtonBoxAnswersWithTheStandardCodes)
{
    const std::vector<std::pair<QString, int>> cases = {{"yesButton", QMessageBox::Yes},
                                                        {"yesAllButton", QMessageBox::YesToAll},
                                                        {"noButton", QMessageBox::No},
                                                        {"cancelButton", QMessageBox::Cancel},
                                                        {"", 0}};
    for (const auto& c : cases) {
        // The second argument changes nothing.
        OVFourButtonedMessageBox box(nullptr, 7, "Title", "Question?");
        EXPECT_EQ("Title", box.windowTitle());
        EXPECT_EQ("Question?", box.findChild<QLabel*>("dialogMessage")->text());
        // The pixmap is asked for by value, so a label without an icon gives a null pixmap that
        // can be tested, not a null pointer.
        EXPECT_FALSE(box.findChild<QLabel*>("dialogIconLabel")->pixmap(Qt::ReturnByValue).isNull());
        EXPECT_EQ("Yes to All", box.findChild<QPushButton*>("yesAllButton")->text());
        // The box is built and its labels are checked before the press is queued, so no event loop
        // can use up the timer before exec() runs.
        pressOnFourButtonBox(c.first);
        EXPECT_EQ(c.second, box.exec()) << c.first.toStdString();
    }
}

// A shell script written into the tools folder plays the converter. It copies its first argument
// to its second, so the target file appears just when the converter was started with the source
// first and the target second.
TEST_F(DocumentParentTest, LegacyDropsAreNotHandledAndConversionsRunTheConverter)
{
    auto window = makeWindow();
    IDocumentParent* parent = window.get();
    EXPECT_EQ(E_FAIL, parent->HandleQVKFileDrop(COrvelFilePath(L"/a/b.qvk")));
    CAtlArray<COrvelFilePath> files;
    files.Add(COrvelFilePath(L"/a/b.qvi"));
    EXPECT_EQ(E_FAIL, parent->HandleQVIFileDrop(files));

    const QString tools = AppTestEnvironment::installFolder() + "/tools";
    const QString work = AppTestEnvironment::root() + "/convert";
    QDir().mkpath(work);
    QFile tool(tools + "/interchangeconverter");
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\ncp \"$1\" \"$2\"\n");
    // Closing writes out the buffered script. It has to happen before the conversion, which runs
    // the file from disk.
    tool.close();
    // Without the execute permission the script could not be started as a program.
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile source(work + "/lesson.iwb");
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("iwb");
    source.close();

    EXPECT_TRUE(parent->ConvertFile(COrvelFilePath(CAtlString(work + "/lesson.iwb")),
                                    COrvelFilePath(CAtlString(work + "/lesson.folioset"))));
    // The result alone would not show that the converter ran; the copied file does.
    EXPECT_TRUE(QFile::exists(work + "/lesson.folioset"));
    // The install folder is not this test's own, so the script is removed and other tests do not
    // find a converter there.
    QFile::remove(tools + "/interchangeconverter");
    QDir(work).removeRecursively();
}

TEST_F(DocumentParentTest, CurrentPageIsTheCurrentDocumentsWhoeverAsks)
{
    auto window = makeWindow();
    IFoliosetDocumentPtr current = window->currentDocument();
    ASSERT_TRUE(current);
    // Filled by the call below and handed on, so that the new page is added to the group of the
    // current page.
    tagGROUPID group;
    current->GetDocUIState()->GetCurrentPage(group);
    const PAGE_ID second = current->GetPageListController()->AddPageWithGroup(group, 1, false);
    ASSERT_FALSE(second.IsEmpty());
    // Adding a page must not make it current. If it did, the call to SetCurrentPage below would
    // prove nothing.
    ASSERT_NE(second, window->GetCurrentPage());
    window->SetCurrentPage(second);
    EXPECT_EQ(second, current->GetDocUIState()->GetCurrentPage());

    // A document being read asks its parent before it becomes current.
    boost::shared_ptr<CFoliosetDocument> reading = CreateFoliosetDocument(
        CAtlString(L"Untitled"), window.get(), COrvelDirectoryPath(), COrvelFilePath(L""), COrvelFilePath(L""), -1);
    ASSERT_TRUE(reading);
    // The id belongs to a page of the window's current document, not of the one being read, so it
    // can have come just through the parent.
    EXPECT_EQ(second, reading->GetCurrentPage());

    // Making a second document with this window as its parent must not change which document is
    // current. The page model and page controller are therefore still looked up in the first one.
    EXPECT_EQ(current.get(), window->GetCurrentDocument());
    EXPECT_EQ(current->GetPageListModel()->GetPageModel(second).get(), window->GetCurrentPageModel());
    EXPECT_EQ(current->GetPageListController()->GetPageController(second).get(),
              window->GetCurrentPageController());
    EXPECT_NE(nullptr, window->GetCurrentPageModel());
}

// A touch on the shown toolbar is claimed and leaves it open; a touch elsewhere is not claimed and
// hides it. The same rule is checked through the window, which answers with true or false, and
// through the toolbar, which answers with 1 or 0.
TEST_F(DocumentParentTest, TouchOnTheWhiteboardHidesTheContextualToolbar)
{
    auto window = makeWindow();
    window->resize(900, 600);
    window->show();
    MainToolBar* toolbar = window->getMainToolBar();
    ASSERT_NE(nullptr, toolbar);
    IWhiteboardActivatedObserver* observer = window.get();
    // With no contextual toolbar shown, a touch has nothing to hide and is not claimed.
    EXPECT_FALSE(observer->OnWhiteboardActivated(5, 5));

    // The pens' toolbar shown over the view's point (100, 100).
    const boost::shared_ptr<OvlScrollingToolbarView> pens = toolbar->getContextualToolbarForTool(TOOL(1));
    ASSERT_TRUE(pens);
    QWidget* view = window->getWhiteBoardView();
    // The toolbar is placed in screen coordinates, while a touch is reported in those of the view,
    // so the corner has to be mapped before it is passed on.
    const QPoint corner = view->mapToGlobal(QPoint(100, 100));
    toolbar->showContextualToolbar(pens, corner.x(), corner.y(), 200, 36);
    QWidget* contextual = toolbar->contextualHost();
    ASSERT_TRUE(contextual->isVisible());
    // The toolbar is 200 by 36 with its corner at (100, 100) of the view, so it spans 100 to 300
    // across and 100 to 136 down. (110, 110) lies inside it, (70, 70) above and to the left.
    const QPoint onIt(110, 110);
    const QPoint offIt(70, 70);

    EXPECT_TRUE(observer->OnWhiteboardActivated(onIt.x(), onIt.y()));
    EXPECT_EQ(0, window->getMainToolBar()->OnWhiteboardActivated(offIt.x(), offIt.y()));
    EXPECT_FALSE(contextual->isVisible());
    // The touch before this hid the toolbar, so it is shown again for the next pair of touches.
    toolbar->showContextualToolbar(pens, corner.x(), corner.y(), 200, 36);
    EXPECT_EQ(1, window->getMainToolBar()->OnWhiteboardActivated(onIt.x(), onIt.y()));
    EXPECT_TRUE(contextual->isVisible());
    EXPECT_FALSE(observer->OnWhiteboardActivated(offIt.x(), offIt.y()));
    EXPECT_FALSE(contextual->isVisible());
    // The same point was claimed while the toolbar was shown. Once it is hidden, its former place
    // belongs to the board again.
    EXPECT_FALSE(observer->OnWhiteboardActivated(onIt.x(), onIt.y()));
}

TEST_F(DocumentParentTest, TouchChangesNothingWithoutAutoHide)
{
    // Written before the window is made; the ASSERT below makes sure that the window goes by it.
    QSettings().setValue(FoliosetSettings::AutoHideContextualToolbarKey, false);
    auto window = makeWindow();
    window->show();
    ASSERT_FALSE(window->autoHideContextualToolbar());
    MainToolBar* toolbar = window->getMainToolBar();
    toolbar->showContextualToolbar(toolbar->getContextualToolbarForTool(TOOL(1)), 100, 100, 200, 36);
    ASSERT_TRUE(toolbar->isContextualToolbarShowing());
    // The point is far from the toolbar, so with hiding turned on this touch would have closed it.
    EXPECT_FALSE(window->OnWhiteboardActivated(-500, -500));
    EXPECT_TRUE(toolbar->isContextualToolbarShowing());
}

namespace {

// Counts the times a message box with that text is shown.
class ShowCounter : public QObject
{
public:
    // A filter on the application sees the events of its widgets before they do, so the note need
    // not exist yet when the counter is made.
    explicit ShowCounter(const QString& text) : m_text(text) { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box != nullptr && box->text() == m_text)
            ++shows;
        // The event goes on to its widget; the counter just watches.
        return false;
    }
    int shows = 0;

private:
    QString m_text;
};

// Runs the event loop until the condition holds or 30 seconds have passed. A condition that holds
// already returns at once, without handling any event. It can be called from inside a box's
// answer, where it keeps timers and window activation going while the asking call waits.
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met during the last round of events still counts as met.
    return done();
}

} // namespace

// Strokes keep coming while the teacher draws on a full page: every one
// refused brings the note up again, and the note does not stop the board.
TEST_F(DocumentParentTest, EveryStrokeRefusedAtAFullPageShowsTheNoteWithoutStoppingTheBoard)
{
    auto window = makeWindow();
    IDocumentParent* parent = window.get();
    // The number is formatted with the default locale, so the expected text follows its digit
    // grouping.
    const QString text = "That change does not fit on this page: a page holds at most " +
                         QLocale().toString(qulonglong(500000)) +
                         " points of pen strokes, and it would take this one past them. \nIt was not made: go on on a "
                         "new page, or erase some strokes first.";
    // Installed before the first refusal, so that no showing is missed.
    ShowCounter counter(text);
    parent->MessageBoxPageFull();
    parent->MessageBoxPageFull();
    // The calls return before the note is shown. Showing it right away would put a window up in
    // the middle of handling the stroke.
    EXPECT_EQ(0, counter.shows) << "told once the stroke's own handling has ended";
    // Two refusals before any event is handled still have to give two showings, not one merged
    // showing.
    ASSERT_TRUE(WaitFor([&] { return counter.shows == 2; })) << counter.shows << " shows for two strokes refused";
    // A modal note would block the window and with it the drawing.
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
    EXPECT_TRUE(shown.empty()) << "no box that waits for an answer";
    QMessageBox* note = nullptr;
    for (QMessageBox* box : window->findChildren<QMessageBox*>())
        if (box->text() == text && box->isVisible())
            note = box;
    ASSERT_NE(nullptr, note);
    EXPECT_EQ(QMessageBox::Warning, note->icon());
    EXPECT_EQ("Orvel Folioset", note->windowTitle());

    // Refused while the note shows, and after it was closed.
    parent->MessageBoxPageFull();
    // Qt sends no Show event when show() is called on a widget that is visible already. A third
    // count thus means that the note was brought up afresh, not just left standing.
    EXPECT_TRUE(WaitFor([&] { return counter.shows == 3; })) << counter.shows;
    // OK hides the note but does not destroy it: the same pointer is used again below, when the
    // next refusal shows the note once more.
    note->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(note->isVisible());
    parent->MessageBoxPageFull();
    EXPECT_TRUE(WaitFor([&] { return counter.shows == 4; })) << counter.shows;
    EXPECT_TRUE(note->isVisible());
    // A new box for each refused stroke would pile up under the window during a long drawing.
    EXPECT_EQ(1, int(window->findChildren<QMessageBox*>().size())) << "one note, shown again";
}

namespace {

// The shown note of that text among the window's, if any.
QMessageBox* ShownNote(QWidget& window, const QString& text)
{
    // Hidden boxes are passed over, because an answered note stays among the window's children.
    // The pointer returned still belongs to the window.
    for (QMessageBox* box : window.findChildren<QMessageBox*>())
        if (box->isVisible() && box->text() == text)
            return box;
    return nullptr;
}

// The keys go to the window as a window manager gives them: the window
// system's activation reaches the widgets here, the window that had them is
// deactivated and the window activated.
bool KeysBackTo(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    // Gives false if the window has not become active within the limit of WaitFor. Callers assert
    // on it, since a check of the tool says little before the keys have moved.
    return WaitFor([&] { return QApplication::activeWindow() == &window; });
}

} // namespace

// The note of a full page takes the keys, but the teacher has not turned
// away from the board: the pen stays the pen while the note shows, once it
// is answered and when the teacher draws on with it showing, so that every
// later stroke is refused and told again. Only the keys going from the note
// to another program give the mouse the selection tool, as they would from
// the window.
TEST_F(DocumentParentTest, TheNoteOfAFullPageLeavesTheTeacherThePen)
{
    auto window = makeWindow();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(pGlobalToolManager_G);
    pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_PEN, 0);
    // If the pen were not in hand at the start, the later checks would not show that the note left
    // it alone.
    ASSERT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0));
    const QString text = "That change does not fit on this page: a page holds at most " +
                         QLocale().toString(qulonglong(500000)) +
                         " points of pen strokes, and it would take this one past them. \nIt was not made: go on on a "
                         "new page, or erase some strokes first.";
    IDocumentParent* parent = window.get();
    // Refuses one stroke and waits until the note is both visible and the active window. Waiting
    // for it to be visible would not do: the tool could change at the moment when the keys move.
    auto noteTakesTheKeys = [&] {
        parent->MessageBoxPageFull();
        return WaitFor([&] {
            QMessageBox* note = ShownNote(*window, text);
            return note != nullptr && QApplication::activeWindow() == note;
        });
    };

    ASSERT_TRUE(noteTakesTheKeys());
    EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0)) << "while the note has the keys";
    ShownNote(*window, text)->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(KeysBackTo(*window));
    EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0)) << "once it is answered";

    ASSERT_TRUE(noteTakesTheKeys()) << "a stroke refused after the answer";
    // The teacher draws on at the board: the keys come back from the note.
    ASSERT_TRUE(KeysBackTo(*window));
    // The note has to be still up here; otherwise this would repeat the case of the answered note.
    ASSERT_NE(nullptr, ShownNote(*window, text));
    EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0)) << "drawing on with the note shown";
    ASSERT_TRUE(noteTakesTheKeys()) << "a stroke refused while the note shows";
    EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0));

    // Another program takes the keys from the note.
    QApplication::setActiveWindow(nullptr);
    // With no active window in the application, the keys are with another program. The tool is
    // read without waiting, so the change has to be made while the activation is handled.
    EXPECT_EQ(TOOL_SELECTION, pGlobalToolManager_G->GetCurrentTool(0));
}

// A message of the program's own that waits for its answer blocks the window
// and takes the keys, and the progress of a long read takes them; neither is
// a turning away: the pen stays the pen while they show and once they are
// gone. The keys going from it to another
// program give the mouse the selection tool. Another window of the program
// that blocks this one (a dialog the teacher opened) is no turning away
// either.
TEST_F(DocumentParentTest, AMessageOfTheProgramLeavesTheTeacherTheTool)
{
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(KeysBackTo(*window));
    ASSERT_TRUE(pGlobalToolManager_G);
    IDocumentParent* parent = window.get();
    bool blockedWithPen = false;
    bool hadTheKeys = false;
    // Shown as the window system shows it; one case turns away from it.
    bool turnAway = false;
    // The flags are noted here and checked after the call has returned, because a failed ASSERT in
    // the answer would leave the answer and not the test.
    answer = [&](QMessageBox& box) {
        box.show();
        // The box has to be the active window before the tool is read; hadTheKeys tells later
        // whether that was reached.
        hadTheKeys = WaitFor([&] { return QApplication::activeWindow() == &box; });
        blockedWithPen = pGlobalToolManager_G->GetCurrentTool(0) == TOOL_PEN;
        if (turnAway) {
            QApplication::setActiveWindow(nullptr);
            WaitFor([] { return QApplication::activeWindow() == nullptr; });
        }
        // The click comes last, so that the tool is read and the turning away is done while the
        // box is still waiting.
        box.button(QMessageBox::Ok)->click();
    };

    pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_PEN, 0);
    parent->MessageBoxCantOpenPageLink();
    ASSERT_TRUE(hadTheKeys);
    EXPECT_TRUE(blockedWithPen) << "the message gave the mouse another tool while it showed";
    ASSERT_TRUE(KeysBackTo(*window));
    EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0)) << "once the message is answered";

    {
        // The progress of a lesson being read, shown once the read takes a
        // while, takes the keys as well.
        QProgressDialog progress(window.get());
        // Shown directly, because a QProgressDialog otherwise waits for its minimum duration
        // before it appears.
        progress.show();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &progress; }));
        EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0)) << "while the progress shows";
        progress.hide();
        ASSERT_TRUE(KeysBackTo(*window));
        EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0)) << "once the progress is gone";
    }

    turnAway = true;
    parent->MessageBoxCantOpenPageLink();
    ASSERT_TRUE(KeysBackTo(*window));
    // The keys are back with the window, yet the pen is not: the change made on leaving for
    // another program is not undone on return.
    EXPECT_EQ(TOOL_SELECTION, pGlobalToolManager_G->GetCurrentTool(0)) << "the keys went on to another program";

    // The case before left the selection tool, so the pen is chosen again.
    pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_PEN, 0);
    QDialog dialog(window.get());
    // Modal but shown without exec(), so it blocks the window while the test itself runs on.
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &dialog; }));
    EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0)) << "a dialog over the window";
}

// A file converted on the way onto the page: the converter's progress and
// its box stand alone, with no parent, yet they are the program's own, and
// the pen stays the pen while each has the keys and once they are gone.
TEST_F(DocumentParentTest, TheConvertersWindowsStandingAloneLeaveTheTeacherThePen)
{
    const QString tools = AppTestEnvironment::installFolder() + "/tools";
    QDir().mkpath(tools);
    const QString encoder = tools + "/soundencoder";
    {
        // The braces end the file's life before its permissions are set, so the script is complete
        // on disk when it is run.
        QFile script(encoder);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The pause of 0.6 seconds gives the progress time to show and take the keys. The exit
        // code 1 makes the conversion fail, which brings up the box that the second half of the
        // test needs.
        script.write("#!/bin/sh\nsleep 0.6\nexit 1\n");
    }
    QFile::setPermissions(encoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QTemporaryDir work;
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(KeysBackTo(*window));
    ASSERT_TRUE(pGlobalToolManager_G);
    pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_PEN, 0);

    // What the window system does while the conversion runs: the progress
    // takes the keys as it shows.
    bool progressHadTheKeys = false;
    // Starts true and is joined with every look, so a single look that finds another tool makes it
    // false for good. Without progressHadTheKeys it would also stay true if no progress had been
    // seen.
    bool penWhileProgress = true;
    // ConvertFile does not return until the conversion has ended, so the test has to look from a
    // timer that fires while it runs. At 10 milliseconds, the pause of the script leaves room for
    // dozens of looks.
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!qobject_cast<QProgressDialog*>(QApplication::activeWindow()))
            return;
        progressHadTheKeys = true;
        penWhileProgress = penWhileProgress && pGlobalToolManager_G->GetCurrentTool(0) == TOOL_PEN;
    });
    look.start();
    bool boxHadTheKeys = false;
    bool penWhileBox = false;
    answer = [&](QMessageBox& box) {
        box.show();
        boxHadTheKeys = WaitFor([&] { return QApplication::activeWindow() == &box; });
        penWhileBox = pGlobalToolManager_G->GetCurrentTool(0) == TOOL_PEN;
        box.button(QMessageBox::Ok)->click();
    };
    OVFileConvertor convertor;
    const bool converted = convertor.ConvertFile(COrvelFilePath(CAtlString(work.filePath("bell.wav"))),
                                                 COrvelFilePath(CAtlString(work.filePath("bell.mp3"))));
    look.stop();
    // Removed before the checks, so a failed ASSERT cannot leave the failing encoder behind for
    // other tests.
    QFile::remove(encoder);

    EXPECT_FALSE(converted);
    ASSERT_TRUE(progressHadTheKeys);
    EXPECT_TRUE(penWhileProgress) << "the progress gave the mouse another tool";
    ASSERT_EQ(1u, shown.size());
    // With no parent the box cannot be known as the program's own by the window it hangs on, which
    // is what makes this case differ from the messages before.
    EXPECT_EQ(nullptr, shown[0].parent) << "the failure's box stands alone";
    ASSERT_TRUE(boxHadTheKeys);
    EXPECT_TRUE(penWhileBox) << "the failure's box gave the mouse another tool";
    ASSERT_TRUE(KeysBackTo(*window));
    EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0)) << "once the conversion has ended";
}

// The question asked of each attachment of a drop that is there already,
// with its four answers, is a message of the program's as well.
TEST_F(DocumentParentTest, TheFourAnswerQuestionLeavesTheTeacherThePen)
{
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(KeysBackTo(*window));
    ASSERT_TRUE(pGlobalToolManager_G);
    pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_PEN, 0);
    bool hadTheKeys = false;
    bool penWhileAsked = false;
    // Written out here instead of using pressOnFourButtonBox, because the keys and the tool have
    // to be looked at before the button is pressed.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<OVFourButtonedMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, box);
        // Runs events inside the box's own loop until the box is active.
        hadTheKeys = WaitFor([&] { return QApplication::activeWindow() == box; });
        penWhileAsked = pGlobalToolManager_G->GetCurrentTool(0) == TOOL_PEN;
        box->findChild<QPushButton*>("noButton")->click();
    });
    // The press of "noButton" gives 2, as in the test of the four answers, which shows that the
    // question was answered by this press.
    EXPECT_EQ(2, window->MessageBoxDuplicateAttachment(CAtlString(L"a.pdf"), true));
    ASSERT_TRUE(hadTheKeys);
    EXPECT_TRUE(penWhileAsked) << "the question gave the mouse another tool";
    ASSERT_TRUE(KeysBackTo(*window));
    EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0)) << "once it is answered";
}

namespace {

// The texts of the message boxes shown, in order.
class ShownTexts : public QObject
{
public:
    // Keeps the text of each message box as it is shown, whatever it says, so a test can also show
    // that no other message came up beside the expected one.
    ShownTexts() { qApp->installEventFilter(this); }
    ~ShownTexts() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box != nullptr)
            texts << box->text();
        return false;
    }
    QStringList texts;
};

} // namespace

// A page the lesson was opened without, for any limit it passed: drawing on
// it and renaming it are refused, and the teacher is told once, with the
// cause the open gave, in a note that stops nothing; never that the page is
// full.
TEST_F(DocumentParentTest, AChangeOnAPageKeptAsStoredIsToldOnceWithItsCause)
{
    using namespace GeneratedPageText;
    const QLocale locale;
    // Page numbers start at 1 in the text, so page 2 is the page at index 1 below.
    const QString kept = "What you did on page 2 was not kept: the page could not be opened and is kept as its file "
                         "holds it, so it cannot be changed here.\n";
    const QString readOnly = "\nThe lesson opens read-only, so that what could not be opened stays in its file as it "
                             "is. Use Save As to keep your changes in another file.";
    // Each page passes one limit by a little. 100,001 strokes of 5 points make 500,005 points,
    // above the 500,000 for a page but far below 100,000 in any one stroke; 6,001 nested groups
    // are one level above 6,000.
    const struct {
        const char* limit;
        std::string page;
        QString cause;
    } cases[] = {
        {"points", Repeat(Stroke(5), 100001),
         "Its pen strokes have more points than a page can hold (at most " + locale.toString(500000) + " on a page, " +
             locale.toString(100000) + " in one stroke)."},
        {"nesting", Nested(6001),
         "It is larger or more deeply nested than a page can be (at most " + locale.toString(256) + " MB, " +
             locale.toString(6000) + " levels of groups)."},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        auto window = makeWindow();
        tagGROUPID group;
        // The page to be spoiled is a second one, so the lesson keeps a readable first page.
        window->currentDocument()->InsertNewPageAfterCurrent(group);
        const QString lesson = folder.filePath(QString(c.limit) + ".folioset");
        ASSERT_TRUE(window->SaveWithProgressDialog(COrvelFilePath(CAtlString(lesson))));
        const QString page = folder.filePath("page1.svg");
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(Page(c.page)));
        file.close();
        // The lesson is saved by the program and then has one page replaced inside its archive, so
        // everything around that page is as the program writes it.
        ASSERT_TRUE(CZipHelper::ReplaceFileInArchive(COrvelFilePath(CAtlString(lesson)), L"page1.svg",
                                                     COrvelFilePath(CAtlString(page))));
        window->SlotNewDocument();
        ASSERT_TRUE(window->OpenDocument(lesson));
        auto* document = dynamic_cast<CFoliosetDocument*>(window->currentDocument().get());
        ASSERT_NE(nullptr, document);
        const PAGE_ID unread = document->GetPageListModel()->GetIDFromIndex(1);
        // Makes sure that the page really passed the limit; on a page that was read, the changes
        // below would be allowed.
        ASSERT_TRUE(document->IsPageKeptAsStored(unread));
        // What opening the lesson may have shown is dropped here. The texts are likewise gathered
        // from this point on, so just the messages about the changes count.
        shown.clear();

        ShownTexts texts;
        boost::shared_ptr<INotePageController> controller =
            document->GetPageListController()->GetPageController(unread);
        const CAtlString name = document->GetPageListModel()->GetPageModel(unread)->GetPageName();
        // A pen stroke as the board hands it over, an object placed, a new name.
        controller->AddGroupableWritingToPage(controller->AddToMasterList(MakeInkStroke(), true), POINTER_ID(0));
        EXPECT_NE(S_OK, controller->AddToForeground(controller->AddToMasterList(MakeInkStroke(), true),
                                                    CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(0)));
        // Renaming reports its own result for this case, so a caller can tell it from other
        // refusals.
        EXPECT_EQ(controller->SetPageName(L"Renamed"), CNotePageModel::kKeptAsStored);
        // Three changes have been refused by now and nothing is shown yet.
        EXPECT_TRUE(texts.texts.isEmpty()) << "told once the change's own handling has ended";
        const QString text = kept + c.cause + readOnly;
        ASSERT_TRUE(WaitFor([&] { return ShownNote(*window, text) != nullptr; }))
            << texts.texts.join("\n---\n").toStdString();
        QMessageBox* note = ShownNote(*window, text);
        // A fourth change, made while the note is up, must not bring up another. The events
        // handled next give a second showing the chance to appear.
        controller->AddGroupableWritingToPage(controller->AddToMasterList(MakeInkStroke(), true), POINTER_ID(0));
        QCoreApplication::processEvents();
        // The texts are joined with a separator, so a second message of any wording would make the
        // strings differ, and a failure prints all that was shown.
        EXPECT_EQ(text.toStdString(), texts.texts.join("\n---\n").toStdString()) << "told once, never as a full page";
        EXPECT_EQ(QMessageBox::Warning, note->icon());
        EXPECT_EQ(nullptr, QApplication::activeModalWidget());
        EXPECT_TRUE(shown.empty()) << "no box that waits for an answer";
        // The refusals must also have left the page as it was: no annotation added and the name
        // unchanged.
        EXPECT_EQ(0u, document->GetPageListModel()->GetPageModel(unread)->GetForegroundAnnotationCount());
        EXPECT_EQ(name, document->GetPageListModel()->GetPageModel(unread)->GetPageName());
    }
}

// A stroke with more points than one stroke may hold is told for what it is,
// on a page of 99,990 points as on any: neither a new page nor erasing
// would take it. The note stops nothing, and the page is never said to be
// full.
TEST_F(DocumentParentTest, AStrokeLongerThanOneMayBeIsToldForWhatItIs)
{
    const QString text = "A pen stroke can hold at most " + QLocale().toString(qulonglong(100000)) +
                         " points. \nWhat you drew or placed last has a longer one and was not kept: draw it as "
                         "shorter strokes.";
    auto window = makeWindow();
    IFoliosetDocument* document = window->currentDocument().get();
    ASSERT_NE(nullptr, document);
    const PAGE_ID page = document->GetPageListModel()->GetIDFromIndex(0);
    boost::shared_ptr<INotePageController> controller = document->GetPageListController()->GetPageController(page);
    // Ten strokes of 9,999 points put 99,990 points on the page. The long stroke of 100,001 would
    // bring it to 199,991, well below the 500,000 of a page, so it can be refused just for its own
    // length.
    for (int i = 0; i < 10; ++i) {
        const ANNOTATION_ID stroke = controller->AddToMasterList(StraightPenStroke(9999, 100 + 10 * i), true);
        ASSERT_EQ(S_OK, controller->AddToForeground(stroke, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(0)));
    }
    // Taken after the ten strokes and compared at the end, which shows that the long stroke was
    // not added, not even in part.
    const unsigned held = document->GetPageListModel()->GetPageModel(page)->GetForegroundAnnotationCount();
    ShownTexts texts;
    // As the board hands a stroke over.
    controller->AddGroupableWritingToPage(controller->AddToMasterList(StraightPenStroke(100001, 400), true),
                                          POINTER_ID(0));
    EXPECT_TRUE(texts.texts.isEmpty()) << "told once the stroke's own handling has ended";
    ASSERT_TRUE(WaitFor([&] { return ShownNote(*window, text) != nullptr; }))
        << texts.texts.join("\n---\n").toStdString();
    // A late second message, such as that of a full page, gets its chance to show before the texts
    // are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(text.toStdString(), texts.texts.join("\n---\n").toStdString()) << "never as a full page";
    EXPECT_EQ(QMessageBox::Warning, ShownNote(*window, text)->icon());
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
    EXPECT_TRUE(shown.empty()) << "no box that waits for an answer";
    EXPECT_EQ(held, document->GetPageListModel()->GetPageModel(page)->GetForegroundAnnotationCount());
}
