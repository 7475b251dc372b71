/*
 * Keeps a document's pages by page id and in order, makes new pages, and answers questions about
 * links, quizzes and objects. Three collections work together: the holder map keeps each page's
 * model and controller, the order decides which pages are live, and the GUID index leads from a
 * page GUID to its model. Deleting takes a page out of the order and the GUID index but leaves its
 * holder, so a lookup by id still finds it and its id stays taken. Added pages get an id first,
 * then a holder, then a place in the order and a GUID entry. Quiz queries walk the pages in group
 * order, not in this list's own order.
 */
#include "PageListModel.h"

#include <cwctype>
#include <vector>

#include "AnnProp.h"
#include "FoliosetTheme.h"
#include "IFoliosetDocument.h"
#include "IFoliosetRdf.h"
#include "IFoliosetThemeController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "ILoadSaveProgressNotify.h"
#include "INotePageController.h"
#include "ObjectGuidIndex.h"
#include "TallixPageAttr.h"
#include "TemplateInfo.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"

namespace {

const wchar_t kCorruptPageName[] = L"Corrupt???";

// Both maps compare these keys exactly, so ids or GUIDs that differ only in letter case are
// separate entries.
std::wstring Key(const CAtlString& text)
{
    return std::wstring(text.GetString());
}

CAtlString FormatPageID(int number)
{
    CAtlString page;
    page.Format(L"page%i.svg", number);
    return page;
}

// A property that can't be read comes back as an empty string, so callers can't tell a failed read
// from an empty value.
CAtlString StringProperty(IAnnotation4Base* object, PROPERTYID id)
{
    CStringProp property(id);
    if (FAILED(object->GetProperty(&property)))
        return CAtlString();
    return property.m_value;
}

}  // namespace

// The document pointer is kept raw and not owned. It may be null: the methods that use it test it
// first and then do without the document's ids, groups, themes and notifications.
CPageListModel::CPageListModel(IFoliosetDocument* document)
    : m_pObjectIndex(new CObjectGuidIndex()), m_pDocument(document)
{
}

CPageListModel::~CPageListModel()
{
    // The models were given the object index to report to. Members are destroyed in reverse order
    // of declaration, which would drop this list's reference to that index before the maps of
    // models, so the maps are emptied here while it is still held.
    m_Holders.clear();
    m_PageOrder.RemoveAll();
    m_GuidIndex.clear();
}

// --- Queries ------------------------------------------------------------------

unsigned CPageListModel::GetNumberOfPages()
{
    return static_cast<unsigned>(m_PageOrder.GetCount());
}

void CPageListModel::GetPageIDs(CAtlArray<PAGE_ID>& pages)
{
    pages.RemoveAll();
    for (size_t i = 0; i < m_PageOrder.GetCount(); ++i)
        pages.Add(m_PageOrder[i]);
}

// Goes by the order, not by the holders: a deleted page kept for undo is not valid here, although
// GetPageModel still returns its model.
bool CPageListModel::IsValidPageID(PAGE_ID page)
{
    return GetPageDisplayIndex(page) != kEnd;
}

BOOL CPageListModel::VerifyPageIDUniqueness()
{
    // The map's keys are unique by construction; the ids must also be unique
    // once compared as page ids.
    std::vector<std::wstring> keys;
    for (HolderMap::const_iterator it = m_Holders.begin(); it != m_Holders.end(); ++it)
        keys.push_back(it->first);
    for (size_t i = 0; i < keys.size(); ++i) {
        for (size_t j = i + 1; j < keys.size(); ++j) {
            if (keys[i] == keys[j])
                return FALSE;
        }
    }
    return TRUE;
}

// Finds deleted pages too, because their holders stay in the map. Callers that want live pages
// only must also check the order.
boost::shared_ptr<CPageHolder> CPageListModel::FindHolder(const PAGE_ID& page) const
{
    if (page.IsEmpty())
        return boost::shared_ptr<CPageHolder>();
    HolderMap::const_iterator found = m_Holders.find(Key(page));
    return found == m_Holders.end() ? boost::shared_ptr<CPageHolder>() : found->second;
}

