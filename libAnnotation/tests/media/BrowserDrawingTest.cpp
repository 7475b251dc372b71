#include <gtest/gtest.h>

#include "BrowserScreens.h"
#include "BrowserTestSupport.h"
#include "OrvelFeatureEnabler.h"
#include "SDFont.h"
#include "SDStringFormat.h"

namespace {

typedef boost::shared_ptr<CFakeBrowserDelegate> FakePtr;

// Pictures by name, each of its own size, as the application lends them.
class CBarPictures : public IAnnotationResource
{
public:
    boost::shared_ptr<SDImage> GetImage(const CAtlString& name) override
    {
        asked.push_back(ToQ(name).toStdString());
        if (name == L"browserOopsFace")
            return face;
        return boost::shared_ptr<SDImage>(new SDImage(Solid(20, 12, qRgb(1, 2, 3))));
    }
    boost::shared_ptr<SDImage> face;
    std::vector<std::string> asked;
};

class BrowserDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        object.Attach(new CTestBrowser());
    }
    void TearDown() override
    {
        pAnnotationResource_G.reset();
        COrvelFeatureEnabler::Instance()->SetEnabled(CAtlString(L"extensionDeveloperMode"), false, boost::any(0));
    }
    CTestBrowser* Web() { return static_cast<CTestBrowser*>(object.p); }
    std::string ButtonRect(const wchar_t* key) { return RectText(Web()->Button(key)->Rect()); }

    CComPtr<IAnnotation4Base> object;
};

TEST_F(BrowserDrawingTest, TheBarIsLaidOutFromThePageArea)
{
    struct Case {
        const char* name;
        bool developer, onTop;
        float width;
        std::vector<std::pair<const wchar_t*, std::string>> entries;
        std::string field;
        bool devVisible;
    } cases[] = {
        {"below", false, false, 400,
         {{L"browserBack", "(18,257,28,28)"},
          {L"browserForward", "(47,257,28,28)"},
          {L"seperator", "(75,257,6,28)"},
          {L"browserHome", "(82,257,28,28)"},
          {L"setBrowserHome", "(111,257,28,28)"},
          {L"browserDev", "(111,257,28,28)"},
          {L"browserOnScreenKeyboard", "(149,257,56,28)"},
          {L"browserStopGo", "(326,257,28,28)"},
          {L"browserFlip", "(354,257,28,28)"}},
         "(205,257,121,28)", false},
        {"developer", true, false, 400,
         {{L"browserDev", "(140,257,28,28)"}, {L"browserOnScreenKeyboard", "(178,257,56,28)"}},
         "(234,257,92,28)", true},
        {"on top", false, true, 400, {{L"browserBack", "(18,15,28,28)"}, {L"browserFlip", "(354,15,28,28)"}},
         "(205,15,121,28)", false},
        {"narrowest", false, false, 280, {}, "(205,257,1,28)", false},
        {"narrowest, developer", true, false, 308, {}, "(234,257,0,28)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COrvelFeatureEnabler::Instance()->SetEnabled(CAtlString(L"extensionDeveloperMode"), c.developer,
                                                     boost::any(0));
        CComPtr<IAnnotation4Base> web;
        web.Attach(new CTestBrowser());
        CTestBrowser* b = static_cast<CTestBrowser*>(web.p);
        b->put_RawPosition(0, 0, c.width, 300, false);
        PutSetting(web, L"barOnTop", c.onTop);
        b->ReCalculateButtonBar(b->BrowserRect());
        for (const auto& entry : c.entries)
            EXPECT_EQ(RectText(b->Button(entry.first)->Rect()), entry.second) << ToQ(CAtlString(entry.first)).toStdString();
        EXPECT_EQ(RectText(b->AddressUrlRect()), c.field);
        EXPECT_EQ(b->Button(L"browserDev")->m_visible, c.devVisible);
    }
}

