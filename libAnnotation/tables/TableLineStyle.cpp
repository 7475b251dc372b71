/*
 * Gathers line properties from a series of lines, then puts those found on a table. The values and
 * their found flags run in parallel by index. TakeFrom asks a line only for slots still open: if
 * the first line answers just the width, the second can supply the colour but cannot change the
 * width.
 */
#include "TableLineStyle.h"

#include "IAnnotation4Base.h"

namespace {

const PROPERTYID kColour = 1;
const PROPERTYID kLineWidth = 3;
const PROPERTYID kTransparency = 4;
const PROPERTYID kLineCap = 20;
const PROPERTYID kDashStyle = 21;
// No colour found: the table keeps its own.
const ULONG kNoColour = 0xFFFFFFFEu;

} // namespace

CTableLineStyle::CTableLineStyle()
{
    m_values.emplace_back(new CLongProp(kLineWidth, 0));
    m_values.emplace_back(new CColorProp(kColour, kNoColour));
    m_values.emplace_back(new CLongProp(kTransparency, 0));
    m_values.emplace_back(new CLineCapProp(kLineCap, eSDLineCap(255)));
    m_values.emplace_back(new CDashStyleProp(kDashStyle, eSDDashStyle(0)));
    m_found.assign(m_values.size(), false);
}

void CTableLineStyle::TakeFrom(IAnnotation4Base* line)
{
    for (size_t i = 0; i < m_values.size(); ++i)
        if (!m_found[i] && SUCCEEDED(line->GetProperty(m_values[i].get())))
            m_found[i] = true;
}

void CTableLineStyle::PutOn(IAnnotation4Base* table) const
{
    for (size_t i = 0; i < m_values.size(); ++i)
        if (m_found[i])
            table->PutProperty(*m_values[i]);
}
