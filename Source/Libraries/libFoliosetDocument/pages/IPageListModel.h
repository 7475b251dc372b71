// The document's ordered page list with each page's model and controller,
// and the document-wide questions about its pages.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "ComPtr.h"
#include "DocumentTypes.h"

class CQuestionAttributes;
class IFlashPanel;
class INotePageController;
class INotePageModel;
struct tagSTUDENT;

class IPageListModel
{
public:
    virtual ~IPageListModel() {}

    virtual unsigned GetNumberOfPages() = 0;
    // Replaces the content of pages by the page order.
    virtual void GetPageIDs(CAtlArray<PAGE_ID>& pages) = 0;
    // True for a page in the order; a deleted page is not valid.
    virtual bool IsValidPageID(PAGE_ID page) = 0;
    virtual BOOL VerifyPageIDUniqueness() = 0;
    // The page's model, also for a deleted page; null for an id the list
    // does not hold.
    virtual boost::shared_ptr<INotePageModel> GetPageModel(PAGE_ID page) = 0;
    // Null for an index at or past the end.
    virtual boost::shared_ptr<INotePageModel> GetPageModel(unsigned index) = 0;
    virtual boost::shared_ptr<INotePageController> GetPageController(PAGE_ID page) = 0;
    // The index in the page order, or -1.
    virtual unsigned GetPageDisplayIndex(PAGE_ID page) = 0;
    // An index at or past the end gives the last page; empty for an empty list.
    virtual PAGE_ID GetIDFromIndex(unsigned index) = 0;
    virtual bool IsPageLinkInDocument(PAGE_ID target) = 0;
    // Files the page under a new GUID; it stays findable under the old one.
    virtual void SetNewPageGuid(const wchar_t* guid, PAGE_ID page) = 0;
    virtual bool IsAttachmentLinkInDocument(CAtlArray<CAtlString>& attachments) = 0;
    virtual void MakeResultsTable(CAtlArray<PAGE_ID>& pages, CAtlString student,
                                  CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                  CAtlArray<boost::shared_ptr<CQuestionAttributes>>& attributes) = 0;
    virtual PAGE_ID GetCoverPageForQuestion(PAGE_ID page) = 0;
    virtual void GetQuestionsForCoverPage(PAGE_ID cover, CAtlArray<PAGE_ID>& questions, bool sameGroup) = 0;
    virtual void GetQuestionsWithNoCoverPage(CAtlArray<PAGE_ID>& questions) = 0;
    virtual void FindQuizCoverPages(CAtlArray<PAGE_ID>& covers) = 0;
    virtual void FindQuestions(CAtlArray<CComPtr<IFlashPanel>>& panels, CAtlArray<PAGE_ID>& pages) = 0;
    // The model filed under the GUID; null when none is.
    virtual boost::shared_ptr<INotePageModel> GetPageFromGuid(const CAtlString& guid) = 0;
    // Whether a page of the order holds an object of that GUID, other than
    // `page` and any page of the same page GUID (compared without regard
    // to case): a copy of the object elsewhere in the document.
    virtual bool IsObjectOnAnotherPage(const CAtlString& objectGuid, INotePageModel& page) = 0;
};
