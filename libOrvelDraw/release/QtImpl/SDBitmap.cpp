/*
 * Wraps one QImage that every constructor creates, if only as an empty one, so the methods use it
 * without a null check. Painting through GetRawDevice, SetPixel and writes to the memory from
 * LockBits all change these same pixels, and Save, GetRawImage and GetPixel read them as they
 * stand at the call. LockBits and RotateFlip put a new picture into the existing QImage object, so
 * the device pointer keeps its address. Calls for streams, frames, properties, palettes and system
 * handles do no work and answer zero or an error code.
 */
#include "SDBitmap.h"

#include "SDLastEncodedImage.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QImageWriter>
#include <QTransform>

namespace {

QImage* transparentImage(int width, int height)
{
    QImage* image = new QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised, so this fill is what makes them transparent. A size
    // of 0 gives a null image, which reports 0 by 0.
    image->fill(QColor(0, 0, 0, 0).rgba());
    return image;
}

} // namespace

SDBitmap::SDBitmap(int width, int height) : m_image(transparentImage(width, height)) {}

SDBitmap::SDBitmap(int width, int height, int) : m_image(transparentImage(width, height)) {}

SDBitmap::SDBitmap(int width, int height, boost::shared_ptr<SDGraphicsContext> const&)
    : m_image(transparentImage(width, height))
{
}

SDBitmap::SDBitmap(QPixmap const& pixmap) : m_image(new QImage(pixmap.toImage())) {}

// A null icon gives a 0 by 0 bitmap.
SDBitmap::SDBitmap(QIcon* icon)
    : m_image(new QImage(icon ? icon->pixmap(32, 32, QIcon::Normal, QIcon::Off).toImage()
                              : QImage()))
{
}

// A file that cannot be read also leaves a 0 by 0 bitmap, so the size tells a failed load.
SDBitmap::SDBitmap(CAtlString const& path, bool) : m_image(new QImage(QString(path))) {}

SDBitmap::SDBitmap(IStream*) : m_image(new QImage) {}

SDBitmap::SDBitmap(HINSTANCE__*, wchar_t const*) : m_image(new QImage) {}

SDBitmap::~SDBitmap()
{
    m_image.reset();
    m_rawPixmap.reset();
}

boost::shared_ptr<SDBitmap> SDBitmap::FromPixmap(QPixmap const& pixmap)
{
    return boost::shared_ptr<SDBitmap>(new SDBitmap(pixmap));
}

HRESULT SDBitmap::Save(CAtlString const& path, _GUID const* encoder)
{
    // A name without an extension is refused even when an encoder is given.
    if (SDExtensionDotOfPath(path) < 0)
        return E_FAIL;
    // The file's name decides, so a ".bmp" never holds JPEG bytes. Only a
    // name that no image writer knows (a scratch file) takes the encoder's.
    QByteArray format = SDImageFormatOfPath(path);
    // Qt lists its formats in lower case, hence toLower. With an encoder known as JPEG, "a.png" is
    // still written as PNG while "a.tmp" becomes JPEG.
    if (!QImageWriter::supportedImageFormats().contains(format.toLower())) {
        char const* known = encoder ? SDImageFormatOfEncoder(*encoder) : nullptr;
        if (known)
            format = known;
    }
    return SDLastEncodedImage::Save(*m_image, QString(path), format.constData(), -1) ? S_OK : E_FAIL;
}

// Unsupported calls still tell a missing argument (E_INVALIDARG) from a request that cannot be
// served (E_FAIL).
HRESULT SDBitmap::Save(IStream* stream, _GUID const*)
{
    return stream ? E_FAIL : E_INVALIDARG;
}

HRESULT SDBitmap::Save(IStream*, _GUID const*, SDEncoderParameters const*)
{
    return E_NOTIMPL;
}

HRESULT SDBitmap::SaveAdd(boost::shared_ptr<SDImage> const& image, SDEncoderParameters const*)
{
    return image ? E_FAIL : E_INVALIDARG;
}

HRESULT SDBitmap::SaveAdd(SDEncoderParameters const*)
{
    return E_FAIL;
}

unsigned int SDBitmap::GetWidth() const
{
    return unsigned(m_image->width());
}

unsigned int SDBitmap::GetHeight() const
{
    return unsigned(m_image->height());
}

float SDBitmap::GetHorizontalResolution() const
{
    return 0.0f;
}

