/*
 * Font records copy and compare through CFontInfo; a record of another class compares unequal and
 * leaves the target of CopyFrom unchanged.
 */
#include "FontInfoProp.h"

CAnnProp* CFontInfoProp::Clone() const
{
    // Clones always carry code 28, the font code.
    return new CFontInfoProp(28, m_value);
}

bool CFontInfoProp::IsEqual(const CAnnProp& other) const
{
    const CFontInfoProp* same = dynamic_cast<const CFontInfoProp*>(&other);
    return same != nullptr && same->m_value.IsEqual(&m_value);
}

void CFontInfoProp::SetInvalidValue() {}

void CFontInfoProp::CopyFrom(const CAnnProp& other)
{
    // Only the font is taken over; the target keeps its property code.
    const CFontInfoProp* same = dynamic_cast<const CFontInfoProp*>(&other);
    if (same != nullptr && same != this)
        m_value = same->m_value;
}
