#include "AnnotationUrl.h"

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

namespace {

const PROPERTYID kPropHomeAddress = PROPERTYID(157);

} // namespace

CoAnnotationUrl::CoAnnotationUrl(ITempFileManager* manager) : CoAnnotationBrowser(manager) {}

CoAnnotationUrl::~CoAnnotationUrl() = default;

bool CoAnnotationUrl::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(ANNOTATION_URL, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new CoAnnotationUrl(manager);
    });
}

ANNOTATION_TYPE CoAnnotationUrl::GetAnnotationType()
{
    return ANNOTATION_URL;
}

HRESULT CoAnnotationUrl::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    if (property->m_propertyID == kPropHomeAddress)
        return AnswerProp<CStringProp>(property, m_strHomeAddress);
    return CoAnnotationBrowser::GetProperty(property);
}

HRESULT CoAnnotationUrl::StoreProperty(const CAnnProp& property)
{
    if (property.m_propertyID != kPropHomeAddress)
        return CoAnnotationBrowser::StoreProperty(property);
    const CStringProp* value = PropAs<CStringProp>(property);
    if (value == nullptr)
        return E_INVALIDARG;
    if (value->m_value.IsEmpty())
        return E_FAIL;
    m_strHomeAddress = value->m_value;
    UpdateSetHomeButton();
    return S_OK;
}

HRESULT CoAnnotationUrl::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    return SaveKindToXML(mode, writer, page, "url", true, [this](IORVELXMLWriter* out) {
        out->WriteTextAttribute("homeurl", MakeUTF8StringFromUnicodeString(m_strHomeAddress).GetString());
    });
}

HRESULT CoAnnotationUrl::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    LoadBrowserFromXML(element);
    CAtlStringA home;
    if (FAILED(CXMLElementReader::GetTextAttributeFromNode(element, "homeurl", home)) || home.IsEmpty())
        return E_FAIL;
    m_strHomeAddress = MakeWideStringFromUTF8String(home);
    NavigateTo(home.GetString());
    return S_OK;
}
