#include "FlashCtrl.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <QTemporaryDir>

#include "FlashMovieTestSupport.h"
#include "IAnnotationResource.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"

namespace {

COrvelFilePath PathOf(const QString& path)
{
    return COrvelFilePath(CAtlString(path.toUtf8().constData()));
}

struct ImageCall {
    RectF destination;
    int srcX, srcY, srcWidth, srcHeight;
    bool withAttributes;
};

class CImageRecordingContext : public SDGraphicsContext
{
public:
    explicit CImageRecordingContext(QImage* image) : SDGraphicsContext(image) {}
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF dst, int srcX, int srcY, int srcWidth,
                      int srcHeight, eSDUnit unit, SDImageAttributes* attributes) override
    {
        calls.push_back(ImageCall{dst, srcX, srcY, srcWidth, srcHeight, attributes != nullptr});
        return SDGraphicsContext::DrawImage(image, dst, srcX, srcY, srcWidth, srcHeight, unit, attributes);
    }
    std::vector<ImageCall> calls;
};

class CNoFlashResource : public IAnnotationResource
{
public:
    boost::shared_ptr<SDImage> GetNoFlashImage() override { return image; }
    boost::shared_ptr<SDImage> image;
};

class FakeFlashContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resource.reset(new CNoFlashResource());
        pAnnotationResource_G = resource;
    }
    void TearDown() override
    {
        pAnnotationResource_G.reset();
        SetFlashNumericHandwritingChecksums(std::set<CAtlString>());
    }
    QString Movie(const char* name, int width, int height, long background = -1)
    {
        return flashtest::WriteSwf(dir.filePath(name), width, height, background);
    }

    QTemporaryDir dir;
    boost::shared_ptr<CNoFlashResource> resource;
};

TEST_F(FakeFlashContainerTest, HookupAcceptsStagesFromTenPixelsAndReportsTheSizeRead)
{
    struct Case {
        int width, height;
        BOOL accepted;
    } cases[] = {{10, 10, TRUE}, {9, 400, FALSE}, {400, 9, FALSE}, {640, 480, TRUE}};
    for (const Case& c : cases) {
        CFakeFlashContainer container(nullptr, 0);
        CSize size(0, 0);
        QString movie = Movie("m.swf", c.width, c.height, 0x123456);
        EXPECT_EQ(c.accepted, container.HookupFlashControl(PathOf(movie), size, nullptr, RectF(0, 0, 50, 50)))
            << c.width << "x" << c.height;
        EXPECT_EQ(c.width, size.cx);
        EXPECT_EQ(c.height, size.cy);
        EXPECT_EQ(c.accepted ? CSize(c.width, c.height) : CSize(0, 0), container.MovieSize());
        EXPECT_EQ(c.accepted ? 0x123456u : 0xFFFFFFu, container.BackgroundColor());
    }
}

TEST_F(FakeFlashContainerTest, HookupRefusesAMissingMovieAndLeavesTheSizeAlone)
{
    CFakeFlashContainer container(nullptr, 0);
    CSize size(7, 7);
    EXPECT_FALSE(container.HookupFlashControl(PathOf(dir.filePath("absent.swf")), size, nullptr, RectF()));
    EXPECT_EQ(CSize(7, 7), size);
}

TEST_F(FakeFlashContainerTest, PlaysNothingAndAnswersAsAContainerWithoutAPlayer)
{
    CFakeFlashContainer container(nullptr, 7);
    EXPECT_EQ(E_FAIL, container.Play());
    EXPECT_EQ(E_FAIL, container.Rewind());
    EXPECT_EQ(E_FAIL, container.StepForward());
    EXPECT_EQ(E_FAIL, container.StepBack());
    EXPECT_EQ(E_FAIL, container.Loop());
    EXPECT_EQ(E_FAIL, container.Stop());
    EXPECT_EQ(E_NOTIMPL, container.SetVariable(0, L"a", L"b"));
    EXPECT_EQ(S_OK, container.ShowFlashMenu());
    EXPECT_EQ(0, container.UnhookFlashControl());
    EXPECT_EQ(7, container.InstalledFlashVersion());
    EXPECT_FALSE(container.IsPlaying());
    EXPECT_FALSE(container.IsLooping());
    EXPECT_FALSE(container.IsScaleModeSetToNoScale());
    EXPECT_FALSE(container.IsPixelTransparent(PointF(1, 1)));
    EXPECT_FALSE(container.GetFlashSnapshotAsSDBitmapPtr(true));
}

