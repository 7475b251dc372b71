/*
 * Keeps tools in maps by pointer, by input and by menu item, and falls back step by step when a
 * lookup finds nothing. Setting a tool writes the pointer's entry, and the input's and menu item's
 * too when that pointer was the last one heard from. That last pointer and input come from the
 * global manager, so the results depend on the manager being updated before a tool is set. There
 * is no locking here; callers have to keep concurrent calls apart.
 */
#include "ToolState.h"

#include <vector>

#include "IToolManager.h"

namespace {

// Without a manager the answer is -1, the same as before any event.
POINTER_ID LastReceivedPointer()
{
    return pGlobalToolManager ? pGlobalToolManager->GetLastReceivedPointerID() : -1;
}

INPUT_ID LastReceivedInput()
{
    return pGlobalToolManager ? pGlobalToolManager->GetLastReceivedInputID() : -1;
}

void ReverseReassignment(POINTER_ID& pointer)
{
    if (pGlobalToolManager)
        pGlobalToolManager->ReversePointerReassignment(pointer);
}

template <class Map>
std::vector<POINTER_ID> KeysOf(const Map& map)
{
    // The keys are copied out first, so that callers can write to the map while they go through
    // them.
    std::vector<POINTER_ID> keys;
    for (POSITION position = map.GetStartPosition(); position != nullptr;)
        keys.push_back(map.GetNextKey(position));
    return keys;
}

// Moves from's entry to to, replacing to's; nothing when from has none.
template <class Map>
bool MoveEntry(Map& map, POINTER_ID from, POINTER_ID to)
{
    auto* pair = map.Lookup(from);
    if (pair == nullptr)
        return false;
    // The value is copied before RemoveKey, which destroys the pair it sits in. The copy also
    // makes a move from a pointer to itself harmless.
    auto value = pair->m_value;
    map.RemoveKey(from);
    map.SetAt(to, value);
    return true;
}

// -1 asks for the mouse.
POINTER_ID PointerOrMouse(POINTER_ID pointer)
{
    return pointer == -1 ? 0 : pointer;
}

} // namespace

CToolState::CToolState() {}

CToolState::~CToolState()
{
    m_pointerTools.RemoveAll();
    m_menuItemTools.clear();
    m_inputTools.RemoveAll();
    m_toolStates.RemoveAll();
    m_cachedTools.RemoveAll();
    m_drawingToolCache.RemoveAll();
}

boost::shared_ptr<CDrawingTool> CToolState::GetTool(POINTER_ID pointer)
{
    // Two steps: -1 becomes the last pointer, and if that is -1 as well, the mouse.
    if (pointer == -1)
        pointer = PointerOrMouse(LastReceivedPointer());
    boost::shared_ptr<CDrawingTool> tool;
    if (m_pointerTools.Lookup(pointer, tool))
        return tool;
    POINTER_ID source = pointer;
    ReverseReassignment(source);
    // Only the low byte is looked up: an id of 0x0103 that was not reassigned is tried again as 3.
    // An id such as 5 comes out unchanged, and a second lookup would only repeat the first.
    source &= 0xFF;
    if (source == pointer)
        return NULL_DRAWING_TOOL;
    if (m_pointerTools.Lookup(source, tool))
        return tool;
    return NULL_DRAWING_TOOL;
}

boost::shared_ptr<CDrawingTool> CToolState::GetToolOfInput(INPUT_ID input)
{
    boost::shared_ptr<CDrawingTool> tool;
    m_inputTools.Lookup(input, tool);
    return tool;
}

void CToolState::SetTool(const boost::shared_ptr<CDrawingTool>& tool, POINTER_ID pointer)
{
    if (!tool)
        return;
    if (pointer == -1) {
        // With no known pointers this sets nothing; -1 is never stored as a pointer of its own
        // here.
        for (POINTER_ID known : KeysOf(m_pointerTools))
            m_pointerTools.SetAt(known, tool);
    } else {
        m_pointerTools.SetAt(pointer, tool);
    }

    // A tool set for some other pointer stops here, so it cannot change what the input in use
    // remembers.
    if (LastReceivedPointer() != pointer)
        return;
    const INPUT_ID input = LastReceivedInput();
    // The eraser end of a pen remembers nothing but erasers.
    if (InputTypeOf(input) == INPUT_TYPE_ERASER && tool->GetCurrentToolType() != TOOL_ERASER)
        return;
    SetLastToolUsedOnMenuItem(input, tool);
    m_inputTools.SetAt(input, tool);
}

void CToolState::GetPointerIDs(CAtlArray<POINTER_ID>& pointers)
{
    for (POINTER_ID pointer : KeysOf(m_pointerTools))
        pointers.Add(pointer);
}

