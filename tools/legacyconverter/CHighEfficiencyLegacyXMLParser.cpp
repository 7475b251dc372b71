#include "CHighEfficiencyLegacyXMLParser.h"

CHighEfficiencyLegacyXMLParser::CHighEfficiencyLegacyXMLParser(
    const COrvelDirectoryPath& document, const COrvelDirectoryPath& images,
    const COrvelDirectoryPath& sounds, const COrvelDirectoryPath& videos,
    const COrvelDirectoryPath& attachments, const COrvelDirectoryPath& annotationMetadata,
    eLegacyFileType kind)
    : m_document(document), m_images(images), m_sounds(sounds), m_videos(videos),
      m_attachments(attachments), m_annotationMetadata(annotationMetadata), m_kind(kind)
{
}

HRESULT CHighEfficiencyLegacyXMLParser::StartElement(const CAtlStringA&, const CAtlStringA&,
                                                     CAtlArray<CAtlStringA>&,
                                                     CAtlArray<CAtlStringA>&)
{
    return E_NOTIMPL;
}

HRESULT CHighEfficiencyLegacyXMLParser::EndElement(const CAtlStringA&, const CAtlStringA&)
{
    return E_NOTIMPL;
}

HRESULT CHighEfficiencyLegacyXMLParser::NodeBody(const CAtlStringA&, const CAtlStringA&)
{
    return E_NOTIMPL;
}

HRESULT CHighEfficiencyLegacyXMLParser::OutputRawText(const char*)
{
    return S_OK;
}

bool CHighEfficiencyLegacyXMLParser::ShouldPutBase64IntoFile(const CAtlStringA&,
                                                             const CAtlStringA&,
                                                             const CAtlStringA&, COrvelFilePath*)
{
    return false;
}

HRESULT CHighEfficiencyLegacyXMLParser::HavePutBase64IntoFile(const COrvelFilePath&,
                                                              const CAtlStringA&,
                                                              const CAtlStringA&,
                                                              const CAtlStringA&,
                                                              CAtlArray<CAtlStringA>&,
                                                              CAtlArray<CAtlStringA>&)
{
    return S_OK;
}

void CHighEfficiencyLegacyXMLParser::CreateManifestAndMetadata(const COrvelFilePath&,
                                                               const COrvelFilePath&)
{
}

void CHighEfficiencyLegacyXMLParser::CreateThumbnail(const COrvelFilePath&)
{
}
