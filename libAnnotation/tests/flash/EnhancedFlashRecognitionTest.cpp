// Handwriting recognition for a movie, through the stand-in engine.
#include <gtest/gtest.h>

#include "EnhancedFlashTestSupport.h"
#include "HandwritingEngineTestSupport.h"

using bridgefake::FakeBridge;
using Calls = std::vector<std::string>;

namespace {

class EnhancedFlashRecognitionTest : public HandwritingEngineFixture
{
protected:
    void SetUp() override
    {
        HandwritingEngineFixture::SetUp();
        FakeBridge().RegisterAll();
        m_container.reset(new CTestFlashContainer(&m_flash));
        m_container->addFlashListeners();
    }
    void TearDown() override
    {
        // The recognizer goes before the engine's install.
        m_container.reset();
        HandwritingEngineFixture::TearDown();
    }

    void Candidates(std::vector<const char*> labels) { Fake().SetCandidates(labels.data(), int(labels.size())); }

    bridgefake::CFakeTextRecognitionHost& Text() { return FakeBridge().text; }

    CTestFlashObject m_flash;
    std::unique_ptr<CTestFlashContainer> m_container;
};

} // namespace

TEST_F(EnhancedFlashRecognitionTest, AMoviesStrokesAreRecognisedAndTheTextSentBack)
{
    Text().OpenSessionListeners.Fire(7, 100);
    Text().AddStrokeListeners.Fire(7, 101, 99, CAtlString(L"1,2,3.5,4"));
    Text().AddStrokeListeners.Fire(7, 102, 1, CAtlString(L"5,6,7"));
    ASSERT_EQ(2, Fake().StrokeCount());
    float x[2] = {};
    float y[2] = {};
    ASSERT_EQ(2, Fake().Stroke(1, x, y, 2));
    EXPECT_FLOAT_EQ(7.0f, x[1]);
    EXPECT_FLOAT_EQ(0.0f, y[1]);

    Text().GetTextListeners.Fire(7, 103);
    EXPECT_EQ((Calls{"onRecognizedText 7 18 103 2 2 strokes 4 points"}), Text().calls);
    // The session was closed with the answer.
    EXPECT_EQ(0, Fake().StrokeCount());
}

TEST_F(EnhancedFlashRecognitionTest, RequestsOfOtherMoviesAreIgnored)
{
    Text().OpenSessionListeners.Fire(8, 1);
    Text().AddStrokeListeners.Fire(8, 2, 1, CAtlString(L"1,2"));
    Text().GetTextListeners.Fire(8, 3);
    EXPECT_EQ(0, Fake().LiveEngines());
    Text().OpenSessionListeners.Fire(7, 4);
    Text().AddStrokeListeners.Fire(8, 5, 1, CAtlString(L"1,2"));
    Text().GetTextOptionsListeners.Fire(8, 6);
    EXPECT_EQ(0, Fake().StrokeCount());
    EXPECT_TRUE(Text().calls.empty());
}

TEST_F(EnhancedFlashRecognitionTest, GetTextWithoutASessionEverOpenedSendsNothing)
{
    Text().AddStrokeListeners.Fire(7, 1, 1, CAtlString(L"1,2"));
    Text().GetTextListeners.Fire(7, 2);
    Text().GetTextOptionsListeners.Fire(7, 3);
    EXPECT_TRUE(Text().calls.empty());
}

TEST_F(EnhancedFlashRecognitionTest, AMovieThatWritesDigitsGetsLettersThatLookLikeDigitsAsDigits)
{
    const std::vector<const char*> letters{"O", "o", "I", "g", "q", "i", "G", "Q", "Oo"};
    struct Case {
        bool numeric;
        bool options;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, "onRecognizedTextOptions 7 19 5 9 0 0 1 9 9 i G Q Oo"},
        {false, true, "onRecognizedTextOptions 7 19 5 9 O o I g q i G Q Oo"},
        // Only the options are mapped.
        {true, false, "onRecognizedText 7 18 5 9 O o I g q i G Q Oo"},
    };
    for (const Case& c : cases) {
        Text().calls.clear();
        m_container->SetNumericHandwriting(c.numeric);
        Candidates(letters);
        Text().OpenSessionListeners.Fire(7, 4);
        if (c.options)
            Text().GetTextOptionsListeners.Fire(7, 5);
        else
            Text().GetTextListeners.Fire(7, 5);
        EXPECT_EQ((Calls{c.expected}), Text().calls);
    }
}

TEST_F(EnhancedFlashRecognitionTest, WithoutAnEngineTheSessionIsDroppedUntilALaterOneOpens)
{
    LinkEngine(nullptr);
    ResetManager();
    Text().OpenSessionListeners.Fire(7, 1);
    Text().AddStrokeListeners.Fire(7, 2, 1, CAtlString(L"1,2"));
    Text().GetTextListeners.Fire(7, 3);
    EXPECT_TRUE(Text().calls.empty());

    LinkEngine(FAKE_ENGINE_DIR);
    ResetManager();
    Text().OpenSessionListeners.Fire(7, 4);
    Text().AddStrokeListeners.Fire(7, 5, 1, CAtlString(L"1,2"));
    Text().GetTextListeners.Fire(7, 6);
    EXPECT_EQ((Calls{"onRecognizedText 7 18 6 2 1 strokes 1 points"}), Text().calls);
}