bool CToolState::GetToolState(POINTER_ID pointer)
{
    bool state = false;
    m_toolStates.Lookup(PointerOrMouse(pointer), state);
    return state;
}

void CToolState::SetToolState(POINTER_ID pointer, bool state)
{
    if (pointer != -1) {
        m_toolStates.SetAt(pointer, state);
        return;
    }
    for (POINTER_ID known : KeysOf(m_pointerTools))
        m_toolStates.SetAt(known, state);
}

boost::shared_ptr<CDrawingTool> CToolState::GetCachedTool(POINTER_ID pointer)
{
    boost::shared_ptr<CDrawingTool> tool;
    m_cachedTools.Lookup(PointerOrMouse(pointer), tool);
    return tool;
}

void CToolState::SetCachedTool(POINTER_ID pointer, const boost::shared_ptr<CDrawingTool>& tool)
{
    if (pointer != -1) {
        m_cachedTools.SetAt(pointer, tool);
        return;
    }
    // Goes through the pointers that have a parked tool entry, whereas SetToolState goes through
    // those with a current tool.
    for (POINTER_ID known : KeysOf(m_cachedTools))
        m_cachedTools.SetAt(known, tool);
}

void CToolState::SetDrawingToolXml(POINTER_ID pointer, const CAtlString& xml)
{
    boost::shared_ptr<DrawingToolCacheEntry> entry;
    if (m_drawingToolCache.Lookup(pointer, entry)) {
        entry->m_xml = xml;
        return;
    }
    entry.reset(new DrawingToolCacheEntry);
    entry->m_pointer = pointer;
    entry->m_xml = xml;
    m_drawingToolCache.SetAt(pointer, entry);
}

void CToolState::CacheDrawingTool(POINTER_ID pointer)
{
    boost::shared_ptr<DrawingToolCacheEntry> entry;
    if (!m_drawingToolCache.Lookup(pointer, entry))
        return;
    entry->m_tool = m_pointerTools[pointer];
}

boost::shared_ptr<CDrawingTool> CToolState::GetCachedDrawingTool(const CAtlString& xml, POINTER_ID pointer)
{
    boost::shared_ptr<DrawingToolCacheEntry> entry;
    if (m_drawingToolCache.Lookup(pointer, entry) && entry->m_xml == xml)
        return entry->m_tool;
    return NULL_DRAWING_TOOL;
}

bool CToolState::HasCachedDrawingTool(const CAtlString& xml, POINTER_ID pointer)
{
    return static_cast<bool>(GetCachedDrawingTool(xml, pointer));
}

void CToolState::ClearCachedDrawingTool(POINTER_ID pointer, bool remove)
{
    boost::shared_ptr<DrawingToolCacheEntry> entry;
    if (!m_drawingToolCache.Lookup(pointer, entry))
        return;
    if (remove)
        m_drawingToolCache.RemoveKey(pointer);
    else
        entry->m_tool.reset();
}

TOOL CToolState::GetToolMenu(const boost::shared_ptr<CDrawingTool>& tool)
{
    // No tool counts as the selection tool.
    const TOOL kind = tool ? tool->GetCurrentToolType() : TOOL_SELECTION;
    if (kind == TOOL_HILIGHTER)
        return TOOL_PEN;
    if (kind == TOOL_CURVELINE)
        return TOOL_STRAIGHTLINE;
    return kind;
}

void CToolState::SetLastToolUsedOnMenuItem(INPUT_ID input, const boost::shared_ptr<CDrawingTool>& tool)
{
    if (!tool || input == -1)
        return;
    // Filed under the menu item, not the tool's own kind: a highlighter goes under TOOL_PEN.
    // Asking for TOOL_PEN then gives TOOL_HILIGHTER, while asking for TOOL_HILIGHTER finds no
    // entry and gives the same kind back.
    m_menuItemTools[std::make_pair(input, GetToolMenu(tool))] = tool;
}

TOOL CToolState::GetLastToolUsedOnMenuItem(INPUT_ID input, TOOL kind)
{
    auto found = m_menuItemTools.find(std::make_pair(input, kind));
    if (found == m_menuItemTools.end() || !found->second)
        return kind;
    return found->second->GetCurrentToolType();
}

void CToolState::PerformPointerReassignment(POINTER_ID from, POINTER_ID to)
{
    // Each map is moved on its own: where from has no entry, to keeps the one it had.
    MoveEntry(m_pointerTools, from, to);
    MoveEntry(m_toolStates, from, to);
    MoveEntry(m_cachedTools, from, to);
    if (MoveEntry(m_drawingToolCache, from, to)) {
        boost::shared_ptr<DrawingToolCacheEntry> entry;
        // The entry carries its pointer's id inside as well, which has to follow the new key.
        if (m_drawingToolCache.Lookup(to, entry) && entry)
            entry->m_pointer = to;
    }
}
