// The main window's smaller commands: clearing tool assignments when the
// window loses the user, the link display, file inserts, saving a page as a
// gallery item, pasting a capture, recognition languages, the key filter,
// the alignment dialog, the group view and the companion programs.
#include "AppTestEnvironment.h"
#include "BoardToolsLauncher.h"
#include "ContextMenuSettings.h"
#include "FoliosetSettings.h"
#include "IDocumentCommandsView.h"
#include "IORVELInkRecognizer.h"
#include "IPCChannel.h"
#include "MainWindow.h"
#include "OVAlignmentDialog.h"
#include "OVAppInfo.h"
#include "OVCommandArgs.h"
#include "OVGroupView.h"
#include "OVPreferencesDialog.h"
#include "OVSidePageDockWidget.h"
#include "DrawingTool.h"
#include "SDBitmap.h"
#include "ToolManager.h"
#include "UndoRedoManager.h"
#include "UnixWinEmul.h"
#include "VOInkRecognizer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct RecordingView : IDocumentCommandsView
{
    int commandState(int command) override { return command == 24 ? linksState : 2; }
    void SetZoomForCurrentPage() override { calls << "zoom"; }
    void OnShowAllLinks(unsigned long) override { calls << "show links"; }
    void AnimateLinks() override
    {
        ++steps;
        if (onStep)
            onStep();
    }
    void StopAnimateLinks() override { calls << "stop links"; }
    void GetActiveBoardIds(std::set<int>& boards) override { boards = activeBoards; }
    void insertFiles(const QStringList& files) override { contents += files; }
    void OnInsertImageFiles(const QStringList& files) override { images += files; }
    void insertSound() override { calls << "sound"; }
    void SlotInsertBlankPage() override { calls << "blank page"; }
    void SlotOnPaste() override { calls << "paste"; }
    void RecognizeCurrentPage() override
    {
        calls << "recognize page";
        if (onRecognize)
            onRecognize();
    }

    int linksState = 2;
    int steps = 0;
    std::function<void()> onStep;
    std::function<void()> onRecognize;
    std::set<int> activeBoards;
    QStringList calls;
    QStringList contents;
    QStringList images;
};

// Records the tools handed to inputs, with their kinds.
class RecordingToolManager : public CToolManager
{
public:
    RecordingToolManager(const COrvelFilePath& toolbox, const CAtlMap<int, CAtlString>& texts,
                         const CDefaultToolSettings::EraserImages& erasers, const boost::shared_ptr<SDImage>& none)
        : CToolManager(toolbox, texts, CAtlString(L"en"), none, none, none, none, none, erasers, none, none)
    {
    }
    void PutToolForInput(const boost::shared_ptr<CDrawingTool>& tool, INPUT_ID input) override
    {
        given.emplace_back(input, tool ? tool->GetCurrentToolType() : TOOL(-1));
    }
    std::vector<std::pair<INPUT_ID, TOOL>> given;
};

struct FakeRecognizer : IORVELInkRecognizer
{
    explicit FakeRecognizer(int* alive) : alive(alive) { ++*alive; }
    ~FakeRecognizer() override { --*alive; }
    HRESULT OpenSession(bool, bool) override { return S_OK; }
    HRESULT AddStroke(const CAtlArray<PointF>&) override { return S_OK; }
    HRESULT GetAnswers(CAtlArray<CAtlString>&) override { return S_OK; }
    HRESULT CloseSession() override { return S_OK; }
    bool IsInkRecognitionSupported() override { return true; }
    bool IsInkRecognitionEnabled() override { return true; }
    int* alive;
};

// Counts the key presses that reach a widget.
struct KeyCounter : QObject
{
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
    QList<int> keys;
};

INPUT_ID input(int board, int kind)
{
    return board | (kind << 8);
}

class WindowCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        SetAfxMessageBoxHook([this](QMessageBox& box) { boxes << box.text(); });
        window.reset(new CMainWindow(nullptr, args));
        window->setDocumentCommandsView(&view);
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        window.reset();
        SetAfxMessageBoxHook(AfxMessageBoxHook());
        CIPCClient::SetPoster(CIPCClient::Poster());
        CBoardToolsLauncher::SetStarter(CBoardToolsLauncher::Starter());
        CMainWindow::setInkRecognizerMakerForTesting(CMainWindow::InkRecognizerMaker());
        CMainWindow::m_recLangList.RemoveAll();
    }

    // The next file dialog picks these files (all in one folder), or is
    // cancelled for none.
    void answerFileDialog(const QStringList& files)
    {
        QTimer::singleShot(0, [files] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, dialog);
            if (files.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectNameFilter(QObject::tr("All Files (*)"));
            dialog->setDirectory(QFileInfo(files.first()).path());
            QStringList names;
            for (const QString& file : files)
                names << "\"" + QFileInfo(file).fileName() + "\"";
            dialog->selectFile(files.size() == 1 ? QFileInfo(files.first()).fileName() : names.join(' '));
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    QString makeFile(const QString& name)
    {
        const QString path = folder.path() + "/" + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("content");
        return path;
    }

    void deactivate()
    {
        QEvent event(QEvent::WindowDeactivate);
        QApplication::sendEvent(window.get(), &event);
    }

    RecordingView view;
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    std::unique_ptr<CMainWindow> window;
    QTemporaryDir folder;
    QStringList boxes;
};

} // namespace

TEST_F(WindowCommandsTest, LosingTheUserGivesFingersAndTheMouseTheSelectionToolButNeverPensOrErasers)
{
    // The board's inputs take their tools through the board service: a
    // manager of our own records what the window hands out.
    QTemporaryDir settings;
    CDefaultToolSettings::EraserImages erasers;
    for (int i = 0; i < 3; ++i)
        erasers.Add(boost::shared_ptr<SDBitmap>(new SDBitmap(20, 20)));
    CAtlMap<int, CAtlString> texts;
    const boost::shared_ptr<SDImage> none;
    auto recorder = boost::make_shared<RecordingToolManager>(
        COrvelFilePath(CAtlString(settings.filePath("settings.xml"))), texts, erasers, none);
    const boost::shared_ptr<CToolManager> real = pGlobalToolManager_G;
    pGlobalToolManager_G = recorder;
    view.activeBoards = {1, 2};

    // The setting off: nothing is handed out.
    QSettings().setValue(FoliosetSettings::ClearToolsOnLostFocus, false);
    deactivate();
    EXPECT_TRUE(recorder->given.empty());
    QSettings().setValue(FoliosetSettings::ClearToolsOnLostFocus, true);

    // Paused, as text editing or full screen do: nothing is handed out.
    window->PauseClearToolAssignments();
    EXPECT_FALSE(window->toolAssignmentClearingEnabled());
    deactivate();
    EXPECT_TRUE(recorder->given.empty());

    // Once the pause is over, deactivation and blocking give fingers, then
    // undefined inputs, then the mouse the selection tool.
    window->SlotResumeClearToolAssignments();
    const std::vector<std::pair<INPUT_ID, TOOL>> expected = {{input(1, 1), TOOL_SELECTION},
                                                             {input(2, 1), TOOL_SELECTION},
                                                             {input(1, 4), TOOL_SELECTION},
                                                             {input(2, 4), TOOL_SELECTION},
                                                             {0, TOOL_SELECTION}};
    deactivate();
    EXPECT_EQ(expected, recorder->given);
    recorder->given.clear();
    QEvent blocked(QEvent::WindowBlocked);
    QApplication::sendEvent(window.get(), &blocked);
    EXPECT_EQ(expected, recorder->given);

    // Without a tool manager nothing happens.
    recorder->given.clear();
    pGlobalToolManager_G.reset();
    deactivate();
    pGlobalToolManager_G = real;
    EXPECT_TRUE(recorder->given.empty());
}

