// What the protractor draws: its numbers on each form, the level rotation
// readout, and the arms, ejector and form button that never go on paper.
#include "ProtractorTestSupport.h"

#include <algorithm>

namespace {

// Draws the protractor into recording canvases, so tests can count texts and paths instead of
// comparing pixels.
class ProtractorDrawingTest : public ProtractorTest
{
protected:
    CToolCanvasContext& Canvas(bool pdf = false)
    {
        images.emplace_back(new QImage(700, 700, QImage::Format_ARGB32_Premultiplied));
        images.back()->fill(0);
        canvases.emplace_back(new CToolCanvasContext(images.back().get(), pdf));
        return *static_cast<CToolCanvasContext*>(canvases.back().get());
    }

    CToolCanvasContext& Draw(bool pdf = false)
    {
        // Adds a new canvas for each call, so two drawings can be compared and earlier references
        // stay valid.
        Canvas(pdf);
        EXPECT_EQ(S_OK, protractor->DrawAnnotation(canvases.back(), RectF(0, 0, 1000, 1000), true, 1.0f));
        return *static_cast<CToolCanvasContext*>(canvases.back().get());
    }

    // Only the readout carries a degree sign, two bytes in UTF-8, so the scale numbers are
    // skipped. The size test asks for at least one character before it.
    static std::vector<std::string> Readouts(const CToolCanvasContext& drawn)
    {
        std::vector<std::string> found;
        for (const Text& text : drawn.texts) {
            if (text.text.size() > 2 && text.text.compare(text.text.size() - 2, 2, "\xC2\xB0") == 0)
                found.push_back(text.text);
        }
        return found;
    }

    static bool HasText(const CToolCanvasContext& drawn, const std::string& wanted)
    {
        return std::any_of(drawn.texts.begin(), drawn.texts.end(),
                           [&](const Text& text) { return text.text == wanted; });
    }

    // Declared before canvases so that it is destroyed after them: a canvas was given a plain
    // pointer to its image.
    std::vector<std::unique_ptr<QImage>> images;
    std::vector<SDGraphicsContextPtr> canvases;
};

TEST_F(ProtractorDrawingTest, NumbersOfEachFormAndTheLevelReadout)
{
    // Two rings, numbered in tens: 0 to 180 makes 2 x 19 = 38, a full circle 2 x 36 = 72. The
    // outer ring counts backwards, 180 - 10 = 170 or 360 - 10 = 350. The readout takes the shorter
    // way round and drops fractions: 200 gives 160, 95.6 gives 95.
    struct Case {
        bool semicircle;
        float rotation;
        size_t numbers;
        const char* readout;
        const char* outer;  // the outer ring's number at 10 degrees
    } cases[] = {{true, 0, 38, "0\xC2\xB0", "170"}, {true, 350, 38, "10\xC2\xB0", "170"},
                 {false, 95.6f, 72, "95\xC2\xB0", "350"}, {false, 200, 72, "160\xC2\xB0", "350"}};
    for (const Case& c : cases) {
        Use(Make(c.semicircle, 100, 100, 400, c.rotation));
        CToolCanvasContext& drawn = Draw();
        // One more than the numbers, for the readout.
        EXPECT_EQ(c.numbers + 1, drawn.texts.size()) << c.rotation;
        EXPECT_EQ(std::vector<std::string>{c.readout}, Readouts(drawn)) << c.rotation;
        EXPECT_TRUE(HasText(drawn, c.outer)) << c.rotation;
        EXPECT_TRUE(HasText(drawn, c.semicircle ? "180" : "350"));
    }
}

TEST_F(ProtractorDrawingTest, TheReadoutShowsTheDraggedArm)
{
    protractor->SetArmAngles(0, -60);
    CToolDriver driver(protractor);
    driver.HitTest(Page(0, 50), CToolDriver::OBJECT_PRESS);
    Release(Page(0, 50));
    // The second arm's knob: radius 208 at 60 degrees above the baseline.
    ASSERT_EQ(S_OK, Press(Page(208 * 0.5f, 208 * 0.8660254f)));
    protractor->OnMouseMove(0, Polar(150, -75), 1.0f);
    // Drawn before the release, while the arm is still being dragged.
    EXPECT_EQ(std::vector<std::string>{"75\xC2\xB0"}, Readouts(Draw()));
}

TEST_F(ProtractorDrawingTest, ArmsEjectorAndButtonStayOffPaper)
{
    CToolDriver driver(protractor);
    driver.HitTest(Page(0, 50), CToolDriver::OBJECT_PRESS);
    Release(Page(0, 50));
    ASSERT_TRUE(protractor->AreArmsShown());
    const size_t screen = Draw().paths.size();
    const size_t paper = Draw(true).paths.size();
    // The ejector's two faces and the form button.
    EXPECT_EQ(screen, paper + 3);
    // Without the arms only the button is missing on paper.
    Release(Page(0, 50));
    // A press and release on one spot is a click, which hides the arms again.
    ASSERT_EQ(S_OK, Press(Page(0, 50)));
    Release(Page(0, 50));
    ASSERT_FALSE(protractor->AreArmsShown());
    EXPECT_EQ(Draw().paths.size(), Draw(true).paths.size() + 1);
}

TEST_F(ProtractorDrawingTest, NothingOutsideTheRedrawArea)
{
    CToolCanvasContext& drawn = Canvas();
    // Called directly, since Draw asks for the area from 0 to 1000. The area at 900 misses the
    // tool; the call still returns S_OK.
    EXPECT_EQ(S_OK, protractor->DrawAnnotation(canvases.back(), RectF(900, 900, 50, 50), false, 1.0f));
    EXPECT_TRUE(drawn.texts.empty());
    EXPECT_TRUE(drawn.paths.empty());
}

} // namespace
