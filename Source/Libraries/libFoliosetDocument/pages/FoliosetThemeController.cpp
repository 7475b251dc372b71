/*
 * Puts themes on pages and groups, takes them off again, and carries them through saving and
 * opening. A new theme gets a free identifier, is filed in m_appliedThemes and then loaded, and is
 * taken out again if loading fails; pages and groups refer to it by that identifier. Applying and
 * removing record undo information before the first page changes, then change pages and groups,
 * and send their notice inside an undo command. Pages not read have a map of their own, so
 * commands pass them over while saving still lists their themes.
 */
#include "FoliosetThemeController.h"

#include "AnnotationTypes.h"
#include "DirectoryManipulator.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "IToolManager.h"
#include "NotePageModel.h"
#include "UndoRedoManager.h"

namespace {

// The display index that means a group does not hold the page.
const unsigned kNotInGroup = 0xFFFFFFFFu;
const unsigned kThemeIdCount = 100000;
const PROPERTYID kFontProperty = 28;
const tagUNDOREDOTYPE kThemeApplied = tagUNDOREDOTYPE(83);
const tagUNDOREDOTYPE kThemeDelete = tagUNDOREDOTYPE(92);
const POINTER_ID kNoPointer = -1;
const wchar_t kAllGroupWritten[] = L"All Group";
const wchar_t kAllGroupsRead[] = L"All Groups";

boost::shared_ptr<IGroupModel> GroupOf(IFoliosetDocument* document, const tagGROUPID& group)
{
    // A missing document or group list ends as a null pointer, so callers need to test the result
    // alone.
    boost::shared_ptr<IGroupListModel> groups = document ? document->GetGroupListModel() : nullptr;
    return groups ? groups->GetGroup(group) : boost::shared_ptr<IGroupModel>();
}

boost::shared_ptr<IGroupModel> AllPagesGroup(IFoliosetDocument* document)
{
    boost::shared_ptr<IGroupListModel> groups = document ? document->GetGroupListModel() : nullptr;
    return groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>();
}

void GroupIds(IFoliosetDocument* document, CAtlArray<tagGROUPID>& ids)
{
    boost::shared_ptr<IGroupListController> groups = document ? document->GetGroupListController() : nullptr;
    if (groups)
        groups->GetGroupIDs(ids);
}

// The group model replaces the array's content; callers expect appending.
void AppendPagesOf(const boost::shared_ptr<IGroupModel>& group, CAtlArray<PAGE_ID>& pages)
{
    if (!group)
        return;
    CAtlArray<PAGE_ID> own;
    group->GetPageIDs(own);
    for (size_t i = 0; i < own.GetCount(); ++i)
        pages.Add(own[i]);
}

PAGE_ID CurrentPageOf(IFoliosetDocument* document)
{
    boost::shared_ptr<IDocumentUIState> view = document ? document->GetDocUIState() : nullptr;
    // Without a view the answer is a default identifier, which callers treat like a page that is
    // in no group.
    return view ? view->GetCurrentPage() : PAGE_ID();
}

// A theme name of a manifest names one folder inside the themes folder,
// nothing more.
bool IsPlainFolderName(const CAtlString& name)
{
    // For example "theme3" passes, while "..", "a/b" and "a\b" do not. Both slashes are refused
    // because Windows takes either as a separator.
    return !name.IsEmpty() && name != L"." && name != L".." && name.Find(L'/') < 0 && name.Find(L'\\') < 0;
}

} // namespace

// --- Free functions --------------------------------------------------------------

tagGROUPID GetGroupForAPage(PAGE_ID page, IFoliosetDocument* document)
{
    CAtlArray<tagGROUPID> ids;
    GroupIds(document, ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<IGroupModel> group = GroupOf(document, ids[i]);
        // Any index but the marker counts as held, 0 included, so this must not become a test for
        // non-zero.
        if (group && group->GetDisplayIndex(page) != kNotInGroup)
            return ids[i];
    }
    return tagGROUPID();
}

void SetThemeForAllGroups(IFoliosetDocument* document, tagTHEMEID theme)
{
    // The all-pages group has its own getter and is set apart from the listed groups.
    // UseThemeOnNewGroup reads its theme from here, so skipping this step would leave later groups
    // without it. An empty identifier clears the theme the same way.
    boost::shared_ptr<IGroupModel> all = AllPagesGroup(document);
    if (all)
        all->SetGroupTheme(theme);
    CAtlArray<tagGROUPID> ids;
    GroupIds(document, ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<IGroupModel> group = GroupOf(document, ids[i]);
        if (group)
            group->SetGroupTheme(theme);
    }
}

