#include "UndoBit.h"

#include "FoliosetDocument.h"
#include "IAnnotation4Base.h"
#include "IGroupListController.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "ITallixFSManager.h"
#include "PageObjectProperties.h"
#include "PageRecords.h"
#include "stringbuffer.h"
#include "xmllists.h"

CUndoBit::CUndoBit(const ANNOTATION_ID& object)
{
    m_AnnIds.insert(static_cast<uint32_t>(object));
}

CUndoBit::CUndoBit(const CAtlArray<ANNOTATION_ID>& objects)
{
    for (size_t i = 0; i < objects.GetCount(); ++i)
        m_AnnIds.insert(static_cast<uint32_t>(objects[i]));
}

CUndoBit::CUndoBit(const boost::shared_ptr<INotePageController>& page)
{
    AddPageGuidOf(page);
}

CUndoBit::CUndoBit(const boost::shared_ptr<INotePageController>& page, const ANNOTATION_ID& object) : CUndoBit(object)
{
    AddPageGuidOf(page);
}

CUndoBit::CUndoBit(const boost::shared_ptr<INotePageController>& page, const ANNOTATION_ID& first,
                   const ANNOTATION_ID& second)
{
    AddPageGuidOf(page);
    m_AnnIds.insert(static_cast<uint32_t>(first));
    m_AnnIds.insert(static_cast<uint32_t>(second));
}

CUndoBit::CUndoBit(const boost::shared_ptr<INotePageController>& page, const CAtlArray<ANNOTATION_ID>& objects)
    : CUndoBit(objects)
{
    AddPageGuidOf(page);
}

CUndoBit::CUndoBit(const boost::shared_ptr<IGroupListController>& groups, const tagGROUPID& group)
{
    if (!groups)
        return;
    CAtlArray<tagGROUPID> listed;
    groups->GetGroupIDs(listed);
    for (size_t i = 0; i < listed.GetCount(); ++i) {
        if (listed[i] == group) {
            m_GroupIds.insert(group);
            return;
        }
    }
}

CUndoBit::CUndoBit(const boost::shared_ptr<IPageListController>& pages,
                   const CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records)
{
    if (!pages)
        return;
    for (size_t i = 0; i < records.GetCount(); ++i) {
        if (!records[i])
            continue;
        AddPageGuidOf(pages, records[i]->page);
        m_GroupIds.insert(records[i]->group);
    }
}

CUndoBit::CUndoBit(const boost::shared_ptr<IPageListController>& pages,
                   const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records)
{
    if (!pages)
        return;
    for (size_t i = 0; i < records.GetCount(); ++i) {
        if (records[i])
            AddPageGuidOf(pages, records[i]->page);
    }
}

CUndoBit::CUndoBit(CFoliosetDocument* document, const PAGE_ID& page)
{
    AddPageGuidOf(document, page);
}

CUndoBit::CUndoBit(CFoliosetDocument* document, const PAGE_ID& page, const ANNOTATION_ID& object) : CUndoBit(object)
{
    AddPageGuidOf(document, page);
}

CUndoBit::CUndoBit(const boost::shared_ptr<IPageListController>& pages, const PAGE_ID& page)
{
    AddPageGuidOf(pages, page);
}

CUndoBit::CUndoBit(const boost::shared_ptr<IPageListController>& pages, const PAGE_ID& page, const tagGROUPID& group)
{
    AddPageGuidOf(pages, page);
    m_GroupIds.insert(group);
}

CUndoBit::CUndoBit(ITallixFSManager* manager, const PAGE_ID& page)
{
    if (!manager)
        return;
    boost::shared_ptr<IFoliosetDocument> document = manager->GetDocument();
    AddPageGuidOf(document.get(), page);
}

CUndoBit::CUndoBit(CFoliosetDocument* document, const unsigned short* const& pageGuid,
                   const Tallix::StringList& objects)
{
    if (!document)
        return;
    const CAtlString guid = Tallix::StringBuffer(pageGuid).CreateCAtlString();
    m_PageGuids.insert(guid);
    boost::shared_ptr<IPageListModel> pageList = document->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pageList ? pageList->GetPageFromGuid(guid) : boost::shared_ptr<INotePageModel>();
    if (!model)
        return;
    for (int i = 0; i < objects.Count; ++i) {
        CComPtr<IAnnotation4Base> object = model->AnnotationForGUID(Tallix::StringBuffer(objects[i]).CreateCAtlString());
        if (!object)
            continue;
        m_AnnIds.insert(static_cast<uint32_t>(PageObjects::IdOf(object)));
    }
}

