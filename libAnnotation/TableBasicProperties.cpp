#include "TableBasicProperties.h"

#include "FontInfoProp.h"

CAnnProp* CTableBasicProperties::Clone() const
{
    CTableBasicProperties* copy = new CTableBasicProperties(m_propertyID);
    copy->CopyFrom(*this);
    return copy;
}

bool CTableBasicProperties::IsEqual(const CAnnProp& other) const
{
    const CTableBasicProperties* same = dynamic_cast<const CTableBasicProperties*>(&other);
    if (same == nullptr || other.m_propertyID != PROPID_TABLEBASICPROPERTIES)
        return false;
    return m_fillColor == same->m_fillColor && m_transparency == same->m_transparency &&
           CFontInfoProp(28, m_font).IsEqual(CFontInfoProp(28, same->m_font)) && m_fill == same->m_fill;
}

void CTableBasicProperties::SetInvalidValue()
{
    m_fillColor = 0xFFFFFFFF;
    m_transparency = 0;
    m_font = CFontInfo();
    m_fill = SDBrushConfigure();
}

void CTableBasicProperties::CopyFrom(const CAnnProp& other)
{
    const CTableBasicProperties* same = dynamic_cast<const CTableBasicProperties*>(&other);
    if (same == nullptr)
        return;
    m_fillColor = same->m_fillColor;
    m_transparency = same->m_transparency;
    m_font = same->m_font;
    m_fill = same->m_fill;
}