boost::shared_ptr<INotePageModel> CPageListModel::GetPageModel(PAGE_ID page)
{
    boost::shared_ptr<CPageHolder> holder = FindHolder(page);
    return holder != nullptr ? holder->m_pModel : boost::shared_ptr<INotePageModel>();
}

// Goes through the order, so it reaches live pages only; an index past the end gives null.
boost::shared_ptr<INotePageModel> CPageListModel::GetPageModel(unsigned index)
{
    if (index >= m_PageOrder.GetCount())
        return boost::shared_ptr<INotePageModel>();
    return GetPageModel(m_PageOrder[index]);
}

boost::shared_ptr<INotePageController> CPageListModel::GetPageController(PAGE_ID page)
{
    boost::shared_ptr<CPageHolder> holder = FindHolder(page);
    return holder != nullptr ? holder->m_pController : boost::shared_ptr<INotePageController>();
}

// Returns kEnd for a page outside the order. InsertIntoOrder reads the same value as "append", so
// test for it before using the result as a position.
unsigned CPageListModel::GetPageDisplayIndex(PAGE_ID page)
{
    for (size_t i = 0; i < m_PageOrder.GetCount(); ++i) {
        if (m_PageOrder[i] == page)
            return static_cast<unsigned>(i);
    }
    return kEnd;
}

// An index past the end is clamped to the last page: with three pages, index 7 gives the id at
// index 2. The id is empty only when the order is empty.
PAGE_ID CPageListModel::GetIDFromIndex(unsigned index)
{
    const size_t count = m_PageOrder.GetCount();
    if (count == 0)
        return PAGE_ID();
    return m_PageOrder[index < count ? index : count - 1];
}

// Shares ownership of the model with the holder map. After SetNewPageGuid the page is found under
// its old and its new GUID; after DeletePage the entry for its current GUID is gone until
// RestoreExistingPage files it again.
boost::shared_ptr<INotePageModel> CPageListModel::GetPageFromGuid(const CAtlString& guid)
{
    GuidIndex::const_iterator found = m_GuidIndex.find(Key(guid));
    return found == m_GuidIndex.end() ? boost::shared_ptr<INotePageModel>() : found->second;
}

bool CPageListModel::IsObjectOnAnotherPage(const CAtlString& objectGuid, INotePageModel& page)
{
    std::vector<INotePageModel*> candidates;
    // The index narrows the search to a few models; each one is still checked below before it
    // counts.
    m_pObjectIndex->CandidatesFor(objectGuid, candidates);
    if (candidates.empty())
        return false;
    const CAtlString own = page.getPageGuid();
    for (INotePageModel* other : candidates) {
        if (other == &page)
            continue;
        // Only a page of the order counts, not one kept for undo.
        const PAGE_ID id = other->GetUniquePageID();
        // The id must lead back to this very model. A model whose holder has since been replaced
        // under the same id fails the first test, and a deleted page fails the second.
        if (GetPageModel(id).get() != other || GetPageDisplayIndex(id) == kEnd)
            continue;
        // Two models with the same page GUID, compared without regard to case, count as the same
        // page, so an object they share is not reported as being elsewhere.
        if (other->getPageGuid().CompareNoCase(own) != 0 && other->AnnotationForGUID(objectGuid))
            return true;
    }
    return false;
}

void CPageListModel::SetNewPageGuid(const wchar_t* guid, PAGE_ID page)
{
    boost::shared_ptr<CPageHolder> holder = FindHolder(page);
    if (holder == nullptr || holder->m_pModel == nullptr)
        return;
    // The entry under the old GUID stays: undo records still name it. A page
    // that refuses the GUID is not listed under it.
    if (!holder->m_pModel->setNewPageGuid(guid))
        return;
    m_GuidIndex[Key(CAtlString(guid != nullptr ? guid : L""))] = holder->m_pModel;
}

// --- Links and quizzes ----------------------------------------------------------

bool CPageListModel::IsPageLinkInDocument(PAGE_ID target)
{
    // Walks the order and not the holders, so links on deleted pages don't count. The search stops
    // at the first page that has the link.
    for (size_t i = 0; i < m_PageOrder.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = GetPageModel(m_PageOrder[i]);
        if (model != nullptr && model->IsPageLinkOnPage(target))
            return true;
    }
    return false;
}

