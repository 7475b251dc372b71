/*
 * Checks the buttons of a document-camera drawer by feeding them presses, releases and hover
 * changes and looking at what they draw on a recording canvas. Time comes from a counter in the
 * fixture through a tick source that the buttons share, so delays are tested without waiting.
 * Graphics come from a global resource that a test has to install before it creates a button,
 * because the button asks for them in its constructor. Drawing is not neutral: a frame uses up
 * part of the press highlight, so the number and order of renders matter.
 */
#include <gtest/gtest.h>

#include "BrowserTestSupport.h"
#include "DocCamDrawerButton.h"
#include "DocCamDrawerSeparator.h"

namespace {

// Document-camera graphics by name; "more" is the menu mark.
class CScannerGraphics : public IAnnotationResource
{
public:
    // Answers any name with a new red square and notes the name, so a test can check both which
    // graphics were asked for and in what order.
    boost::shared_ptr<SDImage> GetScannerGraphic(CAtlString name) override
    {
        asked.push_back(ToQ(name).toStdString());
        return boost::shared_ptr<SDImage>(new SDImage(Solid(8, 8, qRgb(255, 0, 0))));
    }
    std::vector<std::string> asked;
};

class DocCamButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        // The tick source is static and the function captures this fixture, so it must not stay in
        // place after the test ends; TearDown puts an empty one there.
        CDocCamDrawerButton::SetTickSource([this] { return now; });
    }
    void TearDown() override
    {
        CDocCamDrawerButton::SetTickSource(CDocCamDrawerButton::TickSource());
        // The resource is global too. Left in place, it would give the buttons of later tests
        // pictures they do not expect.
        pAnnotationResource_G.reset();
    }

    // Milliseconds as the buttons see them. A test moves time on by assigning a new value.
    DWORD now = 5000;
};

// What the drawer button's frame shows: the blue pressed look, the light
// hover look or nothing, and whether a tooltip was drawn.
std::string Frame(CDocCamDrawerButton& button)
{
    // The button has to lie within these 200 by 200 pixels, or the sampled point would be off the
    // canvas.
    BrowserCanvas canvas(200, 200);
    // Counts as one frame for the button, so calling this function twice in a row can give two
    // different answers.
    button.Render(canvas.context);
    // The picture starts 6 inside the button, so a point 3 from the left edge shows the frame's
    // own colour and not the picture.
    const QRgb p = canvas.Pixel(int(button.HitRect().X) + 3, int(button.HitRect().Y) + 14);
    std::string look = qAlpha(p) == 0 ? "none" : qBlue(p) > qRed(p) + 20 ? "pressed" : "hover";
    if (!canvas.Rec().Media("text").empty())
        look += "+tip";
    return look;
}

TEST_F(DocCamButtonTest, TheClickRuleOfThePlainButton)
{
    CDocCamButton button;
    // The picture is placed on whole pixels, 10.4 to 10 and 20.6 to 21, but hits are tested
    // against the unrounded rectangle. Its right edge is 10.4 + 30 = 40.4, which is already
    // outside.
    button.SetPosition(RectF(10.4f, 20.6f, 30, 30));
    EXPECT_EQ(RectText(button.PictureRect()), "(10,21,30,30)");
    struct Case {
        PointF at;
        bool hit;
    } edges[] = {{PointF(10.4f, 20.6f), true}, {PointF(40.39f, 50.59f), true}, {PointF(40.4f, 30), false},
                 {PointF(20, 50.6f), false}};
    for (const Case& c : edges)
        EXPECT_EQ(button.IsHit(c.at), c.hit) << PointText(c.at);

    bool repaint = false;
    EXPECT_FALSE(button.IsClicked(PointF(20, 30), false, repaint)) << "a release without a press";
    // A repaint is asked for even though no click came of it, so the caller must not tie
    // repainting to the returned value.
    EXPECT_TRUE(repaint);
    EXPECT_FALSE(button.IsClicked(PointF(20, 30), true, repaint));
    EXPECT_TRUE(button.IsDepressed());
    EXPECT_TRUE(button.IsClicked(PointF(20, 30), false, repaint));
    EXPECT_FALSE(button.IsDepressed());
    button.IsClicked(PointF(20, 30), true, repaint);
    // Cleared so that the true checked below can have come from this release alone.
    repaint = false;
    EXPECT_FALSE(button.IsClicked(PointF(0, 0), false, repaint)) << "released off the button";
    EXPECT_TRUE(repaint);
    EXPECT_FALSE(button.IsDepressed());
    EXPECT_TRUE(button.IsDisabled()) << "disabled until its owner enables it";
}