TEST_F(BrowserDrawingTest, PicturesAreCentredAtTheIconSizeOrTheirOwn)
{
    pAnnotationResource_G.reset(new CBarPictures());
    CComPtr<IAnnotation4Base> web;
    web.Attach(new CTestBrowser());
    CTestBrowser* b = static_cast<CTestBrowser*>(web.p);
    b->ReCalculateButtonBar(b->BrowserRect());
    EXPECT_EQ(RectText(b->Button(L"browserBack")->ImageRect()), "(24,263,16,16)");
    EXPECT_EQ(RectText(b->Button(L"browserOnScreenKeyboard")->ImageRect()), "(160,263,35,16)");
    EXPECT_EQ(RectText(b->Button(L"seperator")->ImageRect()), "(75,257,6,28)");

    BrowserButton own(CAtlString(L"browserBack"), 0, 16);
    own.setPosition(18, 257, 28, 28);
    EXPECT_EQ(RectText(own.ImageRect()), "(22,265,20,12)") << "the picture's own 20 x 12";
    BrowserButton none(CAtlString(L"nothing"), 16, 16);
    pAnnotationResource_G.reset();
    BrowserButton bare(CAtlString(L"browserBack"), 0, 0);
    bare.setPosition(18, 257, 28, 28);
    EXPECT_EQ(RectText(bare.ImageRect()), "(32,271,0,0)") << "no picture: the icon size";

    StopGoBrowserButton stopGo(16, 16);
    EXPECT_EQ(ToQ(stopGo.m_name).toStdString(), "browserStopGo") << "without pictures too";
    EXPECT_EQ(stopGo.m_state, StopGoBrowserButton::Reload);
}

// What a button's drawing shows at its middle: nothing, the light hover
// look or the blue pressed look.
std::string Look(BrowserButton& button)
{
    BrowserCanvas canvas(60, 60);
    button.render(canvas.context);
    const QRgb p = canvas.Pixel(14, 14);
    if (qAlpha(p) == 0)
        return "none";
    return qBlue(p) > qRed(p) + 20 ? "pressed" : "hover";
}

