/*
 * Checks the image helper functions and the registry of cache clean-up functions against real
 * files and pixels. The fixture tests put pictures into their TestFolder, run a helper on them and
 * then inspect the result, mostly through Qt or FileKind rather than through the helper that made
 * it. Bad input is tried beside good input, to fix both the returned code and what happens to the
 * caller's output arguments. The state that outlives a test is g_calls and the registry that feeds
 * it, which g_installEarly starts to fill before main runs.
 */
#include <cstring>
#include <vector>

#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <gtest/gtest.h>

#include "OrvelDrawImageHelper.h"
#include "SDBitmap.h"
#include "SDImage.h"
#include "TestApp.h"
#include "TestFiles.h"

namespace {

// Opaque, since qRgb sets alpha to 255; as a number it is 0xFFFF0000, the value the ScaleImage
// test expects back.
QRgb const kRed = qRgb(255, 0, 0);

// A 1 by 1 GIF of two frames shown for 50 and 120 ms.
QByteArray TwoFrameGif()
{
    static unsigned char const bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x81, 0, 0,
        0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0,
        0x21, 0xF9, 4, 0x04, 5, 0, 0, 0,
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
        0x21, 0xF9, 4, 0x04, 12, 0, 0, 0,
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,
        0x3B};
    // The length must be given: the data holds zero bytes, and without a length QByteArray would
    // stop at the first of them.
    return QByteArray(reinterpret_cast<char const*>(bytes), int(sizeof(bytes)));
}

// Needs a running GUI application, because QPixmap cannot be made without one; the callers here
// get it from the fixture's constructor.
boost::shared_ptr<SDImage> RedImage(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(kRed));
    return boost::shared_ptr<SDImage>(new SDImage(pixmap));
}

// Gives an id with a known byte pattern, so that a test can tell whether a helper wrote to its
// output argument or left it alone.
_GUID Filled(unsigned char byte)
{
    _GUID id;
    std::memset(&id, byte, sizeof id);
    return id;
}

bool SameGuid(_GUID const& a, _GUID const& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Google Test builds a new fixture object for each test, so each one works with its own TestFolder
// and file names may repeat between tests.
class ImageHelperTest : public ::testing::Test
{
protected:
    ImageHelperTest() { EnsureGuiApplication(); }

    COrvelFilePath FilePath(QString const& name) const
    {
        return COrvelFilePath(folder.AtlPath(name));
    }

    // Asks Qt for the size stored in the file, independently of the helpers; a file Qt cannot read
    // gives an invalid QSize, which matches none of the expected sizes.
    QSize SizeOfFile(QString const& name) const { return QImageReader(folder.Path(name)).size(); }

    TestFolder folder;
};

// Every clean-up call, in order: 0 the counting function, 1 and 2 the others.
std::vector<int> g_calls;
void CountCleanup() { g_calls.push_back(0); }
void FirstCleanup() { g_calls.push_back(1); }
void SecondCleanup() { g_calls.push_back(2); }

// Installed during static initialisation, as the fill settings do.
struct InstallEarly
{
    // The constructor of the global object below calls this before main, so the registry must
    // already accept functions while other globals are still being set up.
    InstallEarly() { InstallOrvelDrawCacheCleanupFunction(&FirstCleanup); }
} const g_installEarly;

} // namespace

// The match is exact: other case, the short form "image/jpg", an empty string and a trailing blank
// are all refused with -1.
TEST(ImageHelper, EncoderTableKnowsFiveExactMimeTypes)
{
    struct Case {
        wchar_t const* mime;
        _GUID const* id;
    } const cases[] = {
        {L"image/jpeg", &CLSID_ImageJPG}, {L"image/gif", &CLSID_ImageGIF},
        {L"image/bmp", &CLSID_ImageBMP},  {L"image/tiff", &CLSID_ImageTIF},
        {L"image/png", &CLSID_ImagePNG},
    };
    for (Case const& c : cases) {
        // The 0xAB pattern is a marker: a known type must replace it with the encoder's id, an
        // unknown one must leave it as it was.
        _GUID id = Filled(0xAB);
        EXPECT_EQ(OrvelDrawImageHelper::GetEncoderClsid(c.mime, &id), 1);
        EXPECT_TRUE(SameGuid(id, *c.id));
    }
    for (wchar_t const* other : {L"IMAGE/PNG", L"image/jpg", L"", L"image/png "}) {
        _GUID id = Filled(0xAB);
        EXPECT_EQ(OrvelDrawImageHelper::GetEncoderClsid(other, &id), -1);
        EXPECT_TRUE(SameGuid(id, Filled(0xAB)));
    }
    EXPECT_EQ(OrvelDrawImageHelper::GetEncoderClsid(nullptr, nullptr), -1);
}

