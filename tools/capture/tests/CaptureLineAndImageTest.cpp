/*
 * Tests the capture forms of the line and image annotations through small subclasses that expose
 * protected state. For a line, a hit test first picks the end under the pointer and PositionHandle
 * then moves that end, so the order of these calls matters. The last test makes the same two calls
 * through IAnnotation4Base and must reach the capture code.
 */
#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"
#include "CaptureAnnotationRasterImage.h"
#include "CaptureAnnotationStraightLine.h"

namespace {

class CTestLine : public capture::CoAnnotationStraightLine
{
public:
    CTestLine(PointF start, PointF end) : capture::CoAnnotationStraightLine(nullptr)
    {
        m_ptStart = start;
        m_ptEnd = end;
        // The ends are assigned directly, so the rectangle must be worked out from them here.
        RegenerateBoundingRect();
    }
    PointF Start() const { return m_ptStart; }
    PointF End() const { return m_ptEnd; }
};

class CTestImage : public capture::CoAnnotationRasterImage
{
public:
    CTestImage() : capture::CoAnnotationRasterImage(nullptr) {}
    IRedrawAdvise* Sink() const { return m_pRedrawAdvise; }
};

// Does nothing when called; the test only compares its address.
class CSink : public IRedrawAdvise
{
public:
    void RequestRedraw(unsigned long) override {}
    void RequestRedraw(tagRECT) override {}
};

} // namespace

TEST(CaptureLineTest, EndHandlesUnderThePointer)
{
    struct Case {
        const char* what;
        // The box is centred on the pointer and tested against the ends. A pointer at x=7 spans 0
        // to 14 and the start at 0 counts; at x=-7 it spans -14 to 0 and the start at 0 does not.
        PointF start, end, point;
        DWORD mask;
        capture::HITTEST code;
        bool grabsStart;
    } cases[] = {
        // A short line: the 14-pixel box at zoom 1, 7 either side.
        {"both ends in the box: the first end", PointF(0, 0), PointF(6, 0), PointF(3, 0), 0x10, 0x10, true},
        {"the second end only", PointF(0, 0), PointF(6, 0), PointF(10, 0), 0x10, 0x10, false},
        {"the box's left edge is in", PointF(0, 0), PointF(6, 0), PointF(7, 0), 0x10, 0x10, true},
        {"the box's right edge is out", PointF(0, 0), PointF(6, 0), PointF(-7, 0), 0x10, 0x1, false},
        {"no resize asked", PointF(0, 0), PointF(6, 0), PointF(3, 0), 0x2, 0x1, true},
        {"far from both", PointF(0, 0), PointF(6, 0), PointF(30, 30), 0x10, 0x1, true},
    };
    for (const Case& c : cases) {
        CTestLine line(c.start, c.end);
        line.PutProperty(CLongProp(PROPID_LOCKFLAGS, 0x1E));
        EXPECT_EQ(c.code, line.HitTestResizeHandles(c.point, 1.0f, c.mask)) << c.what;
        // Without a handle hit no end is grabbed, so grabsStart means nothing in the rows with
        // code 0x1.
        if (c.code == 0x10) {
            EXPECT_EQ(c.grabsStart, line.IsDraggingStart()) << c.what;
        }
    }
}

TEST(CaptureLineTest, DraggingMovesTheGrabbedEnd)
{
    CTestLine line(PointF(0, 0), PointF(100, 0));
    ASSERT_EQ(capture::HITTEST_RESIZE, line.HitTestResizeHandles(PointF(100, 0), 1.0f, 0x10));
    // Starts at 5 so that the 0 expected below proves the call wrote it.
    float result = 5.0f;
    EXPECT_EQ(S_OK, line.PositionHandle(capture::HITTEST_RESIZE, 1.0f, 100, 50, false, &result));
    EXPECT_FLOAT_EQ(0.0f, result);
    EXPECT_FLOAT_EQ(50.0f, line.End().Y);
    EXPECT_FLOAT_EQ(0.0f, line.Start().Y);
    RectF r;
    line.get_RawPosition(&r);
    EXPECT_FLOAT_EQ(50.0f, r.Height);
    // The rotate handle does nothing.
    EXPECT_EQ(S_OK, line.PositionHandle(capture::HITTEST_ROTATE, 1.0f, 0, 0, false, &result));
    EXPECT_FLOAT_EQ(50.0f, line.End().Y);
}

TEST(CaptureLineTest, RotationIsSpentOnTheEnds)
{
    CTestLine line(PointF(0, 50), PointF(100, 50));
    EXPECT_EQ(S_OK, line.put_Rotation(0.0f));
    EXPECT_FLOAT_EQ(0.0f, line.Start().X);
    EXPECT_EQ(S_OK, line.put_Rotation(90.0f));
    RectF r;
    line.get_RawPosition(&r);
    EXPECT_NEAR(0.0f, r.Width, 1e-3);
    EXPECT_NEAR(100.0f, r.Height, 1e-3);
    EXPECT_FLOAT_EQ(0.0f, line.get_Rotation());
}

TEST(CaptureImageTest, HitOnlyInsideItsRectangle)
{
    CTestImage image;
    // The arguments are left, top, right and bottom, not a size: (59.9, 39.9) hits while (60, 20)
    // misses. Left and top edges belong to the image, right and bottom do not.
    image.put_RawPosition(10, 10, 60, 40);
    image.PutProperty(CStringProp(PROPID_LINK, L"http://example.invalid/"));
    struct Case {
        PointF point;
        capture::HITTEST code;
    } cases[] = {{PointF(10, 10), 2}, {PointF(59.9f, 39.9f), 2}, {PointF(60, 20), 1}, {PointF(20, 40), 1},
                 {PointF(9.9f, 20), 1}, {PointF(12, 41), 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.code, image.HitTestBody(c.point, 1.0f, 0xFFFFFFFFu)) << c.point.X << "," << c.point.Y;
}

TEST(CaptureImageTest, TheRedrawSinkIsKeptAndDroppedOutOfScope)
{
    CTestImage image;
    CSink sink;
    EXPECT_EQ(S_OK, image.RegisterRedrawAdvise(&sink));
    EXPECT_EQ(&sink, image.Sink());
    // The sink is declared after the image and so destroyed before it; this call drops the pointer
    // while the sink still exists.
    image.GoingOutOfScope();
    EXPECT_EQ(nullptr, image.Sink());
}

TEST(CaptureLineTest, TheCommonInterfaceReachesTheCaptureForms)
{
    // Both ends lie in the handle box: the capture form grabs the first,
    // where the main program's grabs the second.
    CTestLine line(PointF(0, 0), PointF(6, 0));
    IAnnotation4Base* common = &line;
    CAtlString text;
    // Around (3.6, 0.4) the box spans x from -3.4 to 10.6, which takes in the ends at 0 and 6.
    EXPECT_EQ(0x10u, common->HitTestAnnotationAgainstPoint(PointF(3.6f, 0.4f), 1.0f, 0x10, text).low);
    float distance = 5;
    EXPECT_EQ(S_OK, common->PositionHandle(::HITTEST(0x10), 1.0f, 0, 40, false, &distance, nullptr));
    EXPECT_FLOAT_EQ(40.0f, line.Start().Y);
    EXPECT_FLOAT_EQ(0.0f, line.End().Y);
}
