/*
 * Tests the capture tool's annotation base in three areas: which part of an object a point hits,
 * what dragging its handles does, and how its selection is painted. A small concrete kind opens
 * the base's protected state to the tests and draws nothing itself. The hit and drag tests share a
 * fixture with one object from (100, 100) to (200, 180), and most expected numbers follow from
 * that box and its centre (150, 140). The drawing tests paint into a transparent bitmap and read
 * single pixels back. Table-driven tests either build a new object for each case or set again the
 * state the case depends on.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>

#include "AnnotationTestSupport.h"
#include "CaptureAnnotationBase.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

namespace {

// The capture tool's 32-bit codes, not the main program's.
using capture::HITTEST;
using capture::HITTEST_BODY;
using capture::HITTEST_INFORMATION;
using capture::HITTEST_LEARNING_OBJECT;
using capture::HITTEST_LINK;
using capture::HITTEST_NOTHING;
using capture::HITTEST_RESIZE;
using capture::HITTEST_ROTATE;
using capture::HITTEST_SOUND;

// A plain object kind of the capture tool's base whose state the tests set.
class CTestKind : public capture::CAnnotationBase
{
public:
    CTestKind() : capture::CAnnotationBase(nullptr) {}

    HRESULT SaveToXML(XSAVE, IORVELXMLWriter*, long) override { return S_OK; }
    // Paints nothing, so the pixels in the drawing tests come from the selection code alone.
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override { return S_OK; }
    ANNOTATION_TYPE GetAnnotationType() override { return type; }
    SizeF GetMinimumSize() const override { return minimum; }
    bool HasMoveHandle() override { return false; }

    // Replaces the whole set of flags, it does not add to it; a case passes all the locks it wants
    // at once.
    void Lock(LONG flags) { m_lockFlags = flags; }
    void Cloner() { m_bCloner = true; }
    // With area 1 the whole object answers as the link, with 0 only a button in the bottom left
    // corner does, as the hit test table shows.
    void Link(const wchar_t* link, DWORD area)
    {
        m_strLink = link;
        m_linkLaunch = area;
    }
    // Launch works like the link's area: 1 for the whole object, 0 for a corner button.
    void Sound(const wchar_t* token, DWORD launch)
    {
        m_strSoundToken = token;
        m_soundLaunch = launch;
    }
    void LearningObject(const wchar_t* text) { m_strLearningObjectID = text; }
    // The base treats an object with this flag as an information object: it gets an information
    // button, and its body answers HITTEST_INFORMATION too.
    void Information() { m_bThemeText = true; }
    void Rotate(float degrees) { m_fRotation = degrees; }
    // Sets both directions, so passing false clears an earlier flip.
    void Flip(bool horizontal, bool vertical)
    {
        m_bFlipHorizontal = horizontal;
        m_bFlipVertical = vertical;
    }
    RectF Bounds() const { return m_boundingRect; }
    float Rotation() const { return m_fRotation; }

    // Public, so that a case can turn the object into a table, whose selection has no rotate
    // handle.
    ANNOTATION_TYPE type = ANNOTATION_SHAPE;
    // Small enough to stay out of the way of resizing until a test raises it.
    SizeF minimum = SizeF(0.1f, 0.1f);
};

// All bits set: every part is asked for.
const DWORD kAll = 0xFFFFFFFFu;

class CaptureHitTestTest : public ::testing::Test
{
protected:
    CaptureHitTestTest()
    {
        // Attach takes the new object over without adding a reference and releases the one held
        // before, so tests can call it again to swap objects.
        object.Attach(new CTestKind());
        object->put_RawPosition(100, 100, 200, 180);
    }

    HITTEST Hit(int x, int y, float zoom = 1.0f, DWORD mask = kAll)
    {
        // Reset before each call: if the marker is still there afterwards, the hit test did not
        // write to the text.
        text = L"untouched";
        return object->HitTestAnnotationAgainstPoint(tagPOINT{x, y}, zoom, mask, text);
    }

    CComPtr<CTestKind> object;
    CAtlString text;
};

TEST_F(CaptureHitTestTest, PointsFindTheFirstAskedPartUnderThem)
{
    // The object covers (100, 100) to (200, 180): its resize handle sits at
    // (203.5, 183.5), its rotate handle at (150, 80.5), the corner buttons in
    // the square 100 < x < 118, 162 < y < 180.
    struct Case {
        const char* what;
        std::function<void(CTestKind&)> setUp;
        int x, y;
        float zoom;
        // The parts asked for. A part left out is passed over, and the point may then fall through
        // to another part or to nothing.
        DWORD mask;
        HITTEST expected;
        // What the text holds afterwards: the link, sound token or learning object id that was
        // hit, else the marker that Hit puts in.
        const wchar_t* text;
    };
    // The buttons are 18 pixels square and their edges do not count: x = 100 and y = 180 are
    // already out. Several cases repeat one point with another mask or lock, so that only that
    // difference can explain the other result.
    const Case cases[] = {
        {"body", nullptr, 150, 140, 1.0f, kAll, HITTEST_BODY, L"untouched"},
        {"zoom -1 counts as 1", nullptr, 150, 140, -1.0f, kAll, HITTEST_BODY, L"untouched"},
        {"zoom 0 never hits", nullptr, 150, 140, 0.0f, kAll, HITTEST_NOTHING, L"untouched"},
        {"negative zoom never hits", nullptr, 150, 140, -2.0f, kAll, HITTEST_NOTHING, L"untouched"},
        {"outside", nullptr, 300, 300, 1.0f, kAll, HITTEST_NOTHING, L"untouched"},
        {"resize handle", nullptr, 203, 183, 1.0f, kAll, HITTEST_RESIZE, L"untouched"},
        {"resize handle not asked", nullptr, 203, 183, 1.0f, HITTEST_BODY, HITTEST_NOTHING, L"untouched"},
        {"rotate handle", nullptr, 150, 81, 1.0f, kAll, HITTEST_ROTATE, L"untouched"},
        {"no body bit asked", nullptr, 150, 140, 1.0f, HITTEST_RESIZE | HITTEST_ROTATE, HITTEST_NOTHING,
         L"untouched"},
        {"locked: no resize handle", [](CTestKind& o) { o.Lock(0x1E); }, 203, 183, 1.0f, kAll, HITTEST_NOTHING,
         L"untouched"},
        {"locked: no rotate handle", [](CTestKind& o) { o.Lock(0x1E); }, 150, 81, 1.0f, kAll, HITTEST_NOTHING,
         L"untouched"},
        {"locked: body still hits", [](CTestKind& o) { o.Lock(0x1E); }, 150, 140, 1.0f, kAll, HITTEST_BODY,
         L"untouched"},
        {"resize lock alone keeps the rotate handle", [](CTestKind& o) { o.Lock(ANNOTATION_LOCK_RESIZE); }, 150,
         81, 1.0f, kAll, HITTEST_ROTATE, L"untouched"},
        {"link on the whole object", [](CTestKind& o) { o.Link(L"http://a", 1); }, 150, 140, 1.0f, kAll,
         HITTEST_LINK, L"http://a"},
        {"link button in the corner", [](CTestKind& o) { o.Link(L"http://a", 0); }, 105, 175, 1.0f, kAll,
         HITTEST_LINK, L"http://a"},
        {"link button: left edge is out", [](CTestKind& o) { o.Link(L"http://a", 0); }, 100, 175, 1.0f, kAll,
         HITTEST_BODY, L"untouched"},
        {"link button: bottom edge is out", [](CTestKind& o) { o.Link(L"http://a", 0); }, 105, 180, 1.0f, kAll,
         HITTEST_NOTHING, L"untouched"},
        {"link button not asked", [](CTestKind& o) { o.Link(L"http://a", 0); }, 105, 175, 1.0f, HITTEST_BODY,
         HITTEST_BODY, L"untouched"},
        {"dual launch: everywhere a link button", [](CTestKind& o) {
             // The mask asks for links alone, without the body bit, so the middle of the object
             // has to answer as a link button by itself.
             o.Link(L"http://a", 1);
             o.SetDualLaunch(true);
         },
         150, 140, 1.0f, HITTEST_LINK, HITTEST_LINK, L"http://a"},
        {"sound button in the corner", [](CTestKind& o) { o.Sound(L"/s/a.mp3", 0); }, 105, 175, 1.0f, kAll,
         HITTEST_SOUND, L"/s/a.mp3"},
        {"sound button moves right of a link button", [](CTestKind& o) {
             // Both buttons want the corner. The link keeps 100 to 118 and the sound moves to 118
             // to 136, so x = 123 is the sound's.
             o.Link(L"http://a", 0);
             o.Sound(L"/s/a.mp3", 0);
         },
         123, 175, 1.0f, kAll, HITTEST_SOUND, L"/s/a.mp3"},
        {"... and the corner stays the link's", [](CTestKind& o) {
             o.Link(L"http://a", 0);
             o.Sound(L"/s/a.mp3", 0);
         },
         105, 175, 1.0f, kAll, HITTEST_LINK, L"http://a"},
        {"sound at zoom 2 moves 9 units", [](CTestKind& o) {
             // At zoom 2 the 18 pixels are 9 units: the link takes 100 to 109, the sound 109 to
             // 118, both between y = 171 and 180. So (112, 177) is on the sound button.
             o.Link(L"http://a", 0);
             o.Sound(L"/s/a.mp3", 0);
         },
         112, 177, 2.0f, kAll, HITTEST_SOUND, L"/s/a.mp3"},
        {"sound on the whole object", [](CTestKind& o) { o.Sound(L"/s/a.mp3", 1); }, 150, 140, 1.0f, kAll,
         HITTEST_SOUND, L"/s/a.mp3"},
        {"learning object button", [](CTestKind& o) { o.LearningObject(L"lo-7"); }, 105, 175, 1.0f, kAll,
         HITTEST_LEARNING_OBJECT, L"lo-7"},
        {"information button", [](CTestKind& o) { o.Information(); }, 105, 175, 1.0f, kAll, HITTEST_INFORMATION,
         L"untouched"},
        {"information object's body", [](CTestKind& o) { o.Information(); }, 150, 140, 1.0f, HITTEST_BODY,
         HITTEST_INFORMATION, L"untouched"},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that locks, links and flags do not carry over to the
        // next.
        object.Attach(new CTestKind());
        object->put_RawPosition(100, 100, 200, 180);
        // A nullptr in the table makes an empty function, and calling an empty std::function
        // throws.
        if (c.setUp)
            c.setUp(*object);
        EXPECT_EQ(c.expected, Hit(c.x, c.y, c.zoom, c.mask)) << c.what;
        EXPECT_STREQ(c.text, text.GetString()) << c.what;
    }
}

// A handle is caught within half its box. The box and the handle's 3.5 distance from the corner
// are in pixels, so both shrink in page units as the zoom grows. At zoom 2 the big object's handle
// stands at (201.75, 181.75), 6.75 from the point, and half of 28 pixels is 7 units: a hit. For
// the small object half the box is 7: 5.5 hits, 8.5 does not. Its rotate handle at (110, 80.5)
// reaches 7 + 1 = 8, so y = 88 hits and y = 89 does not.
TEST_F(CaptureHitTestTest, HandleCatchAreasFollowTheObjectsSizeAndZoom)
{
    struct Case {
        const char* what;
        float right, bottom;
        int x, y;
        float zoom;
        HITTEST expected;
    } cases[] = {
        // Big enough for the click funnel: a 28-pixel catch box.
        {"big, 8.5 off the resize handle", 200, 180, 195, 175, 1.0f, HITTEST_RESIZE},
        {"big at zoom 2, 6.75 off", 200, 180, 195, 175, 2.0f, HITTEST_RESIZE},
        // 20 x 20: a 14-pixel box.
        {"small, 5.5 off the resize handle", 120, 120, 118, 118, 1.0f, HITTEST_RESIZE},
        {"small, 8.5 off: the body", 120, 120, 115, 115, 1.0f, HITTEST_BODY},
        // The rotate box is one page unit wider on every side.
        {"small, 7.5 above the rotate handle", 120, 120, 110, 88, 1.0f, HITTEST_ROTATE},
        {"small, 8.5 off the rotate handle", 120, 120, 110, 89, 1.0f, HITTEST_NOTHING},
    };
    for (const Case& c : cases) {
        object->put_RawPosition(100, 100, c.right, c.bottom);
        EXPECT_EQ(c.expected, Hit(c.x, c.y, c.zoom)) << c.what;
    }
}

TEST_F(CaptureHitTestTest, AnOutsidePointNeverHitsEvenOnAHandle)
{
    // A kind whose repaint area leaves its handles out.
    class CTight : public CTestKind
    {
    public:
        // Both handle points, (203, 183) and (150, 81), lie outside this rectangle, while the body
        // point is inside. The repaint area therefore limits what can be hit, and a kind that
        // overrides it has to include its handles.
        CRect get_RedrawRect(bool, float) override { return CRect(100, 100, 200, 180); }
    };
    object.Attach(new CTight());
    object->put_RawPosition(100, 100, 200, 180);
    EXPECT_EQ(HITTEST_NOTHING, Hit(203, 183));
    EXPECT_EQ(HITTEST_NOTHING, Hit(150, 81));
    EXPECT_EQ(HITTEST_BODY, Hit(150, 140));
}

TEST_F(CaptureHitTestTest, ATurnedObjectIsTestedInItsOwnFrame)
{
    // The point 40 above the centre goes to x = 190 or x = 110. The check takes the absolute
    // distance, so it holds for either sense of turning; Untransform2DCoordinate then has to bring
    // the point back.
    object->Rotate(90.0f);
    PointF top(150.0f, 100.0f);
    object->Transform2DCoordinate(top);
    // A quarter turn about the centre (150, 140) takes the top edge's middle
    // to one side.
    EXPECT_NEAR(40.0f, std::fabs(top.X - 150.0f), 0.01f);
    EXPECT_NEAR(140.0f, top.Y, 0.01f);
    object->Untransform2DCoordinate(top);
    EXPECT_NEAR(150.0f, top.X, 0.01f);
    EXPECT_NEAR(100.0f, top.Y, 0.01f);

    // Transforming the handle's unturned place gives its place on the page, where the pointer
    // would be. Rounding to whole pixels moves it by about half a unit, far less than the catch
    // box allows.
    PointF handle(203.5f, 183.5f);
    object->Transform2DCoordinate(handle);
    EXPECT_EQ(HITTEST_RESIZE, Hit(int(std::lround(handle.X)), int(std::lround(handle.Y))));
    // Where the handle would stand unturned is outside the turned object.
    EXPECT_NE(HITTEST_RESIZE, Hit(203, 183));

    // This angle would move a point 40 from the centre by about 0.00003, which must not show in
    // the result.
    object->Rotate(0.00005f);
    PointF still(150.0f, 100.0f);
    object->Transform2DCoordinate(still);
    EXPECT_FLOAT_EQ(150.0f, still.X);
    EXPECT_FLOAT_EQ(100.0f, still.Y);
}

TEST_F(CaptureHitTestTest, AMirroredObjectsBodyIsAskedAtTheMirroredPoint)
{
    // Records where its body is asked.
    class CRecording : public CTestKind
    {
    public:
        // Notes the point and passes the call on, so the hit result is still the base's own.
        HITTEST HitTestBody(PointF point, float zoom, DWORD mask) override
        {
            asked = point;
            return CTestKind::HitTestBody(point, zoom, mask);
        }
        // Starts outside the object, so a body that was never asked cannot pass for one of the
        // expected points.
        PointF asked{-1.0f, -1.0f};
    };
    // The pointer stays at (110, 120) and is mirrored about the centre (150, 140): x becomes 300 -
    // 110 = 190, y becomes 280 - 120 = 160. Only the flipped direction changes.
    struct {
        bool horizontal, vertical;
        float x, y;
    } cases[] = {{false, false, 110, 120}, {true, false, 190, 120}, {false, true, 110, 160}, {true, true, 190, 160}};
    for (const auto& c : cases) {
        // The plain pointer is kept to read the recorded point; the object belongs to the smart
        // pointer and lives until the next Attach.
        CRecording* recording = new CRecording();
        object.Attach(recording);
        object->put_RawPosition(100, 100, 200, 180);
        object->Flip(c.horizontal, c.vertical);
        EXPECT_EQ(HITTEST_BODY, Hit(110, 120));
        EXPECT_FLOAT_EQ(c.x, recording->asked.X);
        EXPECT_FLOAT_EQ(c.y, recording->asked.Y);
    }
}

TEST_F(CaptureHitTestTest, DraggingTheRotateHandleTurnsTowardsThePointer)
{
    // The centre is (150, 140); 0 is straight up, 90 to the right.
    struct {
        // The pointer's place and the rotation it should give. (250, 40) is 100 right of and 100
        // above the centre, hence 45. (153, 40) and (147, 40) are under 2 degrees off straight up
        // and both snap to 0, from either side.
        int x, y;
        float rotation;
    } cases[] = {
        {150, 300, 180.0f}, {153, 40, 0.0f}, {147, 40, 0.0f}, {250, 140, 90.0f}, {50, 140, 270.0f},
        {250, 40, 45.0f},   {250, 240, 135.0f},
    };
    for (const auto& c : cases) {
        // Starts from an angle that no case expects, so a call that changes nothing cannot pass.
        object->Rotate(33.0f);
        EXPECT_EQ(S_OK, object->PositionHandle(HITTEST_ROTATE, 1.0f, c.x, c.y, false, nullptr));
        EXPECT_NEAR(c.rotation, object->Rotation(), 0.01f) << c.x << "," << c.y;
    }
    // At the centre there is no direction: the rotation stays.
    object->Rotate(33.0f);
    // The call still reports success, although nothing is turned.
    EXPECT_EQ(S_OK, object->PositionHandle(HITTEST_ROTATE, 1.0f, 150, 140, false, nullptr));
    EXPECT_FLOAT_EQ(33.0f, object->Rotation());
}

TEST_F(CaptureHitTestTest, DraggingTheResizeHandleResizesDownToTheMinimumSize)
{
    // The pointer at (250, 230) puts the corner at (246.5, 226.5), which leaves 146.5 by 126.5
    // from the fixed top left corner.
    EXPECT_EQ(S_OK, object->PositionHandle(HITTEST_RESIZE, 1.0f, 250, 230, false, nullptr));
    // The handle, 3.5 out from the corner, lands on the pointer.
    EXPECT_FLOAT_EQ(100.0f, object->Bounds().X);
    EXPECT_FLOAT_EQ(100.0f, object->Bounds().Y);
    EXPECT_FLOAT_EQ(146.5f, object->Bounds().Width);
    EXPECT_FLOAT_EQ(126.5f, object->Bounds().Height);

    // The pointer at (130, 300) would give a width of 130 - 3.5 - 100 = 26.5, under the minimum of
    // 50. The height of 196.5 would fit, yet neither side changes: the step is refused as a whole,
    // not clamped, and still returns S_OK.
    object->minimum = SizeF(50.0f, 50.0f);
    EXPECT_EQ(S_OK, object->PositionHandle(HITTEST_RESIZE, 1.0f, 130, 300, false, nullptr));
    EXPECT_FLOAT_EQ(146.5f, object->Bounds().Width);
    EXPECT_FLOAT_EQ(126.5f, object->Bounds().Height);

    // Only handles can be dragged; other codes are turned down and leave the bounds alone.
    EXPECT_EQ(E_INVALIDARG, object->PositionHandle(HITTEST_BODY, 1.0f, 250, 230, false, nullptr));
    EXPECT_EQ(E_INVALIDARG, object->PositionHandle(HITTEST_NOTHING, 1.0f, 250, 230, false, nullptr));
    EXPECT_FLOAT_EQ(146.5f, object->Bounds().Width);
}

TEST_F(CaptureHitTestTest, RawPositionStoresTheFourEdges)
{
    object->Rotate(12.0f);
    // The arguments are left, top, right and bottom, not a size: the width is 30 - (-10) = 40, the
    // height 7.5 - 5 = 2.5. The rotation set before is kept.
    EXPECT_EQ(S_OK, object->put_RawPosition(-10.0f, 5.0f, 30.0f, 7.5f));
    EXPECT_FLOAT_EQ(-10.0f, object->Bounds().X);
    EXPECT_FLOAT_EQ(5.0f, object->Bounds().Y);
    EXPECT_FLOAT_EQ(40.0f, object->Bounds().Width);
    EXPECT_FLOAT_EQ(2.5f, object->Bounds().Height);
    EXPECT_FLOAT_EQ(12.0f, object->Rotation());
}

// Paints the object's selection into a transparent 400 x 300 picture.
QImage Selection(CTestKind& object, bool highlighted, DWORD mask = HITTEST_RESIZE | HITTEST_ROTATE)
{
    boost::shared_ptr<SDBitmap> canvas(new SDBitmap(400, 300));
    {
        // The inner block ends the context before the picture is read, so that its painting is
        // complete by then.
        boost::shared_ptr<SDGraphicsContext> gc = SDGraphicsContext::FromImage(canvas);
        EXPECT_EQ(S_OK, object.DrawAnnotationSelectionStuff(gc, 1.0f, mask, highlighted));
    }
    return canvas->GetRawImage()->toImage();
}

// The most opaque pixel of the frame's left edge.
QColor FramePixel(const QImage& image)
{
    // The left edge is at x = 100, and its line may fall on the columns beside it or leave some
    // rows uncovered. Taking the strongest of three columns avoids relying on one exact pixel;
    // rows 110 to 149 keep clear of the corners.
    QColor strongest(0, 0, 0, 0);
    for (int x = 99; x <= 101; ++x)
        for (int y = 110; y < 150; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > strongest.alpha())
                strongest = c;
        }
    return strongest;
}

TEST(CaptureSelectionDrawingTest, FrameAndHandlesShowTheObjectsState)
{
    EnsureGuiApplication();
    // None is a fully transparent pixel, which means that nothing was painted there.
    const QRgb none = 0, white = 0xFFFFFFFF, grey = 0xFFD3D3D3, green = 0xFF008000;
    struct Case {
        const char* what;
        std::function<void(CTestKind&)> setUp;
        bool highlighted;
        QRgb resizeDisc, rotateDisc;
        // Compared with a tolerance of 2, which is why the colour is checked apart from it.
        int frameAlpha;
        QRgb frameColour;  // without alpha
    };
    // Locking the rotation alone already makes the frame faint, though the resize disc stays. A
    // table loses its rotate disc but keeps a full frame. Highlighting turns the rotate disc green
    // and the frame blue, or red for an information object; without the highlight an information
    // object looks like a plain one.
    const Case cases[] = {
        {"plain", nullptr, false, white, grey, 0xFF, 0x000000},
        {"highlighted", nullptr, true, white, green, 0xFF, 0x0000FF},
        {"locked", [](CTestKind& o) { o.Lock(0x1E); }, false, none, none, 0x40, 0x000000},
        {"cloner", [](CTestKind& o) { o.Cloner(); }, false, white, grey, 0x40, 0x000000},
        {"rotation locked", [](CTestKind& o) { o.Lock(ANNOTATION_LOCK_ROTATE); }, false, white, none, 0x40,
         0x000000},
        {"table", [](CTestKind& o) { o.type = ANNOTATION_TABLE; }, false, white, none, 0xFF, 0x000000},
        {"information, highlighted", [](CTestKind& o) { o.Information(); }, true, white, green, 0xFF, 0xFF0000},
        {"information", [](CTestKind& o) { o.Information(); }, false, white, grey, 0xFF, 0x000000},
    };
    for (const Case& c : cases) {
        CComPtr<CTestKind> object;
        object.Attach(new CTestKind());
        object->put_RawPosition(100, 100, 200, 180);
        if (c.setUp)
            c.setUp(*object);
        const QImage image = Selection(*object, c.highlighted);
        // These two pixels hold the disc centres, (203.5, 183.5) and (150, 80.5), away from the
        // softened rims.
        EXPECT_EQ(c.resizeDisc, image.pixel(203, 183)) << c.what;
        EXPECT_EQ(c.rotateDisc, image.pixel(150, 80)) << c.what;
        const QColor frame = FramePixel(image);
        EXPECT_NEAR(c.frameAlpha, frame.alpha(), 2) << c.what;
        EXPECT_EQ(c.frameColour, frame.rgb() & 0xFFFFFF) << c.what;
    }
}

TEST(CaptureSelectionDrawingTest, HandlesAreDrawnOnlyWhenAsked)
{
    EnsureGuiApplication();
    CComPtr<CTestKind> object;
    object.Attach(new CTestKind());
    object->put_RawPosition(100, 100, 200, 180);
    // Each handle is asked for alone, and the other one's place has to stay transparent.
    QImage image = Selection(*object, false, HITTEST_RESIZE);
    EXPECT_EQ(0xFFFFFFFFu, image.pixel(203, 183));
    EXPECT_EQ(0u, image.pixel(150, 80));
    image = Selection(*object, false, HITTEST_ROTATE);
    EXPECT_EQ(0u, image.pixel(203, 183));
    EXPECT_EQ(0xFFD3D3D3u, image.pixel(150, 80));
    // The stem joins the rotate disc to the top edge.
    EXPECT_GT(qAlpha(image.pixel(150, 95)), 0);
}

TEST(CaptureSelectionDrawingTest, TheSelectionTurnsWithTheObjectAndLeavesTheContextAsItWas)
{
    EnsureGuiApplication();
    CComPtr<CTestKind> object;
    object.Attach(new CTestKind());
    object->put_RawPosition(100, 100, 200, 180);
    // Half a turn takes the resize handle from (203.5, 183.5) to (300 - 203.5, 280 - 183.5) =
    // (96.5, 96.5).
    object->Rotate(180.0f);
    boost::shared_ptr<SDBitmap> canvas(new SDBitmap(400, 300));
    {
        boost::shared_ptr<SDGraphicsContext> gc = SDGraphicsContext::FromImage(canvas);
        EXPECT_EQ(S_OK, object->DrawAnnotationSelectionStuff(gc, 1.0f, HITTEST_RESIZE, false));
        // Drawn after the selection, unturned where the context was left alone.
        SDSolidBrush red(Color(0xFFFF0000u));
        // If the half turn were still in force, this square would land at x from -5 to 0, off the
        // picture, and the red pixel would be missing.
        gc->FillRectangle(&red, 300.0f, 250.0f, 5.0f, 5.0f);
    }
    const QImage image = canvas->GetRawImage()->toImage();
    EXPECT_EQ(0xFFFF0000u, image.pixel(302, 252));
    // Turned half round about (150, 140), the resize handle lies at the top left.
    EXPECT_EQ(0xFFFFFFFFu, image.pixel(97, 97));
    EXPECT_EQ(0u, image.pixel(203, 183));
}

} // namespace
