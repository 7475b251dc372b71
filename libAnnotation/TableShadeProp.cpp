#include "TableShadeProp.h"

CAnnProp* CTableShadeProp::Clone() const
{
    CTableShadeProp* copy = new CTableShadeProp(m_propertyID);
    copy->m_shown = m_shown;
    return copy;
}

bool CTableShadeProp::IsEqual(const CAnnProp& other) const
{
    const CTableShadeProp* shade = PropAs<CTableShadeProp>(other);
    return shade != nullptr && shade->m_shown == m_shown;
}

void CTableShadeProp::SetInvalidValue()
{
    m_shown.clear();
}

void CTableShadeProp::CopyFrom(const CAnnProp& other)
{
    const CTableShadeProp* shade = PropAs<CTableShadeProp>(other);
    if (shade != nullptr)
        m_shown = shade->m_shown;
}
