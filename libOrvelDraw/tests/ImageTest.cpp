/*
 * Pins down how SDImage and its subclass SDBitmap load, animate, turn, save and expose pictures,
 * and how graphics contexts and the two masked or transparent drawing functions paint them. Tests
 * build a picture with known colours or a single red marker, pass it through the class and read
 * pixels back through GetRawImage, GetPixel or Qt. Where the two classes differ, as in saving,
 * frames and error codes, both behaviours are fixed separately. Objects are often closed in an
 * inner block first, because files are deleted by destructors and painting has to be finished
 * before the target is read.
 */
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "TestApp.h"
#include "TestFiles.h"

namespace {

// These values are opaque, with alpha 255, so they can be compared directly with 32-bit ARGB
// pixels.
QRgb const kRed = qRgb(255, 0, 0);
QRgb const kGreen = qRgb(0, 255, 0);
QRgb const kBlue = qRgb(0, 0, 255);
QRgb const kWhite = qRgb(255, 255, 255);

// Forces alpha to 255 so that just red, green and blue are compared; it therefore cannot be used
// to check transparency.
QRgb PixelOf(SDImage const& image, int x, int y)
{
    return image.GetRawImage()->toImage().pixel(x, y) | 0xFF000000u;
}

// A white picture with one red pixel at (1, 2), so every turn and mirror
// moves the marker somewhere different.
QPixmap MarkedPixmap(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kWhite);
    // The marker needs a picture at least 2 wide and 3 high, so 3 by 3 is about as small as
    // callers may go.
    image.setPixel(1, 2, kRed);
    return QPixmap::fromImage(image);
}

// Scans row by row and returns the first exact match, or (-1, -1) if there is none. Formats that
// lose detail, such as JPEG, may change the colour and hide the marker.
QPoint FindRed(QImage const& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == kRed)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

class ImageTest : public ::testing::Test
{
protected:
    ImageTest() { EnsureGuiApplication(); }

    // The name matters as much as the contents, because SDImage decides by the suffix whether to
    // treat the file as an animation.
    CAtlString WriteGif(QString const& name) const
    {
        folder.Write(name, ThreeFrameGif());
        return folder.AtlPath(name);
    }

    TestFolder folder;
};

TEST_F(ImageTest, LoadsAPictureFileAsOneFrame)
{
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(kBlue);
    ASSERT_TRUE(picture.save(folder.Path("pic.png")));

    boost::shared_ptr<SDImage> image = SDImage::FromFile(folder.AtlPath("pic.png"));
    EXPECT_EQ(image->GetWidth(), 6u);
    EXPECT_EQ(image->GetHeight(), 4u);
    EXPECT_EQ(image->GetFrameCount(nullptr), 1u);
    // The last pixel of the 6 by 4 picture, which shows that the whole area was read.
    EXPECT_EQ(PixelOf(*image, 5, 3), kBlue);
    SDPropertyItem item = {};
    // A still picture has no frame delays to report, so the tag that works for an animated GIF is
    // not implemented here.
    EXPECT_EQ(image->GetPropertyItem(SDPropertyTagFrameDelay, 16, &item), E_NOTIMPL);
}

// Construction from a damaged or missing file still yields a usable object, with size 0 and no
// frames. The index rule is the same as for animations: an index up to and including the frame
// count is accepted, so with 0 frames 0 passes and 1 does not.
TEST_F(ImageTest, UnreadableFileGivesAnEmptyPictureWithoutFrames)
{
    folder.Write("broken.png", "not a picture at all");
    for (CAtlString path : {folder.AtlPath("broken.png"), folder.AtlPath("missing.png")}) {
        SDImage image(path, false);
        EXPECT_EQ(image.GetWidth(), 0u);
        EXPECT_EQ(image.GetHeight(), 0u);
        EXPECT_EQ(image.GetFrameCount(nullptr), 0u);
        EXPECT_EQ(image.SelectActiveFrame(nullptr, 0), S_OK);
        EXPECT_EQ(image.SelectActiveFrame(nullptr, 1), E_INVALIDARG);
    }
}

// The suffix test knows "gif" and "GIF" but not "Gif". The same animated data under another name
// is still read, as the width of 1 shows, but counts as a single frame.
TEST_F(ImageTest, GifFramesAreCountedOnlyForLowerOrUpperCaseSuffix)
{
    struct Case {
        char const* name;
        unsigned frames;
    } const cases[] = {{"anim.gif", 3}, {"anim2.GIF", 3}, {"anim3.Gif", 1}, {"anim4.png", 1}};
    for (Case const& c : cases) {
        SDImage image(WriteGif(c.name), false);
        EXPECT_EQ(image.GetFrameCount(nullptr), c.frames) << c.name;
        EXPECT_EQ(image.GetWidth(), 1u) << c.name;
    }
}