// The extension is compared without regard to case. An unknown one, or none, falls back to
// image/png, as "/t/a.svg" and "/t/noextension" show.
TEST(ImageHelper, PathExtensionsNameTheirMimeTypeInAnyCase)
{
    struct Case {
        wchar_t const* path;
        wchar_t const* mime;
    } const cases[] = {
        {L"/t/a.JPG", L"image/jpeg"}, {L"/t/a.jpeg", L"image/jpeg"}, {L"/t/a.Bmp", L"image/bmp"},
        {L"/t/a.gif", L"image/gif"},  {L"/t/a.tif", L"image/tiff"},  {L"/t/a.TIFF", L"image/tiff"},
        {L"/t/a.png", L"image/png"},  {L"/t/a.svg", L"image/png"},   {L"/t/noextension", L"image/png"},
    };
    for (Case const& c : cases)
        EXPECT_STREQ(OrvelDrawImageHelper::MimeTypeOfPath(COrvelFilePath(c.path)), c.mime)
            << QString::fromWCharArray(c.path).toStdString();
}

// A given MIME type wins over the file name: "f.png" with image/bmp holds a BMP. An unknown type
// gives PNG even for "g.bmp". With a null type the extension decides, and one without an entry,
// such as webp, gives PNG too.
TEST_F(ImageHelperTest, SaveChoosesTheFormatByMimeTypeOrLowerCasedExtension)
{
    boost::shared_ptr<SDImage> image = RedImage(8, 6);
    struct Case {
        char const* name;
        wchar_t const* mime;
        QByteArray kind;
    } const cases[] = {
        {"a.JPG", nullptr, "JPG"},        {"b.jpeg", nullptr, "JPG"},
        {"c.Bmp", nullptr, "BMP"},        {"d.tif", nullptr, "TIFF"},
        {"e.webp", nullptr, "PNG"},       {"f.png", L"image/bmp", "BMP"},
        {"g.bmp", L"image/unknown", "PNG"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(OrvelDrawImageHelper::OrvelDrawImageSave(image, folder.AtlPath(c.name), c.mime),
                  S_OK)
            << c.name;
        EXPECT_EQ(FileKind(folder.Read(c.name)), c.kind) << c.name;
    }
    EXPECT_EQ(OrvelDrawImageHelper::OrvelDrawImageSave(NULL_SDImagePtr, folder.AtlPath("x.png"),
                                                       nullptr),
              E_INVALIDARG);
    // The typed variable selects the stream overload, which answers E_NOTIMPL even for a valid
    // image and a known type.
    IStream* stream = nullptr;
    EXPECT_EQ(OrvelDrawImageHelper::OrvelDrawImageSave(image, stream, L"image/png"), E_NOTIMPL);
}

TEST_F(ImageHelperTest, LoadingAMissingFileLeavesTheImageAlone)
{
    boost::shared_ptr<SDImage> image = RedImage(2, 2);
    // A second owner of the first image, kept so that the later comparisons can tell the same
    // object from a replacement.
    boost::shared_ptr<SDImage> const before = image;
    EXPECT_EQ(OrvelDrawImageHelper::OrvelDrawImageLoadfromFile(image, FilePath("none.png")),
              E_FAIL);
    EXPECT_EQ(image, before);

    // The pixels are left unset because only the size is compared afterwards.
    ASSERT_TRUE(QImage(5, 7, QImage::Format_RGB32).save(folder.Path("pic.png")));
    EXPECT_EQ(OrvelDrawImageHelper::OrvelDrawImageLoadfromFile(image, FilePath("pic.png")), S_OK);
    // A successful load puts a new object into the caller's pointer instead of changing the old
    // image in place.
    ASSERT_NE(image, before);
    EXPECT_EQ(image->GetWidth(), 5u);
    EXPECT_EQ(image->GetHeight(), 7u);
}

TEST_F(ImageHelperTest, ConvertsReadableFilesToPng)
{
    QImage bmp(9, 4, QImage::Format_RGB32);
    bmp.fill(kRed);
    ASSERT_TRUE(bmp.save(folder.Path("in.bmp")));
    EXPECT_TRUE(OrvelDrawImageHelper::CreatePNGFromImageFile(FilePath("in.bmp"),
                                                             FilePath("out.png")));
    EXPECT_EQ(FileKind(folder.Read("out.png")), "PNG");
    EXPECT_EQ(SizeOfFile("out.png"), QSize(9, 4));

    // Three ways to fail: a source that is no picture, a source that does not exist, and a good
    // source with an empty target path.
    folder.Write("junk.bmp", "not a picture");
    EXPECT_FALSE(OrvelDrawImageHelper::CreatePNGFromImageFile(FilePath("junk.bmp"),
                                                              FilePath("junk.png")));
    EXPECT_FALSE(OrvelDrawImageHelper::CreatePNGFromImageFile(FilePath("gone.bmp"),
                                                              FilePath("gone.png")));
    EXPECT_FALSE(
        OrvelDrawImageHelper::CreatePNGFromImageFile(FilePath("in.bmp"), COrvelFilePath()));
    // The failed conversion must not leave a picture behind under the target name.
    EXPECT_EQ(FileKind(folder.Read("gone.png")), "none");
}

// The picture is stretched to the requested size without keeping its proportions: a 4 by 4 square
// fills 40 by 20.
TEST_F(ImageHelperTest, ScaleImageDrawsTheWholeImageIntoANewBitmap)
{
    boost::shared_ptr<SDBitmap> scaled = OrvelDrawImageHelper::ScaleImage(40, 20, RedImage(4, 4));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->GetWidth(), 40u);
    EXPECT_EQ(scaled->GetHeight(), 20u);
    // Both far corners and the middle are read, so an edge left transparent or blended by the
    // scaling would show.
    for (QPoint p : {QPoint(0, 0), QPoint(39, 19), QPoint(20, 10)}) {
        Color c;
        ASSERT_EQ(scaled->GetPixel(p.x(), p.y(), &c), S_OK);
        EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
    }
    // A zero or negative side, or no image, gives an empty pointer instead of a bitmap.
    EXPECT_FALSE(OrvelDrawImageHelper::ScaleImage(0, 10, RedImage(4, 4)));
    EXPECT_FALSE(OrvelDrawImageHelper::ScaleImage(10, -1, RedImage(4, 4)));
    EXPECT_FALSE(OrvelDrawImageHelper::ScaleImage(10, 10, NULL_SDImagePtr));
}

