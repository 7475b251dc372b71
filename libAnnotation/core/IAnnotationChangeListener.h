// Told of every change an object makes to what its page holds, by whatever
// route made it: its place, its lock, link or sound, its other properties,
// its stroke points and the objects it holds in its cells. A page keeps
// answers about its objects and a limit on what it may hold, and must hear a
// layer, script or add-on changing an object straight, not only the routes
// that announce it. It may be told just before a new place is set, so it
// reads the place later.
// A change that would bring more onto the page is asked first, and the
// page may refuse it: the object then stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>

#include "WinTypes.h"

class CAnnotationArray;
class IAnnotation4Base;
typedef int32_t PROPERTYID;

class IAnnotationChangeListener
{
public:
    // What an object answers for a change its page refused (the page has
    // told the user why). The same code as a page refusing an object for
    // want of room.
    static constexpr HRESULT kRefusedByPage = static_cast<HRESULT>(0x8007006FL);
    // The same for a change that would give a stroke more points than one
    // stroke may hold, whatever room the page has (ERROR_BAD_LENGTH).
    static constexpr HRESULT kStrokeTooLong = static_cast<HRESULT>(0x80070018L);
    // Whether an object's answer is its page's refusal.
    static bool IsRefusal(HRESULT answer) { return answer == kRefusedByPage || answer == kStrokeTooLong; }

    virtual void AnnotationPlaceChanged(IAnnotation4Base* object) = 0;
    // Its lock flags, link or sound took a new value.
    virtual void AnnotationMarkingChanged(IAnnotation4Base* object) = 0;
    // Another of its properties was put: a colour, a flip, a text, ...
    virtual void AnnotationPropertyChanged(IAnnotation4Base* object, PROPERTYID property) = 0;
    // Its own stroke points are to go from `from` to `to`: S_OK, or the
    // refusal the object answers (kRefusedByPage, kStrokeTooLong).
    virtual HRESULT AnnotationPointsChanging(IAnnotation4Base* object, size_t from, size_t to) = 0;
    // Its own stroke points were written in place without asking: as many
    // as before, or the eraser's cut while it moves and the stroke put back
    // as it was (what the gesture leaves is asked for as its pieces).
    virtual void AnnotationPointsWritten(IAnnotation4Base* object) = 0;
    // The objects are to come into the holder's cells or members, the
    // `leaving` ones to go out of them in the same change: S_OK, or the
    // refusal as above.
    virtual HRESULT AnnotationContentsChanging(IAnnotation4Base* holder, const CAnnotationArray& coming,
                                               const CAnnotationArray& leaving) = 0;
    // What the holder's cells hold changed.
    virtual void AnnotationContentsChanged(IAnnotation4Base* holder) = 0;

protected:
    ~IAnnotationChangeListener() = default;
};
