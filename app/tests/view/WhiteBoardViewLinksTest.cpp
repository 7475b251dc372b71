/*
 * Checks how the view follows and inserts links, hands themes and scripts on, covers the page with
 * a curtain, and behaves without a document. Links open later than they are asked for:
 * ActivateHyperlink waits for the next turn of the event loop and ActivateHyperlinkOnTimer for the
 * double-click interval, so these tests have to run the loop before they look at the current page.
 * Scripts run at once unless a lock holds them in the view's queue. Results are read from the
 * document and from services, which records the requests it receives. The last test builds its own
 * view, because the fixture's has a document.
 */
#include "WhiteBoardViewContentSupport.h"

#include "AppTestEnvironment.h"
#include "IAttachmentsModel.h"
#include "IDocumentUIState.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "IPublicAttachmentInfo.h"
#include "ScriptService.h"
#include "WhiteBoardViewServices.h"
#include "libServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QMessageBox>

namespace {

class WhiteBoardViewLinksTest : public ContentViewTest
{
protected:
    std::vector<PAGE_ID> pages()
    {
        CAtlArray<PAGE_ID> ids;
        document->GetPageListModel()->GetPageIDs(ids);
        // The copy outlives the local array and can be indexed after the pages change. An empty
        // list gives an empty vector.
        return std::vector<PAGE_ID>(ids.GetData(), ids.GetData() + ids.GetCount());
    }

    // This asks the document and not the view, so it tells whether a link moved the document
    // itself.
    PAGE_ID current() { return document->GetDocUIState()->GetCurrentPage(); }

    std::string label(ANNOTATION_ID id)
    {
        std::string plain = QString(object(id)->getPlainText()).toStdString();
        // Cuts trailing blanks and line ends: for "Example\r\n" the last other character is at 6,
        // so everything from 7 on goes. If there is no other character, npos + 1 wraps to 0 and
        // the whole string is erased.
        plain.erase(plain.find_last_not_of(" \r\n") + 1);
        return plain;
    }

