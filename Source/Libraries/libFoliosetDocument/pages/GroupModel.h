// One page group, and the all-pages aggregate (a group without an id).
#pragma once

#include "IGroupModel.h"

#include <functional>
#include <string>
#include <unordered_map>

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
    // Told of every change of the group's title, pages or theme, where it is
    // made.
    void TellChangesTo(std::function<void()> listener) { m_Listener = std::move(listener); }

    // List entries looked at by page lookups in all groups so far: lets a
    // test bound the work that filling groups takes.
    static unsigned long long EntriesExamined();

private:
    bool IsCoverPage(IFoliosetDocument* document, const PAGE_ID& page) const;
    // The index of the last cover page at or before the page, or -1.
    int LastCoverUpTo(IFoliosetDocument* document, const PAGE_ID& page) const;

    void Count(const PAGE_ID& page);
    void Uncount(const PAGE_ID& page);
    void Changed();

    CAtlArray<PAGE_ID> m_Pages;
    // How often each page stands in m_Pages, so that adding a page need not
    // walk the list (a lesson's group may list pages by the hundred thousand).
    std::unordered_map<std::wstring, unsigned> m_Members;
    CAtlString m_strTitle;
    tagGROUPID m_GroupID;
    CAtlString m_ThemeID;
    std::function<void()> m_Listener;
};
