#include "DrawToolModel.h"

#include "CaptureXMLAnnotationHelper.h"
#include "LayoutModel.h"
#include "LayoutReading.h"

#include "AnnotationTypes.h"
#include "IAnnotation4Base.h"
#include "utf8utils.h"
#include "xmlannotation.h"

#include <tinyxml.h>

CDrawToolModel::CDrawToolModel(int size, unsigned int toolId, CAtlString annotationXml)
    : CToolModel(TOOL_DRAW, size, 0), ToolID(toolId), m_annotationXml(annotationXml)
{
    if (toolId != 104 && toolId != 106)
        SetToolAnnotationFromCAtlString(annotationXml);
}

CDrawToolModel* CDrawToolModel::BuildModelFromNode(TiXmlElement* element)
{
    if (!element)
        return nullptr;
    int size = 0;
    long tint = 0;
    GetPropertiesFromNode(element, &size, &tint, nullptr);
    unsigned int toolId = static_cast<unsigned int>(layoutreading::ReadInt(element, "ToolID", 0));
    CAtlString xml;
    if (element->FirstChildElement()) {
        xml = layoutreading::ReadContent(element);
        // The object carries the layout's namespace only by inheritance.
        CAtlString declaration;
        declaration.Format(L" xmlns=\"%ls\"", CLayoutModel::XMLNS);
        xml.Replace(declaration, L"");
    }
    return new CDrawToolModel(size, toolId, xml);
}

HRESULT CDrawToolModel::SetToolAnnotationFromCAtlString(CAtlString xml)
{
    m_annotationXml = xml;
    m_annotation.Release();
    IAnnotation4Base* made = nullptr;
    CAtlStringA bytes = MakeUTF8StringFromUnicodeString(xml);
    HRESULT hr = capture::CXMLAnnotationHelper::CreateAnnotationFromXMLText(bytes.GetString(), nullptr, &made);
    if (SUCCEEDED(hr) && made)
        m_annotation.Attach(made);
    return hr;
}

bool CDrawToolModel::SetToolAnnotation(CComPtr<IAnnotation4Base> annotation)
{
    if (!annotation)
        return false;
    m_annotation = annotation;
    UpdateAnnotDescription();
    return true;
}

void CDrawToolModel::UpdateAnnotDescription()
{
    if (!m_annotation)
        return;
    CAtlStringA text;
    if (SUCCEEDED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(m_annotation, text, XSAVE_NORMAL)))
        m_annotationXml = MakeWideStringFromUTF8String(text);
}

bool CDrawToolModel::IsHighlighter()
{
    return ToolID == 111 && m_annotation && m_annotation->GetAnnotationType() == ANNOTATION_HILIGHTER;
}

void CDrawToolModel::AddPropertiesToXML(CAtlString* out)
{
    CToolModel::AddPropertiesToXML(out);
    AppendAttribute(out, L"ToolID", static_cast<long>(ToolID));
}

void CDrawToolModel::GetBlockDesc(CAtlString* out)
{
    *out = L"DrawTool";
}

void CDrawToolModel::AddItemsToXML(CAtlString* out)
{
    out->Append(L"\n");
    out->Append(ContentToXML(m_annotationXml));
    out->Append(L"\n");
}
