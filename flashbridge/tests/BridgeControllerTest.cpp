#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"
#include "FlashCommunicationComponent.h"
#include "IPenTrayLibComponent.h"
#include "PenTrayComponent.h"
#include "ServiceBroker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BridgeController : public RunningBridge {
protected:
    // Whether a movie that sent this command is now a pen-tray listener: it
    // subscribes to the eraser and is told of one.
    static bool Registers(const wchar_t* command, const std::string& arguments)
    {
        CFakeFlashContainer movie(11);
        movie.FSCommand(command, arguments);
        movie.FSCommand(L"obj", "<OnSubscribe>OnEraser</OnSubscribe>");
        PenTray()->OnEraser(11, CBoardIDData(6, 1, 1, 1));
        return !movie.set.empty();
    }

    static std::string Registration(const std::string& children, const std::string& attributes = "")
    {
        return "<registration" + attributes + ">" + children + "</registration>";
    }
};

} // namespace

TEST_F(BridgeController, RegistersOnlyOnTheRegisterCommandInAnyLetterCase)
{
    const std::string tray = Registration("<type>PenTrayListener</type><object>obj</object>");
    const struct {
        const wchar_t* command;
        bool registers;
    } cases[] = {{L"register", true}, {L"Register", true}, {L"REGISTER", true}, {L"registered", false},
                 {L"registerListener", false}, {L"obj", false}, {L"", false}};
    for (const auto& c : cases) {
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        EXPECT_EQ(c.registers, Registers(c.command, tray)) << CAtlStringA(CAtlString(c.command)).GetString();
    }
}

TEST_F(BridgeController, ReadsTheRegistrationDocument)
{
    const struct {
        const char* name;
        std::string arguments;
        bool registers;
    } cases[] = {
        {"plain", Registration("<type>PenTrayListener</type><object>obj</object>"), true},
        {"type in other case", Registration("<type>pentraylistener</type><object>obj</object>"), true},
        {"element names in capitals", Registration("<TYPE>PenTrayListener</TYPE><OBJECT>obj</OBJECT>"), true},
        {"the second type holds", Registration("<type>XYListener</type><type>PenTrayListener</type><object>obj</object>"), true},
        {"a later type replaces", Registration("<type>PenTrayListener</type><type>Nothing</type><object>obj</object>"), false},
        {"an empty type keeps the earlier", Registration("<type>PenTrayListener</type><type/><object>obj</object>"), true},
        {"other elements are skipped", Registration("<other>x</other><type>PenTrayListener</type><object>obj</object>"), true},
        {"no type", Registration("<object>obj</object>"), false},
        {"unknown type", Registration("<type>PenTray</type><object>obj</object>"), false},
        {"a type with white space", Registration("<type> PenTrayListener</type><object>obj</object>"), false},
        {"another object", Registration("<type>PenTrayListener</type><object>other</object>"), false},
        {"not XML", "PenTrayListener", false},
        {"empty", "", false},
        {"unclosed", "<registration><type>PenTrayListener</type>", false},
    };
    for (const auto& c : cases) {
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        EXPECT_EQ(c.registers, Registers(L"register", c.arguments)) << c.name;
    }
}

TEST_F(BridgeController, TheRegisteredObjectAndVariableNameTheTarget)
{
    CFakeFlashContainer movie(12);
    movie.FSCommand(L"register", Registration("<type>PenTrayListener</type><variable>var</variable>"
                                              "<object>tray</object>",
                                              " version=\"3.1\""));
    movie.FSCommand(L"tray", "<OnSubscribe>OnNoTool</OnSubscribe>");
    PenTray()->OnNoTool(12, CBoardIDData(5, 7, 7, 0));
    ASSERT_EQ(1u, movie.set.size());
    EXPECT_EQ("tray:var", movie.set[0].first);
}

