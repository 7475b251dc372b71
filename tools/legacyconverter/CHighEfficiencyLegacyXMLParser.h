// Streams an old XML lesson into the files of a current document folder,
// as the notifier of the legacy XML reader: each page becomes a page file,
// embedded media go straight from the stream into files, and only one page,
// text, pattern, attachment list or bundle is gathered as text at a time.
// Once the parse has succeeded it completes the package with its manifest,
// metadata and preview.
#pragma once

#include "AttachmentsController.h"
#include "CVersion95Utility.h"
#include "TinySAXParser.h"
#include "createorvelxmlwriter.h"

#include <deque>
#include <map>
#include <string>

class TiXmlElement;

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
    // The reader ignores this result; a file that could not be moved into
    // place is kept as a failure that the next element start returns.
    HRESULT HavePutBase64IntoFile(const COrvelFilePath& target, const CAtlStringA& path,
                                  const CAtlStringA& element, const CAtlStringA& attribute,
                                  CAtlArray<CAtlStringA>& names,
                                  CAtlArray<CAtlStringA>& values) override;

    // Writes the finished page as the next page file.
    HRESULT ParseFilteredWhiteboardPage();
    // Rewrites the media references of one page element.
    HRESULT LookupFileInTempFileMap(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    HRESULT HandleQVFBlock(TiXmlElement* bundle);
    HRESULT ParseFilteredAttachments();
    HRESULT ParseAutoExport();

    // The settings text a converted video object starts with.
    static CAtlStringA GetDefaultVideoPersistence();

    // Called once each after a successful parse, manifest first. A manifest
    // or metadata file that cannot be written fails the conversion; the
    // preview is drawn as far as it can be.
    HRESULT CreateManifestAndMetadata(const COrvelFilePath& manifest, const COrvelFilePath& metadata);
    void CreateThumbnail(const COrvelFilePath& preview);

    // What the parse produced, for the package and for tests.
    const CAtlArray<COrvelFilePath>& GetPageFiles() const { return m_pageFiles; }
    const CAtlArray<SaveAttachment>& GetAttachments() const { return m_attachments; }
    const CAtlString& GetContentType() const { return m_contentType; }
    const CAtlString& GetTitle() const { return m_title; }
    // The document-relative path an old reference maps to; false when none.
    bool LookupReference(const CAtlStringA& reference, CAtlStringA& path) const;

private:
    void CreateGalleryItemPreview(const COrvelFilePath& preview);
    void CreateDocumentPreview(const COrvelFilePath& preview);
    bool InPageRegion(const CAtlStringA& parentPath) const;
    bool AtPageRegionTop(const CAtlStringA& parentPath) const;
    void RewriteFlashOrVideo(const CAtlStringA& name, CAtlArray<CAtlStringA>& names,
                             CAtlArray<CAtlStringA>& values);
    HRESULT WriteElementStart(IORVELXMLWriter* writer, const CAtlStringA& name,
                              const CAtlArray<CAtlStringA>& names,
                              const CAtlArray<CAtlStringA>& values);
    HRESULT WriteFlashChildren(IORVELXMLWriter* writer);
    HRESULT MoveAttachmentIntoPlace(const COrvelFilePath& target, const CAtlStringA& name);
    HRESULT MapDefinition(const COrvelFilePath& target, const CAtlStringA& element,
                          CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);

    CComPtr<IORVELXMLWriter> m_blockWriter;
    CComPtr<IORVELXMLWriter> m_textWriter;
    CComPtr<IORVELXMLWriter> m_patternWriter;
    CAtlString m_aboutReference;
    CAtlString m_helpReference;
    CAtlString m_objectMarkup;
    CAtlStringA m_fancyPenGroupPath;
    CAtlStringA m_backgroundGroupPath;
    int m_pageCounter = 0;
    int m_videoCounter = 0;
    int m_soundCounter = 0;
    int m_imageCounter = 0;
    int m_attachmentCounter = 0;
    COrvelDirectoryPath m_document;
    COrvelDirectoryPath m_images;
    COrvelDirectoryPath m_sounds;
    COrvelDirectoryPath m_videos;
    COrvelDirectoryPath m_attachmentsFolder;
    COrvelDirectoryPath m_flash;
    COrvelDirectoryPath m_annotationMetadata;
    eLegacyFileType m_kind;
    CAtlString m_contentType;
    CAtlString m_title;
    CAtlMap<CAtlStringA, CAtlStringA> m_references;
    CAtlArray<COrvelFilePath> m_pageFiles;
    CAtlArray<SaveAttachment> m_attachments;
    // The file names the attachments of each name were stored under, in
    // the order they came.
    std::map<std::string, std::deque<CAtlString>> m_storedAttachments;
    // A streamed file that could not be put in place; ends the parse.
    HRESULT m_mediaFailure = S_OK;
};

// Closes a polygon's path: the first "path" attribute gets "z" unless it
// already ends with "z" or "Z".
void CleanupPolygonPath(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);

// The extension of a decoded picture judged by its first bytes (".png",
// ".gif", ".flv", else ".jpeg"); sets the content type to match. An
// unreadable file gives "" and leaves the content type as it was.
CAtlString GetImageFileType(const COrvelFilePath& file, CAtlString& contentType);
