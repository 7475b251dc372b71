/*
 * Gives the property records their common operations: cloning, comparing, marking as invalid and
 * copying a value from another record. Simple records get all four from one macro, while records
 * with several fields or with an owned value write them out. Callers work through the CAnnProp
 * base, so comparing and copying first check the other record's class with dynamic_cast: a
 * mismatch compares as unequal, and copying from it changes nothing. The property id takes no part
 * in comparing or copying.
 */
#include "AnnProp.h"

#include "IAnnotation4Base.h"

namespace {

// Used for value types without an overload below; on an exact match the compiler prefers the plain
// functions to the template.
template <typename T>
bool ValuesEqual(const T& a, const T& b)
{
    return a == b;
}

bool ValuesEqual(const PointF& a, const PointF& b)
{
    // Coordinates must match exactly, with no tolerance for rounding.
    return a.X == b.X && a.Y == b.Y;
}

bool ValuesEqual(const CAtlString& a, const CAtlString& b)
{
    // Compare is case-sensitive, so "Arial" and "arial" are different values.
    return a.Compare(b) == 0;
}

bool ValuesEqual(const CAtlStringA& a, const CAtlStringA& b)
{
    return a.Compare(b) == 0;
}

} // namespace

// Writes the four operations for a record whose whole state is m_propertyID and m_value. Two
// CLongProp records with ids 15 and 37 that both hold 5 are equal, since only the values are
// compared.
#define ANNPROP_VALUE_SLOTS(Name, Invalid)                                   \
    CAnnProp* Name::Clone() const { return new Name(m_propertyID, m_value); } \
    bool Name::IsEqual(const CAnnProp& other) const                          \
    {                                                                        \
        const Name* same = dynamic_cast<const Name*>(&other);                \
        return same != nullptr && ValuesEqual(m_value, same->m_value);       \
    }                                                                        \
    void Name::SetInvalidValue() { m_value = Invalid; }                      \
    void Name::CopyFrom(const CAnnProp& other)                               \
    {                                                                        \
        const Name* same = dynamic_cast<const Name*>(&other);                \
        if (same != nullptr)                                                 \
            m_value = same->m_value;                                         \
    }

// The second argument is pasted into SetInvalidValue, so it can read members: a CLongProp for
// PROPID_LOCKFLAGS becomes -1, one with another id becomes 0.
ANNPROP_VALUE_SLOTS(CLongProp, (m_propertyID == PROPID_LOCKFLAGS ? -1 : 0))
ANNPROP_VALUE_SLOTS(CBoolProp, false)
ANNPROP_VALUE_SLOTS(CFloatProp, 0.0f)
ANNPROP_VALUE_SLOTS(CColorProp, 0xFFFFFFFEu)
ANNPROP_VALUE_SLOTS(CStringProp, CAtlString(L"?"))
ANNPROP_VALUE_SLOTS(CStringAProp, CAtlStringA("?"))
ANNPROP_VALUE_SLOTS(CPointFProp, PointF(0.0f, 0.0f))
ANNPROP_VALUE_SLOTS(CPositionProp, 0)
ANNPROP_VALUE_SLOTS(CDashStyleProp, SDDashStyleCustom)
ANNPROP_VALUE_SLOTS(CLineCapProp, static_cast<eSDLineCap>(255))
ANNPROP_VALUE_SLOTS(CAnnotationArrayPtrProp, nullptr)
ANNPROP_VALUE_SLOTS(CStringArrayProp, nullptr)
ANNPROP_VALUE_SLOTS(CSnapRectPtrProp, nullptr)

#undef ANNPROP_VALUE_SLOTS

// The rich-text model belongs to its text object: the record only points at
// it. Clones always carry code 25, the one text objects answer it under.
CAnnProp* CTextPropertiesPtr::Clone() const
{
    return new CTextPropertiesPtr(25, m_value);
}