TEST_F(ImageTest, FrameDelaysAreReportedInHundredths)
{
    SDImage image(WriteGif("anim.gif"), false);
    // The caller asks for this size first and hands it to GetPropertyItem; an unsupported tag
    // gives 0 here and E_NOTIMPL there.
    EXPECT_EQ(image.GetPropertyItemSize(SDPropertyTagFrameDelay), 16u);
    EXPECT_EQ(image.GetPropertyItemSize(0x5101), 0u);
    EXPECT_EQ(image.GetPropertyItem(SDPropertyTagFrameDelay, 0, nullptr), E_INVALIDARG);
    SDPropertyItem item = {};
    EXPECT_EQ(image.GetPropertyItem(0x5101, 16, &item), E_NOTIMPL);
    ASSERT_EQ(image.GetPropertyItem(SDPropertyTagFrameDelay, 16, &item), S_OK);
    // The value is an array with one 32-bit delay per frame, allocated with new[], so the caller
    // has to free it with delete[].
    int32_t* delays = static_cast<int32_t*>(item.value);
    EXPECT_EQ(delays[0], 7);
    EXPECT_EQ(delays[1], 7);
    EXPECT_EQ(delays[2], 7);
    delete[] delays;
}

// Walks the frames forward, past the end and back to the start. With three frames the indexes 0 to
// 3 are accepted and 4 is refused.
TEST_F(ImageTest, SelectingFramesPlaysTheAnimationInOrder)
{
    SDImage image(WriteGif("anim.gif"), false);
    EXPECT_EQ(PixelOf(image, 0, 0), kRed);
    EXPECT_EQ(image.SelectActiveFrame(nullptr, 1), S_OK);
    EXPECT_EQ(PixelOf(image, 0, 0), kGreen);
    EXPECT_EQ(image.SelectActiveFrame(nullptr, 2), S_OK);
    EXPECT_EQ(PixelOf(image, 0, 0), kBlue);
    // One past the last frame is accepted and keeps the picture.
    EXPECT_EQ(image.SelectActiveFrame(nullptr, 3), S_OK);
    EXPECT_EQ(PixelOf(image, 0, 0), kBlue);
    EXPECT_EQ(image.SelectActiveFrame(nullptr, 4), E_INVALIDARG);
    // Frame 0 starts the file again.
    EXPECT_EQ(image.SelectActiveFrame(nullptr, 0), S_OK);
    EXPECT_EQ(PixelOf(image, 0, 0), kRed);
    EXPECT_EQ(image.SelectActiveFrame(nullptr, 1), S_OK);
    EXPECT_EQ(PixelOf(image, 0, 0), kGreen);
}

TEST_F(ImageTest, SelectingTheShownFrameAgainKeepsItAndEarlierFramesCanBeChosen)
{
    // A page selects the frame it shows at every paint.
    SDImage image(WriteGif("anim.gif"), false);
    // The steps cover what a plain move to the next frame would get wrong: selecting the same
    // frame again, going back from 2 to 1, and jumping from 0 to 2 over a frame.
    struct Step {
        unsigned frame;
        QRgb colour;
    } const steps[] = {{0, kRed},  {0, kRed},   {1, kGreen}, {1, kGreen}, {1, kGreen},
                       {2, kBlue}, {1, kGreen}, {2, kBlue},  {0, kRed},   {2, kBlue}};
    for (Step const& step : steps) {
        EXPECT_EQ(image.SelectActiveFrame(nullptr, step.frame), S_OK);
        EXPECT_EQ(PixelOf(image, 0, 0), step.colour) << "frame " << step.frame;
    }
}

