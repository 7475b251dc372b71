/*
 * Sets up a pen whose colour, width and dash style are listed in one settings table; both
 * constructors hand that table to the base class, fill the members and then store the prototype.
 */
#include "ShapeRecognitionTool.h"

namespace {

const LineSetting kShapeRecognitionSettings[] = {
    {PROPID_LINECOLOR, TOOL_NO_COLOR}, {PROPID_LINETHICKNESS, 0}, {TOOLPROP_DASHSTYLE, 5}};

} // namespace

CShapeRecognitionTool::CShapeRecognitionTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image,
                                             eSDDashStyle dashStyle)
    : CLineSettingsTool(ANNOTATION_PEN, kShapeRecognitionSettings, std::size(kShapeRecognitionSettings)),
      m_image(image)
{
    UpdateFromPrototype(object);
    // This has to come after UpdateFromPrototype, which may bring in another dash style, and
    // before StorePrototype, so that the prototype is stored with the style given here.
    m_dashStyle = dashStyle;
    StorePrototype();
}

CShapeRecognitionTool::CShapeRecognitionTool(COLORREF colour, LONG width, eSDDashStyle dashStyle,
                                             boost::shared_ptr<SDImage> image)
    : CLineSettingsTool(ANNOTATION_PEN, kShapeRecognitionSettings, std::size(kShapeRecognitionSettings)),
      m_image(image)
{
    m_colour = colour;
    m_width = width;
    m_dashStyle = dashStyle;
    StorePrototype();
}

void CShapeRecognitionTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                                     bool second)
{
    // The two flags cross over: second picks the check mode and first the selection mode.
    CAnnotationGUIHelper::DrawPenMenuItem(context, m_prototype, m_image, rect, CheckMode(second),
                                          SelectionMode(first));
}

CAtlStringA CShapeRecognitionTool::CreateXmlForToolChanges()
{
    return StoreMarkedXml("shaperecognition");
}
