// How many stroke points one page still has room for: a page never holds
// more than its file may hold when it is read again (PageShapeCheck.h), so
// that a page the program writes is one it reads. Kept by the page's
// controller and asked wherever an object comes onto the page.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <cstdint>

class CTemplateInfo;
class IAnnotation4Base;
class INotePageModel;

class CPagePointBudget
{
public:
    // An object refused for want of room on its page.
    static const HRESULT kPageFull;

    // Whether the object's strokes fit on the page beside what it holds;
    // when they do, they are counted in. The page is counted at the first
    // look (a page just read is taken at what its file was counted to
    // hold), and again whenever the count (which does not shrink when
    // strokes go) says it is full.
    bool TakeRoomFor(IAnnotation4Base* object, INotePageModel& page);
    // The same for a page form put on the page: its objects join the
    // page's, its protected layers take the place of the page's.
    bool TakeRoomForForm(const CTemplateInfo& form, INotePageModel& page);
    // An object counted on the page that leaves it to come on again in
    // another holder, where it is counted anew.
    void GiveBack(IAnnotation4Base* object);

    // The points of the object's strokes, as its page file holds them (the
    // members of groups, questions and answers and the contents of table
    // cells included), and the most in one of them.
    static size_t StrokePointsOf(IAnnotation4Base* object, size_t& longest);
    // Every stroke point the page's file holds.
    static size_t StrokePointsOn(INotePageModel& page);
    // Every stroke point of the form's objects and protected layers.
    static size_t StrokePointsOf(const CTemplateInfo& form, size_t& longest);

    // The points counted on the page; SIZE_MAX before the first count.
    size_t Counted() const { return m_bCounted ? m_nPoints : SIZE_MAX; }

private:
    bool Take(size_t adding, size_t leaving, size_t longest, INotePageModel& page);

    bool m_bCounted = false;
    size_t m_nPoints = 0;
};
