// Keeps a pointer's tool in step between the program and the board service:
// the program's tool changes are reported to the boards as tool XML, the
// boards' tool XML becomes the pointer's tool (held back while the pointer
// is down), and the view's small tool slots.
#include "WhiteBoardView.h"

#include "BoardToTool.h"
#include "DrawingTool.h"
#include "IBoardServiceFacades.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "ToolManager.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

const TOOL kPresentationTool = static_cast<TOOL>(14);
const TOOL kFillTool = static_cast<TOOL>(12);
// Input types as they sit in the second byte of an input id. 1 and 3 match the finger and eraser
// cases of ModeName; 4 matches none, so an input marked with it is reported as "undefined".
const int kFingerInput = 1;
const int kEraserInput = 3;
const int kNoInputNamed = 4;

// What PutToolChangeHelper needs to apply a tool to a pointer.
struct PutToolChangeHelperInfo {
    POINTER_ID pointer;
    // Passed through to SetToolToStream; true just for tools that come from a board's XML.
    bool updateMenuIndex;
    bool notify;
    boost::shared_ptr<IToolManager> tools;
    boost::shared_ptr<CBoardToTool> converter;
    std::shared_ptr<IBoardServiceFacades> facades;
};

// The type is the second byte: 0x0302 gives 3, an eraser. An input of -1 gives 255, which ModeName
// turns into "undefined".
int InputType(INPUT_ID input)
{
    return (static_cast<uint32_t>(input) >> 8) & 0xFF;
}

// The low byte holds the board number. -1 gives 255, so two ids of -1 would look like a match
// unless they are ruled out first.
int LowByte(int32_t value)
{
    return static_cast<uint32_t>(value) & 0xFF;
}

const wchar_t* ModeName(int inputType)
{
    switch (inputType) {
    case 0:
        return L"mouse";
    case 1:
        return L"finger";
    case 2:
        return L"pen";
    case 3:
        return L"eraser";
    default:
        return L"undefined";
    }
}

// Applies a created tool to its pointer, or keeps it for the pointer's up
// while the pointer is down. A call made while one runs is dropped.
void PutToolChangeHelper(const PutToolChangeHelperInfo& info, CreatedToolInfo_t& created)
{
    static bool alreadyInsideThisFunction = false;
    if (alreadyInsideThisFunction || !info.tools)
        return;
    // Each path from here must reach the reset at the end: a return in between would leave the
    // flag set and block later tool changes in all views, as they share it.
    alreadyInsideThisFunction = true;
    IToolManager& tools = *info.tools;
    const TOOL kind = created.tool ? created.tool->GetCurrentToolType() : static_cast<TOOL>(0);
    // Only the tool is kept for later, not its XML. ResetToolStateOnContactUp brings it back here
    // once the pointer's state is cleared.
    if (tools.GetToolStateForPointer(info.pointer)) {
        tools.PutCachedToolForPointer(info.pointer, created.tool);
    } else {
        if (kind == static_cast<TOOL>(0)) {
            tools.ClearCachedDrawingToolForPointer(info.pointer, true);
        } else if (tools.HasCachedDrawingToolForPointer(created.toolXml, info.pointer)) {
            // The tool cached for this XML takes the place of the newly created one, so it is
            // fetched before the cache is cleared and SetToolToStream below receives it.
            created.tool = tools.GetCachedDrawingToolForPointer(created.toolXml, info.pointer);
            tools.ClearCachedDrawingToolForPointer(info.pointer, false);
        } else if (!created.toolXml.IsEmpty()) {
            tools.SetDrawingToolXmlForPointer(info.pointer, created.toolXml);
        }
        if (info.converter)
            info.converter->SetToolToStream(info.pointer, created, info.updateMenuIndex, false, info.notify);
    }
    tools.SetUnmappedToolIndex(tools.GetCurrentTool(info.pointer), 0);
    alreadyInsideThisFunction = false;
}

} // namespace

// --- Outgoing ------------------------------------------------------------------------------