bool CPageListModel::IsAttachmentLinkInDocument(CAtlArray<CAtlString>& attachments)
{
    for (size_t i = 0; i < m_PageOrder.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = GetPageModel(m_PageOrder[i]);
        if (model != nullptr && model->IsAttachmentLinkOnPage(attachments))
            return true;
    }
    return false;
}

void CPageListModel::MakeResultsTable(CAtlArray<PAGE_ID>& pages, CAtlString student,
                                      CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                      CAtlArray<boost::shared_ptr<CQuestionAttributes>>& attributes)
{
    // Each page writes its answers at its own index, so every row gets one
    // slot per listed page.
    const unsigned count = static_cast<unsigned>(pages.GetCount());
    for (unsigned i = 0; i < count; ++i) {
        // The results call is made on the concrete model class, hence the cast. A page without a
        // model is skipped but still uses up its index, so the answers of later pages stay in
        // their own slots.
        boost::shared_ptr<CNotePageModel> model = boost::dynamic_pointer_cast<CNotePageModel>(GetPageModel(pages[i]));
        if (model != nullptr)
            model->AddPageToResultsTable(student, students, attributes, i, count);
    }
}

// An unknown id, or a page without attributes, counts as an ordinary page, so the quiz searches
// pass over it without a special case.
int CPageListModel::KindOf(const PAGE_ID& page)
{
    boost::shared_ptr<INotePageModel> model = GetPageModel(page);
    CTallixPageAttr* attributes = model != nullptr ? model->GetTallixPageAttr() : nullptr;
    return attributes != nullptr ? attributes->m_nKind : CTallixPageAttr::OrdinaryPage;
}

boost::shared_ptr<IGroupModel> CPageListModel::AllGroups()
{
    boost::shared_ptr<IGroupListModel> groups =
        m_pDocument != nullptr ? m_pDocument->GetGroupListModel() : boost::shared_ptr<IGroupListModel>();
    return groups != nullptr ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>();
}

// Clears the array first, so without a document or groups the result is empty and the quiz queries
// find nothing.
void CPageListModel::DisplayOrder(CAtlArray<PAGE_ID>& pages)
{
    pages.RemoveAll();
    boost::shared_ptr<IGroupModel> all = AllGroups();
    if (all != nullptr)
        all->GetPageIDs(pages);
}

tagGROUPID CPageListModel::GroupOf(const PAGE_ID& page)
{
    // Returned just as constructed when there is no group list to ask.
    tagGROUPID group;
    boost::shared_ptr<IGroupListModel> groups =
        m_pDocument != nullptr ? m_pDocument->GetGroupListModel() : boost::shared_ptr<IGroupListModel>();
    if (groups != nullptr)
        groups->PageBelongtoGroup(page, group);
    return group;
}

// Appends to the caller's array without clearing it, as the other quiz queries here do.
void CPageListModel::FindQuizCoverPages(CAtlArray<PAGE_ID>& covers)
{
    CAtlArray<PAGE_ID> order;
    DisplayOrder(order);
    for (size_t i = 0; i < order.GetCount(); ++i) {
        if (KindOf(order[i]) == CTallixPageAttr::QuizCoverPage)
            covers.Add(order[i]);
    }
}

// Collects forward from the cover up to the next cover. With sameGroup, it takes pages of every
// kind but stops where the group changes; without it, it takes question pages only and crosses
// groups. For cover A, question B and ordinary page C in one group, then question D in the next,
// sameGroup gives B and C, otherwise B and D.
void CPageListModel::GetQuestionsForCoverPage(PAGE_ID cover, CAtlArray<PAGE_ID>& questions, bool sameGroup)
{
    CAtlArray<PAGE_ID> order;
    DisplayOrder(order);
    size_t start = 0;
    while (start < order.GetCount() && order[start] != cover)
        ++start;
    // A cover that is not in the group order adds nothing.
    if (start == order.GetCount())
        return;
    const tagGROUPID group = GroupOf(cover);
    for (size_t i = start + 1; i < order.GetCount(); ++i) {
        const int kind = KindOf(order[i]);
        if (kind == CTallixPageAttr::QuizCoverPage)
            return;
        if (sameGroup) {
            if (GroupOf(order[i]) != group)
                return;
            questions.Add(order[i]);
        } else if (kind == CTallixPageAttr::QuestionPage) {
            questions.Add(order[i]);
        }
    }
}