TEST_F(ImageTest, SeveralFilesDecodedTogetherAreEachWhatOneFileAloneGives)
{
    // More files than helper threads, mixing stills, animations, broken and
    // missing files, so that each path must come back at its own place.
    std::vector<CAtlString> paths;
    for (int i = 0; i < 12; ++i) {
        // Each still has its own size and colour, so a result put at the wrong place differs from
        // its neighbours. The marker stays inside: for i = 11 it sits at (11, 5) in a picture of
        // 31 by 21.
        QImage picture(20 + i, 10 + i, QImage::Format_RGB32);
        picture.fill(qRgb(10 * i, 255 - 10 * i, i));
        picture.setPixel(i, i / 2, kRed);
        const QString name = QString("pic%1.png").arg(i);
        ASSERT_TRUE(picture.save(folder.Path(name)));
        paths.push_back(folder.AtlPath(name));
    }
    // Goes to index 3, on which images[3] relies further down. The broken file is inserted behind
    // it, at 7, and the missing one ends up at 14, so neither moves the animation.
    paths.insert(paths.begin() + 3, WriteGif("anim.gif"));
    folder.Write("broken.png", "not a picture at all");
    paths.insert(paths.begin() + 7, folder.AtlPath("broken.png"));
    paths.push_back(folder.AtlPath("missing.png"));

    const std::vector<boost::shared_ptr<SDImage>> images = SDImage::FromFiles(paths);
    ASSERT_EQ(images.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        // Loading the same path alone gives the reference, which also covers the broken and
        // missing files without listing their expected values.
        const boost::shared_ptr<SDImage> alone = SDImage::FromFile(paths[i]);
        // Even a file that cannot be read must give an object, not an empty pointer.
        ASSERT_TRUE(images[i]) << i;
        EXPECT_EQ(images[i]->GetWidth(), alone->GetWidth()) << i;
        EXPECT_EQ(images[i]->GetHeight(), alone->GetHeight()) << i;
        EXPECT_EQ(images[i]->GetFrameCount(nullptr), alone->GetFrameCount(nullptr)) << i;
        EXPECT_EQ(images[i]->GetRawImage()->toImage(), alone->GetRawImage()->toImage()) << i;
    }
    // The animation read elsewhere plays on here, frame after frame.
    SDImage& animation = *images[3];
    ASSERT_EQ(animation.GetFrameCount(nullptr), 3u);
    EXPECT_EQ(PixelOf(animation, 0, 0), kRed);
    EXPECT_EQ(animation.SelectActiveFrame(nullptr, 1), S_OK);
    EXPECT_EQ(PixelOf(animation, 0, 0), kGreen);
    EXPECT_EQ(animation.SelectActiveFrame(nullptr, 2), S_OK);
    EXPECT_EQ(PixelOf(animation, 0, 0), kBlue);
    EXPECT_EQ(animation.SelectActiveFrame(nullptr, 0), S_OK);
    EXPECT_EQ(PixelOf(animation, 0, 0), kRed);
    SDPropertyItem item = {};
    ASSERT_EQ(animation.GetPropertyItem(SDPropertyTagFrameDelay, 16, &item), S_OK);
    EXPECT_EQ(static_cast<int32_t*>(item.value)[2], 7);
    delete[] static_cast<int32_t*>(item.value);

    // An empty list gives an empty result.
    EXPECT_TRUE(SDImage::FromFiles(std::vector<CAtlString>()).empty());
}

