/*
 * Loads pictures into Qt pixmaps, steps through animation frames, saves, turns and mirrors them,
 * and draws them faded or with one colour masked out. Loading has two halves: ReadFile counts
 * frames and decodes the first into a QImage, then TakeFirstFrame turns that into the pixmap on
 * the calling thread. FromFiles relies on this split to decode on several threads. The reader
 * stays with the image, and SelectActiveFrame reads on from it, with m_activeFrame recording how
 * far it has got. The drawing functions at the end work on copies, so the source picture is
 * unchanged.
 */
#include "SDImage.h"

#include "ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QThread>
#include <QTransform>

#include "FileManipulator.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"

namespace {

_GUID encoderId(char a, char b, char c)
{
    // The first three fields fill 8 bytes and the zeros of the last array 5 more, which puts the
    // letters in bytes 13 to 15, counted from 0.
    _GUID id = {0, 0, 0, {0, 0, 0, 0, 0, uint8_t(a), uint8_t(b), uint8_t(c)}};
    return id;
}

} // namespace

const _GUID CLSID_ImagePNG = encoderId('P', 'N', 'G');
const _GUID CLSID_ImageBMP = encoderId('B', 'M', 'P');
const _GUID CLSID_ImageJPG = encoderId('J', 'P', 'G');
const _GUID CLSID_ImageGIF = encoderId('G', 'I', 'F');
const _GUID CLSID_ImageTIF = encoderId('T', 'I', 'F');

char const* SDImageFormatOfEncoder(_GUID const& encoder)
{
    if (encoder == CLSID_ImageBMP)
        return "BMP";
    if (encoder == CLSID_ImagePNG)
        return "PNG";
    if (encoder == CLSID_ImageJPG)
        return "JPG";
    if (encoder == CLSID_ImageGIF)
        return "GIF";
    // A TIFF request must give TIFF data (or fail), never another format
    // under a .tif name.
    if (encoder == CLSID_ImageTIF)
        return "TIFF";
    return nullptr;
}

int SDExtensionDotOfPath(CAtlString const& path)
{
    // The last dot counts only if it comes after the last slash. In "/home/j.smith/photo" the dot
    // is at 7 and the slash at 13, so the result is -1; in "a.tif" the dot at 1 beats the missing
    // slash's -1.
    int const dot = path.ReverseFind(L'.');
    return dot > path.ReverseFind(L'/') ? dot : -1;
}

QByteArray SDImageFormatOfPath(CAtlString const& path)
{
    int const dot = SDExtensionDotOfPath(path);
    if (dot < 0)
        return QByteArray();
    return QString(path.Mid(dot + 1)).toUtf8().toUpper();
}

bool SDRotateFlipTransform(eSDRotateFlipType type, int width, QTransform* out)
{
    bool mirror = false;
    int angle = 0;
    switch (type) {
    case SDRotate90FlipNone: angle = 90; break;
    case SDRotate180FlipNone: angle = 180; break;
    case SDRotate270FlipNone: angle = 270; break;
    case SDRotateNoneFlipX: mirror = true; break;
    case SDRotate90FlipX: mirror = true; angle = 90; break;
    case SDRotate180FlipX: mirror = true; angle = 180; break;
    case SDRotate270FlipX: mirror = true; angle = 270; break;
    default: return false;
    }
    // QTransform puts each new operation in front of the earlier ones, so a point is rotated first
    // and mirrored last. SDRotate90FlipX therefore means a quarter turn followed by a left-right
    // flip; swapping the two blocks would flip first and give a different picture.
    QTransform transform;
    if (mirror) {
        transform.scale(-1, 1);
        transform.translate(width, 0);
    }
    if (angle)
        transform.rotate(angle);
    *out = transform;
    return true;
}

SDImage::SDImage() : m_frameCount(0), m_activeFrame(0) {}

SDImage::SDImage(QPixmap const& pixmap) : m_pixmap(new QPixmap(pixmap)), m_frameCount(1), m_activeFrame(0) {}

SDImage::SDImage(CAtlString const& path, bool deleteFileWhenDestroyed) : m_frameCount(0), m_activeFrame(-1)
{
    // Only a remembered path is deleted by the destructor; otherwise m_temporaryFile stays empty
    // and the file is left alone.
    if (deleteFileWhenDestroyed)
        m_temporaryFile = path;
    TakeFirstFrame(ReadFile(path));
}