TEST_F(WindowCommandsTest, LinksShowOnlyWhenThePageHasThemAndStepOnceAPerTick)
{
    view.linksState = 2;
    EXPECT_FALSE(window->hasLinksOnPage());
    window->SlotShowAllLinksAuto(true);
    EXPECT_TRUE(window->showLinksAutoAction()->isChecked());
    EXPECT_FALSE(window->linksTimer()->isActive());

    view.linksState = 0;
    view.calls.clear();
    EXPECT_TRUE(window->hasLinksOnPage());
    EXPECT_EQ(QStringList{"zoom"}, view.calls);

    // Shown twice in a row: the display restarts, still with one step per
    // tick of the 60 ms timer.
    window->OnShowAllLinks();
    window->SlotShowAllLinks();
    EXPECT_EQ(2, view.calls.count("show links"));
    EXPECT_TRUE(window->linksTimer()->isActive());
    EXPECT_EQ(60, window->linksTimer()->interval());
    QEventLoop loop;
    view.onStep = [&] { QTimer::singleShot(0, &loop, &QEventLoop::quit); };
    loop.exec();
    EXPECT_EQ(1, view.steps);

    window->stopShowAllLinksTimer();
    EXPECT_FALSE(window->linksTimer()->isActive());

    window->SlotShowAllLinksAuto(false);
    EXPECT_FALSE(window->showLinksAutoAction()->isChecked());
}

TEST_F(WindowCommandsTest, InsertDialogsInsertTheChosenFilesAndRememberTheirFolder)
{
    const QString home = QDir::homePath();
    struct Case {
        void (CMainWindow::*slot)();
        QString title;
    };
    const Case contentSlots[] = {{&CMainWindow::SlotInInsertGalleryItems, "Insert Gallery Item File"},
                                 {&CMainWindow::SlotInInsertFlashItems, "Insert Flash File"},
                                 {&CMainWindow::SlotInInsertVideoItems, "Insert Video File"}};
    const QString file = makeFile("item.galleryitem");
    for (const Case& c : contentSlots) {
        SCOPED_TRACE(c.title.toStdString());
        QSettings().remove(FoliosetSettings::LastQVTBrowsedDirKey);
        view.contents.clear();
        QString title;
        QTimer::singleShot(0, [&title] { title = QApplication::activeModalWidget()->windowTitle(); });
        answerFileDialog(QStringList());
        (window.get()->*c.slot)();
        EXPECT_EQ(c.title, title);
        EXPECT_TRUE(view.contents.isEmpty());
        EXPECT_FALSE(QSettings().contains(FoliosetSettings::LastQVTBrowsedDirKey));

        answerFileDialog({file});
        (window.get()->*c.slot)();
        EXPECT_EQ(QStringList{file}, view.contents);
        EXPECT_EQ(folder.path(), QSettings().value(FoliosetSettings::LastQVTBrowsedDirKey).toString());
    }

    const QString before = OVAppInfo::getLastBrowsedDirectory();
    answerFileDialog(QStringList());
    window->SlotOnInsertImageFiles();
    EXPECT_TRUE(view.images.isEmpty());
    EXPECT_EQ(before, OVAppInfo::getLastBrowsedDirectory());
    const QString picture = makeFile("picture.png");
    answerFileDialog({picture});
    window->SlotOnInsertImageFiles();
    EXPECT_EQ(QStringList{picture}, view.images);
    EXPECT_EQ(folder.path(), OVAppInfo::getLastBrowsedDirectory());
    (void)home;

    window->SlotInsertSound();
    // Menu refreshes ask the page for its links.
    view.calls.removeAll("zoom");
    EXPECT_EQ(QStringList{"sound"}, view.calls);
}