void SetThemeForAGroup(IFoliosetDocument* document, tagTHEMEID theme, tagGROUPID group)
{
    if (group.IsEmpty())
        return;
    boost::shared_ptr<IGroupModel> model = GroupOf(document, group);
    if (model)
        model->SetGroupTheme(theme);
}

void GetAllPagesIdsInAllGroups(IFoliosetDocument* document, CAtlArray<PAGE_ID>& pages)
{
    AppendPagesOf(AllPagesGroup(document), pages);
}

void GetAllPagesIdsInCurrentGroup(IFoliosetDocument* document, CAtlArray<PAGE_ID>& pages)
{
    // The current group is derived from the current page; if no group holds that page, the array
    // stays as it was.
    const tagGROUPID group = GetGroupForAPage(CurrentPageOf(document), document);
    if (!group.IsEmpty())
        AppendPagesOf(GroupOf(document, group), pages);
}

void GetAllPagesForThemeScope(IFoliosetDocument* document, eThemeScope scope, CAtlArray<PAGE_ID>& pages)
{
    switch (scope) {
    case eThemeScopeAllPages:
        GetAllPagesIdsInAllGroups(document, pages);
        break;
    case eThemeScopeCurrentGroup:
        GetAllPagesIdsInCurrentGroup(document, pages);
        break;
    case eThemeScopeCurrentPage:
        pages.Add(CurrentPageOf(document));
        break;
    // An unknown scope adds no page, so a theme applied with it reaches none.
    default:
        break;
    }
}

bool InsertUniqueThemeIDInArray(tagTHEMEID theme, CAtlArray<tagTHEMEID>& themes)
{
    for (size_t i = 0; i < themes.GetCount(); ++i) {
        if (themes[i] == theme)
            return true;
    }
    themes.Add(theme);
    return false;
}

tagTHEMEID GetEmptyThemeID()
{
    // The shared answer for "no theme". CreateNewTheme files nothing under it, so callers can pass
    // it on and have the lookup fail.
    return tagTHEMEID();
}

// --- The pages' theme records ------------------------------------------------------

void CPageThemeRecords::SetAt(const CAtlString& page, const CAtlString& theme)
{
    CAtlString before;
    // Recording the same theme again is no change and is not told: theme0 over theme0 stays
    // silent, theme1 over theme0 is reported.
    if (m_Records.Lookup(page, before) && before == theme)
        return;
    m_Records.SetAt(page, theme);
    if (m_pDocument)
        m_pDocument->LessonListingChanged();
}

bool CPageThemeRecords::RemoveKey(const CAtlString& page)
{
    // False means the page had no record. Update uses that answer to decide whether there is
    // anything to do.
    if (!m_Records.RemoveKey(page))
        return false;
    if (m_pDocument)
        m_pDocument->LessonListingChanged();
    return true;
}

// --- The controller ----------------------------------------------------------------

bool CFoliosetThemeController::TakesThemeFont(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_TEXT || type == ANNOTATION_TABLE || type == ANNOTATION_GRAPHTABLE;
}

// ----------------------------------------------------------------

CFoliosetThemeController::CFoliosetThemeController(IFoliosetDocument* document)
    : m_pageThemes(document), m_pDocument(document)
{
}

CFoliosetThemeController::~CFoliosetThemeController()
{
    POSITION position = m_appliedThemes.GetStartPosition();
    while (position != nullptr) {
        auto* entry = m_appliedThemes.GetNext(position);
        // Releases the controller's theme reference even if something else still holds the info
        // object.
        if (entry->m_value)
            entry->m_value->m_pTheme.reset();
    }
    m_appliedThemes.RemoveAll();
    FlushUnRedoInfoForPageMap();
}

PAGE_ID CFoliosetThemeController::CurrentPage()
{
    return CurrentPageOf(m_pDocument);
}

bool CFoliosetThemeController::IsPageNotRead(const PAGE_ID& page) const
{
    // The cast also gives null for a null document or another implementation of the interface;
    // every page then counts as read.
    const CFoliosetDocument* document = dynamic_cast<const CFoliosetDocument*>(m_pDocument);
    return document != nullptr && (document->IsPageKeptAsStored(page) || document->IsPageLeftOut(page));
}