TEST_F(BridgeController, InitializingTwiceKeepsOneControllerAndEachComponentOnce)
{
    IGeneric* channel = ServiceBroker::GetInstance()->getComponent(CAtlString(FLASH_COMMUNICATION_GUID));
    IGeneric* tray = ServiceBroker::GetInstance()->getComponent(CAtlString(PEN_TRAY_LIB_GUID));
    ASSERT_NE(nullptr, channel);
    ASSERT_NE(nullptr, tray);
    EXPECT_EQ(tray, ServiceBroker::GetInstance()->getComponent(CAtlString(PEN_TRAY_HOST_GUID)));

    EnhancedFlash::Initialize();
    EXPECT_EQ(channel, ServiceBroker::GetInstance()->getComponent(CAtlString(FLASH_COMMUNICATION_GUID)));
    EXPECT_EQ(tray, ServiceBroker::GetInstance()->getComponent(CAtlString(PEN_TRAY_LIB_GUID)));

    // A registration made before the repeat still answers once.
    CFakeFlashContainer movie(13);
    movie.Register("PenTrayListener");
    movie.FSCommand(L"obj", "<OnSubscribe>OnEraser</OnSubscribe>");
    PenTray()->OnEraser(13, CBoardIDData());
    EXPECT_EQ(1u, movie.set.size());
}

TEST_F(BridgeController, ShutdownTakesTheBridgesComponentsOutOfTheRegistry)
{
    EnhancedFlash::Shutdown();
    EXPECT_FALSE(EnhancedFlash::IsInitialized());
    for (const wchar_t* guid : {FLASH_COMMUNICATION_GUID, PEN_TRAY_HOST_GUID, PEN_TRAY_LIB_GUID})
        EXPECT_EQ(nullptr, ServiceBroker::GetInstance()->getComponent(CAtlString(guid)));

    // A container that looks the bridge up now finds nothing and sends
    // nothing; a new start serves it again.
    CFakeFlashContainer late(14);
    late.Register("PenTrayListener");
    EnhancedFlash::Initialize();
    EXPECT_NE(nullptr, PenTray());
}

TEST(EnhancedFlashIds, UniqueIdsCountUpFromZero)
{
    EXPECT_EQ(0, EnhancedFlash::GetUniqueID());
    EXPECT_EQ(1, EnhancedFlash::GetUniqueID());
    EXPECT_EQ(2, EnhancedFlash::GetUniqueID());
}

TEST(BridgeComponents, EachListsTheGenericPairThenItsHostAndLibraryInterfaces)
{
    CPenTrayComponent tray;
    CFlashCommunicationComponent channel;
    const struct {
        IGenericBase* component;
        std::vector<std::pair<std::string, std::string>> pairs;
    } cases[] = {
        {static_cast<IPenTrayHostComponent*>(&tray),
         {{"IGeneric", "{00000000-0000-0000-0000-000000000000}"},
          {"ipentrayhostcomponents", "{2EFDFD40-536B-4ff0-AB5F-95092B7559DB}"},
          {"ipentraylibcomponents", "{BE606A91-B868-4614-A3E4-BAE6B1A733B9}"}}},
        {&channel,
         {{"IGeneric", "{00000000-0000-0000-0000-000000000000}"},
          {"iflashcommunicationlibcomponents", "{BAD1D057-CBFA-4539-B8C8-1DF1E186A214}"}}},
    };
    for (const auto& c : cases) {
        std::vector<CGUIDHolder> holders(static_cast<size_t>(c.component->countSupportedInterfaces()));
        int count = 0;
        c.component->getGUIDs(count, holders.data());
        ASSERT_EQ(c.pairs.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(c.pairs[i].first, CAtlStringA(holders[i].GetName()).GetString());
            EXPECT_EQ(c.pairs[i].second, CAtlStringA(holders[i].GetGUID()).GetString());
        }
    }
    // Both faces reach the one component.
    EXPECT_NE(nullptr, dynamic_cast<IPenTrayLibComponent*>(static_cast<IPenTrayHostComponent*>(&tray)));
}
