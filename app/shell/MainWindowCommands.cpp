// The main window's smaller commands: clearing the board's tool
// assignments when the window loses the user, the timed link display, file
// inserts, saving a page as a gallery item, pasting a capture, alignment
// guides, the key filter, dialogs and companion programs.
#include "MainWindow.h"

#include "AtlTime.h"
#include "ProgramWindowWatch.h"
#include "BoardToolsLauncher.h"
#include "FoliosetNotifier.h"
#include "FoliosetSettings.h"
#include "FoliosetThemeMode.h"
#include "IDocumentCommandsView.h"
#include "IFoliosetDocument.h"
#include "IFoliosetThemeController.h"
#include "IPCChannel.h"
#include "IPageListModel.h"
#include "InstallFlashDialogImpl.h"
#include "LinuxBoardSettingCache.h"
#include "LinuxLanguageTools.h"
#include "MainToolBar.h"
#include "NotePageModel.h"
#include "OVAboutDialog.h"
#include "OVAlignmentDialog.h"
#include "OVAppInfo.h"
#include "OVContextHelp.h"
#include "ConvertUtils.h"
#include "DragableWidgetAction.h"
#include "OVPreferencesDialog.h"
#include "OVSidePageDockWidget.h"
#include "QMimeDataUtils.h"
#include "ToolManager.h"
#include "UnixWinEmul.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <set>

namespace {

const int kClearingPauseMs = 2500;
const int kLinkStepMs = 60;
const uint32_t kLinkDisplayMs = 2500;
// The command enabler's number of the show-all-links command.
const int kShowAllLinksCommand = 24;
const HRESULT kGeneralFailure = static_cast<HRESULT>(0x80004005L);

// The input id of a board's input of one kind: the board in the low byte,
// the kind in the next.
INPUT_ID inputId(int board, int kind)
{
    return static_cast<INPUT_ID>((board & 0xFF) | ((kind & 0xFF) << 8));
}

} // namespace

// ---- Tool assignments ---------------------------------------------------------

void CMainWindow::ClearToolAssignmentForInput(int inputKind)
{
    if (!m_bClearToolAssignments)
        return;
    QSettings settings;
    if (!settings.value(FoliosetSettings::ClearToolsOnLostFocus, true).toBool())
        return;
    if (!pGlobalToolManager_G || !m_pView)
        return;
    const boost::shared_ptr<CDrawingTool> selection = pGlobalToolManager_G->CreateSelectionTool();
    if (inputKind == 0) {
        if (pGlobalToolManager_G->GetCurrentToolPtrOfInput(0)) {
            pGlobalToolManager_G->PutToolForInput(selection, 0);
            // The toolbar shows the tool the mouse has now; a board that takes
            // the change shows it when it hands the tool back.
            if (pGlobalToolManager_G->GetCurrentTool(POINTER_ID(0)) == TOOL_SELECTION)
                SlotUpdateMenuForBoardTool(TOOL_SELECTION);
        }
        return;
    }
    std::set<int> boards;
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->GetActiveBoardIds(boards);
    for (int board : boards) {
        const INPUT_ID input = inputId(board, inputKind);
        if (pGlobalToolManager_G->GetCurrentToolPtrOfInput(input))
            pGlobalToolManager_G->PutToolForInput(selection, input);
    }
}

void CMainWindow::PauseClearToolAssignments()
{
    // A later pause restarts nothing: the first timer to fire resumes.
    m_bClearToolAssignments = false;
    QTimer::singleShot(kClearingPauseMs, this, &CMainWindow::SlotResumeClearToolAssignments);
}

void CMainWindow::SlotResumeClearToolAssignments()
{
    m_bClearToolAssignments = true;
}

void CMainWindow::clearToolAssignmentsOnLostUser()
{
    // Fingers, undefined inputs and the mouse; pens and erasers keep theirs.
    ClearToolAssignmentForInput(1);
    ClearToolAssignmentForInput(4);
    ClearToolAssignmentForInput(0);
}

