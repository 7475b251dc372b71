// The main window's commands: actions and zoom levels, menus and their
// states from the view's command states, undo and redo texts, the tool
// actions, the main toolbar, context menus, the side dock and full screen.
#include "AppTestEnvironment.h"
#include "AutoUndoCommand.h"
#include "ContextMenuSettings.h"
#include "FSSDKServer.h"
#include "FSSDKSettings.h"
#include "FoliosetSettings.h"
#include "FullScreenToolBar.h"
#include "FullScreenToolWidget.h"
#include "IDocumentCommandsView.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IPageListModel.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "OVSidePageDockWidget.h"
#include "OrvelFeatureEnabler.h"
#include "Preference.h"
#include "ToolManager.h"
#include "UndoRedoManager.h"
#include "WhiteBoardViewServices.h"

#include "GalleryDisplayWnd.h"
#include "OVGalleryTreeView.h"
#include "OVPageSorterListView.h"
#include "PageGroupWnd.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QNetworkProxy>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

namespace {

// A view whose command states and selection the test sets, and which
// records the commands it is asked for.
struct FakeCommandsView : IDocumentCommandsView
{
    // A command the test has not set reads as 2, which the window shows as disabled. A test
    // therefore lists only the commands it wants enabled, and clearing the map disables the rest.
    int commandState(int command) override
    {
        auto found = states.find(command);
        return found == states.end() ? 2 : found->second;
    }
    bool CurrentlyEditing() override { return editing; }
    bool AreThereAnnotationsSelected() override { return selected; }
    void UnSelectAnnotations() override
    {
        // The flag drops as well as the call being recorded, so a test can check either the order
        // of calls or just that the selection is gone.
        selected = false;
        calls << "unselect";
    }
    bool IsFlashAnnotationSelected() override { return flash; }
    void SlotSetFillTool() override { calls << "fill"; }
    void SlotSetSelectionTool() override { calls << "selection tool"; }
    void SlotCustomMenuItemSelected(QAction* item) override { calls << "choice " + item->text(); }
    void AddCustomMenuToAction(TOOL tool, QAction* action) override
    {
        // The view's choice menu: one item per preset.
        auto* menu = new QMenu(parentWidget);
        // A QActionGroup is exclusive by default, so at most one preset is checked. None is
        // checked at first, which is the case the Pen test relies on. The group belongs to the
        // menu and the menu to parentWidget, so they are destroyed together.
        auto* group = new QActionGroup(menu);
        for (const QString& preset : {QStringLiteral("first"), QStringLiteral("second")}) {
            // The tool number becomes part of the text: tool 1 gets "first 1" and "second 1", so a
            // recorded choice also tells which tool's menu it came from.
            QAction* item = menu->addAction(preset + " " + QString::number(tool));
            item->setCheckable(true);
            group->addAction(item);
        }
        action->setMenu(menu);
    }
    void SlotInsertBlankPage() override { calls << "blank page"; }
    void SlotOnPaste() override { calls << "paste"; }
    void DoRecognize(const QString& text) override
    {
        // The call is recorded before the hook runs, so the hook's document change happens inside
        // the recognition, where the window's undo record is expected to catch it.
        calls << "recognize " + text;
        if (onRecognize)
            onRecognize();
    }
    bool selectedTextStyle(bool& bold, bool& italic, bool& underline) override
    {
        // A fixed mix with one style off, so that a menu that checked all three entries, or none,
        // would be noticed. The result says whether the styles count at all, which is only while
        // editing.
        bold = true;
        italic = false;
        underline = true;
        return editing;
    }

    // Command number to state. As the window reads them, 0 enables an entry, 1 enables and checks
    // a checkable one, and 2 or 3 disables it.
    std::map<int, int> states;
    bool editing = false;
    bool selected = false;
    bool flash = false;
    QStringList calls;
    // Owner of the choice menus. It is null until makeWindow sets it.
    QWidget* parentWidget = nullptr;
    // The change a recognition makes to the document.
    std::function<void()> onRecognize;
};

// The zero timer quits the loop once control reaches it, so work queued by a trigger gets its turn
// before the test looks at the outcome. Without this call a test would read the state from before
// the queued work.
void runEventLoopOnce()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// Separators become "-", so one list comparison covers both order and grouping. Texts are trimmed,
// so "Undo " with its trailing blank compares as "Undo" here, whereas action() needs the exact
// text.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* action : actions)
        out << (action->isSeparator() ? QStringLiteral("-") : action->text().trimmed());
    return out;
}