bool CTextPropertiesPtr::IsEqual(const CAnnProp& other) const
{
    const CTextPropertiesPtr* same = dynamic_cast<const CTextPropertiesPtr*>(&other);
    // Compares which model is pointed at, not its text: two models with the same content are
    // unequal.
    return same != nullptr && same->m_value == m_value;
}

void CTextPropertiesPtr::SetInvalidValue()
{
    // Only the pointer is dropped; the text object keeps its model.
    m_value = nullptr;
}

void CTextPropertiesPtr::CopyFrom(const CAnnProp& other)
{
    const CTextPropertiesPtr* same = dynamic_cast<const CTextPropertiesPtr*>(&other);
    if (same != nullptr)
        m_value = same->m_value;
}

// ---------------------------------------------------------------------------

CAnnProp* CCustomProp::Clone() const
{
    return new CCustomProp(m_propertyID, m_name, m_value);
}

bool CCustomProp::IsEqual(const CAnnProp& other) const
{
    const CCustomProp* same = dynamic_cast<const CCustomProp*>(&other);
    // Name and value both have to match, including their case.
    return same != nullptr && m_name.Compare(same->m_name) == 0 && m_value.Compare(same->m_value) == 0;
}

void CCustomProp::SetInvalidValue()
{
    m_name.Empty();
    m_value.Empty();
}

void CCustomProp::CopyFrom(const CAnnProp& other)
{
    const CCustomProp* same = dynamic_cast<const CCustomProp*>(&other);
    if (same != nullptr) {
        m_name = same->m_name;
        m_value = same->m_value;
    }
}

// ---------------------------------------------------------------------------

CMetaProp::CMetaProp(const CAtlString& name, const CAnnProp& value)
    : CAnnProp(PROPID_METAPROPERTY), m_name(name), m_pValue(value.Clone())
{
}

CMetaProp::~CMetaProp()
{
    // The record owns m_pValue, a clone made for it, so each copy must have its own clone or the
    // value would be deleted twice.
    delete m_pValue;
}

CAnnProp* CMetaProp::Clone() const
{
    CMetaProp* copy = new CMetaProp(m_propertyID);
    copy->m_name = m_name;
    // The clone goes through the virtual Clone, so the nested value keeps its real class.
    copy->m_pValue = m_pValue != nullptr ? m_pValue->Clone() : nullptr;
    return copy;
}

bool CMetaProp::IsEqual(const CAnnProp& other) const
{
    const CMetaProp* same = dynamic_cast<const CMetaProp*>(&other);
    if (same == nullptr || m_name.Compare(same->m_name) != 0)
        return false;
    // If either value is missing, the records are equal only when both are missing. This also
    // keeps the call below from dereferencing null.
    if (m_pValue == nullptr || same->m_pValue == nullptr)
        return m_pValue == same->m_pValue;
    return m_pValue->IsEqual(*same->m_pValue);
}

void CMetaProp::SetInvalidValue()
{
    m_name.Empty();
    delete m_pValue;
    // Reset to null because the destructor, CopyFrom or another SetInvalidValue would otherwise
    // delete the same value again.
    m_pValue = nullptr;
}

void CMetaProp::CopyFrom(const CAnnProp& other)
{
    const CMetaProp* same = dynamic_cast<const CMetaProp*>(&other);
    // The self test is essential: copying a record onto itself would delete m_pValue and then
    // clone the deleted value.
    if (same == nullptr || same == this)
        return;
    m_name = same->m_name;
    delete m_pValue;
    m_pValue = same->m_pValue != nullptr ? same->m_pValue->Clone() : nullptr;
}

// ---------------------------------------------------------------------------

CAnnProp* CSideLengthProperty::Clone() const
{
    CSideLengthProperty* copy = new CSideLengthProperty(m_propertyID);
    copy->m_object = m_object;
    copy->m_point = m_point;
    return copy;
}

bool CSideLengthProperty::IsEqual(const CAnnProp& other) const
{
    const CSideLengthProperty* same = dynamic_cast<const CSideLengthProperty*>(&other);
    // Both records must refer to the very same object, and the points must match exactly.
    return same != nullptr && m_object.p == same->m_object.p && ValuesEqual(m_point, same->m_point);
}

