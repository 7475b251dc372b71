// The parent of a document that a converter opens with no window and no
// user: it keeps the current page, refuses drops and conversions, shows
// nothing and answers every question with abort (3), so a document that asks
// takes its abort path. Both converters use it.
#pragma once

#include "AtlGeometry.h"
#include "IDocumentParent.h"

class CFSDocumentParent : public IDocumentParent
{
public:
    explicit CFSDocumentParent(const PAGE_ID& currentPage = PAGE_ID());

    PAGE_ID GetCurrentPage() override;
    void SetCurrentPage(PAGE_ID page) override;
    void OnPageSizeChanged() override;
    bool ConvertFile(const COrvelFilePath& from, const COrvelFilePath& to) override;
    HRESULT HandleQVKFileDrop(const COrvelFilePath& file) override;
    HRESULT HandleQVIFileDrop(const CAtlArray<COrvelFilePath>& files) override;
    int MessageBoxAttachEXE(const CAtlString& name) override;
    int MessageBoxAttachBadShortcut() override;
    int MessageBoxDuplicateAttachment(const CAtlString& name, bool several) override;
    int MessageBoxAttachmentNameTooLong() override;
    int MessageBoxLostData() override;
    int MessageBoxFileInUse() override;
    int MessageBoxCantOpenDroppedFile(const CAtlString& file, long code) override;
    int MessageBoxAttachmentFailed() override;
    int MessageBoxCantOpenWebLink(const CAtlString& link) override;
    int MessageBoxCantOpenFileLink() override;
    int MessageBoxCantOpenPageLink() override;
    HRESULT OpenFSFileLink(const CAtlString& target) override;

    // Asked of a document's parent by the main window's own code; the
    // headless parent does nothing and aborts the recovery question.
    void OnThumbnailChanged(PAGE_ID page);
    void RedrawPage(tagRECT area);
    void MessageBoxDocInvalid(const CAtlString& text, const CAtlString& caption);
    int MessageBoxCrashRecovery();
    void OpenNewInstanceForCrashRecovery(const CAtlString& path);

private:
    PAGE_ID m_currentPage;
};