// For SDImage the encoder wins over the name: "d.png" with the BMP encoder holds a BMP. Without an
// encoder the suffix decides, and an unknown suffix fails. A name with no extension fails even
// with a known encoder.
TEST_F(ImageTest, SaveChoosesTheFormatByEncoderOrExtension)
{
    SDImage image(MarkedPixmap(8, 8));
    struct Case {
        char const* name;
        _GUID const* encoder;
        HRESULT result;
        char const* kind;
    } const cases[] = {
        {"a.png", &CLSID_ImagePNG, S_OK, "PNG"},
        {"b.bmp", nullptr, S_OK, "BMP"},
        {"c.jpg", &CLSID_ImageJPG, S_OK, "JPG"},
        {"d.png", &CLSID_ImageBMP, S_OK, "BMP"},
        {"e.tiff", &CLSID_ImageTIF, S_OK, "TIFF"},
        {"f.tif", nullptr, S_OK, "TIFF"},
        {"g.xyz", &CLSID_ImageGIF, E_FAIL, nullptr}, // Qt has no GIF writer
        {"h.xyz", &IID_IUnknown, S_OK, "PNG"},       // unknown encoders write PNG
        {"i.xyz", nullptr, E_FAIL, nullptr},
        {"noextension", &CLSID_ImagePNG, E_FAIL, "none"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(image.Save(folder.AtlPath(c.name), c.encoder), c.result) << c.name;
        // A null kind means that just the result code counts and whatever is on disk is not looked
        // at.
        if (c.kind) {
            EXPECT_EQ(FileKind(folder.Read(c.name)), QByteArray(c.kind)) << c.name;
        }
    }
    EXPECT_EQ(image.ReduceResolutionAndSave(folder.AtlPath("small.png"), 50), S_OK);
    // This function writes JPEG data even though the name ends in png.
    EXPECT_EQ(FileKind(folder.Read("small.png")), QByteArray("JPG"));
    QImage back(folder.Path("a.png"));
    EXPECT_EQ(FindRed(back), QPoint(1, 2));
}

// Values 0 to 3 turn the picture clockwise in quarter steps; 4 to 7 do the same turn and then
// mirror left to right. With 30 by 20 and the marker at (1, 2), a quarter turn takes (x, y) to (19
// - y, x) = (17, 1), and mirroring that in the new width of 20 gives (2, 1), the entry for 5. A
// value outside the range, such as 9, succeeds and changes nothing.
TEST_F(ImageTest, RotateFlipTurnsAndMirrorsThePicture)
{
    struct Case {
        int type;
        QSize size;
        QPoint marker;
    } const cases[] = {
        {0, QSize(30, 20), QPoint(1, 2)},  {1, QSize(20, 30), QPoint(17, 1)},
        {2, QSize(30, 20), QPoint(28, 17)}, {3, QSize(20, 30), QPoint(2, 28)},
        {4, QSize(30, 20), QPoint(28, 2)}, {5, QSize(20, 30), QPoint(2, 1)},
        {6, QSize(30, 20), QPoint(1, 17)}, {7, QSize(20, 30), QPoint(17, 28)},
        {9, QSize(30, 20), QPoint(1, 2)},
    };
    for (Case const& c : cases) {
        SDImage image(MarkedPixmap(30, 20));
        SDBitmap bitmap(MarkedPixmap(30, 20));
        EXPECT_EQ(image.RotateFlip(eSDRotateFlipType(c.type)), S_OK);
        EXPECT_EQ(bitmap.RotateFlip(eSDRotateFlipType(c.type)), S_OK);
        // The casts give both list entries one type, so the same checks run on the image and on
        // the bitmap through the base class.
        for (SDImage const* turned : {static_cast<SDImage const*>(&image),
                                      static_cast<SDImage const*>(&bitmap)}) {
            EXPECT_EQ(QSize(int(turned->GetWidth()), int(turned->GetHeight())), c.size)
                << c.type;
            EXPECT_EQ(FindRed(turned->GetRawImage()->toImage()), c.marker) << c.type;
        }
    }
}

// The second call must return the same object as the first, and the original must stay unmirrored.
// In a width of 30 the marker moves from column 1 to 29 - 1 = 28.
TEST_F(ImageTest, FlipImageIsMadeOnceAndMirrored)
{
    SDImage image(MarkedPixmap(30, 20));
    boost::shared_ptr<SDImage> flip = image.GetFlipImage();
    ASSERT_TRUE(flip);
    EXPECT_EQ(flip, image.GetFlipImage());
    EXPECT_EQ(FindRed(flip->GetRawImage()->toImage()), QPoint(28, 2));
    EXPECT_EQ(FindRed(image.GetRawImage()->toImage()), QPoint(1, 2));
    // A bitmap cannot be cloned, so it has no flip image.
    SDBitmap bitmap(4, 4);
    EXPECT_FALSE(bitmap.GetFlipImage());
}

// The copy holds the frame shown when it was made and does not follow the original to frame 1. It
// reports one frame, yet selecting frame 0 on it fails, unlike on an image loaded from a file.
TEST_F(ImageTest, CloneIsAnIndependentSingleFrameCopy)
{
    SDImage image(WriteGif("anim.gif"), false);
    boost::shared_ptr<SDImage> clone = image.Clone();
    EXPECT_EQ(clone->GetFrameCount(nullptr), 1u);
    EXPECT_EQ(PixelOf(*clone, 0, 0), kRed);
    image.SelectActiveFrame(nullptr, 1);
    EXPECT_EQ(PixelOf(*clone, 0, 0), kRed);
    EXPECT_EQ(clone->SelectActiveFrame(nullptr, 0), E_FAIL);
}

TEST_F(ImageTest, TemporaryFileGoesWithTheImage)
{
    QString const kept = folder.Write("kept.gif", ThreeFrameGif());
    QString const temporary = folder.Write("temporary.gif", ThreeFrameGif());
    // Makes the file read-only, which on Windows blocks deletion until the attribute is lifted;
    // the file has to go all the same.
    QFile::setPermissions(temporary, QFile::ReadOwner);
    {
        // The second argument says whether the destructor deletes the file. The block ends the
        // life of both images before the disk is checked.
        SDImage keep(CAtlString(kept), false);
        SDImage drop(CAtlString(temporary), true);
        EXPECT_EQ(drop.GetFrameCount(nullptr), 3u);
    }
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_FALSE(QFile::exists(temporary));
}

// Fixes the answers of the functions that do no real work. SDImage mostly says E_NOTIMPL where
// SDBitmap says E_FAIL, though the three-argument Save gives E_NOTIMPL for both. Where a null
// argument is checked, that check comes first and gives E_INVALIDARG.
TEST_F(ImageTest, StubsAnswerTheirFixedResults)
{
    SDImage image(MarkedPixmap(3, 3));
    SDBitmap bitmap(3, 3);
    _GUID id = {};
    int stream = 0;
    // Just a non-null address to get past the null checks. There is no stream behind it, so a Save
    // that really used it would read memory that is not an IStream; the palette pointer below
    // borrows the same address.
    IStream* someStream = reinterpret_cast<IStream*>(&stream);
    boost::shared_ptr<SDImage> other = image.Clone();

    EXPECT_EQ(image.Save(someStream, &id), E_NOTIMPL);
    EXPECT_EQ(bitmap.Save(someStream, &id), E_FAIL);
    EXPECT_EQ(bitmap.Save(static_cast<IStream*>(nullptr), &id), E_INVALIDARG);
    EXPECT_EQ(image.Save(someStream, &id, nullptr), E_NOTIMPL);
    EXPECT_EQ(bitmap.Save(someStream, &id, nullptr), E_NOTIMPL);
    EXPECT_EQ(image.SaveAdd(other, nullptr), E_NOTIMPL);
    EXPECT_EQ(image.SaveAdd(NULL_SDImagePtr, nullptr), E_INVALIDARG);
    EXPECT_EQ(bitmap.SaveAdd(other, nullptr), E_FAIL);
    EXPECT_EQ(bitmap.SaveAdd(NULL_SDImagePtr, nullptr), E_INVALIDARG);
    EXPECT_EQ(image.SaveAdd(nullptr), E_NOTIMPL);
    EXPECT_EQ(bitmap.SaveAdd(nullptr), E_FAIL);
    EXPECT_EQ(image.GetHorizontalResolution(), 0.0f);
    EXPECT_EQ(bitmap.GetHorizontalResolution(), 0.0f);
    EXPECT_EQ(image.GetPixelFormat(), 0);
    EXPECT_EQ(image.GetFrameDimensionsCount(), 1u);
    EXPECT_EQ(bitmap.GetFrameDimensionsCount(), 0u);
    // The answer is 1 rather than S_OK, so callers must not compare it with S_OK.
    EXPECT_EQ(image.GetFrameDimensionsList(&id, 1), 1);
    EXPECT_EQ(bitmap.GetFrameDimensionsList(&id, 1), E_FAIL);
    // A bitmap reports no frames although it has a picture.
    EXPECT_EQ(bitmap.GetFrameCount(&id), 0u);
    EXPECT_EQ(bitmap.SelectActiveFrame(&id, 0), E_FAIL);
    EXPECT_EQ(bitmap.GetPropertyItemSize(SDPropertyTagFrameDelay), 0u);
    SDPropertyItem item = {};
    EXPECT_EQ(bitmap.GetPropertyItem(SDPropertyTagFrameDelay, 16, &item), E_FAIL);
    EXPECT_EQ(image.GetRawFormat(&id), E_NOTIMPL);
    EXPECT_EQ(image.GetRawFormat(nullptr), E_INVALIDARG);
    EXPECT_EQ(bitmap.GetRawFormat(&id), E_FAIL);
    EXPECT_EQ(bitmap.GetRawFormat(nullptr), E_INVALIDARG);
    EXPECT_EQ(image.GetPaletteSize(), 0);
    SDColorPalette* palette = reinterpret_cast<SDColorPalette*>(&stream);
    EXPECT_EQ(image.GetPalette(palette, 4), E_NOTIMPL);
    EXPECT_EQ(image.GetPalette(nullptr, 4), E_INVALIDARG);
    EXPECT_EQ(bitmap.GetPalette(palette, 4), E_FAIL);
    EXPECT_EQ(bitmap.SetPalette(palette), E_FAIL);
    EXPECT_EQ(bitmap.SetPalette(nullptr), E_INVALIDARG);
    EXPECT_EQ(bitmap.GetHBITMAP(Color(), nullptr), E_FAIL);
    EXPECT_EQ(bitmap.GetHICON(nullptr), E_FAIL);
    EXPECT_FALSE(bitmap.Clone());
    RectF bounds;
    eSDUnit unit = SDUnitPixel;
    EXPECT_EQ(image.GetBounds(nullptr, &unit), E_INVALIDARG);
    EXPECT_EQ(image.GetBounds(&bounds, nullptr), E_INVALIDARG);
}

TEST_F(ImageTest, BitmapMadeBySizeIsTransparent)
{
    SDBitmap bitmap(10, 5);
    EXPECT_EQ(bitmap.GetWidth(), 10u);
    EXPECT_EQ(bitmap.GetHeight(), 5u);
    // Starts at -1 so that the zeros expected for X and Y must really have been written.
    RectF bounds(-1, -1, -1, -1);
    eSDUnit unit = SDUnitPixel;
    EXPECT_EQ(bitmap.GetBounds(&bounds, &unit), S_OK);
    EXPECT_EQ(bounds.X, 0.0f);
    EXPECT_EQ(bounds.Y, 0.0f);
    EXPECT_EQ(bounds.Width, 10.0f);
    EXPECT_EQ(bounds.Height, 5.0f);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) {
            // A non-zero start value, so that a GetPixel which returned S_OK without writing
            // anything would be noticed.
            Color c(0xDEADBEEF);
            EXPECT_EQ(bitmap.GetPixel(x, y, &c), S_OK);
            EXPECT_EQ(c.GetValue(), 0u);
        }
}

