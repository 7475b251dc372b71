// The registry of a page's selection sets: which set holds each object,
// which sets each input and each pointer selected, which set ids rectangle
// selections have reserved, and the counter that hands out set ids.
#pragma once

#include <map>
#include <set>

#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "DocumentTypes.h"
#include "ToolTypes.h"

class CNotePageSelection;

namespace InputType {
enum Enumeration { Mouse = 0, Finger = 1, Pen = 2, Eraser = 3, Undefined = 4 };
}

// Identifiers are ordered as unsigned 32-bit numbers in the maps.
struct UnsignedOrder {
    bool operator()(int32_t a, int32_t b) const { return static_cast<uint32_t>(a) < static_cast<uint32_t>(b); }
};

class CSelectionSets
{
public:
    typedef std::set<SELECTION_ID> IdSet;

    CSelectionSets();

    CSelectionSets(const CSelectionSets&) = delete;
    CSelectionSets& operator=(const CSelectionSets&) = delete;

    // An undefined type asks the tool manager for the pointer's input.
    static INPUT_ID getInputId(POINTER_ID pointer, InputType::Enumeration type);

    // Registers the object as a member of the set under the id; -1 draws a
    // new id, which callers read back from the object map.
    void selectAnnotation(boost::shared_ptr<CNotePageSelection> set, ANNOTATION_ID object, POINTER_ID pointer,
                          SELECTION_ID id);
    void updateSelectionSetMaps(ANNOTATION_ID object, INPUT_ID input, POINTER_ID pointer, SELECTION_ID id);
    // Takes one object out of its set; an emptied set is dropped.
    void removeSelection(ANNOTATION_ID object);
    // Drops a whole set; its objects are not told.
    void removeSelectionSet(SELECTION_ID id);

    std::map<ANNOTATION_ID, SELECTION_ID, UnsignedOrder> m_Objects;
    std::map<INPUT_ID, IdSet, UnsignedOrder> m_Inputs;
    std::map<POINTER_ID, IdSet, UnsignedOrder> m_Pointers;
    std::map<SELECTION_ID, boost::shared_ptr<CNotePageSelection>> m_Sets;
    IdSet m_MarqueeIds;
    SELECTION_ID m_LastId;
    boost::recursive_mutex m_Lock;

private:
    // Removes the id from the entries in ascending order; the walk stops at
    // the first entry it empties.
    template <class Map>
    static void RemoveIdUntilEmptied(Map& map, SELECTION_ID id);
};
