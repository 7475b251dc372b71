// A movie's handwriting requests in the capture tool: its Flash host opens
// the capture tool's own recognizer, which recognises nothing, even where a
// recognition engine is installed.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"
#include "CaptureAnnotationFlash.h"
#include "CaptureNSPluginHostFlashContainer.h"
#include "CapturePlayerHome.h"
#include "FlashBridgeFakes.h"
#include "HandwritingEngineTestSupport.h"

namespace {

// The stand-in engine installed as the main program finds one, the stand-in
// player where the capture's host looks, and the bridge's text component.
class CaptureFlashTextTest : public HandwritingEngineFixture
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        HandwritingEngineFixture::SetUp();
        bridgefake::FakeBridge().text.Reset();
        ServiceBroker::GetInstance()->registerComponent(&bridgefake::FakeBridge().text);
    }
    void TearDown() override
    {
        bridgefake::FakeBridge().Withdraw(TEXT_RECOGNITION_HOST_GUID);
        HandwritingEngineFixture::TearDown();
    }

    bridgefake::CFakeTextRecognitionHost& Text() { return bridgefake::FakeBridge().text; }

    CapturePlayerHome player;
};

} // namespace

TEST_F(CaptureFlashTextTest, AMoviesTextRequestsAreAnsweredWithNoTextThoughAnEngineIsInstalled)
{
    CComPtr<capture::CoAnnotationFlash> flash;
    flash.Attach(new capture::CoAnnotationFlash(nullptr, ANNOTATION_FLASH));
    bool fallback = true;
    std::unique_ptr<IFlashInterface> container(capture::CreateFlashCtrl(flash, fallback));
    ASSERT_TRUE(container);
    ASSERT_FALSE(fallback) << "the capture's own player host";
    container->addFlashListeners();
    const int id = flash->GetEnhancedFlashID();

    Text().OpenSessionListeners.Fire(id, 1);
    Text().AddStrokeListeners.Fire(id, 2, 2, CAtlString(L"1,2,3,4"));
    Text().GetTextListeners.Fire(id, 3);
    Text().OpenSessionListeners.Fire(id, 4);
    Text().GetTextOptionsListeners.Fire(id, 5);
    const std::string player = std::to_string(id);
    EXPECT_EQ(Text().calls, (std::vector<std::string>{"onRecognizedText " + player + " 18 3 0",
                                                      "onRecognizedTextOptions " + player + " 19 5 0"}));
    EXPECT_EQ(0, Fake().StrokeCount()) << "no stroke reached the engine";
}
