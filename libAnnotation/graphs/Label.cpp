/*
 * Passes saving, loading and property calls on to the wrapped page object, and serves the 3D
 * engine as a source of label pixels. While the label is empty, the forwarding calls succeed
 * without doing anything, except loading, which makes the content from the XML element. The label
 * keeps one reference to its content.
 */
#include "Label.h"

#include <QPainter>
#include <QPaintDevice>

#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

CLabel::CLabel()
    : m_bShow(true), m_pDevice(nullptr), m_value1(0), m_value2(0),
      m_pPixels(nullptr)
{
}

CLabel::CLabel(IAnnotation4Base** content) : CLabel()
{
    // The caller keeps its own reference; the assignment adds one for the label.
    if (content != nullptr && *content != nullptr)
        m_content = *content;
}

CLabel::~CLabel()
{
    m_content.Release();
}

HRESULT CLabel::SaveToXML(XSAVE mode, IORVELXMLWriter* writer)
{
    return m_content ? m_content->SaveToXML(mode, writer, 0) : S_OK;
}

HRESULT CLabel::LoadFromXML(TiXmlElement* element, ITempFileManager* folder)
{
    if (m_content)
        return m_content->LoadFromXML(element);
    IAnnotation4Base* made = nullptr;
    const HRESULT hr = CXMLAnnotationHelper::CreateAnnotationFromXMLNode(element, folder, &made, false, false);
    // Attach takes over the reference without adding another. When nothing was made, the label
    // stays empty and hr tells why.
    m_content.Attach(made);
    return hr;
}

HRESULT CLabel::PutProperty(const CAnnProp& property)
{
    return m_content ? m_content->PutProperty(property) : S_OK;
}

HRESULT CLabel::GetProperty(CAnnProp* property)
{
    // S_OK alone does not mean a value was read: without content the property stays as the caller
    // passed it.
    return m_content ? m_content->GetProperty(property) : S_OK;
}

bool CLabel::IsTextContent() const
{
    return m_content && CAnnotationManipulator::IsTextAnnotation(m_content);
}

bool CLabel::IsTextInShapeContent() const
{
    return m_content && CAnnotationManipulator::IsTextInShapeAnnotation(m_content);
}

int CLabel::GetContentType() const
{
    return m_content ? int(m_content->GetAnnotationType()) : -1;
}

HITTEST CLabel::HitTest(PointF, float, unsigned long long)
{
    return HITTEST(HITTEST_BODY);
}

void CLabel::SetContent(CComPtr<IAnnotation4Base>& content)
{
    // An empty pointer leaves the present content in place; ClearContent is the call that drops
    // it.
    if (content)
        m_content = content;
}

unsigned char* CLabel::GetRenderingResult(float, int&, int&, unsigned int&, unsigned int&)
{
    return nullptr;
}

unsigned char* CLabel::GetCloseButtonImage(int& width, int& height, unsigned int& value1, unsigned int& value2)
{
    if (m_pDevice == nullptr)
        return nullptr;
    // A white cross on a black disc.
    QPainter painter(m_pDevice);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0));
    painter.drawEllipse(QRect(0, 0, 15, 15));
    painter.setPen(QPen(QColor(255, 255, 255), 1.0));
    painter.drawLine(QPointF(3, 3), QPointF(12, 12));
    painter.drawLine(QPointF(3, 12), QPointF(12, 3));
    // The outputs are written on this path alone; with a null answer they keep the caller's
    // values.
    width = 16;
    height = 16;
    value1 = m_value1;
    value2 = m_value2;
    return m_pPixels;
}

int CLabel::CreateHDCBMP(int, int, QPaintDevice**, void**, void**, unsigned char**, unsigned int*, unsigned int*)
{
    return 0;
}
