// The program's board facades against a board service on 127.0.0.1: what
// the text editor's facade registers, and the view's board queries answered
// from the client's copy of the boards.
#include "AppTestEnvironment.h"
#include "BoardServiceFacades.h"
#include "FakeBoardService.h"
#include "OBSDK2.h"
#include "OBSDK3.h"
#include "OBSDKInternal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// An upper limit for each wait on the service or the connection; the polling below returns as soon
// as it succeeds.
const std::chrono::milliseconds kWait(5000);

// Polls every 10 milliseconds until the client is connected or the limit has passed. The state is
// read once more at the end, so a connection made during the last sleep still counts. The steady
// clock keeps the limit independent of changes to the system time.
bool WaitUntilConnected(COBSDKInternal* core)
{
    const auto end = std::chrono::steady_clock::now() + kWait;
    while (!core->IsConnected() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return core->IsConnected();
}

std::vector<char> OneBoard()
{
    // The braces zero the whole record, so the fields not set below are sent as zero.
    tagOBSDK_BOARD_SETTINGS record{};
    record.boardNumber = 2;
    record.modelNumber = 142;
    record.status = static_cast<OB_BOARD_STATUS>(0);
    record.displayRect[2] = 1280;
    record.doubleClickZoneSize = 6;
    return FakeBoardService::BoardSettingsContent({record});
}

} // namespace

TEST(BoardServiceFacades, TheEditorsFacadeIsAVersionThreeClientOfItsOwn)
{
    // The service is created before the facade, so that it is there when the client connects.
    FakeBoardService service;
    CBoardServiceFacades editor(CBoardServiceFacades::Kind::Editor);
    EXPECT_FALSE(editor.HasVersion2());
    EXPECT_FALSE(editor.HasVersion2Advanced());
    EXPECT_TRUE(editor.HasVersion3());
    EXPECT_FALSE(editor.HasVersion3Advanced());
    ASSERT_TRUE(WaitUntilConnected(editor.Version3()->GetOBSDKInternal()));
    ASSERT_TRUE(service.WaitForRegistrations(1, kWait));

    COBSDKWnd window(0x71);
    editor.OBSDKAttach(window);
    EXPECT_EQ(0, editor.OBSDKSendMouseEvents(window, 3, -1));
    const auto mouse = service.WaitForMessagesOfId(21, 1, kWait);
    ASSERT_EQ(1u, mouse.size());
    // The message holds three 32-bit values in a row, at bytes 0, 4 and 8: the window handle and
    // then the two arguments in call order.
    EXPECT_EQ(0x71, mouse[0].Int32At(0));
    EXPECT_EQ(3, mouse[0].Int32At(4));
    EXPECT_EQ(-1, mouse[0].Int32At(8));
    // Registered again when the replay that follows a connection comes
    // after the attach, by design.
    const auto attached = service.WaitForMessagesOfId(14, 1, kWait);
    ASSERT_FALSE(attached.empty());
    EXPECT_EQ(0x71, attached[0].Int32At(9));
    EXPECT_EQ(0, attached[0].content.back()) << "attached without the projected flag";
    EXPECT_EQ(0, editor.OBSDKGetBoardNumberFromPointerID(0x100));
}

TEST(BoardServiceFacades, TheViewsBoardQueriesAnswerFromTheClientsCopy)
{
    FakeBoardService service;
    // The answer is set before the facade exists, because the client fills its copy of the boards
    // from it and the queries below read that copy.
    service.SetAnswer(16, OneBoard());
    // Made off the GUI thread so that the shared core has connected.
    std::unique_ptr<CBoardServiceFacades> view;
    // join() ensures that view is set before this thread reads it.
    std::thread([&view] { view.reset(new CBoardServiceFacades()); }).join();
    ASSERT_TRUE(WaitUntilConnected(view->Version2()->Core()));
    EXPECT_EQ(1, view->OBSDKGetBoardCount());
    EXPECT_TRUE(view->OBSDKIsABoardConnected());
    EXPECT_EQ(142, view->OBSDKGetBoardModelNumber(2));
    EXPECT_EQ(0, view->OBSDKGetBoardStatus(2));
    // No record has board number 9, so this is the status of an unknown board, distinct from the 0
    // that board 2 was given.
    EXPECT_EQ(4, view->OBSDKGetBoardStatus(9));
    EXPECT_EQ(6, view->OBSDKGetBoardDoubleClickZoneSize(2));
    // Starting from -1 shows that the call really writes the width; 1280 comes from displayRect[2]
    // in the record.
    int x = -1, y = -1, width = -1, height = -1;
    EXPECT_EQ(0, view->OBSDKGetBoardDisplayRectangle(2, &x, &y, &width, &height));
    EXPECT_EQ(1280, width);
    view.reset();
}
