// The document's theme controller: which theme each page and group
// carries, applying and removing themes as undoable commands, handing them
// on to new pages and groups, and saving and reloading them with the
// document. Group themes live in the group models, page theme references in
// the page models; this class keeps the themes and the page records.
#pragma once

#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "FoliosetTheme.h"
#include "IFoliosetThemeController.h"
#include "UndoRedoThemeInfo.h"

class IFoliosetDocument;

// One theme known to the controller.
class CAppliedThemeInfo
{
public:
    CAppliedThemeInfo() : m_scope(eThemeScope(0)) {}

    boost::shared_ptr<CFoliosetTheme> m_pTheme;
    eThemeScope m_scope;
    // The group of a group-scope theme; empty otherwise.
    tagGROUPID m_groupID;
};

// The theme recorded for each page, as the manifest lists it: each change
// is told to the document where it is made, whichever route made it.
class CPageThemeRecords
{
public:
    explicit CPageThemeRecords(IFoliosetDocument* document) : m_pDocument(document) {}
    bool Lookup(const CAtlString& page, CAtlString& theme) const { return m_Records.Lookup(page, theme); }
    void SetAt(const CAtlString& page, const CAtlString& theme);
    bool RemoveKey(const CAtlString& page);

private:
    CAtlMap<CAtlString, CAtlString> m_Records;
    IFoliosetDocument* m_pDocument;
};

class CFoliosetThemeController : public IFoliosetThemeController
{
public:
    explicit CFoliosetThemeController(IFoliosetDocument* document);
    ~CFoliosetThemeController() override;
    CFoliosetThemeController(const CFoliosetThemeController&) = delete;
    CFoliosetThemeController& operator=(const CFoliosetThemeController&) = delete;

    HRESULT UseThemeFromGalleryFile(const COrvelFilePath& file, eThemeScope scope) override;
    HRESULT UndoTheme(CUndoRedoThemeInfo* info) override;
    HRESULT UndoDeletedTheme(CUndoRedoThemeInfo* info) override;
    HRESULT RedoTheme(CUndoRedoThemeInfo* info) override;
    HRESULT RedoDeletedTheme(CUndoRedoThemeInfo* info) override;
    HRESULT SaveThemes(const COrvelDirectoryPath& folder) override;
    HRESULT KeepThemesInUseIn(const COrvelDirectoryPath& folder) override;
    HRESULT Update(PAGE_ID page) override;
    HRESULT LoadThemeOnFileOpen(const COrvelDirectoryPath& folder, CAtlMap<CAtlString, CAtlString>& groupThemes,
                                CAtlMap<CAtlString, CAtlString>& pageThemes) override;
    HRESULT UseThemeOnNewPage(PAGE_ID page, const tagGROUPID& group) override;
    void UseThemeOnNewGroup(const tagGROUPID& group) override;
    void GetThemeSaveInfoToWriteInManifest(CAtlMap<CAtlString, CAtlString>& groupThemes,
                                           CAtlMap<CAtlString, CAtlString>& pageThemes) override;
    HRESULT RemoveTheme(PAGE_ID page, bool noUndo) override;
    boost::shared_ptr<CFoliosetTheme> GetThemeFromThemeID(const CAtlString& themeId) override;

    HRESULT UseThemeInFolioset(const COrvelFilePath& file, eThemeScope scope);
    // Applies a known theme to one page and records it; loading only
    // records it and leaves the page's content as it was read.
    HRESULT UseThemeOnPage(PAGE_ID page, tagTHEMEID theme, bool loading);
    // The first free "theme%i" that no folder in the working folder's
    // themes has as its name; empty when all 100000 are taken.
    tagTHEMEID GetUniqueThemeID();
    // A new, empty theme under a new identifier; empty when none is free.
    tagTHEMEID CreateNewTheme();
    // A theme loaded from the subfolder name of folder; empty when the name
    // is not one plain folder inside folder or the theme cannot be read.
    tagTHEMEID CreateNewFoliosetTheme(const COrvelDirectoryPath& folder, const CAtlString& name);

