// The process-wide way to reach the main window's current document without
// holding the window.
#pragma once

#include "FoliosetAppTypes.h"

class DocumentUtils
{
public:
    // A counted copy of the window's current document; empty without a
    // main window. Holding it keeps that document alive after a swap.
    static IFoliosetDocumentPtr getCurrentFoliosetDocument();
};
