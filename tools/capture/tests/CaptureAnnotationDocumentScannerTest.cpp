/*
 * Tests a camera object that draws a live picture with a control bar of buttons underneath.
 * CaptureDocumentCameraTest lends it bar pictures through pAnnotationResource_G and, where a
 * camera is wanted, points g_pGlobalDocumentScanner at CAttachedCamera. The tests then send hit
 * tests, drawings, properties or XML to the object and read back rectangles, pixels and recorded
 * camera commands. Both globals and the frame counter outlive a single test, so the fixture sets
 * them up and puts them back. Unless a test moves it, the object spans x 50 to 700 and y 5 to 525,
 * and the expected numbers follow from that.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationTestSupport.h"
#include "CaptureAnnotationDocumentScanner.h"
#include "FakeDocumentScanner.h"
#include "IAnnotationResource.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"

namespace {

using capture::CAnnotationDocumentScanner;

// QPixmap needs a running GUI application, so EnsureGuiApplication() has to come before the first
// call.
boost::shared_ptr<SDImage> Picture(int width, int height, QColor colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return boost::shared_ptr<SDImage>(new SDImage(pixmap));
}

// Lends the bar pictures by name: every "interface_*" picture is 395 x 60,
// and each name gets a picture of its own so the test can tell them apart.
class CBarPictures : public IAnnotationResource
{
public:
    boost::shared_ptr<SDImage> GetScannerGraphic(CAtlString name) override
    {
        const std::string key = QString::fromStdWString(std::wstring(name.GetString())).toStdString();
        // The lookup inserts an empty pointer for a new name and the reference lets the next lines
        // fill it in place. Later calls with that name return the same object, which is what makes
        // comparing ControlBarImage() with Bar(...) by pointer meaningful.
        auto& picture = pictures[key];
        if (!picture)
            picture = key == "gradient_BG" ? Picture(10, 60, Qt::gray) : Picture(395, 60, Qt::blue);
        return picture;
    }
    std::map<std::string, boost::shared_ptr<SDImage>> pictures;
};

// A camera that is there: it counts its commands and hands out red frames.
class CAttachedCamera : public FakeDocumentScanner
{
public:
    // A non-null instance is one half of being present; IsCameraAttached() is the other, and a
    // test can switch that off on its own through the attached field.
    IDocumentScanner* GetInstance() override { return this; }
    bool IsCameraAttached() override { return attached; }
    // Each call makes a fresh 40 x 30 picture. The count shows whether a drawing fetched a frame
    // or reused an old one, which the identical red pixels could not tell.
    bool GrabImage(boost::shared_ptr<SDImage>& frame) override
    {
        ++grabs;
        frame = Picture(40, 30, Qt::red);
        return true;
    }
    int ZoomIn() override { return Note("zoom in"); }
    int ZoomOut() override { return Note("zoom out"); }
    int FocusIn() override { return Note("focus in"); }
    int FocusOut() override { return Note("focus out"); }
    int AutoFocus() override { return Note("auto focus"); }
    int BrightnessUp() override { return Note("brighter"); }
    int BrightnessDown() override { return Note("darker"); }
    // Keeps the commands in the order they arrive, so a test can compare the whole sequence and
    // also notice a command that should not have been sent.
    int Note(const char* command)
    {
        commands.push_back(command);
        return 0;
    }
    bool attached = true;
    int grabs = 0;
    std::vector<std::string> commands;
};

class CaptureDocumentCameraTest : public ::testing::Test
{
protected:
    // The order matters: the application must exist before pixmaps do, and the bar pictures must
    // be lent before the object that uses them is created. The frame counter is static, so without
    // the reset a test would start at whatever count the previous one left.
    CaptureDocumentCameraTest()
    {
        EnsureGuiApplication();
        pictures.reset(new CBarPictures());
        pAnnotationResource_G = pictures;
        CAnnotationDocumentScanner::ResetFrameCounter();
        // Attach takes over the reference the new object starts with instead of adding one, so the
        // pointer's release is the final one.
        camera.Attach(new CAnnotationDocumentScanner());
    }
    // The body runs before the members are destroyed, so the global scanner pointer stops
    // referring to attachedCamera while that member is still alive.
    ~CaptureDocumentCameraTest() override
    {
        pAnnotationResource_G.reset();
        g_pGlobalDocumentScanner = &g_pGlobalFakeDocumentScanner;
    }
    // The object drawn at zoom 1 into a 800 x 600 white picture.
    QImage Drawn() { return Drawn(camera); }
    // Static and given its object, so that a second camera object can be drawn as well. The
    // context works on the address of the local image, so the inner block lets go of it before the
    // image is returned.
    static QImage Drawn(CAnnotationDocumentScanner* object)
    {
        QImage image(800, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(&image));
            EXPECT_EQ(object->DrawAnnotation(gc, RectF(0, 0, 800, 600), false, 1.0f), S_OK);
        }
        return image;
    }
    // Bar pictures as of now, by name.
    boost::shared_ptr<SDImage> Bar(const char* name) { return pictures->GetScannerGraphic(CAtlString(name)); }

    boost::shared_ptr<CBarPictures> pictures;
    CComPtr<CAnnotationDocumentScanner> camera;
    CAttachedCamera attachedCamera;
};

// The object is 650 wide and the bar picture 395, which leaves (650 - 395) / 2 = 127.5 on each
// side. The bar's 60 pixels end at the bottom edge 525, so the background starts at 465. The bar
// keeps its size on screen, so page sizes are divided by the zoom: at 2 it measures 197.5 x 30.
TEST_F(CaptureDocumentCameraTest, TheBarSitsCentredOnTheBottomEdgeAtItsPixelSize)
{
    camera->RecalculateUIRects(1.0f);
    EXPECT_FLOAT_EQ(camera->BarRect().X, 50.0f + 127.5f);
    EXPECT_FLOAT_EQ(camera->BarRect().Width, 395.0f);
    EXPECT_FLOAT_EQ(camera->BarRect().Y + camera->BarRect().Height, 525.0f);
    EXPECT_FLOAT_EQ(camera->BarBackgroundRect().X, 50.0f);
    EXPECT_FLOAT_EQ(camera->BarBackgroundRect().Width, 650.0f);
    EXPECT_FLOAT_EQ(camera->BarBackgroundRect().Y, 465.0f);
    camera->RecalculateUIRects(2.0f);
    EXPECT_FLOAT_EQ(camera->BarRect().Width, 197.5f);
    EXPECT_FLOAT_EQ(camera->BarRect().Height, 30.0f);
    camera->RecalculateUIRects(-3.0f);
    EXPECT_FLOAT_EQ(camera->BarRect().Width, 395.0f) << "a negative zoom counts as 1";
}

// With no picture to measure, the bar rectangle takes the object's own size, 650 x 520, and starts
// at its bottom edge 525. The first RecalculateUIRects gives the background a value, which the
// second one must leave alone.
TEST_F(CaptureDocumentCameraTest, WithoutABarPictureTheBarLiesBelowTheObject)
{
    camera->RecalculateUIRects(1.0f);
    const RectF background = camera->BarBackgroundRect();
    camera->SetBarImages(boost::shared_ptr<SDImage>(), boost::shared_ptr<SDImage>());
    camera->RecalculateUIRects(1.0f);
    EXPECT_FLOAT_EQ(camera->BarRect().X, 50.0f);
    EXPECT_FLOAT_EQ(camera->BarRect().Y, 525.0f);
    EXPECT_FLOAT_EQ(camera->BarRect().Width, 650.0f);
    EXPECT_FLOAT_EQ(camera->BarRect().Height, 520.0f);
    EXPECT_FLOAT_EQ(camera->BarBackgroundRect().Y, background.Y) << "the background keeps its last value";
}

TEST_F(CaptureDocumentCameraTest, TheMoveStripAndWhetherItLeavesThePage)
{
    EXPECT_FLOAT_EQ(camera->CalculateMoveRect(2.0f).Height, 12.0f);
    // The four numbers are left, top, right and bottom. With the top at -30 the strip is held at 0
    // and does not follow the object above the page.
    camera->put_RawPosition(50, -30, 700, 490, true);
    EXPECT_FLOAT_EQ(camera->CalculateMoveRect(1.0f).Y, 0.0f);
    struct Case {
        const char* what;
        RectF strip;
        bool out;
    } cases[] = {
        {"all left of the page", RectF(-300, 10, 200, 24), true},
        {"top-right corner inside", RectF(-300, 10, 310, 24), false},
        {"all right of the page", RectF(801, 10, 200, 24), true},
        {"all above the page", RectF(100, -50, 200, 24), true},
        {"inside", RectF(100, 10, 200, 24), false},
    };
    // A strip counts as out only when no part of it is on the page. Starting at -300, a width of
    // 200 ends at -100 and is out, while 310 ends at 10 and is still within reach.
    for (const Case& c : cases)
        EXPECT_EQ(camera->IsTitlebarOutOfPageScope(c.strip), c.out) << c.what;
}

// The answer depends on both the point and the bits asked for in the mask; 1 is the answer when
// nothing asked for is hit. 0x400 wins over 0x80 when both are asked. The point (100, 10) is also
// inside the object, whose top is 5, so 0x80 can yield 2 there as well.
TEST_F(CaptureDocumentCameraTest, BodyHitTestTable)
{
    camera->RecalculateUIRects(1.0f);
    struct Case {
        const char* what;
        PointF point;
        DWORD mask;
        capture::HITTEST expected;
    } cases[] = {
        {"strip with 0x40|0x02", PointF(100, 10), 0x42, 2},
        {"strip needs both bits", PointF(100, 10), 0x40 | 0x80, 2},
        {"strip without them", PointF(100, 10), 0x02, 1},
        {"inside, 0x400", PointF(300, 300), 0x400 | 0x80, 0x400},
        {"right edge excluded", PointF(700, 300), 0x80, 1},
        {"left edge included", PointF(50, 300), 0x80, 2},
        {"outside", PointF(20, 300), 0x80, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera->HitTestBody(c.point, 1.0f, c.mask), c.expected) << c.what;
}

TEST_F(CaptureDocumentCameraTest, CameraButtonsActOnlyWithACamera)
{
    camera->RecalculateUIRects(1.0f);
    const RectF bar = camera->BarRect();
    // Button points are offsets from the bar's corner at zoom 1, where one page unit is one
    // picture pixel. The capture buttons are hit at 45 down, the zoom and brightness buttons at 10
    // down.
    const PointF captureAndClose(bar.X + 60.0f, bar.Y + 45.0f);
    const PointF captureNew(bar.X + 200.0f, bar.Y + 45.0f);
    const PointF zoomIn(bar.X + 36.0f, bar.Y + 10.0f);
    const PointF brightnessDown(bar.X + 382.0f, bar.Y + 10.0f);

    // The tool's own stand-in: no instance, nothing reacts.
    EXPECT_EQ(camera->HitTestBody(captureAndClose, 1.0f, 0x20000), 0x20000u);
    EXPECT_EQ(camera->ControlBarImage(), Bar("interface_up"));

    // The object was created before this line, so the test also relies on it looking up the global
    // scanner at the time of the hit test.
    g_pGlobalDocumentScanner = &attachedCamera;
    EXPECT_EQ(camera->HitTestBody(captureAndClose, 1.0f, 0x20000), 0x80000u);
    EXPECT_EQ(camera->ControlBarImage(), Bar("interface_down_capture_close"));
    EXPECT_EQ(camera->HitTestBody(captureNew, 1.0f, 0x20000), 0x40000u);
    // The hit test itself presses the button: it sends the command to the camera and changes the
    // bar picture. Its result stays the plain bar code 0x20000; only the two capture buttons
    // answer with codes of their own.
    EXPECT_EQ(camera->HitTestBody(zoomIn, 1.0f, 0x20000), 0x20000u);
    EXPECT_EQ(camera->ControlBarImage(), Bar("interface_down_z_1"));
    EXPECT_EQ(camera->HitTestBody(brightnessDown, 1.0f, 0x20000), 0x20000u);
    EXPECT_EQ(camera->HitTestBody(PointF(bar.X + 2.0f, bar.Y + 10.0f), 1.0f, 0x20000), 0x20000u) << "between buttons";
    // The list holds just these two, so the capture buttons, the gap between buttons and the press
    // made without an instance sent no command.
    EXPECT_EQ(attachedCamera.commands, std::vector<std::string>({"zoom in", "darker"}));

    // GetInstance() still returns the camera here, so this separates an unplugged camera from a
    // missing one. The hit falls back to the plain bar code.
    attachedCamera.attached = false;
    EXPECT_EQ(camera->HitTestBody(captureAndClose, 1.0f, 0x20000), 0x20000u) << "capture needs an attached camera";
}

TEST_F(CaptureDocumentCameraTest, APressedBarShowsUntilTheSharedCounterRestarts)
{
    g_pGlobalDocumentScanner = &attachedCamera;
    CComPtr<CAnnotationDocumentScanner> other;
    other.Attach(new CAnnotationDocumentScanner());
    camera->RecalculateUIRects(1.0f);
    camera->HitTestBody(PointF(camera->BarRect().X + 36.0f, camera->BarRect().Y + 10.0f), 1.0f, 0x20000);
    ASSERT_EQ(camera->ControlBarImage(), Bar("interface_down_z_1"));
    // Drawings of another camera object advance the same counter: four of
    // them (1 to 5) leave two of this object's own before the restart.
    for (int i = 0; i < 4; ++i)
        Drawn(other);
    EXPECT_EQ(CAnnotationDocumentScanner::FrameCounter(), 5);
    // This drawing takes the counter from 5 to 6 and the pressed picture stays. The next one
    // restarts the counter at 1 and brings back interface_up.
    Drawn();
    EXPECT_EQ(camera->ControlBarImage(), Bar("interface_down_z_1"));
    Drawn();
    EXPECT_EQ(camera->ControlBarImage(), Bar("interface_up"));
    EXPECT_EQ(CAnnotationDocumentScanner::FrameCounter(), 1);
    // Alone, a press shows for at most six drawings.
    camera->HitTestBody(PointF(camera->BarRect().X + 36.0f, camera->BarRect().Y + 10.0f), 1.0f, 0x20000);
    int drawings = 0;
    // The counter stands at 1 when the button is pressed, so five drawings bring it to 6 and the
    // sixth restarts it. The limit of 10 ends the loop if the bar never returns to its resting
    // picture.
    while (camera->ControlBarImage() != Bar("interface_up") && drawings < 10) {
        Drawn();
        ++drawings;
    }
    EXPECT_EQ(drawings, 6);
}

TEST_F(CaptureDocumentCameraTest, WithoutACameraTheObjectAsksForOne)
{
    const QImage image = Drawn();
    // Drawing without a camera must not leave a live picture behind; the checks below look at what
    // is painted in its place.
    EXPECT_FALSE(camera->LivePicture());
    // The picture area shows the grey gradient from 0x78 down to 0x50.
    const QRgb top = image.pixel(300, 6), low = image.pixel(300, 400);
    EXPECT_NEAR(qRed(top), 0x78, 2);
    EXPECT_EQ(qRed(top), qBlue(top));
    EXPECT_LT(qRed(low), qRed(top));
    EXPECT_GE(qRed(low), 0x50);
    // The white notice sits above the bar's background, centred.
    int white = 0;
    // Scans the 20 rows directly above the background's top edge at 465, across the object's full
    // width. The grey gradient covers the white page there, so pure white pixels can only come
    // from the notice.
    for (int y = 445; y < 465; ++y)
        for (int x = 50; x < 700; ++x)
            white += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(white, 20);
    EXPECT_EQ(camera->DrawAnnotation(boost::shared_ptr<SDGraphicsContext>(), RectF(), false, 1.0f), E_INVALIDARG);
}

TEST_F(CaptureDocumentCameraTest, AnAttachedCamerasFramesAreShownAndKeptWhilePaused)
{
    g_pGlobalDocumentScanner = &attachedCamera;
    QImage image = Drawn();
    EXPECT_EQ(image.pixel(300, 300), qRgb(255, 0, 0));
    EXPECT_EQ(attachedCamera.grabs, 1);

    // Property 7 takes its command as text. Pausing stops the fetching of frames but not the
    // drawing, so the grab count has to stay at 1 while the picture is still red.
    CStringProp pause(PROPERTYID(7));
    pause.m_value = L"pause";
    EXPECT_EQ(camera->PutProperty(pause), S_OK);
    EXPECT_TRUE(camera->IsPaused());
    image = Drawn();
    EXPECT_EQ(image.pixel(300, 300), qRgb(255, 0, 0)) << "the kept frame";
    EXPECT_EQ(attachedCamera.grabs, 1) << "no new frame while paused";
    pause.m_value = L"unpause";
    camera->PutProperty(pause);
    EXPECT_FALSE(camera->IsPaused());

    // The live picture as a temporary PNG file.
    CStringProp file(PROPERTYID(38));
    // Reading property 38 writes the file and returns its path, so the checks below make sense
    // only if the call succeeded.
    ASSERT_EQ(camera->GetProperty(&file), S_OK);
    const QString path = QString::fromStdWString(std::wstring(file.m_value.GetString()));
    EXPECT_TRUE(path.endsWith(".png"));
    EXPECT_TRUE(path.contains("FSKTemp"));
    QImage saved(path);
    // The saved picture has the camera frame's own size, 40 x 30, not the size at which the object
    // shows it.
    EXPECT_EQ(saved.size(), QSize(40, 30));
    // The test removes the file itself, so repeated runs do not pile up pictures in the temporary
    // folder.
    QFile::remove(path);
}

TEST_F(CaptureDocumentCameraTest, ThePlaceComesFromFourRequiredAttributes)
{
    TiXmlDocument good;
    good.Parse("<documentscanner x=\"10\" y=\"20\" width=\"300\" height=\"200\"/>");
    ASSERT_EQ(camera->LoadFromXML(good.RootElement()), S_OK);
    const RectF b = camera->Bounds();
    EXPECT_FLOAT_EQ(b.X, 10.0f);
    EXPECT_FLOAT_EQ(b.Y, 20.0f);
    EXPECT_FLOAT_EQ(b.Width, 300.0f);
    EXPECT_FLOAT_EQ(b.Height, 200.0f);
    // One text lacks the height, the other the x. The first does carry x="1", so finding X still
    // at 10 shows that a failed load does not apply the attributes it could read.
    for (const char* text : {"<documentscanner x=\"1\" y=\"2\" width=\"3\"/>",
                             "<documentscanner y=\"2\" width=\"3\" height=\"4\"/>"}) {
        TiXmlDocument bad;
        bad.Parse(text);
        EXPECT_TRUE(FAILED(camera->LoadFromXML(bad.RootElement()))) << text;
        EXPECT_FLOAT_EQ(camera->Bounds().X, 10.0f) << text;
    }
}

TEST(CaptureDocumentCameraDefaultsTest, ANewObjectStandsAtItsPlaceWithTwoFrameDelays)
{
    EnsureGuiApplication();
    CComPtr<CAnnotationDocumentScanner> camera;
    camera.Attach(new CAnnotationDocumentScanner());
    const RectF b = camera->Bounds();
    EXPECT_FLOAT_EQ(b.X, 50.0f);
    EXPECT_FLOAT_EQ(b.Y, 5.0f);
    EXPECT_FLOAT_EQ(b.X + b.Width, 700.0f);
    EXPECT_FLOAT_EQ(b.Y + b.Height, 525.0f);
    EXPECT_EQ(camera->GetAnnotationType(), ANNOTATION_DOCUMENTSCANNER);
    EXPECT_EQ(g_pGlobalDocumentScanner->GetInstance(), nullptr) << "the stand-in reports no camera";
}

} // namespace
