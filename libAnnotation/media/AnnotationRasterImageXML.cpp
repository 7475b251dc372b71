// The picture's "image" element: written by save mode as a working-folder
// reference, embedded data or a frame-by-frame animation, and read back.
#include "AnnotationRasterImage.h"

#include <tinyxml.h>

#include "AutoFileDestructor.h"
#include "ITempFileManager.h"
#include "MediaFileReference.h"
#include "MediaObjectHelper.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

namespace {

const wchar_t kImagesFolder[] = L"images";

// The active frame in a temporary file: a GIF, or a PNG where no GIF writer
// is installed (Qt has none of its own); empty when neither can be written.
COrvelFilePath SaveFrame(const boost::shared_ptr<SDImage>& image)
{
    for (const wchar_t* extension : {L".gif", L".png"}) {
        const COrvelFilePath frame = COrvelFilePath::CreateTempFileName(extension);
        if (SUCCEEDED(OrvelDrawImageHelper::OrvelDrawImageSave(image, frame.GetFilePathString(), nullptr)))
            return frame;
        CAutoFileDestructor failed(frame);
    }
    return COrvelFilePath();
}

} // namespace

bool CoAnnotationRasterImage::NeedsLegacySave(XSAVE mode) const
{
    return mode == XSAVE_LEGACY_8 || CAnnotationBase::NeedsLegacySave(mode);
}

HRESULT CoAnnotationRasterImage::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    WriteStartLinkTagIfNeeded(mode, writer, page);
    const HRESULT hr = SaveImageToXML(mode, writer);
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return hr;
}

HRESULT CoAnnotationRasterImage::SaveImageToXML(XSAVE mode, IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    CMediaObjectHelper::StartElement(*this, "image", mode, writer);
    CMediaObjectHelper::WritePosition(writer, m_boundingRect);

    if (mode == XSAVE_SVGEXPORT && m_imageKind == IMAGE_ANIMATED_GIF)
        return SaveAnimationToXML(writer);
    if (mode == XSAVE_SVGEXPORT || mode == XSAVE_LEGACY_9 || m_pTempFileManager == nullptr) {
        AddBase64hrefToElement(GetPathToTempFile(false), "xlink:href", writer);
    } else {
        const COrvelFilePath path = m_pTempFileManager->GetPathNameForToken(m_strToken);
        CAtlString name = path.GetFileName();
        if (mode == XSAVE_RECOVERY && m_pTempFileManager->isImageCompressible(path))
            name = path.GetBaseFileName() + L".jpg";
        writer->WriteTextAttributeW("xlink:href", (CAtlString(kImagesFolder) + L"/" + name).GetString());
    }
    writer->endElement("image");
    return S_OK;
}

HRESULT CoAnnotationRasterImage::SaveAnimationToXML(IORVELXMLWriter* writer)
{
    boost::shared_ptr<SDImage> image;
    if (m_pTempFileManager != nullptr)
        image = m_pTempFileManager->GetImage(m_strToken);
    if (!image) {
        // Closed all the same, so the rest of the export stays well formed.
        writer->endElement("image");
        return E_UNEXPECTED;
    }
    writer->WriteTextAttribute("xlink:href", "");
    const int count = int(m_frameDelays.GetCount());
    CAtlStringA text;
    for (int i = 0; i < count; ++i) {
        writer->startElement("set");
        writer->WriteTextAttribute("attributeName", "xlink:href");
        text.Format("set%i", i);
        writer->WriteTextAttribute("id", text.GetString());
        if (i == 0)
            text.Format("0;set%i.end", count - 1);
        else
            text.Format("set%i.end", i - 1);
        writer->WriteTextAttribute("begin", text.GetString());
        text.Format("%ims", int(m_frameDelays[size_t(i)]));
        writer->WriteTextAttribute("dur", text.GetString());

        image->SelectActiveFrame(&m_frameDimension, unsigned(i));
        const COrvelFilePath frame = SaveFrame(image);
        CAutoFileDestructor scratch(frame);
        AddBase64hrefToElement(frame.GetFilePathString(), "to", writer);
        writer->endElement("set");
    }
    writer->endElement("image");
    return S_OK;
}

HRESULT CoAnnotationRasterImage::LoadPlacementFromXML(TiXmlElement* element)
{
    LONG fixedRatio = 0;
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "fixedratio", &fixedRatio)))
        m_bResize = fixedRatio != 0;
    return CMediaObjectHelper::LoadCommonAndPlace(*this, element);
}

HRESULT CoAnnotationRasterImage::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    const HRESULT placed = LoadPlacementFromXML(element);
    if (FAILED(placed))
        return placed;

    CMediaFileReference reference(m_pTempFileManager, kImagesFolder, [this](const COrvelFilePath& file) {
        return HandleImageInternallySinceNoTempFileManager(file);
    });
    reference.SetNameHints(CAtlString(), m_strComment);
    CAtlStringA href;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "xlink:href", href))) {
        RoughlyCheckImageType(COrvelFilePath(MakeWideStringFromUTF8String(href)));
        const HRESULT hr = reference.ReadReference(href, m_strToken);
        if (FAILED(hr))
            return hr;
    } else if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "cachedfile", href))) {
        reference.ReadPath(href, m_strToken);
    }

    if (m_pTempFileManager == nullptr)
        return S_OK;
    // The picture is decoded when it is first drawn, not for opening.
    unsigned frames = 0;
    if (!m_pTempFileManager->DescribePicture(m_strToken, m_frameDelays, m_frameDimension, frames))
        return E_FAIL;
    if (frames > 1)
        m_imageKind = IMAGE_ANIMATED_GIF;
    return S_OK;
}