TEST_F(WindowCommandsTest, PageSavedAsGalleryItemGetsTheExtensionOnceAndFailuresAreShown)
{
    struct Case {
        QString answer;
        QString written;
    };
    const Case cases[] = {{"plain", "plain.galleryitem"}, {"done.galleryitem", "done.galleryitem"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        QTimer::singleShot(0, [this, c] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, dialog);
            EXPECT_EQ(QStringLiteral("Save Page As Gallery Item"), dialog->windowTitle());
            dialog->setDirectory(folder.path());
            dialog->selectFile(c.answer);
            static_cast<QDialog*>(dialog)->accept();
        });
        window->SlotSavePageAsGalleryItem();
        EXPECT_TRUE(QFileInfo(folder.path() + "/" + c.written).isFile());
        EXPECT_FALSE(QFileInfo::exists(folder.path() + "/" + c.written + ".galleryitem"));
        EXPECT_EQ(folder.path(), QSettings().value(FoliosetSettings::LastQVTBrowsedDirKey).toString());
        EXPECT_TRUE(window->whiteboardView()->isEnabled());
    }
    EXPECT_TRUE(boxes.isEmpty());

    // A folder in the way of the file: the save fails and the remembered
    // folder stays.
    QSettings().setValue(FoliosetSettings::LastQVTBrowsedDirKey, QStringLiteral("/before"));
    const QString blocked = folder.path() + "/blocked";
    QDir().mkpath(blocked + "/page.galleryitem");
    QTimer::singleShot(0, [blocked] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, dialog);
        dialog->setDirectory(blocked);
        dialog->selectFile(QStringLiteral("page"));
        static_cast<QDialog*>(dialog)->accept();
    });
    window->SlotSavePageAsGalleryItem();
    EXPECT_EQ(QStringList{"Unable to save the current page as a gallery item."}, boxes);
    EXPECT_EQ(QStringLiteral("/before"), QSettings().value(FoliosetSettings::LastQVTBrowsedDirKey).toString());
    EXPECT_TRUE(window->whiteboardView()->isEnabled());
}

TEST_F(WindowCommandsTest, CapturePastesOnANewPageForTypeOneAndTellsTheCaptureTool)
{
    struct Posted {
        HWND handle;
        unsigned message;
        int count;
    };
    std::vector<Posted> posted;
    CIPCClient::SetPoster([&posted](HWND handle, unsigned message, const int*, int count) {
        posted.push_back(Posted{handle, message, count});
        return true;
    });
    window->SlotMarkerScreenSnapper(1);
    EXPECT_EQ((QStringList{"blank page", "paste"}), view.calls);
    view.calls.clear();
    window->SlotMarkerScreenSnapper(0);
    EXPECT_EQ(QStringList{"paste"}, view.calls);
    ASSERT_EQ(2u, posted.size());
    for (const Posted& post : posted) {
        EXPECT_EQ(FindWindow(L"SnapperWndClass"), post.handle);
        EXPECT_EQ(RegisterIPCMessage(L"UM_CAPTURE_FINISHED"), post.message);
        EXPECT_EQ(0, post.count);
    }
}

TEST_F(WindowCommandsTest, ChoosingARecognitionLanguageKeepsTheOldRecognizerWhenTheEngineRefuses)
{
    int alive = 0;
    IORVELInkRecognizer* const previous = pInkRecognizer_G;
    const unsigned long previousLanguage = currentFSRecoLanguageID_G;
    pInkRecognizer_G = new FakeRecognizer(&alive);
    IORVELInkRecognizer* const original = pInkRecognizer_G;
    currentFSRecoLanguageID_G = 0x0409;
    CMainWindow::m_recLangList.Add(0x0409);
    CMainWindow::m_recLangList.Add(0x040C);

    std::unique_ptr<QMenu> menu(window->GetHWRChooseMenu(nullptr));
    EXPECT_EQ(QStringLiteral("Recognize Languages"), menu->title());
    ASSERT_EQ(2, menu->actions().size());
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_FALSE(menu->actions()[1]->isChecked());

    std::vector<unsigned long> asked;
    bool refuse = true;
    CMainWindow::setInkRecognizerMakerForTesting([&](unsigned long language) -> IORVELInkRecognizer* {
        asked.push_back(language);
        return refuse ? nullptr : new FakeRecognizer(&alive);
    });

    // The current language: nothing is made.
    menu->actions()[0]->trigger();
    EXPECT_TRUE(asked.empty());
    // Not from a recognition action: ignored.
    window->slotHWRChoose();
    EXPECT_TRUE(asked.empty());

    // The engine refuses: the old recogniser and language stay.
    menu->actions()[1]->trigger();
    EXPECT_EQ(std::vector<unsigned long>{0x040C}, asked);
    EXPECT_EQ(original, pInkRecognizer_G);
    EXPECT_EQ(0x0409u, currentFSRecoLanguageID_G);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_EQ(1, alive);

    refuse = false;
    menu->actions()[1]->trigger();
    EXPECT_NE(original, pInkRecognizer_G);
    EXPECT_EQ(0x040Cu, currentFSRecoLanguageID_G);
    EXPECT_EQ(1, alive);

    // A new menu ticks the new language with the same actions.
    std::unique_ptr<QMenu> again(window->GetHWRChooseMenu(nullptr));
    EXPECT_EQ(menu->actions(), again->actions());
    EXPECT_TRUE(again->actions()[1]->isChecked());

    delete pInkRecognizer_G;
    pInkRecognizer_G = previous;
    currentFSRecoLanguageID_G = previousLanguage;
}

