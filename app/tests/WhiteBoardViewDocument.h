// New documents for the whiteboard view's tests: a document of some pages
// whose view state follows the current page as under the main window.
#pragma once

#include <memory>
#include <vector>

#include "DocumentTestSupport.h"
#include "FoliosetAppTypes.h"
#include "FoliosetDocument.h"
#include "IDocumentParent.h"
#include "IDocumentUIState.h"
#include "IPageListController.h"

// Hands the document's current page to its view state, as the main window
// does.
class CViewStateParent : public CAgreeingParent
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
