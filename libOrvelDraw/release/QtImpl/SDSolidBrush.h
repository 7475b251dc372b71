// A brush of one colour; the only brush whose colour can be changed.
#pragma once

#include "SDBrush.h"

class SDSolidBrush : public SDBrush
{
public:
    explicit SDSolidBrush(Color color);
    // A copy of the brush, to give back a pen's brush as a brush object.
    explicit SDSolidBrush(QBrush const& brush);
    ~SDSolidBrush() override;

    HRESULT SetColor(Color const& color) override;
    // Returns 1 and changes nothing.
    HRESULT TranslateTransform(float dx, float dy) override;
    QBrush* GetRawBrush() const override;
    eSDBrushType GetBrushType() const override;
};