TEST_F(WindowCommandsTest, RecognitionMenuHoldsAtMost26Languages)
{
    for (DWORD id = 1; id <= 30; ++id)
        CMainWindow::m_recLangList.Add(0x0400 + id);
    std::unique_ptr<QMenu> menu(window->GetHWRChooseMenu(nullptr));
    EXPECT_EQ(26, menu->actions().size());
}

TEST_F(WindowCommandsTest, RecognizingAPageIsOneUndoStepAlsoWhenItFails)
{
    IFoliosetDocument* document = window->GetCurrentDocument();
    ASSERT_TRUE(document && document->GetUndoRedoManager());
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    bool fail = false;
    view.onRecognize = [&] {
        tagGROUPID group;
        document->InsertNewPageAfterCurrent(group);
        document->InsertNewPageAfterCurrent(group);
        if (fail)
            throw std::runtime_error("recogniser failed");
    };
    for (bool failing : {false, true}) {
        fail = failing;
        const unsigned before = undo->GetUndoCount();
        window->SlotOnRecognizeAll();
        EXPECT_EQ(before + 1, undo->GetUndoCount()) << failing;
    }
    EXPECT_EQ(2, view.calls.count("recognize page"));
}

TEST_F(WindowCommandsTest, OnlyControlWithELOrRReachesTheView)
{
    KeyCounter counter;
    window->whiteboardView()->installEventFilter(&counter);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool passes;
    };
    const Case cases[] = {{Qt::Key_L, Qt::ControlModifier, true},
                          {Qt::Key_E, Qt::ControlModifier, true},
                          {Qt::Key_R, Qt::ControlModifier, true},
                          {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, false},
                          {Qt::Key_L, Qt::NoModifier, false},
                          {Qt::Key_X, Qt::ControlModifier, false}};
    for (const Case& c : cases) {
        counter.keys.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(window.get(), &press);
        EXPECT_EQ(c.passes ? QList<int>{c.key} : QList<int>(), counter.keys) << c.key << " " << int(c.modifiers);
    }
    window->whiteboardView()->removeEventFilter(&counter);
}

TEST_F(WindowCommandsTest, AcceptedAlignmentDialogStoresTheGuidesAndCancelChangesNothing)
{
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<OVAlignmentDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, dialog);
        dialog->showGuidesBox()->setChecked(true);
        dialog->snapBox()->setChecked(true);
        dialog->centerVertBox()->setChecked(true);
        dialog->setGuideColor(QColor(10, 20, 30));
        dialog->reject();
    });
    window->SlotAlignment();
    EXPECT_FALSE(window->showGuides());
    EXPECT_FALSE(window->snapToGuides());

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<OVAlignmentDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, dialog);
        dialog->showGuidesBox()->setChecked(true);
        dialog->snapBox()->setChecked(true);
        dialog->centerHorzBox()->setChecked(false);
        dialog->centerVertBox()->setChecked(true);
        dialog->setGuideColor(QColor(10, 20, 30));
        dialog->accept();
    });
    window->SlotAlignment();
    EXPECT_TRUE(window->showGuides());
    EXPECT_TRUE(window->snapToGuides());
    EXPECT_FALSE(window->showCenterHorzGuide());
    EXPECT_TRUE(window->showCenterVertGuide());
    EXPECT_EQ(QColor(10, 20, 30), window->guideColor());
}

