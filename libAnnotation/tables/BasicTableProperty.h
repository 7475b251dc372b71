// The table-wide format: the line format of the grid and the default format
// of its cells (font, fill and the transparency that the grid lines share).
#pragma once

#include "BasicCellProperty.h"
#include "BasicLineProperty.h"

class CBasicTableProperty
{
public:
    CBasicTableProperty() = default;
    // The cell part's font set-mask is cleared in the copy.
    CBasicTableProperty(const CBasicTableProperty& other);
    CBasicTableProperty& operator=(const CBasicTableProperty& other);
    // The cell part by its brush-id rule, the line part by assignment.
    void Set(const CBasicTableProperty& other);

    void SetLineThickness(long thickness) { m_outline.SetLineThickness(thickness); }
    void SetDashStyle(eSDDashStyle style) { m_outline.SetDashStyle(style); }
    void SetColor(unsigned long colour) { m_outline.SetColor(colour); }
    void SetLineCap(eSDLineCap cap) { m_outline.SetLineCap(cap); }
    const boost::shared_ptr<SDCustomLineCap>& GetOutLineStartCap() const { return m_outline.GetCustomeStartCap(); }
    const boost::shared_ptr<SDCustomLineCap>& GetOutLineEndCap() const { return m_outline.GetCustomeEndCap(); }

    void SetTransparency(unsigned char alpha) { m_cell.SetTransparency(alpha); }
    unsigned char GetTransparency() const { return m_cell.GetBkBrush().m_Alpha; }
    void SetSolidFillBackground(unsigned long colour) { m_cell.SetSolidFillBackground(colour); }
    void SetFont(const CFontInfo& font) { m_cell.SetFont(font); }
    void SetBkBrush(const SDBrushConfigure& fill) { m_cell.SetBkBrush(fill); }
    void QueryBrushProperty(const SDBrushConfigure** out) const { m_cell.QueryBrushProperty(out); }
    HRESULT SaveBrushToXML(IORVELXMLWriter* writer) { return m_cell.SaveBrushToXML(writer); }

    CBasicCellProperty GetCellProperty() const { return CBasicCellProperty(m_cell); }
    void SetCellProperty(const CBasicCellProperty& format) { m_cell.Set(format); }
    CBasicLineProperty GetOutLineProperty() const { return m_outline; }
    void SetOutLineProperty(const CBasicLineProperty& line) { m_outline = line; }

    // The font set-masks do not count.
    bool operator==(const CBasicTableProperty& other) const;
    bool operator!=(const CBasicTableProperty& other) const { return !(*this == other); }

    // Line format, then cell format, onto the open element; 0.
    HRESULT SavePropertyToXML(IORVELXMLWriter* writer) const;
    HRESULT LoadFromXML(TiXmlElement* element);

private:
    CBasicCellProperty m_cell;
    CBasicLineProperty m_outline;
};
