/*
 * Keeps width, style, join, colour and brush in one QPen, and beside it what Qt has no place for:
 * the kind of brush, the custom caps and the highlighter state. A highlighter's own alpha is saved
 * in m_alpha while the faded colour sits in the QPen, so the order of saving and fading matters.
 * GetBrush builds a library brush from the Qt one on demand, and SetBrush drops it again.
 */
#include "SDPen.h"

#include <QPen>

#include "SDBrush.h"
#include "SDCustomLineCap.h"
#include "SDHatchBrush.h"
#include "SDLinearGradientBrush.h"
#include "SDSolidBrush.h"
#include "SDTextureBrush.h"
#include "SDTypeConversion.h"

namespace {

// The opacity of highlighter ink, as a fraction of full opacity.
float const kHighlighterAlpha = 0.35f;

QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(double(alpha));
    return color;
}

} // namespace

SDPen::SDPen(Color const& color, float width, bool highlighter)
    : m_brushType(SDBrushTypeSolidColor),
      m_startCap(nullptr),
      m_endCap(nullptr),
      m_alpha(1.0f),
      m_highlighter(highlighter)
{
    // Zero passes through: Qt draws such a pen one pixel wide at any scale.
    if (width < 0)
        width = 1;
    QColor const colour = ConvertColorToQColor(color);
    m_pen.reset(new QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (highlighter)
        RememberAlphaAndFade();
}

SDPen::SDPen(SDBrush const* brush, float width, bool highlighter)
    : m_brushType(brush ? brush->GetBrushType() : SDBrushTypeSolidColor),
      m_startCap(nullptr),
      m_endCap(nullptr),
      m_alpha(1.0f),
      m_highlighter(highlighter)
{
    if (width < 0)
        width = 1;
    // A null brush gives a solid black pen, and m_brushType is set to match.
    QBrush const source = brush ? *brush->GetRawBrush() : QBrush(Qt::black);
    m_pen.reset(new QPen(source, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (highlighter)
        RememberAlphaAndFade();
}

SDPen::~SDPen() = default;

// Must run on a colour that is not faded yet. Alpha 0.8 is saved in m_alpha and replaced by 0.35;
// a second run on the same colour would save 0.35 and lose the 0.8.
void SDPen::RememberAlphaAndFade()
{
    QColor const colour = m_pen->color();
    m_alpha = float(colour.alphaF());
    m_pen->setColor(withAlpha(colour, kHighlighterAlpha));
}

// The pointer stays good until SetBrush is called or the pen is destroyed.
SDBrush* SDPen::GetBrush()
{
    if (m_brush)
        return m_brush.get();
    QBrush const& source = m_pen->brush();
    // The class is chosen by the remembered kind, not by looking into the Qt brush.
    switch (m_brushType) {
    case SDBrushTypeSolidColor: m_brush.reset(new SDSolidBrush(source)); break;
    case SDBrushTypeTextureFill: m_brush.reset(new SDTextureBrush(source)); break;
    case SDBrushTypeLinearGradient: m_brush.reset(new SDLinearGradientBrush(source)); break;
    case SDBrushTypeHatchFill: m_brush.reset(new SDHatchBrush(source)); break;
    default: break;
    }
    return m_brush.get();
}

HRESULT SDPen::SetBrush(SDBrush* brush)
{
    if (!brush)
        return E_INVALIDARG;
    // The pen copies the Qt brush and does not hold on to the caller's object.
    m_pen->setBrush(*brush->GetRawBrush());
    m_brushType = brush->GetBrushType();
    // Must come last: `brush` may be the very object GetBrush gave out, which this destroys.
    m_brush.reset();
    return S_OK;
}

float SDPen::GetWidth() const
{
    return float(m_pen->widthF());
}

// Qt 5 pens refuse negative widths; such a width leaves the pen as it was.
HRESULT SDPen::SetWidth(float width)
{
    if (width >= 0)
        m_pen->setWidthF(width);
    return S_OK;
}

Color SDPen::GetColor() const
{
    // After SetColor on a highlighter this is the faded colour, not the one passed in.
    return ConvertQColorToColor(m_pen->color());
}

HRESULT SDPen::SetColor(Color const& color)
{
    // The new colour goes in first, so that its own alpha is the one remembered and not that of
    // the faded colour before it.
    m_pen->setColor(ConvertColorToQColor(color));
    if (m_highlighter)
        RememberAlphaAndFade();
    return S_OK;
}

HRESULT SDPen::SetHighlighter(bool highlighter)
{
    // Switching on twice would otherwise save the faded alpha as the one to restore.
    if (highlighter == m_highlighter)
        return S_OK;
    m_highlighter = highlighter;
    if (highlighter)
        RememberAlphaAndFade();
    else
        m_pen->setColor(withAlpha(m_pen->color(), m_alpha));
    return S_OK;
}

HRESULT SDPen::SetDashStyle(eSDDashStyle style)
{
    Qt::PenStyle qtStyle = Qt::NoPen;
    switch (style) {
    case SDDashStyleSolid: qtStyle = Qt::SolidLine; break;
    case SDDashStyleDash: qtStyle = Qt::DashLine; break;
    case SDDashStyleDot: qtStyle = Qt::DotLine; break;
    case SDDashStyleDashDot: qtStyle = Qt::DashDotLine; break;
    case SDDashStyleDashDotDot: qtStyle = Qt::DashDotDotLine; break;
    case SDDashStyleCustom: qtStyle = Qt::SolidLine; break;
    default: break;
    }
    m_pen->setStyle(qtStyle);
    return S_OK;
}

HRESULT SDPen::SetStartCap(eSDLineCap cap)
{
    m_pen->setCapStyle(ConverteSDLineCaptoQtPenCapStyle(cap));
    return S_OK;
}

HRESULT SDPen::SetEndCap(eSDLineCap cap)
{
    m_pen->setCapStyle(ConverteSDLineCaptoQtPenCapStyle(cap));
    return S_OK;
}

eSDLineJoin SDPen::GetLineJoin()
{
    switch (m_pen->joinStyle()) {
    case Qt::BevelJoin: return SDLineJoinBevel;
    case Qt::RoundJoin: return SDLineJoinRound;
    default: return SDLineJoinMiter;
    }
}

HRESULT SDPen::SetLineJoin(eSDLineJoin join)
{
    switch (join) {
    case SDLineJoinBevel: m_pen->setJoinStyle(Qt::BevelJoin); break;
    case SDLineJoinRound: m_pen->setJoinStyle(Qt::RoundJoin); break;
    default: m_pen->setJoinStyle(Qt::MiterJoin); break;
    }
    return S_OK;
}

HRESULT SDPen::SetMiterLimit(float)
{
    return S_OK;
}

HRESULT SDPen::SetCustomStartCap(SDCustomLineCap const* cap)
{
    // Null is refused, so a custom cap can be replaced through this setter but not taken off.
    if (!cap)
        return E_INVALIDARG;
    m_startCap = cap;
    return S_OK;
}

HRESULT SDPen::SetCustomEndCap(SDCustomLineCap const* cap)
{
    if (!cap)
        return E_INVALIDARG;
    m_endCap = cap;
    return S_OK;
}

// The pen stays the owner. Changes made through this pointer bypass m_brushType, m_brush and
// m_alpha.
QPen* SDPen::GetRawPen() const
{
    return m_pen.get();
}

bool SDPen::IsHighlighter() const
{
    return m_highlighter;
}

// Tells of the custom cap only; a cap given to SetStartCap goes into the Qt pen's cap style and
// does not show here.
eSDLineCap SDPen::GetStartCap() const
{
    return m_startCap ? m_startCap->GetRawCap()->kind : SDLineCapRound;
}

eSDLineCap SDPen::GetEndCap() const
{
    return m_endCap ? m_endCap->GetRawCap()->kind : SDLineCapRound;
}
