// The text operations of SDGraphicsContext: measuring and drawing strings with
// an SDFont and an SDStringFormat.
#include "SDGraphicsContext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QTextOption>

#include "SDBrush.h"
#include "SDFont.h"
#include "SDStringFormat.h"
#include "SDStringTrimmer.h"

// The resolution at which Qt sizes a font that is laid out or measured
// without a paint device (the screen's): exported by QtGui, though not
// declared in its public headers.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace {

// The factor by which a point size grows on the device to keep its size on
// the screen; 1 when either resolution is unknown.
qreal DeviceFontScale(QPaintDevice const& device)
{
    int const deviceDpi = device.logicalDpiY();
    int const layoutDpi = qt_defaultDpiY();
    return deviceDpi > 0 && layoutDpi > 0 ? qreal(layoutDpi) / deviceDpi : 1.0;
}

// Text is laid out, and its point sizes are meant, at the screen's
// resolution, while Qt sizes a font for the device it is drawn on. On a PDF,
// a printer or an image of another resolution the same text would then cover
// a different part of the page than the shapes around it; the font is
// resized so that it keeps the size it has on the screen in the context's
// own units.
QFont FontForDevice(QFont const& font, QPainter const* painter)
{
    QPaintDevice const* device = painter->device();
    qreal const points = font.pointSizeF();
    if (!device || points <= 0)
        return font;
    qreal const scale = DeviceFontScale(*device);
    if (scale == 1.0)
        return font;
    QFont sized(font);
    sized.setPointSizeF(points * scale);
    return sized;
}

// Where the text would go if nothing limited it: the whole device.
QRectF DeviceRect(QPainter* painter)
{
    QPaintDevice* device = painter->device();
    if (!device)
        return QRectF();
    return QRectF(0, 0, device->width(), device->height());
}

RectF ToRectF(QRectF const& r)
{
    return RectF(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
}

// Qt paints text with the pen, so the pen takes the brush for the drawing.
void UseBrushForText(QPainter* painter, SDBrush const* brush)
{
    QPen pen = painter->pen();
    pen.setStyle(Qt::SolidLine);
    pen.setBrush(*brush->GetRawBrush());
    painter->setPen(pen);
}

void EndText(QPainter* painter)
{
    painter->setBrush(Qt::NoBrush);
    painter->setPen(Qt::NoPen);
}

// Where text laid out around a point goes: near (0) puts its left edge at
// the point, so the right edge of a box reaching one text width either side.
Qt::Alignment AlignmentAroundPoint(SDStringFormat const* format)
{
    Qt::Alignment horizontal;
    switch (format->GetAlignment()) {
    case SDStringAlignmentNear:
        horizontal = Qt::AlignRight;
        break;
    case SDStringAlignmentCenter:
        horizontal = Qt::AlignHCenter;
        break;
    default:
        horizontal = Qt::AlignLeft;
        break;
    }
    Qt::Alignment vertical;
    switch (format->GetLineAlignment()) {
    case SDStringAlignmentNear:
        vertical = Qt::AlignBottom;
        break;
    case SDStringAlignmentCenter:
        vertical = Qt::AlignVCenter;
        break;
    default:
        vertical = Qt::AlignTop;
        break;
    }
    return horizontal | vertical;
}

} // namespace

HRESULT SDGraphicsContext::MeasureCharacterRanges(CAtlString const&, int, SDFont const* font,
                                                  RectF const&, SDStringFormat const*, int,
                                                  SDRegion*) const
{
    if (!font)
        return E_INVALIDARG;
    return S_OK;
}

float SDGraphicsContext::PointSizeOnDevice(float points, QPaintDevice const& device)
{
    return float(points / DeviceFontScale(device));
}

HRESULT SDGraphicsContext::MeasureString(CAtlString const& text, int, SDFont const* font,
                                         RectF const& rect, SDStringFormat const* format,
                                         RectF* out) const
{
    if (!font || !format || !out)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setFont(FontForDevice(*font->GetRawFont(), m_painter.get()));
    QRectF const bounds = m_painter->boundingRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height),
                                                  QString(text), *format->GetRawSF());
    *out = ToRectF(bounds);
    return S_OK;
}

