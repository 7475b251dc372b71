// One page group, and the all-pages aggregate (a group without an id).
#pragma once

#include "IGroupModel.h"

class CGroupModel : public IGroupModel
{
public:
    static const int kMaxTitleLength = 256;

    explicit CGroupModel(const tagGROUPID& group);

    void AddPage(PAGE_ID page, unsigned index) override;
    void RemovePage(PAGE_ID page) override;
    void MovePage(PAGE_ID page, unsigned index) override;
    tagGROUPID GetUniqueGroupID() override;
    void SetTitle(CAtlString title) override;
    CAtlString GetTitle() override;
    void AddPageList(const CAtlArray<PAGE_ID>& pages) override;
    void GetPageIDs(CAtlArray<PAGE_ID>& pages) override;
    unsigned GetDisplayIndex(PAGE_ID page) override;
    PAGE_ID GetIDFromIndex(unsigned index) override;
    unsigned GetNumberOfPages() override;
    CAtlString GetGroupTheme() override;
    void SetGroupTheme(CAtlString theme) override;
    bool IsThemeAppliedOnAGroup() override;
    bool IsGroupQuestion(IFoliosetDocument* document, PAGE_ID page, PAGE_ID* cover) override;
    bool IsGroupQuestion(IFoliosetDocument* document, PAGE_ID page, CAtlArray<PAGE_ID>& pages) override;

    // Empties the page list; used on the aggregate.
    void Clear();

private:
    bool IsCoverPage(IFoliosetDocument* document, const PAGE_ID& page) const;
    // The index of the last cover page at or before the page, or -1.
    int LastCoverUpTo(IFoliosetDocument* document, const PAGE_ID& page) const;

    CAtlArray<PAGE_ID> m_Pages;
    CAtlString m_strTitle;
    tagGROUPID m_GroupID;
    CAtlString m_ThemeID;
};
