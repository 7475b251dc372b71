/*
 * Drives a CAnnotationDocumentScanner with scripted camera answers and a settable clock, then
 * checks its layout, clicks, frames and drawing. The fixture puts a CScriptedCamera in
 * g_pGlobalDocumentScanner before it builds the object. A test queues answers, uses them up
 * through Draw or LoadImageFromCamera, and reads the object's accessors or the calls recorded by
 * canvas. Recorded calls pile up until a test clears them, so counts run over the whole test. The
 * camera slot, the tick source and pAnnotationResource_G belong to the process and have to be put
 * back before the next test.
 */
#include <deque>

#include <gtest/gtest.h>

#include "AnnProp.h"
#include "AnnotationDocumentScanner.h"
#include "AnnotationFactory.h"
#include "DocCamButton.h"
#include "DocCamDrawerButton.h"
#include "DocCamDrawerSeparator.h"
#include "FakeDocumentScanner.h"
#include "MediaObjectTestSupport.h"

namespace {

// Takes a bool: the same id sent as a long is answered with E_INVALIDARG.
const PROPERTYID kPropEnabled = 164;
// The object leaves a request for this id unanswered, so the caller's value stays as it was.
const PROPERTYID kPropImageKind = 59;

// A camera whose frames and model the test scripts: each grab takes the
// next answer; true with a picture, false for a miss.
class CScriptedCamera : public FakeDocumentScanner
{
public:
    // A null instance stands for a camera that has gone away; the object counts that as a missed
    // frame.
    IDocumentScanner* GetInstance() override { return present ? this : nullptr; }
    bool GrabImage(boost::shared_ptr<SDImage>& frame) override
    {
        // Counted before the queue is looked at, so a miss counts too and an unchanged number
        // proves that the camera was not asked.
        ++grabs;
        // An empty queue is a miss, so a Draw without a queued answer exercises the missed-frame
        // path.
        if (answers.empty())
            return false;
        const bool delivered = answers.front();
        answers.pop_front();
        if (delivered)
            frame = Picture();
        return delivered;
    }
    ORVEL_DOCCAM_ID GetDocCamIdentifier() override { return model; }

    // A 4 x 2 picture, red on its left half and blue on its right.
    static boost::shared_ptr<SDImage> Picture()
    {
        // The halves differ in colour so that a half turn shows up in the corner pixels.
        QImage image(4, 2, QImage::Format_ARGB32);
        image.fill(qRgb(0, 0, 255));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        return boost::shared_ptr<SDImage>(new SDImage(QPixmap::fromImage(image)));
    }

    // Cleared by a test to unplug the camera while the object lives.
    bool present = true;
    // Used from the front, one per grab; whatever is left over waits for the next grab.
    std::deque<bool> answers;
    // Model 3 gives 200 ms delays, that is 5 frames a second, which the miss and flash counts
    // below build on.
    ORVEL_DOCCAM_ID model = 3;
    int grabs = 0;
};

// Puts a camera in the process slot for the scope.
class ScopedCamera
{
public:
    explicit ScopedCamera(IDocumentScanner* camera) : m_saved(g_pGlobalDocumentScanner)
    {
        g_pGlobalDocumentScanner = camera;
    }
    ~ScopedCamera() { g_pGlobalDocumentScanner = m_saved; }

private:
    IDocumentScanner* m_saved;
};

// Hands out a named picture per graphic and records cursor requests.
class CScannerResources : public CRecordingResource
{
public:
    // Keeps the names in the order of the requests, so a test can tell which graphics a
    // constructor asked for.
    boost::shared_ptr<SDImage> GetScannerGraphic(CAtlString name) override
    {
        names.push_back(ToQ(name).toStdString());
        QPixmap pixels(16, 16);
        pixels.fill(Qt::green);
        return boost::shared_ptr<SDImage>(new SDImage(pixels));
    }
    HRESULT SetCursor(PFCURSOR cursor) override
    {
        cursors.push_back(cursor);
        return S_OK;
    }
    std::vector<std::string> names;
    std::vector<PFCURSOR> cursors;
};

class DocumentScannerTest : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration: scripted first, then the slot that
    // points to it, then the object. The object therefore finds the scripted camera in the slot
    // from its construction on.
    DocumentScannerTest() : camera(&scripted), scanner(new CAnnotationDocumentScanner())
    {
        EnsureGuiApplication();
        // The source reads now at each call, so a test moves the clock by assigning to it. It
        // captures this, hence the reset in the destructor; without it the class would keep a
        // function that points into a dead fixture.
        CDocCamDrawerButton::SetTickSource([this] { return now; });
    }
    ~DocumentScannerTest() override
    {
        CDocCamDrawerButton::SetTickSource(CDocCamDrawerButton::TickSource());
        // The object goes first, while the camera slot and the canvas still exist; the members are
        // destroyed after this body.
        scanner->Release();
    }