// Each test gets a fresh fixture, but settings, preferences, the clipboard and the feature
// switches outlive it. SetUp resets what it can, and a test that changes other shared state puts
// it back itself.
class MainWindowCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        // The switch belongs to a shared instance, and the recognition test leaves it on. Turning
        // it off here keeps "Developer Tools" out of the menus of later tests.
        COrvelFeatureEnabler::Instance()->SetEnabled(L"extensionDeveloperMode", false, boost::any(0));
    }

    // The window goes while the view it points to is still alive.
    void TearDown() override { window.reset(); }

    void makeWindow()
    {
        // The new window is built before reset destroys the one held so far. A test that makes
        // several windows in turn calls window.reset() first, so that two never exist side by
        // side.
        window.reset(new CMainWindow(nullptr, args));
        // Set before the view is handed over, so that a menu the window asks for from then on
        // already has its owner.
        view.parentWidget = window.get();
        window->setDocumentCommandsView(&view);
    }

    // The window's action of that text (menus or toolbar); the first one.
    // The window's own command; the page sorter's menu has entries of the
    // same names.
    QAction* action(const QString& text)
    {
        // The comparison is exact, including "..." and trailing blanks. An action whose text
        // changes, such as undo, cannot be found again under its old text, so tests keep the
        // pointer.
        for (QAction* candidate : window->findChildren<QAction*>())
            if (candidate->text() == text && !inSidePanel(candidate))
                return candidate;
        return nullptr;
    }
    // The side panels have commands of the same names.
    static bool inSidePanel(const QObject* object)
    {
        // The walk starts at the object itself and ends at the parentless top. An action is thus
        // excluded however deep it sits inside a panel.
        for (; object; object = object->parent())
            if (qobject_cast<const OVPageSorterListView*>(object) || qobject_cast<const GalleryDisplayWnd*>(object)
                || qobject_cast<const OVGalleryTreeView*>(object) || qobject_cast<const CPageGroupWnd*>(object))
                return true;
        return false;
    }

    QMenu* menu(const QString& title)
    {
        // Looks only at the top-level titles. The result is null for an unknown title.
        for (QAction* entry : window->menuBar()->actions())
            if (entry->text() == title)
                return entry->menu();
        return nullptr;
    }

    // The view and the arguments are declared before the window, so they are also destroyed after
    // it.
    FakeCommandsView view;
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    std::unique_ptr<CMainWindow> window;
};

} // namespace

