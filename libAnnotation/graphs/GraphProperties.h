// The names of the 2D graph's engine settings, the fonts of its labels, and
// the axis-settings record that the properties tab reads and writes all at
// once.
#pragma once


#include "IAnnotation4Base.h"
#include "AnnProp.h"
#include "AtlString.h"
#include "TextSpans.h"

// Axis values: written as 32-bit floats, read back as 64-bit floats.
extern const CAtlString GRAPH_XMIN;
extern const CAtlString GRAPH_XMAX;
extern const CAtlString GRAPH_YMIN;
extern const CAtlString GRAPH_YMAX;
extern const CAtlString GRAPH_XSTEP;
extern const CAtlString GRAPH_YSTEP;
// Bools.
extern const CAtlString GRAPH_HORIZONTAL_GRIDLINES;
extern const CAtlString GRAPH_VERTICAL_GRIDLINES;
extern const CAtlString GRAPH_SHOWNUMBERS;
extern const CAtlString GRAPH_SHOWPOINTS;
extern const CAtlString GRAPH_CANPAN;
extern const CAtlString GRAPH_PLOTLINEBESTFIT;
// The axis names (CAtlString).
extern const CAtlString GRAPH_XLABEL;
extern const CAtlString GRAPH_YLABEL;
// While true the axis labels are hidden (bool).
extern const CAtlString GRAPH_EXPAND;
extern const CAtlString GRAPH_HIGHLIGHT_PT;
// Cleared when the user sets an axis value himself (bool).
extern const CAtlString GRAPH_NICENUMBERS;

// Arial 12 bold for the axis labels, 16 for the title.
extern const CFontInfo fiLabels;
extern const CFontInfo fiTitle;

// The graph's property codes beyond the base's.
enum : PROPERTYID {
    PROPID_GRAPH_XMIN = 126,
    PROPID_GRAPH_XMAX = 127,
    PROPID_GRAPH_YMIN = 128,
    PROPID_GRAPH_YMAX = 129,
    PROPID_GRAPH_XSTEP = 130,
    PROPID_GRAPH_YSTEP = 131,
    PROPID_GRAPH_HGRID = 132,
    PROPID_GRAPH_VGRID = 133,
    PROPID_GRAPH_XLABEL = 134,
    PROPID_GRAPH_YLABEL = 135,
    PROPID_GRAPH_TITLE = 136,
    PROPID_GRAPH_SHOWNUMBERS = 137,
    PROPID_GRAPH_SHOWPOINTS = 138,
    PROPID_GRAPH_SETTINGS = 139
};

// Every axis setting of a graph at once (code 139).
class CGraphProperties : public CAnnProp
{
public:
    explicit CGraphProperties(PROPERTYID id = PROPID_GRAPH_SETTINGS) : CAnnProp(id) {}
    CAnnProp* Clone() const override;
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    float m_xMin = 0;
    float m_xMax = 0;
    float m_xStep = 0;
    float m_yMin = 0;
    float m_yMax = 0;
    float m_yStep = 0;
    bool m_horizontalGridlines = false;
    bool m_verticalGridlines = false;
    CAtlString m_xLabel;
    CAtlString m_yLabel;
    CAtlString m_title;
    bool m_showNumbers = false;
    bool m_showPoints = false;
};