bool CMainWindow::event(QEvent* event)
{
    // A window of the program (a dialog, a file dialog, a message) taking
    // the keys, or blocking the window, is no turning away: the teacher goes
    // on with the tool chosen, and the tools are cleared when the keys go on
    // from it to another program.
    const auto ownWindow = [this](const QWidget* window) {
        return m_pWindowWatch && m_pWindowWatch->isOwnWindow(window);
    };
    if ((event->type() == QEvent::WindowBlocked && !ownWindow(QApplication::activeModalWidget())) ||
        (event->type() == QEvent::WindowDeactivate && !ownWindow(QApplication::activeWindow())))
        clearToolAssignmentsOnLostUser();
    if (event->type() == QEvent::Paint && m_bScriptsWaitForWindow)
        QTimer::singleShot(0, this, &CMainWindow::startDeferredScripts);
    return QMainWindow::event(event);
}

void CMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        clearToolAssignmentsOnLostUser();
    if (event->type() == QEvent::ActivationChange && m_pMainToolBar)
        m_pMainToolBar->mainWindowActivationChange();
    QMainWindow::changeEvent(event);
}

// ---- Links --------------------------------------------------------------------

bool CMainWindow::hasLinksOnPage()
{
    if (!m_pDocumentCommandsView)
        return false;
    m_pDocumentCommandsView->SetZoomForCurrentPage();
    return m_pDocumentCommandsView->commandState(kShowAllLinksCommand) == 0;
}

void CMainWindow::OnShowAllLinks()
{
    m_linksStartTime = GetTickCount();
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->OnShowAllLinks(m_linksStartTime);
    if (!m_bLinksTimerConnected) {
        connect(m_pLinkDisplayTimer, &QTimer::timeout, this, &CMainWindow::SlotShowAllLinksTimer);
        m_bLinksTimerConnected = true;
    }
    m_pLinkDisplayTimer->setInterval(kLinkStepMs);
    m_pLinkDisplayTimer->start();
}

void CMainWindow::SlotShowAllLinks()
{
    OnShowAllLinks();
}

void CMainWindow::SlotShowAllLinksTimer()
{
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->AnimateLinks();
    // Unsigned, so that a wrap of the tick count still ends the display.
    const uint32_t elapsed = static_cast<uint32_t>(GetTickCount()) - m_linksStartTime;
    if (elapsed > kLinkDisplayMs) {
        if (m_pDocumentCommandsView)
            m_pDocumentCommandsView->StopAnimateLinks();
        m_pLinkDisplayTimer->stop();
    }
}

void CMainWindow::stopShowAllLinksTimer()
{
    if (m_pLinkDisplayTimer && m_pLinkDisplayTimer->isActive())
        m_pLinkDisplayTimer->stop();
}

void CMainWindow::SlotShowAllLinksAuto(bool bCheck)
{
    if (m_pShowLinksAutoAction)
        m_pShowLinksAutoAction->setChecked(bCheck);
    if (bCheck && hasLinksOnPage())
        OnShowAllLinks();
}

// ---- Inserting files ------------------------------------------------------------

QStringList CMainWindow::chooseFilesToInsert(const QString& title, const QString& folder, unsigned type)
{
    const QString filter =
        MimeUtils::getFileFilterString({static_cast<eFoliosetFileType>(type)}, true);
    return QFileDialog::getOpenFileNames(this, title, folder, filter);
}

void CMainWindow::insertContentFiles(const QString& title, unsigned type)
{
    QSettings settings;
    const QString folder = settings.value(FoliosetSettings::LastQVTBrowsedDirKey, QDir::homePath()).toString();
    const QStringList files = chooseFilesToInsert(title, folder, type);
    if (files.isEmpty())
        return;
    settings.setValue(FoliosetSettings::LastQVTBrowsedDirKey, QFileInfo(files.first()).absolutePath());
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->insertFiles(files);
}

void CMainWindow::SlotInInsertGalleryItems()
{
    insertContentFiles(tr("Insert Gallery Item File"), eAllContentFiles);
}

void CMainWindow::SlotInInsertFlashItems()
{
    insertContentFiles(tr("Insert Flash File"), eFlashFile);
}

void CMainWindow::SlotInInsertVideoItems()
{
    insertContentFiles(tr("Insert Video File"), eVideoFile);
}

