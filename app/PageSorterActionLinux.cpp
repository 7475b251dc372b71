#include "PageSorterActionLinux.h"

#include "AutoUndoCommand.h"
#include "IFoliosetDocument.h"
#include "IPageListController.h"
#include "NotePageController.h"

namespace {

const tagUNDOREDOTYPE kClearInkUndo = tagUNDOREDOTYPE(115);

} // namespace

CPageSorterActionLinux::CPageSorterActionLinux(const IFoliosetDocumentPtr& document) : m_document(document)
{
}

void CPageSorterActionLinux::clearInkFromPage(const CAtlArray<PAGE_ID>& pages)
{
    if (!m_document || pages.IsEmpty())
        return;
    boost::shared_ptr<IPageListController> list = m_document->GetPageListController();
    if (!list)
        return;
    // The pages' own clear commands nest inside this one.
    CAutoUndoCommand command(m_document.get(), kClearInkUndo, POINTER_ID(-1), 0);
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<CNotePageController> page =
            boost::dynamic_pointer_cast<CNotePageController>(list->GetPageController(pages[i]));
        if (page)
            page->ClearInk();
    }
}
