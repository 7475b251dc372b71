// Page positions within a page group, or within the whole document for an
// empty group id.
#pragma once

#include "DocumentTypes.h"

class IFoliosetDocument;

class CGroupHelper
{
public:
    // 0 for the first page; 0xFFFFFFFF when the group does not hold it.
    static unsigned GetPageDisplayIndex(IFoliosetDocument* document, const tagGROUPID& group, const PAGE_ID& page);
    // Empty when there is no page at that position.
    static PAGE_ID GetIDFromIndex(IFoliosetDocument* document, const tagGROUPID& group, unsigned index);
    // The number of pages of the group, or of the whole document.
    static unsigned GetNumberOfPages(IFoliosetDocument* document, const tagGROUPID& group);
};