// Touches only this object's own members and makes no pixmap, which is what lets FromFiles run it
// on helper threads. A failed read returns a null image and leaves m_activeFrame as the caller set
// it, so callers set it to -1 beforehand.
QImage SDImage::ReadFile(CAtlString const& path)
{
    SetFrameCount(path);
    // Kept open for the image's whole life so later frames can be read.
    m_reader.reset(new QImageReader(QString(path)));
    QImage first;
    if (m_reader->canRead())
        first = m_reader->read();
    if (!first.isNull())
        m_activeFrame = 0;
    // A still picture is one frame when this one read gives it.
    if (m_frameCount == 0 && !first.isNull())
        m_frameCount = 1;
    return first;
}

void SDImage::TakeFirstFrame(QImage first)
{
    // A null image still gives a pixmap object, only an empty one, so after loading m_pixmap is
    // set even when the file could not be read.
    m_pixmap.reset(new QPixmap(QPixmap::fromImage(first)));
}

SDImage::~SDImage()
{
    // The reader holds the file open, so it goes before the file is deleted; some platforms refuse
    // to delete an open file.
    m_reader.reset();
    m_pixmap.reset();
    m_frameDelays.clear();
    if (!m_temporaryFile.IsEmpty())
        CFileManipulator::DeleteFile(COrvelFilePath(m_temporaryFile));
    m_flipImage.reset();
}

boost::shared_ptr<SDImage> SDImage::FromFile(CAtlString const& path)
{
    return boost::shared_ptr<SDImage>(new SDImage(path, false));
}

std::vector<boost::shared_ptr<SDImage>> SDImage::FromFiles(std::vector<CAtlString> const& paths)
{
    std::vector<boost::shared_ptr<SDImage>> images;
    if (paths.empty())
        return images;
    for (size_t i = 0; i < paths.size(); ++i)
        images.push_back(boost::shared_ptr<SDImage>(new SDImage));
    // The default constructor starts at frame 0, but nothing has been read yet. This gives the
    // same starting point as the constructor that takes a path.
    for (boost::shared_ptr<SDImage> const& image : images)
        image->m_activeFrame = -1;
    // Reading and decoding touch nothing shared; pixmaps are made here, on
    // the calling thread, which is the only one allowed to.
    std::vector<QImage> firsts(paths.size());
    QThread* const home = QThread::currentThread();
    std::atomic<size_t> next(0);
    // Each pass claims one index from the atomic counter, so no two threads get the same file, and
    // each result goes into its own slot of a vector that is already at full size.
    auto work = [&] {
        for (size_t i = next++; i < paths.size(); i = next++) {
            firsts[i] = images[i]->ReadFile(paths[i]);
            // The reader's file is a QObject tied to the thread that created it, and only that
            // thread may hand it over. It has to move before the helper ends, because later frames
            // are read from the calling thread.
            if (QIODevice* file = images[i]->m_reader->device())
                file->moveToThread(home);
        }
    };
    // Up to seven helpers beside the calling thread, never more than the
    // machine's cores or the files need.
    const unsigned cores = ProcessorCount();
    // Three files on eight cores give min(2, 7) = 2 helpers; twenty files on four cores give
    // min(19, 3) = 3. A single file gives none and is read here. The early return for an empty
    // list keeps size() - 1 from wrapping around.
    const size_t helpers = std::min<size_t>(paths.size() - 1, std::min(7u, cores > 1 ? cores - 1 : 0u));
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        for (size_t t = 0; t < helpers; ++t)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers: the calling thread reads what they leave.
    }
    work();
    // All helpers must have finished before the decoded images are taken, since they write into
    // firsts and images by reference.
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < images.size(); ++i)
        images[i]->TakeFirstFrame(std::move(firsts[i]));
    return images;
}

void SDImage::SetFrameCount(CAtlString const& path)
{
    m_frameCount = 0;
    m_frameDelays.clear();
    if (path.IsEmpty())
        return;
    QString const file = path;
    // Only these two spellings mark an animation; others are read as one frame.
    QString const suffix = QFileInfo(file).suffix();
    bool const gif = suffix == QLatin1String("gif") || suffix == QLatin1String("GIF");
    // Still pictures are counted by the constructor's read: decoding a large
    // picture twice doubled the time every image took to load.
    if (!gif)
        return;
    QImageReader reader(file);
    if (reader.canRead()) {
        while (!reader.read().isNull())
            ++m_frameCount;
    }
    if (m_frameCount <= 1)
        return;
    // The delays start at zero, so if the second reader cannot open the file, the animation still
    // has one entry per frame. GetPropertyItem relies on the list being as long as m_frameCount.
    m_frameDelays.assign(size_t(m_frameCount), 0);
    QImageReader delays(file);
    if (!delays.canRead())
        return;
    for (int i = 0; i < m_frameCount; ++i) {
        delays.read();
        // Qt gives the delay in milliseconds for the frame just read, hence the read before each
        // call.
        m_frameDelays[size_t(i)] = delays.nextImageDelay();
    }
}

