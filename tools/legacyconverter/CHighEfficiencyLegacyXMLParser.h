// Streams an old XML lesson into the files of a current document folder,
// as the notifier of the legacy XML reader, and completes the package with
// its manifest, metadata and preview once the parse has succeeded. The
// page conversion is not in place yet: the first element read answers
// E_NOTIMPL, which ends the parse before anything is written.
#pragma once

#include "CVersion95Utility.h"
#include "TinySAXParser.h"

class CHighEfficiencyLegacyXMLParser : public legacysax::ITinySAXNotifier
{
public:
    CHighEfficiencyLegacyXMLParser(const COrvelDirectoryPath& document,
                                   const COrvelDirectoryPath& images,
                                   const COrvelDirectoryPath& sounds,
                                   const COrvelDirectoryPath& videos,
                                   const COrvelDirectoryPath& attachments,
                                   const COrvelDirectoryPath& annotationMetadata,
                                   eLegacyFileType kind);

    HRESULT StartElement(const CAtlStringA& path, const CAtlStringA& name,
                         CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values) override;
    HRESULT EndElement(const CAtlStringA& path, const CAtlStringA& name) override;
    HRESULT NodeBody(const CAtlStringA& path, const CAtlStringA& text) override;
    HRESULT OutputRawText(const char* text) override;
    bool ShouldPutBase64IntoFile(const CAtlStringA& path, const CAtlStringA& element,
                                 const CAtlStringA& attribute, COrvelFilePath* target) override;
    HRESULT HavePutBase64IntoFile(const COrvelFilePath& target, const CAtlStringA& path,
                                  const CAtlStringA& element, const CAtlStringA& attribute,
                                  CAtlArray<CAtlStringA>& names,
                                  CAtlArray<CAtlStringA>& values) override;

    // Called once each after a successful parse, manifest first; their
    // failures leave the file missing and do not fail the conversion.
    void CreateManifestAndMetadata(const COrvelFilePath& manifest, const COrvelFilePath& metadata);
    void CreateThumbnail(const COrvelFilePath& preview);

private:
    COrvelDirectoryPath m_document;
    COrvelDirectoryPath m_images;
    COrvelDirectoryPath m_sounds;
    COrvelDirectoryPath m_videos;
    COrvelDirectoryPath m_attachments;
    COrvelDirectoryPath m_annotationMetadata;
    [[maybe_unused]] eLegacyFileType m_kind; // used once pages are converted
    [[maybe_unused]] int m_pageCounter = 0;  // number of the next page file
    CAtlArray<COrvelFilePath> m_pageFiles;   // page files written, in order
};