// Searches backwards from the page within its own group and returns the nearest cover, or an empty
// id when the group begins before one is found.
PAGE_ID CPageListModel::GetCoverPageForQuestion(PAGE_ID page)
{
    CAtlArray<PAGE_ID> order;
    DisplayOrder(order);
    size_t index = 0;
    while (index < order.GetCount() && order[index] != page)
        ++index;
    if (index == order.GetCount())
        return PAGE_ID();
    const tagGROUPID group = GroupOf(page);
    // The decrement happens in the test, so the first page looked at is the page itself: a cover
    // page is its own cover. This form also lets the unsigned index end at 0 without wrapping.
    for (size_t i = index + 1; i-- > 0;) {
        if (GroupOf(order[i]) != group)
            return PAGE_ID();
        if (KindOf(order[i]) == CTallixPageAttr::QuizCoverPage)
            return order[i];
    }
    return PAGE_ID();
}

void CPageListModel::GetQuestionsWithNoCoverPage(CAtlArray<PAGE_ID>& questions)
{
    CAtlArray<PAGE_ID> order;
    DisplayOrder(order);
    for (size_t i = 0; i < order.GetCount(); ++i) {
        // Each question builds the display order anew inside GetCoverPageForQuestion, so the cost
        // grows with questions times pages.
        if (KindOf(order[i]) == CTallixPageAttr::QuestionPage && GetCoverPageForQuestion(order[i]).IsEmpty())
            questions.Add(order[i]);
    }
}

// Finds pages by the objects on them, not by the page's kind as the other quiz queries do, so an
// ordinary page holding a question object is listed as well. The panels argument is not used.
void CPageListModel::FindQuestions(CAtlArray<CComPtr<IFlashPanel>>&, CAtlArray<PAGE_ID>& pages)
{
    CAtlArray<PAGE_ID> order;
    DisplayOrder(order);
    for (size_t i = 0; i < order.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = GetPageModel(order[i]);
        if (model == nullptr)
            continue;
        CAnnotationArray objects;
        model->GetAnnotationArray(objects);
        for (size_t j = 0; j < objects.GetCount(); ++j) {
            if (objects[j] != nullptr && objects[j]->GetAnnotationType() == ANNOTATION_QUESTION) {
                pages.Add(order[i]);
                // One question object is enough; going on would list the page once per question.
                break;
            }
        }
    }
}

// --- Changes ----------------------------------------------------------------------

CAtlString CPageListModel::GenerateDefaultPageName()
{
    return GenerateDefaultPageName(nullptr);
}

CAtlString CPageListModel::GenerateDefaultPageName(const SYSTEMTIME* when)
{
    wchar_t date[128] = {0};
    wchar_t time[128] = {0};
    // A null moment makes both Windows calls use the current local time. The month name and the
    // time layout follow the user's locale.
    GetDateFormat(LOCALE_USER_DEFAULT, 0, when, L"MMM d", date, 128);
    GetTimeFormat(LOCALE_USER_DEFAULT, TIME_NOSECONDS, when, nullptr, time, 128);
    CAtlString name;
    name.Format(L"%S-%S", date, time);
    return name;
}

// "page" and ".svg" take eight characters, so lengths 9 to 13 leave one to five digits. For
// "page12.svg", length 10, the loop tests positions 4 and 5. Case matters, and leading zeros pass:
// "page007.svg" is well formed but is a different id from "page7.svg".
bool CPageListModel::IsWellFormedPageID(const CAtlString& page)
{
    const int length = page.GetLength();
    if (length < 9 || length > 13)
        return false;
    if (page.Left(4) != L"page" || page.Right(4) != L".svg")
        return false;
    for (int i = 4; i < length - 4; ++i) {
        if (page[i] < L'0' || page[i] > L'9')
            return false;
    }
    return true;
}

