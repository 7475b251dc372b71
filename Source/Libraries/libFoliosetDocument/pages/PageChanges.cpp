/*
 * Numbers each change of a page and keeps the latest ones in two rings, one for moves and one for
 * the rest. Note raises the revision, files the change and calls the listener last, so the
 * listener can already read it. A reader keeps the revision it last saw and asks for what came
 * later.
 */
#include "PageChanges.h"

namespace {

// Enough for a burst of editing between two looks; past it the page is
// looked at anew, which costs no more than reading a long list.
const size_t kChangesKept = 128;
const size_t kMovesKept = 64;

} // namespace

CPageChanges::CPageChanges() : m_Changes(kChangesKept), m_Moves(kMovesKept) {}

void CPageChanges::Note(Kind kind, ANNOTATION_ID id)
{
    ++m_nRevision;
    const Change change = {kind, id};
    if (kind == Kind::All) {
        // Both rings forget everything up to this revision: after All at revision 10, a reader at
        // 9 gets false and one at 10 gets true.
        m_Changes.Clear(m_nRevision);
        m_Moves.Clear(m_nRevision);
    } else if (kind == Kind::Moved) {
        m_Moves.Add(m_nRevision, change);
    } else {
        m_Changes.Add(m_nRevision, change);
    }
    if (m_Listener)
        m_Listener();
}

bool CPageChanges::Since(uint64_t revision, const std::function<void(const Change&)>& each) const
{
    return m_Changes.Since(revision, each);
}

bool CPageChanges::MovesSince(uint64_t revision, const std::function<void(const Change&)>& each) const
{
    return m_Moves.Since(revision, each);
}

bool CPageChanges::SortedSince(uint64_t revision, Sorted& sorted, std::initializer_list<Kind> leftAlone) const
{
    const auto sort = [&](const Change& change) {
        switch (change.kind) {
        case Kind::Entered:
            sorted.entered.push_back(change.id);
            return;
        case Kind::Moved:
        case Kind::Marked:
        case Kind::Property:
        case Kind::Points:
        case Kind::Contents:
            sorted.changed.push_back(change.id);
            return;
        default:
            for (Kind alone : leftAlone)
                if (alone == change.kind)
                    return;
            sorted.other = true;
        }
    };
    // The results are appended, and may be partly filled when the second call returns false.
    return Since(revision, sort) && MovesSince(revision, sort);
}

void CPageChanges::CRing::Add(uint64_t revision, const Change& change)
{
    // The same change again (a stroke growing point by point, an object
    // dragged) is kept once, at its latest revision.
    if (m_nCount > 0) {
        Entry& last = m_Entries[(m_nNext + m_Entries.size() - 1) % m_Entries.size()];
        if (last.change.kind == change.kind && last.change.id == change.id) {
            last.revision = revision;
            return;
        }
    }
    // In a full ring m_nNext is the oldest entry. If that is revision 1, overwriting it lets a
    // reader at 1 go on, but one at 0 must start anew.
    if (m_nCount == m_Entries.size())
        m_nForgottenUpTo = m_Entries[m_nNext].revision;
    else
        ++m_nCount;
    m_Entries[m_nNext] = Entry{revision, change};
    m_nNext = (m_nNext + 1) % m_Entries.size();
}

void CPageChanges::CRing::Clear(uint64_t revision)
{
    m_nCount = 0;
    m_nNext = 0;
    m_nForgottenUpTo = revision;
}

bool CPageChanges::CRing::Since(uint64_t revision, const std::function<void(const Change&)>& each) const
{
    if (revision < m_nForgottenUpTo)
        return false;
    // Steps back from the next free slot to the oldest entry; adding the size first keeps the
    // unsigned subtraction from wrapping.
    const size_t first = (m_nNext + m_Entries.size() - m_nCount) % m_Entries.size();
    for (size_t i = 0; i < m_nCount; ++i) {
        const Entry& entry = m_Entries[(first + i) % m_Entries.size()];
        if (entry.revision > revision)
            each(entry.change);
    }
    return true;
}
