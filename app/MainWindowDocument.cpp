// The main window's current document: the empty document made at start and
// the hand-over to the views and panels.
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

IFoliosetDocumentPtr CMainWindow::OpenFoliosetDocument(const COrvelFilePath& path)
{
    // Only the new, empty document is made here; opening files comes with
    // the document commands.
    if (!path.IsEmptyPath())
        return IFoliosetDocumentPtr();
    boost::shared_ptr<CFoliosetDocument> document =
        CreateFoliosetDocument(CAtlString(tr("Untitled")), this, COrvelDirectoryPath(), COrvelFilePath(L""),
                               COrvelFilePath(L""), -1);
    if (!document || FAILED(document->InitializeNewEmptyFolioset()))
        return IFoliosetDocumentPtr();
    return document;
}

void CMainWindow::SetCurrentFoliosetDocument(IFoliosetDocumentPtr document)
{
    IFoliosetDocumentPtr previous;
    {
        // Readers on other threads hold their own reference to the old
        // document, so it outlives their use of it.
        std::lock_guard<std::mutex> guard(s_documentMutex);
        previous = m_pCurrentDocument;
        m_pCurrentDocument = document;
    }
    // The scripts' listeners move from the old document to the new one
    // while the old one still exists.
    RubyController::GetInstance()->StartRuby();
    previous.reset();
    emit CurrentDocumentChanged(document);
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

bool CMainWindow::OpenDocument(const QString&)
{
    return false;
}

void CMainWindow::updatePageZoomByRatio(int ratio)
{
    m_nZoomRatio = ratio;
}

void CMainWindow::UpdateRecentFileList()
{
}

void CMainWindow::UpdateCurrentFile()
{
}

int CMainWindow::saveDocBeforeExit()
{
    // Nothing can change a document before the editing commands exist.
    return 0;
}

void CMainWindow::InitializeRuby()
{
    // The first call makes the controller, which starts the interpreter.
    if (!m_pRubyController)
        m_pRubyController = RubyController::GetInstance();
    else
        m_pRubyController->StartRuby();
}

void CMainWindow::SlotMarkerScreenSnapper(int)
{
}

void CMainWindow::ClearToolAssignmentForInput(int)
{
}