std::vector<std::pair<PAGE_ID, tagTHEMEID>> CFoliosetThemeController::ThemesOfPagesNotRead() const
{
    const CFoliosetDocument* document = dynamic_cast<const CFoliosetDocument*>(m_pDocument);
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    std::vector<std::pair<PAGE_ID, tagTHEMEID>> kept;
    // Either test is enough to keep an entry: a page left out at opening counts without being
    // looked up in the page list, any other must still have a valid identifier there.
    POSITION position = m_themesOfPagesNotRead.GetStartPosition();
    while (position != nullptr) {
        const auto* entry = m_themesOfPagesNotRead.GetNext(position);
        // A stand-in the teacher deleted takes its theme with it.
        const bool held = (document != nullptr && document->IsPageLeftOut(entry->m_key)) ||
                          (pages && pages->IsValidPageID(entry->m_key));
        if (held)
            kept.push_back(std::make_pair(entry->m_key, entry->m_value));
    }
    return kept;
}

boost::shared_ptr<CAppliedThemeInfo> CFoliosetThemeController::GetAppliedTheme(const tagTHEMEID& theme) const
{
    boost::shared_ptr<CAppliedThemeInfo> info;
    // A failed lookup leaves info null, which is how callers recognise an unknown or empty
    // identifier.
    m_appliedThemes.Lookup(theme, info);
    return info;
}

tagTHEMEID CFoliosetThemeController::GetPageThemeID(const PAGE_ID& page) const
{
    tagTHEMEID theme;
    // A failed lookup leaves theme empty. Pages not read are looked up nowhere here, so they
    // answer empty even when a stored theme is kept for them.
    m_pageThemes.Lookup(page, theme);
    return theme;
}

boost::shared_ptr<CFoliosetTheme> CFoliosetThemeController::GetThemeFromThemeID(const CAtlString& themeId)
{
    boost::shared_ptr<CAppliedThemeInfo> info = GetAppliedTheme(themeId);
    return info ? info->m_pTheme : boost::shared_ptr<CFoliosetTheme>();
}

tagTHEMEID CFoliosetThemeController::GetUniqueThemeID()
{
    // The identifier names the theme's folder in the working folder's
    // themes, which holds the opened lesson's own folders until the next
    // save: a name one of them has would point at that folder's theme.
    COrvelDirectoryPath kept = m_pDocument ? m_pDocument->GetWorkingDirectory() : COrvelDirectoryPath();
    if (!kept.IsEmptyPath())
        kept.AddDirectoryToPath(L"themes");
    // A name is taken when a theme is filed under it or a folder carries it. Without a working
    // folder the filed themes alone decide.
    auto taken = [&](const tagTHEMEID& candidate) {
        if (GetAppliedTheme(candidate))
            return true;
        if (kept.IsEmptyPath())
            return false;
        COrvelDirectoryPath folder = kept;
        folder.AddDirectoryToPath(candidate);
        return folder.DirectoryExists();
    };
    // Tries theme0 up to theme99999 in order. With theme0 filed and a folder theme1 on disk, the
    // answer is theme2.
    for (unsigned i = 0; i < kThemeIdCount; ++i) {
        tagTHEMEID candidate;
        candidate.Format(L"theme%i", static_cast<int>(i));
        if (!taken(candidate))
            return candidate;
    }
    return GetEmptyThemeID();
}

tagTHEMEID CFoliosetThemeController::CreateNewTheme()
{
    const tagTHEMEID theme = GetUniqueThemeID();
    // The empty identifier means "no theme": never file a theme under it.
    if (theme.IsEmpty())
        return theme;
    boost::shared_ptr<CAppliedThemeInfo> info(new CAppliedThemeInfo());
    // The theme is still empty here. Whoever loads it must take the entry out of m_appliedThemes
    // again when loading fails, as both callers below do.
    info->m_pTheme.reset(new CFoliosetTheme(theme, m_pDocument));
    m_appliedThemes.SetAt(theme, info);
    return theme;
}

tagTHEMEID CFoliosetThemeController::CreateNewFoliosetTheme(const COrvelDirectoryPath& folder, const CAtlString& name)
{
    // The name comes from an opened file: it may only name a folder inside
    // the themes folder, or a crafted file could pull in any local folder.
    if (!IsPlainFolderName(name))
        return GetEmptyThemeID();
    COrvelDirectoryPath themeFolder = folder;
    themeFolder.AddDirectoryToPath(name);
    // The folder must lie under the themes folder and the themes folder must not lie under it in
    // turn, which also rules out the two being the same directory.
    if (!themeFolder.DirectoryExists() || !themeFolder.IsSubdirectoryOf(folder) ||
        folder.IsSubdirectoryOf(themeFolder))
        return GetEmptyThemeID();
    const tagTHEMEID theme = CreateNewTheme();
    if (theme.IsEmpty())
        return theme;
    // The info cannot be null here, since CreateNewTheme has just filed it. Removing the entry
    // after a failed load also frees the identifier for the next theme.
    if (!GetAppliedTheme(theme)->m_pTheme->LoadThemeFromFolioset(themeFolder)) {
        m_appliedThemes.RemoveKey(theme);
        return GetEmptyThemeID();
    }
    return theme;
}

