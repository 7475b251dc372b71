/*
 * Builds the curved-line tool from an existing annotation or from explicit settings, draws its
 * menu entry, copies it and gives its XML; both constructors put the settings in place before
 * StorePrototype runs.
 */
#include "CurvelineTool.h"

#include "ITempFileManager.h"

CCurvelineTool::CCurvelineTool(IAnnotation4Base* object)
    : CLineSettingsTool(ANNOTATION_CURVELINE, LINE_WITH_ENDS_SETTINGS, std::size(LINE_WITH_ENDS_SETTINGS))
{
    UpdateFromPrototype(object);
    StorePrototype();
}

CCurvelineTool::CCurvelineTool(COLORREF colour, LONG width, LONG transparency, eSDDashStyle dashStyle,
                               eSDLineCap startCap, eSDLineCap endCap)
    : CLineSettingsTool(ANNOTATION_CURVELINE, LINE_WITH_ENDS_SETTINGS, std::size(LINE_WITH_ENDS_SETTINGS))
{
    SetLineSettings(colour, width, transparency, dashStyle, startCap, endCap);
    StorePrototype();
}

void CCurvelineTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                              bool second)
{
    CAnnotationGUIHelper::DrawCurvedLineMenuItem(context, m_prototype, rect, CheckMode(second),
                                                 SelectionMode(first));
}

boost::shared_ptr<CCurvelineTool> CCurvelineTool::CreateCopy() const
{
    boost::shared_ptr<CCurvelineTool> copy(
        new CCurvelineTool(m_colour, m_width, m_transparency, m_dashStyle, m_startCap, m_endCap));
    // The constructor above took the six line settings only, so the base part is added separately.
    CopyBaseTo(*copy);
    return copy;
}

CAtlStringA CCurvelineTool::CreateXmlForToolChanges()
{
    // The prototype is built afresh at each call, with no temp file manager.
    CComPtr<IAnnotation4Base> prototype = CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    // Without a prototype there is nothing to serialise, so the tool XML already held is the
    // answer.
    if (!prototype)
        return m_toolXML;
    return ObjectXML(prototype);
}