// Colours are stored without premultiplying: red must still be 255 beside an alpha of 128.
TEST_F(ImageTest, BitmapPixelsRoundTripAsStored)
{
    SDBitmap bitmap(4, 4);
    Color const halfRed(128, 255, 0, 0);
    EXPECT_EQ(bitmap.SetPixel(2, 3, halfRed), S_OK);
    Color back;
    EXPECT_EQ(bitmap.GetPixel(2, 3, &back), S_OK);
    EXPECT_EQ(back.GetValue(), halfRed.GetValue());
    EXPECT_EQ(bitmap.GetPixel(2, 3, nullptr), E_INVALIDARG);
}

// Locking works just for the full area: 10 by 4 of a 10 by 5 bitmap gives E_NOTIMPL, while a
// missing rectangle or data pointer gives E_INVALIDARG.
TEST_F(ImageTest, LockBitsHandsOutTheWholeBitmapsOwnPixels)
{
    SDBitmap bitmap(10, 5);
    SDBitmapData data = {};
    RectF const part(0, 0, 10, 4);
    RectF const whole(0, 0, 10, 5);
    EXPECT_EQ(bitmap.LockBits(&part, 0, 0, &data), E_NOTIMPL);
    EXPECT_EQ(bitmap.LockBits(nullptr, 0, 0, &data), E_INVALIDARG);
    EXPECT_EQ(bitmap.LockBits(&whole, 0, 0, nullptr), E_INVALIDARG);
    ASSERT_EQ(bitmap.LockBits(&whole, 0, 0, &data), S_OK);
    EXPECT_EQ(data.Width, 10u);
    EXPECT_EQ(data.Height, 5u);
    EXPECT_EQ(data.Stride, 40);
    // The stride is in bytes, so the row is found on a byte pointer before the cast: row 2 starts
    // at 2 * 40 = 80. Index 7 then counts whole pixels, which makes the write land on (7, 2),
    // where GetPixel looks for it afterwards.
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uchar*>(data.Scan0) + 2 * data.Stride);
    row[7] = 0xFF00FF00u;
    EXPECT_EQ(bitmap.UnlockBits(&data), S_OK);
    EXPECT_EQ(bitmap.UnlockBits(nullptr), E_INVALIDARG);
    Color c;
    bitmap.GetPixel(7, 2, &c);
    EXPECT_EQ(c.GetValue(), 0xFF00FF00u);
}

