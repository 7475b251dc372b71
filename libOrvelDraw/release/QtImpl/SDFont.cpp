/*
 * Builds one QFont in the constructor; the other methods measure it, lend it out while keeping
 * ownership, or, given a context, measure the painter's font instead.
 */
#include "SDFont.h"

#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "SDFontFamily.h"
#include "SDGraphicsContext.h"

SDFont::SDFont(CAtlString const& family, float size, eSDFontStyle style, eSDUnit)
    : m_font(new QFont(QString(family)))
{
    // The bits are tested independently, so styles combine: bold with italic sets both.
    int const bits = int(style);
    if (bits & SDFontStyleBold)
        m_font->setWeight(QFont::Bold);
    if (bits & SDFontStyleItalic)
        m_font->setItalic(true);
    if (bits & SDFontStyleUnderline)
        m_font->setUnderline(true);
    if (bits & SDFontStyleStrikeout)
        m_font->setStrikeOut(true);
    if (std::fabs(size) < 0.0001f)
        size = 1.0f;
    m_font->setPointSizeF(size);
}

SDFont::~SDFont() = default;

QFont* SDFont::GetRawFont() const
{
    return m_font.get();
}

HRESULT SDFont::GetFamily(SDFontFamily* family) const
{
    if (!family)
        return E_INVALIDARG;
    family->Init(this);
    return S_OK;
}

float SDFont::GetHeight(float) const
{
    // Measured without a paint device, so the result can differ from a printer painter's metrics.
    return float(QFontMetrics(*m_font).height());
}

float SDFont::GetHeight(boost::shared_ptr<SDGraphicsContext const> const& context) const
{
    // A null context also ends in 0.
    QPainter* painter = context ? context->Painter() : nullptr;
    if (!painter)
        return 0.0f;
    return float(painter->fontMetrics().height());
}
