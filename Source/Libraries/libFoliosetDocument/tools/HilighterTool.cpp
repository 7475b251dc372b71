/*
 * Builds the highlighter on the line settings base, with a table that holds just colour and width.
 * Both constructors fill those two members first and then call StorePrototype; DrawItem paints the
 * menu entry from the resulting m_prototype.
 */
#include "HilighterTool.h"

namespace {

// The base keeps a pointer to this table, so it must outlive the tools. A property without a row
// here, such as transparency, is answered with E_NOTIMPL.
const LineSetting kHilighterSettings[] = {{PROPID_LINECOLOR, TOOL_NO_COLOR}, {PROPID_LINETHICKNESS, 0}};

} // namespace

CHilighterTool::CHilighterTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image)
    : CLineSettingsTool(ANNOTATION_HILIGHTER, kHilighterSettings, std::size(kHilighterSettings)), m_image(image)
{
    UpdateFromPrototype(object);
    StorePrototype();
}

CHilighterTool::CHilighterTool(COLORREF colour, LONG width, boost::shared_ptr<SDImage> image)
    : CLineSettingsTool(ANNOTATION_HILIGHTER, kHilighterSettings, std::size(kHilighterSettings)), m_image(image)
{
    m_colour = colour;
    m_width = width;
    StorePrototype();
}

void CHilighterTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                              bool second)
{
    // The flags swap places: second gives the check mode, which is passed before the selection
    // mode made from first.
    CAnnotationGUIHelper::DrawPenMenuItem(context, m_prototype, m_image, rect, CheckMode(second),
                                          SelectionMode(first));
}

boost::shared_ptr<CHilighterTool> CHilighterTool::CreateCopy() const
{
    boost::shared_ptr<CHilighterTool> copy(new CHilighterTool(m_colour, m_width, m_image));
    // The constructor has already set colour, width and image; this adds the base state.
    CopyBaseTo(*copy);
    return copy;
}
