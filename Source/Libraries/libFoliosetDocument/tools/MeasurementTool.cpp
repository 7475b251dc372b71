#include "MeasurementTool.h"

#include "AnnotationFactory.h"
#include "ITempFileManager.h"

CMeasurementTool::CMeasurementTool(int kind, const CAtlStringA& xml) : m_kind(kind)
{
    m_toolXML = xml;
}

HRESULT CMeasurementTool::GetProperty(CAnnProp*) const
{
    return E_FAIL;
}

void CMeasurementTool::PutProperty(const CAnnProp&) {}

CComPtr<IAnnotation4Base> CMeasurementTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    switch (m_kind) {
    case 0:
        return CreateRulerAnnotation(folder, false);
    case 1:
        return CreateProtractorAnnotation(folder, true);
    case 2:
        return CreateCompassAnnotation(folder);
    default:
        return CComPtr<IAnnotation4Base>();
    }
}

void CMeasurementTool::UpdateFromPrototype(IAnnotation4Base*)
{
    m_toolXML.Empty();
}

void CMeasurementTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>&, CRect, bool, bool) {}

bool CMeasurementTool::IsSameTool(CDrawingTool*)
{
    return false;
}

CAtlStringA CMeasurementTool::CreateXmlForToolChanges()
{
    return StoreXmlFromPrototype();
}

boost::shared_ptr<CMeasurementTool> CMeasurementTool::CreateCopy() const
{
    boost::shared_ptr<CMeasurementTool> copy(new CMeasurementTool(m_kind, m_toolXML));
    CopyBaseTo(*copy);
    return copy;
}