bool CWhiteBoardView::sendToolChangeToOBSDK(POINTER_ID pointer, INPUT_ID input, const CAtlStringA& toolXml, bool)
{
    // HasVersion2Advanced is not required here; it is tested below, where it decides whether
    // pointer_id is looked up and whether the board loop runs.
    if (!m_boardFacades || !m_boardFacades->HasVersion2() || !m_boardFacades->HasVersion3() ||
        !m_boardFacades->HasVersion3Advanced())
        return false;
    IBoardServiceFacades& facades = *m_boardFacades;
    if (CToolManager* tools = pGlobalToolManager_G.get())
        tools->ReversePointerReassignment(pointer);

    std::set<int> boards;
    // Pointer 0x0102 with input 0x0302 shares low byte 2, so just board 2 is told. Ids that are -1
    // or disagree address the active boards, or board 0 if there are none.
    if (pointer != -1 && input != -1 && LowByte(pointer) == LowByte(input))
        boards.insert(LowByte(pointer));
    else
        GetActiveBoardIds(boards);
    if (boards.empty())
        boards.insert(0);
    if (toolXml.GetLength() <= 4)
        return false;

    const wchar_t* mode = ModeName(InputType(input));
    std::wstring pointerPart;
    const int board = LowByte(pointer);
    // pointer_id is added only for a board with status 0 whose known capability is 1. If no answer
    // is stored yet, one is requested and this message goes out without the attribute.
    if (facades.HasVersion2Advanced() && facades.OBSDKGetBoardStatus(board) == 0) {
        auto answer = m_boardsInfo.capabilities.find(board);
        if (answer == m_boardsInfo.capabilities.end())
            facades.OBSDKGetBoardCapabilities(board, 0);
        else if (answer->second == 1)
            pointerPart = L" pointer_id=\"" + std::to_wstring(pointer) + L"\"";
    }
    // The additions go into a copy. toolXml stays as it came, so the eraser call below can build
    // its own message without repeating them.
    CAtlString message(toolXml);
    message.Append((std::wstring(L"<meta source=\"Folioset\"") + L" input_type=\"" + mode + L"\" />" +
                    L"<tool_meta_data mode=\"" + mode + L"\"" + pointerPart + L" />")
                       .c_str());

    // Pointer 0 has its own call and leaves before the board loop and the eraser step. Success
    // here is exactly 0, while the loop accepts any result from 0 up.
    if (pointer == 0)
        return facades.OBSDKSetBoardToolXMLExW(0, message.GetString()) == 0;
    bool sent = false;
    if (facades.HasVersion2Advanced()) {
        for (int target : boards)
            if (facades.OBSDKSetBoardToolXMLW(target, message.GetString()) >= 0)
                sent = true;
    }
    // A finger's eraser is the board's eraser too.
    const char* xml = toolXml.GetString();
    // The compared 13 characters include the space after the element name, so a longer name does
    // not match. For board 2 the finger input 0x0102 becomes 0x0302 and the call repeats with
    // pointer 2, which limits it to that board. It goes no deeper, because the input type is then
    // eraser; its result does not affect this one.
    if (std::strncmp(xml, "<eraser_tool ", 13) == 0 && LowByte(input) != 0 && InputType(input) == kFingerInput) {
        const INPUT_ID eraser = static_cast<INPUT_ID>(LowByte(input) | (kEraserInput << 8));
        sendToolChangeToOBSDK(LowByte(input), eraser, toolXml, false);
    }
    return sent;
}

void CWhiteBoardView::OnNotifyCurrentToolChanged(TOOL tool, POINTER_ID pointer)
{
    // A notification raised while one is handled is dropped.
    if (!m_pendingToolChanges.empty())
        return;
    // The entry stays until the end of the method, so it also blocks notifications raised by the
    // side panel and toolbar calls. The static flag below is shared between views: a second view
    // entered meanwhile skips the page step but still updates its panel and toolbar.
    m_pendingToolChanges.push_back({tool, pointer});
    static bool alreadyInsideThisFunction = false;
    if (!alreadyInsideThisFunction) {
        alreadyInsideThisFunction = true;
        if (boost::shared_ptr<IWhiteboardPage3> page = currentPage()) {
            CreatedToolInfo_t created;
            if (pGlobalToolManager_G)
                created.tool = pGlobalToolManager_G->GetCurrentToolPtr(pointer);
            // The tool is applied to the pointer before the page hears of the change.
            PutToolChangeHelper({pointer, false, true, pGlobalToolManager_G, m_toolConverter, m_boardFacades}, created);
            page->OnCurrentToolChanged(tool, pointer);
        }
        alreadyInsideThisFunction = false;
    }
    if (m_services->HasSidePanel()) {
        m_services->PropertiesToolChanged(tool, pointer);
        if (tool == kFillTool)
            SlotDisplayPropertiesTab();
    }
    m_services->MainToolBarToolChanged(tool, pointer);
    m_pendingToolChanges.pop_back();
}

// --- Incoming ------------------------------------------------------------------------------

