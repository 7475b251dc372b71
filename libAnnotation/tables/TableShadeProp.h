// Which cells of a table are shown (property 88): one bit per cell, in cell
// order, set for a shown cell and clear for a hidden one. The editing
// layers read it before and after hiding or revealing cells, so undo can
// put the cells back as they were.
#pragma once

#include <vector>

#include "IAnnotation4Base.h"
#include "AnnProp.h"

enum : PROPERTYID { PROPID_TABLESHADE = 88 };

class CTableShadeProp : public CAnnProp
{
public:
    explicit CTableShadeProp(PROPERTYID id = PROPID_TABLESHADE) : CAnnProp(id) {}

    CAnnProp* Clone() const override;
    // False for a value of any other property number.
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    // From a value of another property number the bits come out empty.
    void CopyFrom(const CAnnProp& other) override;

    std::vector<bool> m_shown;
};
