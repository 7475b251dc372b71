// The crash-recovery writer of a document over its working folder: page
// files through each page's file form, and the manifest with metadata.xml.
#pragma once

#include "ICrashRecovery.h"

class IFoliosetDocument;

class CCrashRecovery : public ICrashRecovery
{
public:
    CCrashRecovery(IFoliosetDocument* document, const COrvelDirectoryPath& folder);

    HRESULT WriteRecoveryPage(PAGE_ID page) override;
    HRESULT WriteRecoveryPageWhenSave(PAGE_ID page, bool mode) override;
    HRESULT WriteOutDocumentFiles() override;
    bool removeCrashRecoveryFolder() override;
    PAGE_ID SuggestUniquePageID() override;
    COrvelFilePath GetNameOfPageFile(PAGE_ID page) override;

private:
    HRESULT WriteManifest();

    IFoliosetDocument* m_pDocument;
    COrvelDirectoryPath m_Folder;
};