TEST_F(BrowserDrawingTest, TheFeedbackCountdownIsSpentByDrawing)
{
    struct Case {
        const char* name;
        bool hover, pressed;
        int countdown;
        std::vector<std::string> looks;
    } cases[] = {
        {"let go", false, false, 2, {"pressed", "pressed", "none", "none"}},
        {"let go under the pointer", true, false, 2, {"pressed", "hover", "hover"}},
        {"held", false, true, 0, {"pressed", "pressed"}},
        {"held under the pointer", true, true, 0, {"pressed"}},
        {"resting", false, false, 0, {"none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserButton button(CAtlString(L"b"), 16, 16);
        button.setPosition(0, 0, 28, 28);
        button.m_hover = c.hover;
        button.m_pressed = c.pressed;
        button.m_feedbackCountdown = c.countdown;
        std::vector<std::string> looks;
        for (size_t i = 0; i < c.looks.size(); ++i)
            looks.push_back(Look(button));
        EXPECT_EQ(looks, c.looks);
        EXPECT_GE(button.m_feedbackCountdown, 0);
    }

    SetHomeBrowserButton home(CAtlString(L"setBrowserHome"), 16, 16);
    home.setPosition(0, 0, 28, 28);
    home.setEnabled(false);
    home.m_hover = true;
    home.m_feedbackCountdown = 2;
    EXPECT_EQ(Look(home), "pressed");
    EXPECT_EQ(Look(home), "pressed");
    EXPECT_EQ(home.m_feedbackCountdown, 2) << "a disabled button leaves its state";
    home.setEnabled(true);
    home.m_feedbackCountdown = 0;
    EXPECT_EQ(Look(home), "hover");
}

TEST_F(BrowserDrawingTest, TheSeparatorIsADarkAndALightLine)
{
    BrowserCanvas canvas(40, 40);
    Seperator separator;
    separator.setPosition(10, 0, 6, 28);
    separator.m_pressed = true;
    separator.render(canvas.context);
    const auto lines = canvas.Rec().Of("line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].color, 0xFF4D4D4Du);
    EXPECT_EQ(PointText(lines[0].a) + PointText(lines[0].b), "(13,3)(13,25)");
    EXPECT_EQ(lines[1].color, 0xFFF0F0F0u);
    EXPECT_EQ(PointText(lines[1].a), "(14,3)");
    EXPECT_TRUE(canvas.Rec().Of("fillpath").empty()) << "no look of its own";
}

TEST_F(BrowserDrawingTest, TheProgressBarCoversItsShareOfTheField)
{
    struct Case {
        int percent;
        bool drawn;
        float width;
    } cases[] = {{0, false, 0}, {50, true, 56.5f}, {100, true, 113.0f}, {150, true, 169.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        BrowserCanvas canvas;
        RenderProgressBar(canvas.context, RectF(205, 257, 121, 28), c.percent);
        const auto fills = canvas.Rec().Of("fillrect");
        ASSERT_EQ(fills.size(), c.drawn ? 1u : 0u);
        if (!c.drawn)
            continue;
        EXPECT_EQ(RectText(fills[0].rect), RectText(RectF(209, 262, c.width, 18)));
        EXPECT_EQ(fills[0].gradientStart, 0x80D1FF78u);
        EXPECT_EQ(fills[0].gradientEnd, 0x805AC824u);
    }
}

TEST_F(BrowserDrawingTest, TheRefreshButtonFitsTheWordFromTheGivenCorner)
{
    BrowserCanvas canvas;
    RectF button;
    RenderRefreshButton(canvas.context, RectF(30, 40, 200, 50), button);
    SDFont font(CAtlString(L"Arial"), 10.0f, SDFontStyleRegular, SDUnitPoint);
    SDStringFormat format(SDSFTypeGenericDefault);
    RectF word;
    canvas.context->MeasureString(CAtlString(L"Refresh"), -1, &font, RectF(30, 40, 200, 50), &format, &word);
    EXPECT_EQ(button.X, 30.0f);
    EXPECT_EQ(button.Y, 40.0f);
    EXPECT_FLOAT_EQ(button.Width, word.Width + 24.0f);
    EXPECT_FLOAT_EQ(button.Height, word.Height + 6.0f);
    const auto text = canvas.Rec().Media("text");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, "Refresh");
}

TEST_F(BrowserDrawingTest, TheErrorScreenReplacesThePageAndItsRefreshButtonReloads)
{
    FakePtr view(new CFakeBrowserDelegate());
    view->oops = true;
    view->picture = Solid(364, 233, qRgb(0, 0, 255));
    Web()->SetBrowserDelegate(view);
    BrowserCanvas canvas;
    EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f), S_OK);
    EXPECT_EQ(view->renders, 0) << "no page picture is asked for";
    std::vector<std::string> texts;
    for (const auto& t : canvas.Rec().Media("text"))
        texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Refresh", "Oops, something went wrong.", "To continue, press"}));
    const QRgb grey = canvas.Pixel(30, 30);
    EXPECT_LT(qRed(grey), 200) << "greyed over the frame's fill";
    EXPECT_EQ(qBlue(grey), qRed(grey)) << "grey, not the page";

    const RectF refresh = Web()->RefreshButtonRect();
    ASSERT_GT(refresh.Width, 24.0f);
    EXPECT_GT(refresh.X, 18.0f);
    view->calls.clear();
    EXPECT_EQ(Web()->OnMouseDown(PointF(refresh.X + 1, refresh.Y + 1), 0), 0);
    EXPECT_EQ(view->calls, std::vector<std::string>{"action refresh"});
    view->oops = false;
    EXPECT_EQ(Web()->OnMouseDown(PointF(refresh.X + 1, refresh.Y + 1), 0), 7) << "only while the screen shows";
}

TEST_F(BrowserDrawingTest, WithAFacePictureTheErrorScreenMakesRoomForIt)
{
    CBarPictures* pictures = new CBarPictures();
    pictures->face.reset(new SDImage(Solid(40, 30, qRgb(250, 200, 0))));
    pAnnotationResource_G.reset(pictures);
    BrowserCanvas canvas;
    RectF withFace, without;
    RenderOopsScreen(canvas.context, RectF(0, 0, 400, 300), CAtlString(L"T"), CAtlString(L"M"), withFace);
    pictures->face.reset();
    RenderOopsScreen(canvas.context, RectF(0, 0, 400, 300), CAtlString(L"T"), CAtlString(L"M"), without);
    // X0 moves left by fw / 2 = 20, the button right of it by fw = 40.
    EXPECT_FLOAT_EQ(withFace.X - without.X, 20.0f);
    EXPECT_FLOAT_EQ(withFace.Y, without.Y);
}

TEST_F(BrowserDrawingTest, ThePagePictureBecomesThePreviewAndTheObjectTakesItsSize)
{
    FakePtr view(new CFakeBrowserDelegate());
    Web()->SetBrowserDelegate(view);
    BrowserCanvas canvas;
    struct Step {
        QSize picture;
        std::string bounds;
    } steps[] = {
        {QSize(364, 233), "(0,0,400,300)"}, // the size it has: nothing moves
        {QSize(365, 234), "(0,0,400,300)"}, // within 1 of the last picture
        {QSize(367, 234), "(0,0,403,301)"}, // 2 wider: the object follows
        {QSize(366, 235), "(0,0,403,301)"}, // within 1 again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.bounds);
        view->picture = Solid(s.picture.width(), s.picture.height(), qRgb(0, 128, 0));
        object->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f);
        RectF r;
        object->get_RawPosition(&r);
        EXPECT_EQ(RectText(r), s.bounds);
        EXPECT_EQ(Web()->Preview()->GetWidth(), unsigned(s.picture.width()));
    }
    EXPECT_EQ(view->positions.size(), 1u) << "the view keeps its layout size";
    // The preview is drawn into the page area.
    const auto images = canvas.Rec().Media("image");
    ASSERT_FALSE(images.empty());
    EXPECT_EQ(RectText(images.back().rect), RectText(Web()->BrowserRect()));
}

