// The main window's side of the whiteboard view: once the view has bound a
// document, the document's current page is announced so that its page is
// built. Later page changes reach the view through OnCurrentPageChanged.
#include "MainWindow.h"

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"

void CMainWindow::followCurrentPage(const IFoliosetDocumentPtr& document)
{
    if (!document)
        return;
    // A new document made before it was current has no current page yet:
    // its first page becomes current, which the window's page handler
    // announces with the rest of a page change.
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    if (state && state->GetCurrentPage().IsEmpty())
        state->ViewFirstPage();
    else
        emit CurrentPageChanged(PAGE_ID(), GetCurrentPage());
}