TEST_F(DocCamButtonTest, ADisabledButtonsPictureIsFaded)
{
    pAnnotationResource_G.reset(new CScannerGraphics());
    CDocCamDrawerButton button(CAtlString(L"zoom_in"), false);
    button.SetPosition(RectF(0, 0, 40, 40));
    BrowserCanvas disabled(60, 60);
    button.Render(disabled.context);
    // The source picture is opaque, so the alpha left is the fading itself: 75 of 255, about 0.3.
    EXPECT_NEAR(qAlpha(disabled.Pixel(20, 20)), 75, 2);
    button.SetDisabled(false);
    // A second canvas, because drawing over the faded picture would mix the two.
    BrowserCanvas enabled(60, 60);
    button.Render(enabled.context);
    EXPECT_EQ(enabled.Pixel(20, 20), qRgb(255, 0, 0));
    bool repaint = false;
    button.SetDisabled(true);
    button.IsClicked(PointF(20, 20), true, repaint);
    // The flag changes the look and nothing else; an owner that wants a disabled button to stay
    // quiet has to check it itself.
    EXPECT_TRUE(button.IsClicked(PointF(20, 20), false, repaint)) << "clicks do not look at the flag";
}

TEST_F(DocCamButtonTest, PicturesAndTheMenuMarkComeFromThePlatform)
{
    CScannerGraphics* graphics = new CScannerGraphics();
    // The global takes ownership. The plain pointer is kept to read the log and is valid as long
    // as the global is not reset.
    pAnnotationResource_G.reset(graphics);
    CDocCamDrawerButton plain(CAtlString(L"capture"), false);
    CDocCamDrawerButton menu(CAtlString(L"settings"), true);
    // Nothing has been drawn yet, so these requests come from the constructors. The menu button
    // asks for the mark after its own picture.
    EXPECT_EQ(graphics->asked, (std::vector<std::string>{"capture", "settings", "more"}));
    menu.SetPosition(RectF(10.5f, 0, 40, 40));
    // The picture is 6 in from each side, 40 - 12 = 28, and its left edge 10.5 + 6 = 16.5 is
    // rounded up to 17.
    EXPECT_EQ(RectText(menu.PictureRect()), "(17,6,28,28)");
    menu.SetDisabled(false);
    BrowserCanvas canvas(100, 100);
    menu.Render(canvas.context);
    const auto images = canvas.Rec().Media("image");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(RectText(images[1].rect), "(43,32,3,3)");

    bool repaint = false;
    plain.SetPosition(RectF(0, 0, 40, 40));
    plain.IsClicked(PointF(5, 5), true, repaint);
    plain.IsClicked(PointF(5, 5), false, repaint);
    EXPECT_FALSE(plain.IsSelected());
    menu.IsClicked(PointF(20, 5), true, repaint);
    EXPECT_TRUE(menu.IsClicked(PointF(20, 5), false, repaint));
    EXPECT_TRUE(menu.IsSelected()) << "a completed click opens the menu";
    EXPECT_EQ(Frame(menu), "pressed");
}

TEST_F(DocCamButtonTest, APressShowsForTwoFramesAfterTheRelease)
{
    CDocCamDrawerButton button(CAtlString(L"capture"), false);
    button.SetPosition(RectF(10, 40, 40, 40));
    bool repaint = false;
    button.IsClicked(PointF(20, 50), true, repaint);
    EXPECT_EQ(button.PressHighlight(), 2);
    button.IsClicked(PointF(20, 50), false, repaint);
    std::vector<std::string> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(Frame(button));
    // The release leaves the highlight at 2, and each frame drawn takes one off, so even a very
    // short press is seen.
    EXPECT_EQ(frames, (std::vector<std::string>{"pressed", "pressed", "none"}));

    // Held: pressed all along, the highlight spent meanwhile.
    button.IsClicked(PointF(20, 50), true, repaint);
    EXPECT_EQ(Frame(button), "pressed");
    EXPECT_EQ(Frame(button), "pressed");
    EXPECT_EQ(Frame(button), "pressed");
    EXPECT_EQ(button.PressHighlight(), 0);
    button.SetHover(true);
    button.IsClicked(PointF(20, 50), false, repaint);
    // The frames drawn while the button was held used up the highlight, so the release goes
    // straight to the hover look.
    EXPECT_EQ(Frame(button), "hover");
}