TEST_F(BrowserDrawingTest, NoPagePictureIsTakenWhileLoadingResizingOrForAThumbnail)
{
    FakePtr view(new CFakeBrowserDelegate());
    view->picture = Solid(100, 100, qRgb(0, 0, 0));
    Web()->SetBrowserDelegate(view);
    BrowserCanvas canvas;
    object->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), true, 1.0f);
    EXPECT_EQ(view->renders, 0);
    Web()->OnAnnotationBeginResize();
    object->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f);
    EXPECT_EQ(view->renders, 0);
    Web()->OnAnnotationResized();
    view->RaiseStarted();
    object->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f);
    EXPECT_EQ(view->renders, 0);
    EXPECT_FALSE(Web()->Preview());
    // The spinner turns in the middle of the frame's inside.
    const auto fills = canvas.Rec().Of("fillrect");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(RectText(fills.back().rect), "(170,104.5,60,60)");
}

TEST_F(BrowserDrawingTest, AWidgetShowsItsPackagesPreviewWhileItLoads)
{
    QTemporaryDir package;
    QDir(package.path()).mkpath("_fs");
    QImage(30, 20, QImage::Format_ARGB32).save(package.path() + "/_fs/preview.png");
    CComPtr<IAnnotation4Base> widget;
    widget.Attach(new CTestBrowser(nullptr, ANNOTATION_WIDGET));
    CTestBrowser* w = static_cast<CTestBrowser*>(widget.p);
    w->widgetFolder = FromQ(package.path());
    FakePtr view(new CFakeBrowserDelegate());
    w->SetBrowserDelegate(view);
    view->RaiseStarted();
    BrowserCanvas canvas;
    widget->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f);
    const auto images = canvas.Rec().Media("image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(RectText(images[0].rect), "(-2,-2,30,20)");
}

TEST_F(BrowserDrawingTest, WithoutAViewTheFrameAndBarAreDrawnButNotTheAddressField)
{
    pAnnotationResource_G.reset(new CBarPictures());
    CComPtr<IAnnotation4Base> web;
    web.Attach(new CTestBrowser());
    BrowserCanvas canvas;
    EXPECT_EQ(web->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f), S_OK);
    // The frame's fill and the page border.
    EXPECT_EQ(canvas.Pixel(14, 100), 0xFFF0F0F0u);
    const auto rects = canvas.Rec().Of("rect");
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(RectText(rects[0].rect), "(18,18,364,233)");
    EXPECT_EQ(rects[0].color, 0xFF4D4D4Du);
    // Six entries drawn (the hidden developer button, stop/go and the
    // keyboard are not), each but the separator with its picture.
    EXPECT_EQ(canvas.Rec().Media("image").size(), 5u);
    EXPECT_TRUE(canvas.Rec().Media("text").empty());

    // With a view and an address the field, its two buttons and the text.
    FakePtr view(new CFakeBrowserDelegate());
    view->url = "http://example.org/";
    static_cast<CTestBrowser*>(web.p)->SetBrowserDelegate(view);
    view->RaiseProgress(50);
    BrowserCanvas second;
    web->DrawAnnotation(second.context, RectF(0, 0, 500, 500), false, 1.0f);
    EXPECT_EQ(second.Rec().Media("image").size(), 7u);
    const auto texts = second.Rec().Media("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "http://example.org/");
    EXPECT_EQ(texts[0].rect.X, 209.0f);
    bool progress = false;
    for (const auto& fill : second.Rec().Of("fillrect"))
        progress = progress || (fill.gradientStart == 0x80D1FF78u && fill.rect.Width == 56.5f);
    EXPECT_TRUE(progress);
}

TEST_F(BrowserDrawingTest, AMaskedPageLeavesOutItsMaskColour)
{
    FakePtr view(new CFakeBrowserDelegate());
    QImage picture(364, 233, QImage::Format_ARGB32);
    picture.fill(qRgb(255, 0, 255));
    for (int y = 0; y < 233; ++y)
        for (int x = 182; x < 364; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    view->picture = QPixmap::fromImage(picture);
    Web()->SetBrowserDelegate(view);
    PutSetting(object, L"applyMask", true);
    object->PutProperty(CMetaProp(CAtlString(L"setTransparentColor"), CColorProp(PROPID_METAPROPERTY, 0x00FF00FF)));
    PutSetting(object, L"chrome", false);
    BrowserCanvas canvas;
    object->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f);
    EXPECT_EQ(qAlpha(canvas.Pixel(60, 100)), 0) << "the mask colour is left out";
    EXPECT_EQ(canvas.Pixel(300, 100), 0xFF0000FFu);
}

} // namespace
