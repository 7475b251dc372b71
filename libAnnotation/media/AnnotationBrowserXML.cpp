// The web-page object's part of its kinds' XML: the common attributes and
// the rectangle, the stored preview picture, and the "image" child through
// which readers that know no web pages show a picture of the object.
#include "AnnotationBrowser.h"

#include <tinyxml.h>

#include "AutoFileDestructor.h"
#include "createorvelxmlwriter.h"
#include "ButtonLooks.h"
#include "ITempFileManager.h"
#include "MediaFileReference.h"
#include "MediaObjectHelper.h"
#include "OrvelDrawImageHelper.h"
#include "SDBackingStore.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

namespace {

const wchar_t kImagesFolder[] = L"images";

// An extent cut to an integer; one that no int holds (out of range, or not
// a number) counts as none, so the object gets no placeholder picture.
int TruncatedExtent(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    return static_cast<int>(value);
}

// The picture of an object that has no page picture yet: the empty frame.
// A placeholder larger than this (64 million pixels, 256 MB) would take more
// memory than any page picture needs: a file's extents can ask for gigabytes.
const long long kLargestPlaceholderPixels = 64LL * 1024 * 1024;

boost::shared_ptr<SDImage> PlaceholderPicture(int width, int height)
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kLargestPlaceholderPixels)
        return boost::shared_ptr<SDImage>();
    SDBackingStore store(width, height, true);
    boost::shared_ptr<SDGraphicsContext> gc = store.GetGraphics();
    if (gc) {
        gc->SetSmoothingMode(SDSmoothingModeAntiAlias);
        SDRoundRect frame(RectF(1.0f, 1.0f, float(width) - 2.0f, float(height) - 2.0f), 6, true);
        frame.FillIt(gc, boost::shared_ptr<SDBrush>(new SDSolidBrush(Color(ButtonLooks::chromeFillColor))));
        frame.FrameIt(gc, boost::shared_ptr<SDPen>(new SDPen(Color(ButtonLooks::chromeStrokeColor), 1.0f)), false);
    }
    gc.reset();
    return store.Detach();
}

} // namespace

HRESULT CoAnnotationBrowser::SaveBrowserToXML(XSAVE mode, IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    AddAttributes(mode, writer);
    CMediaObjectHelper::WritePosition(writer, m_boundingRect);
    return S_OK;
}

HRESULT CoAnnotationBrowser::LoadBrowserFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    const HRESULT placed = CMediaObjectHelper::LoadCommonAndPlace(*this, element);
    if (FAILED(placed))
        return placed;

    TiXmlElement* image = CXMLElementReader::GetNamedChildNode(element, "image");
    CAtlStringA href;
    if (image == nullptr || FAILED(CXMLElementReader::GetTextAttributeFromNode(image, "xlink:href", href)))
        return S_OK;
    // Data is no file outside the document, and "images" names one inside.
    if (HasBase64Prefix(href.GetString()))
        return S_OK;
    CMediaFileReference reference(m_pTempFileManager, kImagesFolder, CMediaFileReference::OwnCopyMaker());
    reference.SetNameHints(CAtlString(), m_strComment);
    CAtlString token;
    if (reference.ReadReference(href, token) != S_OK || token.IsEmpty() || m_pTempFileManager == nullptr)
        return S_OK;
    const COrvelFilePath path = m_pTempFileManager->GetPathNameForToken(token);
    if (path.IsEmptyPath())
        return S_OK;
    boost::shared_ptr<SDBitmap> picture(new SDBitmap(path.GetFilePathString(), false));
    if (picture->GetWidth() != 0 && picture->GetHeight() != 0)
        m_preview = picture;
    return S_OK;
}

HRESULT CoAnnotationBrowser::SaveBackwardsCompatibleXML(IORVELXMLWriter* writer, bool withShortcut)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    writer->startElement("image");
    writer->WriteTextAttribute("xmlns:xlink", CMediaObjectHelper::XLinkNamespace());
    CMediaObjectHelper::WritePosition(writer, m_boundingRect);

    const COrvelFilePath file = COrvelFilePath::CreateTempFileName(CAtlString(L".png"));
    CAutoFileDestructor scratch(file);
    boost::shared_ptr<SDImage> picture = m_preview;
    if (!picture)
        picture = PlaceholderPicture(TruncatedExtent(m_boundingRect.Width), TruncatedExtent(m_boundingRect.Height));
    if (picture)
        OrvelDrawImageHelper::OrvelDrawImageSave(picture, file.GetFilePathString(), nullptr);

    if (m_pTempFileManager != nullptr) {
        CAtlString token;
        if (file.FileExists() &&
            SUCCEEDED(m_pTempFileManager->MoveStagingAreaFileToWorkingSet(file, CAtlString(L"internetBrowser"),
                                                                          token)))
            m_previewToken = token;
        const COrvelFilePath stored = m_pTempFileManager->GetPathNameForToken(m_previewToken);
        const CAtlString href = CAtlString(kImagesFolder) + L"/" + stored.GetFileName();
        writer->WriteTextAttributeW("xlink:href", href.GetString());
    } else if (file.FileExists()) {
        // Without a working folder the picture travels in the element.
        AddBase64hrefToElement(file.GetFilePathString(), "xlink:href", writer);
    }
    if (withShortcut) {
        writer->WriteTextAttribute("shortcut", MakeUTF8StringFromUnicodeString(m_strHomeAddress).GetString());
        writer->WriteTextAttribute("shortcutArea", "0");
    }
    writer->endElement("image");
    return S_OK;
}

HRESULT CoAnnotationBrowser::SaveKindToXML(XSAVE mode, IORVELXMLWriter* writer, long page, const char* kindClass,
                                           bool withShortcut,
                                           const std::function<void(IORVELXMLWriter*)>& ownAttributes)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement("g");
    writer->WriteTextAttribute("class", kindClass);
    ownAttributes(writer);
    SaveBrowserToXML(mode, writer);
    SaveBackwardsCompatibleXML(writer, withShortcut);
    writer->endElement("g");
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}
