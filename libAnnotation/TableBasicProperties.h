// A table's whole format as one property record (property 83): what undo
// keeps before and after a change of a table's fill colour, transparency,
// font or fill.
#pragma once

#include "AnnProp.h"
#include "TextSpans.h"
#include "brushconfig.h"

enum : PROPERTYID { PROPID_TABLEBASICPROPERTIES = 83 };

class CTableBasicProperties : public CAnnProp
{
public:
    explicit CTableBasicProperties(PROPERTYID id = PROPID_TABLEBASICPROPERTIES)
        : CAnnProp(id), m_fillColor(0xFFFFFFFF), m_transparency(0)
    {
    }

    CAnnProp* Clone() const override;
    // False for a record of any other property number.
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    ULONG m_fillColor;
    LONG m_transparency;
    CFontInfo m_font;
    SDBrushConfigure m_fill;
};