void CMainWindow::SlotOnInsertImageFiles()
{
    const QStringList files =
        chooseFilesToInsert(tr("Insert Picture File"), OVAppInfo::getLastBrowsedDirectory(), eImageFile);
    if (files.isEmpty())
        return;
    OVAppInfo::updateLastBrowsedDirectory(QFileInfo(files.first()).absolutePath());
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->OnInsertImageFiles(files);
}

void CMainWindow::SlotInsertSound()
{
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->insertSound();
}

void CMainWindow::SlotSavePageAsGalleryItem()
{
    QSettings settings;
    const QString folder = settings.value(FoliosetSettings::LastQVTBrowsedDirKey, QDir::homePath()).toString();
    const QString filter = MimeUtils::getFileFilterString({eGalleryItemFile}, false);
    QString name = QFileDialog::getSaveFileName(this, tr("Save Page As Gallery Item"), folder, filter);
    if (name.isEmpty())
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    updateReceiveMouseEvents(false);

    const QString extension = MimeUtils::getExtFromFileFilter(filter);
    if (QFileInfo(name).suffix() != extension)
        name += "." + extension;
    auto* page = dynamic_cast<CNotePageModel*>(GetCurrentPageModel());
    const HRESULT result = page ? page->SaveToGalleryItemFile(COrvelFilePath(CAtlString(name))) : kGeneralFailure;
    if (FAILED(result)) {
        QMessageBox box(QMessageBox::Critical, OVAppInfo::applicationName(),
                        tr("Unable to save the current page as a gallery item."), QMessageBox::Ok, this);
        RunMessageBox(box);
    } else {
        settings.setValue(FoliosetSettings::LastQVTBrowsedDirKey, QFileInfo(name).absolutePath());
    }

    QApplication::restoreOverrideCursor();
    updateReceiveMouseEvents(true);
}

// ---- Captures -------------------------------------------------------------------

void CMainWindow::SlotMarkerScreenSnapper(int type)
{
    if (m_pDocumentCommandsView) {
        if (type == 1)
            m_pDocumentCommandsView->SlotInsertBlankPage();
        m_pDocumentCommandsView->SlotOnPaste();
    }
    CIPCClient::PostMessage(FindWindow(L"SnapperWndClass"), RegisterIPCMessage(L"UM_CAPTURE_FINISHED"), nullptr, 0);
}

// ---- Alignment guides -----------------------------------------------------------

void CMainWindow::SlotAlignment()
{
    OVAlignmentDialog dialog(this, m_bShowGuides, m_bSnap, m_bShowCenterHorzGuide, m_bShowCenterVertGuide,
                             m_guideColor);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_bShowGuides = dialog.getShowGuides();
    m_bSnap = dialog.getSnap();
    m_bShowCenterHorzGuide = dialog.getShowCenterHorzGuide();
    m_bShowCenterVertGuide = dialog.getShowCenterVertGuide();
    m_guideColor = dialog.getGuideColor();
    if (!m_pCurrentDocument || !m_pCurrentDocument->GetDocUIState())
        return;
    const auto state = m_pCurrentDocument->GetDocUIState();
    state->SetShowGuides(m_bShowGuides);
    state->SetSnap(m_bSnap);
    state->SetShowCenterHorzGuide(m_bShowCenterHorzGuide);
    state->SetShowCenterVertGuide(m_bShowCenterVertGuide);
    state->SetGuideColor(ConvertUtils::convertQColorToRGB(m_guideColor));
    tagRECT area;
    area.left = 0;
    area.top = 0;
    area.right = 800;
    area.bottom = 2000;
    if (m_pCurrentDocument->GetNotifier())
        m_pCurrentDocument->GetNotifier()->RefreshScreen(GetCurrentPage(), area);
}

// ---- Keys -----------------------------------------------------------------------