HRESULT SDGraphicsContext::MeasureString(CAtlString const& text, int, SDFont const* font,
                                         PointF const& origin, SDStringFormat const* format,
                                         RectF* out) const
{
    if (!font || !format || !out)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setFont(FontForDevice(*font->GetRawFont(), m_painter.get()));
    QRectF const bounds =
        m_painter->boundingRect(DeviceRect(Painter()), QString(text), *format->GetRawSF());
    *out = RectF(origin.X, origin.Y, float(bounds.width()), float(bounds.height()));
    return S_OK;
}

HRESULT SDGraphicsContext::MeasureString(CAtlString const& text, int, SDFont const* font,
                                         PointF const& origin, RectF* out) const
{
    if (!font || !out)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setFont(FontForDevice(*font->GetRawFont(), m_painter.get()));
    // No layout flags: no alignment and no wrapping. Qt's flag form of the
    // measurement answers nothing while the painter has no pen, as after
    // any text drawn; the option form does not look at the pen.
    QTextOption unformatted;
    unformatted.setAlignment(Qt::Alignment());
    unformatted.setWrapMode(QTextOption::NoWrap);
    QRectF const bounds = m_painter->boundingRect(DeviceRect(Painter()), QString(text), unformatted);
    *out = RectF(origin.X, origin.Y, float(bounds.width()), float(bounds.height()));
    return S_OK;
}

HRESULT SDGraphicsContext::DrawString(CAtlString const& text, int, SDFont const* font,
                                      PointF const& origin, SDStringFormat const* format,
                                      SDBrush const* brush)
{
    if (!format || !font || !brush)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    QString const qtext(text);
    m_painter->setFont(FontForDevice(*font->GetRawFont(), m_painter.get()));
    QFontMetrics const metrics = m_painter->fontMetrics();
    int const w = metrics.horizontalAdvance(qtext);
    int const h = metrics.height();
    QTextOption option = *format->GetRawSF();
    option.setAlignment(AlignmentAroundPoint(format));
    UseBrushForText(m_painter.get(), brush);
    m_painter->drawText(QRectF(origin.X - w, origin.Y, 2.0 * w, 2.0 * h), qtext, option);
    EndText(m_painter.get());
    return S_OK;
}

HRESULT SDGraphicsContext::DrawString(CAtlString const& text, int, SDFont const* font,
                                      PointF const& origin, SDBrush const* brush)
{
    if (!font || !brush)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setFont(FontForDevice(*font->GetRawFont(), m_painter.get()));
    qreal const ascent = QFontMetricsF(m_painter->font(), m_painter->device()).ascent();
    UseBrushForText(m_painter.get(), brush);
    m_painter->drawText(QPointF(origin.X, origin.Y + ascent), QString(text));
    EndText(m_painter.get());
    return S_OK;
}

HRESULT SDGraphicsContext::DrawString(CAtlString const& text, int, SDFont const* font,
                                      RectF const& rect, SDStringFormat const* format,
                                      SDBrush const* brush)
{
    if (!format || !font || !brush)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setFont(FontForDevice(*font->GetRawFont(), m_painter.get()));
    QRectF const box(rect.X, rect.Y, rect.Width, rect.Height);
    QTextOption const& option = *format->GetRawSF();
    QString const shown = SDStringTrimmer::Shorten(QString(text), m_painter->fontMetrics(), box,
                                                   format->GetTrimming(), option.wrapMode());
    UseBrushForText(m_painter.get(), brush);
    m_painter->drawText(box, shown, option);
    EndText(m_painter.get());
    return S_OK;
}

HRESULT SDGraphicsContext::GetStringBoundingBox(CAtlString const&, SDFont const*, float, float,
                                                RectF*)
{
    return E_FAIL;
}

HRESULT SDGraphicsContext::DrawString(CAtlString const&, int, SDFont const*, RectF const&,
                                      SDBrush const*, int)
{
    return E_FAIL;
}

HRESULT SDGraphicsContext::DrawString(CAtlString const&, int, SDFont const*, RectF const&,
                                      SDStringFormat const*, SDBrush const*, int)
{
    return E_FAIL;
}

HRESULT SDGraphicsContext::DrawGlyphs(unsigned int const*, int, PointF const*, SDFont const&,
                                      SDBrush const&, SDMatrix const*, bool)
{
    return E_FAIL;
}
