/*
 * Provides the calligraphic line tool, set up either from an existing object or from explicit
 * values. Both constructors end by storing a prototype, which is what the menu drawing later uses.
 */
#include "CalligraphicTool.h"

namespace {

const LineSetting kCalligraphicSettings[] = {
    {PROPID_LINECOLOR, TOOL_NO_COLOR}, {PROPID_LINETHICKNESS, 0}, {PROPID_TRANSPARENCY, 1}};

} // namespace

CCalligraphicTool::CCalligraphicTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image)
    : CLineSettingsTool(ANNOTATION_CALLIGRAPHIC, kCalligraphicSettings, std::size(kCalligraphicSettings)),
      m_image(image)
{
    // The settings must be read from the object first, since the prototype is stored from them.
    UpdateFromPrototype(object);
    StorePrototype();
}

CCalligraphicTool::CCalligraphicTool(COLORREF colour, LONG width, LONG transparency,
                                     boost::shared_ptr<SDImage> image)
    : CLineSettingsTool(ANNOTATION_CALLIGRAPHIC, kCalligraphicSettings, std::size(kCalligraphicSettings)),
      m_image(image)
{
    m_colour = colour;
    m_width = width;
    m_transparency = transparency;
    StorePrototype();
}

void CCalligraphicTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                                 bool second)
{
    // The two flags change places here: the second gives the check mode, the first the selection
    // mode.
    CAnnotationGUIHelper::DrawCalligraphicMenuItem(context, m_prototype, m_image, rect, CheckMode(second),
                                                   SelectionMode(first));
}

boost::shared_ptr<CCalligraphicTool> CCalligraphicTool::CreateCopy() const
{
    boost::shared_ptr<CCalligraphicTool> copy(new CCalligraphicTool(m_colour, m_width, m_transparency, m_image));
    // Carries over base state that the constructor does not take; the image stays shared between
    // both tools.
    CopyBaseTo(*copy);
    return copy;
}
