#include "CAnnotationCollectionData.h"

#include "AnnotationListLoader.h"
#include "createorvelxmlwriter.h"

HRESULT CAnnotationCollectionData::LoadAnnotation(IStream* stream)
{
    LoadAnnotationBase(stream);
    LoadAnnotationList(stream, m_children);
    return S_OK;
}

HRESULT CAnnotationCollectionData::SaveToXML(IORVELXMLWriter* writer)
{
    writer->startElement("g");
    writer->WriteTextAttribute("class", "group");
    const HRESULT hr = WriteAnnotations(writer, m_children);
    if (FAILED(hr))
        return hr;
    writer->endElement("g");
    return S_OK;
}