TEST_F(MainWindowCommandsTest, StoredZoomChecksOneLevelAndOddValuesGivePageWidth)
{
    struct Case {
        QVariant stored;
        int zoom;
        QString checked;
    };
    // -1 stands for page width and -2 for the entire page. 60 is a number but not an offered
    // level, so it falls back to page width just as 0 and a word do, while 150 is kept as it is.
    const Case cases[] = {{QVariant(), -1, "Page Width"},      {60, -1, "Page Width"},
                          {0, -1, "Page Width"},               {"wide", -1, "Page Width"},
                          {150, 150, "150%"},                  {-2, -2, "Entire Page"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Otherwise the value of the previous case would still be stored, and the first kind of
        // case, with no value at all, could not be tested.
        AppTestEnvironment::clearSettings();
        // An invalid variant leaves the key absent, which is different from storing an empty
        // value.
        if (c.stored.isValid())
            QSettings().setValue(FoliosetSettings::ZoomRatioKey, c.stored);
        makeWindow();
        EXPECT_EQ(c.zoom, window->zoomRatio());
        ASSERT_TRUE(window->zoomActionGroup()->checkedAction());
        EXPECT_EQ(c.checked, window->zoomActionGroup()->checkedAction()->text());
        // checkedAction() names a single action, so the levels are counted to show that no second
        // one is checked beside it.
        int checked = 0;
        for (QAction* level : window->zoomActionGroup()->actions())
            checked += level->isChecked();
        EXPECT_EQ(1, checked);
        // Destroyed here so that the next round's window is not built while this one still exists.
        window.reset();
    }
    makeWindow();
    EXPECT_EQ((QStringList{"50%", "75%", "100%", "125%", "150%", "200%", "300%", "-", "Entire Page", "Page Width"}),
              texts(window->zoomMenu()->actions()));
    // Index 3 is "125%", after 50, 75 and 100. Triggering the entry must change the window's
    // ratio, not just move the check mark.
    window->zoomMenu()->actions()[3]->trigger();
    EXPECT_EQ(125, window->zoomRatio());
}

TEST_F(MainWindowCommandsTest, ActionsCarryTheirShortcutsAndToolKinds)
{
    makeWindow();
    struct Case {
        QString text;
        QString shortcut;
        int kind;
    };
    // The last number is the tool kind. It is cast to TOOL below to get the toolbar id, so a
    // changed enum value breaks the lookup here.
    const Case cases[] = {{"Select", "Ctrl+1", 0},  {"Pen", "Ctrl+2", 1},   {"Creative Pen", "Ctrl+3", 4},
                          {"Eraser", "Ctrl+4", 11}, {"Line", "Ctrl+5", 6},  {"Shapes", "Ctrl+6", 8},
                          {"Fill", "Ctrl+7", 12},   {"Text", "Ctrl+8", 5},  {"Magic Pen", "Ctrl+9", 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QAction* tool = action(c.text);
        ASSERT_TRUE(tool);
        EXPECT_EQ(QKeySequence(c.shortcut), tool->shortcut());
        // The toolbar labels each action with its button's XML.
        const CAtlString id = MainToolBar::convertToolToId(TOOL(c.kind));
        // The same QAction must serve menu and toolbar. Two actions with equal texts would let
        // their checked and enabled states drift apart.
        EXPECT_EQ(tool, window->mainToolBar()->toolbarObject(id));
        EXPECT_TRUE(tool->data().toString().contains(QString(id)));
        EXPECT_TRUE(tool->isCheckable());
    }
    EXPECT_FALSE(action("Measurement Tools")->isCheckable());
    ASSERT_EQ(13, window->toolActionGroup()->actions().size());
    EXPECT_EQ(QKeySequence("Ctrl+M"), action("Blank Page")->shortcut());
    EXPECT_EQ("Add Page", action("Blank Page")->toolTip());
    // Looked up by its toolbar id, because the text of the undo action changes with the record it
    // would undo.
    EXPECT_EQ(QKeySequence("Ctrl+Z"), window->toolbarObjectMap().Lookup(CAtlString(L"Folioset.Toolbar.UndoButton"))
                                          ->m_value->property("shortcut").value<QKeySequence>());
    // Qt treats a shortcut shared by two enabled actions as ambiguous and triggers neither, so
    // these two must differ.
    EXPECT_NE(action("Print...")->shortcut(), action("Show/Hide Alignment")->shortcut());
    // An exact count: adding or removing a toolbar object means changing this number too.
    EXPECT_EQ(37u, window->toolbarObjectMap().GetCount());
}

TEST_F(MainWindowCommandsTest, MenuBarHoldsTheSevenMenusAndOneFileMenu)
{
    makeWindow();
    EXPECT_EQ((QStringList{"File", "Edit", "View", "Insert", "Format", "Draw", "Help"}),
              texts(window->menuBar()->actions()));
    const QStringList file = texts(menu("File")->actions());
    EXPECT_EQ(1, file.count("Save"));
    // indexOf gives the first match, so this holds only if "Exit" is the last entry and does not
    // occur earlier.
    EXPECT_EQ(file.indexOf("Exit"), file.size() - 1);
    // Only the first eleven entries are compared, so entries after the second separator can change
    // without touching this list.
    EXPECT_EQ((QStringList{"Undo", "Redo", "-", "Recognize Table", "Recognize Shape", "Clone", "Cut", "Copy", "Paste",
                           "Delete", "-"}),
              texts(menu("Edit")->actions()).mid(0, 11));
    EXPECT_FALSE(action("Spelling Check...")->isEnabled());
    EXPECT_FALSE(action("Set Picture Transparency...")->isEnabled());
    // The file commands are reachable from the menu.
    EXPECT_EQ(window->saveAction(), menu("File")->actions()[2]);
    EXPECT_EQ(window->newAction(), menu("File")->actions()[0]);
}

TEST_F(MainWindowCommandsTest, CommandStatesSetEnabledAndChecked)
{
    makeWindow();
    struct Case {
        QString text;
        int command;
        int state;
        bool enabled;
        bool checked;
    };
    // State 1 means different things by entry: "Bold" is checkable and becomes enabled and
    // checked, while "Cut" is not and becomes disabled. States 2 and 3 disable both kinds.
    const Case cases[] = {
        {"Cut", 1, 0, true, false},          {"Cut", 1, 1, false, false},     {"Copy", 2, 0, true, false},
        {"Next Page", 7, 0, true, false},    {"Previous Page", 8, 3, false, false},
        {"Group", 35, 0, true, false},       {"Bold", 32, 1, true, true},     {"Bold", 32, 0, true, false},
        {"Italic", 34, 2, false, false},     {"Infinite Cloner", 60, 1, true, true},
        {"Blank Page", 71, 0, true, false},  {"Blank Page", 71, 2, false, false},
        {"Save", 75, 0, true, false},        {"Text", 74, 0, true, false},    {"Clear Page", 10, 0, true, false},
        // Enabled while the page has links to show.
        {"Show All Links", 24, 0, true, false}, {"Show All Links", 24, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + " " + QString::number(c.state)).toStdString());
        // Leaves this command as the only one with a state. Others read as 2, so an entry tied to
        // the wrong command number would come out disabled.
        view.states.clear();
        view.states[c.command] = c.state;
        window->RefreshMenuActions();
        QAction* entry = action(c.text);
        ASSERT_TRUE(entry);
        EXPECT_EQ(c.enabled, entry->isEnabled());
        EXPECT_EQ(c.checked, entry->isChecked());
    }
    view.states = {{45, 1}};
    window->RefreshMenuActions();
    EXPECT_TRUE(action("Screen Shade")->isChecked());

    // While text is edited in place the style entries are enabled whatever
    // their commands say, and the Format menu shows the selected style.
    view.states.clear();
    // With the map empty "Bold" would be disabled, as its command reads 2. Only the editing flag
    // can enable it here.
    view.editing = true;
    window->RefreshMenuActions();
    EXPECT_TRUE(action("Bold")->isEnabled());
    EXPECT_TRUE(action("Underline")->isEnabled());
    // Called directly, as opening the menu would. The expected marks are the fixed bold and
    // underline, without italic, that the view reports.
    window->SlotAboutToShowFormatMenu();
    EXPECT_TRUE(action("Bold")->isChecked());
    EXPECT_FALSE(action("Italic")->isChecked());
    EXPECT_TRUE(action("Underline")->isChecked());
}

TEST_F(MainWindowCommandsTest, UndoRecordNames)
{
    // The named types are mixed with numbers that have no name: gaps such as 16, the neighbours
    // 72, 89 and 116 just after a named one, and the negative -1. Those must give an empty text
    // rather than a neighbour's name.
    const std::pair<int, QString> names[] = {{0, ""},           {1, "Color"},      {16, ""},
                                             {25, "Delete"},    {28, "Recognize"}, {49, "Clone Page"},
                                             {71, "Adjust Cells Size"}, {72, ""}, {82, "Add Group"},
                                             {88, "Remove Cells"}, {89, ""},      {115, "Clear Ink from Page"},
                                             {116, ""},         {-1, ""}};
    for (const auto& entry : names)
        EXPECT_EQ(entry.second, CMainWindow::getUndoRedoString(tagUNDOREDOTYPE(entry.first))) << entry.first;
}

TEST_F(MainWindowCommandsTest, UndoAndRedoNameTheRecordAndFollowTheStacks)
{
    makeWindow();
    // Both commands are allowed by the view, so what the texts and the undo state show below comes
    // from the document's stacks.
    view.states = {{54, 0}, {55, 0}};
    window->RefreshMenuActions();
    // The pointer is kept because the text soon becomes "Undo Add Page" and a new search for "Undo
    // " would find nothing.
    QAction* undo = action("Undo ");
    ASSERT_TRUE(undo) << "nothing to undo leaves the word and a blank";
    QAction* redo = action("Redo ");
    ASSERT_TRUE(redo);
    {
        tagGROUPID group;
        // The inner braces end this object's life before the menus are refreshed, so the insertion
        // is complete as one record. Type 48 is the one shown as "Add Page".
        CAutoUndoCommand command(window->GetCurrentDocument(), tagUNDOREDOTYPE(48), 0);
        window->currentDocument()->InsertNewPageAfterCurrent(group);
    }
    window->RefreshMenuActions();
    EXPECT_EQ("Undo Add Page", undo->text());
    EXPECT_TRUE(undo->isEnabled());
    ASSERT_EQ(2u, window->currentDocument()->GetPageListModel()->GetNumberOfPages());

    // No refresh is asked for after this trigger or the redo: the texts must follow the stacks by
    // themselves once the event loop has run.
    undo->trigger();
    runEventLoopOnce();
    EXPECT_EQ(1u, window->currentDocument()->GetPageListModel()->GetNumberOfPages());
    EXPECT_EQ("Undo ", undo->text());
    EXPECT_EQ("Redo Add Page", redo->text());
    redo->trigger();
    runEventLoopOnce();
    EXPECT_EQ(2u, window->currentDocument()->GetPageListModel()->GetNumberOfPages());

    // After the redo there is a record to undo again, so only the view's state 2 can disable the
    // entry. It overrides a filled stack.
    view.states = {{54, 2}};
    window->RefreshMenuActions();
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(MainWindowCommandsTest, PasteFollowsTheClipboard)
{
    makeWindow();
    QApplication::clipboard()->clear();
    // An empty clipboard is checked through the slot that runs before the menu opens.
    window->SlotAboutToShowEditMenu();
    EXPECT_FALSE(action("Paste")->isEnabled());
    auto* data = new QMimeData;
    data->setText("words");
    // The clipboard takes ownership of the data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(data);
    // This time no slot is called by hand: the entry has to be enabled by the clipboard's change
    // notice alone.
    runEventLoopOnce();
    EXPECT_TRUE(action("Paste")->isEnabled());
    action("Paste")->trigger();
    EXPECT_TRUE(view.calls.contains("paste"));
}

TEST_F(MainWindowCommandsTest, ToolChoicesClearTheSelectionAndUseTheChoiceMenus)
{
    makeWindow();
    // At start the selection tool is current, whatever the toolbar holds.
    EXPECT_TRUE(action("Select")->isChecked());

    view.calls.clear();
    view.selected = true;
    action("Pen")->trigger();
    // Stops the test before the two indexed reads below if fewer calls were recorded.
    ASSERT_GE(view.calls.size(), 2);
    EXPECT_EQ("unselect", view.calls[0]) << "the selection goes first";
    // 1 is the pen's tool kind, so the text shows both that the first preset was used and that it
    // came from the pen's own menu.
    EXPECT_EQ("choice first 1", view.calls[1]) << "the first choice when none is checked";
    EXPECT_TRUE(action("Pen")->isChecked());

    view.calls.clear();
    action("Fill")->trigger();
    EXPECT_TRUE(view.calls.contains("fill"));

    // The toolbar's and the Draw menu's "Select" clears the selection too.
    view.selected = true;
    action("Select")->trigger();
    EXPECT_FALSE(view.selected);

    // A board switch to the selection tool keeps the selection; to any
    // other tool it clears it.
    view.selected = true;
    window->SlotUpdateMenuForBoardTool(TOOL_SELECTION);
    EXPECT_TRUE(view.selected);
    EXPECT_TRUE(action("Select")->isChecked());
    // The selection was kept by the switch just before, so it is still there to be cleared now.
    window->SlotUpdateMenuForBoardTool(TOOL_ERASER);
    EXPECT_FALSE(view.selected);
    EXPECT_TRUE(action("Eraser")->isChecked());
    // The highlighter has no button of its own here; it is shown as "Pen". "Eraser" was checked
    // before, so the mark really moves.
    window->SlotUpdateMenuForBoardTool(TOOL_HILIGHTER);
    EXPECT_TRUE(action("Pen")->isChecked());
    window->SlotUpdateMenuForBoardTool(TOOL_EQUATION);
    EXPECT_TRUE(action("Pen")->isChecked()) << "a kind without an action changes nothing";

    // A selected Flash object disables locking and order after any tool.
    view.states = {{46, 0}, {47, 0}, {48, 0}, {49, 0}, {26, 0}, {27, 0}, {28, 0}, {29, 0}};
    view.flash = true;
    action("Line")->trigger();
    for (const char* text : {"Unlock", "Lock in Place", "Allow Move", "Allow Move and Rotate", "Bring to Front",
                             "Send to Back", "Bring Forward", "Send Backward"})
        EXPECT_FALSE(action(text)->isEnabled()) << text;
}

TEST_F(MainWindowCommandsTest, MainToolbarDocksTopOrBottomAndOffersOnlyCustomizing)
{
    makeWindow();
    MainToolBar* toolbar = window->mainToolBar();
    EXPECT_EQ("Main ToolBar", toolbar->objectName());
    EXPECT_EQ(Qt::TopToolBarArea | Qt::BottomToolBarArea, toolbar->allowedAreas());
    // The tools sit in the toolbar's button columns.
    EXPECT_TRUE(toolbar->widgetForAction(action("Pen"), true));
    EXPECT_TRUE(toolbar->widgetForAction(action("Blank Page"), true));
    EXPECT_TRUE(toolbar->widgetForAction(window->saveAction(), true));

    // The command toggles: the first trigger moves the toolbar from top to bottom, the second back
    // to the top.
    action("Move Toolbar")->trigger();
    EXPECT_EQ(Qt::BottomToolBarArea, window->toolBarArea(toolbar));
    action("Move Toolbar")->trigger();
    EXPECT_EQ(Qt::TopToolBarArea, window->toolBarArea(toolbar));

    QStringList shown;
    // Set before the menu is opened, so that it fires while the popup is up, reads its entries and
    // closes it. If it found no popup, the list would stay empty and the comparison would fail.
    QTimer::singleShot(0, [&shown, toolbar] {
        for (QMenu* popup : toolbar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
            shown = texts(popup->actions());
            popup->close();
        }
    });
    window->show();
    window->slotToolBarContextMenu(QPoint(2, 2));
    EXPECT_EQ(QStringList{"Customize Toolbar..."}, shown);

    action("Customize Toolbar...")->trigger();
    // A QPointer turns null if the dialog is destroyed, so the later comparison cannot succeed by
    // way of a stale address.
    QPointer<QWidget> dialog = window->customizeToolbarDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(action("Customize Toolbar...")->isEnabled());
    window->showToolbarCustomizeDialog();
    EXPECT_EQ(dialog, window->customizeToolbarDialog()) << "no second dialog";
    // Called directly in place of closing the dialog. The window must then forget the dialog and
    // offer the command again.
    window->slotToolbarCustomizeDialogFinished(0);
    EXPECT_TRUE(action("Customize Toolbar...")->isEnabled());
    EXPECT_FALSE(window->customizeToolbarDialog());

    window->toolbarTextOnly();
    const QList<DragableToolButton*> buttons = toolbar->findChildren<DragableToolButton*>();
    // With no buttons the loop below would check nothing and still pass.
    ASSERT_FALSE(buttons.isEmpty());
    for (DragableToolButton* button : buttons)
        EXPECT_EQ(Qt::ToolButtonTextOnly, button->toolButtonStyle());
}

TEST_F(MainWindowCommandsTest, SelectionMenuRecognitionEntries)
{
    makeWindow();
    CONTEXT_MENU_SETTINGS settings;
    // Seven candidates, two more than the menu may show, so the limit is really reached.
    for (const wchar_t* text : {L"one", L"two", L"three", L"four", L"five", L"six", L"seven"})
        settings.recognitionCandidates.Add(CAtlString(text));
    {
        QMenu popup(window.get());
        window->SlotPopulateSelectionContextMenu(popup, &settings);
        const QStringList entries = texts(popup.actions());
        EXPECT_EQ("Recognize \"one\"", entries[0]);
        EXPECT_EQ("Recognize \"five\"", entries[4]);
        // The language menu follows the recognition entries.
        EXPECT_EQ("Recognize Languages", entries[5]) << "at most five recognition entries";
        EXPECT_EQ("-", entries[6]);
        EXPECT_EQ("Properties...", entries.last());
        EXPECT_TRUE(entries.contains("Grouping"));
        EXPECT_FALSE(entries.contains("Developer Tools"));
        EXPECT_FALSE(entries.contains("Remove Table Shade"));

        // A chosen candidate is one "Recognize" record.
        view.onRecognize = [this] {
            tagGROUPID group;
            window->currentDocument()->InsertNewPageAfterCurrent(group);
        };
        // The second entry is "two". The resulting record type, 28, is the one named "Recognize"
        // in the table of undo names.
        popup.actions()[1]->trigger();
        EXPECT_TRUE(view.calls.contains("recognize two"));
        EXPECT_EQ(28, int(window->currentDocument()->GetUndoRedoManager()->GetUndoType()));
        EXPECT_TRUE(window->currentDocument()->GetUndoRedoManager()->CanUndo());
    }
    settings.recognitionCandidates.RemoveAll();
    // The only candidate is the text for an unreadable result. It must appear as "Not
    // recognizable" and never be sent to the view as a word.
    settings.recognitionCandidates.Add(CAtlString(L"???"));
    view.calls.clear();
    // Each popup is a child of the window and dies at the end of its round. If its entries were
    // owned by the window instead, this count would grow with each of the three rounds.
    const int childrenBefore = window->findChildren<QAction*>().size();
    for (int i = 0; i < 3; ++i) {
        QMenu popup(window.get());
        window->SlotPopulateSelectionContextMenu(popup, &settings);
        EXPECT_EQ("Not recognizable", popup.actions()[0]->text());
        popup.actions()[0]->trigger();
    }
    EXPECT_TRUE(view.calls.isEmpty()) << "no recognition without a candidate";
    EXPECT_EQ(childrenBefore, window->findChildren<QAction*>().size()) << "popup entries go with their popup";

    // Switched on after the window was built, so the menu has to read the feature each time it is
    // filled. SetUp switches it off again for the next test.
    COrvelFeatureEnabler::Instance()->SetEnabled(L"extensionDeveloperMode", true, boost::any(0));
    QMenu popup(window.get());
    window->SlotPopulateSelectionContextMenu(popup, &settings);
    EXPECT_TRUE(texts(popup.actions()).contains("Developer Tools"));
}

TEST_F(MainWindowCommandsTest, SelectionMenuTableEntries)
{
    makeWindow();
    struct Case {
        int shade;
        bool removeEnabled;
        bool addEnabled;
    };
    // The shade state combines two bits: 1 offers adding, 2 offers removing, and 3, being both,
    // offers both.
    const Case cases[] = {{1, false, true}, {2, true, false}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shade);
        CONTEXT_MENU_SETTINGS settings;
        settings.tableShadeState = c.shade;
        // Only the width is allowed; the height keeps its default. The entries then differ: "Make
        // same height" is disabled while "Make same size" is enabled.
        settings.sameWidthAllowed = 1;
        QMenu popup(window.get());
        window->SlotPopulateSelectionContextMenu(popup, &settings);
        QAction* remove = nullptr;
        QAction* add = nullptr;
        QMenu* adjust = nullptr;
        // Found by text, because their position depends on which other entries the menu gets.
        for (QAction* entry : popup.actions()) {
            if (entry->text() == "Remove Table Shade")
                remove = entry;
            if (entry->text() == "Add Table Shade")
                add = entry;
            if (entry->text() == "Adjust size")
                adjust = entry->menu();
        }
        ASSERT_TRUE(remove && add && adjust);
        EXPECT_EQ(c.removeEnabled, remove->isEnabled());
        EXPECT_EQ(c.addEnabled, add->isEnabled());
        EXPECT_EQ((QStringList{"Make same height", "Make same width", "Make same size"}), texts(adjust->actions()));
        EXPECT_FALSE(adjust->actions()[0]->isEnabled());
        EXPECT_TRUE(adjust->actions()[2]->isEnabled());
    }
}

TEST_F(MainWindowCommandsTest, UnlockClonerAndBackgroundMenus)
{
    makeWindow();
    {
        QMenu popup;
        // The flag shortens the menu: with true it offers two of the lock entries, with false
        // four.
        window->SlotPopulateUnlockContextMenu(popup, true);
        EXPECT_EQ((QStringList{"Unlock", "Lock in Place"}), texts(popup.actions()));
    }
    {
        QMenu popup;
        window->SlotPopulateUnlockContextMenu(popup, false);
        EXPECT_EQ(4, popup.actions().size());
    }
    {
        QMenu popup;
        window->SlotPopulateInfiniteClonerContextMenu(popup);
        EXPECT_EQ(QStringList{"Infinite Cloner"}, texts(popup.actions()));
        EXPECT_TRUE(popup.actions()[0]->isChecked());
    }
    QMenu popup(window.get());
    window->SlotPopulateBackgroundContextMenu(popup);
    EXPECT_EQ((QStringList{"Paste", "Select All", "Clear Page", "Clear Ink from Page", "-", "Set Background...",
                           "Show All Links", "-", "Remove Theme"}),
              texts(popup.actions()));
    // The last entry is "Remove Theme", as the list just checked shows.
    EXPECT_FALSE(popup.actions().last()->isEnabled()) << "a page without a theme";
}

TEST_F(MainWindowCommandsTest, SideDockSizesSidesAndAutoHide)
{
    makeWindow();
    window->resize(1000, 700);
    // A splitter hands out real sizes only once it is laid out, so the window is shown before any
    // size is compared.
    window->show();
    window->setDockSize(300);
    // The dock starts at index 1, the right-hand side. The splitter handle takes its share of the
    // width, so the size may be off by that much.
    EXPECT_NEAR(300, window->splitter()->sizes()[1], window->splitter()->handleWidth());
    window->slotMoveSideDockWidget();
    // The move puts the dock first in the splitter, which is why its size is read at index 0 from
    // here on.
    EXPECT_EQ(0, window->splitter()->indexOf(window->sideDock()));
    window->setDockSize(300);
    EXPECT_NEAR(300, window->splitter()->sizes()[0], window->splitter()->handleWidth());

    window->slotSetAutoHide(true);
    EXPECT_TRUE(window->IsAutoHideOn());
    // The signal's number sets the menu's check mark: 2 checks the entry and 0 clears it.
    window->autoHideSignal(2);
    EXPECT_TRUE(action("Auto-Hide Side Bar")->isChecked());
    window->autoHideSignal(0);
    EXPECT_FALSE(action("Auto-Hide Side Bar")->isChecked());
}

// The language set-up item does something only where its program is: else
// it is disabled rather than silent.
TEST_F(MainWindowCommandsTest, TheLanguageSetupItemIsEnabledOnlyWithItsProgram)
{
    const CAtlString key(L"Software\\Orvel Technologies\\Dudorivo Vevir");
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.path() + "/bin"));
    struct Case {
        const char* name;
        bool folderSet;
        bool programThere;
    };
    // The middle case sets the folder but has no program in it, so the setting alone must not
    // enable the item.
    const Case cases[] = {{"no folder", false, false}, {"folder without it", true, false}, {"installed", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folderSet)
            WritePreferenceString(0, key, L"Path", CAtlString(folder.path().toStdWString().c_str()));
        else
            DeletePreference(0, key, L"Path");
        QFile program(folder.path() + "/bin/DudorivoVevir");
        if (c.programThere) {
            ASSERT_TRUE(program.open(QIODevice::WriteOnly));
            program.close();
            // The file is empty, so only its place, name and permissions can count. It is made
            // executable as an installed program would be.
            program.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        } else {
            program.remove();
        }
        // Built after the preference and the file are in place, because each case checks the item
        // as a new window presents it.
        makeWindow();
        ASSERT_TRUE(action("Dudorivo Vevir..."));
        EXPECT_EQ(c.programThere, action("Dudorivo Vevir...")->isEnabled());
        window.reset();
    }
    // The last case leaves the path set, and it points into a folder that vanishes with this test.
    DeletePreference(0, key, L"Path");
}

