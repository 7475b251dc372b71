// CoAnnotationUrl: the web-link page object (type 41, element "g" of class
// "url"). It keeps a home address, which it saves, and starts at it when
// loaded; the rest of its life is the web-page object's.
#pragma once

#include "AnnotationBrowser.h"

class CoAnnotationUrl : public CoAnnotationBrowser
{
public:
    explicit CoAnnotationUrl(ITempFileManager* manager);
    ~CoAnnotationUrl() override;

    // Makes web links for type 41.
    static bool RegisterWithFactory();

    HRESULT GetProperty(CAnnProp* property) override;
    // E_FAIL without a "homeurl".
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    ANNOTATION_TYPE GetAnnotationType() override;

    const CAtlString& HomeAddress() const { return m_strHomeAddress; }

protected:
    // Property 157: the home address; an empty one is refused.
    HRESULT StoreProperty(const CAnnProp& property) override;
};
