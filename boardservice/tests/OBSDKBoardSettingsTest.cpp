// The core's copy of the boards: answers from it, the settings messages
// that its setters send, and how often a silent service is asked.
#include "BoardServiceTestSupport.h"
#include "BoardSettingsMessage.h"
#include "FakeBoardService.h"
#include "OBSDKInternal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

using namespace BoardServiceTest;

namespace {

tagOBSDK_BOARD_SETTINGS Board(int number, uint8_t model, int status)
{
    tagOBSDK_BOARD_SETTINGS record{};
    record.boardNumber = number;
    record.modelNumber = model;
    record.status = static_cast<OB_BOARD_STATUS>(status);
    record.displayRect[0] = 10;
    record.displayRect[1] = 20;
    record.displayRect[2] = 1024;
    record.displayRect[3] = 768;
    record.doubleClickZoneSize = 9;
    const wchar_t name[] = L"Front";
    std::copy(std::begin(name), std::end(name), record.displayName);
    return record;
}

std::vector<char> Encoded(const OBSDKBoardSettingsList& list)
{
    return FakeBoardService::BoardSettingsContent(list);
}

OBSDKBoardSettingsList Decoded(const FakeBoardService::Message& message)
{
    std::vector<char> content = message.content;
    OBSDKBoardSettingsList list;
    char* cursor = content.data();
    BoardPayload::ReadBoardSettings(&cursor, content.data() + content.size(), list);
    return list;
}

std::vector<int32_t> Masks(const OBSDKBoardSettingsList& list)
{
    std::vector<int32_t> masks;
    for (const tagOBSDK_BOARD_SETTINGS& record : list)
        masks.push_back(record.changeMask);
    return masks;
}

// A core connected to a service that knows boards 1 (a Tarnel board,
// connected) and 2 (status 4).
class BoardSettings : public ::testing::Test
{
protected:
    BoardSettings()
    {
        service.SetAnswer(16, Encoded({Board(1, 142, 12), Board(2, 139, 4)}));
        core = std::make_unique<COBSDKInternal>(2);
    }
    // The settings messages the service received after the first question.
    std::vector<OBSDKBoardSettingsList> Sent(size_t count)
    {
        std::vector<OBSDKBoardSettingsList> lists;
        for (const FakeBoardService::Message& message : service.WaitForMessagesOfId(15, count, kWait))
            lists.push_back(Decoded(message));
        return lists;
    }

    FakeBoardService service;
    std::unique_ptr<COBSDKInternal> core;
};

} // namespace

TEST_F(BoardSettings, GettersAnswerFromTheCopyAndUnknownBoardsFromTheDefaultRecord)
{
    ASSERT_TRUE(core->IsConnected());
    EXPECT_EQ(2, core->GetBoardCount());
    EXPECT_EQ(1, core->GetConnectedBoardCount());
    EXPECT_EQ(12, core->GetBoardStatus(1));
    EXPECT_EQ(142, core->GetBoardModelNumber(1));
    EXPECT_TRUE(core->IsBoardTarnel(1));
    EXPECT_TRUE(core->IsBoardKestro(2));
    EXPECT_FALSE(core->IsBoardMorvane(1));
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(0, core->GetBoardDisplayRectangle(1, &x, &y, &width, &height));
    EXPECT_EQ((std::vector<int>{10, 20, 1024, 768}), (std::vector<int>{x, y, width, height}));
    EXPECT_EQ(-6, core->GetBoardDisplayRectangle(1, &x, nullptr, &width, &height));
    int zone = 0;
    EXPECT_EQ(0, core->GetBoardDoubleClickZoneSize(1, zone));
    EXPECT_EQ(9, zone);
    COBSDKStringT<wchar_t> name;
    EXPECT_EQ(0, core->GetBoardDisplayNameW(1, name));
    EXPECT_STREQ(L"Front", name.GetString());
    COBSDKStringT<char> narrow;
    EXPECT_EQ(0, core->GetBoardDisplayNameA(1, narrow));
    EXPECT_STREQ("Front", narrow.GetString());
    // Not in the copy: the text is left alone.
    EXPECT_EQ(0, core->GetBoardDisplayNameW(7, name));
    EXPECT_STREQ(L"Front", name.GetString());

    EXPECT_EQ(133, core->GetBoardModelNumber(7));
    EXPECT_EQ(4, core->GetBoardStatus(7));
    EXPECT_TRUE(core->IsBoardProjected(7));
    EXPECT_FALSE(core->IsBoardKestro(7) || core->IsBoardTarnel(7) || core->IsBoardMorvane(7));
    EXPECT_EQ(0, core->GetBoardDoubleClickZoneSize(7, zone));
    EXPECT_EQ(0, zone);
    // One question fills the copy.
    EXPECT_EQ(1u, service.WaitForMessagesOfId(16, 1, kWait).size());
}

