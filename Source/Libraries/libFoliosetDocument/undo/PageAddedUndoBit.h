// The undo bits of the page structure: a page added, deleted or moved,
// several pages moved or deleted at once, and the current page. Deleted
// pages keep their model and controller in the page list, so these bits
// bring back the very same page by its id.
#pragma once

#include "UndoBit.h"

class CPageListController;

class CPageAddedUndoBit : public CUndoBit
{
public:
    // Finds the page's group itself; the index is handed back on redo.
    CPageAddedUndoBit(const boost::shared_ptr<CPageListController>& pages, const PAGE_ID& page, unsigned int index);
    bool Undo() override;
    bool Redo() override;
    // Appends the page, even when the array holds it already.
    void GetChangedPages(CAtlArray<PAGE_ID>& pages) override;

private:
    tagGROUPID m_Group;
    PAGE_ID m_Page;
    uint32_t m_nIndex;
    boost::shared_ptr<CPageListController> m_pPages;
};

class CPageDeletedUndoBit : public CUndoBit
{
public:
    // The index is the page's place in its group before it left.
    CPageDeletedUndoBit(const boost::shared_ptr<CPageListController>& pages, tagGROUPID group, PAGE_ID page,
                        unsigned int index);
    bool Undo() override;
    // False when the user refuses to cancel a download the page holds.
    bool Redo() override;

private:
    tagGROUPID m_Group;
    PAGE_ID m_Page;
    uint32_t m_nIndex;
    boost::shared_ptr<CPageListController> m_pPages;
};

class CPageReorderedBit : public CUndoBit
{
public:
    // A source index of -1: the page was not in the source group.
    CPageReorderedBit(const boost::shared_ptr<CPageListController>& pages, PAGE_ID page, tagGROUPID sourceGroup,
                      unsigned int sourceIndex, tagGROUPID destinationGroup, unsigned int destinationIndex);
    bool Undo() override;
    bool Redo() override;

private:
    uint32_t m_nSourceIndex;
    uint32_t m_nDestinationIndex;
    boost::shared_ptr<CPageListController> m_pPages;
    PAGE_ID m_Page;
    tagGROUPID m_SourceGroup;
    tagGROUPID m_DestinationGroup;
};

class CCurrentPageChangedBit : public CUndoBit
{
public:
    CCurrentPageChangedBit(CFoliosetDocument* document, PAGE_ID previous, PAGE_ID next);
    bool Undo() override;
    bool Redo() override;

private:
    PAGE_ID m_Previous;
    PAGE_ID m_Next;
    CFoliosetDocument* m_pDocument;
};

// Shares the records with the page list controller, which writes the
// indices into them on every run.
class CMoveMultiplePages : public CUndoBit
{
public:
    CMoveMultiplePages(boost::shared_ptr<IPageListController> pages,
                       const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records);
    bool Undo() override;
    bool Redo() override;

private:
    CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>> m_Records;
    boost::shared_ptr<IPageListController> m_pPages;
};

class CDeleteMultiplePages : public CUndoBit
{
public:
    CDeleteMultiplePages(boost::shared_ptr<IPageListController> pages,
                         const CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records);
    bool Undo() override;
    bool Redo() override;

private:
    CAtlArray<boost::shared_ptr<PageDeleteRecord>> m_Records;
    boost::shared_ptr<IPageListController> m_pPages;
};
