// The family of an SDFont, asked for cell ascent, descent and line spacing.
// It refers to the font without owning it: the font must outlive the family.
#pragma once

#include <memory>

#include "SDTypes.h"

class SDFont;

// The cell a family keeps: the font it was last initialised with.
struct SDFontFamilyCell
{
    SDFont const* font;
};

class SDFontFamily
{
public:
    SDFontFamily();
    SDFontFamily(SDFontFamily const&) = delete;
    SDFontFamily& operator=(SDFontFamily const&) = delete;
    virtual ~SDFontFamily();

    void Init(SDFont const* font);

    // Whole pixels of the font's metrics, whatever the style; 0 before Init.
    int GetCellAscent(eSDFontStyle style) const;
    int GetCellDescent(eSDFontStyle style) const;
    int GetLineSpacing(eSDFontStyle style) const;

    SDFontFamilyCell* GetRawFontFamily() const;

private:
    std::unique_ptr<SDFontFamilyCell> m_cell;
};
