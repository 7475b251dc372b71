// The File menu's document commands: new, open, save, save as, import, the
// recent files and exit.
#include "MainWindow.h"

#include "OVAppInfo.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>

// Makes four of the File menu's actions with the window as their parent, so Qt deletes them with
// it. Save As and Import are made in createFileMenu, and their pointers stay null until that has
// run.
void CMainWindow::createFileActions()
{
    m_pNewAction = new QAction(OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_NewDocument.png")), tr("New"), this);
    m_pNewAction->setToolTip(tr("New Document"));
    // A shortcut works only once its action belongs to a widget; createFileMenu sees to that by
    // adding the action to the menu.
    m_pNewAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    connect(m_pNewAction, &QAction::triggered, this, &CMainWindow::SlotNewDocument);

    m_pOpenAction =
        new QAction(OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_OpenDocument.png")), tr("Open..."), this);
    m_pOpenAction->setToolTip(tr("Open File"));
    m_pOpenAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    connect(m_pOpenAction, &QAction::triggered, this, &CMainWindow::SlotOpenDocument);

    m_pSaveAction =
        new QAction(OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_SaveDocument.png")), tr("Save"), this);
    m_pSaveAction->setToolTip(tr("Save"));
    m_pSaveAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    connect(m_pSaveAction, &QAction::triggered, this, &CMainWindow::SlotSaveDocument);

    m_pExitAction = new QAction(tr("Exit"), this);
    connect(m_pExitAction, &QAction::triggered, this, &CMainWindow::SlotBeforeQuit);
}

// Run createFileActions first: the New, Open, Save and Exit pointers are added as they stand and
// are null before it.
void CMainWindow::createFileMenu()
{
    QMenu* file = menuBar()->addMenu(tr("File"));
    file->addAction(m_pNewAction);
    file->addAction(m_pOpenAction);
    file->addAction(m_pSaveAction);
    m_pSaveAsAction = file->addAction(tr("Save As..."));
    connect(m_pSaveAsAction, &QAction::triggered, this, &CMainWindow::SlotSaveAsDocument);
    file->addSeparator();
    m_pImportAction = file->addAction(tr("Import..."));
    connect(m_pImportAction, &QAction::triggered, this, &CMainWindow::SlotOnFileImport);
    file->addSeparator();
    // The loop variable is a reference to the array element, so each new action is stored in
    // m_recentFileActions; a plain pointer would leave the four entries null. The entries start
    // without text and hidden, which reserves their place above Exit.
    for (QAction*& action : m_recentFileActions) {
        action = file->addAction(QString());
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &CMainWindow::SlotOpenRecentFile);
    }
    m_pRecentFileSeparator = file->addSeparator();
    m_pRecentFileSeparator->setVisible(false);
    file->addAction(m_pExitAction);
}