// The longer side is scaled to its side of the box and the other follows in proportion: 400 by 200
// in a box of 128 gives 128 by 200 * 128 / 400 = 64. The result is kept between 1 and the box:
// 1000 by 3 would give a height of 0.38 and gets 1, while 200 by 100 in 100 by 10 would give 50
// and is cut to 10, losing its proportions. Small pictures grow: 50 by 20 becomes 200 by 80.
TEST_F(ImageHelperTest, ShrinkToFileFitsTheLongerSideAndCapsTheOther)
{
    struct Case {
        int w, h, boxW, boxH;
        QSize written;
    } const cases[] = {
        {400, 200, 128, 128, QSize(128, 64)}, {200, 400, 128, 128, QSize(64, 128)},
        {1000, 3, 128, 128, QSize(128, 1)},   {3, 1000, 128, 128, QSize(1, 128)},
        {200, 200, 128, 128, QSize(128, 128)}, {200, 100, 100, 10, QSize(100, 10)},
        {100, 200, 10, 100, QSize(10, 100)},  {50, 20, 200, 200, QSize(200, 80)},
    };
    int n = 0;
    for (Case const& c : cases) {
        // A new name per case keeps one result from being mistaken for the next.
        QString const name = QString("thumb%1.png").arg(n++);
        EXPECT_TRUE(OrvelDrawImageHelper::ShrinkToFile(RedImage(c.w, c.h), FilePath(name),
                                                       c.boxW, c.boxH));
        EXPECT_EQ(SizeOfFile(name), c.written) << c.w << "x" << c.h;
    }
    EXPECT_TRUE(OrvelDrawImageHelper::ShrinkToFile(RedImage(30, 30), FilePath("t.JPEG"), 16, 16));
    EXPECT_EQ(FileKind(folder.Read("t.JPEG")), "JPG");
    EXPECT_FALSE(OrvelDrawImageHelper::ShrinkToFile(NULL_SDImagePtr, FilePath("n.png"), 16, 16));
    // An image object without a picture is refused just like a null pointer.
    boost::shared_ptr<SDImage> empty(new SDImage);
    EXPECT_FALSE(OrvelDrawImageHelper::ShrinkToFile(empty, FilePath("e.png"), 16, 16));
}