    // The area of 1000 by 1000 covers the default panel, so nothing is skipped for lying outside
    // the repaint, and false asks for a live drawing instead of a thumbnail.
    HRESULT Draw()
    {
        return scanner->DrawAnnotation(canvas.context, RectF(0, 0, 1000, 1000), false, 1.0f);
    }
    // A good frame drawn, so the drawer is enabled and laid out.
    void ShowFrame()
    {
        scripted.answers.push_back(true);
        Draw();
    }
    // Good only after a draw has placed the button. A button that was not placed has an empty
    // rectangle at the origin, so its centre would be (0,0). The name must exist, since the
    // pointer is used unchecked.
    PointF Centre(const wchar_t* name)
    {
        const RectF r = scanner->DrawerButton(name)->HitRect();
        return PointF(r.X + r.Width / 2, r.Y + r.Height / 2);
    }
    // The answer to the press is dropped: the command comes with the release.
    CMD_DOCCAM Click(PointF down, PointF up)
    {
        scanner->HitTestInteractiveContent(down, 1.0f, true);
        return scanner->HitTestInteractiveContent(up, 1.0f, false);
    }
    // Compares the complete text of each recorded call and counts from the last clearing of the
    // recorder.
    size_t Texts(const std::string& text)
    {
        size_t count = 0;
        for (const MediaDrawCall& call : canvas.Rec().Media("text"))
            count += call.text == text;
        return count;
    }
    // Prints left, top, width and height, while put_RawPosition takes left, top, right and bottom.
    static std::string Bounds(IAnnotation4Base* object)
    {
        RectF rect;
        object->get_RawPosition(&rect);
        return RectText(rect);
    }
    // Told from the other outlines by colour and line width together. The count is a running
    // total, so tests compare it before and after a draw.
    size_t GreenFrames()
    {
        size_t count = 0;
        for (const DrawCall& call : canvas.Rec().calls)
            count += call.op == "rect" && call.color == 0xD900C800u && call.width == 4.0f;
        return count;
    }

    // The order of these members matters: the camera is built before the slot and the slot before
    // the object, and they go in reverse.
    CScriptedCamera scripted;
    ScopedCamera camera;
    // Starts well above zero, so that a due time of 0 is clearly different from a capture that is
    // due now.
    DWORD now = 100000;
    CAnnotationDocumentScanner* scanner;
    MediaCanvas canvas;
};

const char kDisconnected[] = "Ensure that a Orvel Document Camera is connected and isn't in use in another application.";

// The rate follows from the delay, 1000 / 200 = 5. The model is -1 until a first grab reports one.
TEST_F(DocumentScannerTest, ANewObjectHasThePanelSizeTwoSlowDelaysAndNoCameraModel)
{
    EXPECT_EQ(ANNOTATION_DOCUMENTSCANNER, scanner->GetAnnotationType());
    EXPECT_EQ("(50,5,532,480)", Bounds(scanner));
    ASSERT_EQ(2u, scanner->GetFrameDelayCount());
    EXPECT_EQ(200, scanner->FrameDelay(0));
    EXPECT_EQ(200, scanner->FrameDelay(1));
    EXPECT_EQ(5, scanner->FrameRate());
    EXPECT_EQ(-1, scanner->CameraModel());
    EXPECT_EQ(378.0f, scanner->GetMinimumSize().Width);
    EXPECT_EQ(315.0f, scanner->GetMinimumSize().Height);
    EXPECT_TRUE(scanner->AllowResize());
    EXPECT_FALSE(scanner->AllowRotate());
    EXPECT_FALSE(scanner->CanBeDroppedIntoTable());
    // Preset to true, so the test passes only if the object really writes false.
    CBoolProp groupable(PROPID_GROUPABLE, true);
    scanner->GetProperty(&groupable);
    EXPECT_FALSE(groupable.m_value);

    IAnnotation4DocumentScanner* controls = nullptr;
    ASSERT_EQ(S_OK, scanner->QueryInterface(UUID_IAnnotation4DocumentScanner, reinterpret_cast<void**>(&controls)));
    // The object has several bases, so the interface pointer may differ from the object's own
    // address; the cast yields the address to compare with. QueryInterface added a reference,
    // which is given back below.
    EXPECT_EQ(static_cast<IAnnotation4DocumentScanner*>(scanner), controls);
    controls->Release();
}

TEST_F(DocumentScannerTest, WithoutTheViewsResourcesTheButtonsAreMadeWithoutGraphics)
{
    // The converters load pages with no view: nothing may be fetched then.
    ASSERT_FALSE(pAnnotationResource_G);
    // The fixture built this object with no resources set. The second draw finds the queue empty
    // and is a miss, which still succeeds because the earlier frame is held.
    ShowFrame();
    EXPECT_EQ(S_OK, Draw());

    boost::shared_ptr<CScannerResources> resources(new CScannerResources());
    // Set just for the construction, because the buttons fetch their graphics there. The local
    // pointer keeps the recorded names alive after the global one is dropped.
    pAnnotationResource_G = resources;
    CAnnotationDocumentScanner* withGraphics = new CAnnotationDocumentScanner();
    pAnnotationResource_G.reset();
    const std::vector<std::string>& names = resources->names;
    for (const char* name : {"close", "stop", "capture_delay", "more", "settings", "zoom_in"})
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << name;
    withGraphics->Release();
}

