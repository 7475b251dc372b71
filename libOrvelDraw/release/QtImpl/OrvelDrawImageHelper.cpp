/*
 * Saves, loads, measures and rescales pictures by way of SDImage, SDBitmap and Qt's image reader,
 * and keeps a list of cache clean-up functions. Saving without a given type goes from the
 * lower-cased extension to a MIME type and from there to an encoder identifier, while ShrinkToFile
 * picks its encoder itself. Sizes come either from a full decode or, for PNG and JPEG files with
 * an intact ending, from the header alone. The clean-up list is the only thing that changes and
 * lasts between calls.
 */
#include "OrvelDrawImageHelper.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"

#include <QImageReader>
#include <QPixmap>

namespace {

struct MimeEncoder
{
    wchar_t const* mime;
    _GUID const* id;
};

// Tested in this order.
MimeEncoder const kEncoders[] = {
    {L"image/jpeg", &CLSID_ImageJPG}, {L"image/gif", &CLSID_ImageGIF},
    {L"image/bmp", &CLSID_ImageBMP},  {L"image/tiff", &CLSID_ImageTIF},
    {L"image/png", &CLSID_ImagePNG},
};

// Lower case lets the comparisons in this file match .JPG as well as .jpg.
CAtlString LowerExtension(COrvelFilePath const& path)
{
    CAtlString extension = path.GetFileExtension();
    extension.MakeLower();
    return extension;
}

wchar_t const* MimeOfExtension(CAtlString const& extension)
{
    if (extension == L".jpeg" || extension == L".jpg")
        return L"image/jpeg";
    if (extension == L".gif")
        return L"image/gif";
    if (extension == L".bmp")
        return L"image/bmp";
    if (extension == L".tiff" || extension == L".tif")
        return L"image/tiff";
    // Also the answer for an unknown or missing extension.
    return L"image/png";
}

// Truncated towards zero, at least 1, then capped at `bound`.
int FollowingSide(long double side, int bound)
{
    // A side of 0.4 truncates to 0 and is raised to 1, so a very long, thin picture still gets a
    // valid size. The cap comes last, so a bound below 1 is returned as it is, and ScaleImage then
    // refuses it.
    int value = int(side);
    if (value < 1)
        value = 1;
    return value > bound ? bound : value;
}

// The values arrive as int, so the difference of two colour bytes can go negative instead of
// wrapping. The tolerance is inclusive, and 0 asks for equality.
bool Near(int a, int b, int tolerance)
{
    return std::abs(a - b) <= tolerance;
}

std::vector<void (*)()>& EnsureInitCleanupFuncs()
{
    // Made on first use, so installing works from any static initialiser.
    static std::vector<void (*)()> functions;
    return functions;
}

// The frame count of the image's first frame dimension, whose identifier goes
// to `dimension`; 0 and an all-zero identifier for an image without one.
unsigned int FramesOfFirstDimension(SDImage& image, _GUID* dimension)
{
    std::memset(dimension, 0, sizeof *dimension);
    unsigned int const count = image.GetFrameDimensionsCount();
    if (count == 0)
        return 0;
    std::vector<_GUID> dimensions(count);
    image.GetFrameDimensionsList(dimensions.data(), count);
    *dimension = dimensions[0];
    return image.GetFrameCount(&dimensions[0]);
}

} // namespace

wchar_t const* OrvelDrawImageHelper::MimeTypeOfPath(COrvelFilePath const& path)
{
    return MimeOfExtension(LowerExtension(path));
}

// Answers 1 for a known type and -1 otherwise, not a position in the table. The comparison is
// exact, letter case included. The identifier pointer may be null for a mere test, and its target
// is left alone when nothing matches.
int OrvelDrawImageHelper::GetEncoderClsid(wchar_t const* mimeType, _GUID* id)
{
    if (!mimeType)
        return -1;
    for (MimeEncoder const& e : kEncoders) {
        if (std::wcscmp(e.mime, mimeType) == 0) {
            if (id)
                *id = *e.id;
            return 1;
        }
    }
    return -1;
}

