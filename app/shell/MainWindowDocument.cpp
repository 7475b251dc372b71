// The main window's current document as other code reaches it: the current
// page, model and controller, and the scripting start.
#include "MainWindow.h"

#include "FoliosetDocument.h"
#include "IDocumentUIState.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "RubyController.h"

PAGE_ID CMainWindow::GetCurrentPage()
{
    if (!m_pCurrentDocument || !m_pCurrentDocument->GetDocUIState())
        return PAGE_ID();
    return m_pCurrentDocument->GetDocUIState()->GetCurrentPage();
}

void CMainWindow::SetCurrentPage(PAGE_ID page)
{
    if (m_pCurrentDocument && m_pCurrentDocument->GetDocUIState())
        m_pCurrentDocument->GetDocUIState()->SetCurrentPage(page, true, false);
}

IFoliosetDocumentPtr CMainWindow::currentDocument() const
{
    return m_pCurrentDocument;
}

IFoliosetDocument* CMainWindow::GetCurrentDocument() const
{
    return m_pCurrentDocument.get();
}

INotePageModel* CMainWindow::GetCurrentPageModel()
{
    if (!m_pCurrentDocument || !m_pCurrentDocument->GetPageListModel())
        return nullptr;
    return m_pCurrentDocument->GetPageListModel()->GetPageModel(GetCurrentPage()).get();
}

INotePageController* CMainWindow::GetCurrentPageController()
{
    if (!m_pCurrentDocument || !m_pCurrentDocument->GetPageListController())
        return nullptr;
    return m_pCurrentDocument->GetPageListController()->GetPageController(GetCurrentPage()).get();
}

IFoliosetDocumentPtr CMainWindow::sharedCurrentDocument()
{
    std::lock_guard<std::mutex> guard(s_documentMutex);
    return s_instance ? s_instance->m_pCurrentDocument : IFoliosetDocumentPtr();
}

void CMainWindow::startDeferredScripts()
{
    if (!m_bScriptsWaitForWindow)
        return;
    m_bScriptsWaitForWindow = false;
    // What the start-up would have done at once: the start for the current
    // document, then the window's own call, which keeps the controller.
    RubyController::GetInstance()->StartRuby();
    InitializeRuby();
}

void CMainWindow::InitializeRuby()
{
    if (m_bScriptsWaitForWindow)
        return;
    // The first call makes the controller, which starts the scripts.
    if (!m_pRubyController)
        m_pRubyController = RubyController::GetInstance();
    else
        m_pRubyController->StartRuby();
}