HRESULT CFoliosetThemeController::UseThemeFromGalleryFile(const COrvelFilePath& file, eThemeScope scope)
{
    return UseThemeInFolioset(file, scope);
}

HRESULT CFoliosetThemeController::UseThemeInFolioset(const COrvelFilePath& file, eThemeScope scope)
{
    const tagTHEMEID theme = CreateNewTheme();
    // Running out of identifiers ends here too, because the empty identifier finds no info.
    boost::shared_ptr<CAppliedThemeInfo> info = GetAppliedTheme(theme);
    if (!info)
        return E_FAIL;
    // A file that is no theme must not wipe the backgrounds of the scope.
    if (!info->m_pTheme->LoadThemeFromGalleryObject(file)) {
        m_appliedThemes.RemoveKey(theme);
        return E_FAIL;
    }
    const PAGE_ID current = CurrentPage();
    // Scope and group stay with the theme because RemoveTheme works from them later, when another
    // page may be the current one.
    info->m_scope = scope;
    if (scope == eThemeScopeCurrentGroup)
        info->m_groupID = GetGroupForAPage(current, m_pDocument);

    // Must run before the loop below: the undo information has to hold what the pages and groups
    // carry now, and UseThemeOnPage replaces it.
    CreateUndoRedoInfo(theme, scope);
    CAtlArray<PAGE_ID> pages;
    GetAllPagesForThemeScope(m_pDocument, scope, pages);
    // A page that refuses the theme does not stop the rest.
    for (size_t i = 0; i < pages.GetCount(); ++i)
        UseThemeOnPage(pages[i], theme, false);
    // Page scope sets no group theme, so pages added later do not take the theme over from their
    // group.
    if (scope == eThemeScopeAllPages)
        SetThemeForAllGroups(m_pDocument, theme);
    else if (scope == eThemeScopeCurrentGroup)
        SetThemeForAGroup(m_pDocument, theme, GetGroupForAPage(current, m_pDocument));

    CUndoRedoManager* undo = m_pDocument->GetUndoRedoManager();
    // The notice goes out while the command is open, so undo steps added in answer to it belong to
    // this command. Without an undo manager the -1 is never used, as FinishCommand is behind the
    // same test.
    const int command = undo ? undo->StartCommand(kThemeApplied, kNoPointer, 0, CAtlString()) : -1;
    m_pDocument->GetNotifier()->FoliosetThemeApplied(m_undoRedoInfo);
    RefreshPage(current);
    if (undo)
        undo->FinishCommand(command, kNoPointer);
    return S_OK;
}

HRESULT CFoliosetThemeController::UseThemeOnPage(PAGE_ID page, tagTHEMEID theme, bool loading)
{
    boost::shared_ptr<CAppliedThemeInfo> info = GetAppliedTheme(theme);
    // An unknown theme is no error. LoadThemeOnFileOpen relies on this when it passes the empty
    // identifier of a theme that failed to load.
    if (!info)
        return S_OK;
    // What a theme would put on the stand-in of a page not read never
    // reaches its file: the page keeps the theme it was stored with.
    if (IsPageNotRead(page)) {
        // Only loading may write this map: it holds the theme the file was stored with, which goes
        // back into the manifest on saving. A command reaching such a page leaves no trace.
        if (loading)
            m_themesOfPagesNotRead.SetAt(page, theme);
        return S_OK;
    }
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : nullptr;
    if (!model)
        return S_OK;
    // When loading, the page is neither restyled, marked dirty nor written out; just the record
    // and the model's reference are set below.
    if (!loading) {
        info->m_pTheme->UseThemeOnAPage(page);
        boost::shared_ptr<IPageListController> controllers = m_pDocument->GetPageListController();
        boost::shared_ptr<INotePageController> controller =
            controllers ? controllers->GetPageController(page) : nullptr;
        if (controller)
            controller->SetDirty(true);
        m_pDocument->WriteOutPage(page, false);
    }
    // Recorded after the page has been restyled, because background setters of the page model drop
    // the record through Update; a record made earlier could be lost again.
    m_pageThemes.SetAt(page, theme);
    // When the model refuses the reference the record goes as well, so that the manifest does not
    // list a theme the page does not refer to.
    if (!model->SetPageTheme(info->m_pTheme)) {
        m_pageThemes.RemoveKey(page);
        return INotePageModel::kKeptAsStored;
    }
    return S_OK;
}

