// The main window's current document: the empty document made at start and
// the hand-over to the views and panels.
#include "MainWindow.h"

#include "FoliosetDocument.h"
#include "IDocumentUIState.h"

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
    m_pCurrentDocument = document;
    emit CurrentDocumentChanged(document);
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
}

void CMainWindow::SlotMarkerScreenSnapper(int)
{
}

void CMainWindow::ClearToolAssignmentForInput(int)
{
}