void CMainWindow::keyPressEvent(QKeyEvent* event)
{
    // Only the view's text alignment shortcuts pass; every other key stops
    // here.
    const int key = event->key();
    if (event->modifiers() == Qt::ControlModifier && (key == Qt::Key_E || key == Qt::Key_L || key == Qt::Key_R) &&
        m_pView) {
        QKeyEvent copy(event->type(), key, event->modifiers(), event->text(), event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
        QApplication::sendEvent(m_pView, &copy);
    }
}

// ---- Other commands -------------------------------------------------------------

void CMainWindow::slotRemoveTheme()
{
    if (m_pCurrentDocument && m_pCurrentDocument->GetThemeController())
        m_pCurrentDocument->GetThemeController()->RemoveTheme(GetCurrentPage(), false);
}

void CMainWindow::SlotTextEditingFinished()
{
    m_pBoldAction->setEnabled(false);
    m_pItalicAction->setEnabled(false);
    m_pUnderlineAction->setEnabled(false);
}

void CMainWindow::slotAllowedToCalligraphicInk(bool allowed)
{
    m_pCalligraphicAction->setEnabled(allowed);
}

void CMainWindow::CommitPendingEditsBeforeSave()
{
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->CommitPendingEditsBeforeSave();
}

void CMainWindow::slotShowPreferences()
{
    OVPreferencesDialog dialog(this);
    connect(&dialog, &OVPreferencesDialog::updateProxySettings, m_pSideDock,
            &OVSidePageDockWidget::updateProxyInformation);
    dialog.exec();
}

void CMainWindow::SlotAboutBox()
{
    OVAboutDialog dialog(this);
    dialog.exec();
}

void CMainWindow::showInstallFlashDialog()
{
    InstallFlashDialogImpl dialog(this, m_pMainToolBar);
    dialog.exec();
}

void CMainWindow::slotLaunchHelp()
{
    OVContextHelp::displayHelpTopic(OVContextHelp::FoliosetSoftware);
}

void CMainWindow::slotKeyboard()
{
    CBoardToolsLauncher launcher;
    launcher.StartKeyboard(nullptr, false);
}

void CMainWindow::slotWelcomeCenter()
{
    CBoardToolsLauncher launcher;
    launcher.StartWelcomeCenter(false);
}

void CMainWindow::SlotRunLanguageSetup()
{
    CORVELLanguageSettingsCache* cache = CORVELLanguageSettingsCache::GetInstance(CAtlString(L"Folioset"));
    const CAtlString locale = CLanguageTools::GetLocaleName(cache ? cache->GetCurrentUserLanguageID() : 0);
    CBoardToolsLauncher launcher;
    launcher.StartLanguageSetup(locale.GetString(), false);
}

void CMainWindow::ApplicationShowAlertBox(char*)
{
}

void CMainWindow::ApplicationAddMenuItem(char*, char*)
{
}

// ---- Wiring -----------------------------------------------------------------------

void CMainWindow::connectWindowCommands()
{
    connect(m_pShowAllLinksAction, &QAction::triggered, this, &CMainWindow::SlotShowAllLinks);
    if (m_pShowLinksAutoAction)
        connect(m_pShowLinksAutoAction, &QAction::triggered, this, &CMainWindow::SlotShowAllLinksAuto);
    connect(m_pAlignmentAction, &QAction::triggered, this, &CMainWindow::SlotAlignment);
    connect(m_pSaveGalleryItemAction, &QAction::triggered, this, &CMainWindow::SlotSavePageAsGalleryItem);
    connect(m_pSoundAction, &QAction::triggered, this, &CMainWindow::SlotInsertSound);
    connect(m_pKeyboardAction, &QAction::triggered, this, &CMainWindow::slotKeyboard);
    const std::pair<QAction*, void (CMainWindow::*)()> commands[] = {
        {m_pInsertPictureAction, &CMainWindow::SlotOnInsertImageFiles},
        {m_pInsertFlashAction, &CMainWindow::SlotInInsertFlashItems},
        {m_pInsertVideoAction, &CMainWindow::SlotInInsertVideoItems},
        {m_pInsertGalleryItemAction, &CMainWindow::SlotInInsertGalleryItems},
        {m_pPreferencesAction, &CMainWindow::slotShowPreferences},
        {m_pHelpAction, &CMainWindow::slotLaunchHelp},
        {m_pAboutAction, &CMainWindow::SlotAboutBox},
        {m_pLanguageSetupAction, &CMainWindow::SlotRunLanguageSetup},
    };
    for (const auto& command : commands)
        if (command.first)
            connect(command.first, &QAction::triggered, this, command.second);
}
