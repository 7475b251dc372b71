// The document's theme controller: applies themes to a page, a group or
// all pages, keeps which pages and groups carry them, hands them on to new
// pages and groups, saves and reloads them, and makes applying and removing
// them undoable.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "IUndoRedoManager.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CFoliosetTheme;
class CUndoRedoThemeInfo;

// The pages a theme application reaches, resolved from the current page.
enum eThemeScope : int32_t {
    eThemeScopeCurrentPage = 1,
    eThemeScopeCurrentGroup = 2,
    eThemeScopeAllPages = 3
};

class IFoliosetThemeController
{
public:
    virtual ~IFoliosetThemeController() {}

    // Loads a theme gallery file as a new theme and applies it to the scope
    // as one undoable command; E_FAIL, nothing changed, when the file could
    // not be read as a theme.
    virtual HRESULT UseThemeFromGalleryFile(const COrvelFilePath& file, eThemeScope scope) = 0;
    // Undo and redo of an application and of a removal, from the
    // information recorded before the change.
    virtual HRESULT UndoTheme(CUndoRedoThemeInfo* info) = 0;
    virtual HRESULT UndoDeletedTheme(CUndoRedoThemeInfo* info) = 0;
    virtual HRESULT RedoTheme(CUndoRedoThemeInfo* info) = 0;
    virtual HRESULT RedoDeletedTheme(CUndoRedoThemeInfo* info) = 0;
    // Writes each theme in use once into the (emptied) folder.
    virtual HRESULT SaveThemes(const COrvelDirectoryPath& folder) = 0;
    // Makes the folder hold each theme in use under its save name, as
    // SaveThemes would, copying only what is not there yet; E_FAIL when a
    // theme could not be copied (the others are).
    virtual HRESULT KeepThemesInUseIn(const COrvelDirectoryPath& folder) = 0;
    // Told that the background of a page changed: a page registered with a
    // theme loses the registration and its theme.
    virtual HRESULT Update(PAGE_ID page) = 0;
    // Rebuilds the themes of an opened document from its unpacked folder
    // and the theme names its manifest gives groups and pages.
    virtual HRESULT LoadThemeOnFileOpen(const COrvelDirectoryPath& folder,
                                        CAtlMap<CAtlString, CAtlString>& groupThemes,
                                        CAtlMap<CAtlString, CAtlString>& pageThemes) = 0;
    // Gives a page just added to a group the group's theme.
    virtual HRESULT UseThemeOnNewPage(PAGE_ID page, const tagGROUPID& group) = 0;
    // Gives a group just added the all-pages theme.
    virtual void UseThemeOnNewGroup(const tagGROUPID& group) = 0;
    // Adds the theme save names of the groups ("All Group" for all pages)
    // and of the pages, for the package manifest.
    virtual void GetThemeSaveInfoToWriteInManifest(CAtlMap<CAtlString, CAtlString>& groupThemes,
                                                   CAtlMap<CAtlString, CAtlString>& pageThemes) = 0;
    // Takes the page's theme off every page of the theme's scope; noUndo
    // records no command.
    virtual HRESULT RemoveTheme(PAGE_ID page, bool noUndo) = 0;
    // The theme with that identifier; empty when there is none.
    virtual boost::shared_ptr<CFoliosetTheme> GetThemeFromThemeID(const CAtlString& themeId) = 0;
};
