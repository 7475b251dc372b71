// CoAnnotationWidget: the HTML-widget page object (type 42, element "g" of
// class "html"): a local HTML package in the document's working folder,
// shown without the web-page frame. At its first drawing it asks the
// widget redirect handler for the address the package is served under and
// navigates there, once.
#pragma once

#include "AnnotationBrowser.h"

class CoAnnotationWidget : public CoAnnotationBrowser
{
public:
    explicit CoAnnotationWidget(ITempFileManager* manager);
    ~CoAnnotationWidget() override;

    // Makes widgets for type 42.
    static bool RegisterWithFactory();

    HRESULT GetProperty(CAnnProp* property) override;
    // E_FAIL without "xlink:href", without a working folder, for a token
    // that leaves the working folder, or when the handler refuses the folder.
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool thumbnail, float zoom) override;
    using CoAnnotationBrowser::DrawAnnotation;
    ANNOTATION_TYPE GetAnnotationType() override;

    // The working folder's path of the package; empty without a working
    // folder or for a token that does not stay inside it.
    COrvelFilePath PackagePath();
    // A token names a place inside the working folder: relative, with no
    // ".." segment and no backslash.
    static bool IsSafePackageToken(const CAtlString& token);

    const CAtlString& PackageToken() const { return m_strPackageToken; }
    bool HasNavigated() const { return m_bNavigated; }

protected:
    // Properties 169 (the package token) and 170 (its folder) are read only.
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    CAtlString m_strPackageToken;
    CAtlString m_strIndexFileName;
    bool m_bNavigated;
};
