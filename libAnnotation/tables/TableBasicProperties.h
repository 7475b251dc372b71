// All cell formats of a table as one property value (property 83): the
// table's common format and one format per cell, in cell order. Undo keeps
// one before and one after a change of a table's fills, fonts or
// transparency; the table takes such a value back whole.
#pragma once

#include <memory>
#include <vector>

#include "IAnnotation4Base.h"
#include "AnnProp.h"
#include "BasicCellProperty.h"

enum : PROPERTYID { PROPID_TABLEBASICPROPERTIES = 83 };

class CTableBasicProperties : public CAnnProp
{
public:
    explicit CTableBasicProperties(PROPERTYID id = PROPID_TABLEBASICPROPERTIES) : CAnnProp(id) {}
    ~CTableBasicProperties() override { Clear(); }

    CAnnProp* Clone() const override;
    // False for a value of any other property number.
    bool IsEqual(const CAnnProp& other) const override;
    // Clear.
    void SetInvalidValue() override;
    // Only from a value of property 83; the per-cell formats are cloned.
    void CopyFrom(const CAnnProp& other) override;
    // Drops the per-cell formats; the common one stays.
    void Clear();

    std::vector<std::unique_ptr<CBasicCellProperty>> m_cellProperties;
    CBasicCellProperty m_commonProperty;
};
