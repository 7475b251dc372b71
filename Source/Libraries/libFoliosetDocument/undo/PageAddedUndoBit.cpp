#include "PageAddedUndoBit.h"

#include "FoliosetDocument.h"
#include "PageListController.h"
#include "PageRecords.h"

namespace {

boost::shared_ptr<IPageListController> AsInterface(const boost::shared_ptr<CPageListController>& pages)
{
    return pages;
}

} // namespace

CPageAddedUndoBit::CPageAddedUndoBit(const boost::shared_ptr<CPageListController>& pages, const PAGE_ID& page,
                                     unsigned int index)
    : CUndoBit(AsInterface(pages), page), m_nIndex(index), m_pPages(pages)
{
    if (!m_pPages)
        return;
    m_Page = page;
    tagGROUPID group;
    if (m_pPages->PageIsInGroup(page, group))
        m_Group = group;
}

bool CPageAddedUndoBit::Undo()
{
    if (m_pPages)
        m_pPages->DeletePage(m_Page);
    return true;
}

bool CPageAddedUndoBit::Redo()
{
    if (m_pPages)
        m_pPages->RestoreExistingPage(m_Group, m_Page, m_nIndex);
    return true;
}

void CPageAddedUndoBit::GetChangedPages(CAtlArray<PAGE_ID>& pages)
{
    pages.Add(m_Page);
}

CPageDeletedUndoBit::CPageDeletedUndoBit(const boost::shared_ptr<CPageListController>& pages, tagGROUPID group,
                                         PAGE_ID page, unsigned int index)
    : CUndoBit(AsInterface(pages), page), m_Group(group), m_Page(page), m_nIndex(index), m_pPages(pages)
{
}

bool CPageDeletedUndoBit::Undo()
{
    if (!m_pPages)
        return true;
    // A redo that was refused (the page's download went on) left the page
    // where it was: putting it back again would list it twice.
    tagGROUPID group;
    if (m_pPages->PageIsInGroup(m_Page, group))
        return true;
    m_pPages->RestoreExistingPage(m_Group, m_Page, m_nIndex);
    m_pPages->HandleRedoDownload(m_Page);
    return true;
}

bool CPageDeletedUndoBit::Redo()
{
    if (!m_pPages)
        return true;
    if (!m_pPages->HandleDownloadCancellationConfirmation(m_Page))
        return false;
    m_pPages->DeletePage(m_Page);
    return true;
}

CPageReorderedBit::CPageReorderedBit(const boost::shared_ptr<CPageListController>& pages, PAGE_ID page,
                                     tagGROUPID sourceGroup, unsigned int sourceIndex, tagGROUPID destinationGroup,
                                     unsigned int destinationIndex)
    : CUndoBit(AsInterface(pages), page, destinationGroup), m_nSourceIndex(sourceIndex),
      m_nDestinationIndex(destinationIndex), m_pPages(pages), m_Page(page), m_SourceGroup(sourceGroup),
      m_DestinationGroup(destinationGroup)
{
}

bool CPageReorderedBit::Undo()
{
    if (m_pPages)
        m_pPages->MovePage(m_Page, m_DestinationGroup, m_SourceGroup, m_nSourceIndex);
    return true;
}

bool CPageReorderedBit::Redo()
{
    if (!m_pPages)
        return true;
    // The page may have gone elsewhere since the move was undone: undoing
    // the redone move puts it back where the redo finds it.
    tagGROUPID group;
    unsigned groupNumber = 0, groupStart = 0, index = 0;
    if (m_pPages->FindPageById(m_Page, group, groupNumber, groupStart, index)) {
        m_SourceGroup = group;
        m_nSourceIndex = index;
    }
    m_pPages->MovePage(m_Page, m_SourceGroup, m_DestinationGroup, m_nDestinationIndex);
    return true;
}

CCurrentPageChangedBit::CCurrentPageChangedBit(CFoliosetDocument* document, PAGE_ID previous, PAGE_ID next)
    : CUndoBit(document, previous), m_Previous(previous), m_Next(next), m_pDocument(document)
{
}

bool CCurrentPageChangedBit::Undo()
{
    if (m_pDocument)
        m_pDocument->SetCurrentPage(m_Previous);
    return true;
}

bool CCurrentPageChangedBit::Redo()
{
    if (m_pDocument)
        m_pDocument->SetCurrentPage(m_Next);
    return true;
}

CMoveMultiplePages::CMoveMultiplePages(boost::shared_ptr<IPageListController> pages,
                                       const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records)
    : CUndoBit(pages, records), m_pPages(pages)
{
    m_Records.Copy(records);
}

bool CMoveMultiplePages::Undo()
{
    boost::shared_ptr<CPageListController> pages = boost::dynamic_pointer_cast<CPageListController>(m_pPages);
    if (pages)
        pages->RestoreMoveMultiplePages(m_Records);
    return true;
}

bool CMoveMultiplePages::Redo()
{
    if (m_pPages)
        m_pPages->MoveMultiplePages(m_Records);
    return true;
}

CDeleteMultiplePages::CDeleteMultiplePages(boost::shared_ptr<IPageListController> pages,
                                           const CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records)
    : CUndoBit(pages, records), m_pPages(pages)
{
    m_Records.Copy(records);
}

bool CDeleteMultiplePages::Undo()
{
    boost::shared_ptr<CPageListController> pages = boost::dynamic_pointer_cast<CPageListController>(m_pPages);
    if (pages)
        pages->RestoreDeleteMultiplePages(m_Records);
    return true;
}

bool CDeleteMultiplePages::Redo()
{
    if (m_pPages)
        m_pPages->DeleteMultiplePages(m_Records);
    return true;
}
