// The property record that carries a fill setting (closed objects, page
// backgrounds, table cells).
#pragma once

#include "IAnnotation4Base.h"
#include "AnnProp.h"
#include "brushconfig.h"

class CBrushProperties : public CAnnProp
{
public:
    explicit CBrushProperties(PROPERTYID id) : CAnnProp(id) {}
    CBrushProperties(PROPERTYID id, const SDBrushConfigure& value) : CAnnProp(id), m_value(value) {}

    CAnnProp* Clone() const override;
    bool IsEqual(const CAnnProp& other) const override;
    // "Not set" is the default fill.
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    const SDBrushConfigure& GetValue() const { return m_value; }
    void SetValue(const SDBrushConfigure& value) { m_value = value; }

    SDBrushConfigure m_value;
};
