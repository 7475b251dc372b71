// How many stroke points one page still has room for: a page never holds
// more than its file may hold when it is read again (PageShapeCheck.h), so
// that a page the program writes is one it reads. Kept by the page's
// controller and asked wherever an object comes onto the page.
#pragma once

#include "WinTypes.h"

#include <cstddef>

class IAnnotation4Base;
class INotePageModel;

class CPagePointBudget
{
public:
    // An object refused for want of room on its page.
    static const HRESULT kPageFull;

    // Whether the object's strokes fit on the page beside what it holds;
    // when they do, they are counted in. The page is counted when the count
    // (which starts from what its objects brought and does not shrink when
    // strokes go) says it is full.
    bool TakeRoomFor(IAnnotation4Base* object, INotePageModel& page);

    // The points of the object's strokes (a group's members' included), and
    // the most in one of them.
    static size_t StrokePointsOf(IAnnotation4Base* object, size_t& longest);
    static size_t StrokePointsOn(INotePageModel& page);

private:
    bool m_bCounted = false;
    size_t m_nPoints = 0;
};
