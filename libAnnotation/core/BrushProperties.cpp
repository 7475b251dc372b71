/*
 * Fill records copy, compare and reset by value alone; a record of another class compares unequal
 * and leaves the target of CopyFrom unchanged.
 */
#include "BrushProperties.h"

CAnnProp* CBrushProperties::Clone() const
{
    return new CBrushProperties(m_propertyID, m_value);
}

bool CBrushProperties::IsEqual(const CAnnProp& other) const
{
    // Property codes are not compared, so equal fills under different codes count as equal.
    const CBrushProperties* same = dynamic_cast<const CBrushProperties*>(&other);
    return same != nullptr && same->m_value == m_value;
}

void CBrushProperties::SetInvalidValue()
{
    m_value = SDBrushConfigure();
}

void CBrushProperties::CopyFrom(const CAnnProp& other)
{
    const CBrushProperties* same = dynamic_cast<const CBrushProperties*>(&other);
    if (same != nullptr && same != this)
        m_value = same->m_value;
}