TEST_F(ImageHelperTest, FileSizeIsThePictureSizeAndMetafilesAreScaledByAHundredth)
{
    QImage picture(300, 250, QImage::Format_RGB32);
    picture.fill(kRed);
    ASSERT_TRUE(picture.save(folder.Path("pic.png"), "PNG"));
    // The format is named because Qt would otherwise choose it from the suffix, and it has no
    // writer for WMF or EMF. The files are really PNGs, so the suffix alone, in either case,
    // triggers the division.
    ASSERT_TRUE(picture.save(folder.Path("pic.WMF"), "PNG"));
    ASSERT_TRUE(picture.save(folder.Path("pic.emf"), "PNG"));
    CSize size = OrvelDrawImageHelper::GetImageFileSize(FilePath("pic.png"));
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, 250);
    for (char const* name : {"pic.WMF", "pic.emf"}) {
        size = OrvelDrawImageHelper::GetImageFileSize(FilePath(name));
        EXPECT_EQ(size.cx, 3) << name;
        EXPECT_EQ(size.cy, 2) << name;
    }
    size = OrvelDrawImageHelper::GetImageFileSize(FilePath("missing.png"));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
}

// Its header and end whole, its data damaged: the file cannot be read.
TEST_F(ImageHelperTest, APictureWhoseDataDoesNotDecodeHasNoFileSize)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(kRed);
    ASSERT_TRUE(picture.save(folder.Path("whole.png"), "PNG"));
    QByteArray bytes = folder.Read("whole.png");
    // Changes the 16 bytes around the middle; an XOR with a non-zero value alters each of them.
    // The header still says 64 by 48, so a size taken from the header alone would fail this test.
    for (int i = bytes.size() / 2 - 8; i < bytes.size() / 2 + 8; ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    folder.Write("damaged.png", bytes);
    const CSize whole = OrvelDrawImageHelper::GetImageFileSize(FilePath("whole.png"));
    EXPECT_EQ(whole.cx, 64);
    EXPECT_EQ(whole.cy, 48);
    const CSize damaged = OrvelDrawImageHelper::GetImageFileSize(FilePath("damaged.png"));
    EXPECT_EQ(damaged.cx, 0);
    EXPECT_EQ(damaged.cy, 0);
}

// SDBitmap itself reports 0 frames from GetFrameCount, as ImageTest.cpp shows, yet the helper
// answers 1 for it and overwrites the dimension with zeros. A null image or a null dimension gives
// 0, even for an animation.
TEST_F(ImageHelperTest, FrameCountsOfAnimationsStillsAndBitmaps)
{
    folder.Write("anim.gif", TwoFrameGif());
    boost::shared_ptr<SDImage> anim = SDImage::FromFile(folder.AtlPath("anim.gif"));
    _GUID dimension = Filled(0xCD);
    EXPECT_EQ(OrvelDrawImageHelper::GetNumberOfFrames(anim, &dimension), 2u);

    boost::shared_ptr<SDImage> bitmap(new SDBitmap(3, 3));
    dimension = Filled(0xCD);
    EXPECT_EQ(OrvelDrawImageHelper::GetNumberOfFrames(bitmap, &dimension), 1u);
    EXPECT_TRUE(SameGuid(dimension, Filled(0)));

    EXPECT_EQ(OrvelDrawImageHelper::GetNumberOfFrames(RedImage(2, 2), &dimension), 1u);
    EXPECT_EQ(OrvelDrawImageHelper::GetNumberOfFrames(NULL_SDImagePtr, &dimension), 0u);
    EXPECT_EQ(OrvelDrawImageHelper::GetNumberOfFrames(anim, nullptr), 0u);
}

