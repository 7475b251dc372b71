// The capture tool's tool store, keyed by pointer id or board, fed by the
// service's tool changes; and who drains the queue when a message arrives.
#include "CaptureOBSDKInternal.h"

#include "BoardServiceTestSupport.h"
#include "OBSDK2.h"
#include "OBSDK3.h"
#include "StringMessage.h"

#include <gtest/gtest.h>

namespace {

using namespace BoardServiceTest;

std::wstring Text(const wchar_t* text)
{
    return text ? std::wstring(text) : std::wstring(L"(none)");
}

void DeliverToolChange(capture::COBSDKInternal& core, int board, const wchar_t* xml)
{
    CSmartPointer<MessageIntf> message;
    C1i1StringMessage::CreateW(&message, 25, board, xml);
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    core.QueueData(buffer);
    core.ProcessData(-1);
}

const wchar_t kPointerTool[] = L"<tool type=\"pen\"><tool_meta_data pointer_id=\"257\" /></tool>";
const wchar_t kBoardTool[] = L"<tool type=\"eraser\" />";

} // namespace

TEST(CapturePointerIdOfToolXML, IsThePointerIdAfterTheMetaDataToken)
{
    const struct {
        const wchar_t* xml;
        int id;
    } cases[] = {
        {kPointerTool, 257},
        {L"<TOOL_META_DATA POINTER_ID=\"3\"/>", 3},
        // Before the meta-data token a pointer_id is not looked at.
        {L"<tool pointer_id=\"5\"><tool_meta_data /></tool>", 0},
        {L"<tool pointer_id=\"5\"><tool_meta_data pointer_id=\"6\"/></tool>", 6},
        // The first pointer_id after it decides, readable or not.
        {L"<tool_meta_data pointer_id=7 pointer_id=\"8\"/>", 0},
        {L"<tool_meta_data pointer_id=\"-4\"/>", -4},
        {L"<tool_meta_data pointer_id", 0},
        {L"<tool_meta_data/>", 0},
        {L"", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id, capture::COBSDKInternal::GetPointerIDFromXML(c.xml)) << (c.xml ? "" : "null");
}

TEST(CaptureToolStore, PointerToolsAndBoardToolsReplaceEachOther)
{
    LoopbackDiscovery discovery;
    capture::COBSDKInternal core(2);
    // A board's tool change naming pointer 257 is kept under 257.
    DeliverToolChange(core, 1, kPointerTool);
    EXPECT_EQ(std::wstring(kPointerTool), Text(core.GetXMLToolW(257)));
    // Board 1 itself has none yet: it gets the empty tool.
    EXPECT_EQ(std::wstring(L"<no_tool />"), Text(core.GetXMLToolW(1)));

    // A tool change of the board without a pointer id drops its pointers' tools.
    DeliverToolChange(core, 1, kBoardTool);
    EXPECT_EQ(std::wstring(kBoardTool), Text(core.GetXMLToolW(1)));
    EXPECT_EQ(std::wstring(kBoardTool), Text(core.GetXMLToolW(257)));
    // Pointers of other boards keep theirs.
    core.AddToolXMLW(2, L"<tool_meta_data pointer_id=\"514\"/>");
    core.AddToolXMLW(1, kBoardTool);
    EXPECT_EQ(std::wstring(L"<tool_meta_data pointer_id=\"514\"/>"), Text(core.GetXMLToolW(514)));
}

TEST(CaptureToolStore, AnEmptyStoreRecordsTheEmptyToolForTheBoard)
{
    LoopbackDiscovery discovery;
    capture::COBSDKInternal core(2);
    EXPECT_EQ(std::wstring(L"<no_tool />"), Text(core.GetXMLToolW(2)));
    // Pointer 258 of board 2 falls back to the board's entry.
    EXPECT_EQ(std::wstring(L"<no_tool />"), Text(core.GetXMLToolW(258)));
    // An absent description empties the entry; a query records the empty tool again.
    core.AddToolXMLW(2, nullptr);
    EXPECT_EQ(std::wstring(L"<no_tool />"), Text(core.GetXMLToolW(2)));
    // The narrow form reads the same store.
    EXPECT_STREQ("<no_tool />", core.GetXMLToolA(2));
}

namespace {

class Draining : public COBSDK2EventHandler
{
public:
    explicit Draining(bool takes) : takes(takes) {}
    bool OnOBSDK2MessageReceived() override
    {
        ++told;
        return takes;
    }
    void OnXMLToolChangeW(int, wchar_t*) override { ++changes; }
    bool takes;
    int told = 0;
    int changes = 0;
};

class Told : public COBSDK3MessageReceivedEventHandler
{
public:
    void OnMessageReceived() override { ++told; }
    int told = 0;
};

CSmartPointer<MessageBufferIntf> ToolChange()
{
    CSmartPointer<MessageIntf> message;
    C1i1StringMessage::CreateW(&message, 25, 1, kBoardTool);
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    return buffer;
}

} // namespace

TEST(CaptureMessageArrival, TheVersionTwoHandlerDecidesWhoDrainsTheQueue)
{
    LoopbackDiscovery discovery;
    capture::COBSDKInternal core(2);

    // Nobody listens: drained at once.
    core.OnMessageReceived(ToolChange());
    EXPECT_EQ(0, core.QueuedMessageCount());

    // A handler that takes the queue has it drained later, by its facade.
    Draining taking(true);
    core.SetOBSDK2EventHandler(&taking);
    core.OnMessageReceived(ToolChange());
    EXPECT_EQ(1, taking.told);
    EXPECT_EQ(1, core.QueuedMessageCount());
    EXPECT_EQ(0, core.ProcessData(-1));
    EXPECT_EQ(1, taking.changes);

    // One that declines has it drained now, also without a window attached.
    Draining declining(false);
    core.SetOBSDK2EventHandler(&declining);
    core.OnMessageReceived(ToolChange());
    EXPECT_EQ(1, declining.told);
    EXPECT_EQ(0, core.QueuedMessageCount());
    EXPECT_EQ(1, declining.changes);

    // Without a version-2 handler the version-3 listener is told instead.
    core.SetOBSDK2EventHandler(nullptr);
    Told told;
    core.SetOBSDK3MessageReceivedEventHandler(&told);
    core.OnMessageReceived(ToolChange());
    EXPECT_EQ(1, told.told);
    EXPECT_EQ(1, core.QueuedMessageCount());
}
