// The view state of one open document: the global zoom and the current
// page, read against the document's page order and groups.
#pragma once

#include <boost/enable_shared_from_this.hpp>

#include "IDocumentUIState.h"

class IFoliosetDocument;

class CDocumentUIState : public IDocumentUIState, public boost::enable_shared_from_this<CDocumentUIState>
{
public:
    CDocumentUIState(IFoliosetDocument* document, int zoom);

    int GetGlobalZoomRatio() const { return m_nZoom; }

    void SetCurrentPage(PAGE_ID page, bool scroll, bool keepSelection) override;
    PAGE_ID GetCurrentPage() override;
    PAGE_ID GetCurrentPage(tagGROUPID& group) override;
    int GetCurrentPageIndex() override;
    void ViewFirstPage() override;
    void ViewLastPage() override;
    void ViewNextPage() override;
    void ViewPreviousPage() override;

private:
    void ViewPageAt(int index);

    IFoliosetDocument* m_pDocument;
    int m_nZoom;
    PAGE_ID m_CurrentPage;
};