HRESULT SDBitmap::GetBounds(RectF* bounds, eSDUnit* unit) const
{
    if (!bounds || !unit)
        return E_INVALIDARG;
    *bounds = RectF(0.0f, 0.0f, float(GetWidth()), float(GetHeight()));
    return S_OK;
}

int SDBitmap::GetPixelFormat() const
{
    return 0;
}

unsigned int SDBitmap::GetFrameDimensionsCount() const
{
    return 0;
}

HRESULT SDBitmap::GetFrameDimensionsList(_GUID*, unsigned int)
{
    return E_FAIL;
}

unsigned int SDBitmap::GetFrameCount(_GUID const*)
{
    return 0;
}

HRESULT SDBitmap::SelectActiveFrame(_GUID const*, unsigned int)
{
    return E_FAIL;
}

unsigned int SDBitmap::GetPropertyItemSize(unsigned long)
{
    return 0;
}

HRESULT SDBitmap::GetPropertyItem(unsigned long, unsigned int, SDPropertyItem*)
{
    return E_FAIL;
}

HRESULT SDBitmap::RotateFlip(eSDRotateFlipType type)
{
    QTransform transform;
    // When the helper reports no transform the pixels stay untouched and the call still succeeds.
    // Fast transformation moves pixels without blending neighbours.
    if (SDRotateFlipTransform(type, m_image->width(), &transform))
        *m_image = m_image->transformed(transform, Qt::FastTransformation);
    return S_OK;
}

HRESULT SDBitmap::GetRawFormat(_GUID* format)
{
    return format ? E_FAIL : E_INVALIDARG;
}

int SDBitmap::GetPaletteSize()
{
    return 0;
}

HRESULT SDBitmap::GetPalette(SDColorPalette* palette, int)
{
    return palette ? E_FAIL : E_INVALIDARG;
}

boost::shared_ptr<SDImage> SDBitmap::Clone() const
{
    return NULL_SDImagePtr;
}

// A pixmap handed out earlier stays valid for whoever still holds it.
boost::shared_ptr<QPixmap> SDBitmap::GetRawImage() const
{
    m_rawPixmap.reset(new QPixmap(QPixmap::fromImage(*m_image)));
    return m_rawPixmap;
}

QPaintDevice* SDBitmap::GetRawDevice() const
{
    // Borrowed: a painter opened on it must end before the bitmap is destroyed.
    return m_image.get();
}

HRESULT SDBitmap::GetPixel(int x, int y, Color* color) const
{
    if (!color)
        return E_INVALIDARG;
    QImage const& image = *m_image;
    // The position must lie inside the image; Qt gives no meaningful colour outside it.
    color->SetValue(image.pixel(x, y));
    return S_OK;
}

HRESULT SDBitmap::SetPixel(int x, int y, Color const& color)
{
    m_image->setPixel(x, y, color.GetValue());
    return S_OK;
}

HRESULT SDBitmap::GetHBITMAP(Color const&, void**)
{
    return E_FAIL;
}

HRESULT SDBitmap::GetHICON(QIcon**)
{
    return E_FAIL;
}

HRESULT SDBitmap::LockBits(RectF const* rect, unsigned int, int, SDBitmapData* data)
{
    if (!rect || !data)
        return E_INVALIDARG;
    if (rect->Width != float(GetWidth()) || rect->Height != float(GetHeight()))
        return E_NOTIMPL;
    // Converting undoes premultiplication: stored red 128 at alpha 128 becomes red 255. The bitmap
    // keeps the new form after unlocking. A null image is skipped because its conversion is null
    // too and would pass for a lack of memory.
    if (m_image->format() != QImage::Format_ARGB32 && !m_image->isNull()) {
        QImage converted = m_image->convertToFormat(QImage::Format_ARGB32);
        if (converted.isNull())
            return E_OUTOFMEMORY;
        *m_image = converted;
    }
    data->Width = GetWidth();
    data->Height = GetHeight();
    data->Stride = int32_t(m_image->bytesPerLine());
    // This is the image's own memory, good only until the picture is replaced or destroyed. At
    // four bytes a pixel, a row of 10 has a stride of 40.
    data->Scan0 = m_image->bits();
    return S_OK;
}

HRESULT SDBitmap::UnlockBits(SDBitmapData* data)
{
    // Nothing needs writing back, since the caller worked on the pixels themselves.
    return data ? S_OK : E_INVALIDARG;
}

HRESULT SDBitmap::SetPalette(SDColorPalette const* palette)
{
    return palette ? E_FAIL : E_INVALIDARG;
}
