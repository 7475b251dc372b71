// A font for drawing and measuring text: family, point size and style bits
// (bold, italic, underline, strike-out) carried by one QFont.
#pragma once

#include <memory>

#include <QFont>

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "SDTypes.h"

class SDFontFamily;

class SDFont
{
public:
    // Sizes are always points, whatever the unit; a size of (nearly) zero
    // becomes 1 so Qt never gets an unusable font.
    SDFont(CAtlString const& family, float size, eSDFontStyle style, eSDUnit unit);
    SDFont(SDFont const&) = delete;
    SDFont& operator=(SDFont const&) = delete;
    virtual ~SDFont();

    QFont* GetRawFont() const;
    HRESULT GetFamily(SDFontFamily* family) const;
    // Line height of this font in whole pixels; the resolution is not used.
    float GetHeight(float dpi) const;
    // Line height of the font the context's painter holds now, which need not
    // be this one (0 for a context without a painter).
    float GetHeight(boost::shared_ptr<SDGraphicsContext const> const& context) const;

private:
    std::unique_ptr<QFont> m_font;
};
