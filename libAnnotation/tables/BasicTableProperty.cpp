/*
 * Joins a cell format and a grid line format into one value and hands each operation on to the two
 * parts.
 */
#include "BasicTableProperty.h"

CBasicTableProperty::CBasicTableProperty(const CBasicTableProperty& other)
    : m_cell(other.m_cell), m_outline(other.m_outline)
{
}

CBasicTableProperty& CBasicTableProperty::operator=(const CBasicTableProperty& other)
{
    // Assignment keeps the font's set-mask, which the copy constructor clears.
    m_cell = other.m_cell;
    m_outline = other.m_outline;
    return *this;
}

void CBasicTableProperty::Set(const CBasicTableProperty& other)
{
    m_cell.Set(other.m_cell);
    m_outline = other.m_outline;
}

bool CBasicTableProperty::operator==(const CBasicTableProperty& other) const
{
    // GetCellProperty returns copies with cleared set-masks, so two formats that differ only in
    // those masks compare equal.
    return GetCellProperty() == other.GetCellProperty() && m_outline == other.m_outline;
}

HRESULT CBasicTableProperty::SavePropertyToXML(IORVELXMLWriter* writer) const
{
    m_outline.SavePropertyToXML(writer);
    m_cell.SavePropertyToXML(writer);
    return S_OK;
}

HRESULT CBasicTableProperty::LoadFromXML(TiXmlElement* element)
{
    m_outline.LoadFromXML(element);
    m_cell.LoadFromXML(element);
    return S_OK;
}
