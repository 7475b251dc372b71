// The main window's side of the whiteboard view: the current document's
// page changes become the window's CurrentPageChanged signal.
#include "MainWindow.h"

#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"

void CMainWindow::followCurrentPage(const IFoliosetDocumentPtr& document)
{
    unfollowCurrentPage();
    if (!document)
        return;
    m_pageChangeSource = document;
    m_pageChangeListener = document->GetNotifier()->CurrentPageChanged.addEventListener(
        [this](PAGE_ID from, PAGE_ID to) { emit CurrentPageChanged(from, to); }, ListenerPriority::Normal);
    // A new document made before it was current has no current page yet:
    // its first page becomes current, which the listener announces.
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    if (state && state->GetCurrentPage().IsEmpty())
        state->ViewFirstPage();
    else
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
