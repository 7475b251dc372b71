// Page positions within a page group, or within the whole document for an
// empty group id: the order the pages are shown in, group after group (the
// flat page list, which need not follow it, only while a page is in no
// group).
#pragma once

#include "AtlContainers.h"
#include "DocumentTypes.h"

class IFoliosetDocument;

class CGroupHelper
{
public:
    // 0 for the first page; 0xFFFFFFFF when the group does not hold it.
    static unsigned GetPageDisplayIndex(IFoliosetDocument* document, const tagGROUPID& group, const PAGE_ID& page);
    // The last page for a position past the end; empty when the group has
    // no pages.
    static PAGE_ID GetIDFromIndex(IFoliosetDocument* document, const tagGROUPID& group, unsigned index);
    // The number of pages of the group, or of the whole document.
    static unsigned GetNumberOfPages(IFoliosetDocument* document, const tagGROUPID& group);
    // Appends the group's pages, or the document's, in display order.
    static void GetPageIDs(IFoliosetDocument* document, const tagGROUPID& group, CAtlArray<PAGE_ID>& pages);
    // Of several pages, the one shown last in the document: the greatest
    // display index wins and ties keep the earlier page, so a page at index
    // 0 is never chosen (and an unknown page, whose index is all bits set,
    // always is). Fewer than two pages give the document's current page.
    static PAGE_ID GetMaxDisplayIndexPageID(IFoliosetDocument* document, const CAtlArray<PAGE_ID>& pages);
};
