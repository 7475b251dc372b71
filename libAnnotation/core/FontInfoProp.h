// The property record that carries a font (property 28 of text-bearing
// objects, tool settings and table cells).
#pragma once

#include "IAnnotation4Base.h"
#include "AnnProp.h"
#include "TextSpans.h"

class CFontInfoProp : public CAnnProp
{
public:
    explicit CFontInfoProp(PROPERTYID id) : CAnnProp(id) {}
    CFontInfoProp(PROPERTYID id, const CFontInfo& value) : CAnnProp(id), m_value(value) {}

    CAnnProp* Clone() const override;
    // The fonts' own comparison (CFontInfo::IsEqual): face, size within
    // 0.01, colour and styles; the valid flags are not compared.
    bool IsEqual(const CAnnProp& other) const override;
    // A font has no "not set" value: the record keeps what it holds.
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    const CFontInfo& GetValue() const { return m_value; }
    void SetValue(const CFontInfo& value) { m_value = value; }

    CFontInfo m_value;
};