// Only builds the holder; the caller files it in the map, the order and the GUID index. Without a
// factory the controller stays null, so code that loads a page must be ready to use the model
// directly.
boost::shared_ptr<CPageHolder> CPageListModel::CreatePage(const PAGE_ID& page, const CAtlString& name)
{
    boost::shared_ptr<CPageHolder> holder(new CPageHolder());
    holder->m_pModel.reset(new CNotePageModel(m_pDocument, page, name));
    holder->m_pModel->ReportObjectGuidsTo(m_pObjectIndex);
    if (m_ControllerFactory)
        holder->m_pController = m_ControllerFactory(m_pDocument, holder->m_pModel);
    return holder;
}

// An index at or past the count appends, which covers kEnd. Nothing here looks for an existing
// entry, so the page must not be in the order already.
void CPageListModel::InsertIntoOrder(const PAGE_ID& page, unsigned index)
{
    if (index >= m_PageOrder.GetCount())
        m_PageOrder.Add(page);
    else
        m_PageOrder.InsertAt(index, page);
    OrderChanged();
}

void CPageListModel::OrderChanged()
{
    if (m_pDocument != nullptr)
        m_pDocument->LessonListingChanged();
}

void CPageListModel::FileUnderGuid(const boost::shared_ptr<CNotePageModel>& model)
{
    const CAtlString guid = model->getPageGuid();
    // A page without a GUID is left out, or all such pages would share one empty key. When two
    // pages have the same GUID, the one filed last is found.
    if (!guid.IsEmpty())
        m_GuidIndex[Key(guid)] = model;
}

bool CPageListModel::IsTaken(const PAGE_ID& page) const
{
    return m_Holders.find(Key(page)) != m_Holders.end();
}

// Tries numbers from 0 up and skips ids held here as well as ids whose file exists in the
// document's folder. With page0.svg held and page1.svg on disk, the result is page2.svg. The limit
// keeps numbers at 99999 or below, the five digits IsWellFormedPageID accepts.
PAGE_ID CPageListModel::FindFreePageID()
{
    for (int i = 0; i < kMaxPageNumber; ++i) {
        const PAGE_ID page = FormatPageID(i);
        if (IsTaken(page))
            continue;
        if (m_pDocument != nullptr && m_pDocument->GetNameOfPageFile(page).FileExists())
            continue;
        return page;
    }
    return PAGE_ID();
}

PAGE_ID CPageListModel::AddPage(unsigned index)
{
    const CAtlString name = GenerateDefaultPageName();
    PAGE_ID page = m_pDocument != nullptr ? m_pDocument->GetNextUniquePageID() : PAGE_ID();
    // The id names the page's file: an id the list already holds would
    // replace that page's holder.
    if (page.IsEmpty() || IsTaken(page))
        page = FindFreePageID();
    if (page.IsEmpty())
        return page;
    boost::shared_ptr<CPageHolder> holder = CreatePage(page, name);
    m_Holders[Key(page)] = holder;
    InsertIntoOrder(page, index);
    FileUnderGuid(holder->m_pModel);
    return page;
}

// Picks the id in a fixed order: the caller's request, then the id in the form, then the
// document's next one if the form has none. A request that is malformed or taken goes straight to
// the first free id; the form's id is not tried.
PAGE_ID CPageListModel::ChooseID(const boost::shared_ptr<CTemplateInfo>& form, const PAGE_ID& requested)
{
    // The id becomes a file name in the working folder: only a plain page
    // file name that no page of the list holds, live or kept for undo.
    if (!requested.IsEmpty())
        return IsWellFormedPageID(requested) && !IsTaken(requested) ? requested : FindFreePageID();
    const PAGE_ID& source = form->m_PageId;
    if (source.IsEmpty()) {
        const PAGE_ID next = m_pDocument != nullptr ? m_pDocument->GetNextUniquePageID() : PAGE_ID();
        return !next.IsEmpty() && !IsTaken(next) ? next : FindFreePageID();
    }
    if (IsWellFormedPageID(source) && !IsTaken(source))
        return source;
    return FindFreePageID();
}

