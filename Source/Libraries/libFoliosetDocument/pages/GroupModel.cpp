/*
 * Holds one group's pages in order together with its title and theme. m_Members counts how often
 * each page id stands in m_Pages, so membership is known without walking the list; every write of
 * one must be matched in the other. The listener is called after a write, and only when something
 * really changed. Which question a page belongs to is not stored but worked out from the page
 * models on each call.
 */
#include "GroupModel.h"

#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "TallixPageAttr.h"

#include <atomic>

namespace {

// One total for all groups; GetDisplayIndex adds one for each entry it compares.
std::atomic<unsigned long long> examined{0};

} // namespace

CGroupModel::CGroupModel(const tagGROUPID& group) : m_GroupID(group) {}

unsigned long long CGroupModel::EntriesExamined()
{
    return examined;
}

void CGroupModel::Count(const PAGE_ID& page)
{
    ++m_Members[page.GetString()];
}

// The entry is erased at zero because membership is tested by whether the key exists; one left at
// 0 would still count as a member.
void CGroupModel::Uncount(const PAGE_ID& page)
{
    const auto member = m_Members.find(page.GetString());
    if (member != m_Members.end() && --member->second == 0)
        m_Members.erase(member);
}

void CGroupModel::Changed()
{
    if (m_Listener)
        m_Listener();
}

// A page already in the group stays where it is and nothing is announced. An index at or past the
// end appends.
void CGroupModel::AddPage(PAGE_ID page, unsigned index)
{
    if (m_Members.count(page.GetString()))
        return;
    if (index >= m_Pages.GetCount())
        m_Pages.Add(page);
    else
        m_Pages.InsertAt(index, page);
    Count(page);
    Changed();
}

void CGroupModel::RemovePage(PAGE_ID page)
{
    if (!m_Members.count(page.GetString()))
        return;
    // Only the first place of the page is removed. A page that AddPageList put in twice goes from
    // a count of 2 to 1 and remains a member.
    const unsigned index = GetDisplayIndex(page);
    if (index != 0xFFFFFFFFu) {
        m_Pages.RemoveAt(index);
        Uncount(page);
        Changed();
    }
}

// The index applies after the removal: moving a to 1 in a, b, c gives b, a, c. A page not yet in
// the group is simply added.
void CGroupModel::MovePage(PAGE_ID page, unsigned index)
{
    RemovePage(page);
    AddPage(page, index);
}

tagGROUPID CGroupModel::GetUniqueGroupID()
{
    return m_GroupID;
}

void CGroupModel::SetTitle(CAtlString title)
{
    // Cut before the comparison, so a long title that differs only beyond the limit counts as no
    // change.
    const CAtlString kept = title.GetLength() > kMaxTitleLength ? title.Left(kMaxTitleLength) : title;
    if (kept == m_strTitle)
        return;
    m_strTitle = kept;
    Changed();
}

CAtlString CGroupModel::GetTitle()
{
    return m_strTitle;
}

// Takes duplicates, unlike AddPage, which is why m_Members counts instead of just marking. The
// whole list is announced once.
void CGroupModel::AddPageList(const CAtlArray<PAGE_ID>& pages)
{
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        m_Pages.Add(pages[i]);
        Count(pages[i]);
    }
    if (pages.GetCount() > 0)
        Changed();
}

void CGroupModel::GetPageIDs(CAtlArray<PAGE_ID>& pages)
{
    pages.RemoveAll();
    for (size_t i = 0; i < m_Pages.GetCount(); ++i)
        pages.Add(m_Pages[i]);
}

unsigned CGroupModel::GetDisplayIndex(PAGE_ID page)
{
    // Spares an absent page the walk, and leaves the examined total untouched.
    if (!m_Members.count(page.GetString()))
        return 0xFFFFFFFFu;
    for (size_t i = 0; i < m_Pages.GetCount(); ++i) {
        ++examined;
        if (m_Pages[i] == page)
            return static_cast<unsigned>(i);
    }
    return 0xFFFFFFFFu;
}

// An index past the end gives the last page: 7 among three pages returns the one at 2. Only an
// empty group gives a default id.
PAGE_ID CGroupModel::GetIDFromIndex(unsigned index)
{
    const size_t count = m_Pages.GetCount();
    if (count == 0)
        return PAGE_ID();
    return m_Pages[index < count ? index : count - 1];
}

unsigned CGroupModel::GetNumberOfPages()
{
    return static_cast<unsigned>(m_Pages.GetCount());
}

CAtlString CGroupModel::GetGroupTheme()
{
    return m_ThemeID;
}

void CGroupModel::SetGroupTheme(CAtlString theme)
{
    if (theme == m_ThemeID)
        return;
    m_ThemeID = theme;
    Changed();
}

bool CGroupModel::IsThemeAppliedOnAGroup()
{
    return !m_ThemeID.IsEmpty();
}

// Title and theme stay; only the pages and their counts go, always together.
void CGroupModel::Clear()
{
    if (m_Pages.IsEmpty())
        return;
    m_Pages.RemoveAll();
    m_Members.clear();
    Changed();
}

// A missing document, page list, model or attribute set makes the answer false.
bool CGroupModel::IsCoverPage(IFoliosetDocument* document, const PAGE_ID& page) const
{
    boost::shared_ptr<IPageListModel> list = document != nullptr ? document->GetPageListModel()
                                                                 : boost::shared_ptr<IPageListModel>();
    boost::shared_ptr<INotePageModel> model = list != nullptr ? list->GetPageModel(page)
                                                              : boost::shared_ptr<INotePageModel>();
    CTallixPageAttr* attributes = model != nullptr ? model->GetTallixPageAttr() : nullptr;
    return attributes != nullptr && attributes->m_nKind == CTallixPageAttr::QuizCoverPage;
}

// Gives the place of the nearest cover at or before the page. With covers at 0 and 2, the page at
// 1 gives 0 and the page at 3 gives 2. The cover test comes before the break, so a cover finds
// itself. A page not in the group walks to the end and gets the last cover.
int CGroupModel::LastCoverUpTo(IFoliosetDocument* document, const PAGE_ID& page) const
{
    int cover = -1;
    for (size_t i = 0; i < m_Pages.GetCount(); ++i) {
        if (IsCoverPage(document, m_Pages[i]))
            cover = static_cast<int>(i);
        if (m_Pages[i] == page)
            break;
    }
    return cover;
}

bool CGroupModel::IsGroupQuestion(IFoliosetDocument* document, PAGE_ID page, PAGE_ID* cover)
{
    const int found = LastCoverUpTo(document, page);
    if (found < 0)
        return false;
    if (cover != nullptr)
        *cover = m_Pages[static_cast<size_t>(found)];
    return true;
}

// Appends the question's pages, cover included, without emptying the array first. With covers at 1
// and 4, the page at 2 starts with end at 3, moves it to 4 and adds the pages at 1, 2 and 3.
bool CGroupModel::IsGroupQuestion(IFoliosetDocument* document, PAGE_ID page, CAtlArray<PAGE_ID>& pages)
{
    const int found = LastCoverUpTo(document, page);
    if (found < 0)
        return false;
    size_t end = GetDisplayIndex(page);
    // One past the page itself, so that when the page is a cover the search below looks for the
    // next one. For a page not in the group, the stretch runs to the end of the list.
    end = end == 0xFFFFFFFFu ? m_Pages.GetCount() : end + 1;
    while (end < m_Pages.GetCount() && !IsCoverPage(document, m_Pages[end]))
        ++end;
    for (size_t i = static_cast<size_t>(found); i < end; ++i)
        pages.Add(m_Pages[i]);
    return true;
}
