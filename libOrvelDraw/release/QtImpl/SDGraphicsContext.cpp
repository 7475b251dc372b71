#include "SDGraphicsContext.h"

#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTransform>

#include "SDGraphicsNullObject.h"
#include "SDGraphicsPath.h"
#include "SDImage.h"
#include "SDMatrix.h"

namespace {

boost::shared_ptr<QPainter> painterOn(QPaintDevice* device)
{
    if (!device)
        return boost::shared_ptr<QPainter>();
    return boost::shared_ptr<QPainter>(new QPainter(device));
}

// The pixmap of an image, or null when there is nothing to draw.
QPixmap const* pixmapOf(boost::shared_ptr<SDImage> const& image,
                        boost::shared_ptr<QPixmap>* holder)
{
    if (!image)
        return nullptr;
    *holder = image->GetRawImage();
    return holder->get();
}

// Image drawing that scales smoothly leaves the hint off afterwards,
// whatever it was before.
class SmoothPixmaps
{
public:
    explicit SmoothPixmaps(QPainter* painter) : m_painter(painter)
    {
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    ~SmoothPixmaps() { m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false); }

private:
    QPainter* m_painter;
};

// Margin around the clip bounds within which images are still drawn, so
// that smoothing at the edge reads the neighbouring pixels.
int const kImageClipMargin = 3;

} // namespace

SDGraphicsContext::SDGraphicsContext()
    : m_useNonROP2Highlighter(false),
      m_smoothingMode(uint32_t(SDSmoothingModeNone)),
      m_textRenderingHint(uint32_t(SDTextRenderingHintSingleBitPerPixel))
{
}

// The stored settings start out matching the painter's own hints.
void SDGraphicsContext::ReadStartingHints()
{
    if (!m_painter)
        return;
    if (m_painter->testRenderHint(QPainter::Antialiasing))
        m_smoothingMode = uint32_t(SDSmoothingModeAntiAlias);
    if (m_painter->testRenderHint(QPainter::TextAntialiasing))
        m_textRenderingHint = uint32_t(SDTextRenderingHintAntiAlias);
}

SDGraphicsContext::SDGraphicsContext(QPaintDevice* device) : SDGraphicsContext()
{
    m_painter = painterOn(device);
    ReadStartingHints();
}

SDGraphicsContext::SDGraphicsContext(boost::shared_ptr<QPainter> const& painter)
    : SDGraphicsContext()
{
    m_painter = painter;
    ReadStartingHints();
}

SDGraphicsContext::SDGraphicsContext(boost::shared_ptr<SDImage> const& image)
    : SDGraphicsContext(image ? image->GetRawDevice() : static_cast<QPaintDevice*>(nullptr))
{
}

SDGraphicsContext::SDGraphicsContext(HWND__*) : SDGraphicsContext() {}

SDGraphicsContext::SDGraphicsContext(SDMetaFile*) : SDGraphicsContext() {}

SDGraphicsContext::~SDGraphicsContext() = default;

bool SDGraphicsContext::ClipBounds(QRect* bounds) const
{
    if (!m_painter || !m_painter->hasClipping())
        return false;
    *bounds = m_painter->clipRegion().boundingRect();
    return true;
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst,
                                     float srcX, float srcY, float srcWidth, float srcHeight,
                                     eSDUnit, SDImageAttributes*)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->drawPixmap(QRectF(dst.X, dst.Y, dst.Width, dst.Height), *pixmap,
                          QRectF(srcX, srcY, srcWidth, srcHeight));
    return S_OK;
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, RectF dst,
                                     int srcX, int srcY, int srcWidth, int srcHeight, eSDUnit,
                                     SDImageAttributes*)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap || !m_painter)
        return E_FAIL;
    SmoothPixmaps smooth(m_painter.get());
    m_painter->drawPixmap(QRectF(dst.X, dst.Y, dst.Width, dst.Height), *pixmap,
                          QRectF(srcX, srcY, srcWidth, srcHeight));
    return S_OK;
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap || !m_painter)
        return E_FAIL;
    SmoothPixmaps smooth(m_painter.get());
    m_painter->drawPixmap(QRectF(dst.X, dst.Y, dst.Width, dst.Height), *pixmap,
                          QRectF(0, 0, image->GetWidth(), image->GetHeight()));
    return S_OK;
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y,
                                     int width, int height)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap || !m_painter)
        return E_FAIL;
    m_painter->drawPixmap(QRect(x, y, width, height), *pixmap);
    return S_OK;
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, float x, float y,
                                     float width, float height)
{
    return DrawImage(image, RectF(x, y, width, height));
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, PointF point)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    QPointF const at(point.X, point.Y);
    QRect bounds;
    if (!ClipBounds(&bounds)) {
        m_painter->drawPixmap(at, *pixmap);
        return S_OK;
    }
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return S_OK;
    // Large page-sized pictures are cut down to what the clip lets through.
    QRectF const window = QRectF(bounds).adjusted(-kImageClipMargin, -kImageClipMargin,
                                                  kImageClipMargin, kImageClipMargin);
    QRect const part = window.translated(-at).intersected(QRectF(pixmap->rect())).toAlignedRect();
    if (part.isEmpty())
        return S_OK;
    m_painter->drawPixmap(at + QPointF(part.topLeft()), pixmap->copy(part));
    return S_OK;
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y)
{
    return DrawImage(image, PointF(float(x), float(y)));
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y,
                                     int srcX, int srcY, int srcWidth, int srcHeight, eSDUnit)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap || !m_painter)
        return E_FAIL;
    SmoothPixmaps smooth(m_painter.get());
    // A target of -1 by -1 takes the size of the source.
    m_painter->drawPixmap(QRectF(x, y, -1, -1), *pixmap,
                          QRectF(srcX, srcY, srcWidth, srcHeight));
    return S_OK;
}