void CSideLengthProperty::SetInvalidValue()
{
    // Only the reference is given up. m_point keeps its value and still counts in IsEqual, so two
    // invalidated records with different points remain unequal.
    m_object.Release();
}

void CSideLengthProperty::CopyFrom(const CAnnProp& other)
{
    const CSideLengthProperty* same = dynamic_cast<const CSideLengthProperty*>(&other);
    if (same != nullptr) {
        m_object = same->m_object;
        m_point = same->m_point;
    }
}

// ---------------------------------------------------------------------------

CAnnProp* CTextShape::Clone() const
{
    CTextShape* copy = new CTextShape(m_propertyID);
    // Copying through CopyFrom keeps the list of copied fields in one place, so a field added
    // there reaches clones too.
    copy->CopyFrom(*this);
    return copy;
}

bool CTextShape::IsEqual(const CAnnProp& other) const
{
    const CTextShape* same = dynamic_cast<const CTextShape*>(&other);
    // The four numbers in m_values are left out: two records for the same object are equal even if
    // these differ.
    return same != nullptr && m_object.p == same->m_object.p;
}

void CTextShape::SetInvalidValue()
{
    m_object.Release();
}

void CTextShape::CopyFrom(const CAnnProp& other)
{
    const CTextShape* same = dynamic_cast<const CTextShape*>(&other);
    if (same == nullptr || same == this)
        return;
    m_object = same->m_object;
    for (int i = 0; i < 4; ++i)
        m_values[i] = same->m_values[i];
}

// ---------------------------------------------------------------------------

CTableCellProperties::~CTableCellProperties()
{
    // The cell is borrowed: it is not deleted here, and clones share the same pointer. The record
    // therefore must not be used after the cell is gone.
    m_pCell = nullptr;
    m_nCell = -1;
}

CAnnProp* CTableCellProperties::Clone() const
{
    return new CTableCellProperties(m_propertyID, m_pCell, m_nCell);
}

bool CTableCellProperties::IsEqual(const CAnnProp& other) const
{
    const CTableCellProperties* same = dynamic_cast<const CTableCellProperties*>(&other);
    return same != nullptr && m_pCell == same->m_pCell && m_nCell == same->m_nCell;
}

void CTableCellProperties::SetInvalidValue()
{
    m_pCell = nullptr;
    // A null cell with index -1 is the invalid state, and two records in it compare as equal.
    m_nCell = -1;
}

void CTableCellProperties::CopyFrom(const CAnnProp& other)
{
    const CTableCellProperties* same = dynamic_cast<const CTableCellProperties*>(&other);
    if (same != nullptr) {
        m_pCell = same->m_pCell;
        m_nCell = same->m_nCell;
    }
}

CAnnProp* CCorrectnessProp::Clone() const
{
    CCorrectnessProp* copy = new CCorrectnessProp(m_propertyID);
    copy->m_correctness = m_correctness;
    copy->m_text = m_text;
    copy->m_number = m_number;
    return copy;
}

bool CCorrectnessProp::IsEqual(const CAnnProp& other) const
{
    const CCorrectnessProp* same = dynamic_cast<const CCorrectnessProp*>(&other);
    // Only the correctness decides. Records with different text or numbers are equal as long as
    // their correctness is the same, so a change in those fields cannot be detected through this
    // test.
    return same != nullptr && m_correctness == same->m_correctness;
}

void CCorrectnessProp::SetInvalidValue()
{
    // The text and the number stay as they were; a reader has to check m_correctness before using
    // them.
    m_correctness = CORRECTNESS_INVALID;
}

void CCorrectnessProp::CopyFrom(const CAnnProp& other)
{
    const CCorrectnessProp* same = dynamic_cast<const CCorrectnessProp*>(&other);
    if (same == nullptr)
        return;
    m_correctness = same->m_correctness;
    m_text = same->m_text;
    m_number = same->m_number;
    m_reserved = same->m_reserved;
}
