/*
 * Defines the setting names and label fonts, and the value operations of the axis-settings record.
 * Copying and resetting assign the whole object but keep the record's own property id, while
 * comparison goes field by field.
 */
#include "GraphProperties.h"

const CAtlString GRAPH_XMIN(L"XMin");
const CAtlString GRAPH_XMAX(L"XMax");
const CAtlString GRAPH_YMIN(L"YMin");
const CAtlString GRAPH_YMAX(L"YMax");
const CAtlString GRAPH_XSTEP(L"XStep");
const CAtlString GRAPH_YSTEP(L"YStep");
const CAtlString GRAPH_HORIZONTAL_GRIDLINES(L"HorizontalGridlines");
const CAtlString GRAPH_VERTICAL_GRIDLINES(L"VerticalGridlines");
const CAtlString GRAPH_SHOWNUMBERS(L"ShowNumbers");
const CAtlString GRAPH_SHOWPOINTS(L"ShowPoints");
const CAtlString GRAPH_CANPAN(L"CanPan");
const CAtlString GRAPH_PLOTLINEBESTFIT(L"PlotLineOfBestFit");
const CAtlString GRAPH_XLABEL(L"GraphXLabel");
const CAtlString GRAPH_YLABEL(L"GraphYLabel");
const CAtlString GRAPH_EXPAND(L"Expand");
const CAtlString GRAPH_HIGHLIGHT_PT(L"HighlightPt");
const CAtlString GRAPH_NICENUMBERS(L"NiceNumbers");

const CFontInfo fiLabels(L"Arial", 1, 12.0f, true, false, false, 0x00000000);
const CFontInfo fiTitle(L"Arial", 1, 16.0f, true, false, false, 0x00000000);

// The copy is allocated with new and returned as a raw pointer, so the caller has to delete it.
CAnnProp* CGraphProperties::Clone() const
{
    CGraphProperties* copy = new CGraphProperties(m_propertyID);
    copy->CopyFrom(*this);
    return copy;
}

// A field added to the class must be added here by hand, whereas CopyFrom and SetInvalidValue pick
// it up through assignment. Floats are compared exactly, without tolerance.
bool CGraphProperties::IsEqual(const CAnnProp& other) const
{
    const CGraphProperties* o = PropAs<CGraphProperties>(other);
    return o != nullptr && o->m_xMin == m_xMin && o->m_xMax == m_xMax && o->m_xStep == m_xStep &&
           o->m_yMin == m_yMin && o->m_yMax == m_yMax && o->m_yStep == m_yStep &&
           o->m_horizontalGridlines == m_horizontalGridlines && o->m_verticalGridlines == m_verticalGridlines &&
           o->m_xLabel == m_xLabel && o->m_yLabel == m_yLabel && o->m_title == m_title &&
           o->m_showNumbers == m_showNumbers && o->m_showPoints == m_showPoints;
}

void CGraphProperties::SetInvalidValue()
{
    const PROPERTYID id = m_propertyID;
    *this = CGraphProperties(id);
}

void CGraphProperties::CopyFrom(const CAnnProp& other)
{
    const CGraphProperties* o = PropAs<CGraphProperties>(other);
    // A property of another type leaves this record unchanged.
    if (o == nullptr || o == this)
        return;
    const PROPERTYID id = m_propertyID;
    *this = *o;
    // The assignment may have brought in the source's id, so the saved one goes back.
    m_propertyID = id;
}
