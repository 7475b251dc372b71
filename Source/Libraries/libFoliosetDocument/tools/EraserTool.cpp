/*
 * Keeps a width that can be read, put, compared and written as XML under the line thickness
 * number, and paints a menu entry from a shared picture. No prototype is ever built, so the tool
 * XML comes from the constructor or from CreateXmlForToolChanges, not from an object.
 */
#include "EraserTool.h"

#include "ComPtr.h"
#include "MenuPaintingHelper.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "ScopedCNumericLocale.h"
#include "createorvelxmlwriter.h"

using namespace ToolProperty;

CEraserTool::CEraserTool(const boost::shared_ptr<SDBitmap>& image, int width, const CAtlStringA& xml)
    : m_width(width), m_image(image)
{
    m_toolXML = xml;
}

HRESULT CEraserTool::GetProperty(CAnnProp* property) const
{
    if (property == nullptr)
        return E_POINTER;
    if (property->m_propertyID == PROPID_LINETHICKNESS)
        return GiveLong(property, m_width);
    return E_NOTIMPL;
}

void CEraserTool::PutProperty(const CAnnProp& property)
{
    // A record that is not a long leaves the width as it was.
    if (property.m_propertyID == PROPID_LINETHICKNESS)
        TakeLong(property, m_width);
}

CComPtr<IAnnotation4Base> CEraserTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>&)
{
    return CComPtr<IAnnotation4Base>();
}

void CEraserTool::UpdateFromPrototype(IAnnotation4Base*) {}

CSize CEraserTool::GetMenuItemSize()
{
    // Without a picture only the margins remain.
    if (!m_image)
        return CSize(20, 10);
    return CSize(static_cast<int>(m_image->GetWidth()) + 20, static_cast<int>(m_image->GetHeight()) + 10);
}

bool CEraserTool::IsSameTool(CDrawingTool* other)
{
    // Only the thickness is compared, not the kind of tool. A null tool, or one that does not hold
    // the number, reads as the probe 0 and so differs from an eraser of width 12.
    return ReadLong(other, PROPID_LINETHICKNESS, 0) == m_width;
}

void CEraserTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first, bool second)
{
    boost::shared_ptr<SDBitmap> picture = CMenuPaintingHelper::DrawEraserMenuItem(
        m_image, rect, CheckMode(second), SelectionMode(first));
    // The helper answers a finished picture, which is placed at the rectangle's corner; without a
    // context or a picture nothing is drawn.
    if (context && picture)
        context->DrawImage(picture, rect.left, rect.top);
}

CAtlStringA CEraserTool::CreateXmlForToolChanges()
{
    CScopedCNumericLocale numbers;
    IORVELXMLWriter* raw = nullptr;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw);
    CComPtr<IORVELXMLWriter> writer;
    // Takes over the reference from the creating call, so the writer is released on return.
    writer.Attach(raw);
    writer->startElement("eraser_tool");
    writer->WriteLongAttribute("stroke-width", m_width);
    writer->endElement("eraser_tool");
    // Read only after the element is closed, so that the text is complete.
    m_toolXML = writer->get_output();
    return m_toolXML;
}

boost::shared_ptr<CEraserTool> CEraserTool::CreateCopy() const
{
    boost::shared_ptr<CEraserTool> copy(new CEraserTool(m_image, m_width, m_toolXML));
    CopyBaseTo(*copy);
    return copy;
}