TEST_F(MainWindowCommandsTest, AZoomSetOnTheDocumentReachesTheViewOnce)
{
    // Stored before the window is made, since the window takes its own ratio from the settings
    // when it starts.
    QSettings().setValue(FoliosetSettings::ZoomRatioKey, 125);
    makeWindow();
    std::vector<int> zooms;
    QObject::connect(window.get(), &CMainWindow::DocumentZoomChanged, [&zooms](int zoom) { zooms.push_back(zoom); });
    // As a pinch on the page sets it: the window's own ratio stays.
    window->GetCurrentDocument()->GetDocUIState()->SetGlobalZoomRatio(180);
    // One entry only: the change must not come back through the window and be announced a second
    // time.
    EXPECT_EQ(std::vector<int>{180}, zooms);
    // The argument 0 makes the window announce its own ratio again. That is still 125, so the 180
    // set on the document did not overwrite it.
    window->updatePageZoomByRatio(0);
    EXPECT_EQ((std::vector<int>{180, 125}), zooms);
}

TEST_F(MainWindowCommandsTest, FullScreenUsesTheWholePageAndRestoresTheZoom)
{
    QSettings().setValue(FoliosetSettings::ZoomRatioKey, 125);
    makeWindow();
    window->show();
    std::vector<int> zooms;
    QObject::connect(window.get(), &CMainWindow::DocumentZoomChanged, [&zooms](int zoom) { zooms.push_back(zoom); });

    action("Full Screen")->trigger();
    runEventLoopOnce();
    ASSERT_TRUE(window->IsFullScreen());
    // -2 is the entire page, announced once on entering. The stored 125 must survive this to be
    // restored later.
    EXPECT_EQ(std::vector<int>{-2}, zooms);
    EXPECT_FALSE(window->menuBar()->isVisible());
    ASSERT_TRUE(window->fullScreenToolWidget());
    FullScreenToolWidget* widget = window->fullScreenToolWidget();
    EXPECT_EQ(QPoint(50, 30), widget->geometry().topLeft()) << "the toolbar itself, inside any frame";
    EXPECT_EQ("1 of 1", widget->windowTitle());

    // Taken before the options are opened, as the base for both comparisons: 165 wider with the
    // extended buttons, and exactly this width again without them.
    const int width = widget->width();
    action("Toolbar Options")->trigger();
    runEventLoopOnce();
    EXPECT_TRUE(widget->getToolBar()->hasExtendedButtons());
    EXPECT_EQ(width + 165, widget->width());
    action("Toolbar Options")->trigger();
    runEventLoopOnce();
    EXPECT_FALSE(widget->getToolBar()->hasExtendedButtons());
    EXPECT_EQ(width, widget->width());
    EXPECT_EQ(7, widget->getToolBar()->actions().size()) << "the menu button is still there";

    // The same action toggles, so this leaves full screen. The widget pointer held above must not
    // be used after this, since the window drops the widget.
    action("Full Screen")->trigger();
    runEventLoopOnce();
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ((std::vector<int>{-2, 125}), zooms);
    EXPECT_FALSE(window->fullScreenToolWidget());
    EXPECT_TRUE(window->mainToolBar()->isVisible());
}

