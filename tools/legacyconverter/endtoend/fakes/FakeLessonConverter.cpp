// A lesson converter for the tests: every page of an old lesson becomes
// "page%i.svg" holding the page's "id"; an element "broken" fails the
// parse. The manifest, metadata and preview are small real files, so that
// the packing and the collection export see a complete item.
#include "CHighEfficiencyLegacyXMLParser.h"
#include "FakeConverters.h"

#include "FileManipulator.h"
#include "GalleryItemFileHelper.h"

#include <cstdio>

// One list for the whole process, made on first use and returned by reference so that tests can
// clear it between runs.
std::vector<std::string>& FakeConverterEvents()
{
    static std::vector<std::string> events;
    return events;
}

namespace {

// names and values run in parallel, one value per name; the first match wins, and a missing
// attribute gives an empty string.
CAtlStringA ValueOf(const CAtlArray<CAtlStringA>& names, const CAtlArray<CAtlStringA>& values,
                    const char* name)
{
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i)
        if (names[i] == name)
            return values[i];
    return CAtlStringA();
}

void WriteText(const COrvelFilePath& file, const CAtlStringA& text)
{
    CFileManipulator::WriteAsciiStringToFile(file, text.GetString(),
                                             static_cast<unsigned long>(text.GetLength()));
}

} // namespace

// Only keeps what it is given. The document folder decides where the pages are written, and the
// kind is repeated in the manifest event and the metadata, where tests can tell which conversion
// was asked for.
CHighEfficiencyLegacyXMLParser::CHighEfficiencyLegacyXMLParser(
    const COrvelDirectoryPath& document, const COrvelDirectoryPath& images,
    const COrvelDirectoryPath& sounds, const COrvelDirectoryPath& videos,
    const COrvelDirectoryPath& attachments, const COrvelDirectoryPath& annotationMetadata,
    eLegacyFileType kind)
    : m_document(document), m_images(images), m_sounds(sounds), m_videos(videos),
      m_attachmentsFolder(attachments), m_annotationMetadata(annotationMetadata), m_kind(kind)
{
}

HRESULT CHighEfficiencyLegacyXMLParser::StartElement(const CAtlStringA& path,
                                                     const CAtlStringA& name,
                                                     CAtlArray<CAtlStringA>& names,
                                                     CAtlArray<CAtlStringA>& values)
{
    // Checked before the path, so the element fails the parse wherever it stands. Pages that came
    // before it have been written and logged by then.
    if (name == "broken")
        return E_FAIL;
    // path names the enclosing element, so only an svg directly inside the Whiteboard counts as a
    // page; nested ones are passed over.
    if (path != "/qvk/Whiteboard" || name != "svg")
        return S_OK;
    char fileName[32];
    // The counter moves on only for a page, so the files are numbered without gaps in document
    // order.
    std::snprintf(fileName, sizeof fileName, "page%i.svg", m_pageCounter++);
    const COrvelFilePath page = m_document.CreateFilePath(CAtlString(fileName));
    const CAtlStringA id = ValueOf(names, values, "id");
    // The page's content is dropped and only its id is kept. The id goes in unescaped, so a test's
    // ids must not hold quotes or markup characters.
    CAtlStringA markup("<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"");
    markup += id;
    markup += "\"/>";
    WriteText(page, markup);
    m_pageFiles.Add(page);
    FakeConverterEvents().push_back("page " + std::string(id.GetString()));
    return S_OK;
}

// This and the handlers below accept everything without acting on it, so the parse goes on.
HRESULT CHighEfficiencyLegacyXMLParser::EndElement(const CAtlStringA&, const CAtlStringA&)
{
    return S_OK;
}

HRESULT CHighEfficiencyLegacyXMLParser::NodeBody(const CAtlStringA&, const CAtlStringA&)
{
    return S_OK;
}

HRESULT CHighEfficiencyLegacyXMLParser::OutputRawText(const char*)
{
    return S_OK;
}

bool CHighEfficiencyLegacyXMLParser::ShouldPutBase64IntoFile(const CAtlStringA&,
                                                             const CAtlStringA&,
                                                             const CAtlStringA&, COrvelFilePath*)
{
    // Declines every value, so no embedded data is asked to go into a file of its own.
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

// Lists the pages gathered by StartElement, so it has to come after the parse.
HRESULT CHighEfficiencyLegacyXMLParser::CreateManifestAndMetadata(const COrvelFilePath& manifest,
                                                                  const COrvelFilePath& metadata)
{
    COrvelFilePathArray pages;
    for (size_t i = 0; i < m_pageFiles.GetCount(); ++i)
        pages.Add(m_pageFiles[i]);
    const COrvelFilePathArray none;
    const CStringList noText;
    const CStringToStringMap noMap;
    const CFilePathArrayList noGroups;
    CGalleryItemFileHelper::WriteManifestXml(manifest, pages, none, none, noText, noText, none,
                                             none, none, none, none, none, noMap, noMap, noText,
                                             noText, noGroups);
    // The same text serves the metadata and the event: kind 2 is logged as "manifest kind 2".
    const std::string kind = "kind " + std::to_string(static_cast<int>(m_kind));
    CGalleryItemFileHelper::WriteMetadataXml(metadata, CAtlString(kind.c_str()), CAtlString());
    FakeConverterEvents().push_back("manifest " + kind);
    return S_OK;
}

void CHighEfficiencyLegacyXMLParser::CreateThumbnail(const COrvelFilePath& preview)
{
    // The preview is plain text, not a picture; it only has to exist under its name.
    WriteText(preview, "preview");
    FakeConverterEvents().push_back("preview");
}
