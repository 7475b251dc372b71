/*
 * Carries a theme change through undo and redo: each object copies the theme information it is
 * built from and later hands a pointer to that copy to the document's theme controller. The
 * controller is fetched anew on each call, so neither class holds on to one. With a null document
 * or no controller the call changes nothing and still answers true.
 */
#include "FoliosetThemeApplied.h"

#include "FoliosetDocument.h"
#include "IFoliosetThemeController.h"

namespace {

void AppendRecordedPages(const CUndoRedoThemeInfo& info, CAtlArray<PAGE_ID>& pages)
{
    // GetNext returns the pair at position and moves position on, becoming null after the last
    // one; an empty map starts at null and adds nothing.
    POSITION position = info.m_pageInfos.GetStartPosition();
    while (position != nullptr)
        pages.Add(info.m_pageInfos.GetNext(position)->m_key);
}

boost::shared_ptr<IFoliosetThemeController> ThemesOf(CFoliosetDocument* document)
{
    return document ? document->GetThemeController() : boost::shared_ptr<IFoliosetThemeController>();
}

} // namespace

CFoliosetThemeApplied::CFoliosetThemeApplied(CFoliosetDocument* document, CUndoRedoThemeInfo& info)
    : m_pDocument(document)
{
    m_info.CopyFrom(info);
}

bool CFoliosetThemeApplied::Undo()
{
    boost::shared_ptr<IFoliosetThemeController> themes = ThemesOf(m_pDocument);
    if (themes)
        themes->UndoTheme(&m_info);
    return true;
}

bool CFoliosetThemeApplied::Redo()
{
    boost::shared_ptr<IFoliosetThemeController> themes = ThemesOf(m_pDocument);
    if (themes)
        themes->RedoTheme(&m_info);
    return true;
}

void CFoliosetThemeApplied::GetChangedPages(CAtlArray<PAGE_ID>& pages)
{
    AppendRecordedPages(m_info, pages);
}

tagTHEMEID CFoliosetThemeApplied::GetThemeID()
{
    return m_info.m_themeID;
}

CFoliosetThemeDeleted::CFoliosetThemeDeleted(CFoliosetDocument* document, CUndoRedoThemeInfo& info)
    : m_pDocument(document)
{
    m_info.CopyFrom(info);
}

bool CFoliosetThemeDeleted::Undo()
{
    boost::shared_ptr<IFoliosetThemeController> themes = ThemesOf(m_pDocument);
    // Removals go back through UndoDeletedTheme and RedoDeletedTheme; UndoTheme and RedoTheme
    // belong to applications.
    if (themes)
        themes->UndoDeletedTheme(&m_info);
    return true;
}

bool CFoliosetThemeDeleted::Redo()
{
    boost::shared_ptr<IFoliosetThemeController> themes = ThemesOf(m_pDocument);
    if (themes)
        themes->RedoDeletedTheme(&m_info);
    return true;
}

void CFoliosetThemeDeleted::GetChangedPages(CAtlArray<PAGE_ID>& pages)
{
    AppendRecordedPages(m_info, pages);
}

tagTHEMEID CFoliosetThemeDeleted::GetThemeID()
{
    return m_info.m_themeID;
}
