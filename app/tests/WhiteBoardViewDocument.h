// New documents for the whiteboard view's tests: a document of some pages
// whose view state follows the current page as under the main window.
#pragma once

#include <memory>
#include <vector>

#include "FoliosetAppTypes.h"
#include "FoliosetDocument.h"
#include "IDocumentParent.h"
#include "IDocumentUIState.h"
#include "IPageListController.h"

// Hands the document's current page to its view state, as the main window
// does.
class CViewStateParent : public IDocumentParent
{
public:
    PAGE_ID GetCurrentPage() override
    {
        return document && document->GetDocUIState() ? document->GetDocUIState()->GetCurrentPage() : PAGE_ID();
    }
    void SetCurrentPage(PAGE_ID page) override
    {
        if (document && document->GetDocUIState())
            document->GetDocUIState()->SetCurrentPage(page, true, false);
    }
    void OnPageSizeChanged() override {}
    bool ConvertFile(const COrvelFilePath&, const COrvelFilePath&) override { return false; }
    int MessageBoxLostData() override { return 6; }
    int MessageBoxFileInUse() override { return 6; }
    int MessageBoxAttachmentFailed() override { return 6; }
    int MessageBoxAttachmentNameTooLong() override { return 6; }
    int MessageBoxAttachBadShortcut() override { return 6; }
    int MessageBoxAttachEXE(const CAtlString&) override { return 6; }
    int MessageBoxDuplicateAttachment(const CAtlString&, bool) override { return 6; }

    IFoliosetDocument* document = nullptr;
};

inline IFoliosetDocumentPtr NewDocument(int pages)
{
    static std::vector<std::unique_ptr<CViewStateParent>> parents;
    parents.emplace_back(new CViewStateParent());
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(
        CAtlString(L"Lesson"), parents.back().get(), COrvelDirectoryPath(), COrvelFilePath(L""), COrvelFilePath(L""), -1);
    if (!document)
        return IFoliosetDocumentPtr();
    parents.back()->document = document.get();
    if (FAILED(document->InitializeNewEmptyFolioset()))
        return IFoliosetDocumentPtr();
    for (int i = 1; i < pages; ++i)
        document->GetPageListController()->AddPageWithGroup(tagGROUPID(), static_cast<unsigned>(i), false);
    return document;
}