TEST_F(ImageHelperTest, FrameDelaysAreInMillisecondsAndAtLeastATenthOfASecond)
{
    folder.Write("anim.gif", TwoFrameGif());
    boost::shared_ptr<SDImage> anim = SDImage::FromFile(folder.AtlPath("anim.gif"));
    CAtlArray<long> delays;
    // A leftover entry, which the helper has to drop: the count must be 2 afterwards, not 3.
    delays.Add(999);
    ASSERT_EQ(OrvelDrawImageHelper::GetFrameDelays(anim, delays), S_OK);
    ASSERT_EQ(delays.GetCount(), 2u);
    // The file asks for 50 ms, which is raised to the minimum of 100; the 120 ms of the second
    // frame stay as they are.
    EXPECT_EQ(delays[0], 100);
    EXPECT_EQ(delays[1], 120);

    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(folder.Path("still.gif.png")));
    boost::shared_ptr<SDImage> still = SDImage::FromFile(folder.AtlPath("still.gif.png"));
    EXPECT_EQ(OrvelDrawImageHelper::GetFrameDelays(still, delays), E_FAIL);
    // Failure empties the array too, so the two delays from the animation are gone.
    EXPECT_EQ(delays.GetCount(), 0u);
    boost::shared_ptr<SDImage> bitmap(new SDBitmap(3, 3));
    EXPECT_EQ(OrvelDrawImageHelper::GetFrameDelays(bitmap, delays), E_FAIL);
    EXPECT_EQ(OrvelDrawImageHelper::GetFrameDelays(NULL_SDImagePtr, delays), E_FAIL);
}

// Despite its name the function keeps the pixels close to the key and clears the others to
// transparent white. Kept pixels take the exact key colour: (205, 95, 55) becomes (200, 100, 50),
// or 0xFFC86432. The tolerance counts per channel and includes its limit: red 211 is 11 away, so
// it fails with 10 and passes with 11.
TEST(ImageHelper, ColorTransparencyLeavesAMaskOfTheKeyColour)
{
    // A plain TEST has no fixture to make the application, so it is done here.
    EnsureGuiApplication();
    Color const key(255, 200, 100, 50);
    Color const pixels[] = {
        key, Color(255, 205, 95, 55), Color(255, 211, 100, 50), Color(255, 0, 0, 0),
    };
    struct Case {
        Color tolerance;
        bool kept[4];
    } const cases[] = {
        {Color(0, 0, 0, 0), {true, false, false, false}},
        {Color(0, 10, 10, 10), {true, true, false, false}},
        {Color(0, 11, 5, 5), {true, true, true, false}},
    };
    for (Case const& c : cases) {
        // The call rewrites the pixels in place, so each tolerance starts from a fresh bitmap.
        SDBitmap bitmap(4, 1);
        for (int x = 0; x < 4; ++x)
            bitmap.SetPixel(x, 0, pixels[x]);
        OrvelDrawImageHelper::SetColorTransparency(&bitmap, key, c.tolerance);
        for (int x = 0; x < 4; ++x) {
            Color out;
            bitmap.GetPixel(x, 0, &out);
            EXPECT_EQ(out.GetValue(), c.kept[x] ? 0xFFC86432u : 0x00FFFFFFu)
                << "pixel " << x << " tolerance " << c.tolerance.GetValue();
        }
    }
    OrvelDrawImageHelper::SetColorTransparency(nullptr, key, Color(0));
}

TEST(ImageHelper, CleanupFunctionsRunInOrderOncePerInstallation)
{
    // The registry lives for the whole process and has no way to remove a
    // function, so compare against what earlier runs left installed.
    g_calls.clear();
    // A run before anything is installed here records the starting state: {1} the first time, but
    // {1, 0, 2, 0} when the test is repeated in the same process.
    PerformOrvelDrawCacheCleanup();
    std::vector<int> expected = g_calls;
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.front(), 1) << "installed during static initialisation";

    g_calls.clear();
    InstallOrvelDrawCacheCleanupFunction(&CountCleanup);
    InstallOrvelDrawCacheCleanupFunction(&SecondCleanup);
    InstallOrvelDrawCacheCleanupFunction(&CountCleanup);
    PerformOrvelDrawCacheCleanup();
    // Installing CountCleanup twice makes it run twice, since duplicates are not merged, and new
    // functions go behind those already there.
    expected.insert(expected.end(), {0, 2, 0});
    EXPECT_EQ(g_calls, expected);
}