TEST_F(FakeFlashContainerTest, DrawsThePlaceholderStretchedIntoTheDestination)
{
    resource->image.reset(new SDBitmap(40, 30));
    QImage target(200, 200, QImage::Format_ARGB32_Premultiplied);
    struct Case {
        int alpha;
        bool attributes;
    } cases[] = {{255, false}, {128, true}};
    for (const Case& c : cases) {
        boost::shared_ptr<CImageRecordingContext> gc(new CImageRecordingContext(&target));
        CFakeFlashContainer container(nullptr, 0);
        container.DrawBitmapIntoGraphics(gc, RectF(10, 20, 100, 50), RectF(1, 2, 3, 4), c.alpha, true);
        ASSERT_EQ(1u, gc->calls.size()) << c.alpha;
        const ImageCall& call = gc->calls[0];
        EXPECT_FLOAT_EQ(10, call.destination.X);
        EXPECT_FLOAT_EQ(20, call.destination.Y);
        EXPECT_FLOAT_EQ(100, call.destination.Width);
        EXPECT_FLOAT_EQ(50, call.destination.Height);
        EXPECT_EQ(0, call.srcX);
        EXPECT_EQ(0, call.srcY);
        EXPECT_EQ(40, call.srcWidth);
        EXPECT_EQ(30, call.srcHeight);
        EXPECT_EQ(c.attributes, call.withAttributes);
    }
}

TEST_F(FakeFlashContainerTest, DrawsNothingWithoutContextImageOrServices)
{
    QImage target(50, 50, QImage::Format_ARGB32_Premultiplied);
    boost::shared_ptr<CImageRecordingContext> gc(new CImageRecordingContext(&target));
    CFakeFlashContainer container(nullptr, 0);
    container.DrawBitmapIntoGraphics(gc, RectF(0, 0, 10, 10), RectF(), 255, false);
    container.DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext>(), RectF(0, 0, 10, 10), RectF(), 255,
                                     false);
    pAnnotationResource_G.reset();
    container.DrawBitmapIntoGraphics(gc, RectF(0, 0, 10, 10), RectF(), 255, false);
    EXPECT_TRUE(gc->calls.empty());
}

class NumericHandwritingTest : public FakeFlashContainerTest
{
protected:
    CAtlString DigestOf(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return CAtlString(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex().constData());
    }
};

TEST_F(NumericHandwritingTest, AMovieIsKnownByItsDigestInAnyLetterCase)
{
    QString movie = Movie("numbers.swf", 100, 100);
    QString other = Movie("other.swf", 120, 100);
    CAtlString digest = DigestOf(movie);
    CAtlString upper = digest;
    upper.MakeUpper();
    ASSERT_NE(digest, upper);

    SetFlashNumericHandwritingChecksums({CAtlString(L"00000000000000000000000000000000"), upper});
    EXPECT_TRUE(FlashUsesNumericHandwriting(PathOf(movie)));
    EXPECT_FALSE(FlashUsesNumericHandwriting(PathOf(other)));

    SetFlashNumericHandwritingChecksums({digest, digest});
    EXPECT_EQ(1u, g_NumericFlashChecksums.size());
    EXPECT_TRUE(FlashUsesNumericHandwriting(PathOf(movie)));

    SetFlashNumericHandwritingChecksums(std::set<CAtlString>());
    EXPECT_FALSE(FlashUsesNumericHandwriting(PathOf(movie)));
}

TEST_F(NumericHandwritingTest, FilesThatCannotBeMappedNeverNeedIt)
{
    QString empty = flashtest::WriteFile(dir.filePath("empty.swf"), QByteArray());
    // The digest of no bytes at all must not make an empty file match.
    SetFlashNumericHandwritingChecksums({CAtlString(L"d41d8cd98f00b204e9800998ecf8427e")});
    EXPECT_FALSE(FlashUsesNumericHandwriting(PathOf(empty)));
    EXPECT_FALSE(FlashUsesNumericHandwriting(PathOf(dir.filePath("absent.swf"))));
}

} // namespace
