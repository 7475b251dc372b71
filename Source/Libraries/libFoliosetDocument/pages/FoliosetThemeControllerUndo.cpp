// The theme controller's undo information: recording the theme state of
// the pages a theme change reaches, and putting it back on undo and redo.
#include "FoliosetThemeController.h"

#include "AnnProp.h"
#include "AnnotationTypes.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"

namespace {

// The property id that CreateUndoRedoInfoForPage builds its CFontInfoProp with, so it decides what
// is read into each recorded font.
const PROPERTYID kFontProperty = 28;

} // namespace

// Drops the page records only; m_themeID keeps its old value until CreateUndoRedoInfo writes the
// new one.
void CFoliosetThemeController::FlushUnRedoInfoForPageMap()
{
    m_undoRedoInfo.m_pageInfos.RemoveAll();
}

// Has to run before the theme is put on the pages: the records are read from the live page models,
// so a later call would record the new look as the old one. Each page in the scope gets an entry,
// even one without a model.
void CFoliosetThemeController::CreateUndoRedoInfo(const tagTHEMEID& theme, eThemeScope scope)
{
    // SetAt replaces only the entry of the same page. Without this flush, pages of an earlier
    // change outside this scope would stay in the map and be undone along with it.
    FlushUnRedoInfoForPageMap();
    CAtlArray<PAGE_ID> pages;
    GetAllPagesForThemeScope(m_pDocument, scope, pages);
    for (size_t i = 0; i < pages.GetCount(); ++i)
        m_undoRedoInfo.m_pageInfos.SetAt(pages[i], CreateUndoRedoInfoForPage(pages[i], theme));
    m_undoRedoInfo.m_themeID = theme;
}

// The result is never null. A page without a model gives a record as constructed, and a theme
// unknown to GetAppliedTheme gives one without fonts, so the font loop in UndoThemeOnAPage has
// nothing to do.
boost::shared_ptr<CUndoRedoThemeInfoForPage> CFoliosetThemeController::CreateUndoRedoInfoForPage(
    const PAGE_ID& page, const tagTHEMEID& theme)
{
    boost::shared_ptr<CUndoRedoThemeInfoForPage> record(new CUndoRedoThemeInfoForPage());
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : nullptr;
    if (!model)
        return record;
    record->m_bThemeApplied = model->IsThemeAppliedOnAPage();
    record->m_backgroundBrush = model->GetBackgroundBrush();
    record->m_nonRepeatingPattern = model->GetProtectedNonRepeatingPattern();
    record->m_repeatingPattern = model->GetProtectedRepeatingPattern();
    // Filled in only for a themed page; UndoTheme later gathers these ids to give the groups their
    // former themes back.
    if (record->m_bThemeApplied && model->GetPageTheme())
        record->m_themeID = model->GetPageTheme()->GetThemeID();
    if (!GetAppliedTheme(theme))
        return record;
    // Every object whose font a theme can change keeps its whole font, so
    // that undo gives back size, weight and slant as well.
    const unsigned count = model->GetForegroundAnnotationCount();
    for (unsigned i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (!object || !TakesThemeFont(object->GetAnnotationType()))
            continue;
        CLongProp id(PROPID_ANNOTATIONID, -1);
        object->GetProperty(&id);
        CFontInfoProp font(kFontProperty);
        object->GetProperty(&font);
        // Keyed by annotation id and not by position, so undo still finds the object after the
        // page's order has changed.
        record->m_textFonts.SetAt(static_cast<uint32_t>(id.m_value), CThemeFontProp(font));
    }
    return record;
}

// Works in one of two ways: a page that was themed gets its former theme applied again, and a page
// that was not is stripped of its theme and given the recorded brush, patterns and fonts. The
// fonts come last and are reached only when no background step failed.
HRESULT CFoliosetThemeController::UndoThemeOnAPage(const PAGE_ID& page,
                                                   const boost::shared_ptr<CUndoRedoThemeInfoForPage>& record)
{
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : nullptr;
    // A page not read never took the theme: there is nothing to give back.
    if (!model || !record || IsPageNotRead(page))
        return S_OK;
    // The recorded brush, patterns and fonts are not used here, since the former theme sets the
    // look itself. If GetAppliedTheme no longer knows that theme, the page stays as it is.
    if (record->m_bThemeApplied) {
        if (GetAppliedTheme(record->m_themeID))
            UseThemeOnPage(page, record->m_themeID, false);
        return S_OK;
    }
    // Cleared first, so that the setters below do not report the page. A
    // page that refuses (told) keeps what it shows.
    if (!model->SetPageTheme(boost::shared_ptr<CFoliosetTheme>()))
        return INotePageModel::kKeptAsStored;
    // The page carries no theme again: it must not be saved as themed.
    m_pageThemes.RemoveKey(page);
    // Both patterns are emptied before the brush and the recorded patterns go in. Each step runs
    // only while hr is still a success, so the first failure is the code returned and the later
    // setters are not called.
    HRESULT hr = model->SetProtectedRepeatingPattern(CComPtr<IAnnotation4Base>());
    if (SUCCEEDED(hr))
        hr = model->SetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base>());
    if (SUCCEEDED(hr) && !model->SetBackgroundBrush(record->m_backgroundBrush))
        hr = INotePageModel::kKeptAsStored;
    if (SUCCEEDED(hr))
        hr = model->SetProtectedRepeatingPattern(record->m_repeatingPattern);
    if (SUCCEEDED(hr))
        hr = model->SetProtectedNonRepeatingPattern(record->m_nonRepeatingPattern);
    if (FAILED(hr))
        return hr;
    POSITION position = record->m_textFonts.GetStartPosition();
    while (position != nullptr) {
        const auto* entry = record->m_textFonts.GetNext(position);
        // An object deleted since the recording is not found and is passed over. The type is
        // tested again, as it was when the font was recorded.
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(static_cast<ANNOTATION_ID>(entry->m_key));
        if (object && TakesThemeFont(object->GetAnnotationType()))
            object->PutProperty(entry->m_value);
    }
    return S_OK;
}

