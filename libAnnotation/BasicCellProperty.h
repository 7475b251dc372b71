// The format record of one table cell, as a table hands it out with its
// cell-properties value: what the cell's text is written in.
#pragma once

#include "TextSpans.h"

class CBasicCellProperty
{
public:
    CBasicCellProperty() = default;
    explicit CBasicCellProperty(const CFontInfo& font) : m_font(font) {}
    virtual ~CBasicCellProperty() = default;

    const CFontInfo& GetFont() const { return m_font; }
    void SetFont(const CFontInfo& font) { m_font = font; }

private:
    CFontInfo m_font;
};