HRESULT CFoliosetThemeController::UseThemeOnNewPage(PAGE_ID page, const tagGROUPID& group)
{
    boost::shared_ptr<IGroupModel> model = GroupOf(m_pDocument, group);
    // A page in an unknown group, or in a group without a theme, stays as it is.
    if (model && model->IsThemeAppliedOnAGroup())
        UseThemeOnPage(page, model->GetGroupTheme(), false);
    return S_OK;
}

void CFoliosetThemeController::UseThemeOnNewGroup(const tagGROUPID& group)
{
    boost::shared_ptr<IGroupModel> all = AllPagesGroup(m_pDocument);
    if (!all || !all->IsThemeAppliedOnAGroup())
        return;
    // The group takes the theme before its pages do, so that pages added to it later find it in
    // UseThemeOnNewPage. The loop below then covers the pages it already holds.
    SetThemeForAGroup(m_pDocument, all->GetGroupTheme(), group);
    boost::shared_ptr<IGroupModel> model = GroupOf(m_pDocument, group);
    if (!model)
        return;
    CAtlArray<PAGE_ID> pages;
    AppendPagesOf(model, pages);
    const tagTHEMEID theme = model->GetGroupTheme();
    for (size_t i = 0; i < pages.GetCount(); ++i)
        UseThemeOnPage(pages[i], theme, false);
}

HRESULT CFoliosetThemeController::Update(PAGE_ID page)
{
    // Removing the record comes first and doubles as the test for work. Setters of the page model
    // can lead here, and a further call for the same page ends at this line.
    if (!m_pageThemes.RemoveKey(page))
        return S_OK;
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : nullptr;
    if (model && !model->SetPageTheme(boost::shared_ptr<CFoliosetTheme>()))
        return INotePageModel::kKeptAsStored;
    return S_OK;
}

HRESULT CFoliosetThemeController::RemoveTheme(PAGE_ID page, bool noUndo)
{
    tagTHEMEID theme;
    // A page without a record has nothing to remove; that counts as success and leaves the pending
    // undo information untouched.
    if (!m_pageThemes.Lookup(page, theme))
        return S_OK;
    boost::shared_ptr<CAppliedThemeInfo> info = GetAppliedTheme(theme);
    if (!info)
        return S_OK;
    // Recorded before anything is reset, since the steps below clear the patterns, brush, fonts
    // and records that an undo needs.
    CreateUndoRedoInfo(theme, info->m_scope);
    CAtlArray<PAGE_ID> pages;
    // The scope the theme was applied with decides the reach, not the page passed in: removing a
    // theme of all pages from one page takes it off all of them.
    GetAllPagesForThemeScope(m_pDocument, info->m_scope, pages);
    ResetPagesOfRemovedTheme(pages, theme);
    // Clears the group themes too; otherwise new pages and groups would still take over the
    // removed theme.
    SetGroupThemesOf(*info, GetEmptyThemeID());
    // With noUndo neither a command nor the notice is made, though m_undoRedoInfo has been
    // refilled all the same.
    if (!noUndo) {
        CUndoRedoManager* undo = m_pDocument->GetUndoRedoManager();
        const int command = undo ? undo->StartCommand(kThemeDelete, kNoPointer, 0, CAtlString()) : -1;
        m_pDocument->GetNotifier()->FoliosetThemeDeleted(m_undoRedoInfo);
        if (undo)
            undo->FinishCommand(command, kNoPointer);
    }
    RefreshPage(page);
    return S_OK;
}