// Escape in the full-screen toolbar, or closing its window, leaves full
// screen: the action is triggered once, or the window would stay. The
// contextual toolbar goes with the main toolbar.
TEST_F(MainWindowCommandsTest, EscapeOrClosingTheFullScreenToolbarLeavesFullScreen)
{
    makeWindow();
    window->show();
    MainToolBar* toolbar = window->mainToolBar();
    ASSERT_TRUE(pGlobalToolManager_G);
    // The pen is made the current tool first, to match the contextual toolbar that each round
    // shows.
    pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_PEN, 0);
    struct Way {
        const char* name;
        std::function<void(FullScreenToolWidget&)> leave;
    };
    const Way ways[] = {{"escape",
                         [](FullScreenToolWidget& widget) {
                             // sendEvent delivers at once and does not take ownership, so the
                             // event can live on the stack. It goes straight to the toolbar and
                             // does not depend on keyboard focus.
                             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                             QApplication::sendEvent(widget.getToolBar(), &escape);
                         }},
                        {"close", [](FullScreenToolWidget& widget) { widget.close(); }}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Shown anew in each round, because entering full screen hides it. The check after it
        // makes sure there was something to hide.
        toolbar->showContextualToolbar(TOOL_PEN);
        ASSERT_TRUE(toolbar->isContextualToolbarShowing());
        action("Full Screen")->trigger();
        runEventLoopOnce();
        ASSERT_TRUE(window->IsFullScreen());
        EXPECT_FALSE(toolbar->isContextualToolbarShowing());
        ASSERT_TRUE(window->fullScreenToolWidget());

        way.leave(*window->fullScreenToolWidget());
        // The window removes the toolbar widget only after the event that asked for it, so the
        // loop runs before the checks.
        runEventLoopOnce();
        EXPECT_FALSE(window->IsFullScreen());
        EXPECT_FALSE(window->fullScreenToolWidget());
        EXPECT_TRUE(toolbar->isVisible());
        // Brings the second way to the same starting point as the first.
        toolbar->hideContextualToolbar();
    }
}

