/*
 * Builds the straight-line tool from an existing annotation or from explicit settings, draws its
 * menu entry and copies it; both constructors put the settings in place before StorePrototype
 * runs.
 */
#include "ConnectorTool.h"

CConnectorTool::CConnectorTool(IAnnotation4Base* object)
    : CLineSettingsTool(ANNOTATION_STRAIGHTLINE, LINE_WITH_ENDS_SETTINGS, std::size(LINE_WITH_ENDS_SETTINGS))
{
    UpdateFromPrototype(object);
    StorePrototype();
}

CConnectorTool::CConnectorTool(COLORREF colour, LONG width, LONG transparency, eSDDashStyle dashStyle,
                               eSDLineCap startCap, eSDLineCap endCap)
    : CLineSettingsTool(ANNOTATION_STRAIGHTLINE, LINE_WITH_ENDS_SETTINGS, std::size(LINE_WITH_ENDS_SETTINGS))
{
    SetLineSettings(colour, width, transparency, dashStyle, startCap, endCap);
    StorePrototype();
}

void CConnectorTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                              bool second)
{
    // The helper takes the check state before the selection state, so second goes ahead of first.
    CAnnotationGUIHelper::DrawStraightLineMenuItem(context, m_prototype, rect, CheckMode(second),
                                                   SelectionMode(first));
}

boost::shared_ptr<CConnectorTool> CConnectorTool::CreateCopy() const
{
    boost::shared_ptr<CConnectorTool> copy(
        new CConnectorTool(m_colour, m_width, m_transparency, m_dashStyle, m_startCap, m_endCap));
    // The constructor carries only the six line settings; CopyBaseTo adds the base part.
    CopyBaseTo(*copy);
    return copy;
}