void CFoliosetThemeController::ResetPagesOfRemovedTheme(const CAtlArray<PAGE_ID>& pages, const tagTHEMEID& theme)
{
    boost::shared_ptr<IPageListModel> models = m_pDocument->GetPageListModel();
    // The text tool's font, when a tool manager can tell it.
    CFontInfoProp toolFont(kFontProperty);
    // Asked once for all pages. Without a tool manager, or when it cannot answer, text objects
    // keep the font they have.
    const bool haveToolFont =
        pGlobalToolManager && SUCCEEDED(pGlobalToolManager->GetToolProperty(&toolFont, TOOL_TEXT));
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        tagTHEMEID carried;
        // Identifiers are compared without regard to case, and a page without a record goes on to
        // be reset. When theme3 is removed, a page carrying theme5 is skipped, while one carrying
        // Theme3 or nothing is not.
        if (m_pageThemes.Lookup(pages[i], carried) && carried.CompareNoCase(theme) != 0)
            continue;
        // No theme ever reached a page not read: its file keeps its look.
        if (IsPageNotRead(pages[i]))
            continue;
        boost::shared_ptr<INotePageModel> model = models ? models->GetPageModel(pages[i]) : nullptr;
        if (!model)
            continue;
        // A page that refuses the change (told) keeps what it shows.
        SDBrushConfigure plain;
        plain.SetDefault();
        // The calls run in this order and stop at the first refusal. The page then also keeps its
        // fonts, theme reference and record, and its thumbnail is not redrawn.
        if (FAILED(model->SetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base>())) ||
            FAILED(model->SetProtectedRepeatingPattern(CComPtr<IAnnotation4Base>())) ||
            !model->SetBackgroundBrush(plain))
            continue;
        const unsigned count = model->GetForegroundAnnotationCount();
        // Without a tool font the loop does not run at all. Tables are left alone here; just plain
        // text objects take the font.
        for (unsigned k = 0; haveToolFont && k < count; ++k) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(k);
            if (object && object->GetAnnotationType() == ANNOTATION_TEXT)
                object->PutProperty(toolFont);
        }
        if (!model->SetPageTheme(boost::shared_ptr<CFoliosetTheme>()))
            continue;
        // The setters above have had the record dropped through Update;
        // a record without a theme reference goes too.
        m_pageThemes.RemoveKey(pages[i]);
        m_pDocument->GetNotifier()->InvalidateThumbnail(pages[i]);
    }
}

HRESULT CFoliosetThemeController::WeighThemeChange(const CUndoRedoThemeInfo& info, bool undo)
{
    boost::shared_ptr<IPageListModel> models = m_pDocument->GetPageListModel();
    POSITION position = info.m_pageInfos.GetStartPosition();
    while (position != nullptr) {
        const auto* entry = info.m_pageInfos.GetNext(position);
        const boost::shared_ptr<CUndoRedoThemeInfoForPage>& record = entry->m_value;
        // An undo has nothing to give back to a page without a record. A redo can do without one,
        // since its theme comes from info itself.
        if ((undo && !record) || IsPageNotRead(entry->m_key))
            continue;
        boost::shared_ptr<INotePageModel> model = models ? models->GetPageModel(entry->m_key) : nullptr;
        // CheckProtectedPatterns is called on the concrete class, so a missing page or another
        // kind of page model is passed over.
        CNotePageModel* page = dynamic_cast<CNotePageModel*>(model.get());
        if (page == nullptr)
            continue;
        // A page takes back its own patterns, or a theme's background picture.
        IAnnotation4Base* nonRepeating = nullptr;
        IAnnotation4Base* repeating = nullptr;
        // Picks what the page would receive. If theme1 replaced theme0, an undo weighs the picture
        // of theme0 and a redo that of theme1; if the page had no theme, an undo weighs its own
        // recorded patterns. An unknown theme leaves both pointers null, so the page is weighed
        // without a pattern. The pointers are borrowed, with no reference added.
        if (undo && !record->m_bThemeApplied) {
            nonRepeating = record->m_nonRepeatingPattern;
            repeating = record->m_repeatingPattern;
        } else if (boost::shared_ptr<CAppliedThemeInfo> theme =
                       GetAppliedTheme(undo ? record->m_themeID : info.m_themeID)) {
            nonRepeating = theme->m_pTheme ? theme->m_pTheme->GetGalleryTheme().m_pBackgroundImage.p : nullptr;
        }
        const HRESULT room = page->CheckProtectedPatterns(nonRepeating, repeating);
        // The first refusal decides, and later pages are not weighed. Nothing has been changed by
        // then, so the caller can still drop the whole step.
        if (FAILED(room))
            return room;
    }
    return S_OK;
}

void CFoliosetThemeController::SetGroupThemesOf(const CAppliedThemeInfo& info, const tagTHEMEID& theme)
{
    // Uses the group stored with the theme rather than the group of the current page, which may
    // have changed since. Page scope touches no group.
    if (info.m_scope == eThemeScopeAllPages)
        SetThemeForAllGroups(m_pDocument, theme);
    else if (info.m_scope == eThemeScopeCurrentGroup)
        SetThemeForAGroup(m_pDocument, theme, info.m_groupID);
}

