/*
 * Keeps a pen's colour, width and transparency as fields and moves them to and from annotation
 * objects. UpdateFromPrototype reads an object into the fields, and CreateToolPrototype writes the
 * fields into a new object. Each constructor ends with StorePrototype, once the fields hold their
 * values. Menu drawing works from the inherited m_prototype, not from the fields.
 */
#include "CalligraphicTool.h"

#include "AnnotationFactory.h"
#include "AnnotationGUIHelper.h"
#include "ITempFileManager.h"

using namespace ToolProperty;

CCalligraphicTool::CCalligraphicTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image)
    : m_colour(TOOL_NO_COLOR), m_width(0), m_transparency(1), m_image(image)
{
    // With a null object the initial values above stand: no colour, width 0, transparency 1. The
    // fields must be filled before the prototype is stored.
    UpdateFromPrototype(object);
    StorePrototype();
}

CCalligraphicTool::CCalligraphicTool(COLORREF colour, LONG width, LONG transparency,
                                     boost::shared_ptr<SDImage> image)
    : m_colour(colour), m_width(width), m_transparency(transparency), m_image(image)
{
    StorePrototype();
}

HRESULT CCalligraphicTool::GetProperty(CAnnProp* property) const
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
        return GiveColor(property, m_colour);
    case PROPID_LINETHICKNESS:
        return GiveLong(property, m_width);
    case PROPID_TRANSPARENCY:
        return GiveLong(property, m_transparency);
    default:
        // Asking for an unsupported property reports an error, whereas PutProperty ignores one
        // silently.
        return E_NOTIMPL;
    }
}

void CCalligraphicTool::PutProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROPID_LINECOLOR:
        TakeColor(property, m_colour);
        break;
    case PROPID_LINETHICKNESS:
        TakeLong(property, m_width);
        break;
    case PROPID_TRANSPARENCY:
        TakeLong(property, m_transparency);
        break;
    default:
        break;
    }
}

CComPtr<IAnnotation4Base> CCalligraphicTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(ANNOTATION_CALLIGRAPHIC, folder.get());
    // When the factory makes no object, the caller gets the null pointer back.
    if (!object)
        return object;
    object->PutProperty(CColorProp(PROPID_LINECOLOR, m_colour));
    object->PutProperty(CLongProp(PROPID_LINETHICKNESS, m_width));
    object->PutProperty(CLongProp(PROPID_TRANSPARENCY, m_transparency));
    return object;
}

void CCalligraphicTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    // A null object leaves the fields alone, but the base class is still called.
    if (object != nullptr) {
        m_colour = ReadColor(object, PROPID_LINECOLOR, TOOL_NO_COLOR);
        m_width = ReadLong(object, PROPID_LINETHICKNESS, 0);
        m_transparency = ReadLong(object, PROPID_TRANSPARENCY, 1);
    }
    CDrawingTool::UpdateFromPrototype(object);
}

bool CCalligraphicTool::IsSameTool(CDrawingTool* other)
{
    // A property the other tool lacks is read as the same default the constructor uses, so missing
    // and default values compare equal. The image takes no part.
    return ReadColor(other, PROPID_LINECOLOR, TOOL_NO_COLOR) == m_colour &&
           ReadLong(other, PROPID_LINETHICKNESS, 0) == m_width &&
           ReadLong(other, PROPID_TRANSPARENCY, 1) == m_transparency;
}

void CCalligraphicTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                                 bool second)
{
    // The helper takes the check mode before the selection mode, so the two flags are passed in
    // reverse order.
    CAnnotationGUIHelper::DrawCalligraphicMenuItem(context, m_prototype, m_image, rect,
                                                   DMICHECK(CheckMode(second)), DMISEL(SelectionMode(first)));
}

CAtlStringA CCalligraphicTool::CreateXmlForToolChanges()
{
    return StoreXmlFromPrototype();
}

boost::shared_ptr<CCalligraphicTool> CCalligraphicTool::CreateCopy() const
{
    boost::shared_ptr<CCalligraphicTool> copy(new CCalligraphicTool(m_colour, m_width, m_transparency, m_image));
    // The constructor carries over the fields and shares the image; what the base class holds is
    // added afterwards.
    CopyBaseTo(*copy);
    return copy;
}
