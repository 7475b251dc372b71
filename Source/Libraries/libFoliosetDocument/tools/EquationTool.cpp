/*
 * Fills the tool interface with fixed answers: settings are refused or ignored, nothing is
 * painted, and the XML for tool changes is one constant element.
 */
#include "EquationTool.h"

#include "AnnotationFactory.h"
#include "ITempFileManager.h"

CEquationTool::CEquationTool(const CAtlStringA& xml)
{
    m_toolXML = xml;
}

HRESULT CEquationTool::GetProperty(CAnnProp*) const
{
    return E_FAIL;
}

void CEquationTool::PutProperty(const CAnnProp&) {}

CComPtr<IAnnotation4Base> CEquationTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    return CreateAnnotationObject(ANNOTATION_EQUATION, folder.get());
}

void CEquationTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>&, CRect, bool, bool) {}

bool CEquationTool::IsSameTool(CDrawingTool*)
{
    return false;
}

CAtlStringA CEquationTool::CreateXmlForToolChanges()
{
    // Replaces the text given to the constructor, so copies made afterwards carry the fixed
    // element.
    m_toolXML = "<equation/>";
    return m_toolXML;
}

boost::shared_ptr<CEquationTool> CEquationTool::CreateCopy() const
{
    boost::shared_ptr<CEquationTool> copy(new CEquationTool(m_toolXML));
    // Adds the name, which the constructor does not take.
    CopyBaseTo(*copy);
    return copy;
}
