#include "HilighterTool.h"

#include "AnnotationFactory.h"
#include "AnnotationGUIHelper.h"
#include "ITempFileManager.h"

using namespace ToolProperty;

CHilighterTool::CHilighterTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image)
    : m_colour(TOOL_NO_COLOR), m_width(0), m_image(image)
{
    UpdateFromPrototype(object);
    StorePrototype();
}

CHilighterTool::CHilighterTool(COLORREF colour, LONG width, boost::shared_ptr<SDImage> image)
    : m_colour(colour), m_width(width), m_image(image)
{
    StorePrototype();
}

HRESULT CHilighterTool::GetProperty(CAnnProp* property) const
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
        return GiveColor(property, m_colour);
    case PROPID_LINETHICKNESS:
        return GiveLong(property, m_width);
    default:
        return E_NOTIMPL;
    }
}

void CHilighterTool::PutProperty(const CAnnProp& property)
{
    if (property.m_propertyID == PROPID_LINECOLOR)
        TakeColor(property, m_colour);
    else if (property.m_propertyID == PROPID_LINETHICKNESS)
        TakeLong(property, m_width);
}

CComPtr<IAnnotation4Base> CHilighterTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(ANNOTATION_HILIGHTER, folder.get());
    if (!object)
        return object;
    object->PutProperty(CColorProp(PROPID_LINECOLOR, m_colour));
    object->PutProperty(CLongProp(PROPID_LINETHICKNESS, m_width));
    return object;
}

void CHilighterTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    if (object != nullptr) {
        m_colour = ReadColor(object, PROPID_LINECOLOR, TOOL_NO_COLOR);
        m_width = ReadLong(object, PROPID_LINETHICKNESS, 0);
    }
    CDrawingTool::UpdateFromPrototype(object);
}

bool CHilighterTool::IsSameTool(CDrawingTool* other)
{
    return ReadColor(other, PROPID_LINECOLOR, TOOL_NO_COLOR) == m_colour &&
           ReadLong(other, PROPID_LINETHICKNESS, 0) == m_width;
}

void CHilighterTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                              bool second)
{
    CAnnotationGUIHelper::DrawPenMenuItem(context, m_prototype, m_image, rect, DMICHECK(CheckMode(second)),
                                          DMISEL(SelectionMode(first)));
}

CAtlStringA CHilighterTool::CreateXmlForToolChanges()
{
    return StoreXmlFromPrototype();
}

boost::shared_ptr<CHilighterTool> CHilighterTool::CreateCopy() const
{
    boost::shared_ptr<CHilighterTool> copy(new CHilighterTool(m_colour, m_width, m_image));
    CopyBaseTo(*copy);
    return copy;
}
