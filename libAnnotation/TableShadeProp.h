// A table's shade state (property 88): how each cell shows, shaded or
// revealed. The text editing layer reads it before and after revealing a
// cell, so undo can put the shade back.
#pragma once

#include <cstdint>
#include <vector>

#include "AnnProp.h"
#include "IAnnotation4Base.h"

enum : PROPERTYID { PROPID_TABLESHADE = 88 };

class CTableShadeProp : public CAnnProp
{
public:
    explicit CTableShadeProp(PROPERTYID id = PROPID_TABLESHADE) : CAnnProp(id) {}

    CAnnProp* Clone() const override;
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    // One show state per cell, in cell order.
    std::vector<int32_t> m_states;
};