TEST_F(DocumentScannerTest, TheFactoryAndTheLoaderMakeCameraObjects)
{
    // The kind has to be known to the factory before either way of making an object can work. It
    // is taken out again at the end, so the registration does not carry over into other tests.
    CAnnotationDocumentScanner::RegisterWithFactory();
    CComPtr<IAnnotation4Base> made = CreateAnnotationObject(ANNOTATION_DOCUMENTSCANNER, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(ANNOTATION_DOCUMENTSCANNER, made->GetAnnotationType());

    HRESULT hr = E_FAIL;
    // Four coordinates are enough for the loader; no working folder is passed, as the element
    // refers to no file.
    CComPtr<IAnnotation4Base> loaded =
        Load(ElementText("documentscanner", {{"x", "10"}, {"y", "20"}, {"width", "400"}, {"height", "330"}}),
             nullptr, false, &hr);
    ASSERT_TRUE(loaded) << std::hex << hr;
    EXPECT_EQ("(10,20,400,330)", Bounds(loaded));
    CAnnotationFactory::UnregisterKind(ANNOTATION_DOCUMENTSCANNER);
}

// A mode that leaves the element out is not an error: the save answers S_OK and the document has
// no root element.
TEST_F(DocumentScannerTest, OnlyPageFilesAndCopiesCarryTheElement)
{
    const struct {
        XSAVE mode;
        bool written;
    } cases[] = {{XSAVE_NORMAL, true},    {XSAVE_LEGACY_9, false}, {XSAVE_LEGACY_8, false}, {XSAVE_CACHEDFILE, true},
                 {XSAVE_SVGEXPORT, false}, {XSAVE_GALLERY, true},  {XSAVE_RECOVERY, true}};
    for (const auto& c : cases) {
        HRESULT hr = E_FAIL;
        std::unique_ptr<TiXmlDocument> saved = Saved(scanner, c.mode, &hr);
        EXPECT_EQ(S_OK, hr) << c.mode;
        const TiXmlElement* element = saved->RootElement();
        if (!c.written) {
            EXPECT_EQ(nullptr, element) << c.mode;
            continue;
        }
        ASSERT_NE(nullptr, element) << c.mode;
        EXPECT_STREQ("documentscanner", element->Value());
        EXPECT_EQ("50.00", Attribute(element, "x"));
        EXPECT_EQ("5.00", Attribute(element, "y"));
        EXPECT_EQ("532.00", Attribute(element, "width"));
        EXPECT_EQ("480.00", Attribute(element, "height"));
        // Coordinates are the whole content; no picture is nested in the element.
        EXPECT_EQ(nullptr, element->FirstChildElement());
    }
}

// The new bounds are taken over only when all four values were read. With height missing, the x, y
// and width already present change nothing, so the default bounds remain. An empty height fails in
// the same way as an absent one.
TEST_F(DocumentScannerTest, LoadingStopsAtTheFirstMissingCoordinate)
{
    TiXmlElement element("documentscanner");
    element.SetAttribute("x", "1");
    element.SetAttribute("y", "2");
    element.SetAttribute("width", "400");
    EXPECT_TRUE(FAILED(scanner->LoadFromXML(&element)));
    EXPECT_EQ("(50,5,532,480)", Bounds(scanner));
    element.SetAttribute("height", "");
    EXPECT_TRUE(FAILED(scanner->LoadFromXML(&element)));
    element.SetAttribute("height", "350");
    EXPECT_EQ(S_OK, scanner->LoadFromXML(&element));
    EXPECT_EQ("(1,2,400,350)", Bounds(scanner));
}

// Rectangles start half a unit inside the raw position, (50,5) giving (50.5,5.5). The drawer is
// the bottom 40 units: 5.5 + 480 - 40 = 445.5. The picture overlaps each bar by one unit: it
// starts at 5.5 + 20 - 1 = 24.5 and is 480 - 20 - 40 + 2 = 422 high.
TEST_F(DocumentScannerTest, PanelRectanglesAndDrawerLayoutForTheDefaultBounds)
{
    ShowFrame();
    EXPECT_EQ("(50.5,5.5,532,20)", RectText(scanner->TitleBarRect()));
    EXPECT_EQ("(50.5,445.5,532,40)", RectText(scanner->DrawerRect()));
    EXPECT_EQ("(50.5,24.5,532,422)", RectText(scanner->GetImagePosition()));
    // Buttons are 28 wide and start 6 units in, at 50.5 + 6 = 56.5. Neighbours follow at steps of
    // 28, and a separator adds 6: capture_delay ends at 140.5, so zoom_out starts at 146.5.
    // Settings is set from the right edge instead: 582.5 - 6 - 28 = 548.5.
    const struct {
        const wchar_t* name;
        float x;
    } buttons[] = {{L"capture", 56.5f},         {L"capture_to_page", 84.5f}, {L"capture_delay", 112.5f},
                   {L"zoom_out", 146.5f},       {L"zoom_in", 174.5f},        {L"brightness_low", 208.5f},
                   {L"brightness_high", 236.5f}, {L"focus_auto", 270.5f},    {L"focus_out", 298.5f},
                   {L"focus_in", 326.5f},       {L"settings", 548.5f}};
    for (const auto& b : buttons) {
        CDocCamDrawerButton* button = scanner->DrawerButton(b.name);
        EXPECT_EQ(RectText(RectF(b.x, 451.5f, 28, 28)), RectText(button->HitRect())) << ToQ(b.name).toStdString();
        EXPECT_TRUE(scanner->IsWidgetVisible(button));
    }
    const struct {
        const wchar_t* name;
        float x;
    } separators[] = {{L"capture", 140.5f}, {L"zoom", 202.5f}, {L"brightness", 264.5f}, {L"settings", 542.5f}};
    for (const auto& s : separators)
        EXPECT_TRUE(scanner->IsWidgetVisible(scanner->DrawerSeparator(s.name))) << ToQ(s.name).toStdString();
    // Set 6 units from the right edge, 582.5 - 6 - 12 = 564.5, and centred in the title bar, 5.5 +
    // (20 - 12) / 2 = 9.5.
    EXPECT_EQ("(564.5,9.5,12,12)", RectText(scanner->CloseButton()->HitRect()));
    // The mode button and its separator exist but are never placed.
    EXPECT_FALSE(scanner->IsWidgetVisible(scanner->DrawerButton(L"mixed_reality")));
    EXPECT_FALSE(scanner->IsWidgetVisible(scanner->DrawerSeparator(L"mode")));
    EXPECT_EQ("(0,0,0,0)", RectText(scanner->DrawerButton(L"mixed_reality")->HitRect()));
    // Menu positions are whole numbers: the button's left edge 548.5 becomes 548, and its top
    // 451.5 becomes 451, less one is 450.
    EXPECT_EQ(548, scanner->GetSettingsMenuPosition().x);
    EXPECT_EQ(450, scanner->GetSettingsMenuPosition().y);
    EXPECT_EQ(112, scanner->GetTimeLapseMenuPosition().x);
}

TEST_F(DocumentScannerTest, ABoundsChangeRecomputesTheRectanglesAndLaysOutOnce)
{
    ShowFrame();
    // The last two numbers are the right and bottom edges, so the size stays 532 by 480 and the
    // panel just moves right by one.
    scanner->put_RawPosition(51.0f, 5.0f, 583.0f, 485.0f, false);
    scripted.answers.push_back(true);
    scanner->RecalculateUIRects();
    // The bars move at once, but the buttons wait for the next draw, which lays them out and
    // clears the flag. A further draw with unchanged bounds leaves it clear.
    EXPECT_TRUE(scanner->IsLayoutDirty());
    EXPECT_EQ("(51.5,5.5,532,20)", RectText(scanner->TitleBarRect()));
    Draw();
    EXPECT_FALSE(scanner->IsLayoutDirty());
    EXPECT_EQ(57.5f, scanner->DrawerButton(L"capture")->HitRect().X);
    scripted.answers.push_back(true);
    Draw();
    EXPECT_FALSE(scanner->IsLayoutDirty());
}

TEST_F(DocumentScannerTest, ModelEightHasNoSettingsButton)
{
    scripted.model = 8;
    ShowFrame();
    CDocCamDrawerButton* settings = scanner->DrawerButton(L"settings");
    EXPECT_FALSE(scanner->IsWidgetVisible(settings));
    EXPECT_FALSE(scanner->IsWidgetVisible(scanner->DrawerSeparator(L"settings")));
    // A button that was not placed still gives a position, worked out from its empty rectangle: x
    // 0 and y 0 - 1 = -1.
    EXPECT_EQ(0, scanner->GetSettingsMenuPosition().x);
    EXPECT_EQ(-1, scanner->GetSettingsMenuPosition().y);
    // This point lies where settings sits for other models, between 548.5 and 576.5, so the hidden
    // button must not answer there.
    EXPECT_EQ(CMD_DOCCAM_NONE, Click(PointF(560, 465), PointF(560, 465)));
}

TEST_F(DocumentScannerTest, WithTheStandInCameraOnlyTheCloseButtonAnswers)
{
    // Covers the fixture's camera until the end of the test, when the scripted one returns to the
    // slot before the fixture takes it out.
    ScopedCamera none(&g_pGlobalFakeDocumentScanner);
    EXPECT_EQ(S_OK, Draw());
    EXPECT_EQ(1u, Texts(kDisconnected));
    EXPECT_TRUE(scanner->HasNoImage());
    EXPECT_TRUE(scanner->DrawerButton(L"zoom_in")->IsDisabled());
    EXPECT_EQ(CMD_DOCCAM_NONE, Click(Centre(L"zoom_in"), Centre(L"zoom_in")));
    EXPECT_EQ(CMD_DOCCAM_NONE, Click(Centre(L"capture"), Centre(L"capture")));
    // The close button spans 564.5 to 576.5 across and 9.5 to 21.5 down, so this point is on it.
    // It must work without a camera, or the panel could not be closed.
    EXPECT_EQ(CMD_DOCCAM_CLOSE, Click(PointF(570, 15), PointF(570, 15)));
}

TEST(DocumentScannerSlot, TheStandInIsTheProcessCameraAtStart)
{
    ASSERT_EQ(&g_pGlobalFakeDocumentScanner, g_pGlobalDocumentScanner);
    EXPECT_EQ(nullptr, g_pGlobalDocumentScanner->GetInstance());
    boost::shared_ptr<SDImage> untouched;
    EXPECT_FALSE(g_pGlobalDocumentScanner->GrabImage(untouched));
    EXPECT_FALSE(untouched);
    EXPECT_EQ(-1, g_pGlobalDocumentScanner->GetDocCamIdentifier());
}

TEST_F(DocumentScannerTest, AClickIsAPressAndAReleaseOnTheSameButton)
{
    ShowFrame();
    EXPECT_FALSE(scanner->HasNoImage());
    EXPECT_FALSE(scanner->DrawerButton(L"zoom_in")->IsDisabled());
    const struct {
        const wchar_t* name;
        CMD_DOCCAM command;
    } cases[] = {{L"capture_to_page", CMD_DOCCAM_CAPTURE_TO_PAGE}, {L"capture", CMD_DOCCAM_CAPTURE},
                 {L"capture_delay", CMD_DOCCAM_CAPTURE_DELAY},     {L"focus_auto", CMD_DOCCAM_FOCUS_AUTO},
                 {L"focus_in", CMD_DOCCAM_FOCUS_IN},               {L"focus_out", CMD_DOCCAM_FOCUS_OUT},
                 {L"brightness_high", CMD_DOCCAM_BRIGHTNESS_HIGH}, {L"brightness_low", CMD_DOCCAM_BRIGHTNESS_LOW},
                 {L"zoom_in", CMD_DOCCAM_ZOOM_IN},                 {L"zoom_out", CMD_DOCCAM_ZOOM_OUT},
                 {L"settings", CMD_DOCCAM_SETTINGS}};
    for (const auto& c : cases)
        EXPECT_EQ(c.command, Click(Centre(c.name), Centre(c.name))) << ToQ(c.name).toStdString();
    // A release on another button gives no command, yet it must still let go of the button that
    // was pressed.
    EXPECT_EQ(CMD_DOCCAM_NONE, Click(Centre(L"zoom_in"), Centre(L"zoom_out")));
    for (const wchar_t* name : {L"zoom_in", L"zoom_out"})
        EXPECT_FALSE(scanner->DrawerButton(name)->IsDepressed());
    // Menu buttons stay selected until the host has opened its menu.
    EXPECT_TRUE(scanner->DrawerButton(L"settings")->IsSelected());
    scanner->UpdateMenuButtonState();
    EXPECT_FALSE(scanner->DrawerButton(L"settings")->IsSelected());
    EXPECT_FALSE(scanner->DrawerButton(L"capture_delay")->IsSelected());
}

TEST_F(DocumentScannerTest, ClicksAskTheRegisteredPageForARedraw)
{
    CCountingPage page;
    scanner->RegisterAppRequest(&page);
    ShowFrame();
    // Drops the redraws asked for up to here, so that the press alone accounts for the single
    // request.
    page.ids.clear();
    scanner->HitTestInteractiveContent(Centre(L"zoom_in"), 1.0f, true);
    ASSERT_EQ(1u, page.ids.size());
    EXPECT_EQ(page.ids.back(), page.ids[0]);
    // The page is a local variable and dies before the fixture releases the object, which must not
    // be left holding its address.
    scanner->RegisterAppRequest(nullptr);
}

TEST_F(DocumentScannerTest, TheRefreshIntervalFollowsTheCameraModel)
{
    const struct {
        ORVEL_DOCCAM_ID model;
        long delay;
        int rate;
    } steps[] = {{7, 40, 25}, {7, 40, 25}, {3, 200, 5}};
    // The rate is 1000 divided by the delay: 40 ms gives 25 and 200 ms gives 5. Model 7 comes
    // twice to show that a repeated report keeps the values, and the return to 3 that a change
    // works in both directions.
    for (const auto& s : steps) {
        scripted.model = s.model;
        scripted.answers.push_back(true);
        ASSERT_TRUE(scanner->LoadImageFromCamera());
        EXPECT_EQ(s.model, scanner->CameraModel());
        ASSERT_EQ(2u, scanner->GetFrameDelayCount());
        EXPECT_EQ(s.delay, scanner->FrameDelay(0));
        EXPECT_EQ(s.delay, scanner->FrameDelay(1));
        EXPECT_EQ(s.rate, scanner->FrameRate());
    }
    // Reporting the same model again leaves an animation's delays alone.
    scanner->DoAnimation(false);
    scripted.answers.push_back(true);
    scanner->LoadImageFromCamera();
    EXPECT_EQ(30, scanner->FrameDelay(0));
}

TEST_F(DocumentScannerTest, AfterAGoodFrameAsManyMissesAsTheFrameRateShowTheOldFrame)
{
    // Seven answers for seven loads: one good frame, five misses that are bridged at 5 frames a
    // second, and the sixth miss, which drops the picture.
    scripted.answers = {true, false, false, false, false, false, false};
    ASSERT_TRUE(scanner->LoadImageFromCamera());
    for (int miss = 1; miss <= 5; ++miss) {
        EXPECT_TRUE(scanner->LoadImageFromCamera()) << miss;
        EXPECT_TRUE(scanner->CurrentFrame()) << miss;
    }
    EXPECT_FALSE(scanner->LoadImageFromCamera());
    EXPECT_FALSE(scanner->CurrentFrame());
}

TEST_F(DocumentScannerTest, ACameraThatLeavesTheCameraAndNoFrameDropsTheFrame)
{
    scripted.answers = {true};
    ASSERT_TRUE(scanner->LoadImageFromCamera());
    scripted.present = false;
    // Still true, since this is the first of the five misses that the held frame may bridge.
    EXPECT_TRUE(scanner->LoadImageFromCamera());
    EXPECT_EQ(1, scanner->MissedFrames());

    // A grab that reports success without a picture counts as used up.
    class CEmptyCamera : public CScriptedCamera
    {
    public:
        bool GrabImage(boost::shared_ptr<SDImage>& frame) override
        {
            frame.reset();
            return true;
        }
    } empty;
    ScopedCamera swap(&empty);
    // Fails at once although four misses were still allowed, because the grab itself has replaced
    // the frame with nothing.
    EXPECT_FALSE(scanner->LoadImageFromCamera());
    EXPECT_FALSE(scanner->CurrentFrame());
}

TEST_F(DocumentScannerTest, TurnedFramesAreRotatedByHalfATurn)
{
    scanner->RotateImage(true);
    scripted.answers = {true};
    ASSERT_TRUE(scanner->LoadImageFromCamera());
    QImage frame = scanner->CurrentFrame()->GetRawImage()->toImage();
    // The alpha byte is forced to full on both pixels, so the comparison is about colour alone.
    // Blue was on the right before the turn and is now on the left.
    EXPECT_EQ(qRgb(0, 0, 255), frame.pixel(0, 0) | 0xFF000000u);
    EXPECT_EQ(qRgb(255, 0, 0), frame.pixel(3, 1) | 0xFF000000u);
}

// The flash is counted in frames, 200 ms divided by the current delay: 200 / 200 = 1, 200 / 40 =
// 5, and 200 / 30 = 6 with the fraction cut off.
TEST_F(DocumentScannerTest, ATakenPictureFlashesForTwoHundredMilliseconds)
{
    const struct {
        ORVEL_DOCCAM_ID model;
        bool animated;
        int frames;
    } cases[] = {{3, false, 1}, {7, false, 5}, {3, true, 6}};
    for (const auto& c : cases) {
        scripted.model = c.model;
        scripted.answers.push_back(true);
        scanner->LoadImageFromCamera();
        // The animation starts after the load, since the change back from model 7 sets the delays
        // to 200 and would wipe out the animation's 30.
        if (c.animated)
            scanner->DoAnimation(false);
        scanner->OnPictureTaken();
        EXPECT_EQ(c.frames, scanner->CaptureFlashCountdown()) << c.model;
        scanner->CancelAnimation();
    }
}

TEST_F(DocumentScannerTest, TheGreenFrameIsDrawnWhileTheNextCaptureIsDue)
{
    // Ten captures with three done, the next one due in 150 ms, at an interval of 5 seconds. The
    // clock stands still, so each of the three draws sees the same 150 ms left.
    tagTIMELAPSE_CAPTURE_INFO info = {10, 3, now + 150, 5};
    scanner->SetTimeLapseCaptureInfo(info);
    EXPECT_TRUE(scanner->DrawerButton(L"capture_delay")->IsSelected());
    for (int frame = 0; frame < 3; ++frame)
        ShowFrame();
    EXPECT_EQ(3u, GreenFrames());
    // The limit: with 200 ms left at a 200 ms delay the frame is not drawn yet, so the total stays
    // at 3.
    info.nextCaptureTime = now + 200;
    scanner->SetTimeLapseCaptureInfo(info);
    ShowFrame();
    EXPECT_EQ(3u, GreenFrames());
    // A due time of 0 draws nothing, although it lies before now.
    info.nextCaptureTime = 0;
    scanner->SetTimeLapseCaptureInfo(info);
    ShowFrame();
    EXPECT_EQ(3u, GreenFrames());
    // A taken picture flashes once at 200 ms delays.
    scanner->OnPictureTaken();
    ShowFrame();
    ShowFrame();
    EXPECT_EQ(4u, GreenFrames());
}

// Short intervals show seconds and tenths, 2350 ms as 02:3. A minute's interval shows minutes and
// seconds, rounded up, so 61001 ms counts as 62 seconds, 01:02. Long ones show hours and minutes,
// 3660000 ms being 61 minutes, 01:01.
TEST_F(DocumentScannerTest, TheCountdownFormatFollowsTheInterval)
{
    const struct {
        int32_t interval;
        DWORD left;
        const char* text;
    } cases[] = {{5, 2350, "-02:3"}, {60, 61001, "-01:02"}, {7200, 3660000, "-01:01"}, {5, 0, "-00:0"},
                 {60, 0, "-00:00"}};
    for (const auto& c : cases) {
        tagTIMELAPSE_CAPTURE_INFO info = {10, 3, now + c.left, c.interval};
        scanner->SetTimeLapseCaptureInfo(info);
        EXPECT_EQ(c.text, ToQ(scanner->TimeLapseCountdown(now)).toStdString()) << c.interval << " " << c.left;
    }
    EXPECT_EQ("(3 /10)", ToQ(scanner->TimeLapseProgress()).toStdString());
}

TEST_F(DocumentScannerTest, TheStopButtonAnswersOnlyWhileATimeLapseRuns)
{
    ShowFrame();
    tagTIMELAPSE_CAPTURE_INFO info = {10, 3, now + 5000, 5};
    scanner->SetTimeLapseCaptureInfo(info);
    ShowFrame();
    // Read after a draw with the time lapse running, so that the button has been placed.
    const RectF stop = scanner->StopButton()->HitRect();
    const PointF onStop(stop.X + 4, stop.Y + 4);
    EXPECT_EQ(HITTEST(512), scanner->HitTestBody(onStop, 1.0f, 0));
    EXPECT_EQ(CMD_DOCCAM_STOP_TIMELAPSE, Click(onStop, onStop));
    // The tenth of ten captures ends the time lapse: the same point now belongs to the panel (2)
    // and no longer to a button (512).
    info.capturesDone = 10;
    scanner->SetTimeLapseCaptureInfo(info);
    EXPECT_FALSE(scanner->DrawerButton(L"capture_delay")->IsSelected());
    EXPECT_EQ(HITTEST(2), scanner->HitTestBody(onStop, 1.0f, 0));
    EXPECT_EQ(CMD_DOCCAM_NONE, Click(onStop, onStop));
}

TEST_F(DocumentScannerTest, PausesNestAndAnExtraResumeLeavesNoDebt)
{
    CCountingPage page;
    scanner->RegisterAppRequest(&page);
    ShowFrame();
    scanner->PauseRendering();
    scanner->PauseRendering();
    scanner->ResumeRendering();
    // The inner resume restarts the timer while the count is still 1, so redraws go on but show
    // the held picture and leave the camera alone.
    EXPECT_TRUE(scanner->IsRenderingPaused());
    EXPECT_TRUE(scanner->IsTimerRunning());
    const int grabs = scripted.grabs;
    Draw();
    EXPECT_EQ(grabs, scripted.grabs);
    EXPECT_EQ(0u, Texts(kDisconnected));
    scanner->ResumeRendering();
    EXPECT_FALSE(scanner->IsRenderingPaused());

    // One resume too many: the next pause still freezes the picture.
    scanner->ResumeRendering();
    // The count stops at 0. Were it to fall to -1, the next pause would bring it only to 0 and the
    // picture would keep moving.
    EXPECT_EQ(0, scanner->PauseCount());
    scanner->PauseRendering();
    EXPECT_TRUE(scanner->IsRenderingPaused());
    EXPECT_FALSE(scanner->IsTimerRunning());
    scanner->RegisterAppRequest(nullptr);
}

TEST_F(DocumentScannerTest, PausingWithoutAFrameShowsTheDisconnectedScreen)
{
    scanner->PauseRendering();
    scripted.answers.push_back(true);
    Draw();
    // The queued answer is still there after the paused draw, and the draw after the resume takes
    // it.
    EXPECT_EQ(0, scripted.grabs);
    EXPECT_EQ(1u, Texts(kDisconnected));
    scanner->ResumeRendering();
    Draw();
    EXPECT_EQ(1, scripted.grabs);
    EXPECT_FALSE(scanner->HasNoImage());
}

// Both buttons are pressed with no release to follow, as when the host takes the mouse away during
// a pause. The resume has to clear them, or they would stay drawn as pressed.
TEST_F(DocumentScannerTest, ResumingReleasesPressedButtons)
{
    ShowFrame();
    scanner->HitTestInteractiveContent(Centre(L"zoom_in"), 1.0f, true);
    scanner->HitTestInteractiveContent(PointF(570, 15), 1.0f, true);
    scanner->PauseRendering();
    scanner->ResumeRendering();
    EXPECT_FALSE(scanner->DrawerButton(L"zoom_in")->IsDepressed());
    EXPECT_FALSE(scanner->CloseButton()->IsDepressed());
}

TEST_F(DocumentScannerTest, ADisabledObjectIsNeitherDrawnNorHitNorPaused)
{
    ShowFrame();
    ASSERT_EQ(S_OK, scanner->PutProperty(CBoolProp(kPropEnabled, false)));
    CBoolProp enabled(kPropEnabled, true);
    EXPECT_EQ(S_OK, scanner->GetProperty(&enabled));
    EXPECT_FALSE(enabled.m_value);

    // Well inside the panel, so the answer 1, a miss, can come only from the object being
    // disabled.
    const PointF inside(100, 100);
    CAtlString text;
    tagRECT all = {0, 0, 1000, 1000};
    EXPECT_EQ(HITTEST(1), scanner->HitTestAnnotationAgainstPoint(inside, 1.0f, 0, text));
    EXPECT_EQ(HITTEST(1), scanner->HitTestAnnotationAgainstBoundingRect(all));
    EXPECT_EQ(HITTEST(1), scanner->HitTestAnnotationAgainstRedrawRect(all));
    EXPECT_EQ(HITTEST(1), scanner->HitTestAnnotationAgainstSnapRect(all));
    EXPECT_EQ(HITTEST(1), scanner->HitTestRegion(inside, 1.0f, 0));
    EXPECT_EQ(HITTEST(1), scanner->HitTestBody(inside, 1.0f, 0));

    // Clears what ShowFrame recorded, so that empty lists mean this draw did nothing. It still
    // reports S_OK.
    canvas.Rec().calls.clear();
    canvas.Rec().media.clear();
    EXPECT_EQ(S_OK, Draw());
    EXPECT_TRUE(canvas.Rec().calls.empty());
    EXPECT_TRUE(canvas.Rec().media.empty());
    EXPECT_EQ(S_OK, scanner->DrawAnnotationSelectionStuff(canvas.context, 1.0f, 0, false, Color(0xFF000000)));
    EXPECT_TRUE(canvas.Rec().calls.empty());

    scanner->PauseRendering();
    // A pause on a disabled object is not counted, so it needs no matching resume.
    EXPECT_EQ(0, scanner->PauseCount());
    // The object is still disabled here: a missing context is refused before the enabled state is
    // looked at.
    EXPECT_EQ(E_INVALIDARG,
              scanner->DrawAnnotation(boost::shared_ptr<SDGraphicsContext>(), RectF(0, 0, 9, 9), false, 1.0f));
}

TEST_F(DocumentScannerTest, ThePicturesOwnPropertiesGetTheObjectBasesAnswer)
{
    // The value 77 is a marker; finding it again shows that nobody wrote an answer.
    CLongProp kind(kPropImageKind, 77);
    scanner->GetProperty(&kind);
    EXPECT_EQ(77, kind.m_value);
    EXPECT_EQ(E_INVALIDARG, scanner->PutProperty(CLongProp(kPropEnabled, 1)));
}

TEST_F(DocumentScannerTest, TheBodyTestTellsButtonsFromThePanel)
{
    ShowFrame();
    // The answers are 1 for outside, 2 for the panel and 512 for a button. The right edge is
    // outside: 50 + 532 = 582. The point at 55 is in the drawer but left of the first button,
    // which starts at 56.5.
    const struct {
        PointF point;
        unsigned long long hit;
    } cases[] = {{PointF(49, 100), 1},   {PointF(582, 100), 1}, {PointF(570, 15), 512}, {PointF(300, 15), 2},
                 {PointF(300, 200), 2},  {PointF(60, 460), 512}, {PointF(400, 460), 2}, {PointF(555, 460), 512},
                 {PointF(55, 460), 2}};
    for (const auto& c : cases)
        EXPECT_EQ(HITTEST(c.hit), scanner->HitTestBody(c.point, 1.0f, 0)) << c.point.X << "," << c.point.Y;
    EXPECT_EQ(HITTEST(1), scanner->HitTestContextButton(PointF(570, 15), 1.0f));
}

TEST_F(DocumentScannerTest, TheCursorIsTheArrowOverButtonsAndTheMoveCursorElsewhere)
{
    // With no resources there is nobody to set the cursor and the answer is true; once resources
    // handle the request it is false.
    EXPECT_TRUE(scanner->SetCursor(tagPOINT{570, 15}, 1.0f));
    boost::shared_ptr<CScannerResources> resources(new CScannerResources());
    pAnnotationResource_G = resources;
    ShowFrame();
    EXPECT_FALSE(scanner->SetCursor(tagPOINT{570, 15}, 1.0f));
    EXPECT_FALSE(scanner->SetCursor(tagPOINT{300, 200}, 1.0f));
    pAnnotationResource_G.reset();
    EXPECT_EQ((std::vector<PFCURSOR>{0, 14}), resources->cursors);
}

TEST_F(DocumentScannerTest, HoverMovesBetweenButtonsAndStartsTheTooltipDelay)
{
    ShowFrame();
    scanner->UpdateMouseHover(Centre(L"zoom_in"), 1.0f);
    EXPECT_TRUE(scanner->DrawerButton(L"zoom_in")->IsHovered());
    // The tooltip is due one second after the hover began, by the test's clock: 100000 + 1000.
    EXPECT_EQ(now + 1000, scanner->DrawerButton(L"zoom_in")->ToolTipTime());
    scanner->UpdateMouseHover(PointF(570, 15), 1.0f);
    EXPECT_FALSE(scanner->DrawerButton(L"zoom_in")->IsHovered());
    EXPECT_TRUE(scanner->CloseButton()->IsHovered());
    // A point outside the panel clears the hover as well.
    scanner->UpdateMouseHover(PointF(10, 10), 1.0f);
    EXPECT_FALSE(scanner->CloseButton()->IsHovered());
}

TEST_F(DocumentScannerTest, AnOpeningAnimationShowsOneFrameAndEnds)
{
    ShowFrame();
    scanner->DoAnimation(true);
    EXPECT_TRUE(scanner->IsOpeningAnimation());
    EXPECT_TRUE(scanner->DrawerButton(L"mixed_reality")->IsSelected());
    for (size_t i = 0; i < scanner->GetFrameDelayCount(); ++i)
        EXPECT_EQ(30, scanner->FrameDelay(i));
    // Drops the pictures of ShowFrame, so the two counted below come from this one draw. The queue
    // is empty, so the held frame serves for it.
    canvas.Rec().media.clear();
    Draw();
    EXPECT_EQ(2u, canvas.Rec().Media("image").size());
    EXPECT_FALSE(scanner->IsOpeningAnimation());
    EXPECT_FALSE(scanner->DrawerButton(L"mixed_reality")->IsSelected());

    // Unlike the opening, the closing animation outlasts its draws and runs until CancelAnimation,
    // which also stops the timer.
    scanner->DoAnimation(false);
    Draw();
    Draw();
    EXPECT_TRUE(scanner->IsClosingAnimation());
    scanner->CancelAnimation();
    EXPECT_FALSE(scanner->IsClosingAnimation());
    EXPECT_FALSE(scanner->IsTimerRunning());
    scanner->SetMixedRealityActivation(true);
    EXPECT_TRUE(scanner->IsMixedRealityActive());
}

TEST_F(DocumentScannerTest, EachTimerTickAsksThePageToRedrawTheObject)
{
    CCountingPage page;
    scanner->RegisterAppRequest(&page);
    EXPECT_TRUE(scanner->IsTimerRunning());
    // Called directly, so the test needs no event loop and no waiting.
    scanner->OnTimer();
    ASSERT_EQ(1u, page.ids.size());
    EXPECT_EQ(page.ids.back(), page.ids[0]);
    scanner->RegisterAppRequest(nullptr);
}

TEST_F(DocumentScannerTest, AThumbnailShowsABlackPictureWithoutGrabbing)
{
    // An answer is ready on purpose: a grab would succeed, so a count of 0 shows that the
    // thumbnail did not try one.
    scripted.answers.push_back(true);
    EXPECT_EQ(S_OK, scanner->DrawAnnotation(canvas.context, RectF(0, 0, 1000, 1000), true, 1.0f));
    EXPECT_EQ(0, scripted.grabs);
    EXPECT_EQ(0u, Texts(kDisconnected));
}

} // namespace
