// The document's host (the main window): the document shows messages, opens
// files and changes the current page only through it.
#pragma once

#include "DocumentTypes.h"
#include "IDocumentMessageBoxes.h"
#include "orvelfileutils.h"

class IDocumentParent : public IDocumentMessageBoxes
{
public:
    ~IDocumentParent() override {}

    virtual PAGE_ID GetCurrentPage() = 0;
    virtual void SetCurrentPage(PAGE_ID page) = 0;
    virtual void OnPageSizeChanged() = 0;
    // Runs the converter program; true when the container was written.
    virtual bool ConvertFile(const COrvelFilePath& from, const COrvelFilePath& to) = 0;
    virtual int MessageBoxLostData() = 0;
    // The file is in use and opens read-only.
    virtual int MessageBoxFileInUse() = 0;
};