HRESULT OrvelDrawImageHelper::OrvelDrawImageSave(boost::shared_ptr<SDImage> const& image,
                                                 CAtlString const& path, wchar_t const* mimeType)
{
    if (!image)
        return E_INVALIDARG;
    // A given type wins over the extension: image/png with a path ending in .gif selects the PNG
    // encoder.
    if (!mimeType)
        mimeType = MimeTypeOfPath(COrvelFilePath(path));
    _GUID id;
    // Cleared first because GetEncoderClsid writes nothing for an unknown type.
    std::memset(&id, 0, sizeof id);
    GetEncoderClsid(mimeType, &id);
    return image->Save(path, &id);
}

HRESULT OrvelDrawImageHelper::OrvelDrawImageSave(boost::shared_ptr<SDImage> const&, IStream*&,
                                                 wchar_t const*)
{
    // Saving to a stream is not supported, and the arguments are not looked at.
    return E_NOTIMPL;
}

HRESULT OrvelDrawImageHelper::OrvelDrawImageLoadfromFile(boost::shared_ptr<SDImage>& image,
                                                         COrvelFilePath const& path)
{
    // For a missing file the caller's image pointer keeps its old value.
    if (!path.FileExists())
        return E_FAIL;
    image = SDImage::FromFile(path.GetFilePathString());
    return S_OK;
}

bool OrvelDrawImageHelper::CreatePNGFromImageFile(COrvelFilePath const& source,
                                                  COrvelFilePath const& target)
{
    if (!source.FileExists() || target.IsEmptyPath())
        return false;
    SDImage image(source.GetFilePathString(), false);
    // The PNG encoder is used whatever extension the target has.
    return SUCCEEDED(image.Save(target.GetFilePathString(), &CLSID_ImagePNG));
}

// Stretches the picture to fill exactly width by height; keeping its proportions is up to the
// caller. The result is empty for a size below 1 or when drawing fails.
boost::shared_ptr<SDBitmap> OrvelDrawImageHelper::ScaleImage(
    int width, int height, boost::shared_ptr<SDImage> const& image)
{
    if (width < 1 || height < 1)
        return NULL_SDBitmapPtr;
    boost::shared_ptr<SDBitmap> bitmap(new SDBitmap(width, height));
    HRESULT drawn = E_FAIL;
    {
        // The painter ends with the context, before the bitmap is handed out.
        boost::shared_ptr<SDImage> const target = bitmap;
        SDGraphicsContext context(target);
        context.SetInterpolationMode(SDInterpolationModeHighQuality);
        drawn = context.DrawImage(image, 0, 0, width, height);
    }
    if (FAILED(drawn))
        return NULL_SDBitmapPtr;
    return bitmap;
}

bool OrvelDrawImageHelper::ShrinkToFile(boost::shared_ptr<SDImage> const& image,
                                        COrvelFilePath const& path, int maxWidth, int maxHeight)
{
    if (!image)
        return false;
    int const w = int(image->GetWidth());
    int const h = int(image->GetHeight());
    if (w < 1 || h < 1)
        return false;
    long double const ratio = (long double)w / (long double)h;
    int newWidth, newHeight;
    // The longer side takes its bound whatever the source measures, so a small picture is enlarged
    // too. With bounds of 100 x 100, a 400 x 200 picture has ratio 2 and becomes 100 x 50, and a
    // 200 x 400 one has ratio 0.5 and becomes 50 x 100.
    if (ratio >= 1) {
        newWidth = maxWidth < 1 ? 1 : maxWidth;
        newHeight = FollowingSide(maxWidth / ratio, maxHeight);
    } else {
        newHeight = maxHeight < 1 ? 1 : maxHeight;
        newWidth = FollowingSide(maxHeight * ratio, maxWidth);
    }
    boost::shared_ptr<SDBitmap> scaled = ScaleImage(newWidth, newHeight, image);
    if (!scaled)
        return false;
    CAtlString const extension = LowerExtension(path);
    // Only the two JPEG spellings choose JPEG. Other extensions get PNG data, unlike in
    // MimeTypeOfPath, which also knows GIF, BMP and TIFF.
    bool const jpeg = extension == L".jpg" || extension == L".jpeg";
    return SUCCEEDED(
        scaled->Save(path.GetFilePathString(), jpeg ? &CLSID_ImageJPG : &CLSID_ImagePNG));
}

