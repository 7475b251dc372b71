#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "AnnotationFactory.h"
#include "AnnotationPen.h"
#include "DocumentTestSupport.h"
#include "NotePageModel.h"
#include "SlicedPageImage.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SlicedPageImageTest : public ::testing::Test
{
protected:
    SlicedPageImageTest() { EnsureDocumentTestEnvironment(); }

    void SetUp() override { ASSERT_TRUE(page->SetPageHeight(600)); }

    // Strokes in rows of eight from that height down, far enough apart to
    // show by themselves on a small picture.
    void Write(int strokes, float top)
    {
        for (int s = 0; s < strokes; ++s) {
            CComPtr<CoAnnotationPen> pen;
            pen.Attach(new CoAnnotationPen(nullptr));
            const float x = 20.0f + 95.0f * float(s % 8), y = top + 12.0f * float(s / 8);
            CAtlArray<PointF> points;
            points.Add(PointF(x, y));
            points.Add(PointF(x + 60.0f, y + 5.0f));
            pen->InitializeAnnotationFromVectorList(points);
            CComPtr<IAnnotation4Base> object(pen.p);
            ASSERT_EQ(page->AddToForeground(page->AddToMasterList(object, true), CNotePageModel::kOnTop), S_OK);
        }
    }
    QString File(const char* name) const { return folder.path() + "/" + name; }
    COrvelFilePath PathOf(const char* name) const { return COrvelFilePath(CAtlString(File(name).toStdWString().c_str())); }
    // The picture SaveToImage saves of the page now.
    QByteArray AtOnce()
    {
        EXPECT_EQ(page->SaveToImage(PathOf("atonce.png"), 200, 200, true), S_OK);
        return Contents(File("atonce.png"));
    }

    QTemporaryDir folder;
    CTestDocument document;
    boost::shared_ptr<CNotePageModel> page = boost::make_shared<CNotePageModel>(&document, L"page0.svg", L"Page 1");
};

// Drawn a slice at a time, the picture is byte for byte the one SaveToImage
// saves, and its file is written only with the last slice.
TEST_F(SlicedPageImageTest, ThePictureDrawnInSlicesIsTheOneSavedAtOnceAndWrittenOnlyWhenWhole)
{
    Write(200, 20);
    CSlicedPageImage sliced(page, PathOf("sliced.png"), 200, 200, true);
    int slices = 1;
    // At no time: each slice draws its least.
    while (!sliced.DrawSlice(0)) {
        ++slices;
        EXPECT_FALSE(QFile::exists(File("sliced.png"))) << "slice " << slices;
    }
    EXPECT_GT(slices, 2);
    EXPECT_EQ(sliced.Result(), S_OK);
    EXPECT_TRUE(sliced.DrawSlice(0)) << "a finished picture stays finished";
    const QByteArray made = Contents(File("sliced.png"));
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(made, AtOnce());
}

// A text leaves its own smoothing to the objects drawn after it, at once as
// in slices: the strokes after it, in slices of their own, are drawn the
// way SaveToImage draws them.
TEST_F(SlicedPageImageTest, StrokesDrawnInLaterSlicesAfterATextLookAsTheyDoSavedAtOnce)
{
    CComPtr<IAnnotation4Base> text = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
    ASSERT_TRUE(text);
    CFontInfo font(L"Arial", 0, 20, false, false, false, 0);
    ASSERT_TRUE(SUCCEEDED(CTextHelper::SetText(text, CAtlString(L"Title"), &font, 800, 600, true)));
    text->put_RawPosition(RectF(20, 500, 200, 40));
    ASSERT_EQ(page->AddToForeground(page->AddToMasterList(text, true), CNotePageModel::kOnTop), S_OK);
    Write(200, 20);
    CSlicedPageImage sliced(page, PathOf("sliced.png"), 200, 200, true);
    int slices = 1;
    while (!sliced.DrawSlice(0))
        ++slices;
    EXPECT_GT(slices, 2);
    EXPECT_EQ(sliced.Result(), S_OK);
    EXPECT_TRUE(Contents(File("sliced.png")) == AtOnce());
}

// However the page changes while the slices are drawn, the picture is the
// page as it stands at the last slice; Finish draws the rest at once.
TEST_F(SlicedPageImageTest, APageChangedWhileTheSlicesAreDrawnEndsWithThePictureOfThePageAsItStands)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        bool atOnce;
    };
    const Case cases[] = {
        {"strokes put on it", [this] { Write(16, 400); }, false},
        {"a taller page", [this] { ASSERT_TRUE(page->SetPageHeight(1500)); }, false},
        {"strokes put on it, the rest drawn at once", [this] { Write(16, 400); }, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = boost::make_shared<CNotePageModel>(&document, L"page1.svg", L"Page 2");
        ASSERT_TRUE(page->SetPageHeight(600));
        Write(200, 20);
        const std::string name = "changed" + std::to_string(n++) + ".png";
        CSlicedPageImage sliced(page, PathOf(name.c_str()), 200, 200, true);
        // Begun, and some of the strokes drawn.
        ASSERT_FALSE(sliced.DrawSlice(0));
        ASSERT_FALSE(sliced.DrawSlice(0));
        c.change();
        if (c.atOnce)
            sliced.Finish();
        while (!sliced.DrawSlice(0)) {
        }
        EXPECT_EQ(sliced.Result(), S_OK);
        EXPECT_EQ(Contents(File(name.c_str())), AtOnce());
    }
}

// A page SaveToImage cannot draw fails the same way, at once.
TEST_F(SlicedPageImageTest, APictureTooSmallToHoldAPixelFailsAsSaveToImageDoes)
{
    Write(4, 20);
    CSlicedPageImage sliced(page, PathOf("none.png"), 0, 200, true);
    EXPECT_TRUE(sliced.DrawSlice(0));
    EXPECT_TRUE(sliced.IsDone());
    EXPECT_EQ(sliced.Result(), page->SaveToImage(PathOf("none2.png"), 0, 200, true));
    EXPECT_TRUE(FAILED(sliced.Result()));
    EXPECT_FALSE(QFile::exists(File("none.png")));
}

} // namespace
