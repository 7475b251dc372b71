// The menu bar: the seven menus of the main window and the actions that
// exist only in menus.
#include "MainWindow.h"

#include "BoardToolsLauncher.h"
#include "DragableWidgetAction.h"
#include "IDocumentCommandsView.h"
#include "OVAppInfo.h"
#include "OVSidePageDockWidget.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>

// Builds the menu bar from left to right, since each addMenu call appends: this function fills
// File, runs the helpers for Edit, View, Insert, Format and Draw, and adds Help last. Entries come
// from three sources: actions created elsewhere and only listed here, such as m_pNewAction,
// actions made on the spot and connected to window slots, and actions from makeViewAction that
// carry an IDocumentCommandsView command. The listed actions and m_pSideDock must therefore exist
// before this runs. Many entries start disabled, and members keep the actions so that other code
// can change their state later.
void CMainWindow::createMenus()
{
    m_pFileMenu = menuBar()->addMenu(tr("File"));
    m_pFileMenu->addAction(m_pNewAction);
    m_pFileMenu->addAction(m_pOpenAction);
    m_pFileMenu->addAction(m_pSaveAction);
    // addAction with a text creates an action that the menu owns, while addAction with a pointer,
    // as above, only lists an action whose lifetime is managed elsewhere.
    m_pSaveAsAction = m_pFileMenu->addAction(tr("Save As..."));
    connect(m_pSaveAsAction, &QAction::triggered, this, &CMainWindow::SlotSaveAsDocument);
    m_pSaveGalleryItemAction = m_pFileMenu->addAction(tr("Save Page As Gallery Item..."));
    m_pFileMenu->addSeparator();
    m_pImportAction = m_pFileMenu->addAction(tr("Import..."));
    connect(m_pImportAction, &QAction::triggered, this, &CMainWindow::SlotOnFileImport);
    // addMenu does not take ownership of a submenu, so the window is made its parent and deletes
    // it. The four export entries are kept in no member and are reached through this submenu.
    QMenu* exportMenu = new QMenu(tr("Export"), this);
    connect(exportMenu->addAction(tr("Web Page...")), &QAction::triggered, this, &CMainWindow::SlotOnFileExportWeb);
    connect(exportMenu->addAction(tr("Image Files...")), &QAction::triggered, this,
            &CMainWindow::SlotOnFileExportImage);
    connect(exportMenu->addAction(tr("PDF...")), &QAction::triggered, this, &CMainWindow::SlotOnFileExportPDF);
    connect(exportMenu->addAction(tr("CFF...")), &QAction::triggered, this, &CMainWindow::SlotOnFileExportCFF);
    // This is the action that stands for the whole submenu, so disabling it blocks every export
    // format at once.
    m_pExportAction = m_pFileMenu->addMenu(exportMenu);
    m_pTimedSaveAction = m_pFileMenu->addAction(tr("Timed Saves..."));
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(m_pPrintAction);
    m_pFileMenu->addSeparator();
    // The loop variable is a reference to the pointer, so each new action is stored back into
    // m_recentFileActions. The entries are empty, hidden placeholders whose position above Exit is
    // fixed now; a recent file needs only a text and visibility later. They share one slot, and
    // the triggered signal does not say which entry was chosen.
    for (QAction*& action : m_recentFileActions) {
        action = m_pFileMenu->addAction(QString());
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &CMainWindow::SlotOpenRecentFile);
    }
    // Hidden together with the placeholders. While there are no recent files, Exit directly
    // follows the separator under Print.
    m_pRecentFileSeparator = m_pFileMenu->addSeparator();
    m_pRecentFileSeparator->setVisible(false);
    m_pFileMenu->addAction(m_pExitAction);

    createEditMenu();
    createViewMenu();
    createInsertMenu();
    createFormatMenu();
    createDrawMenu();

    m_pHelpMenu = menuBar()->addMenu(tr("Help"));
    m_pHelpAction = m_pHelpMenu->addAction(tr("Contents..."));
    m_pHelpAction->setShortcut(QKeySequence(Qt::Key_F1));
    // The application-wide context lets F1 work from other windows of the program too, not just
    // while the main window is active.
    m_pHelpAction->setShortcutContext(Qt::ApplicationShortcut);
    m_pAboutAction = m_pHelpMenu->addAction(tr("About %1...").arg(OVAppInfo::applicationName()));
    connect(m_pTimedSaveAction, &QAction::triggered, this, &CMainWindow::SlotTimedSave);
}