CSize OrvelDrawImageHelper::GetImageFileSize(COrvelFilePath const& path)
{
    CSize size(0, 0);
    CAtlString const extension = LowerExtension(path);
    // Decoded, not read from its header: a header whole over damaged data
    // would name the size of a picture that cannot be read.
    boost::shared_ptr<SDImage> image = SDImage::FromFile(path.GetFilePathString());
    if (extension != L".wmf" && extension != L".emf") {
        size.cx = int(image->GetWidth());
        size.cy = int(image->GetHeight());
        return size;
    }
    // Metafiles are measured in their own units: scale by the resolution.
    float const resolution = image->GetHorizontalResolution();
    // A metafile 2400 units wide at a resolution of 1200 comes out as 2400 * 96 / 1200 = 192. The
    // threshold keeps a zero or tiny resolution out of the division, and a fixed factor stands in.
    float const factor = resolution > 0.05f ? 96.0f / resolution : 0.01f;
    size.cx = int(float(image->GetWidth()) * factor);
    size.cy = int(float(image->GetHeight()) * factor);
    return size;
}

namespace {

// Whether the file ends as a whole PNG (its closing chunk) or JPEG (its end
// marker) does: a cut-off file is left to the decoder to judge.
bool EndsWhole(QIODevice& file, QByteArray const& format)
{
    static char const pngEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', char(0xAE), 0x42, 0x60, char(0x82)};
    static char const jpegEnd[] = {char(0xFF), char(0xD9)};
    // The lengths are passed explicitly because the PNG ending contains zero bytes, at which a
    // plain C string would stop.
    QByteArray const end = format == "png" ? QByteArray(pngEnd, sizeof pngEnd) : QByteArray(jpegEnd, sizeof jpegEnd);
    // A file shorter than the ending cannot be whole. The seek and the read leave the device at
    // its end, which is why ReadStillPictureHeader sets the file name again before asking for the
    // size.
    if (file.size() < end.size() || !file.seek(file.size() - end.size()))
        return false;
    return file.read(end.size()) == end;
}

} // namespace

// False does not mean that the picture is unreadable: other formats, and files with extra bytes
// after the ending, give it too. The size is written only on success.
bool OrvelDrawImageHelper::ReadStillPictureHeader(COrvelFilePath const& path, CSize& size)
{
    QImageReader reader(QString(path.GetFilePathString()));
    if (!reader.canRead())
        return false;
    QByteArray const format = reader.format();
    if (format != "png" && format != "jpeg")
        return false;
    if (!reader.device() || !EndsWhole(*reader.device(), format))
        return false;
    // The header is read from the start again.
    reader.setFileName(QString(path.GetFilePathString()));
    QSize const header = reader.size();
    if (!header.isValid() || header.isEmpty())
        return false;
    size.cx = header.width();
    size.cy = header.height();
    return true;
}

boost::shared_ptr<SDBitmap> OrvelDrawImageHelper::LoadScaledFromFile(COrvelFilePath const& path, int width,
                                                                     int height)
{
    if (width < 1 || height < 1)
        return NULL_SDBitmapPtr;
    QImageReader reader(QString(path.GetFilePathString()));
    // Must be set before read(), so that the reader delivers the picture at this size already.
    // Proportions are not kept.
    reader.setScaledSize(QSize(width, height));
    QImage const scaled = reader.canRead() ? reader.read() : QImage();
    if (scaled.isNull())
        return NULL_SDBitmapPtr;
    // QPixmap needs a running QGuiApplication, so this function does too.
    return SDBitmap::FromPixmap(QPixmap::fromImage(scaled));
}

