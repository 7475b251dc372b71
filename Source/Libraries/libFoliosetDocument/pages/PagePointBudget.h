// How many stroke points one page still has room for: a page never holds
// more than its file may hold when it is read again (PageShapeCheck.h), so
// that a page the program writes is one it reads. Kept by the page model
// and asked at each of its doors where strokes come onto the page.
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
    // An object refused for a stroke of more points than one may hold: no
    // page takes it.
    static const HRESULT kStrokeTooLong;

    // Whether the object's strokes fit on the page beside what it holds;
    // when they do, they are counted in. The page is counted at the first
    // look, and again whenever the count (which may stand above what the
    // page holds, never below) says it is full.
    bool TakeRoomFor(IAnnotation4Base* object, INotePageModel& page);
    // The same for strokes coming beside those leaving, the longest stroke
    // among them `longest`: S_OK, kStrokeTooLong or kPageFull.
    HRESULT Take(size_t adding, size_t leaving, size_t longest, INotePageModel& page);
    // Whether they would fit, counting the page first when it must be;
    // nothing is taken.
    HRESULT Fits(size_t adding, size_t leaving, size_t longest, INotePageModel& page);
    // Strokes came on that were not asked for (an object put in another's
    // place): counted in, so that the count never falls below the page.
    void Add(size_t points)
    {
        if (m_bCounted)
            m_nPoints += points;
    }
    // The page was just read into an empty page, its file's text counted
    // to hold at most that many points (SIZE_MAX: not counted).
    void StartAt(size_t points);
    // The page changed as a whole: counted anew at the next look.
    void Forget() { m_bCounted = false; }
    // The same for a page form put on the page: its objects join the
    // page's, its protected layers take the place of the page's.
    bool TakeRoomForForm(const CTemplateInfo& form, INotePageModel& page);
    // An object counted on the page that leaves it: counted off.
    void GiveBack(IAnnotation4Base* object);

    // The points of the object's strokes, as its page file holds them (the
    // members of groups, questions and answers and the contents of table
    // cells included), and the most in one of them.
    static size_t StrokePointsOf(IAnnotation4Base* object, size_t& longest);
    // The points of the object's strokes alone.
    static size_t StrokePointsOf(IAnnotation4Base* object);
    // Every stroke point the page's file holds.
    static size_t StrokePointsOn(INotePageModel& page);
    // Every stroke point of the form's objects and protected layers.
    static size_t StrokePointsOf(const CTemplateInfo& form, size_t& longest);
    // The points of a page's two protected patterns (either may be null).
    static size_t ProtectedPointsOf(IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, size_t& longest);

    // The points counted on the page; SIZE_MAX before the first count.
    size_t Counted() const { return m_bCounted ? m_nPoints : SIZE_MAX; }

private:
    bool m_bCounted = false;
    size_t m_nPoints = 0;
};
