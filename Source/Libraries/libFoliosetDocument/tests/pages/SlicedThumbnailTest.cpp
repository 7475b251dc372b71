#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <QImage>
#include <QPixmap>

#include <functional>

#include "DocumentTestSupport.h"
#include "NotePageModel.h"
#include "AnnotationPen.h"
#include "SDBitmap.h"
#include "SlicedThumbnail.h"

namespace {

QImage Pixels(const boost::shared_ptr<SDBitmap>& bitmap)
{
    return bitmap ? bitmap->GetRawImage()->toImage() : QImage();
}

class SlicedThumbnailTest : public ::testing::Test
{
protected:
    SlicedThumbnailTest() { EnsureDocumentTestEnvironment(); }

    void SetUp() override { ASSERT_TRUE(page->SetPageHeight(600)); }

    // Strokes in rows of eight from that height down, each far enough
    // from the others to show by itself on the thumbnail.
    void Write(int strokes, float top)
    {
        for (int s = 0; s < strokes; ++s) {
            CComPtr<CoAnnotationPen> pen;
            pen.Attach(new CoAnnotationPen(nullptr));
            const float x = 20.0f + 95.0f * float(s % 8), y = top + 12.0f * float(s / 8);
            CAtlArray<PointF> points;
            points.Add(PointF(x, y));
            points.Add(PointF(x + 60.0f, y));
            pen->InitializeAnnotationFromVectorList(points);
            CComPtr<IAnnotation4Base> object(pen.p);
            ASSERT_EQ(page->AddToForeground(page->AddToMasterList(object, true), CNotePageModel::kOnTop), S_OK);
        }
    }

    CTestDocument document;
    boost::shared_ptr<CNotePageModel> page = boost::make_shared<CNotePageModel>(&document, L"page0.svg", L"Page 1");
};

// Drawn a slice at a time, the thumbnail is pixel for pixel the one drawn
// at once, and the page keeps showing its old one until the last slice.
TEST_F(SlicedThumbnailTest, TheThumbnailDrawnInSlicesIsTheOneDrawnAtOnceAndShowsOnlyWhenWhole)
{
    Write(40, 20);
    page->SynchronizeThumbnailBitmap();
    const boost::shared_ptr<SDBitmap> old = page->GetThumbnail();
    const QImage before = Pixels(old);
    Write(100, 300);

    CSlicedThumbnail sliced(page);
    int slices = 1;
    // At no time: each slice draws its least.
    while (!sliced.DrawSlice(0)) {
        ++slices;
        EXPECT_EQ(page->GetThumbnail(), old) << "slice " << slices;
        EXPECT_EQ(Pixels(page->GetThumbnail()), before) << "slice " << slices;
    }
    EXPECT_GT(slices, 2);
    EXPECT_TRUE(sliced.IsDone());
    EXPECT_TRUE(sliced.DrawSlice(0)) << "a finished thumbnail stays finished";
    const QImage made = Pixels(page->GetThumbnail());
    EXPECT_NE(made, before) << "the strokes written since show";
    page->SynchronizeThumbnailBitmap();
    EXPECT_EQ(made, Pixels(page->GetThumbnail()));
}

} // namespace

// However the page changes while the slices are drawn, by whatever route,
// the thumbnail the page ends with is the page as it stands, never the
// slices drawn before the change: the page is drawn again from the start.
TEST_F(SlicedThumbnailTest, APageChangedWhileTheSlicesAreDrawnEndsWithTheThumbnailOfThePageAsItStands)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"strokes put on it", [this] { Write(16, 400); }},
        {"a taller page", [this] { ASSERT_TRUE(page->SetPageHeight(1500)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = boost::make_shared<CNotePageModel>(&document, L"page1.svg", L"Page 2");
        ASSERT_TRUE(page->SetPageHeight(600));
        Write(100, 20);
        CSlicedThumbnail sliced(page);
        ASSERT_FALSE(sliced.DrawSlice(0));
        c.change();
        while (!sliced.DrawSlice(0)) {
        }
        const boost::shared_ptr<SDBitmap> taken = page->GetThumbnail();
        const QImage made = Pixels(taken);
        page->SynchronizeThumbnailBitmap();
        EXPECT_EQ(made, Pixels(page->GetThumbnail()));
        EXPECT_EQ(static_cast<int>(taken->GetWidth()), page->GetThumbnailWidth());
    }
}
