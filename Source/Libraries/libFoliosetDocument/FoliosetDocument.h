// The lesson document. So far it holds its notifier, its object counter and
// its state values; the services of the pages (page list, themes, working
// folder, response graph) answer empty until the document is given them.
#pragma once

#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"

// Owns its notifier, strings, paths and assessment map by value, so they live exactly as long as
// the document. The Tallix manager is the exception: it is a borrowed pointer.
class CFoliosetDocument : public IFoliosetDocument
{
public:
    // The working directory can be set only here, as the class has no setter for it; left out, it
    // is a default-constructed path.
    explicit CFoliosetDocument(const COrvelDirectoryPath& workingDirectory = COrvelDirectoryPath());
    ~CFoliosetDocument() override;

    // Copying is barred: a copy would carry the same object counter and hand out ids the first
    // document also uses.
    CFoliosetDocument(const CFoliosetDocument&) = delete;
    CFoliosetDocument& operator=(const CFoliosetDocument&) = delete;

    // Points at a member, so it must not be deleted or used after the document is gone.
    CFoliosetNotifier* GetNotifier() override;
    ANNOTATION_ID GetNextUniqueObjectID() override;
    boost::shared_ptr<IPageListController> GetPageListController() override;
    boost::shared_ptr<IPageListModel> GetPageListModel() override;
    boost::shared_ptr<IFoliosetThemeController> GetThemeController() override;
    boost::shared_ptr<IFoliosetRdf> GetRdf() override;
    ITempFileManager* GetTempFileManager() override;

    bool isOpenedOldFolioset() override;
    void setOpenedOldFolioset(bool opened) override;
    void SetNeedsUserName(bool needs) override;
    bool GetNeedsUserName() override;
    bool LoadedFSK() override;
    XSAVE GetShouldSaveFormat() override;
    void SetShouldSaveFormat(XSAVE format) override;
    void SetThemeDesignMode(bool on) override;
    bool GetThemeDesignMode() override;
    void SetFSTallixManager(ITallixFSManager* manager) override;
    ITallixFSManager* GetFSTallixManager() override;
    COrvelDirectoryPath GetWorkingDirectory() override;
    COrvelFilePath GetSuggestedSaveAsName() override;
    void SetSuggestedSaveAsName(const COrvelFilePath& name) override;
    COrvelFilePath GetOrignalFileName() override;
    void SetOrignalFileName(COrvelFilePath name) override;

    void clearMapAssessmentId() override;
    AssessmentToPageMap GetAssessmentToPageMap() override;
    void updateMapAssessmentId(const unsigned short* assessmentId, const unsigned short* pageId) override;
    PAGE_ID getPageID(const unsigned short* assessmentId) override;
    CAtlString getAssessmentGuid(PAGE_ID page) override;

private:
    // Declared first, so it is built before the other members and destroyed after them.
    CFoliosetNotifier m_Notifier;
    // The id the next call will give out, not the last one given.
    ANNOTATION_ID m_nNextObjectID;

    bool m_bOpenedOldFolioset;
    bool m_bNeedsUserName;
    bool m_bLoadedFSK;
    XSAVE m_eSaveFormat;
    bool m_bThemeDesignMode;
    // Not deleted by the document; whoever sets it must keep it alive while it can still be
    // fetched.
    ITallixFSManager* m_pFSTallixManager;
    COrvelDirectoryPath m_WorkingDirectory;
    COrvelFilePath m_SuggestedSaveAsName;
    COrvelFilePath m_OriginalFileName;
    // Assessment id to page id. Keys are unique, but several assessments may name the same page.
    AssessmentToPageMap m_AssessmentToPage;
};
