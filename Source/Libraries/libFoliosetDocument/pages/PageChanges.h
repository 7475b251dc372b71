// What changed on one page, in the order it changed. Every write of the
// page's state notes itself here, at the place it is made, whichever route
// made it; whatever is kept about the page (the command answers, the paint
// index, the recovery writer's mark) reads back the changes after the
// revision it last saw instead of hearing the routes. Moves come many at a
// time while an object is dragged and are kept apart, so that they do not
// crowd out the changes that answers about locks and links need.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "DocumentTypes.h"

class CPageChanges
{
public:
    enum class Kind : uint8_t {
        Entered,   // an object came into the foreground
        Left,      // an object left the foreground
        Replaced,  // a listed object was put in another's place
        Marked,    // an object's lock flags, link or sound changed
        Property,  // another property was put on an object
        Points,    // an object's stroke points changed
        Contents,  // what a holder's cells hold changed
        Protected, // a protected layer was set
        Order,     // the foreground's order was set as a whole
        Page,      // the page's name, height, background, shade, theme or script
        Moved,     // an object was moved, turned or resized
        All,       // the page was read, restored or emptied as a whole
    };
    struct Change {
        Kind kind;
        ANNOTATION_ID id;
    };
    // Told once per change of the page.
    typedef std::function<void()> Listener;

    CPageChanges();

    // Counts every change, moves included.
    uint64_t Revision() const { return m_nRevision; }
    void Note(Kind kind, ANNOTATION_ID id = -1);
    void SetListener(Listener listener) { m_Listener = std::move(listener); }

    // Calls `each` for every change after `revision` but the moves, oldest
    // first. False, calling nothing, when they are not all kept (the page
    // changed as a whole, or more changed than is kept): the page must be
    // looked at anew.
    bool Since(uint64_t revision, const std::function<void(const Change&)>& each) const;
    // The same for the moves alone.
    bool MovesSince(uint64_t revision, const std::function<void(const Change&)>& each) const;

    // The changes after `revision`, moves included, as what keeps pictures
    // or places of the objects reads them: the objects put into the
    // foreground, those changed in place (moved, marked, their properties,
    // points or cells), and whether anything else changed but the kinds
    // left alone. False when they are not all kept.
    struct Sorted {
        std::vector<ANNOTATION_ID> entered;
        std::vector<ANNOTATION_ID> changed;
        bool other = false;
    };
    bool SortedSince(uint64_t revision, Sorted& sorted, std::initializer_list<Kind> leftAlone = {}) const;

private:
    // The last changes of one sort, each with the revision it made.
    class CRing
    {
    public:
        explicit CRing(size_t size) : m_Entries(size) {}
        void Add(uint64_t revision, const Change& change);
        void Clear(uint64_t revision);
        bool Since(uint64_t revision, const std::function<void(const Change&)>& each) const;

    private:
        struct Entry {
            uint64_t revision;
            Change change;
        };
        std::vector<Entry> m_Entries;
        size_t m_nNext = 0;
        size_t m_nCount = 0;
        // Changes at or before it are no longer kept.
        uint64_t m_nForgottenUpTo = 0;
    };

    uint64_t m_nRevision = 0;
    CRing m_Changes;
    CRing m_Moves;
    Listener m_Listener;
};