void CFoliosetThemeController::RefreshPage(const PAGE_ID& page)
{
    // A fixed area from the page's origin; the page's own size is not asked for.
    tagRECT whole;
    whole.left = 0;
    whole.top = 0;
    whole.right = 800;
    whole.bottom = 6000;
    m_pDocument->GetNotifier()->RefreshScreen(page, whole);
}

std::vector<boost::shared_ptr<CFoliosetTheme>> CFoliosetThemeController::ThemesInUse()
{
    std::vector<boost::shared_ptr<CFoliosetTheme>> used;
    CAtlArray<tagTHEMEID> seen;
    auto use = [&](const tagTHEMEID& theme) {
        boost::shared_ptr<CAppliedThemeInfo> info = GetAppliedTheme(theme);
        // The insertion must stay last in this condition because it also marks the theme as seen.
        // With the all-pages group and two groups on theme0 and one page on theme1, the result is
        // theme0, then theme1.
        if (info && info->m_pTheme && !InsertUniqueThemeIDInArray(theme, seen))
            used.push_back(info->m_pTheme);
    };
    boost::shared_ptr<IGroupModel> all = AllPagesGroup(m_pDocument);
    if (all && all->IsThemeAppliedOnAGroup())
        use(all->GetGroupTheme());
    CAtlArray<tagGROUPID> groups;
    GroupIds(m_pDocument, groups);
    for (size_t i = 0; i < groups.GetCount(); ++i) {
        boost::shared_ptr<IGroupModel> group = GroupOf(m_pDocument, groups[i]);
        if (group && group->IsThemeAppliedOnAGroup())
            use(group->GetGroupTheme());
    }
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    // Without a page list the count is 0, and just the groups and the pages not read contribute.
    const unsigned count = pages ? pages->GetNumberOfPages() : 0;
    for (unsigned i = 0; i < count; ++i) {
        tagTHEMEID theme;
        if (m_pageThemes.Lookup(pages->GetIDFromIndex(i), theme))
            use(theme);
    }
    // UseThemeOnPage never puts these pages into m_pageThemes, so without this pass a theme that
    // they alone carry would be missing from the saved themes.
    for (const auto& page : ThemesOfPagesNotRead())
        use(page.second);
    return used;
}

HRESULT CFoliosetThemeController::SaveThemes(const COrvelDirectoryPath& folder)
{
    HRESULT result = S_OK;
    // Themes nothing carries any more are not saved, though m_appliedThemes still has them. A
    // failure does not stop the loop: the other themes are still written, and E_FAIL is reported
    // at the end.
    for (const boost::shared_ptr<CFoliosetTheme>& theme : ThemesInUse()) {
        if (FAILED(theme->SaveTheme(folder)))
            result = E_FAIL;
    }
    return result;
}

HRESULT CFoliosetThemeController::KeepThemesInUseIn(const COrvelDirectoryPath& folder)
{
    HRESULT result = S_OK;
    for (const boost::shared_ptr<CFoliosetTheme>& theme : ThemesInUse()) {
        // As in SaveThemes, one failure marks the result but the remaining themes still get their
        // turn.
        if (FAILED(theme->KeepThemeIn(folder)))
            result = E_FAIL;
    }
    return result;
}