void CUndoBit::AddPageGuidOf(IFoliosetDocument* document, const PAGE_ID& page)
{
    if (!document)
        return;
    boost::shared_ptr<IPageListModel> pageList = document->GetPageListModel();
    if (!pageList)
        return;
    boost::shared_ptr<INotePageModel> model = pageList->GetPageModel(page);
    if (model)
        m_PageGuids.insert(model->GetXmlId());
}

void CUndoBit::AddPageGuidOf(const boost::shared_ptr<IPageListController>& pages, const PAGE_ID& page)
{
    if (pages)
        AddPageGuidOf(pages->GetPageController(page));
}

void CUndoBit::AddPageGuidOf(const boost::shared_ptr<INotePageController>& page)
{
    if (page)
        m_PageGuids.insert(page->GetXmlId());
}

void CUndoBit::GetGroupIds(std::set<CAtlString>& groups)
{
    groups.insert(m_GroupIds.begin(), m_GroupIds.end());
}

void CUndoBit::GetPageGuids(std::set<CAtlString>& pages)
{
    pages.insert(m_PageGuids.begin(), m_PageGuids.end());
}

void CUndoBit::GetAnnIds(AnnIdSet& objects)
{
    objects.insert(m_AnnIds.begin(), m_AnnIds.end());
}

void CUndoBit::GetGroupAnnIds(AnnIdSet& objects)
{
    objects.insert(m_GroupAnnIds.begin(), m_GroupAnnIds.end());
}

void CUndoBit::AddChangedPage(CAtlArray<PAGE_ID>& pages, PAGE_ID page)
{
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        if (pages[i] == page) {
            pages.RemoveAt(i);
            pages.InsertAt(0, page);
            return;
        }
    }
    pages.Add(page);
}

CUndoBitOnOnePage::CUndoBitOnOnePage(const boost::shared_ptr<INotePageController>& page)
    : CUndoBit(page), m_pPageController(page)
{
}

CUndoBitOnOnePage::CUndoBitOnOnePage(const boost::shared_ptr<INotePageController>& page, const ANNOTATION_ID& object)
    : CUndoBit(page, object), m_pPageController(page)
{
}

CUndoBitOnOnePage::CUndoBitOnOnePage(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID first,
                                     ANNOTATION_ID second)
    : CUndoBit(page, first, second), m_pPageController(page)
{
}

CUndoBitOnOnePage::CUndoBitOnOnePage(const boost::shared_ptr<INotePageController>& page,
                                     const CAtlArray<ANNOTATION_ID>& objects)
    : CUndoBit(page, objects), m_pPageController(page)
{
}

CUndoBitOnOnePage::CUndoBitOnOnePage(CFoliosetDocument* document, const PAGE_ID& page) : CUndoBit(document, page) {}

CUndoBitOnOnePage::CUndoBitOnOnePage(CFoliosetDocument* document, const unsigned short* const& pageGuid,
                                     const Tallix::StringList& objects)
    : CUndoBit(document, pageGuid, objects)
{
}

void CUndoBitOnOnePage::GetChangedPages(CAtlArray<PAGE_ID>& pages)
{
    // Bits made without a controller override this.
    if (m_pPageController)
        AddChangedPage(pages, m_pPageController->GetUniquePageID());
}

boost::shared_ptr<CNotePageModel> CUndoBitOnOnePage::PageModel() const
{
    boost::shared_ptr<CNotePageController> page = boost::dynamic_pointer_cast<CNotePageController>(m_pPageController);
    return page ? page->GetModel() : boost::shared_ptr<CNotePageModel>();
}

bool NeedToSaveSubPositions(tagUNDOREDOTYPE type)
{
    return type == 18 || type == 26 || type == 27;
}
