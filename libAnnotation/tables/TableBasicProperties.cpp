/*
 * Copies, compares and refills a table's cell formats as one value. Each copy clones its per-cell
 * formats, so two values own separate objects and can change independently. Other properties are
 * filtered through AsFormats, which gives null for them: they compare unequal, and copying from
 * them changes nothing.
 */
#include "TableBasicProperties.h"

namespace {

const CTableBasicProperties* AsFormats(const CAnnProp& other)
{
    if (other.m_propertyID != PROPID_TABLEBASICPROPERTIES)
        return nullptr;
    return dynamic_cast<const CTableBasicProperties*>(&other);
}

} // namespace

CAnnProp* CTableBasicProperties::Clone() const
{
    CTableBasicProperties* copy = new CTableBasicProperties(PROPID_TABLEBASICPROPERTIES);
    copy->m_commonProperty = m_commonProperty;
    for (const std::unique_ptr<CBasicCellProperty>& format : m_cellProperties)
        copy->m_cellProperties.emplace_back(format->Clone());
    return copy;
}

bool CTableBasicProperties::IsEqual(const CAnnProp& other) const
{
    const CTableBasicProperties* same = AsFormats(other);
    if (same == nullptr || m_commonProperty != same->m_commonProperty ||
        m_cellProperties.size() != same->m_cellProperties.size())
        return false;
    for (size_t i = 0; i < m_cellProperties.size(); ++i) {
        // Compares the formats themselves, not the pointers, in cell order. The sizes were found
        // equal above, so the index is valid in both lists.
        if (*m_cellProperties[i] != *same->m_cellProperties[i])
            return false;
    }
    return true;
}

void CTableBasicProperties::SetInvalidValue()
{
    Clear();
}

void CTableBasicProperties::CopyFrom(const CAnnProp& other)
{
    const CTableBasicProperties* same = AsFormats(other);
    // Copying onto itself must stop here, since Clear would empty the source before the loop reads
    // it.
    if (same == nullptr || same == this)
        return;
    Clear();
    m_commonProperty = same->m_commonProperty;
    for (const std::unique_ptr<CBasicCellProperty>& format : same->m_cellProperties)
        m_cellProperties.emplace_back(format->Clone());
}

void CTableBasicProperties::Clear()
{
    m_cellProperties.clear();
}
