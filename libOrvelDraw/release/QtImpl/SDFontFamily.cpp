/*
 * Answers metric queries with QFontMetrics built afresh from the font last given to Init, so
 * changes to that font show in the next answer.
 */
#include "SDFontFamily.h"

#include <QFontMetrics>

#include "SDFont.h"

namespace {

bool HasFont(SDFontFamilyCell const* cell)
{
    return cell && cell->font;
}

// Needs HasFont to be true first; neither pointer is checked here.
QFontMetrics MetricsOf(SDFontFamilyCell const* cell)
{
    return QFontMetrics(*cell->font->GetRawFont());
}

} // namespace

SDFontFamily::SDFontFamily() = default;

SDFontFamily::~SDFontFamily() = default;

void SDFontFamily::Init(SDFont const* font)
{
    // The cell is reused, so pointers from GetRawFontFamily survive a second Init.
    if (!m_cell)
        m_cell.reset(new SDFontFamilyCell);
    m_cell->font = font;
}

int SDFontFamily::GetCellAscent(eSDFontStyle) const
{
    return HasFont(m_cell.get()) ? MetricsOf(m_cell.get()).ascent() : 0;
}

int SDFontFamily::GetCellDescent(eSDFontStyle) const
{
    return HasFont(m_cell.get()) ? MetricsOf(m_cell.get()).descent() : 0;
}

int SDFontFamily::GetLineSpacing(eSDFontStyle) const
{
    return HasFont(m_cell.get()) ? MetricsOf(m_cell.get()).lineSpacing() : 0;
}

SDFontFamilyCell* SDFontFamily::GetRawFontFamily() const
{
    return m_cell.get();
}