// Undoes a theme change in a fixed order: weigh it, take the theme off its groups, restore each
// page, then hand the groups their former themes. A failed weighing returns before any of the
// other steps.
HRESULT CFoliosetThemeController::UndoTheme(CUndoRedoThemeInfo* info)
{
    if (!info)
        return S_OK;
    const HRESULT room = WeighThemeChange(*info, true);
    if (FAILED(room))
        return room;
    // The groups are emptied before former themes are handed out further down. When a removal is
    // undone, the theme in info and a page's former theme can be the same one; in the other order
    // this call would wipe what had just been given back.
    boost::shared_ptr<CAppliedThemeInfo> applied = GetAppliedTheme(info->m_themeID);
    if (applied)
        SetGroupThemesOf(*applied, GetEmptyThemeID());
    CAtlArray<tagTHEMEID> previous;
    POSITION position = info->m_pageInfos.GetStartPosition();
    while (position != nullptr) {
        const auto* entry = info->m_pageInfos.GetNext(position);
        if (!entry->m_value)
            continue;
        // The loop goes on whatever a page returns, so one page that refuses does not keep the
        // others from being restored.
        UndoThemeOnAPage(entry->m_key, entry->m_value);
        InsertUniqueThemeIDInArray(entry->m_value->m_themeID, previous);
    }
    for (size_t i = 0; i < previous.GetCount(); ++i) {
        // An empty id stands for no former theme, so no group is given one for it.
        boost::shared_ptr<CAppliedThemeInfo> other = previous[i].IsEmpty() ? nullptr : GetAppliedTheme(previous[i]);
        if (other)
            SetGroupThemesOf(*other, previous[i]);
    }
    RefreshPage(CurrentPage());
    return S_OK;
}

// Pages that wore the theme when they were recorded carry m_bThemeApplied, so UndoThemeOnAPage
// applies the theme to them again. That makes undoing a removal the same work as undoing a change.
HRESULT CFoliosetThemeController::UndoDeletedTheme(CUndoRedoThemeInfo* info)
{
    return UndoTheme(info);
}

// Uses only the page ids of the records, not the former state stored with them, so the same info
// can serve the next undo.
HRESULT CFoliosetThemeController::RedoTheme(CUndoRedoThemeInfo* info)
{
    if (!info)
        return S_OK;
    const HRESULT room = WeighThemeChange(*info, false);
    if (FAILED(room))
        return room;
    POSITION position = info->m_pageInfos.GetStartPosition();
    while (position != nullptr)
        UseThemeOnPage(info->m_pageInfos.GetNext(position)->m_key, info->m_themeID, false);
    boost::shared_ptr<CAppliedThemeInfo> applied = GetAppliedTheme(info->m_themeID);
    if (applied)
        SetGroupThemesOf(*applied, info->m_themeID);
    RefreshPage(CurrentPage());
    return S_OK;
}

// Does nothing unless at least one recorded page still carries the theme in m_pageThemes and
// GetAppliedTheme knows it.
HRESULT CFoliosetThemeController::RedoDeletedTheme(CUndoRedoThemeInfo* info)
{
    if (!info)
        return S_OK;
    // The removal is redone on the pages it was recorded for, not on the
    // scope seen from whatever page is current now.
    CAtlArray<PAGE_ID> pages;
    bool carried = false;
    POSITION position = info->m_pageInfos.GetStartPosition();
    while (position != nullptr) {
        const auto* entry = info->m_pageInfos.GetNext(position);
        if (!entry->m_value)
            continue;
        // Every page with a record is collected, also one that does not carry the theme now; the
        // carried flag only decides whether the removal runs at all.
        pages.Add(entry->m_key);
        tagTHEMEID theme;
        if (m_pageThemes.Lookup(entry->m_key, theme) && theme.CompareNoCase(info->m_themeID) == 0)
            carried = true;
    }
    boost::shared_ptr<CAppliedThemeInfo> removed = GetAppliedTheme(info->m_themeID);
    if (!carried || !removed)
        return S_OK;
    ResetPagesOfRemovedTheme(pages, info->m_themeID);
    SetGroupThemesOf(*removed, GetEmptyThemeID());
    RefreshPage(CurrentPage());
    return S_OK;
}
