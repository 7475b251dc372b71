// The tool manager's memory of who draws with which tool: the current tool
// of every pointer and input, the tool last chosen on each tool menu item of
// an input, and per pointer a tool state flag, a parked tool and the tool
// kept for the tool XML the board service last reported. A pointer's
// entries move with it when pointers are reassigned.
#pragma once

#include <map>
#include <utility>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "DrawingTool.h"
#include "ToolTypes.h"

class CToolState
{
public:
    // The tool XML last reported for a pointer and the tool kept for it.
    struct DrawingToolCacheEntry {
        POINTER_ID m_pointer = -1;
        CAtlString m_xml;
        boost::shared_ptr<CDrawingTool> m_tool;
    };

    CToolState();
    virtual ~CToolState();
    CToolState(const CToolState&) = delete;
    CToolState& operator=(const CToolState&) = delete;

    // -1 asks for the pointer heard from last (0 before any); a pointer
    // without a tool of its own answers the tool of the pointer it was
    // reassigned from.
    boost::shared_ptr<CDrawingTool> GetTool(POINTER_ID pointer);
    boost::shared_ptr<CDrawingTool> GetToolOfInput(INPUT_ID input);
    // -1 sets every pointer that already has a tool. When the pointer is the
    // one heard from last, its input and that input's menu item remember the
    // tool too (an eraser input only an eraser).
    void SetTool(const boost::shared_ptr<CDrawingTool>& tool, POINTER_ID pointer);
    void GetPointerIDs(CAtlArray<POINTER_ID>& pointers);

    bool GetToolState(POINTER_ID pointer);
    void SetToolState(POINTER_ID pointer, bool state);

    boost::shared_ptr<CDrawingTool> GetCachedTool(POINTER_ID pointer);
    void SetCachedTool(POINTER_ID pointer, const boost::shared_ptr<CDrawingTool>& tool);

    void SetDrawingToolXml(POINTER_ID pointer, const CAtlString& xml);
    // The pointer's current tool becomes the one kept for its XML.
    void CacheDrawingTool(POINTER_ID pointer);
    boost::shared_ptr<CDrawingTool> GetCachedDrawingTool(const CAtlString& xml, POINTER_ID pointer);
    bool HasCachedDrawingTool(const CAtlString& xml, POINTER_ID pointer);
    // remove deletes the entry; otherwise only its tool is let go.
    void ClearCachedDrawingTool(POINTER_ID pointer, bool remove);

    // The kind of the last tool used on the menu item, or the item's kind.
    TOOL GetLastToolUsedOnMenuItem(INPUT_ID input, TOOL kind);
    void SetLastToolUsedOnMenuItem(INPUT_ID input, const boost::shared_ptr<CDrawingTool>& tool);
    // Highlighters belong to the pen item, curved lines to the straight one.
    static TOOL GetToolMenu(const boost::shared_ptr<CDrawingTool>& tool);

    // Moves the current tool, flag, parked tool and cache entry of one
    // pointer to another; inputs and menu items stay as they are.
    void PerformPointerReassignment(POINTER_ID from, POINTER_ID to);

private:
    // Inputs in unsigned order, then kinds in signed order.
    struct MenuItemOrder {
        bool operator()(const std::pair<INPUT_ID, TOOL>& a, const std::pair<INPUT_ID, TOOL>& b) const
        {
            const uint32_t left = static_cast<uint32_t>(a.first);
            const uint32_t right = static_cast<uint32_t>(b.first);
            if (left != right)
                return left < right;
            return a.second < b.second;
        }
    };

    CAtlMap<POINTER_ID, boost::shared_ptr<CDrawingTool>> m_pointerTools;
    std::map<std::pair<INPUT_ID, TOOL>, boost::shared_ptr<CDrawingTool>, MenuItemOrder> m_menuItemTools;
    CAtlMap<INPUT_ID, boost::shared_ptr<CDrawingTool>> m_inputTools;
    CAtlMap<POINTER_ID, bool> m_toolStates;
    CAtlMap<POINTER_ID, boost::shared_ptr<CDrawingTool>> m_cachedTools;
    CAtlMap<POINTER_ID, boost::shared_ptr<DrawingToolCacheEntry>> m_drawingToolCache;
};
