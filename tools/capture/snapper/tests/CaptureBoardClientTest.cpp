// The program's controller, started as the program starts it, talks to the
// board service through the capture tool's own client: its core is the
// capture core and a request only that client knows is answered by the
// fake service on loopback.
#include "CaptureOBSDK2Advanced.h"
#include "CaptureOBSDKInternal.h"
#include "SnapperTestSupport.h"

#include "BoardServiceTestSupport.h"
#include "FakeBoardService.h"
#include "OBSDK2.h"

#include <gtest/gtest.h>

namespace
{

using namespace BoardServiceTest;

TEST(CaptureBoardClient, TheProgramsControllerUsesTheCaptureClient)
{
    SnapperSandbox sandbox;
    LoopbackDiscovery discovery;
    FakeBoardService service;
    service.SetAnswer(259, Ints({42}));
    // The plain core comes back for the other tests however this one ends.
    struct PlainCoreAfterwards
    {
        ~PlainCoreAfterwards() { ::COBSDKInternal::SetSingleInstanceFactory(nullptr); }
    } restore;
    CCaptureController::UseCaptureBoardClient();
    TestCaptureController controller;
    COBSDK2* sdk = controller.GetSDK();
    ASSERT_NE(nullptr, sdk);
    ASSERT_NE(nullptr, dynamic_cast<capture::COBSDKInternal*>(sdk->GetOBSDKInternal()));
    ASSERT_TRUE(WaitUntil([&] { return sdk->GetOBSDKInternal()->IsConnected(); }));
    ASSERT_TRUE(service.WaitForRegistrations(1, kWait));
    capture::COBSDK2Advanced advanced(sdk);
    EXPECT_EQ(42, advanced.OBSDKGetMyAppId());
}

} // namespace