// The board service repeats the mouse's tool back marked auto="yes": only
// conferencing and floating tools may change the mouse's tool that way.
void CWhiteBoardView::OnXMLToolChangeW(int pointer, wchar_t* xml)
{
    if (!xml)
        return;
    if (pointer == 0 && std::wcsstr(xml, L"auto=\"yes\"") && !std::wcsstr(xml, L"<meta source=\"Pontavo\" />") &&
        !std::wcsstr(xml, L"<meta source=\"VoduvadaViziv\" />"))
        return;
    OnXMLToolChangeW(pointer, xml, true);
}

// The filter for repeated mouse tools is in the other overload, so direct callers such as
// performXMLToolChangeForMouse bypass it. The bool is not read.
void CWhiteBoardView::OnXMLToolChangeW(int pointer, const wchar_t* xml, bool)
{
    CToolManager* tools = pGlobalToolManager_G.get();
    if (!m_toolConverter || !tools || !m_context || !m_context->m_pDocument || !xml)
        return;
    POINTER_ID named = pointer;
    m_toolConverter->GetPointerIdFromXMLString(xml, named);
    CreatedToolInfo_t info;
    // A negative result leaves before the tool manager's state for the pointer is changed.
    if (m_toolConverter->CreateToolFromXml(named, xml, info) < 0)
        return;
    if (info.pointerId == -1)
        info.pointerId = named;
    // Without an input, pointer 0x0102 gives 0x0402: board 2, type 4. An input that has a type but
    // low byte 0, such as 0x0300, takes the pointer's board and becomes 0x0302.
    if (info.inputId == -1)
        info.inputId = static_cast<INPUT_ID>(LowByte(info.pointerId) | (kNoInputNamed << 8));
    else if (LowByte(info.inputId) == 0)
        info.inputId = static_cast<INPUT_ID>(info.inputId | LowByte(info.pointerId));
    POINTER_ID target = info.pointerId;
    if (tools->CheckForPointerReassignment(target)) {
        // Only the board byte follows the new pointer; the input type stays. Input 0x0102 moved to
        // a pointer with low byte 5 becomes 0x0105.
        info.inputId = static_cast<INPUT_ID>((static_cast<uint32_t>(info.inputId) & ~0xFFu) | LowByte(target));
        info.pointerId = target;
    }
    tools->UpdatePointerInputID(target, info.inputId, true);
    PutToolChangeHelper({target, true, true, pGlobalToolManager_G, m_toolConverter, m_boardFacades}, info);
    emit updateMenuForBoardTool(tools->GetCurrentTool(target));
}

void CWhiteBoardView::performXMLToolChangeForMouse(const CAtlString& xml)
{
    OnXMLToolChangeW(0, xml.GetString(), true);
}

void CWhiteBoardView::ResetToolStateOnContactUp(POINTER_ID pointer)
{
    CToolManager* tools = pGlobalToolManager_G.get();
    if (!tools)
        return;
    // The state has to be cleared first: otherwise PutToolChangeHelper would still see the pointer
    // as down and store the tool again instead of applying it.
    tools->PutToolStateForPointer(pointer, false);
    if (!tools->HasCacheToolForPointer(pointer))
        return;
    CreatedToolInfo_t created;
    created.tool = tools->GetCachedToolForPointer(pointer);
    // The slot is emptied before the tool is applied, so the next contact up does not apply it a
    // second time. The local pointer keeps the tool alive meanwhile.
    tools->PutCachedToolForPointer(pointer, boost::shared_ptr<CDrawingTool>());
    PutToolChangeHelper({pointer, false, true, pGlobalToolManager_G, m_toolConverter, m_boardFacades}, created);
    if (m_boardFacades && m_boardFacades->HasVersion2Advanced())
        tools->SetUnmappedToolIndex(tools->GetCurrentTool(pointer), 0);
}

// --- Slots -------------------------------------------------------------------------------------

void CWhiteBoardView::SlotSetSelectionTool()
{
    CToolManager* tools = pGlobalToolManager_G.get();
    if (!tools)
        return;
    POINTER_ID pointer = -1;
    INPUT_ID input = -1;
    tools->GetLastMouseEventInfo(pointer, input);
    // The selection tool goes to the input of the last mouse event, not to a fixed one.
    tools->PutToolForInput(tools->CreateSelectionTool(), input);
}

void CWhiteBoardView::SlotSetPresentationTool()
{
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->SwitchMainTool(kPresentationTool, -1, -1);
}

void CWhiteBoardView::SlotSetFillTool()
{
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->SwitchMainTool(kFillTool, -1, -1);
}

void CWhiteBoardView::SlotToolTriggered(bool)
{
    // Ends an open text edit when the tool button is pressed; the overload below does the same
    // when its menu is about to show.
    FinishEditing();
}

void CWhiteBoardView::SlotToolTriggered()
{
    FinishEditing();
}