void CFoliosetThemeController::GetThemeSaveInfoToWriteInManifest(CAtlMap<CAtlString, CAtlString>& groupThemes,
                                                                 CAtlMap<CAtlString, CAtlString>& pageThemes)
{
    boost::shared_ptr<IGroupModel> all = AllPagesGroup(m_pDocument);
    if (all && all->IsThemeAppliedOnAGroup()) {
        // The manifest gets the theme's save name, not its identifier, because opening hands out
        // new identifiers. A theme the controller does not know is left out.
        boost::shared_ptr<CFoliosetTheme> theme = GetThemeFromThemeID(all->GetGroupTheme());
        if (theme)
            groupThemes.SetAt(CAtlString(kAllGroupWritten), theme->GetThemeSaveName());
    }
    CAtlArray<tagGROUPID> groups;
    GroupIds(m_pDocument, groups);
    for (size_t i = 0; i < groups.GetCount(); ++i) {
        boost::shared_ptr<IGroupModel> group = GroupOf(m_pDocument, groups[i]);
        if (!group || !group->IsThemeAppliedOnAGroup())
            continue;
        boost::shared_ptr<CFoliosetTheme> theme = GetThemeFromThemeID(group->GetGroupTheme());
        // The key is the group's unique identifier, the same value LoadThemeOnFileOpen later
        // passes to SetThemeForAGroup.
        if (theme)
            groupThemes.SetAt(group->GetUniqueGroupID(), theme->GetThemeSaveName());
    }
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    const unsigned count = pages ? pages->GetNumberOfPages() : 0;
    for (unsigned i = 0; i < count; ++i) {
        const PAGE_ID page = pages->GetIDFromIndex(i);
        tagTHEMEID id;
        // Pages without a record are simply absent from the manifest's list.
        if (!m_pageThemes.Lookup(page, id))
            continue;
        boost::shared_ptr<CFoliosetTheme> theme = GetThemeFromThemeID(id);
        if (theme)
            pageThemes.SetAt(page, theme->GetThemeSaveName());
    }
    // Comes last, and SetAt replaces an earlier entry, so the theme a page was stored with would
    // win over any other listed for it.
    for (const auto& page : ThemesOfPagesNotRead()) {
        boost::shared_ptr<CFoliosetTheme> theme = GetThemeFromThemeID(page.second);
        if (theme)
            pageThemes.SetAt(page.first, theme->GetThemeSaveName());
    }
}

HRESULT CFoliosetThemeController::LoadThemeOnFileOpen(const COrvelDirectoryPath& folder,
                                                      CAtlMap<CAtlString, CAtlString>& groupThemes,
                                                      CAtlMap<CAtlString, CAtlString>& pageThemes)
{
    COrvelDirectoryPath themes = folder;
    themes.AddDirectoryToPath(L"themes");
    // The outcome is not tested here; if the folder is still absent, CreateNewFoliosetTheme finds
    // no theme in it and answers empty.
    if (!themes.DirectoryExists())
        CDirectoryManipulator::CreateDirectory(themes);

    // Maps the name in the file to the identifier given on this opening. If the working folder's
    // themes hold theme0 and theme1, the first one loaded is filed as theme2.
    CAtlMap<CAtlString, CAtlString> loaded;
    CAtlString allPages;
    // Has to come before the groups: SetThemeForAllGroups writes to every group and would
    // overwrite the themes set one by one below.
    if (!groupThemes.IsEmpty() && groupThemes.Lookup(CAtlString(kAllGroupsRead), allPages)) {
        const tagTHEMEID theme = CreateNewFoliosetTheme(themes, allPages);
        boost::shared_ptr<CAppliedThemeInfo> info = GetAppliedTheme(theme);
        if (info) {
            info->m_scope = eThemeScopeAllPages;
            SetThemeForAllGroups(m_pDocument, theme);
            loaded.SetAt(allPages, theme);
        }
    }
    POSITION position = groupThemes.GetStartPosition();
    while (position != nullptr) {
        const auto* entry = groupThemes.GetNext(position);
        CAtlString known;
        if (loaded.Lookup(entry->m_value, known))
            continue;
        const tagTHEMEID theme = CreateNewFoliosetTheme(themes, entry->m_value);
        boost::shared_ptr<CAppliedThemeInfo> info = GetAppliedTheme(theme);
        if (info) {
            info->m_scope = eThemeScopeCurrentGroup;
            // Kept so that removing the theme later clears this group and no other.
            info->m_groupID = entry->m_key;
            SetThemeForAGroup(m_pDocument, theme, entry->m_key);
        }
        // Stored even when loading failed and the identifier is empty, so a theme that cannot be
        // read is not tried again for later entries with that name.
        loaded.SetAt(entry->m_value, theme);
    }
    position = pageThemes.GetStartPosition();
    while (position != nullptr) {
        const auto* entry = pageThemes.GetNext(position);
        tagTHEMEID theme;
        // A page naming a theme loaded above shares its identifier and keeps the scope given
        // there; otherwise the theme is loaded now.
        if (!loaded.Lookup(entry->m_value, theme)) {
            theme = CreateNewFoliosetTheme(themes, entry->m_value);
            // A theme of pages only reaches the page it is removed from.
            boost::shared_ptr<CAppliedThemeInfo> info = GetAppliedTheme(theme);
            if (info)
                info->m_scope = eThemeScopeCurrentPage;
        }
        // Passing true sets records and references without writing any page out. For a page not
        // read it stores the theme to be listed again on saving, and for an empty identifier it
        // does nothing.
        UseThemeOnPage(entry->m_key, theme, true);
    }
    return S_OK;
}
