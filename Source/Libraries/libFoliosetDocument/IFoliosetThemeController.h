// The document's theme controller: keeps the themes and which pages carry
// them.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CFoliosetTheme;

class IFoliosetThemeController
{
public:
    virtual ~IFoliosetThemeController() {}

    // Told that the background of a page changed: a page registered with a
    // theme loses the registration and its theme.
    virtual HRESULT Update(PAGE_ID page) = 0;
    // The theme with that identifier; empty when there is none.
    virtual boost::shared_ptr<CFoliosetTheme> GetThemeFromThemeID(const CAtlString& themeId) = 0;
    // Applies the theme rules to a group just added.
    virtual void UseThemeOnNewGroup(const tagGROUPID& group) = 0;
    // Writes the document's themes into the folder.
    virtual HRESULT SaveThemes(const COrvelDirectoryPath& folder) = 0;
    // Applies the themes of a document just loaded from the folder: group
    // id (or "All Groups" for the whole document) to theme, page id to theme.
    virtual void LoadThemeOnFileOpen(const COrvelDirectoryPath& folder,
                                     const CAtlMap<CAtlString, CAtlString>& groupThemes,
                                     const CAtlMap<CAtlString, CAtlString>& pageThemes)
    {
        (void)folder;
        (void)groupThemes;
        (void)pageThemes;
    }
};
