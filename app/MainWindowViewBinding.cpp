// The main window's side of the whiteboard view: the current document's
// page changes become the window's CurrentPageChanged signal.
#include "MainWindow.h"

#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"

void CMainWindow::followCurrentPage(const IFoliosetDocumentPtr& document)
{
    unfollowCurrentPage();
    if (!document)
        return;
    m_pageChangeSource = document;
    m_pageChangeListener = document->GetNotifier()->CurrentPageChanged.addEventListener(
        [this](PAGE_ID from, PAGE_ID to) { emit CurrentPageChanged(from, to); }, ListenerPriority::Normal);
    emit CurrentPageChanged(PAGE_ID(), GetCurrentPage());
}

// The listener goes with the window even when the document outlives it.
void CMainWindow::unfollowCurrentPage()
{
    if (IFoliosetDocumentPtr source = m_pageChangeSource.lock())
        source->GetNotifier()->CurrentPageChanged.removeEventListener(m_pageChangeListener);
    m_pageChangeSource.reset();
    m_pageChangeListener = -1;
}