TEST_F(DocCamButtonTest, TheTooltipWaitsASecondOfHoverAndGoesWithAPressOrTheLeave)
{
    CDocCamDrawerButton button(CAtlString(L"zoom_in"), false);
    button.SetPosition(RectF(50, 60, 40, 40));
    button.SetHover(true);
    // The time at which the tooltip is due: hover began at 5000 and the delay is 1000. At 5999 it
    // is still missing, at 6000 it is drawn.
    EXPECT_EQ(button.ToolTipTime(), 6000u);
    now = 5999;
    EXPECT_EQ(Frame(button), "hover");
    now = 6000;
    button.SetHover(true);
    EXPECT_EQ(button.ToolTipTime(), 6000u) << "staying does not restart the delay";
    EXPECT_EQ(Frame(button), "hover+tip");
    bool repaint = false;
    button.IsClicked(PointF(60, 70), true, repaint);
    // Zero means that no tooltip is due. The press cancels it although the pointer has not left
    // the button.
    EXPECT_EQ(button.ToolTipTime(), 0u);
    EXPECT_EQ(Frame(button), "pressed");
    button.IsClicked(PointF(60, 70), false, repaint);
    button.SetHover(false);
    button.SetHover(true);
    button.SetHover(false);
    EXPECT_EQ(button.ToolTipTime(), 0u);

    // Across the wrap of the tick count.
    CDocCamDrawerButton later(CAtlString(L"zoom_in"), false);
    later.SetPosition(RectF(50, 60, 40, 40));
    // The due time passes the end of the 32-bit count: 0xFFFFFF00 plus 1000 is 0x2E8. The two
    // times checked lie 8 before and 8 after it.
    now = 0xFFFFFF00u;
    later.SetHover(true);
    now = 0x000002E0u;
    EXPECT_EQ(Frame(later), "hover");
    now = 0x000002F0u;
    EXPECT_EQ(Frame(later), "hover+tip");
}

TEST_F(DocCamButtonTest, TheTooltipStandsAboveTheButtonInsideTheDrawer)
{
    struct Case {
        const char* name;
        float buttonX;
        RectF drawer;
        const char* where;
    } cases[] = {
        {"free", 100, RectF(0, 0, 0, 0), "free"},
        {"past the left", 10, RectF(40, 0, 400, 200), "left"},
        {"past the right", 400, RectF(0, 0, 420, 200), "right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDocCamDrawerButton button(CAtlString(L"brightness_high"), false);
        button.SetPosition(RectF(c.buttonX, 100, 40, 40));
        // The first row has an empty drawer, so its button gets no clipping area and the tooltip
        // stays where it falls.
        if (c.drawer.Width > 0)
            button.SetClippingArea(c.drawer);
        BrowserCanvas canvas(600, 300);
        // Called directly, so neither hover nor delay plays a part; the point given is 5 above the
        // button.
        button.RenderToolTip(canvas.context, PointF(c.buttonX, 95));
        const auto text = canvas.Rec().Media("text");
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0].text, "Increase Brightness");
        const auto box = canvas.Rec().Of("fillpath");
        ASSERT_EQ(box.size(), 1u);
        // The text starts 3 inside the box, so the box's left edge is found from it.
        const float left = text[0].rect.X - 3.0f;
        if (std::string(c.where) == "left")
            EXPECT_FLOAT_EQ(left, 42.0f) << "the drawer's left edge plus 2";
        else if (std::string(c.where) == "right")
            EXPECT_LE(left, 418.0f - 6.0f);
        else
            EXPECT_FLOAT_EQ(left, 97.5f);
        EXPECT_LT(text[0].rect.Y, 95.0f) << "above the point";
    }
    EXPECT_EQ(ToQ(CDocCamDrawerButton::ToolTipKey(CAtlString(L"capture_delay"))).toStdString(),
              "Capture with Time-Lapse");
    EXPECT_TRUE(CDocCamDrawerButton::ToolTipKey(CAtlString(L"other")).IsEmpty());
}

TEST_F(DocCamButtonTest, TheClippingAreaAndTheSeparatorsGroove)
{
    CDocCamDrawerButton button(CAtlString(L"focus_in"), false);
    button.SetClippingArea(RectF(10, 20, 300, 50));
    // The area is kept 2 smaller on each side: 10 + 2 = 12 and 300 - 4 = 296. The tooltip's limits
    // above come from the same inset.
    EXPECT_EQ(RectText(button.ClippingArea()), "(12,22,296,46)");

    CDocCamDrawerSeparator separator;
    separator.SetPosition(RectF(100, 10, 4, 30));
    BrowserCanvas canvas(200, 100);
    separator.Render(canvas.context);
    const auto lines = canvas.Rec().Of("line");
    ASSERT_EQ(lines.size(), 2u);
    // The groove is a dark line down the middle, 100 + 4 / 2 = 102, with a light one next to it at
    // 103. The dark one stops 3 short of both ends, from 13 to 37.
    EXPECT_EQ(PointText(lines[0].a) + PointText(lines[0].b), "(102,13)(102,37)");
    EXPECT_EQ(lines[0].color, 0xFF4D4D4Du);
    EXPECT_EQ(PointText(lines[1].a), "(103,13)");
    EXPECT_EQ(lines[1].color, 0xFFF0F0F0u);
}

} // namespace
