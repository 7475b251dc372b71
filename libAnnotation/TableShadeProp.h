// The shown flags of a table's cells (property 88), one per cell in cell
// order: a cell that is not shown is covered by a shade.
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
    // Equal when they cover as many cells with the same flags.
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    std::vector<bool> m_shown;
};
