/*
 * Starts a page record with the default background brush, and copies theme records between
 * holders.
 */
#include "UndoRedoThemeInfo.h"

CUndoRedoThemeInfoForPage::CUndoRedoThemeInfoForPage() : m_bThemeApplied(false)
{
    m_backgroundBrush.SetDefault();
}

CUndoRedoThemeInfo::~CUndoRedoThemeInfo()
{
    m_pageInfos.RemoveAll();
}

void CUndoRedoThemeInfo::CopyFrom(const CUndoRedoThemeInfo& other)
{
    m_themeID = other.m_themeID;
    POSITION position = other.m_pageInfos.GetStartPosition();
    while (position != nullptr) {
        const auto* entry = other.m_pageInfos.GetNext(position);
        // A page already present is overwritten; pages the other lacks stay.
        m_pageInfos.SetAt(entry->m_key, entry->m_value);
    }
}