// Pictures read from files come in many forms (grey, paletted, with half
// transparency); locked, each hands out four bytes per pixel in blue,
// green, red, alpha order, not premultiplied, for every pixel of every row.
TEST_F(ImageTest, LockedPicturesOfEveryFormHandOutFourBytesAPixel)
{
    struct Case {
        const char* name;
        QImage::Format format;
        QRgb colour;
    };
    const Case cases[] = {
        {"grey.png", QImage::Format_Grayscale8, qRgb(0x40, 0x40, 0x40)},
        {"palette.png", QImage::Format_Indexed8, qRgb(0x10, 0x80, 0xF0)},
        {"plain.png", QImage::Format_RGB32, qRgb(0x10, 0x80, 0xF0)},
        {"half.png", QImage::Format_ARGB32, qRgba(0xF0, 0x80, 0x10, 0x80)},
    };
    for (const Case& c : cases) {
        // A width of 13 is not a multiple of 4, so rows with one byte per pixel are padded to 16
        // in QImage. Code that took the width for the row length would drift from the second row
        // on.
        QImage picture(13, 3, QImage::Format_ARGB32);
        picture.fill(c.colour);
        if (c.format == QImage::Format_Indexed8) {
            // Built by hand so that the table holds exactly the wanted colour; fill(0) then sets
            // the palette index, not a colour.
            picture = QImage(13, 3, QImage::Format_Indexed8);
            picture.setColorTable({c.colour});
            picture.fill(0);
        } else {
            picture = picture.convertToFormat(c.format);
        }
        ASSERT_TRUE(picture.save(folder.Path(c.name))) << c.name;
        SDBitmap bitmap(folder.AtlPath(c.name), false);
        ASSERT_EQ(13u, bitmap.GetWidth()) << c.name;
        SDBitmapData data = {};
        const RectF whole(0, 0, 13, 3);
        ASSERT_EQ(S_OK, bitmap.LockBits(&whole, 1, 0, &data)) << c.name;
        EXPECT_GE(data.Stride, 13 * 4) << c.name;
        // Points to the last pixel of the last row, row 2 and column 12, where an error in stride
        // or pixel size has added up the most.
        const uchar* last = static_cast<const uchar*>(data.Scan0) + 2 * data.Stride + 12 * 4;
        EXPECT_EQ(qBlue(c.colour), last[0]) << c.name;
        EXPECT_EQ(qGreen(c.colour), last[1]) << c.name;
        // For "half.png" red must be 0xF0; premultiplied by the alpha of 0x80 it would be about
        // 0x78.
        EXPECT_EQ(qRed(c.colour), last[2]) << c.name;
        EXPECT_EQ(qAlpha(c.colour), last[3]) << c.name;
        EXPECT_EQ(S_OK, bitmap.UnlockBits(&data));
    }
}

