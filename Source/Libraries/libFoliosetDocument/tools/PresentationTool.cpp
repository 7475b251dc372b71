#include "PresentationTool.h"

namespace {

const LineSetting kPresentationSettings[] = {
    {PROPID_LINECOLOR, TOOL_NO_COLOR}, {PROPID_LINETHICKNESS, 0}, {TOOLPROP_FADETIME, 0}};

} // namespace

CPresentationTool::CPresentationTool(IAnnotation4Base* object)
    : CLineSettingsTool(ANNOTATION_PEN, kPresentationSettings, std::size(kPresentationSettings))
{
    UpdateFromPrototype(object);
    StorePrototype();
}

CPresentationTool::CPresentationTool(COLORREF colour, LONG width, LONG fadeTime)
    : CLineSettingsTool(ANNOTATION_PEN, kPresentationSettings, std::size(kPresentationSettings))
{
    m_colour = colour;
    m_width = width;
    m_fadeTime = fadeTime;
    StorePrototype();
}

void CPresentationTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>&, CRect, bool, bool) {}

CAtlStringA CPresentationTool::CreateXmlForToolChanges()
{
    return StoreMarkedXml("magicpen");
}
