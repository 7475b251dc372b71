/*
 * Carries a cell index and its text flag through cloning, comparing and copying. The C++ type
 * alone decides whether another property matches; the property number is not compared, and
 * CopyFrom leaves the value unchanged when the type differs.
 */
#include "TableCellTextProp.h"

CAnnProp* CTableCellTextProp::Clone() const
{
    CTableCellTextProp* copy = new CTableCellTextProp(m_propertyID, m_nCell);
    copy->m_bText = m_bText;
    return copy;
}

bool CTableCellTextProp::IsEqual(const CAnnProp& other) const
{
    const CTableCellTextProp* same = dynamic_cast<const CTableCellTextProp*>(&other);
    return same != nullptr && same->m_nCell == m_nCell && same->m_bText == m_bText;
}

void CTableCellTextProp::SetInvalidValue()
{
    m_nCell = -1;
    m_bText = false;
}

void CTableCellTextProp::CopyFrom(const CAnnProp& other)
{
    const CTableCellTextProp* same = dynamic_cast<const CTableCellTextProp*>(&other);
    if (same != nullptr) {
        m_nCell = same->m_nCell;
        m_bText = same->m_bText;
    }
}