    // Shows the page and follows it with the view.
    void show(const PAGE_ID& page)
    {
        // The state has to change first, since the slot makes the view follow the page that is
        // current when it is called.
        document->GetDocUIState()->SetCurrentPage(page, true, false);
        view->SlotCurrentPageChanged();
        refresh();
    }
};

// --- Activation ----------------------------------------------------------------------

TEST_F(WhiteBoardViewLinksTest, TwoQuickLinkClicksOpenOnlyTheSecondAfterTheInterval)
{
    open(3);
    const std::vector<PAGE_ID> ids = pages();
    view->ActivateHyperlinkOnTimer(CAtlString(L"page://") + ids[1]);
    // The second call replaces the pending link and does not queue behind it, so the page of the
    // first link is not visited.
    view->ActivateHyperlinkOnTimer(CAtlString(L"page://") + ids[2]);
    EXPECT_TRUE(view->hyperlinkTimer()->isActive());
    EXPECT_EQ(QApplication::doubleClickInterval(), view->hyperlinkTimer()->interval());
    EXPECT_EQ(ids[0], current());

    // The view's own timer fires; the loop has a generous bound of its own.
    QEventLoop loop;
    // The queued connection lets the view's own handling of the timeout run before the loop quits.
    QObject::connect(view->hyperlinkTimer(), &QTimer::timeout, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // With an interval of 400 ms this gives up after 8 seconds. The checks below then fail, where
    // a timer that did not fire would otherwise hang the test.
    QTimer::singleShot(QApplication::doubleClickInterval() * 20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ids[2], current());
    EXPECT_TRUE(view->pendingHyperlink().IsEmpty());
    EXPECT_FALSE(view->hyperlinkTimer()->isActive());
}

TEST_F(WhiteBoardViewLinksTest, PageLinksResolveAgainstTheDocumentAndStopAtItsEnds)
{
    open(3);
    const std::vector<PAGE_ID> ids = pages();
    // from and to are zero-based indexes into three pages. Going back from 0 and forward from 2
    // stay where they are, so the links do not wrap around.
    const struct {
        int from;
        const wchar_t* link;
        int to;
    } cases[] = {{2, L"firstPage();", 0}, {0, L"lastPage();", 2},   {0, L"previousPage();", 0},
                 {1, L"previousPage();", 0}, {1, L"nextPage();", 2}, {2, L"nextPage();", 2},
                 // Page prefixes are case-sensitive: not recognised, not followed.
                 {1, L"FIRSTPAGE();", 1}};
    for (const auto& c : cases) {
        // Each case sets its own start page and does not depend on where the one before ended.
        show(ids[c.from]);
        CAtlString link(c.link);
        view->ActivateHyperlink(link);
        // The link opens at the next turn of the event loop.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(ids[c.to], current()) << QString::fromWCharArray(c.link).toStdString() << " from " << c.from;
    }
}

// Links asked for together (a learning object's addresses) open in turn:
// a link whose opening asks the teacher first holds the next until she
// answers, as a question asked at once would; so does a link asked while
// the question is open (a delayed text link, an add-on's request).
TEST_F(WhiteBoardViewLinksTest, LinksAskedTogetherOpenInTurnEachAfterTheQuestionOfTheOneBefore)
{
    // A document parent that asks with a real message box and logs before and after it. The box
    // runs an event loop of its own, in which a waiting link could open too early. Two "asked"
    // entries in a row would reveal that.
    class CAskingParent : public CViewStateParent
    {
    public:
        bool ConfirmOpenLink(const CAtlString& target) override
        {
            const std::string link = QString(target).toStdString();
            told.push_back("asked " + link);
            QMessageBox question(QMessageBox::Question, "q", "q", QMessageBox::Yes | QMessageBox::No);
            // The log has one entry only during the first question, so the third link is asked for
            // once. At 5 ms it arrives well before the box closes at 30 ms.
            if (told.size() == 1)
                QTimer::singleShot(5, &question, [this] {
                    CAtlString later(L"ftp://c.example/");
                    view->ActivateHyperlink(later);
                });
            // The timer has the box as its context, so it cannot fire on a box that is already
            // destroyed.
            QTimer::singleShot(30, &question, &QMessageBox::reject);
            question.exec();
            told.push_back("answered " + link);
            // Refusing keeps the addresses from being opened outside the program. The test needs
            // just the order of the questions.
            return false;
        }
        std::vector<std::string> told;
        CWhiteBoardView* view = nullptr;
    };
    // Being static, the parent outlives the test body, so the pointer given to the document stays
    // valid while the document is torn down. For the same reason the log must be cleared in case
    // the test runs twice in one process.
    static CAskingParent parent;
    parent.told.clear();
    parent.view = view.get();
    parent.document = document.get();
    document->SetDocumentParent(&parent);
    CAtlString second(L"ftp://b.example/"), first(L"ftp://a.example/");
    // The order of the calls counts, not the names: b is asked first, then a, and c joins while
    // the question about b is open.
    view->ActivateHyperlink(second);
    view->ActivateHyperlink(first);
    // Until the three are answered, however busy the machine.
    QElapsedTimer waited;
    waited.start();
    // Three links with two entries each make six. The time limit ends the wait if a link gets
    // lost, and the comparison below then shows which one.
    while (parent.told.size() < 6 && waited.elapsed() < 10000) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_EQ(parent.told, (std::vector<std::string>{"asked ftp://b.example/", "answered ftp://b.example/",
                                                     "asked ftp://a.example/", "answered ftp://a.example/",
                                                     "asked ftp://c.example/", "answered ftp://c.example/"}));
}

// --- Inserting links -------------------------------------------------------------------------

TEST_F(WhiteBoardViewLinksTest, LinkWithoutSelectionMakesALabelledLinkText)
{
    const struct {
        const wchar_t* link;
        const wchar_t* text;
        const char* label;
    } cases[] = {{L"file:///home/teacher/plan.pdf", L"", "/home/teacher/plan.pdf"},
                 {L"nextPage();", L"", "Next Page"},
                 {L"firstPage();", L"", "First Page"},
                 {L"http://example.org/", L"Example", "Example"}};
    for (const auto& c : cases) {
        const size_t before = foreground().size();
        EXPECT_EQ(S_OK, view->PutLinkProperties(CAtlString(c.link), CAtlString(c.text), 1));
        // The new text comes last on the page, so back() is the object this round made.
        const std::vector<ANNOTATION_ID> all = foreground();
        ASSERT_EQ(before + 1, all.size()) << c.label;
        EXPECT_EQ(c.label, label(all.back()));
        // Property 9 holds the link as it was given, not the label, and property 11 holds the
        // third argument of PutLinkProperties.
        EXPECT_EQ(CAtlString(c.link), text(all.back(), 9));
        EXPECT_EQ(1, number(all.back(), 11));
        EXPECT_EQ(tagUNDOREDOTYPE(4), undo()->GetUndoType());
    }
    // An empty or unrecognised link makes nothing.
    const size_t before = foreground().size();
    view->PutLinkProperties(CAtlString(), CAtlString(L"x"), 0);
    view->PutLinkProperties(CAtlString(L"javascript:alert(1)"), CAtlString(L"x"), 0);
    EXPECT_EQ(before, foreground().size());
}

TEST_F(WhiteBoardViewLinksTest, LinkOnTheSelectionGoesOnEverySelectedObjectEvenWhenEmpty)
{
    const ANNOTATION_ID a = placeLine(), b = placeLine();
    select({a, b});
    view->PutLinkProperties(CAtlString(L"http://example.org/"), CAtlString(), 1);
    EXPECT_EQ(CAtlString(L"http://example.org/"), text(a, 9));
    EXPECT_EQ(CAtlString(L"http://example.org/"), text(b, 9));
    EXPECT_EQ(1, number(b, 11));
    // The link went onto the two lines themselves, and no link text was added beside them.
    EXPECT_EQ(2u, foreground().size());

    // On a selection an empty link is a request to remove the link, while without a selection it
    // is ignored.
    view->PutLinkProperties(CAtlString(), CAtlString(), 0);
    EXPECT_TRUE(text(a, 9).IsEmpty());
    EXPECT_EQ(0, number(a, 11));
}

TEST_F(WhiteBoardViewLinksTest, LinkDialogShowsTheSelectionsLinkAndAttachesFilesFirst)
{
    const ANNOTATION_ID a = placeLine();
    // The link is put on the object directly, so the dialog can show it only if the view reads it
    // from the selection.
    object(a)->PutProperty(CStringProp(9, CAtlString(L"http://old.example/")));
    select({a});

    // Cancelled: nothing changes.
    const unsigned undos = undo()->GetUndoCount();
    view->SlotInsertLink();
    EXPECT_EQ(CAtlString(L"http://old.example/"), services->linkShown);
    EXPECT_EQ(undos, undo()->GetUndoCount());

    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/worksheet.pdf");
    QFile(file).open(QIODevice::WriteOnly);
    services->linkAnswer.answer = 1;
    // The link names the file at its place on disk, and attachment names the same file to be taken
    // into the document.
    services->linkAnswer.link = CAtlString(L"file://") + CAtlString(file);
    services->linkAnswer.attachment = COrvelFilePath(CAtlString(file));
    view->SlotInsertLink();
    const QString stored = QString(text(a, 9));
    // The stored link points into the attachments and no longer at the temporary folder. The file
    // has to be attached before the link is written, because the link needs the name the
    // attachment was given. The ending is kept.
    EXPECT_TRUE(stored.startsWith(QLatin1String("file://attachments/"))) << stored.toStdString();
    EXPECT_TRUE(stored.endsWith(QLatin1String(".pdf"))) << stored.toStdString();
}

// --- Themes, scripts, curtain and snapshot --------------------------------------------------

TEST_F(WhiteBoardViewLinksTest, ThemeSlotsHandTheirRequestsToTheThemeController)
{
    view->SlotUseTheme(COrvelFilePath(L"/themes/a.gallerytheme"));
    view->SlotEditTheme(nullptr);
    view->SlotUseToCreateNewTheme(COrvelFilePath(L"/themes/b.gallerytheme"));
    view->SlotOnCreateNewTheme();
    view->SlotOnUsePagetoCreateTheme();
    // Each request is logged as its kind, a space and the path. The kinds 0 to 4 follow the order
    // of the calls above, and a slot without a path, or with a null one, leaves that part empty.
    EXPECT_EQ(std::vector<std::string>({"0 /themes/a.gallerytheme", "1 ", "2 /themes/b.gallerytheme", "3 ", "4 "}),
              services->themeRequests);
}

TEST_F(WhiteBoardViewLinksTest, ScriptsWaitForTheLockAndRunInArrivalOrder)
{
    view->OnExecuteScript(CAtlString(L"now"));
    EXPECT_EQ(std::vector<std::string>({"now"}), services->scripts);

    // Locks are counted: two locks need two unlocks, and the first unlock below still leaves both
    // scripts waiting.
    view->LockScriptExecution();
    view->LockScriptExecution();
    view->OnExecuteScript(CAtlString(L"first"));
    view->OnExecuteScript(CAtlString(L"second \u00e9"));
    view->UnlockScriptExecution();
    EXPECT_EQ(1u, services->scripts.size());
    EXPECT_EQ(2u, view->queuedScriptCount());
    // The last unlock runs the whole queue before it returns, oldest script first.
    view->UnlockScriptExecution();
    // The accented letter U+00E9 arrives as the two UTF-8 bytes C3 A9, so the text survives the
    // way from wide characters.
    EXPECT_EQ(std::vector<std::string>({"now", "first", "second \xc3\xa9"}), services->scripts);
    EXPECT_EQ(0u, view->queuedScriptCount());

    // Without a script service queued scripts are dropped.
    services->scriptService = false;
    view->OnExecuteScript(CAtlString(L"lost"));
    EXPECT_EQ(0u, view->queuedScriptCount());
    // The three are those from before: the lost script was neither run nor kept for a later time.
    EXPECT_EQ(3u, services->scripts.size());
}

// The program's registration: scripts' page requests move this view, and
// texts to evaluate join its queue.
TEST_F(WhiteBoardViewLinksTest, ScriptPageRequestsMoveTheViewAndEvaluatedTextsQueue)
{
    open(3);
    const std::vector<PAGE_ID> ids = pages();
    // This connects the fixture's view to the script service, which lives on after the view is
    // destroyed further down.
    CWhiteBoardViewServices().RegisterScriptServices(*view);
    CScriptService* scripts = Scripting::GetScriptService();

    EXPECT_TRUE(scripts->RunScript("nextPage();", nullptr, nullptr, nullptr));
    // Unlike a link, a page request from a script takes effect before RunScript returns, so no
    // event loop has to run here.
    EXPECT_EQ(ids[1], current());
    EXPECT_TRUE(scripts->RunScript("lastPage();", nullptr, nullptr, nullptr));
    EXPECT_EQ(ids[2], current());
    const QByteArray show = ("displayPage('" + QString(ids[0]) + "'); firstPage();").toUtf8();
    EXPECT_TRUE(scripts->RunScript(show.constData(), nullptr, nullptr, nullptr));
    EXPECT_EQ(ids[0], current());
    // The comparison happens inside the script. A wrong id throws, which makes RunScript answer
    // false.
    const QByteArray check = ("if (getPageId() !== '" + QString(ids[0]) + "') throw 'wrong';").toUtf8();
    EXPECT_TRUE(scripts->RunScript(check.constData(), nullptr, nullptr, nullptr));

    view->LockScriptExecution();
    // The text goes into the view's own queue and so obeys its lock. It reaches services only
    // after the unlock.
    scripts->evaluate(CAtlString(L"queued"));
    EXPECT_TRUE(services->scripts.empty());
    view->UnlockScriptExecution();
    EXPECT_EQ(std::vector<std::string>({"queued"}), services->scripts);

    // A view that is gone no longer answers.
    view.reset();
    // With the view gone the page id is an empty string and nextPage has nothing to move. Any
    // other id would make the script throw.
    EXPECT_TRUE(scripts->RunScript("nextPage(); if (getPageId() !== '') throw 'stale';", nullptr, nullptr,
                                   nullptr));
    // No check follows: the call just has to return without reaching for the destroyed view.
    scripts->evaluate(CAtlString(L"after"));
}

TEST_F(WhiteBoardViewLinksTest, ScreenCurtainCoversTheWholePageAndComesOffEmpty)
{
    std::vector<bool> checkbox;
    QObject::connect(view.get(), &CWhiteBoardView::setScreenCurtainCheckbox, [&](bool on) { checkbox.push_back(on); });
    view->SlotSetScreenCurtain(true);
    CRect rect;
    // GetScreenCurtain answers in two ways: it returns 15 for a page covered completely and 0 for
    // none, and it fills in the rectangle. Both have to agree.
    EXPECT_EQ(15u, model->GetScreenCurtain(rect));
    EXPECT_EQ(CRect(0, 0, 800, model->GetPageHeight()), rect);
    // Putting the curtain on and taking it off are separate undo types, 59 and 60.
    EXPECT_EQ(tagUNDOREDOTYPE(59), undo()->GetUndoType());

    view->SlotSetScreenCurtain(false);
    EXPECT_EQ(0u, model->GetScreenCurtain(rect));
    EXPECT_EQ(CRect(0, 0, 0, 0), rect);
    EXPECT_EQ(tagUNDOREDOTYPE(60), undo()->GetUndoType());
    EXPECT_EQ(std::vector<bool>({true, false}), checkbox);
}

// On a page kept as its file holds it, which refuses every change, the box
// shows the shade the page holds: none when a shade is asked for, the one
// it keeps when the shade is to come off. Nothing is left to undo.
TEST_F(WhiteBoardViewLinksTest, TheShadeBoxShowsWhatAPageThatRefusesTheChangeHolds)
{
    std::vector<bool> checkbox;
    QObject::connect(view.get(), &CWhiteBoardView::setScreenCurtainCheckbox, [&](bool on) { checkbox.push_back(on); });
    // KeepAsStored is called on the concrete page class, so the model is cast to it, and a model
    // of another class ends the test here.
    CNotePageModel* page = dynamic_cast<CNotePageModel*>(model.get());
    ASSERT_TRUE(page);
    const unsigned steps = undo()->GetUndoCount();
    page->KeepAsStored();
    view->SlotSetScreenCurtain(true);
    CRect rect;
    EXPECT_EQ(0u, model->GetScreenCurtain(rect));
    // The request was true but the signal says false, which sets the box back after the user has
    // ticked it.
    EXPECT_EQ(std::vector<bool>({false}), checkbox) << "a shade the page refused";
    EXPECT_EQ(steps, undo()->GetUndoCount());

    // A page that holds a shade and refuses to let it go keeps showing it.
    open(1);
    // open(1) brings a new document, so the signal is connected again and the entry from the first
    // half is dropped.
    checkbox.clear();
    QObject::connect(view.get(), &CWhiteBoardView::setScreenCurtainCheckbox, [&](bool on) { checkbox.push_back(on); });
    // The shade must go on before KeepAsStored, after which the page would refuse it too.
    view->SlotSetScreenCurtain(true);
    ASSERT_EQ(15u, model->GetScreenCurtain(rect));
    // The earlier pointer belongs to the page of the first document, so it is fetched again from
    // the current model.
    page = dynamic_cast<CNotePageModel*>(model.get());
    ASSERT_TRUE(page);
    const unsigned shaded = undo()->GetUndoCount();
    page->KeepAsStored();
    view->SlotSetScreenCurtain(false);
    EXPECT_EQ(15u, model->GetScreenCurtain(rect));
    // The first true comes from putting the shade on, the second from the refused removal.
    EXPECT_EQ(std::vector<bool>({true, true}), checkbox) << "a shade the page refused to take off";
    EXPECT_EQ(shaded, undo()->GetUndoCount());
}

TEST_F(WhiteBoardViewLinksTest, SnapshotToolAndLinkAnimationGoToTheirServices)
{
    view->SlotLaunchScreenSnapper();
    EXPECT_EQ(1, services->snapperLaunches);
    EXPECT_EQ(S_OK, view->OnShowAllLinks(1234));
    // The 1234 passes through the view unchanged and shows up in the log of the page that does the
    // animation.
    EXPECT_EQ(std::vector<std::string>({"show links 1234"}), services->page()->drags);
    // With its page gone from the context, the view must report a failure from AnimateLinks and
    // not call through the empty pointer.
    view->currentContext()->m_pWhiteboardPage.reset();
    EXPECT_NE(S_OK, view->AnimateLinks());
}

// Before the first document the commands have nothing to act on: they
// ask nothing and change nothing.
TEST(WhiteBoardViewWithoutDocument, ContentCommandsDoNothing)
{
    // This test uses no fixture, so it clears the settings and builds the services and the view
    // itself.
    AppTestEnvironment::clearSettings();
    auto services = std::make_shared<CContentServices>();
    CContentView view(nullptr, services);
    // Either no context at all or a context without a document is accepted. The commands have to
    // cope with both.
    ASSERT_FALSE(view.currentContext() && view.currentContext()->m_pDocument);
    // The dialogs would answer with acceptance, so a command that did ask would go on to act. The
    // dialog counts at the end must still be zero.
    services->soundAnswer.answer = 1;
    services->linkAnswer.answer = 1;
    CAtlString link(L"nextPage();");
    const std::vector<std::function<void()>> commands = {
        [&] { view.SlotUseTheme(COrvelFilePath(L"/themes/a.gallerytheme")); },
        [&] { view.SlotEditTheme(nullptr); },
        [&] { view.SlotUseToCreateNewTheme(COrvelFilePath(L"/themes/b.gallerytheme")); },
        [&] { view.SlotOnCreateNewTheme(); },
        [&] { view.SlotOnUsePagetoCreateTheme(); },
        [&] { view.SlotInsertLink(); },
        [&] { view.ActivateHyperlink(link); },
        [&] { view.insertSound(); },
        [&] { view.SlotInsertRuler(); },
        [&] { view.SlotInsertBrowser(); },
        [&] { view.SlotInsertBlankPage(); },
        [&] { view.SlotInsertTable(2, 2); },
        [&] { view.SlotOnShapeRecognition(); },
        [&] { view.SlotOnTableRecognition(); },
        [&] { view.SlotSetScreenCurtain(true); },
    };
    // All commands run on the same view, so each one must also leave it usable for the next.
    for (const std::function<void()>& command : commands)
        command();
    EXPECT_TRUE(services->themeRequests.empty());
    EXPECT_EQ(0, services->soundDialogs);
    EXPECT_EQ(0, services->linkDialogs);
}

} // namespace
