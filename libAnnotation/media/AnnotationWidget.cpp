#include "AnnotationWidget.h"

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "ITempFileManager.h"
#include "MediaObjectHelper.h"
#include "WidgetRedirectHandler.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

namespace {

const PROPERTYID kPropPackageToken = PROPERTYID(169);
const PROPERTYID kPropPackagePath = PROPERTYID(170);

} // namespace

CoAnnotationWidget::CoAnnotationWidget(ITempFileManager* manager)
    : CoAnnotationBrowser(manager), m_bNavigated(false)
{
    // A widget shows only its page.
    CoAnnotationBrowser::StoreProperty(CMetaProp(CAtlString(L"chrome"), CBoolProp(PROPID_METAPROPERTY, false)));
}

CoAnnotationWidget::~CoAnnotationWidget() = default;

bool CoAnnotationWidget::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(ANNOTATION_WIDGET, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new CoAnnotationWidget(manager);
    });
}

ANNOTATION_TYPE CoAnnotationWidget::GetAnnotationType()
{
    return ANNOTATION_WIDGET;
}

bool CoAnnotationWidget::IsSafePackageToken(const CAtlString& token)
{
    if (token.IsEmpty() || token[0] == L'/' || token.Find(L'\\') >= 0)
        return false;
    // No segment may climb out of the folder.
    int start = 0;
    const int length = token.GetLength();
    while (start <= length) {
        int end = token.Find(L'/', start);
        if (end < 0)
            end = length;
        if (token.Mid(start, end - start) == L"..")
            return false;
        start = end + 1;
    }
    return true;
}

COrvelFilePath CoAnnotationWidget::PackagePath()
{
    // The folder is later served to the browser: a token from a page file
    // must not name anything outside the working folder.
    if (m_pTempFileManager == nullptr || !IsSafePackageToken(m_strPackageToken))
        return COrvelFilePath();
    return m_pTempFileManager->GetPathNameForToken(m_strPackageToken);
}

HRESULT CoAnnotationWidget::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    if (property->m_propertyID == kPropPackageToken)
        return AnswerProp<CStringProp>(property, m_strPackageToken);
    if (property->m_propertyID == kPropPackagePath)
        return AnswerProp<CStringProp>(property, PackagePath().GetFilePathString());
    return CoAnnotationBrowser::GetProperty(property);
}

HRESULT CoAnnotationWidget::StoreProperty(const CAnnProp& property)
{
    return CoAnnotationBrowser::StoreProperty(property);
}

HRESULT CoAnnotationWidget::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    return SaveKindToXML(mode, writer, page, "html", false, [this](IORVELXMLWriter* out) {
        out->WriteTextAttribute("xmlns:xlink", CMediaObjectHelper::XLinkNamespace());
        out->WriteTextAttributeW("xlink:href", m_strPackageToken.GetString());
        out->WriteTextAttributeW("IndexFileName", m_strIndexFileName.GetString());
    });
}

HRESULT CoAnnotationWidget::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    LoadBrowserFromXML(element);
    CAtlStringA href;
    if (FAILED(CXMLElementReader::GetTextAttributeFromNode(element, "xlink:href", href)))
        return E_FAIL;
    m_strPackageToken = MakeWideStringFromUTF8String(href);
    if (m_pTempFileManager == nullptr)
        return E_FAIL;
    const COrvelFilePath path = PackagePath();
    if (path.IsEmptyPath())
        return E_FAIL;
    const COrvelDirectoryPath folder = COrvelDirectoryPath::CreateDirectoryPath(path.GetFilePathString());
    return CAnnotationManipulator::GetWidgetRedirectHandler()->verifyWidget(folder) ? S_OK : E_FAIL;
}

HRESULT CoAnnotationWidget::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool thumbnail, float zoom)
{
    if (!m_bNavigated) {
        // Set first: a failed resolution is not tried again.
        m_bNavigated = true;
        // A package outside the working folder is not offered to the server.
        const COrvelFilePath package = PackagePath();
        const CAtlString address =
            package.IsEmptyPath() ? CAtlString()
                                  : CAnnotationManipulator::GetWidgetRedirectHandler()->GetRedirectUrl(this, package);
        if (address.IsEmpty())
            return E_FAIL;
        NavigateTo(MakeUTF8StringFromUnicodeString(address).GetString());
    }
    return CoAnnotationBrowser::DrawAnnotation(gc, clip, thumbnail, zoom);
}