boost::shared_ptr<SDGraphicsContext> SDGraphicsContext::FromHDC(QPaintDevice* device)
{
    return boost::shared_ptr<SDGraphicsContext>(new SDGraphicsContext(device));
}

boost::shared_ptr<SDGraphicsContext> SDGraphicsContext::FromImage(
    boost::shared_ptr<SDImage> const& image)
{
    if (!image)
        return NULL_SDGraphicsContextPtr;
    return boost::shared_ptr<SDGraphicsContext>(new SDGraphicsContext(image));
}

boost::shared_ptr<SDGraphicsContext> SDGraphicsContext::GetNullObject()
{
    if (!SDGraphicsNullObject::nilObject)
        SDGraphicsNullObject::nilObject.reset(new SDGraphicsNullObject);
    return SDGraphicsNullObject::nilObject;
}

bool SDGraphicsContext::IsPDF() const
{
    return false;
}

bool SDGraphicsContext::IsPrint() const
{
    return false;
}

bool SDGraphicsContext::IsTransparent() const
{
    return false;
}

bool SDGraphicsContext::IsInit() const
{
    return true;
}

HRESULT SDGraphicsContext::SetUseNonROP2Highlighter(bool use)
{
    m_useNonROP2Highlighter = use;
    return S_OK;
}

bool SDGraphicsContext::GetUseNonROP2Highlighter() const
{
    return m_useNonROP2Highlighter;
}

HRESULT SDGraphicsContext::GetTransform(boost::shared_ptr<SDMatrix> const& matrix) const
{
    if (!matrix)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    return matrix->setMatrix(m_painter->worldTransform());
}

HRESULT SDGraphicsContext::MultiplyTransform(boost::shared_ptr<SDMatrix const> const& matrix)
{
    if (!matrix)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setWorldTransform(matrix->GetRawMatrix(), true);
    return S_OK;
}

HRESULT SDGraphicsContext::SetTransform(boost::shared_ptr<SDMatrix const> const& matrix)
{
    if (!matrix)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setWorldTransform(matrix->GetRawMatrix(), false);
    return S_OK;
}

HRESULT SDGraphicsContext::TranslateTransform(float dx, float dy)
{
    if (!m_painter)
        return E_FAIL;
    m_painter->translate(dx, dy);
    return S_OK;
}

HRESULT SDGraphicsContext::ScaleTransform(float sx, float sy)
{
    if (!m_painter)
        return E_FAIL;
    m_painter->scale(sx, sy);
    return S_OK;
}

HRESULT SDGraphicsContext::RotateTransform(float degrees)
{
    if (!m_painter)
        return E_FAIL;
    m_painter->rotate(degrees);
    return S_OK;
}

HRESULT SDGraphicsContext::ResetTransform()
{
    if (!m_painter)
        return E_FAIL;
    // Only the world transform: QPainter::resetTransform would also reset the
    // window and viewport.
    m_painter->setWorldTransform(QTransform(), false);
    return S_OK;
}

HRESULT SDGraphicsContext::SetSmoothingMode(eSDSmoothingMode mode)
{
    m_smoothingMode = uint32_t(mode);
    bool on = false;
    switch (mode) {
    case SDSmoothingModeDefault:
    case SDSmoothingModeHighQuality:
    case SDSmoothingModeAntiAlias:
        on = true;
        break;
    case SDSmoothingModeInvalid:
    case SDSmoothingModeHighSpeed:
    case SDSmoothingModeNone:
        on = false;
        break;
    default:
        return E_INVALIDARG;
    }
    if (!m_painter)
        return E_FAIL;
    m_painter->setRenderHint(QPainter::Antialiasing, on);
    return S_OK;
}