    // --- Undo information -------------------------------------------------
    void CreateUndoRedoInfo(const tagTHEMEID& theme, eThemeScope scope);
    boost::shared_ptr<CUndoRedoThemeInfoForPage> CreateUndoRedoInfoForPage(const PAGE_ID& page,
                                                                           const tagTHEMEID& theme);
    void FlushUnRedoInfoForPageMap();
    HRESULT UndoThemeOnAPage(const PAGE_ID& page, const boost::shared_ptr<CUndoRedoThemeInfoForPage>& record);
    // Whether every page read that the undo (or the redo) of a theme
    // application reaches takes the background it gives back (or the
    // theme's) in the place of its own: S_OK, or the first refusal, told.
    // Nothing changes.
    HRESULT WeighThemeChange(const CUndoRedoThemeInfo& info, bool undo);

    // For tests and the manifest: the theme recorded for the page, empty
    // for none.
    tagTHEMEID GetPageThemeID(const PAGE_ID& page) const;
    // The pending undo information of the latest application or removal.
    CUndoRedoThemeInfo& GetPendingUndoRedoInfo() { return m_undoRedoInfo; }
    boost::shared_ptr<CAppliedThemeInfo> GetAppliedTheme(const tagTHEMEID& theme) const;

private:
    // The objects a theme puts its font on.
    static bool TakesThemeFont(ANNOTATION_TYPE type);
    // Resets the pages that carry the theme or no theme at all; pages that
    // carry another theme, and pages not read, are passed over.
    void ResetPagesOfRemovedTheme(const CAtlArray<PAGE_ID>& pages, const tagTHEMEID& theme);
    void SetGroupThemesOf(const CAppliedThemeInfo& info, const tagTHEMEID& theme);
    void RefreshPage(const PAGE_ID& page);
    PAGE_ID CurrentPage();
    // A page the lesson was opened without, or whose file it keeps as stored.
    bool IsPageNotRead(const PAGE_ID& page) const;
    // The pages not read that the lesson still holds, each with the theme
    // its file was stored with.
    std::vector<std::pair<PAGE_ID, tagTHEMEID>> ThemesOfPagesNotRead() const;
    // Each theme that the all-pages group, a group, a page or a page not
    // read carries, once, in that order.
    std::vector<boost::shared_ptr<CFoliosetTheme>> ThemesInUse();

    CPageThemeRecords m_pageThemes;
    // Pages not read are written as their files hold them: each keeps the
    // theme it was opened with, which no theme command changes.
    CAtlMap<CAtlString, CAtlString> m_themesOfPagesNotRead;
    CAtlMap<CAtlString, boost::shared_ptr<CAppliedThemeInfo>> m_appliedThemes;
    CUndoRedoThemeInfo m_undoRedoInfo;
    IFoliosetDocument* m_pDocument;
};

// The first group, in group order, that holds the page; empty for none.
tagGROUPID GetGroupForAPage(PAGE_ID page, IFoliosetDocument* document);
// The theme of the all-pages group and of every group.
void SetThemeForAllGroups(IFoliosetDocument* document, tagTHEMEID theme);
// The theme of one group; nothing for an empty or unknown group.
void SetThemeForAGroup(IFoliosetDocument* document, tagTHEMEID theme, tagGROUPID group);
// Each appends to the caller's array.
void GetAllPagesIdsInAllGroups(IFoliosetDocument* document, CAtlArray<PAGE_ID>& pages);
void GetAllPagesIdsInCurrentGroup(IFoliosetDocument* document, CAtlArray<PAGE_ID>& pages);
void GetAllPagesForThemeScope(IFoliosetDocument* document, eThemeScope scope, CAtlArray<PAGE_ID>& pages);
// True when the array holds the identifier already (exact comparison);
// otherwise appends it and answers false.
bool InsertUniqueThemeIDInArray(tagTHEMEID theme, CAtlArray<tagTHEMEID>& themes);
tagTHEMEID GetEmptyThemeID();