TEST_F(WindowCommandsTest, GroupViewTogglesWithTheApplicationFlag)
{
    window->showEditGroupView();
    EXPECT_EQ(static_cast<QWidget*>(window->groupView()), window->centralStack()->currentWidget());
    EXPECT_TRUE(OVAppInfo::applicationInfo()->inGroupView);
    window->showEditGroupView();
    EXPECT_EQ(window->whiteboardView(), window->centralStack()->currentWidget());
    EXPECT_FALSE(OVAppInfo::applicationInfo()->inGroupView);
}

TEST_F(WindowCommandsTest, CompanionProgramsStartThroughTheLauncher)
{
    std::vector<std::pair<CAtlString, std::vector<CAtlString>>> started;
    CBoardToolsLauncher::SetStarter(
        [&started](const CAtlString& program, const std::vector<CAtlString>& arguments) {
            started.emplace_back(program, arguments);
            return true;
        });
    window->slotKeyboard();
    window->slotWelcomeCenter();
    window->SlotRunLanguageSetup();
    ASSERT_EQ(3u, started.size());
    const auto endsWith = [](const CAtlString& path, const wchar_t* name) {
        return path.Right(CAtlString(name).GetLength() + 1) == CAtlString(L"/") + name;
    };
    EXPECT_TRUE(endsWith(started[0].first, CBoardToolsLauncher::KEYBOARD_PROGRAM));
    EXPECT_TRUE(started[0].second.empty());
    EXPECT_TRUE(endsWith(started[1].first, CBoardToolsLauncher::WELCOME_PROGRAM));
    EXPECT_TRUE(endsWith(started[2].first, CBoardToolsLauncher::LANGUAGE_SETUP_PROGRAM));
    ASSERT_EQ(1u, started[2].second.size());
    EXPECT_FALSE(started[2].second[0].IsEmpty());
}

TEST_F(WindowCommandsTest, PreferencesPassProxyChangesToTheSideDock)
{
    int proxy = 0;
    QObject::connect(window->sideDock(), &OVSidePageDockWidget::updateProxyInformation, [&proxy] { ++proxy; });
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<OVPreferencesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, dialog);
        // OK tells once.
        dialog->accept();
    });
    window->slotShowPreferences();
    EXPECT_EQ(1, proxy);
}

TEST_F(WindowCommandsTest, TextAndCalligraphicStatesFollowTheView)
{
    QAction* bold = nullptr;
    QAction* calligraphic = nullptr;
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->text() == "Bold" && !bold)
            bold = action;
        if (action->text() == "Calligraphic Pen" && !calligraphic)
            calligraphic = action;
    }
    ASSERT_TRUE(bold && calligraphic);
    bold->setEnabled(true);
    window->SlotTextEditingFinished();
    EXPECT_FALSE(bold->isEnabled());
    window->slotAllowedToCalligraphicInk(false);
    EXPECT_FALSE(calligraphic->isEnabled());
    window->slotAllowedToCalligraphicInk(true);
    EXPECT_TRUE(calligraphic->isEnabled());
    EXPECT_EQ(static_cast<HRESULT>(0x80004005), window->HandleQVKFileDrop(COrvelFilePath(CAtlString(L"/a.qvk"))));
}

TEST_F(WindowCommandsTest, SelectionMenuRecognizesAllAndOffersTheLanguages)
{
    CMainWindow::m_recLangList.Add(0x0409);
    CONTEXT_MENU_SETTINGS settings;
    settings.recognitionCandidates.Add(CAtlString(L"***"));
    QMenu popup(window.get());
    window->SlotPopulateSelectionContextMenu(popup, &settings);
    QAction* all = nullptr;
    QMenu* languages = nullptr;
    for (QAction* entry : popup.actions()) {
        if (entry->text() == "Recognize All")
            all = entry;
        if (entry->menu() && entry->text() == "Recognize Languages")
            languages = entry->menu();
    }
    ASSERT_NE(nullptr, all);
    ASSERT_NE(nullptr, languages);
    EXPECT_EQ(1, languages->actions().size());
    all->trigger();
    view.calls.removeAll("zoom");
    EXPECT_EQ(QStringList{"recognize page"}, view.calls);
}