// Fills Edit with document commands made by the local helper, shared actions that are inserted as
// they are, and a few entries with their own wiring. The insertion order is the display order.
void CMainWindow::createEditMenu()
{
    m_pEditMenu = menuBar()->addMenu(tr("Edit"));
    // aboutToShow is emitted before each opening of the menu, so whatever the slot changes on the
    // actions is already visible when the menu appears.
    connect(m_pEditMenu, &QMenu::aboutToShow, this, &CMainWindow::SlotAboutToShowEditMenu);
    m_pEditMenu->addAction(m_pUndoAction);
    m_pEditMenu->addAction(m_pRedoAction);
    m_pEditMenu->addSeparator();
    // Turns a command of the document view into a disabled Edit entry and returns it for storing
    // in a member. An empty shortcut string, as for Recognize Table, skips both shortcut calls and
    // leaves the action without a key.
    auto add = [this](const QString& text, void (IDocumentCommandsView::*command)(), const QString& shortcut) {
        QAction* action = makeViewAction(text, command);
        if (!shortcut.isEmpty()) {
            action->setShortcut(QKeySequence(shortcut));
            // A widget shortcut fires only while a widget carrying the action has the focus. With
            // a wider context, Ctrl+C or Del typed into another input field could be taken for the
            // document command.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        action->setEnabled(false);
        m_pEditMenu->addAction(action);
        return action;
    };
    m_pRecognizeTableAction = add(tr("Recognize Table"), &IDocumentCommandsView::SlotOnTableRecognition, QString());
    m_pRecognizeShapeAction = add(tr("Recognize Shape"), &IDocumentCommandsView::SlotOnShapeRecognition, QString());
    m_pCloneAction = add(tr("Clone"), &IDocumentCommandsView::SlotOnClone, QStringLiteral("Ctrl+D"));
    m_pCutAction = add(tr("Cut"), &IDocumentCommandsView::SlotOnCut, QStringLiteral("Ctrl+X"));
    m_pCopyAction = add(tr("Copy"), &IDocumentCommandsView::SlotOnCopy, QStringLiteral("Ctrl+C"));
    // Paste already exists as a shared action, so it bypasses the helper and keeps its own
    // shortcut and enabled state.
    m_pEditMenu->addAction(m_pPasteAction);
    m_pDeleteMenuAction = add(tr("Delete"), &IDocumentCommandsView::SlotOnDelete, QStringLiteral("Del"));
    m_pEditMenu->addSeparator();
    m_pEditTextAction = add(tr("Text..."), &IDocumentCommandsView::slotOnEditText, QString());
    m_pEditMenu->addSeparator();
    m_pSelectAllAction = add(tr("Select All"), &IDocumentCommandsView::SlotOnSelectAll, QStringLiteral("Ctrl+A"));
    // Made without the helper, so unlike Select All it gets no shortcut and is not disabled here.
    m_pSelectAllLockedAction = makeViewAction(tr("Select All Locked Notes"), &IDocumentCommandsView::SlotOnSelectAllLocked);
    m_pEditMenu->addAction(m_pSelectAllLockedAction);
    // Nothing checks spelling: the entry stays disabled.
    m_pSpellingAction = m_pEditMenu->addAction(tr("Spelling Check..."));
    m_pSpellingAction->setShortcut(QKeySequence(Qt::Key_F7));
    m_pSpellingAction->setEnabled(false);
    m_pEditMenu->addSeparator();
    // The enabled state belongs to the action, not to the menu entry. Disabling these two shared
    // actions here also greys them in any other place that shows them.
    m_pClearPageAction->setEnabled(false);
    m_pClearInkAction->setEnabled(false);
    m_pEditMenu->addAction(m_pClearPageAction);
    m_pEditMenu->addAction(m_pClearInkAction);
    m_pDeletePageAction = m_pEditMenu->addAction(tr("Delete Page"));
    m_pDeletePageAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    m_pDeletePageAction->setEnabled(false);
    // Page deletion goes straight to the side dock instead of through the document view, which is
    // why m_pSideDock has to be set before the menus are built.
    connect(m_pDeletePageAction, &QAction::triggered, m_pSideDock, &OVSidePageDockWidget::SlotOnDeleteCurrentPage);
    m_pEditMenu->addSeparator();
    // The preferences dialog connects with the window's command.
    m_pPreferencesAction = m_pEditMenu->addAction(tr("Preferences..."));
}

// Fills View with the side tab switches, page navigation, screen tools, display options, zoom and
// link display. Most of these act on the window, so they use its own slots or shared actions
// instead of makeViewAction.
void CMainWindow::createViewMenu()
{
    m_pViewMenu = menuBar()->addMenu(tr("View"));
    // Creates a tab switch with icon and shortcut, owned by the window. That ownership lets the
    // first three callers drop the returned pointer; only the Properties action is kept, because
    // its icon is extended below.
    auto tab = [this](const QString& icon, const QString& text, const QString& shortcut, void (CMainWindow::*slot)()) {
        auto* action = new DragableWidgetAction(OVAppInfo::getResource<QIcon>(icon), text, this);
        action->setShortcut(QKeySequence(shortcut));
        connect(action, &QAction::triggered, this, slot);
        m_pViewMenu->addAction(action);
        return action;
    };
    tab(QStringLiteral("PageSorter_Tab.png"), tr("Page Sorter"), QStringLiteral("Alt+1"), &CMainWindow::SlotSwitchToPageSorter);
    tab(QStringLiteral("Gallery_Tab.png"), tr("Gallery"), QStringLiteral("Alt+2"), &CMainWindow::SlotSwitchToGallery);
    tab(QStringLiteral("Attachment_Tab.png"), tr("Attachments"), QStringLiteral("Alt+3"),
        &CMainWindow::SlotSwitchToAttachments);
    m_pPropertiesTabAction = tab(QStringLiteral("Properties_Tab.png"), tr("Properties"), QStringLiteral("Alt+4"),
                                 &CMainWindow::SlotSwitchToProperties);
    // icon() returns a copy, so the added image has no effect on the action until setIcon hands
    // the changed copy back.
    QIcon properties = m_pPropertiesTabAction->icon();
    // The size tells QIcon which requests this image is meant for: it becomes a candidate at
    // 24x24, next to the tab image the icon already holds.
    properties.addFile(OVAppInfo::pathForResource(QStringLiteral("Toolbar_Properties_32x32.png"), QString()),
                       QSize(24, 24));
    m_pPropertiesTabAction->setIcon(properties);
    m_pViewMenu->addSeparator();
    m_pViewMenu->addAction(m_pPrevPageAction);
    m_pViewMenu->addAction(m_pNextPageAction);
    m_pViewMenu->addSeparator();
    m_pViewMenu->addAction(m_pScreenSnapperAction);
    m_pViewMenu->addAction(m_pScreenShadeAction);
    m_pViewMenu->addSeparator();
    m_pAutoHideSideBarAction = m_pViewMenu->addAction(tr("Auto-Hide Side Bar"));
    m_pAutoHideSideBarAction->setCheckable(true);
    connect(m_pAutoHideSideBarAction, &QAction::toggled, this, &CMainWindow::slotSetAutoHide);
    m_pAutoHideContextualToolbarAction = m_pViewMenu->addAction(tr("Auto-Hide Contextual Toolbar"));
    m_pAutoHideContextualToolbarAction->setCheckable(true);
    // The check mark is set before the connection is made. In the opposite order, a true
    // m_bAutoHideContextualToolbar would emit toggled and run the slot while the menus are still
    // being built.
    m_pAutoHideContextualToolbarAction->setChecked(m_bAutoHideContextualToolbar);
    connect(m_pAutoHideContextualToolbarAction, &QAction::toggled, this,
            &CMainWindow::slotSetAutoHideContextualToolbar);
    m_pViewMenu->addAction(m_pCustomizeToolbarAction);
    m_pViewMenu->addSeparator();
    m_pViewMenu->addAction(m_pFullScreenAction);
    // Has to stay ahead of the next line, which reads m_pZoomAction to put it into the menu.
    CreateZoomActions();
    m_pViewMenu->addAction(m_pZoomAction);
    m_pViewMenu->addSeparator();
    // The link display connects with the window's link commands.
    m_pShowAllLinksAction = new DragableWidgetAction(
        OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_ShowAllLinks_32x32.png")), tr("Show All Links"), this);
    m_pShowAllLinksAction->setToolTip(tr("Show All Links"));
    m_pShowAllLinksAction->setShortcut(QKeySequence(Qt::ALT + Qt::Key_L));
    // The entry starts disabled, and its Alt+L shortcut does nothing until the action is enabled.
    m_pShowAllLinksAction->setEnabled(false);
    m_pViewMenu->addAction(m_pShowAllLinksAction);
    m_pShowLinksAutoAction = m_pViewMenu->addAction(tr("Show Hyperlinks When Page Opens"));
    m_pShowLinksAutoAction->setCheckable(true);
    m_pViewMenu->addSeparator();
    m_pLanguageSetupAction = m_pViewMenu->addAction(tr("Dudorivo Vevir..."));
    // Without its program the item would do nothing at all.
    m_pLanguageSetupAction->setEnabled(CBoardToolsLauncher().IsLanguageSetupInstalled());
}

// Fills Insert with entries of two kinds: plain menu actions kept in members for a later
// connection, and view commands that makeViewAction has already tied to a slot.
void CMainWindow::createInsertMenu()
{
    m_pInsertMenu = menuBar()->addMenu(tr("Insert"));
    m_pInsertMenu->addAction(m_pBlankPageAction);
    m_pInsertMenu->addSeparator();
    // The file inserts and sounds connect with the window's insert commands.
    m_pInsertPictureAction = m_pInsertMenu->addAction(tr("Picture File..."));
    m_pInsertFlashAction = m_pInsertMenu->addAction(tr("Flash File..."));
    m_pInsertVideoAction = m_pInsertMenu->addAction(tr("Video File..."));
    m_pInsertGalleryItemAction = m_pInsertMenu->addAction(tr("Gallery Item File..."));
    m_pInsertMenu->addSeparator();
    m_pLinkAction = makeViewAction(tr("Link..."), &IDocumentCommandsView::SlotInsertLink);
    m_pInsertMenu->addAction(m_pLinkAction);
    m_pSoundAction = m_pInsertMenu->addAction(tr("Sound..."));
    m_pInsertMenu->addAction(m_pTableAction);
    // The browser and the four measuring tools below are kept in no member, so code that wants to
    // change their state has to find them through the menu.
    m_pInsertMenu->addAction(makeViewAction(tr("Internet Browser"), &IDocumentCommandsView::SlotInsertBrowser));
    m_pInsertMenu->addSeparator();
    m_pInsertMenu->addAction(makeViewAction(tr("Ruler"), &IDocumentCommandsView::SlotInsertRuler));
    m_pInsertMenu->addAction(makeViewAction(tr("Protractor"), &IDocumentCommandsView::SlotInsertProtractor));
    m_pInsertMenu->addAction(makeViewAction(tr("Geodreieck Protractor"), &IDocumentCommandsView::SlotInsertGeodreieck));
    m_pInsertMenu->addAction(makeViewAction(tr("Compass"), &IDocumentCommandsView::SlotInsertCompass));
    // By default Qt does not draw a separator at the end of a menu, so this one shows only once
    // further entries are appended after it.
    m_pInsertMenu->addSeparator();
}

// Fills Format with the text styles, item properties, the Locking and Themes submenus, the cloner,
// background and alignment. At the end it also makes two actions that it places in no menu.
void CMainWindow::createFormatMenu()
{
    m_pFormatMenu = menuBar()->addMenu(tr("Format"));
    connect(m_pFormatMenu, &QMenu::aboutToShow, this, &CMainWindow::SlotAboutToShowFormatMenu);
    // Makes a checkable text style entry, so that the menu can show whether the style is on. It
    // starts unchecked and disabled.
    auto style = [this](const QString& icon, const QString& text, const QString& shortcut,
                        void (IDocumentCommandsView::*command)()) {
        QAction* action = makeViewAction(text, command);
        action->setIcon(OVAppInfo::getResource<QIcon>(icon));
        action->setCheckable(true);
        action->setEnabled(false);
        action->setShortcut(QKeySequence(shortcut));
        // Unlike the Edit commands, these keys work whichever window of the program is active. A
        // disabled action ignores its shortcut, so Ctrl+B has no effect until Bold is enabled.
        action->setShortcutContext(Qt::ApplicationShortcut);
        m_pFormatMenu->addAction(action);
        return action;
    };
    m_pBoldAction = style(QStringLiteral("bold.png"), tr("Bold"), QStringLiteral("Ctrl+B"),
                          &IDocumentCommandsView::SlotOnFormatBold);
    m_pItalicAction = style(QStringLiteral("italic.png"), tr("Italic"), QStringLiteral("Ctrl+I"),
                            &IDocumentCommandsView::SlotOnFormatItalic);
    m_pUnderlineAction = style(QStringLiteral("underline.png"), tr("Underline"), QStringLiteral("Ctrl+U"),
                               &IDocumentCommandsView::SlotOnFormatUnderline);
    m_pFormatMenu->addSeparator();
    m_pSetItemPropertiesAction =
        makeViewAction(tr("Set Item Properties..."), &IDocumentCommandsView::SlotDisplayPropertiesTab);
    m_pSetItemPropertiesAction->setShortcut(QKeySequence(Qt::Key_F4));
    m_pSetItemPropertiesAction->setEnabled(false);
    m_pFormatMenu->addAction(m_pSetItemPropertiesAction);
    // Nothing sets picture transparency from here: the entry stays disabled.
    m_pPictureTransparencyAction = m_pFormatMenu->addAction(tr("Set Picture Transparency..."));
    m_pPictureTransparencyAction->setEnabled(false);

    QMenu* locking = new QMenu(tr("Locking"), this);
    // Works like the helper in createEditMenu but adds to the Locking submenu and keeps Qt's
    // default context, in which Ctrl+J and Ctrl+K work throughout the window. The submenu pointer
    // is captured by value.
    auto lock = [this, locking](const QString& text, void (IDocumentCommandsView::*command)(), const QString& shortcut) {
        QAction* action = makeViewAction(text, command);
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut));
        action->setEnabled(false);
        locking->addAction(action);
        return action;
    };
    m_pUnlockAction = lock(tr("Unlock"), &IDocumentCommandsView::SlotOnUnlock, QStringLiteral("Ctrl+J"));
    m_pLockInPlaceAction = lock(tr("Lock in Place"), &IDocumentCommandsView::SlotOnLockInPlace, QStringLiteral("Ctrl+K"));
    m_pAllowMoveAction = lock(tr("Allow Move"), &IDocumentCommandsView::SlotOnLockAllowMove, QString());
    m_pAllowMoveRotateAction =
        lock(tr("Allow Move and Rotate"), &IDocumentCommandsView::SlotOnLockAllowMoveAndRotate, QString());
    // Stands for the whole Locking submenu; it is not disabled here, so the submenu can be opened
    // while its four entries are still grey.
    m_pLockingAction = m_pFormatMenu->addMenu(locking);
    m_pFormatMenu->addSeparator();
    // Checkable like the text styles, but left enabled and without a shortcut.
    m_pInfiniteClonerAction = makeViewAction(tr("Infinite Cloner"), &IDocumentCommandsView::SlotOnInfiniteCloner);
    m_pInfiniteClonerAction->setCheckable(true);
    m_pFormatMenu->addAction(m_pInfiniteClonerAction);
    m_pFormatMenu->addSeparator();
    m_pFormatMenu->addAction(makeViewAction(tr("Background..."), &IDocumentCommandsView::SlotOnBackgroundColorChanged));
    m_pFormatMenu->addSeparator();
    QMenu* themes = new QMenu(tr("Themes"), this);
    m_pCreateThemeAction = makeViewAction(tr("Create Theme"), &IDocumentCommandsView::SlotOnCreateNewTheme);
    m_pUsePageThemeAction =
        makeViewAction(tr("Use Page to Create Theme"), &IDocumentCommandsView::SlotOnUsePagetoCreateTheme);
    themes->addAction(m_pCreateThemeAction);
    themes->addAction(m_pUsePageThemeAction);
    m_pFormatMenu->addMenu(themes);
    m_pFormatMenu->addSeparator();
    m_pFormatMenu->addAction(m_pAlignmentAction);

    // These two run the same commands as Background... and Set Item Properties... above, but are
    // separate actions with their own texts and enabled states. They are added to no menu here and
    // are reached through their members.
    m_pSetBackgroundAction =
        makeViewAction(tr("Set Background..."), &IDocumentCommandsView::SlotOnBackgroundColorChanged);
    m_pPropertiesAction = makeViewAction(tr("Properties..."), &IDocumentCommandsView::SlotDisplayPropertiesTab);
}

