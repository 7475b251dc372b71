#include "DocumentUtils.h"

#include "MainWindow.h"

IFoliosetDocumentPtr DocumentUtils::getCurrentFoliosetDocument()
{
    // Taken under the window's guard, so another thread may ask too.
    return CMainWindow::sharedCurrentDocument();
}