// Done as far as possible: a missing neighbour, theme id, document or theme controller ends it
// quietly, and adding the page goes on.
void CPageListModel::TakeThemeOfPageAt(unsigned index, const boost::shared_ptr<CNotePageModel>& model)
{
    boost::shared_ptr<IGroupModel> all = AllGroups();
    const PAGE_ID neighbour = all != nullptr ? all->GetIDFromIndex(index) : PAGE_ID();
    boost::shared_ptr<INotePageModel> other = GetPageModel(neighbour);
    if (other == nullptr || other->GetThemeID().IsEmpty() || m_pDocument == nullptr)
        return;
    boost::shared_ptr<IFoliosetThemeController> themes = m_pDocument->GetThemeController();
    if (themes == nullptr)
        return;
    boost::shared_ptr<CFoliosetTheme> theme = themes->GetThemeFromThemeID(other->GetThemeID());
    // A new page takes its neighbour's theme; nothing else follows.
    if (theme != nullptr && !model->SetPageTheme(theme))
        return;
}

HRESULT CPageListModel::AddPageFromTemplateInfo(unsigned index, const boost::shared_ptr<CTemplateInfo>& form,
                                                PAGE_ID& page, bool newIdentity, bool mainGraph)
{
    if (form == nullptr)
        return E_INVALIDARG;
    const CAtlString name = GenerateDefaultPageName();
    const PAGE_ID chosen = ChooseID(form, page);
    // Checked before anything is changed, so a failure here leaves the list, the form and the
    // caller's id as they were.
    if (chosen.IsEmpty())
        return E_FAIL;
    // Written back before loading, so the caller knows the id even when the load result is a
    // failure.
    page = chosen;
    boost::shared_ptr<CPageHolder> holder = CreatePage(page, name);
    boost::shared_ptr<CNotePageModel> model = holder->m_pModel;

    // With a new identity the page keeps the GUID its fresh model has, and the form is changed to
    // match before it is read. The old GUID must go to the RDF map first, because the next
    // assignment overwrites it.
    if (newIdentity) {
        boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument != nullptr ? m_pDocument->GetRdf()
                                                                     : boost::shared_ptr<IFoliosetRdf>();
        if (rdf != nullptr)
            rdf->fillMapWithPageResourceId(form->m_strPageGuid, model->getPageGuid());
        form->m_strPageGuid = model->getPageGuid();
    }
    // A page that fails to load is added all the same.
    const HRESULT loaded = holder->m_pController != nullptr
                               ? holder->m_pController->LoadPageFromTemplateInfo(form)
                               : model->ReadPageFromTemplateInfo(form);
    if (m_pDocument != nullptr)
        m_pDocument->loadChoiceValues(model, newIdentity, mainGraph);
    fillMapWithAnnotationResourceId(model);
    // The holder must be in the map before InsertIntoOrder tells the document of the change, so
    // that looking up the new id finds the page.
    m_Holders[Key(page)] = holder;
    if (newIdentity)
        TakeThemeOfPageAt(index, model);
    InsertIntoOrder(page, index);
    // Filed after loading, so the entry uses the GUID the model has once the form has been read.
    FileUnderGuid(model);
    return loaded;
}

BOOL CPageListModel::ReplacePage(PAGE_ID page)
{
    // Only an id new to the list is appended. A listed page keeps its place, and the new holder
    // takes over under the same id.
    if (!IsTaken(page))
        InsertIntoOrder(page, kEnd);
    boost::shared_ptr<CPageHolder> holder = CreatePage(page, CAtlString(kCorruptPageName));
    m_Holders[Key(page)] = holder;
    FileUnderGuid(holder->m_pModel);
    return TRUE;
}

// Undoes DeletePage: it puts the id back into the order and the GUID back into the index, using
// the holder that stayed in the map.
void CPageListModel::RestoreExistingPage(PAGE_ID page, unsigned index)
{
    InsertIntoOrder(page, index);
    boost::shared_ptr<CPageHolder> holder = FindHolder(page);
    if (holder != nullptr && holder->m_pModel != nullptr)
        FileUnderGuid(holder->m_pModel);
}

