// The document's theme controller: keeps the themes and which pages carry
// them.
#pragma once

#include "DocumentTypes.h"

class IFoliosetThemeController
{
public:
    virtual ~IFoliosetThemeController() {}

    // Told that the background of a page changed: a page registered with a
    // theme loses the registration and its theme.
    virtual HRESULT Update(PAGE_ID page) = 0;
};
