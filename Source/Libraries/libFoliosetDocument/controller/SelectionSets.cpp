/*
 * Adds objects to selection sets and takes them out again, keeping the maps by object, input,
 * pointer and set id in step. Selecting stores the set, enters its id in the maps and then adds
 * the object to the set itself. Removing goes from the object to its id and from there to the set,
 * and clears the input and pointer entries once the set is empty. The select and remove methods
 * hold m_Lock throughout.
 */
#include "SelectionSets.h"

#include <mutex>

#include "IToolManager.h"
#include "NotePageSelection.h"

CSelectionSets::CSelectionSets() : m_LastId(-1) {}

INPUT_ID CSelectionSets::getInputId(POINTER_ID pointer, InputType::Enumeration type)
{
    if (pointer == 0)
        return 0;
    if (pointer == -1)
        return -1;
    if (type == InputType::Undefined)
        return pGlobalToolManager ? pGlobalToolManager->GetInputID(pointer) : 0;
    // The low byte of the pointer is joined with the type above it: pointer 0x105 with Pen (2)
    // gives 0x205. Pointers that agree in the low byte therefore share an input id per type.
    return static_cast<INPUT_ID>((static_cast<uint32_t>(pointer) & 0xFFu) | (static_cast<uint32_t>(type) << 8));
}

void CSelectionSets::selectAnnotation(boost::shared_ptr<CNotePageSelection> set, ANNOTATION_ID object,
                                      POINTER_ID pointer, SELECTION_ID id)
{
    if (!set)
        return;
    std::lock_guard<boost::recursive_mutex> guard(m_Lock);
    if (object == -1)
        return;
    // The counter starts at -1 and is raised before use, so the first id drawn is 0.
    if (id == -1)
        id = ++m_LastId;
    const INPUT_ID input = getInputId(pointer, InputType::Undefined);
    m_Sets[id] = set;
    updateSelectionSetMaps(object, input, pointer, id);
    const bool notify = set->ShouldSendSelectionNotifications();
    // The set is silenced while the object is added, and its earlier setting is then put back
    // rather than simply switched on.
    set->SetSelectionNotificationsEnabled(false);
    set->AddOwnSelection(object, -1);
    set->SetSelectionNotificationsEnabled(notify);
}

// Takes no lock, so a direct caller must hold m_Lock. An object already mapped moves to the new
// id; an object of -1 enters the id for the input and pointer alone.
void CSelectionSets::updateSelectionSetMaps(ANNOTATION_ID object, INPUT_ID input, POINTER_ID pointer,
                                            SELECTION_ID id)
{
    if (object != -1)
        m_Objects[object] = id;
    m_Inputs[input].insert(id);
    m_Pointers[pointer].insert(id);
}

template <class Map>
void CSelectionSets::RemoveIdUntilEmptied(Map& map, SELECTION_ID id)
{
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        // Erasing the entry invalidates the iterator, so the walk has to return at once.
        if (entry->second.erase(id) != 0 && entry->second.empty()) {
            map.erase(entry);
            return;
        }
    }
}

void CSelectionSets::removeSelection(ANNOTATION_ID object)
{
    std::lock_guard<boost::recursive_mutex> guard(m_Lock);
    auto entry = m_Objects.find(object);
    if (entry == m_Objects.end())
        return;
    const SELECTION_ID id = entry->second;
    auto found = m_Sets.find(id);
    if (found == m_Sets.end() || !found->second)
        return;
    boost::shared_ptr<CNotePageSelection> set = found->second;
    // The registry announces nothing; its callers announce once.
    const bool notify = set->ShouldSendSelectionNotifications();
    set->SetSelectionNotificationsEnabled(false);
    set->RemoveOwnSelection(object, id);
    set->SetSelectionNotificationsEnabled(notify);
    const bool emptied = set->GetCount() == 0;
    if (emptied)
        m_Sets.erase(id);
    m_Objects.erase(object);
    if (emptied) {
        RemoveIdUntilEmptied(m_Inputs, id);
        RemoveIdUntilEmptied(m_Pointers, id);
    }
}

void CSelectionSets::removeSelectionSet(SELECTION_ID id)
{
    std::lock_guard<boost::recursive_mutex> guard(m_Lock);
    auto found = m_Sets.find(id);
    if (found == m_Sets.end())
        return;
    // This reference keeps the set alive after its map entry is gone, until the method ends.
    boost::shared_ptr<CNotePageSelection> set = found->second;
    m_Sets.erase(found);
    for (auto entry = m_Objects.begin(); entry != m_Objects.end();)
        entry = entry->second == id ? m_Objects.erase(entry) : std::next(entry);
    RemoveIdUntilEmptied(m_Inputs, id);
    RemoveIdUntilEmptied(m_Pointers, id);
}
