#include "CAnnotationCollectionData.h"

#include "AnnotationListLoader.h"
#include "createorvelxmlwriter.h"

HRESULT CAnnotationCollectionData::LoadAnnotation(IStream* stream)
{
    LoadAnnotationBase(stream);
    // A failing nested list leaves the children read so far, except when it
    // nests too deeply: that refuses the page.
    const HRESULT nested = LoadAnnotationList(stream, m_children);
    return nested == kGroupsNestedTooDeeply ? nested : S_OK;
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
