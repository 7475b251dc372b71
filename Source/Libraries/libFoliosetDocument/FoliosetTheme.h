// A theme of the document (background, fonts, pictures) that pages, groups
// or the whole document can carry. Pages hold it by shared pointer.
#pragma once

#include "AtlString.h"

class IFoliosetDocument;

class CFoliosetTheme
{
public:
    CFoliosetTheme(const CAtlString& themeId, IFoliosetDocument* document)
        : m_strThemeID(themeId), m_pDoc(document)
    {
    }
    virtual ~CFoliosetTheme() {}

    CAtlString GetThemeID() const { return m_strThemeID; }

private:
    CAtlString m_strThemeID;
    IFoliosetDocument* m_pDoc;
};
