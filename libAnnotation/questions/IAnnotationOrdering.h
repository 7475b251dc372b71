// The interface of an ordering item (type 25, UUID_IAnnotationOrdering):
// the item of the other column it is paired with. Left-column items carry
// position property 99 = 1.
#pragma once

#include "ComPtr.h"
#include "WinTypes.h"

class IAnnotationOrdering : public IUnknown
{
public:
    // An empty pointer clears the match.
    virtual void SetMatch(CComPtr<IAnnotationOrdering> match) = 0;
    virtual CComPtr<IAnnotationOrdering> GetMatch() = 0;
};
