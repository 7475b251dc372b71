// The document's list of pages: each page's model and controller filed
// under its page id, the page order, the GUID index, new page ids and
// default names. Deleted pages keep their model and controller here so that
// undo can bring them back; only the page list controller fires events.
#pragma once

#include <map>
#include <string>

#include <boost/function.hpp>

#include "IPageListModel.h"
#include "NotePageModel.h"
#include "AtlTime.h"
#include "WinTypes.h"

class CObjectGuidIndex;
class CTemplateInfo;
class IFoliosetDocument;
class IGroupModel;
class ILoadSaveProgressNotify;
class IORVELXMLWriter;

// One page: its controller, then its model.
class CPageHolder
{
public:
    boost::shared_ptr<INotePageController> m_pController;
    boost::shared_ptr<CNotePageModel> m_pModel;
};

class CPageListModel : public IPageListModel
{
public:
    // Makes the controller of a new page.
    typedef boost::function<boost::shared_ptr<INotePageController>(IFoliosetDocument*,
                                                                   const boost::shared_ptr<CNotePageModel>&)>
        ControllerFactory;

    static constexpr unsigned kEnd = 0xFFFFFFFFu;
    static constexpr int kMaxPageNumber = 100000;

    explicit CPageListModel(IFoliosetDocument* document);
    ~CPageListModel() override;

    CPageListModel(const CPageListModel&) = delete;
    CPageListModel& operator=(const CPageListModel&) = delete;

    void SetControllerFactory(const ControllerFactory& factory) { m_ControllerFactory = factory; }

    // --- Queries --------------------------------------------------------------
    unsigned GetNumberOfPages() override;
    void GetPageIDs(CAtlArray<PAGE_ID>& pages) override;
    bool IsValidPageID(PAGE_ID page) override;
    BOOL VerifyPageIDUniqueness() override;
    boost::shared_ptr<INotePageModel> GetPageModel(PAGE_ID page) override;
    boost::shared_ptr<INotePageModel> GetPageModel(unsigned index) override;
    boost::shared_ptr<INotePageController> GetPageController(PAGE_ID page) override;
    unsigned GetPageDisplayIndex(PAGE_ID page) override;
    PAGE_ID GetIDFromIndex(unsigned index) override;
    boost::shared_ptr<INotePageModel> GetPageFromGuid(const CAtlString& guid) override;
    bool IsObjectOnAnotherPage(const CAtlString& objectGuid, INotePageModel& page) override;
    void SetNewPageGuid(const wchar_t* guid, PAGE_ID page) override;

    // --- Links and quizzes ------------------------------------------------------
    bool IsPageLinkInDocument(PAGE_ID target) override;
    bool IsAttachmentLinkInDocument(CAtlArray<CAtlString>& attachments) override;
    void MakeResultsTable(CAtlArray<PAGE_ID>& pages, CAtlString student,
                          CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                          CAtlArray<boost::shared_ptr<CQuestionAttributes>>& attributes) override;
    PAGE_ID GetCoverPageForQuestion(PAGE_ID page) override;
    void GetQuestionsForCoverPage(PAGE_ID cover, CAtlArray<PAGE_ID>& questions, bool sameGroup) override;
    void GetQuestionsWithNoCoverPage(CAtlArray<PAGE_ID>& questions) override;
    void FindQuizCoverPages(CAtlArray<PAGE_ID>& covers) override;
    void FindQuestions(CAtlArray<CComPtr<IFlashPanel>>& panels, CAtlArray<PAGE_ID>& pages) override;

    // --- Changes ----------------------------------------------------------------
    // "MMM d-h:mm AP" of the current date and time.
    static CAtlString GenerateDefaultPageName();
    // The same for the given moment (the current one when null).
    static CAtlString GenerateDefaultPageName(const SYSTEMTIME* when);
    // A new empty page at the index (-1 or past the end appends); empty when
    // no page id is free.
    PAGE_ID AddPage(unsigned index);
    // Adds a page read from its file form; the chosen id is written back.
    // The load's result; E_FAIL (nothing added) when no page id is free.
    HRESULT AddPageFromTemplateInfo(unsigned index, const boost::shared_ptr<CTemplateInfo>& form, PAGE_ID& page,
                                    bool newIdentity, bool mainGraph);
    // An empty page named "Corrupt???" under the id of a page file that
    // could not be read.
    BOOL ReplacePage(PAGE_ID page);
    void RestoreExistingPage(PAGE_ID page, unsigned index);
    void DeletePage(PAGE_ID page);
    // The index counts in the order without the page.
    void MovePage(PAGE_ID page, unsigned index);
    HRESULT UpdatePageFromTemplateInfo(const boost::shared_ptr<CTemplateInfo>& form, PAGE_ID page);
    void fillMapWithAnnotationResourceId(const boost::shared_ptr<INotePageModel>& page);
    // Writes every page (empty id) or the one page; each page goes out only
    // when it was written whole. The last failure, or 0.
    HRESULT SaveToXML(IORVELXMLWriter* writer, PAGE_ID page, XSAVE mode, ILoadSaveProgressNotify* progress);

    // Whether the id names a page file this list may use: "page" and one to
    // five digits, then ".svg".
    static bool IsWellFormedPageID(const CAtlString& page);

private:
    typedef std::map<std::wstring, boost::shared_ptr<CPageHolder>> HolderMap;
    typedef std::map<std::wstring, boost::shared_ptr<CNotePageModel>> GuidIndex;

    boost::shared_ptr<CPageHolder> CreatePage(const PAGE_ID& page, const CAtlString& name);
    boost::shared_ptr<CPageHolder> FindHolder(const PAGE_ID& page) const;
    void InsertIntoOrder(const PAGE_ID& page, unsigned index);
    // The page order changed: the document hears it.
    void OrderChanged();
    void FileUnderGuid(const boost::shared_ptr<CNotePageModel>& model);
    // Held by the list, live or kept for undo.
    bool IsTaken(const PAGE_ID& page) const;
    // The first "page%i.svg" neither in the working folder nor held.
    PAGE_ID FindFreePageID();
    PAGE_ID ChooseID(const boost::shared_ptr<CTemplateInfo>& form, const PAGE_ID& requested);
    void TakeThemeOfPageAt(unsigned index, const boost::shared_ptr<CNotePageModel>& model);
    int KindOf(const PAGE_ID& page);
    // The pages of all groups, group after group.
    boost::shared_ptr<IGroupModel> AllGroups();
    void DisplayOrder(CAtlArray<PAGE_ID>& pages);
    tagGROUPID GroupOf(const PAGE_ID& page);

    CAtlArray<PAGE_ID> m_PageOrder;
    HolderMap m_Holders;
    GuidIndex m_GuidIndex;
    // The objects of every page held, live or kept for undo, by GUID.
    boost::shared_ptr<CObjectGuidIndex> m_pObjectIndex;
    IFoliosetDocument* m_pDocument;
    ControllerFactory m_ControllerFactory;
};
