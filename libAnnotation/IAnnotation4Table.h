// The interface that table objects answer (UUID_IAnnotation4Table).
#pragma once

#include "ComPtr.h"
#include "WinTypes.h"

class IAnnotation4List;

class IAnnotation4Table : public IUnknown
{
public:
    // Fills the list with the objects held in the table's cells.
    virtual HRESULT QuerySubAnnotations(IAnnotation4List** list) = 0;
};
