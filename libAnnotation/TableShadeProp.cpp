#include "TableShadeProp.h"

CAnnProp* CTableShadeProp::Clone() const
{
    CTableShadeProp* copy = new CTableShadeProp(m_propertyID);
    copy->m_states = m_states;
    return copy;
}

bool CTableShadeProp::IsEqual(const CAnnProp& other) const
{
    const CTableShadeProp* shade = dynamic_cast<const CTableShadeProp*>(&other);
    return shade && shade->m_states == m_states;
}

void CTableShadeProp::SetInvalidValue()
{
    m_states.clear();
}

void CTableShadeProp::CopyFrom(const CAnnProp& other)
{
    const CTableShadeProp* shade = dynamic_cast<const CTableShadeProp*>(&other);
    if (shade)
        m_states = shade->m_states;
}