eSDSmoothingMode SDGraphicsContext::GetSmoothingMode() const
{
    return eSDSmoothingMode(int32_t(m_smoothingMode));
}

HRESULT SDGraphicsContext::SetInterpolationMode(eSDInterpolationMode)
{
    return S_OK;
}

eSDTextRenderingHint SDGraphicsContext::GetTextRenderingHint() const
{
    return eSDTextRenderingHint(int32_t(m_textRenderingHint));
}

HRESULT SDGraphicsContext::SetTextRenderingHint(eSDTextRenderingHint hint)
{
    m_textRenderingHint = uint32_t(hint);
    if (m_textRenderingHint > uint32_t(SDTextRenderingHintClearTypeGridFit))
        return E_INVALIDARG;
    bool const on = hint != SDTextRenderingHintSingleBitPerPixelGridFit &&
                    hint != SDTextRenderingHintSingleBitPerPixel;
    if (!m_painter)
        return E_FAIL;
    m_painter->setRenderHint(QPainter::TextAntialiasing, on);
    return S_OK;
}

QPaintDevice* SDGraphicsContext::GetHDC()
{
    return m_painter ? m_painter->device() : nullptr;
}

HRESULT SDGraphicsContext::ReleaseHDC(QPaintDevice*)
{
    return S_OK;
}

HRESULT SDGraphicsContext::GetVisibleClipBounds(RectF* out) const
{
    if (!out)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    QRegion clip = m_painter->clipRegion();
    if (clip.isEmpty()) {
        // The viewport is in device pixels: set it as the clip untransformed.
        QTransform const saved = m_painter->worldTransform();
        m_painter->setWorldTransform(QTransform(), false);
        m_painter->setClipping(true);
        m_painter->setClipRect(m_painter->viewport(), Qt::ReplaceClip);
        m_painter->setWorldTransform(saved, false);
        clip = m_painter->clipRegion();
    }
    QRect const bounds = clip.boundingRect();
    *out = RectF(float(bounds.x()), float(bounds.y()), float(bounds.width()),
                 float(bounds.height()));
    return S_OK;
}

HRESULT SDGraphicsContext::SetClip(RectF const& rect)
{
    if (!m_painter)
        return E_FAIL;
    m_painter->setClipping(true);
    m_painter->setClipRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height), Qt::ReplaceClip);
    return S_OK;
}

HRESULT SDGraphicsContext::SetClip(RectF const& rect, SDCombineMode)
{
    return SetClip(rect);
}

HRESULT SDGraphicsContext::SetClip(boost::shared_ptr<SDGraphicsPath> const& path)
{
    if (!path)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setClipPath(*path->GetRawPath(), Qt::ReplaceClip);
    return S_OK;
}

HRESULT SDGraphicsContext::SetClip(SDGraphicsPath const&, SDCombineMode)
{
    return E_NOTIMPL;
}

HRESULT SDGraphicsContext::ResetClip()
{
    if (!m_painter)
        return E_FAIL;
    // Switching clipping off alone would leave the old clip readable through
    // clipRegion(), and the visible bounds would report a clip not in force.
    m_painter->setClipRect(QRectF(), Qt::NoClip);
    m_painter->setClipping(false);
    return S_OK;
}

HRESULT SDGraphicsContext::SaveContext()
{
    if (!m_painter)
        return E_FAIL;
    m_painter->save();
    return S_OK;
}

HRESULT SDGraphicsContext::RestoreContext()
{
    if (!m_painter)
        return E_FAIL;
    m_painter->restore();
    return S_OK;
}

bool SDGraphicsContext::NeedHandleFlip() const
{
    return false;
}

HRESULT SDGraphicsContext::ConfigureForBestQualityDrawing(int)
{
    HRESULT const hr = SetSmoothingMode(SDSmoothingModeAntiAlias);
    HRESULT const hr2 = SetTextRenderingHint(SDTextRenderingHintAntiAlias);
    return FAILED(hr) ? hr : hr2;
}

HRESULT SDGraphicsContext::ConfigureForDefaultQualityDrawing()
{
    HRESULT const hr = SetSmoothingMode(SDSmoothingModeDefault);
    HRESULT const hr2 = SetTextRenderingHint(SDTextRenderingHintSystemDefault);
    return FAILED(hr) ? hr : hr2;
}

bool SDGraphicsContext::IsMirrorDC() const
{
    return false;
}

void* SDGraphicsContext::GetGPURenderContext()
{
    return nullptr;
}