TEST_F(BoardSettings, EachSetterMarksItsFieldAloneOnTheBoardsRecordAndSendsTheWholeList)
{
    ASSERT_EQ(2, core->GetBoardCount());
    struct Case {
        const char* name;
        std::function<int()> set;
        int32_t bit;
        std::function<bool(const tagOBSDK_BOARD_SETTINGS&)> written;
    };
    const std::vector<Case> cases = {
        {"status", [&] { return core->SetBoardStatus(2, static_cast<OB_BOARD_STATUS>(11)); }, 0x1,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.status == 11; }},
        {"projected", [&] { return core->SetBoardIsProjected(2, true); }, 0x2,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.isProjected; }},
        {"display rectangle", [&] { return core->SetBoardDisplayRectangle(2, 1, 2, 3, 4); }, 0x8,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.displayRect[0] == 1 && r.displayRect[3] == 4; }},
        {"pen tray strip",
         [&] {
             core->SetBoardPenTrayStripRectangle(2, 1, 2, 3, 4, 5);
             return 0;
         },
         0x20, [](const tagOBSDK_BOARD_SETTINGS& r) { return r.penTrayStripRect[4] == 5; }},
        {"custom strip",
         [&] {
             core->SetBoardCustomStripRectangle(2, 1, 2, 3, 4);
             return 0;
         },
         0x80, [](const tagOBSDK_BOARD_SETTINGS& r) { return r.customStripRect[3] == 4; }},
        {"full-scale calibration", [&] { return core->SetBoardFullScaleCalData(2, 5, 6, 7, 8); }, 0x100,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.fullScaleCalData[0] == 5; }},
        {"precision", [&] { return core->SetBoardOrientationPrecision(2, 3); }, 0x200,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.orientationPrecision == 3; }},
        {"mouse assist", [&] { return core->SetBoardIsMouseAssistOn(2, true); }, 0x400,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.isMouseAssistOn; }},
        {"hover", [&] { return core->SetBoardIsDoHover(2, 2); }, 0x800,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.isDoHover == 2; }},
        {"double-click zone", [&] { return core->SetBoardDoubleClickZoneSize(2, 12); }, 0x1000,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.doubleClickZoneSize == 12; }},
        {"double-click edge", [&] { return core->SetBoardMouseAssistDoubleClickEdge(2, 6); }, 0x2000,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.mouseAssistDoubleClickEdge == 6; }},
        {"swap horizontal", [&] { return core->SetBoardIsSwapHorizontal(2, true); }, 0x4000,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.isSwapHorizontal; }},
        {"swap vertical", [&] { return core->SetBoardIsSwapVertical(2, true); }, 0x8000,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.isSwapVertical; }},
        {"swap axis", [&] { return core->SetBoardIsSwapAxis(2, true); }, 0x10000,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.isSwapAxis; }},
        {"swap auto", [&] { return core->SetBoardIsSwapAuto(2, true); }, 0x20000,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.isSwapAuto; }},
        {"gestures", [&] { return core->SetBoardGestureRecognition(2, true); }, 0x40000,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.gestureRecognition; }},
        {"model", [&] { return core->SetBoardModelNumber(2, 143); }, 0x80000,
         [](const tagOBSDK_BOARD_SETTINGS& r) { return r.modelNumber == 143; }},
    };
    size_t count = 0;
    for (const Case& change : cases) {
        ASSERT_EQ(0, change.set()) << change.name;
        const std::vector<OBSDKBoardSettingsList> sent = Sent(++count);
        ASSERT_EQ(count, sent.size()) << change.name;
        const OBSDKBoardSettingsList& list = sent.back();
        ASSERT_EQ(2u, list.size()) << change.name;
        EXPECT_EQ(0, list.front().changeMask) << change.name;
        EXPECT_EQ(change.bit, list.back().changeMask) << change.name;
        EXPECT_TRUE(change.written(list.back())) << change.name;
        EXPECT_TRUE(change.written(core->FindOBSDKBoardSettings(2))) << change.name;
    }
    EXPECT_EQ(143, core->GetBoardModelNumber(2));
}

TEST_F(BoardSettings, ABoardNotInTheCopyIsAddedWithTheFieldAloneAndTheOldMaskIsCleared)
{
    ASSERT_EQ(2, core->GetBoardCount());
    ASSERT_EQ(0, core->SetBoardDoubleClickZoneSize(1, 4));
    ASSERT_EQ(0, core->SetBoardIsDoHover(9, 1));
    EXPECT_EQ(3, core->GetBoardCount());
    const tagOBSDK_BOARD_SETTINGS added = core->FindOBSDKBoardSettings(9);
    EXPECT_EQ(1, added.isDoHover);
    EXPECT_EQ(0, added.modelNumber);
    EXPECT_EQ(0, added.status);
    EXPECT_FALSE(added.isProjected);
    const std::vector<OBSDKBoardSettingsList> sent = Sent(2);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ((std::vector<int32_t>{0x1000, 0}), Masks(sent[0]));
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0x800}), Masks(sent[1]));
}