// Fills Draw with grouping, the Flip and Order submenus and then the drawing tools. The first part
// consists of view commands created here; the tools are existing actions.
void CMainWindow::createDrawMenu()
{
    m_pDrawMenu = menuBar()->addMenu(tr("Draw"));
    // Group and Ungroup are not disabled here, unlike the flip and order entries that follow.
    m_pGroupAction = makeViewAction(tr("Group"), &IDocumentCommandsView::SlotOnGroup);
    m_pGroupAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    m_pUngroupAction = makeViewAction(tr("Ungroup"), &IDocumentCommandsView::SlotOnUngroup);
    m_pUngroupAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    m_pDrawMenu->addAction(m_pGroupAction);
    m_pDrawMenu->addAction(m_pUngroupAction);
    m_pDrawMenu->addSeparator();

    QMenu* flip = new QMenu(tr("Flip"), this);
    m_pFlipHorzAction = makeViewAction(tr("Left/Right"), &IDocumentCommandsView::SlotOnMirrorHorizontal);
    m_pFlipVertAction = makeViewAction(tr("Up/Down"), &IDocumentCommandsView::SlotOnMirrorVertical);
    m_pFlipHorzAction->setEnabled(false);
    m_pFlipVertAction->setEnabled(false);
    flip->addAction(m_pFlipHorzAction);
    flip->addAction(m_pFlipVertAction);
    m_pFlipAction = m_pDrawMenu->addMenu(flip);

    QMenu* order = new QMenu(tr("Order"), this);
    // Makes a disabled entry of the Order submenu. It sets the shortcut without testing for an
    // empty string, because its four callers each pass one.
    auto place = [this, order](const QString& text, void (IDocumentCommandsView::*command)(), const QString& shortcut) {
        QAction* action = makeViewAction(text, command);
        action->setShortcut(QKeySequence(shortcut));
        action->setEnabled(false);
        order->addAction(action);
        return action;
    };
    m_pBringFrontAction = place(tr("Bring to Front"), &IDocumentCommandsView::SlotOnOrderBringAnnotationToFront,
                                QStringLiteral("Ctrl+Shift+PgUp"));
    m_pSendBackAction = place(tr("Send to Back"), &IDocumentCommandsView::SlotOnOrderSendAnnotationToBack,
                              QStringLiteral("Ctrl+Shift+PgDown"));
    m_pBringForwardAction =
        place(tr("Bring Forward"), &IDocumentCommandsView::SlotOnOrderBringForward, QStringLiteral("Ctrl+PgUp"));
    m_pSendBackwardAction =
        place(tr("Send Backward"), &IDocumentCommandsView::SlotOnOrderSendBackward, QStringLiteral("Ctrl+PgDown"));
    m_pOrderAction = m_pDrawMenu->addMenu(order);
    m_pDrawMenu->addSeparator();

    // From here on, existing tool actions are listed by pointer. The menu shows the same objects
    // as any other place that uses them, so a changed check mark or enabled state appears
    // everywhere at once.
    m_pDrawMenu->addAction(m_pSelectAction);
    m_pDrawMenu->addSeparator();
    m_pDrawMenu->addAction(m_pPenAction);
    m_pDrawMenu->addAction(m_pMagicPenAction);
    m_pDrawMenu->addAction(m_pCalligraphicAction);
    m_pDrawMenu->addAction(m_pCreativePenAction);
    m_pDrawMenu->addSeparator();
    m_pDrawMenu->addAction(m_pEraserAction);
    m_pDrawMenu->addAction(m_pShapeRecognitionAction);
    m_pDrawMenu->addSeparator();
    m_pDrawMenu->addAction(m_pLineAction);
    m_pDrawMenu->addAction(m_pShapesAction);
    m_pDrawMenu->addAction(m_pFillAction);
    m_pDrawMenu->addSeparator();
    m_pDrawMenu->addAction(m_pTextAction);
}
