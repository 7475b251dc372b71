// A group record of a compound-file page: a nested object list.
#pragma once

#include "CAnnotationBaseData.h"

class CAnnotationCollectionData : public CAnnotationBaseData
{
public:
    using CAnnotationBaseData::CAnnotationBaseData;
    // A nested list that fails keeps the children read so far.
    HRESULT LoadAnnotation(IStream* stream) override;
    HRESULT SaveToXML(IORVELXMLWriter* writer) override;

    CAnnotationArray m_children;
};
