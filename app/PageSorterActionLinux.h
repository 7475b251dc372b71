// The page sorter's actions on whole pages of a document. So far the one
// the whiteboard view borrows: removing the ink of pages.
#pragma once

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "FoliosetAppTypes.h"

class CPageSorterActionLinux
{
public:
    explicit CPageSorterActionLinux(const IFoliosetDocumentPtr& document);

    // Removes the unlocked ink objects of the pages as one undo record.
    void clearInkFromPage(const CAtlArray<PAGE_ID>& pages);

private:
    IFoliosetDocumentPtr m_document;
};