// GetRawImage gives a snapshot, and the shared pointer keeps it alive. A later SetPixel must show
// up in the next snapshot without changing the one already handed out.
TEST_F(ImageTest, RawPixmapHandedOutEarlierStaysUsable)
{
    SDBitmap bitmap(6, 6);
    bitmap.SetPixel(1, 1, Color(0xFFFF0000));
    boost::shared_ptr<QPixmap> first = bitmap.GetRawImage();
    bitmap.SetPixel(1, 1, Color(0xFF0000FF));
    boost::shared_ptr<QPixmap> second = bitmap.GetRawImage();
    // The first is a picture of the pixels at its time, still alive.
    EXPECT_EQ(first->size(), QSize(6, 6));
    EXPECT_EQ(first->toImage().pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(second->toImage().pixel(1, 1), 0xFF0000FFu);
}

TEST_F(ImageTest, ContextOnABitmapPaintsIntoItsPixels)
{
    boost::shared_ptr<SDImage> bitmap(new SDBitmap(8, 8));
    QImage green(2, 2, QImage::Format_RGB32);
    green.fill(kGreen);
    {
        boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromImage(bitmap);
        // The context paints on the bitmap's own device, not on a copy that would need writing
        // back.
        EXPECT_EQ(context->GetHDC(), bitmap->GetRawDevice());
        boost::shared_ptr<SDImage> patch(new SDImage(QPixmap::fromImage(green)));
        EXPECT_EQ(context->DrawImage(patch, 2, 2), S_OK);
    }
    // Read after the block so that the context is gone and its painting finished. The 2 by 2 patch
    // at (2, 2) covers columns and rows 2 and 3, so (3, 3) is green and (4, 4) is still clear.
    Color c;
    static_cast<SDBitmap&>(*bitmap).GetPixel(3, 3, &c);
    EXPECT_EQ(c.GetValue(), kGreen);
    static_cast<SDBitmap&>(*bitmap).GetPixel(4, 4, &c);
    EXPECT_EQ(c.GetValue(), 0u);
}

TEST_F(ImageTest, BitmapsAreMadeFromPixmapsIconsAndFiles)
{
    boost::shared_ptr<SDBitmap> fromPixmap = SDBitmap::FromPixmap(MarkedPixmap(5, 7));
    EXPECT_EQ(fromPixmap->GetWidth(), 5u);
    EXPECT_EQ(FindRed(fromPixmap->GetRawImage()->toImage()), QPoint(1, 2));

    QIcon icon(MarkedPixmap(64, 64));
    // The bitmap is 32 by 32 although the icon's picture is 64 by 64.
    SDBitmap fromIcon(&icon);
    EXPECT_EQ(fromIcon.GetWidth(), 32u);
    EXPECT_EQ(fromIcon.GetHeight(), 32u);

    // A bitmap reads the contents whatever the name says, and keeps the file.
    ASSERT_TRUE(MarkedPixmap(9, 3).save(folder.Path("really-png.bmp"), "PNG"));
    {
        // The flag that makes an SDImage delete its file has no such effect on a bitmap.
        SDBitmap fromFile(folder.AtlPath("really-png.bmp"), true);
        EXPECT_EQ(fromFile.GetWidth(), 9u);
        EXPECT_EQ(fromFile.GetHeight(), 3u);
    }
    EXPECT_TRUE(QFile::exists(folder.Path("really-png.bmp")));

    // The casts choose between constructors that would all take a null pointer. Stream and
    // resource sources give an empty bitmap of size 0.
    SDBitmap fromStream(static_cast<IStream*>(nullptr));
    EXPECT_EQ(fromStream.GetWidth(), 0u);
    SDBitmap fromResource(static_cast<HINSTANCE__*>(nullptr), L"name");
    EXPECT_EQ(fromResource.GetHeight(), 0u);
}

// The reverse of SDImage: the suffix, in any case, wins over the encoder, so "a.bmp" with the JPEG
// encoder holds a BMP. The encoder matters just for a suffix without a writer, and a name with no
// extension fails whatever the encoder.
TEST_F(ImageTest, BitmapSaveFollowsTheExtension)
{
    SDBitmap bitmap(MarkedPixmap(8, 8));
    struct Case {
        char const* name;
        _GUID const* encoder;
        HRESULT result;
        char const* kind;
    } const cases[] = {
        {"a.bmp", &CLSID_ImageJPG, S_OK, "BMP"},
        {"b.png", nullptr, S_OK, "PNG"},
        {"c.bmp", &IID_IUnknown, S_OK, "BMP"},
        {"d.tif", &CLSID_ImageTIF, S_OK, "TIFF"},
        {"e.gif", nullptr, E_FAIL, nullptr},
        {"noextension", &CLSID_ImagePNG, E_FAIL, "none"},
        {"f.png", &CLSID_ImageBMP, S_OK, "PNG"},
        {"g.Jpeg", &CLSID_ImagePNG, S_OK, "JPG"},
        // A name no image writer knows takes a known encoder's format.
        {"h.tmp", &CLSID_ImageBMP, S_OK, "BMP"},
        {"i.tmp", &IID_IUnknown, E_FAIL, "none"},
        {"j.tmp", nullptr, E_FAIL, "none"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(bitmap.Save(folder.AtlPath(c.name), c.encoder), c.result) << c.name;
        if (c.kind) {
            EXPECT_EQ(FileKind(folder.Read(c.name)), QByteArray(c.kind)) << c.name;
        }
    }
}

// The value counts transparency, not opacity, so the resulting alpha is 255 minus it: 155 leaves
// 100.
TEST_F(ImageTest, TransparentImageScalesAlpha)
{
    QImage target(4, 4, QImage::Format_ARGB32);
    boost::shared_ptr<SDImage> red(new SDImage(QPixmap::fromImage([] {
        QImage i(4, 4, QImage::Format_ARGB32);
        i.fill(kRed);
        return i;
    }())));
    struct Case {
        long transparency;
        int alpha;
    } const cases[] = {{0, 255}, {255, 0}, {155, 100}};
    for (Case const& c : cases) {
        // The target is shared by the cases and must be cleared, or the new drawing would blend
        // with the previous one.
        target.fill(Qt::transparent);
        {
            boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromHDC(&target);
            DrawTransparentImage(context, red, c.transparency, RectF(0, 0, 4, 4));
            EXPECT_EQ(context->GetSmoothingMode(), SDSmoothingModeAntiAlias);
        }
        QColor const pixel = target.pixelColor(2, 2);
        // Blending rounds to whole steps, so a small difference is allowed. At alpha 0 the red
        // value means nothing and is skipped.
        EXPECT_NEAR(pixel.alpha(), c.alpha, 1) << c.transparency;
        if (c.alpha) {
            EXPECT_NEAR(pixel.red(), 255, 2);
        }
    }
    // Without a context the call must simply return.
    DrawTransparentImage(NULL_SDGraphicsContextPtr, red, 0, RectF(0, 0, 4, 4));
}

// The 4 by 2 source is drawn at twice its size, so each source pixel covers 2 by 2: target (0, 3)
// shows source (0, 1), (4, 1) shows (2, 0) and (7, 3) shows (3, 1). Blue must arrive unchanged,
// with no blending at the masked edge.
TEST_F(ImageTest, ColourMaskLeavesOutPixelsOfItsColourOnly)
{
    // Left column the mask colour, the rest blue and one pixel clear.
    QImage source(4, 2, QImage::Format_ARGB32);
    source.fill(qRgb(0, 0, 255));
    source.setPixel(0, 0, qRgb(255, 0, 255));
    source.setPixel(0, 1, qRgb(255, 0, 255));
    source.setPixel(3, 1, qRgba(0, 0, 0, 0));
    boost::shared_ptr<SDBitmap> bitmap(new SDBitmap(QPixmap::fromImage(source)));
    QImage target(8, 4, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    {
        boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromHDC(&target);
        // The mask colour as a COLORREF: 0x00BBGGRR.
        DrawImageWithColorMask(context, bitmap, 0x00FF00FF, RectF(0, 0, 8, 4));
    }
    EXPECT_EQ(qAlpha(target.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(target.pixel(0, 3)), 0);
    EXPECT_EQ(target.pixel(4, 1), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(target.pixel(7, 3)), 0);

    // Pixels are ARGB but the mask has red in its lowest byte, so 0xFF0000FF and 0x00FF0000 are
    // both blue and match, while 0xFFFF0000 is red and is kept. A pixel with alpha 0 is left out
    // whatever its colour. The comparison is exact: blue 0xFE instead of 0xFF is enough to keep a
    // pixel.
    struct Case {
        uint32_t pixel;
        long colour;
        bool kept;
    } const cases[] = {{0xFFFF00FF, 0x00FF00FF, false}, {0xFF0000FF, 0x00FF0000, false},
                       {0xFFFF0000, 0x00FF0000, true},  {0x00123456, 0x00000000, false},
                       {0x80FF00FE, 0x00FF00FF, true}};
    for (Case const& c : cases)
        EXPECT_EQ(ColorMaskKeepsPixel(c.pixel, c.colour), c.kept) << std::hex << c.pixel << " " << c.colour;
    DrawImageWithColorMask(NULL_SDGraphicsContextPtr, bitmap, 0, RectF(0, 0, 4, 4));
}

} // namespace
