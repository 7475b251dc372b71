// The line format of a table's grid lines and of a cell's border: width,
// dash style, one line-end kind and colour. The anchor-shaped end kinds get
// two cap objects of their own, rebuilt whenever the kind is set or copied.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "SDTypes.h"
#include "WinTypes.h"

class IORVELXMLWriter;
class SDCustomLineCap;
class TiXmlElement;

class CBasicLineProperty
{
public:
    // Width 3, solid, no line end, black; no cap objects.
    CBasicLineProperty();
    // Copies rebuild their caps: they never share the source's.
    CBasicLineProperty(const CBasicLineProperty& other);
    CBasicLineProperty& operator=(const CBasicLineProperty& other);

    long GetLineThickness() const { return m_lineThickness; }
    eSDDashStyle GetDashStyle() const { return m_dashStyle; }
    eSDLineCap GetLineCap() const { return m_lineCap; }
    // 0x00BBGGRR.
    unsigned long GetColor() const { return m_color; }
    const boost::shared_ptr<SDCustomLineCap>& GetCustomeStartCap() const { return m_startCap; }
    const boost::shared_ptr<SDCustomLineCap>& GetCustomeEndCap() const { return m_endCap; }

    void SetLineThickness(long thickness) { m_lineThickness = int32_t(thickness); }
    void SetDashStyle(eSDDashStyle style) { m_dashStyle = style; }
    void SetColor(unsigned long colour) { m_color = uint32_t(colour); }
    void SetLineCap(eSDLineCap cap);
    // Two new cap objects of the line-end kind; none for kinds without one.
    void CheckLineCap();

    // The cap objects are not compared.
    bool operator==(const CBasicLineProperty& other) const;
    bool operator!=(const CBasicLineProperty& other) const { return !(*this == other); }

    // The "stroke" attributes onto the open element; 0.
    HRESULT SavePropertyToXML(IORVELXMLWriter* writer) const;
    // Width, colour, line end and dash style back; 0.
    HRESULT LoadFromXML(TiXmlElement* element);

private:
    int32_t m_lineThickness;
    eSDDashStyle m_dashStyle;
    eSDLineCap m_lineCap;
    boost::shared_ptr<SDCustomLineCap> m_startCap;
    boost::shared_ptr<SDCustomLineCap> m_endCap;
    uint32_t m_color;
};
