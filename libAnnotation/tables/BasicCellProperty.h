// The format of one table cell: the font its text is given and the fill of
// its background. The fill's alpha byte is the cell's transparency (255
// opaque), and the fill's id names its SVG definition in a saved page.
#pragma once

#include "SDTypes.h"
#include "TextSpans.h"
#include "WinTypes.h"
#include "brushconfig.h"

class IORVELXMLWriter;
class TiXmlElement;

// The font of new table cells: Times New Roman, 20 points, black, plain,
// every attribute set.
extern const CFontInfo FSDEFAULTFON;

class CBasicCellProperty
{
public:
    // FSDEFAULTFON on opaque white; the fill takes a fresh id.
    CBasicCellProperty();
    // Copies the font (its set-mask cleared) and the fill, id included.
    CBasicCellProperty(const CBasicCellProperty& other);
    CBasicCellProperty(const CFontInfo& font, const SDBrushConfigure& fill);
    virtual ~CBasicCellProperty() = default;

    // A new copy (the copy constructor's) that the caller owns.
    CBasicCellProperty* Clone() const;

    CFontInfo GetFont() const { return m_font; }
    // The given font; the set-mask joins the old one.
    void SetFont(const CFontInfo& font);

    SDBrushConfigure GetBkBrush() const { return m_fill; }
    void SetBkBrush(const SDBrushConfigure& fill);
    void QueryBrushProperty(const SDBrushConfigure** out) const;
    unsigned char GetTransparency() const { return m_fill.m_Alpha; }
    void SetTransparency(unsigned char alpha) { m_fill.m_Alpha = alpha; }
    // A solid fill of the 0x00BBGGRR colour at the current transparency; a
    // changed colour or kind renews the fill id.
    void SetSolidFillBackground(unsigned long colour);

    // Font (set-mask included) and fill (id included) as they are.
    CBasicCellProperty& operator=(const CBasicCellProperty& other);
    // Takes the other format without carrying a fill id over to a setting
    // it does not name: a fill equal in id but not in setting gets a new id.
    void Set(const CBasicCellProperty& other);

    bool operator==(const CBasicCellProperty& other) const;
    bool operator!=(const CBasicCellProperty& other) const { return !(*this == other); }

    // Fill, then font attributes, onto the open element; 0.
    HRESULT SavePropertyToXML(IORVELXMLWriter* writer) const;
    // The fill attributes; "fill" names the colour in plain SVG export,
    // "st_cellfill" everywhere else.
    HRESULT SaveBackroundFillToXML(IORVELXMLWriter* writer, bool plainSVG) const;
    HRESULT SaveFontToXML(IORVELXMLWriter* writer) const;
    // The SVG definition of a pattern or gradient fill, once per save.
    HRESULT SaveBrushToXML(IORVELXMLWriter* writer);

    // Fill, then font; never fails.
    HRESULT LoadFromXML(TiXmlElement* element);
    HRESULT LoadBrushFromXML(TiXmlElement* element);
    HRESULT LoadFontFromXML(TiXmlElement* element);

private:
    CFontInfo m_font;
    SDBrushConfigure m_fill;
};