HRESULT SDImage::Save(CAtlString const& path, _GUID const* encoder)
{
    // The extension is required even when an encoder is given.
    if (SDExtensionDotOfPath(path) < 0)
        return E_FAIL;
    QByteArray format;
    if (encoder) {
        char const* known = SDImageFormatOfEncoder(*encoder);
        // An identifier that matches none of the five formats is saved as PNG.
        format = known ? known : "PNG";
    } else {
        format = SDImageFormatOfPath(path);
    }
    if (!m_pixmap)
        return E_FAIL;
    return m_pixmap->save(QString(path), format.constData(), -1) ? S_OK : E_FAIL;
}

HRESULT SDImage::Save(IStream*, _GUID const*)
{
    return E_NOTIMPL;
}

HRESULT SDImage::Save(IStream*, _GUID const*, SDEncoderParameters const*)
{
    return E_NOTIMPL;
}

HRESULT SDImage::ReduceResolutionAndSave(CAtlString const& path, int)
{
    return Save(path, &CLSID_ImageJPG);
}

HRESULT SDImage::SaveAdd(boost::shared_ptr<SDImage> const& image, SDEncoderParameters const*)
{
    return image ? E_NOTIMPL : E_INVALIDARG;
}

HRESULT SDImage::SaveAdd(SDEncoderParameters const*)
{
    return E_NOTIMPL;
}

unsigned int SDImage::GetWidth() const
{
    return m_pixmap ? unsigned(m_pixmap->width()) : 0u;
}

unsigned int SDImage::GetHeight() const
{
    return m_pixmap ? unsigned(m_pixmap->height()) : 0u;
}

float SDImage::GetHorizontalResolution() const
{
    return 0.0f;
}

HRESULT SDImage::GetBounds(RectF* bounds, eSDUnit* unit) const
{
    if (!bounds || !unit)
        return E_INVALIDARG;
    *bounds = RectF(0.0f, 0.0f, float(GetWidth()), float(GetHeight()));
    return S_OK;
}

int SDImage::GetPixelFormat() const
{
    return 0;
}

unsigned int SDImage::GetFrameDimensionsCount() const
{
    return 1;
}

// The one dimension has no identifier of its own; a fixed one is handed out
// so that callers never read an unset value.
HRESULT SDImage::GetFrameDimensionsList(_GUID* list, unsigned int count)
{
    if (list && count > 0)
        list[0] = _GUID();
    return 1;
}

unsigned int SDImage::GetFrameCount(_GUID const*)
{
    return unsigned(m_frameCount);
}

HRESULT SDImage::SelectActiveFrame(_GUID const*, unsigned int index)
{
    // With three frames, 0 to 2 select a frame, 3 succeeds without effect and 4 is refused. An
    // image with no frames accepts only 0, and for the same reason does nothing.
    unsigned int const count = unsigned(std::max(m_frameCount, 0));
    if (index > count)
        return E_INVALIDARG;
    // One past the last frame is accepted and leaves the current picture.
    if (index == count)
        return S_OK;
    // Images made from a pixmap or by Clone have no reader, so asking for their single frame ends
    // here.
    if (!m_reader)
        return E_FAIL;
    // Pages select the frame they show at every paint: the frame shown
    // stays, rather than the animation stepping on with each repaint.
    if (int(index) == m_activeFrame)
        return S_OK;
    // GIF readers cannot jump: an earlier frame is read again from the
    // file's start, a later one by reading on frame by frame.
    if (int(index) < m_activeFrame) {
        QString const file = m_reader->fileName();
        m_reader.reset(new QImageReader(file));
        m_activeFrame = -1;
    }
    QImage frame;
    // Reads up to and including the wanted frame. Going back from frame 4 to 2 restarts at -1 and
    // reads three frames; going from 2 to 4 reads two. If the file ends early, the last frame that
    // could be read is kept and m_activeFrame names that one.
    while (m_activeFrame < int(index)) {
        QImage const next = m_reader->read();
        if (next.isNull())
            break;
        frame = next;
        ++m_activeFrame;
    }
    // Assigns into the existing pixmap rather than replacing the pointer, so anyone holding the
    // result of GetRawImage sees the new frame.
    if (!frame.isNull() && m_pixmap)
        *m_pixmap = QPixmap::fromImage(frame);
    return S_OK;
}

unsigned int SDImage::GetPropertyItemSize(unsigned long id)
{
    return id == SDPropertyTagFrameDelay ? 16u : 0u;
}