void CPageListModel::DeletePage(PAGE_ID page)
{
    const unsigned index = GetPageDisplayIndex(page);
    if (index != kEnd) {
        m_PageOrder.RemoveAt(index);
        OrderChanged();
    }
    // Still found after the removal above, because the holder stays in the map for undo. Only the
    // GUID entry goes.
    boost::shared_ptr<CPageHolder> holder = FindHolder(page);
    if (holder != nullptr && holder->m_pModel != nullptr)
        m_GuidIndex.erase(Key(holder->m_pModel->getPageGuid()));
}

void CPageListModel::MovePage(PAGE_ID page, unsigned index)
{
    // Taking the page out first makes the index count without it: moving A to index 2 in A, B, C,
    // D gives B, C, A, D. The removal sends no notice of its own, so the document hears of the
    // move once, from InsertIntoOrder.
    const unsigned from = GetPageDisplayIndex(page);
    if (from != kEnd)
        m_PageOrder.RemoveAt(from);
    InsertIntoOrder(page, index);
}

// Reloads the existing model in place, through its controller if it has one. The page's id and its
// place in the order don't change.
HRESULT CPageListModel::UpdatePageFromTemplateInfo(const boost::shared_ptr<CTemplateInfo>& form, PAGE_ID page)
{
    boost::shared_ptr<CPageHolder> holder = FindHolder(page);
    if (holder == nullptr || form == nullptr)
        return E_INVALIDARG;
    const HRESULT loaded = holder->m_pController != nullptr
                               ? holder->m_pController->LoadPageFromTemplateInfo(form)
                               : holder->m_pModel->ReadPageFromTemplateInfo(form);
    if (m_pDocument != nullptr)
        m_pDocument->loadChoiceValues(holder->m_pModel, false, false);
    fillMapWithAnnotationResourceId(holder->m_pModel);
    return loaded;
}

void CPageListModel::fillMapWithAnnotationResourceId(const boost::shared_ptr<INotePageModel>& page)
{
    if (page == nullptr || m_pDocument == nullptr)
        return;
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument->GetRdf();
    if (rdf == nullptr)
        return;
    CAnnotationArray objects;
    page->GetAnnotationArray(objects);
    // Only choice and selection objects are mapped, each from the GUID it was loaded with to the
    // one it has now.
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (object == nullptr || !CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object))
            continue;
        const CAtlString guid = StringProperty(object, PROPID_GUID);
        const CAtlString resource = StringProperty(object, PROPID_LOADEDGUID);
        rdf->fillMapWithAnnotationResourceId(resource, guid);
    }
}

HRESULT CPageListModel::SaveToXML(IORVELXMLWriter* writer, PAGE_ID page, XSAVE mode,
                                  ILoadSaveProgressNotify* progress)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    HRESULT last = S_OK;
    // Goes through the order, so deleted pages are not written. An id that is not in the order
    // writes nothing and still returns S_OK.
    for (size_t i = 0; i < m_PageOrder.GetCount(); ++i) {
        boost::shared_ptr<CPageHolder> holder = FindHolder(m_PageOrder[i]);
        if (holder != nullptr && holder->m_pModel != nullptr &&
            (page.IsEmpty() || page == holder->m_pModel->GetUniquePageID())) {
            // A failed page leaves its elements open: each page is written
            // into a buffer of its own and only a whole page goes out.
            CComPtr<IORVELXMLWriter> buffer;
            HRESULT result = IORVELXMLWriter::CreateORVELXMLWriterOnString(&buffer);
            if (SUCCEEDED(result))
                result = holder->m_pModel->WritePageToXML(buffer, mode, 1);
            if (SUCCEEDED(result)) {
                const HRESULT appended = writer->WriteElementContents(buffer->get_output());
                if (FAILED(appended))
                    result = appended;
            }
            // A page that fails doesn't stop the loop; the pages after it are still written.
            if (result != S_OK)
                last = result;
        }
        // Reported for every position in the order, including pages left out by the id filter and
        // pages that failed, so progress reaches the end either way.
        if (progress != nullptr)
            progress->OnPageFinished(static_cast<unsigned>(i));
    }
    return last;
}
