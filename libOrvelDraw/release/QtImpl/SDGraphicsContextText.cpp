// The text operations of SDGraphicsContext: measuring and drawing strings with
// an SDFont and an SDStringFormat.
#include "SDGraphicsContext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include "SDFont.h"
#include "SDStringFormat.h"

namespace {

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

} // namespace

HRESULT SDGraphicsContext::MeasureCharacterRanges(CAtlString const&, int, SDFont const* font,
                                                  RectF const&, SDStringFormat const*, int,
                                                  SDRegion*) const
{
    if (!font)
        return E_INVALIDARG;
    return S_OK;
}

HRESULT SDGraphicsContext::MeasureString(CAtlString const& text, int, SDFont const* font,
                                         RectF const& rect, SDStringFormat const* format,
                                         RectF* out) const
{
    if (!font || !format || !out)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setFont(*font->GetRawFont());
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
    m_painter->setFont(*font->GetRawFont());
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
    m_painter->setFont(*font->GetRawFont());
    QRectF const bounds = m_painter->boundingRect(DeviceRect(Painter()), 0, QString(text));
    *out = RectF(origin.X, origin.Y, float(bounds.width()), float(bounds.height()));
    return S_OK;
}
