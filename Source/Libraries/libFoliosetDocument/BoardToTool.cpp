/*
 * Reads a pointer id out of tool XML by plain text search and hands finished tools to a tool
 * manager. Making a tool from XML is answered with E_NOTIMPL.
 */
#include "BoardToTool.h"

#include "DrawingTool.h"
#include "IToolManager.h"

#include <cwchar>
#include <cwctype>

CBoardToTool::CBoardToTool(COBSDK2* sdk, const boost::shared_ptr<IToolManager>& tools) : m_sdk(sdk), m_tools(tools)
{
}

CBoardToTool::~CBoardToTool() = default;

IToolManager* CBoardToTool::Tools() const
{
    // A manager given to the constructor wins over the global one; the result can still be null,
    // so callers check it.
    return m_tools ? m_tools.get() : pGlobalToolManager.get();
}

// Reading the board's tool XML into drawing tools comes with the document
// services; until then no XML makes a tool.
long CBoardToTool::CreateToolFromXml(POINTER_ID, const wchar_t*, CreatedToolInfo_t&)
{
    return static_cast<long>(E_NOTIMPL);
}

void CBoardToTool::GetPointerIdFromXMLString(const wchar_t* xml, POINTER_ID& pointer)
{
    if (!xml)
        return;
    static const wchar_t kKey[] = L"pointer_id=\"";
    const wchar_t* at = std::wcsstr(xml, kKey);
    if (!at)
        return;
    // The array size includes the terminator, hence the minus one.
    at += (sizeof(kKey) / sizeof(wchar_t)) - 1;
    const bool negative = *at == L'-';
    if (negative)
        ++at;
    if (!std::iswdigit(*at))
        return;
    long long value = 0;
    // Stopping above 0xFFFFFFFF prevents overflow. Digits left over then fail the quote test, and
    // the caller's pointer stays unchanged.
    for (; std::iswdigit(*at) && value <= 0xFFFFFFFFLL; ++at)
        value = value * 10 + (*at - L'0');
    if (*at != L'"' || value > 0x7FFFFFFFLL)
        return;
    pointer = static_cast<POINTER_ID>(negative ? -value : value);
}

long CBoardToTool::SetToolToStream(POINTER_ID pointer, CreatedToolInfo_t& info, bool, bool, bool notify)
{
    IToolManager* tools = Tools();
    if (!info.tool || !tools)
        return static_cast<long>(E_FAIL);
    tools->PutCurrentTool(pointer, info.tool, notify);
    return 0;
}
