#include "PenTool.h"

namespace {

const LineSetting kPenSettings[] = {
    {PROPID_LINECOLOR, TOOL_NO_COLOR}, {PROPID_LINETHICKNESS, 0}, {PROPID_TRANSPARENCY, 1},
    {TOOLPROP_DASHSTYLE, 5},           {TOOLPROP_LINEEND, 255},   {TOOLPROP_LINESTART, 255},
    {TOOLPROP_FADETIME, 0},            {TOOLPROP_FADEENABLE, 0}};

} // namespace

CPenTool::CPenTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image)
    : CLineSettingsTool(ANNOTATION_PEN, kPenSettings, std::size(kPenSettings)), m_image(image)
{
    UpdateFromPrototype(object);
    StorePrototype();
}

CPenTool::CPenTool(COLORREF colour, LONG width, LONG transparency, LONG fadeTime, bool fadeEnabled,
                   eSDLineCap startCap, eSDLineCap endCap, eSDDashStyle dashStyle,
                   boost::shared_ptr<SDImage> image)
    : CLineSettingsTool(ANNOTATION_PEN, kPenSettings, std::size(kPenSettings)), m_image(image)
{
    SetLineSettings(colour, width, transparency, dashStyle, startCap, endCap);
    m_fadeTime = fadeTime;
    m_fadeEnabled = fadeEnabled;
    StorePrototype();
}

void CPenTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first, bool second)
{
    CAnnotationGUIHelper::DrawPenMenuItem(context, m_prototype, m_image, rect, CheckMode(second),
                                          SelectionMode(first));
}

boost::shared_ptr<CPenTool> CPenTool::CreateCopy() const
{
    boost::shared_ptr<CPenTool> copy(new CPenTool(m_colour, m_width, m_transparency, m_fadeTime, m_fadeEnabled,
                                                  m_startCap, m_endCap, m_dashStyle, m_image));
    CopyBaseTo(*copy);
    return copy;
}
