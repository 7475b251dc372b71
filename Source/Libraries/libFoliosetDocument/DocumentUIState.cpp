#include "DocumentUIState.h"

#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IPageListModel.h"

CDocumentUIState::CDocumentUIState(IFoliosetDocument* document, int zoom) : m_pDocument(document), m_nZoom(zoom) {}

void CDocumentUIState::SetCurrentPage(PAGE_ID page, bool, bool)
{
    m_CurrentPage = page;
}

PAGE_ID CDocumentUIState::GetCurrentPage()
{
    return m_CurrentPage;
}

PAGE_ID CDocumentUIState::GetCurrentPage(tagGROUPID& group)
{
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    if (groups && !m_CurrentPage.IsEmpty())
        groups->PageBelongtoGroup(m_CurrentPage, group);
    return m_CurrentPage;
}

int CDocumentUIState::GetCurrentPageIndex()
{
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    if (!pages || m_CurrentPage.IsEmpty())
        return -1;
    const unsigned index = pages->GetPageDisplayIndex(m_CurrentPage);
    return index == 0xFFFFFFFFu ? -1 : static_cast<int>(index);
}

void CDocumentUIState::ViewPageAt(int index)
{
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    if (!pages || index < 0 || static_cast<unsigned>(index) >= pages->GetNumberOfPages())
        return;
    m_CurrentPage = pages->GetIDFromIndex(static_cast<unsigned>(index));
}

void CDocumentUIState::ViewFirstPage()
{
    ViewPageAt(0);
}

void CDocumentUIState::ViewLastPage()
{
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    if (pages)
        ViewPageAt(static_cast<int>(pages->GetNumberOfPages()) - 1);
}

void CDocumentUIState::ViewNextPage()
{
    const int index = GetCurrentPageIndex();
    if (index >= 0)
        ViewPageAt(index + 1);
}

void CDocumentUIState::ViewPreviousPage()
{
    const int index = GetCurrentPageIndex();
    if (index > 0)
        ViewPageAt(index - 1);
}
