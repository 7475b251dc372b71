// The interface of a matching piece (type 24, UUID_IAnnotationMatching):
// the piece it is paired with and its height while paired.
#pragma once

#include "ComPtr.h"
#include "SDTypes.h"
#include "WinTypes.h"

class IAnnotationMatching : public IUnknown
{
public:
    // Stretches the piece to the rectangle of its partner's height.
    virtual void SetPuzzleHeight(RectF rect) = 0;
    // Gives the piece its own height back; rect receives the new bounds.
    virtual void RestorePuzzleHeight(RectF& rect) = 0;
    // An empty pointer clears the match.
    virtual void SetMatch(CComPtr<IAnnotationMatching> match) = 0;
    virtual CComPtr<IAnnotationMatching> GetMatch() = 0;
};