unsigned int OrvelDrawImageHelper::GetNumberOfFrames(boost::shared_ptr<SDImage> const& image,
                                                     _GUID* dimension)
{
    if (!image || !dimension)
        return 0;
    unsigned int const frames = FramesOfFirstDimension(*image, dimension);
    // A picture without frame dimensions still counts as one frame.
    return frames == 0 ? 1 : frames;
}

HRESULT OrvelDrawImageHelper::GetFrameDelays(boost::shared_ptr<SDImage> const& image,
                                             CAtlArray<long>& delays)
{
    if (!image)
        return E_FAIL;
    delays.RemoveAll();
    _GUID dimension;
    unsigned int const frames = FramesOfFirstDimension(*image, &dimension);
    // The raw count is used here, so pictures with 0 frames and with 1 fail alike. The list has
    // been emptied by then, so no old delays remain in it.
    if (frames <= 1)
        return E_FAIL;

    // The size is asked for first because the length of this property varies with the picture.
    unsigned int const size = image->GetPropertyItemSize(SDPropertyTagFrameDelay);
    SDPropertyItem item;
    std::memset(&item, 0, sizeof item);
    HRESULT const hr = image->GetPropertyItem(SDPropertyTagFrameDelay, size, &item);
    if (FAILED(hr) || !item.value)
        return FAILED(hr) ? hr : E_FAIL;
    int32_t const* hundredths = static_cast<int32_t const*>(item.value);
    for (unsigned int i = 0; i < frames; ++i) {
        // Browsers show frames with tiny delays for 100 ms; so do we.
        long const ms = long(hundredths[i]) * 10;
        // The stored unit is a hundredth of a second: 12 becomes 120 ms, while 0 and 5 both become
        // 100.
        delays.Add(ms > 98 ? ms : 100);
    }
    // The value buffer is freed here, so the loop must have finished with it; the early returns
    // above hold no buffer from a successful read.
    delete[] hundredths;
    return S_OK;
}

// Works as a colour filter: pixels within the tolerance of the key on all three channels become
// the opaque key colour, and the rest become fully transparent white. With a red key of 200 and a
// red tolerance of 10, red values from 190 to 210 pass. The alpha values of pixel, key and
// tolerance play no part. The bitmap is changed in place.
void OrvelDrawImageHelper::SetColorTransparency(SDBitmap* bitmap, Color key, Color tolerance)
{
    if (!bitmap)
        return;
    int const width = int(bitmap->GetWidth());
    int const height = int(bitmap->GetHeight());
    Color const opaqueKey(255, key.GetR(), key.GetG(), key.GetB());
    Color const cleared(0, 255, 255, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color pixel;
            bitmap->GetPixel(x, y, &pixel);
            bool const keep = Near(pixel.GetR(), key.GetR(), tolerance.GetR()) &&
                              Near(pixel.GetG(), key.GetG(), tolerance.GetG()) &&
                              Near(pixel.GetB(), key.GetB(), tolerance.GetB());
            bitmap->SetPixel(x, y, keep ? opaqueKey : cleared);
        }
    }
}

// Functions run in the order they were installed, and one installed twice runs twice. The list has
// no lock.
void InstallOrvelDrawCacheCleanupFunction(void (*function)())
{
    EnsureInitCleanupFuncs().push_back(function);
}

void PerformOrvelDrawCacheCleanup()
{
    // A copy, so a clean-up function that installs another cannot upset the walk.
    std::vector<void (*)()> const functions = EnsureInitCleanupFuncs();
    // The list is not emptied, so a later call runs the same functions again, together with those
    // installed during this walk.
    for (void (*function)() : functions) {
        if (function)
            function();
    }
}
