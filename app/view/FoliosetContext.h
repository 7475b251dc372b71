// The record in which the whiteboard view keeps what it shows of one
// document: the document, the current page's surface, model and controller,
// and the view's own page-change bookkeeping. Always held by a shared
// pointer; members are released in reverse order, the document last.
#pragma once

#include "FoliosetAppTypes.h"
#include "DocumentTypes.h"

#include <boost/shared_ptr.hpp>

class INotePageController;
class INotePageModel;
class IWhiteboardPage3;

class CFoliosetContext
{
public:
    explicit CFoliosetContext(IFoliosetDocumentPtr document) : m_pDocument(document) {}

    IFoliosetDocumentPtr m_pDocument;
    boost::shared_ptr<IWhiteboardPage3> m_pWhiteboardPage;
    boost::shared_ptr<INotePageModel> m_pPageModel;
    boost::shared_ptr<INotePageController> m_pPageController;
    // Two further holds of the view's own, empty until it sets them.
    boost::shared_ptr<void> m_pViewData1;
    boost::shared_ptr<void> m_pViewData2;

    // The view's bookkeeping.
    int m_nHorizontalPosition = -1;
    int m_nVerticalPosition = -1;
    int m_nPageIndex = -1;
    int m_nChangePageLocks = 0;
    bool m_bDualPageMode = false;
    bool m_bScrolling = false;
    bool m_bChangingPage = false;

    // A page change held back while page changes are locked; fired with
    // the two pages in this order when the last lock goes.
    PAGE_ID m_postponedFrom;
    PAGE_ID m_postponedTo;
    bool m_bPageChangePending = false;
};