HRESULT SDImage::GetPropertyItem(unsigned long id, unsigned int, SDPropertyItem* item)
{
    if (!item)
        return E_INVALIDARG;
    if (id != SDPropertyTagFrameDelay || m_frameDelays.empty() || m_frameCount <= 1)
        return E_NOTIMPL;
    int32_t* hundredths = new int32_t[size_t(m_frameCount)];
    // Milliseconds become hundredths of a second, rounded down: 100 gives 10 and 45 gives 4.
    for (int i = 0; i < m_frameCount; ++i)
        hundredths[i] = m_frameDelays[size_t(i)] / 10;
    item->value = hundredths;
    return S_OK;
}

HRESULT SDImage::RotateFlip(eSDRotateFlipType type)
{
    QTransform transform;
    // QPixmap::transformed shifts the result back to the origin itself, so only the turn and the
    // mirroring matter here. These move whole pixels, so the fast mode loses no quality.
    if (m_pixmap && SDRotateFlipTransform(type, m_pixmap->width(), &transform))
        *m_pixmap = m_pixmap->transformed(transform, Qt::FastTransformation);
    return S_OK;
}

HRESULT SDImage::GetRawFormat(_GUID* format)
{
    return format ? E_NOTIMPL : E_INVALIDARG;
}

int SDImage::GetPaletteSize()
{
    return 0;
}

HRESULT SDImage::GetPalette(SDColorPalette* palette, int)
{
    return palette ? E_NOTIMPL : E_INVALIDARG;
}

boost::shared_ptr<SDImage> SDImage::Clone() const
{
    // The copy holds just the picture now shown, as one frame; the reader, the delays and the duty
    // to delete a temporary file stay with this image.
    return boost::shared_ptr<SDImage>(new SDImage(m_pixmap ? m_pixmap->copy() : QPixmap()));
}

boost::shared_ptr<QPixmap> SDImage::GetRawImage() const
{
    return m_pixmap;
}

QPaintDevice* SDImage::GetRawDevice() const
{
    return m_pixmap.get();
}

boost::shared_ptr<SDImage> SDImage::GetFlipImage()
{
    if (!m_flipImage) {
        boost::shared_ptr<SDImage> flipped = Clone();
        if (!flipped)
            return NULL_SDImagePtr;
        // The mirroring is done on the clone because RotateFlip changes a picture in place.
        flipped->RotateFlip(SDRotateNoneFlipX);
        m_flipImage = flipped;
    }
    return m_flipImage;
}

void DrawTransparentImage(boost::shared_ptr<SDGraphicsContext> const& context,
                          boost::shared_ptr<SDImage> const& image, long transparency,
                          RectF const& target)
{
    if (!context || !image)
        return;
    boost::shared_ptr<QPixmap> const source = image->GetRawImage();
    if (!source || source->isNull())
        return;
    // Transparency is clamped to 0 to 255 first. A value of 55 gives alpha 200, so a picture pixel
    // of alpha 128 comes out at about 128 * 200 / 255 = 100.
    int const alpha = 255 - int(std::min(std::max(transparency, 0L), 255L));
    QImage faded(source->width(), source->height(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(QColor(0, 0, 0, alpha).rgba());
    QPainter painter(&faded);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Keeps the picture's colours and multiplies its alpha by the fill's.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawPixmap(0, 0, *source);
    // The painter must let go of the image before it is turned into a pixmap.
    painter.end();
    boost::shared_ptr<SDImage> const result(new SDImage(QPixmap::fromImage(faded)));
    context->SetSmoothingMode(SDSmoothingModeAntiAlias);
    context->DrawImage(result, target);
}

bool ColorMaskKeepsPixel(uint32_t pixel, long colour)
{
    // Swaps red and blue to match the pixel's layout: the colour 0x00102030 gives the key
    // 0x302010.
    uint32_t const key = (uint32_t(colour) & 0xFFu) << 16 | (uint32_t(colour) & 0xFF00u) |
                         (uint32_t(colour) >> 16 & 0xFFu);
    return (pixel >> 24) != 0 && (pixel & 0xFFFFFFu) != key;
}

void DrawImageWithColorMask(boost::shared_ptr<SDGraphicsContext> const& context,
                            boost::shared_ptr<SDBitmap> const& bitmap, long colour,
                            RectF const& target)
{
    if (!context || !bitmap)
        return;
    boost::shared_ptr<QPixmap> const source = bitmap->GetRawImage();
    if (!source || source->isNull())
        return;
    // This format has 32 bits per pixel, which the QRgb cast below needs, and colours not
    // multiplied by alpha, so a half-transparent pixel is still compared by its own colour.
    QImage masked = source->toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            if (!ColorMaskKeepsPixel(line[x], colour))
                line[x] = 0;
        }
    }
    boost::shared_ptr<SDImage> const result(new SDImage(QPixmap::fromImage(masked)));
    context->DrawImage(result, target);
}