TEST_F(BoardSettings, NamesAreCutTo31CharactersAndOrientationPointsToWhatTheRecordHolds)
{
    ASSERT_EQ(2, core->GetBoardCount());
    const std::wstring longName(40, L'n');
    ASSERT_EQ(0, core->SetBoardDisplayNameW(1, longName.c_str()));
    COBSDKStringT<wchar_t> name;
    core->GetBoardDisplayNameW(1, name);
    EXPECT_EQ(std::wstring(31, L'n'), name.GetString());
    EXPECT_EQ(std::wstring(31, L'n'), Sent(1).back().front().displayName);
    EXPECT_EQ(-6, core->SetBoardDisplayNameW(1, nullptr));
    ASSERT_EQ(0, core->SetBoardDisplayNameA(1, "Side"));
    core->GetBoardDisplayNameW(1, name);
    EXPECT_STREQ(L"Side", name.GetString());

    std::vector<tagOBSDK_ORIENT_PTS> points(81);
    for (size_t index = 0; index < points.size(); ++index)
        points[index] = tagOBSDK_ORIENT_PTS{{int32_t(index), 1, 2, 3}};
    for (auto counts : {std::pair<int, int>{9, 9}, {-2, 3}, {-9, -9}, {3, -1}})
        EXPECT_EQ(-6, core->SetBoardOrientationPoints(1, counts.first, counts.second, points.data()))
            << counts.first << "x" << counts.second;
    ASSERT_EQ(0, core->SetBoardOrientationPoints(1, 8, 10, points.data()));
    const tagOBSDK_BOARD_SETTINGS record = core->FindOBSDKBoardSettings(1);
    EXPECT_EQ(10, record.orientCountA);
    EXPECT_EQ(8, record.orientCountB);
    EXPECT_EQ(79, record.orientPoints[79].values[0]);
    EXPECT_EQ(0x4, Sent(3).back().front().changeMask);
    // The refused counts sent nothing: two names and the points.
    size_t sent = 0;
    for (const FakeBoardService::Message& message : service.Messages())
        sent += message.id == 15 ? 1 : 0;
    EXPECT_EQ(3u, sent);
}

TEST(BoardSettingsUnconnected, GettersAnswerTheDefaultRecordAndConnectedOnesRefuse)
{
    COBSDKInternal core(2);
    EXPECT_EQ(0, core.GetBoardCount());
    EXPECT_EQ(0, core.GetConnectedBoardCount());
    EXPECT_EQ(133, core.GetBoardModelNumber(0));
    int value = 7;
    EXPECT_EQ(-3, core.GetBoardDoubleClickZoneSize(0, value));
    EXPECT_EQ(7, value);
    int x = 0;
    EXPECT_EQ(-3, core.GetBoardDisplayRectangle(0, &x, &x, &x, &x));
    EXPECT_EQ(-3, core.SetBoardDoubleClickZoneSize(0, 5));
    // The strip setters need no connection: they change the copy.
    core.SetBoardDisplayStripRectangle(3, 1, 2, 3, 4, 5);
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    core.GetBoardDisplayStripRectangle(3, a, b, c, d, e);
    EXPECT_EQ(5, e);
    EXPECT_EQ(1, core.GetBoardCount());
}

TEST(BoardSettingsSilentService, IsAskedOnceAWhileNotByEveryQuery)
{
    RequestTimeout timeout(200);
    FakeBoardService service;
    service.SetAnswering(FakeBoardService::Answering::Silent);
    COBSDKInternal core(2);
    ASSERT_TRUE(core.IsConnected());
    for (int query = 0; query < 5; ++query)
        EXPECT_EQ(133, core.GetBoardModelNumber(1));
    EXPECT_EQ(0, core.GetBoardCount());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    size_t questions = 0;
    for (const FakeBoardService::Message& message : service.Messages())
        questions += message.id == 16 ? 1 : 0;
    EXPECT_EQ(1u, questions);
    // After the interval the next query asks again.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    core.GetBoardCount();
    EXPECT_EQ(2u, service.WaitForMessagesOfId(16, 2, kWait).size());
    // A reconnection asks at once, whatever the interval.
    QueueReregistration(core);
    core.ProcessData(-1);
    EXPECT_EQ(3u, service.WaitForMessagesOfId(16, 3, kWait).size());
}
