// The document's page list controller: keeps the page list model, the page
// groups and the current page in step while pages are added, deleted, moved
// and put back, and announces each change through the document notifier
// (the undo manager records from those events).
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "IPageListController.h"
#include "WinTypes.h"

class CFoliosetDocument;
class CPageListModel;
class CTemplateInfo;
class IGroupModel;

class CPageListController : public IPageListController
{
public:
    CPageListController(CFoliosetDocument* document, const boost::shared_ptr<CPageListModel>& model);
    ~CPageListController() override;

    PAGE_ID AddPage(unsigned int displayIndex) override;
    int DeletePage(PAGE_ID page);
    void MovePage(PAGE_ID page, unsigned int displayIndex, bool after) override;
    void MovePage(PAGE_ID page, tagGROUPID from, tagGROUPID to, unsigned int index);
    HRESULT AddPageFromTemplateInfo(unsigned int displayIndex, const boost::shared_ptr<CTemplateInfo>& form,
                                    bool replaceEmpty, bool keepResponseData, bool loadOption);
    HRESULT AddPageFromTemplateInfo(tagGROUPID group, unsigned int index, const boost::shared_ptr<CTemplateInfo>& form,
                                    bool replaceEmpty, bool keepResponseData, bool loadOption);
    HRESULT UpdatePageFromTemplateInfo(PAGE_ID page, const boost::shared_ptr<CTemplateInfo>& form);
    boost::shared_ptr<INotePageController> GetPageController(PAGE_ID page) override;
    PAGE_ID AddPageWithGroup(tagGROUPID group, unsigned int index, bool makeCurrent) override;
    bool GetLastGroupId(tagGROUPID& group);
    // Whether the group holds exactly one page (which page is not checked).
    bool IsLastPageInGroup(PAGE_ID page, tagGROUPID group);
    bool PageIsInGroup(PAGE_ID page, tagGROUPID& group) override;
    bool FindPageById(PAGE_ID page, tagGROUPID& group, unsigned int& groupNumber, unsigned int& groupStart,
                      unsigned int& indexInGroup);
    bool FindPageByIndex(unsigned int displayIndex, PAGE_ID& page, tagGROUPID& group, unsigned int& groupNumber,
                         unsigned int& groupStart, unsigned int& indexInGroup);
    void MoveMultiplePages(CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records) override;
    void RestoreMoveMultiplePages(const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records);
    void DeleteMultiplePages(CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records) override;
    void RestoreDeleteMultiplePages(const CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records);
    bool IsPageDeletable(PAGE_ID page);
    // The first quiz cover page in the page list's own order; empty when none.
    PAGE_ID FindQuizTitlePage();
    // Numbers the question pages of each group from 1, again after each
    // cover page; unsupported questions show "-" and take no number.
    // True when a renumbered page is being voted on.
    bool RenumberQuestions() override;
    // Turns an existing page into a filled quiz cover page: its title
    // record, the template that setup places, groups opened, placeholders
    // filled and every other object locked in place. group is not read.
    void AddQuizCoverPage(const tagGROUPID& group, const PAGE_ID& page, const CAtlString& title,
                          const CAtlString& subject, const CAtlString& topic, const CAtlString& type,
                          const boost::function<void()>& setup);
    // Does nothing; an empty id.
    PAGE_ID AddQuizCoverPage(unsigned int index, const CAtlString& title);
    // Brings the question panels' "showanonymous" up to date; true when the
    // quiz being voted on no longer matches its cover page's questions.
    bool RecalculateQuizCoverPages();
    // Writes the summary of the cover page's questions into its panel.
    void UpdateQuizCoverPage(PAGE_ID coverPage);

    void RestoreExistingPage(tagGROUPID group, PAGE_ID page, unsigned int index);
    int DeletePageInGroup(tagGROUPID group, PAGE_ID page, unsigned int indexInGroup, unsigned int listIndex);
    bool HandleDownloadCancellationConfirmation(PAGE_ID page);
    bool HandleRedoDownload(PAGE_ID page);

private:
    boost::shared_ptr<IGroupModel> Group(const tagGROUPID& group);
    // The group that holds the page: the one named when it does, else the
    // one the page is in now; empty when no group holds it.
    tagGROUPID HoldingGroup(const PAGE_ID& page, const tagGROUPID& named);
    // A page redone into a group that has been deleted since would be in no
    // group shown: the last group takes the deleted one's place. True when
    // it did.
    bool ReplaceGroupGone(tagGROUPID& group);
    boost::shared_ptr<IGroupModel> AllPages();
    void RefreshAllGroups();
    void DeleteGroup(const tagGROUPID& group);
    unsigned PageCount();
    // The response kind and title record of a page added from its form.
    void SetResponseAttributes(const PAGE_ID& page, bool hadRdf, bool fromClone,
                               bool keepResponseData);

    boost::shared_ptr<CPageListModel> m_pPageListModel;
    CFoliosetDocument* m_pDocument;
};
