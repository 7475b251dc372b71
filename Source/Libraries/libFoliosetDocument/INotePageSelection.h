// A selection set of one page: the objects chosen for the next command.
#pragma once

#include "DocumentTypes.h"
#include "IAnnotation4Base.h"

class INotePageSelection
{
public:
    virtual ~INotePageSelection() {}

    virtual bool IsSelected(ANNOTATION_ID id) = 0;
    // Takes the object out of the set that holds it (-1 accepts any set).
    virtual HRESULT RemoveSelection(ANNOTATION_ID id, SELECTION_ID selection) = 0;
    // Selects the object by its id (property 7); -1 is the set's own.
    virtual HRESULT AddSelection(IAnnotation4Base* object, SELECTION_ID selection) = 0;
};
