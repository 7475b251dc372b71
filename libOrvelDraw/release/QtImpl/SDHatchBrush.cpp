/*
 * Turns hatch style numbers into Qt brush patterns and maps them onto the list a user picks from.
 * formOf is the one table behind this: the constructor takes its Qt pattern from there, and the
 * two compatible-style lookups take the pickable style that shares that pattern. A position from
 * GetCompatibleStyleIndex can be passed straight to GetStyle; a -1 passed on comes back as
 * SDHatchStyleTotal.
 */
#include "SDHatchBrush.h"

#include <QBrush>

#include "SDTypeConversion.h"

namespace {

// The patterns a user can pick, in the order they are offered.
eSDHatchStyle const kPickable[] = {
    SDHatchStyleHorizontal,      SDHatchStyleVertical,  SDHatchStyleForwardDiagonal,
    SDHatchStyleBackwardDiagonal, SDHatchStyleCross,     SDHatchStyle05Percent,
    SDHatchStyle20Percent,       SDHatchStyle30Percent, SDHatchStyle50Percent,
    SDHatchStyle70Percent,       SDHatchStyle80Percent, SDHatchStyle90Percent,
    SDHatchStyleLightDownwardDiagonal, SDHatchStyleTotal};

int const kPickableCount = int(sizeof(kPickable) / sizeof(kPickable[0]));

struct HatchForm
{
    Qt::BrushStyle pattern;
    eSDHatchStyle compatible;
};

// Qt has fewer patterns than GDI+: neighbouring densities share one, and
// the styles without a pattern of their own become the diagonal cross.
HatchForm formOf(eSDHatchStyle style)
{
    switch (int(style)) {
    case 0: return {Qt::HorPattern, SDHatchStyleHorizontal};
    case 1: return {Qt::VerPattern, SDHatchStyleVertical};
    case 2: return {Qt::FDiagPattern, SDHatchStyleForwardDiagonal};
    case 3: return {Qt::BDiagPattern, SDHatchStyleBackwardDiagonal};
    case 4: return {Qt::CrossPattern, SDHatchStyleCross};
    // Qt numbers its dense patterns from the fullest to the sparsest, so the Dense number falls as
    // the percentage rises. Style 9, for example, gets Dense6Pattern and counts as
    // SDHatchStyle20Percent, which is position 6 in kPickable.
    case 6: case 7: return {Qt::Dense7Pattern, SDHatchStyle05Percent};
    case 8: case 9: return {Qt::Dense6Pattern, SDHatchStyle20Percent};
    case 10: case 11: return {Qt::Dense5Pattern, SDHatchStyle30Percent};
    case 12: case 13: return {Qt::Dense4Pattern, SDHatchStyle50Percent};
    case 14: case 15: return {Qt::Dense3Pattern, SDHatchStyle70Percent};
    case 16: return {Qt::Dense2Pattern, SDHatchStyle80Percent};
    case 17: return {Qt::Dense1Pattern, SDHatchStyle90Percent};
    case 53: return {Qt::SolidPattern, SDHatchStyleTotal};
    default: break;
    }
    if (style == SDHatchStyleDiagonalCross || (style >= 18 && style <= 52))
        return {Qt::DiagCrossPattern, SDHatchStyleLightDownwardDiagonal};
    return {Qt::NoBrush, SDHatchStyleTotal};
}

} // namespace

SDHatchBrush::SDHatchBrush(eSDHatchStyle style, Color const& fore, Color const&)
{
    Adopt(new QBrush(ConvertColorToQColor(fore), formOf(style).pattern));
}

SDHatchBrush::SDHatchBrush(QBrush const& brush)
{
    Adopt(new QBrush(brush));
}

SDHatchBrush::~SDHatchBrush() = default;

HRESULT SDHatchBrush::SetColor(Color const&)
{
    return E_FAIL;
}

HRESULT SDHatchBrush::TranslateTransform(float, float)
{
    // S_FALSE still passes a SUCCEEDED test, unlike the E_FAIL from SetColor.
    return S_FALSE;
}

eSDBrushType SDHatchBrush::GetBrushType() const
{
    return SDBrushTypeHatchFill;
}

int SDHatchBrush::GetSupportPatterns()
{
    return kPickableCount;
}

eSDHatchStyle SDHatchBrush::GetCompatibleStyle(eSDHatchStyle style)
{
    return formOf(style).compatible;
}

int SDHatchBrush::GetCompatibleStyleIndex(eSDHatchStyle style)
{
    // The pattern has to be tested first: a style such as 60 also reports SDHatchStyleTotal as its
    // compatible style, and without this test it would be found at position 13, just like the
    // solid style 53.
    if (formOf(style).pattern == Qt::NoBrush)
        return -1;
    eSDHatchStyle const compatible = formOf(style).compatible;
    for (int i = 0; i < kPickableCount; ++i)
        if (kPickable[i] == compatible)
            return i;
    return -1;
}

eSDHatchStyle SDHatchBrush::GetStyle(int index)
{
    if (index < 0 || index >= kPickableCount)
        return SDHatchStyleTotal;
    return kPickable[index];
}