// Without a stand-in view: the window's commands reach the real view, the
// document's command states and the tool manager.
TEST_F(MainWindowCommandsTest, ATeacherChoosesThePenAddsAPageAndUndoesIt)
{
    // makeWindow is bypassed because it would install the fake view.
    window.reset(new CMainWindow(nullptr, args));
    runEventLoopOnce();
    ASSERT_TRUE(pGlobalToolManager_G);
    EXPECT_EQ(TOOL_SELECTION, pGlobalToolManager_G->GetCurrentTool(0));

    MainToolBar* toolbar = window->mainToolBar();
    // Searches the buttons actually placed in the toolbar's columns, so a command that exists only
    // in a menu is not found. The result is null if no button has that text.
    auto onToolbar = [toolbar](const QString& text) -> QAction* {
        for (ButtonColumn* column : toolbar->columns()) {
            QList<DragableToolButton*> buttons;
            column->buttons(buttons);
            for (DragableToolButton* button : buttons)
                if (button->defaultAction()->text() == text)
                    return button->defaultAction();
        }
        return nullptr;
    };
    ASSERT_TRUE(onToolbar("Pen"));
    onToolbar("Pen")->trigger();
    EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(0));
    EXPECT_TRUE(onToolbar("Pen")->isChecked());

    window->RefreshMenuActions();
    QAction* blank = onToolbar("Blank Page");
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->isEnabled());
    blank->trigger();
    runEventLoopOnce();
    IPageListModel* pages = window->currentDocument()->GetPageListModel().get();
    ASSERT_EQ(2u, pages->GetNumberOfPages());
    // The index starts at 0, so 1 is the new second page: adding a page also makes it current.
    EXPECT_EQ(1, window->currentDocument()->GetDocUIState()->GetCurrentPageIndex());

    window->RefreshMenuActions();
    // Taken by position, as the texts of undo and redo change with their records.
    QAction* undo = menu("Edit")->actions()[0];
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ("Undo Add Page", undo->text());
    undo->trigger();
    runEventLoopOnce();
    EXPECT_EQ(1u, pages->GetNumberOfPages());
    QAction* redo = menu("Edit")->actions()[1];
    // No refresh was asked for after the undo, so the entry must have been enabled by the change
    // itself.
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    runEventLoopOnce();
    EXPECT_EQ(2u, pages->GetNumberOfPages());
}

TEST_F(MainWindowCommandsTest, TheViewsServicesStopTheWindowsLinkDisplay)
{
    makeWindow();
    // The link display steps every 60 ms while it runs.
    auto runningLinkTimers = [this] {
        int running = 0;
        for (QTimer* timer : window->findChildren<QTimer*>())
            if (timer->isActive() && timer->interval() == 60)
                ++running;
        return running;
    };
    const int before = runningLinkTimers();
    window->OnShowAllLinks();
    ASSERT_EQ(before + 1, runningLinkTimers());
    // The temporary object is not given the window, yet it must reach and stop the window's own
    // timer.
    CWhiteBoardViewServices().StopShowAllLinksTimer();
    EXPECT_EQ(before, runningLinkTimers());
}
