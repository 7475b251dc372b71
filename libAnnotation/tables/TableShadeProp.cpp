/*
 * Holds the shown bits as a value that can be cloned, compared and copied, with AsShade admitting
 * only matching properties.
 */
#include "TableShadeProp.h"

namespace {

const CTableShadeProp* AsShade(const CAnnProp& other)
{
    if (other.m_propertyID != PROPID_TABLESHADE)
        return nullptr;
    return dynamic_cast<const CTableShadeProp*>(&other);
}

} // namespace

CAnnProp* CTableShadeProp::Clone() const
{
    CTableShadeProp* copy = new CTableShadeProp(PROPID_TABLESHADE);
    copy->m_shown = m_shown;
    return copy;
}

bool CTableShadeProp::IsEqual(const CAnnProp& other) const
{
    const CTableShadeProp* shade = AsShade(other);
    return shade != nullptr && shade->m_shown == m_shown;
}

void CTableShadeProp::SetInvalidValue()
{
    m_shown.clear();
}

void CTableShadeProp::CopyFrom(const CAnnProp& other)
{
    const CTableShadeProp* shade = AsShade(other);
    // A self-copy must return before the clear, which would empty the source as well. A null shade
    // is not this object, so it goes on and clears the bits.
    if (shade == this)
        return;
    m_shown.clear();
    if (shade != nullptr)
        m_shown = shade->m_shown;
}
