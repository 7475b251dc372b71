// Whether one cell of a table holds plain text (property 87): the caller
// names the cell, the table answers the flag.
#pragma once

#include "IAnnotation4Base.h"
#include "AnnProp.h"

enum : PROPERTYID { PROPID_TABLECELLISTEXT = 87 };

class CTableCellTextProp : public CAnnProp
{
public:
    explicit CTableCellTextProp(PROPERTYID id = PROPID_TABLECELLISTEXT, LONG cell = -1)
        : CAnnProp(id), m_nCell(cell), m_bText(false)
    {
    }

    CAnnProp* Clone() const override;
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    LONG m_nCell;
    bool m_bText;
};
