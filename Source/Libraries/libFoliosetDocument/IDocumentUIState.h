// The per-document view state as the document's page operations use it:
// the current page and its group.
#pragma once

#include "DocumentTypes.h"

class IDocumentUIState
{
public:
    virtual ~IDocumentUIState() {}

    virtual void SetCurrentPage(PAGE_ID page, bool scroll, bool keepSelection) = 0;
    virtual PAGE_ID GetCurrentPage() = 0;
    // Also writes the current page's group (left as it was when no group
    // holds the page).
    virtual PAGE_ID GetCurrentPage(tagGROUPID& group) = 0;
    // The current page's place in the page order; -1 when there is none.
    virtual int GetCurrentPageIndex() = 0;
    virtual void ViewFirstPage() = 0;
    virtual void ViewLastPage() = 0;
    virtual void ViewNextPage() = 0;
    virtual void ViewPreviousPage() = 0;

    // The vote running in the classroom-response system; nothing is voted
    // on until the response system reports a vote.
    virtual bool IsVoting(PAGE_ID /*page*/) { return false; }
    virtual PAGE_ID GetCurrentVoteTitlePage() { return PAGE_ID(); }
    virtual unsigned GetCurrentVoteCount() { return 0; }
    virtual PAGE_ID GetCurrentVotePage(unsigned /*index*/) { return PAGE_ID(); }
};
