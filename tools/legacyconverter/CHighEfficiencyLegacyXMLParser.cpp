/*
 * Takes the start, text and end events of an old lesson and builds the converted document folder
 * from them. StartElement opens string writers for pages, bundles, attachments and export
 * settings; EndElement closes them and hands their text on, with text objects and patterns passing
 * through writers of their own for repair. Embedded data goes into files, and m_references maps
 * old references to the new relative paths. Pages consult that map as they are read, so
 * definitions must come first. The manifest, metadata and preview are made from the collected
 * files and lists, hence after the events.
 */
#include "CHighEfficiencyLegacyXMLParser.h"

#include "AnnotationKinds.h"
#include "CMockDocumentParent.h"
#include "CMockPlatformSpecificServicesForLibraries.h"
#include "CPatternUtility.h"
#include "CPrivateTempFolder.h"
#include "CrashRecoveryFolders.h"
#include "GalleryItemFileHelper.h"
#include "IAnnotation4Base.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"
#include "annotationhelper.h"
#include "xmlannotation.h"
#include "CQVFParser.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "LegacyTextRepair.h"
#include "XMLHelper.h"
#include "base64helper.h"
#include "tinyxml.h"
#include "utf8utils.h"

#include <cctype>
#include <QImageReader>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

const HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057u);

const char kSvgNamespace[] = "http://www.w3.org/2000/svg";
const char kXLinkNamespace[] = "http://www.w3.org/1999/xlink";
const char kSoundMark[] = ";x-orveltech-folioset-sound=yes";

bool EqualsNoCase(const CAtlStringA& text, const char* other)
{
    return text.CompareNoCase(other) == 0;
}

bool StartsWithNoCase(const CAtlStringA& text, const char* prefix)
{
    const int length = static_cast<int>(std::strlen(prefix));
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

bool StartsWith(const CAtlStringA& text, const char* prefix)
{
    // The comparison stops at the end of a shorter text, which then does not match.
    return std::strncmp(text.GetString(), prefix, std::strlen(prefix)) == 0;
}

CAtlStringA Utf8(const CAtlString& text)
{
    return MakeUTF8StringFromUnicodeString(text);
}

CAtlString Wide(const CAtlStringA& utf8)
{
    return CAtlString(utf8.GetString());
}

HRESULT NewStringWriter(CComPtr<IORVELXMLWriter>& writer)
{
    writer.Release();
    return IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
}

// The file name part of an old path, which may use either separator.
CAtlStringA FileNamePart(const CAtlStringA& path)
{
    const int slash = path.ReverseFind('/');
    const int backslash = path.ReverseFind('\\');
    // A separator that is not found counts as -1, so a bare name is returned whole.
    // "old/notes\plan.doc" gives "plan.doc", and a path ending in a separator gives an empty name.
    return path.Mid((slash > backslash ? slash : backslash) + 1);
}

// The name an attached file may be stored under inside the attachments
// folder: its file name part only, and never one that names a folder.
bool SafeAttachmentName(const CAtlStringA& name, CAtlStringA& safe)
{
    // "../../plan.doc" is stored as "plan.doc"; "..", "." and "docs/" are refused.
    // MoveAttachmentIntoPlace and ParseFilteredAttachments both use this result, so that the
    // stored name and the listed name agree.
    safe = FileNamePart(name);
    return !safe.IsEmpty() && safe != "." && safe != "..";
}

// The first exact match, case included, or -1. The index serves for the values too, because names
// and values are parallel arrays throughout this class.
int FindAttribute(const CAtlArray<CAtlStringA>& names, const char* name)
{
    for (size_t i = 0; i < names.GetCount(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

void AppendAttribute(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values,
                     const char* name, const CAtlStringA& value)
{
    names.Add(CAtlStringA(name));
    values.Add(value);
}

// The identifier a Flash or video object gets from its old reference.
CAtlStringA IdentifierFromReference(const CAtlStringA& reference)
{
    // With two marks the name between them counts, less its first-character mark and its
    // four-character extension: "#clip.swf#part" has its last '#' at 9, the middle is "clip.swf"
    // and the result "clip". Without a '#' the text before the last dot is used, so "clip.swf"
    // also gives "clip".
    const int hash = reference.ReverseFind('#');
    if (hash < 0) {
        const int dot = reference.ReverseFind('.');
        return dot < 0 ? CAtlStringA() : reference.Left(dot);
    }
    if (hash <= 1)
        return CAtlStringA();
    const CAtlStringA middle = reference.Mid(1, hash - 1);
    return middle.GetLength() > 4 ? middle.Left(middle.GetLength() - 4) : CAtlStringA();
}

HRESULT ParseText(const CAtlStringA& text, boost::shared_ptr<TiXmlDocument>& document)
{
    document.reset(new TiXmlDocument());
    return TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.GetString());
}

// The frames of a GIF picture. The file has no extension yet, and the
// drawing library counts frames only of files named as GIF, so the picture
// is read as GIF here.
int CountGifFrames(const COrvelFilePath& file)
{
    QImageReader reader(QString(file.GetFilePathString()), "gif");
    int frames = 0;
    // Stops at two frames, as the caller asks only whether there is more than one; a long
    // animation is not decoded to its end.
    while (frames < 2 && !reader.read().isNull())
        ++frames;
    return frames;
}

} // namespace

// Closes an open outline: "M0 0L9 0L9 9" becomes "M0 0L9 0L9 9z", while a path already ending in
// 'z' or 'Z' stays. The length test keeps an empty path from being indexed at -1.
void CleanupPolygonPath(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    const int at = FindAttribute(names, "path");
    if (at < 0)
        return;
    CAtlStringA& path = values[static_cast<size_t>(at)];
    const int length = path.GetLength();
    if (length > 0 && (path[length - 1] == 'z' || path[length - 1] == 'Z'))
        return;
    path += "z";
}

// Decides by the first bytes, since decoded files have no extension yet. Returns the extension and
// sets the matching content type; data of no known kind counts as JPEG. If the file cannot be
// opened, the result is empty and the content type keeps its value, which MapDefinition treats as
// a failure.
CAtlString GetImageFileType(const COrvelFilePath& file, CAtlString& contentType)
{
    FILE* handle = CFileManipulator::OpenFile(file, "rb");
    if (!handle)
        return CAtlString();
    char bytes[10] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, handle);
    std::fclose(handle);
    // A PNG signature has its letters from the second byte on, hence the offset and the need for
    // four bytes.
    if (got >= 4 && std::memcmp(bytes + 1, "PNG", 3) == 0) {
        contentType = L"image/png";
        return CAtlString(L".png");
    }
    if (got >= 3 && std::memcmp(bytes, "GIF", 3) == 0) {
        contentType = L"image/gif";
        if (CountGifFrames(file) > 1)
            contentType = L"image/gif;x-orveltech-folioset-animation=yes";
        return CAtlString(L".gif");
    }
    if (got >= 3 && std::memcmp(bytes, "FLV", 3) == 0) {
        contentType = L"flv-application/octet-stream";
        return CAtlString(L".flv");
    }
    contentType = L"image/jpeg";
    return CAtlString(L".jpeg");
}

// The content type starts as that of a plain drawing and is changed by the media met later. A
// gallery item without media therefore keeps it in its metadata.
CHighEfficiencyLegacyXMLParser::CHighEfficiencyLegacyXMLParser(
    const COrvelDirectoryPath& document, const COrvelDirectoryPath& images,
    const COrvelDirectoryPath& sounds, const COrvelDirectoryPath& videos,
    const COrvelDirectoryPath& attachments, const COrvelDirectoryPath& annotationMetadata,
    eLegacyFileType kind)
    : m_document(document), m_images(images), m_sounds(sounds), m_videos(videos),
      m_attachmentsFolder(attachments), m_flash(document),
      m_annotationMetadata(annotationMetadata), m_kind(kind), m_contentType(L"image/xml+svg")
{
    m_flash.AddDirectoryToPath(CAtlString(L"flash"));
}

bool CHighEfficiencyLegacyXMLParser::LookupReference(const CAtlStringA& reference,
                                                     CAtlStringA& path) const
{
    return m_references.Lookup(reference, path);
}

// Tells whether an element with this parent is page content. A lesson holds its objects in groups,
// the other kinds directly in the page: an "image" under "/qvk/Whiteboard/svg" counts for a
// gallery item but not for a lesson. Deeper paths match as well, as only the beginning is
// compared.
bool CHighEfficiencyLegacyXMLParser::InPageRegion(const CAtlStringA& parentPath) const
{
    return StartsWithNoCase(parentPath, m_kind == eLegacyLesson ? "/qvk/Whiteboard/svg/g"
                                                                : "/qvk/Whiteboard/svg");
}

bool CHighEfficiencyLegacyXMLParser::AtPageRegionTop(const CAtlStringA& parentPath) const
{
    return EqualsNoCase(parentPath, m_kind == eLegacyLesson ? "/qvk/Whiteboard/svg/g"
                                                            : "/qvk/Whiteboard/svg");
}

// "path" is the parent's path without the element itself: a page arrives as "/qvk/Whiteboard" with
// the name "svg". The attributes are rewritten in place first and written last. Media steps that
// fail after a file was decoded only record m_mediaFailure and return S_OK; the next start element
// reports it here.
HRESULT CHighEfficiencyLegacyXMLParser::StartElement(const CAtlStringA& path,
                                                     const CAtlStringA& name,
                                                     CAtlArray<CAtlStringA>& names,
                                                     CAtlArray<CAtlStringA>& values)
{
    if (FAILED(m_mediaFailure))
        return m_mediaFailure;

    // Each of these four elements begins a block with a fresh string writer, which EndElement
    // takes up again under the same path and name.
    const bool blockStart = (EqualsNoCase(path, "/qvk/Whiteboard") && name == "svg") ||
                            (path == "/qvk" && name == "files") ||
                            (path == "/qvk/defs" && name == "qvf") ||
                            (path == "/qvk/Properties" && name == "AutoExport");
    const bool inRegion = InPageRegion(path);
    const bool patternStart = inRegion && name == "pattern";
    const bool textStart = inRegion && name == "text";
    if (inRegion && name == "polygon")
        CleanupPolygonPath(names, values);

    // Only direct children of the background group are locked. With the group at
    // "/qvk/Whiteboard/svg/g", a child has that path as its parent and leaves an empty rest; an
    // element one group deeper leaves "/g" and is passed over.
    if (!m_backgroundGroupPath.IsEmpty() && StartsWith(path, m_backgroundGroupPath) &&
        path.Mid(m_backgroundGroupPath.GetLength()).Find('/') < 0)
        AppendAttribute(names, values, "locked", CAtlStringA("1"));

    if (name == "g") {
        for (size_t i = 0; i < names.GetCount(); ++i) {
            if (names[i] != "class")
                continue;
            // The two paths differ in kind: for the pen group the parent's path is kept, for the
            // background the path of the group itself. EndElement clears them accordingly.
            if (values[i] == "fancypen")
                m_fancyPenGroupPath = path;
            else if (values[i] == "background")
                m_backgroundGroupPath = path + "/g";
        }
    }

    // The last comment found on a top-level object becomes the title in the metadata. It has to be
    // read before RewriteFlashOrVideo, which removes that attribute.
    if (AtPageRegionTop(path))
        for (size_t i = 0; i < names.GetCount(); ++i)
            if (names[i] == "comment")
                m_title = Wide(values[i]);

    const bool flashOrVideo = inRegion && (name == "flash" || name == "video");
    if (flashOrVideo) {
        RewriteFlashOrVideo(name, names, values);
    } else if (inRegion && name != "a") {
        const HRESULT hr = LookupFileInTempFileMap(names, values);
        if (FAILED(hr))
            return hr;
    }

    HRESULT hr = S_OK;
    if (blockStart) {
        hr = NewStringWriter(m_blockWriter);
        // A page becomes a file of its own and needs an XML header; the other blocks are only
        // parsed again in memory.
        if (SUCCEEDED(hr) && EqualsNoCase(name, "svg"))
            hr = m_blockWriter->OutputXMLHeader();
    }
    if (SUCCEEDED(hr) && patternStart)
        hr = NewStringWriter(m_patternWriter);
    if (SUCCEEDED(hr) && textStart)
        hr = NewStringWriter(m_textWriter);
    if (FAILED(hr))
        return hr;

    // The innermost open writer gets the element: text inside a pattern goes to the text writer,
    // and its repaired form to the pattern writer later. Elements outside any block are not
    // written.
    if (m_textWriter)
        return WriteElementStart(m_textWriter, name, names, values);
    if (m_patternWriter)
        return WriteElementStart(m_patternWriter, name, names, values);
    if (!m_blockWriter)
        return S_OK;
    hr = WriteElementStart(m_blockWriter, name, names, values);
    if (SUCCEEDED(hr) && name == "svg") {
        // The page text is stored separately from the lesson, so the namespaces its attributes
        // rely on must be declared on the page itself.
        hr = m_blockWriter->WriteTextAttribute("xmlns", kSvgNamespace);
        if (SUCCEEDED(hr))
            hr = m_blockWriter->WriteTextAttribute("xmlns:xlink", kXLinkNamespace);
    }
    if (SUCCEEDED(hr) && inRegion && name == "flash")
        hr = WriteFlashChildren(m_blockWriter);
    if (SUCCEEDED(hr) && inRegion && name == "video") {
        hr = m_blockWriter->startElement("persistence");
        if (SUCCEEDED(hr))
            hr = m_blockWriter->WriteCDATAElement(GetDefaultVideoPersistence().GetString());
        if (SUCCEEDED(hr))
            hr = m_blockWriter->endElement("persistence");
    }
    return FAILED(hr) ? hr : S_OK;
}

namespace {

// Whether the text may stand as an element or attribute name in a page file.
// The lesson reader is lenient about names; what it lets through must not
// make the page unreadable.
bool IsXmlName(const CAtlStringA& text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        // The cast matters, since the character functions are undefined for negative values. Bytes
        // from 0x80 up are taken as parts of UTF-8 letters. "xlink:href" passes, while "2nd" and
        // "a b" do not.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool start = std::isalpha(c) || c == '_' || c == ':' || c >= 0x80;
        if (!start && (i == 0 || !(std::isdigit(c) || c == '-' || c == '.')))
            return false;
    }
    return true;
}

} // namespace

HRESULT CHighEfficiencyLegacyXMLParser::WriteElementStart(IORVELXMLWriter* writer,
                                                          const CAtlStringA& name,
                                                          const CAtlArray<CAtlStringA>& names,
                                                          const CAtlArray<CAtlStringA>& values)
{
    // A bad element name fails the conversion, because its end event would have nothing to close.
    // On success the element stays open for children, text and further attributes; EndElement
    // closes it.
    if (!IsXmlName(name))
        return E_INVALIDARG;
    HRESULT hr = writer->startElement(name.GetString());
    // An attribute whose name no reader would take is left out.
    for (size_t i = 0; SUCCEEDED(hr) && i < names.GetCount(); ++i)
        if (IsXmlName(names[i]))
            hr = writer->WriteTextAttribute(names[i].GetString(), values[i].GetString());
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CHighEfficiencyLegacyXMLParser::WriteFlashChildren(IORVELXMLWriter* writer)
{
    HRESULT hr = S_OK;
    // The help and about references and the markup were set by HandleQVFBlock when a bundle in the
    // defs was read. Empty ones produce no element.
    const struct { const char* element; const CAtlString& reference; } links[] = {
        {"help", m_helpReference}, {"about", m_aboutReference}};
    for (const auto& link : links) {
        if (link.reference.IsEmpty() || FAILED(hr))
            continue;
        hr = writer->startElement(link.element);
        if (SUCCEEDED(hr))
            hr = writer->WriteTextAttribute("xlink:href", Utf8(link.reference).GetString());
        if (SUCCEEDED(hr))
            hr = writer->endElement(link.element);
    }
    // The markup is already XML and goes in unescaped.
    if (SUCCEEDED(hr) && !m_objectMarkup.IsEmpty())
        hr = writer->WriteElementContents(Utf8(m_objectMarkup).GetString());
    return hr;
}

void CHighEfficiencyLegacyXMLParser::RewriteFlashOrVideo(const CAtlStringA& name,
                                                         CAtlArray<CAtlStringA>& names,
                                                         CAtlArray<CAtlStringA>& values)
{
    CAtlStringA identifier;
    for (size_t i = 0; i < names.GetCount(); ++i) {
        if (names[i] != "href" && names[i] != "xlink:href")
            continue;
        names[i] = "xlink:href";
        const CAtlStringA old = values[i];
        CAtlStringA found;
        // A reference that no definition announced becomes empty, so the page does not keep a path
        // that leads nowhere in the new document. The identifier is taken from the old reference,
        // not from the new path.
        values[i] = m_references.Lookup(old, found) ? found : CAtlStringA();
        identifier = IdentifierFromReference(old);
    }
    // Runs backwards because RemoveAt moves the later entries down; going forwards would skip the
    // one after each removal. The old "id" must go before the new one is appended, or the element
    // would have two.
    for (size_t i = names.GetCount(); i-- > 0;) {
        if (names[i] == "comment" || names[i] == "filename" || names[i] == "restoredata" ||
            names[i] == "id") {
            names.RemoveAt(i);
            values.RemoveAt(i);
        }
    }
    AppendAttribute(names, values, "id", identifier);
    if (name == "video") {
        AppendAttribute(names, values, "type", CAtlStringA("video/x-flv"));
        m_contentType = L"flv-application/octet-stream";
    } else {
        m_contentType = L"application/x-shockwave-flash";
    }
}

// Closes the element in the innermost open writer. Ends inside a text or pattern return early;
// only the end of the whole object parses what was collected, passes it through its repair into
// the enclosing writer and releases the inner writer. After that, the end of a block hands its
// text to the method for it.
HRESULT CHighEfficiencyLegacyXMLParser::EndElement(const CAtlStringA& path, const CAtlStringA& name)
{
    if (m_textWriter) {
        m_textWriter->endElement(name.GetString());
        if (name != "text")
            return S_OK;
        boost::shared_ptr<TiXmlDocument> document;
        // A text that does not parse is dropped from the page.
        if (SUCCEEDED(ParseText(m_textWriter->get_output(), document)))
            FixBroken9XText(document, m_patternWriter ? m_patternWriter.p : m_blockWriter.p);
        // Released whether or not the text could be parsed, since everything that follows would
        // otherwise still be collected as text.
        m_textWriter.Release();
    } else if (m_patternWriter) {
        m_patternWriter->endElement(name.GetString());
        if (name != "pattern")
            return S_OK;
        boost::shared_ptr<TiXmlDocument> document;
        // A pattern that does not parse is left out in the same way as a broken text.
        if (SUCCEEDED(ParseText(m_patternWriter->get_output(), document)))
            CPatternUtility::CheckPattern(document, m_blockWriter);
        m_patternWriter.Release();
    } else if (m_blockWriter) {
        m_blockWriter->endElement(name.GetString());
    }

    if (path == "/qvk/defs" && name == "qvf" && m_blockWriter) {
        // The bundle is a part of this document, which therefore has to live until HandleQVFBlock
        // returns. A bundle that cannot be parsed fails the conversion, unlike a broken text.
        boost::shared_ptr<TiXmlDocument> document;
        const HRESULT hr = ParseText(m_blockWriter->get_output(), document);
        if (FAILED(hr))
            return hr;
        m_blockWriter.Release();
        return HandleQVFBlock(document->FirstChildElement());
    }
    if (EqualsNoCase(path, "/qvk/Whiteboard") && name == "svg")
        return ParseFilteredWhiteboardPage();
    if (path == "/qvk" && name == "files")
        return ParseFilteredAttachments();
    if (path == "/qvk/Properties" && name == "AutoExport")
        return ParseAutoExport();

    if (!m_fancyPenGroupPath.IsEmpty() && path == m_fancyPenGroupPath)
        m_fancyPenGroupPath.Empty();
    // The group was opened directly under the page, so its end there also ends the locking of its
    // children.
    if (EqualsNoCase(path, "/qvk/Whiteboard/svg") && name == "g")
        m_backgroundGroupPath.Empty();
    return S_OK;
}

HRESULT CHighEfficiencyLegacyXMLParser::NodeBody(const CAtlStringA&, const CAtlStringA& text)
{
    IORVELXMLWriter* writer = m_textWriter    ? m_textWriter.p
                              : m_blockWriter ? m_blockWriter.p
                                              : m_patternWriter.p;
    // Escapes the text so that '<' and '&' stay text in the page. OutputRawText is the counterpart
    // for markup that must pass unchanged. Text outside any block is dropped.
    return writer ? writer->WriteEscapedElementContents(text.GetString()) : S_OK;
}

HRESULT CHighEfficiencyLegacyXMLParser::OutputRawText(const char* text)
{
    IORVELXMLWriter* writer = m_patternWriter ? m_patternWriter.p
                              : m_textWriter  ? m_textWriter.p
                                              : m_blockWriter.p;
    return writer ? writer->WriteElementContents(text) : S_OK;
}

HRESULT CHighEfficiencyLegacyXMLParser::ParseFilteredWhiteboardPage()
{
    CAtlString fileName;
    // Pages are numbered in the order they are read.
    fileName.Format(L"page%i.svg", m_pageCounter++);
    const COrvelFilePath page = m_document.CreateFilePath(fileName);
    const CAtlStringA text = m_blockWriter ? m_blockWriter->get_output() : CAtlStringA();
    m_blockWriter.Release();
    // A page that does not reach the disk fails the conversion: a document
    // with a page missing must not pass for a converted lesson.
    const HRESULT hr = CFileManipulator::WriteAsciiStringToFile(
        page, text.GetString(), static_cast<unsigned long>(text.GetLength()));
    if (FAILED(hr))
        return hr;
    // Listed only once written. The manifest gets the pages in the order of this list, and the
    // gallery item preview uses its first entry.
    m_pageFiles.Add(page);
    return S_OK;
}

CAtlStringA CHighEfficiencyLegacyXMLParser::GetDefaultVideoPersistence()
{
    return CAtlStringA("<xmlproperties>\t\t<autoPlay>false</autoPlay>\t\t<autoRewind>false</autoRewind>"
                       "\t\t<autoSize>false</autoSize>\t\t<isLive>false</isLive>"
                       "\t\t<maintainAspectRatio>false</maintainAspectRatio>"
                       "\t\t<skinAutoHide>false</skinAutoHide>\t\t<skin>videoplayerskin.swf</skin>"
                       "\t\t<contentPath>videocopy.flv</contentPath>\t</xmlproperties>\t");
}

// ---------------------------------------------------------------------------
// Embedded media

bool CHighEfficiencyLegacyXMLParser::ShouldPutBase64IntoFile(const CAtlStringA& path,
                                                             const CAtlStringA& element,
                                                             const CAtlStringA& attribute,
                                                             COrvelFilePath* target)
{
    if (!target)
        return false;
    CAtlString name;
    const COrvelDirectoryPath* folder = nullptr;
    // Attachments get a numbered working name here, because their real name is settled only in
    // HavePutBase64IntoFile. Video and sound are recognised by element name and receive their
    // extension at once.
    if (path == "/qvk/files" && element == "att" && attribute == "data") {
        name.Format(L"attachment%i", ++m_attachmentCounter);
        folder = &m_attachmentsFolder;
    } else if (path == "/qvk/defs" && attribute == "xlink:href") {
        if (element == "flv") {
            name.Format(L"video%i.flv", ++m_videoCounter);
            folder = &m_videos;
        } else if (element == "mp3") {
            name.Format(L"sound%i.mp3", ++m_soundCounter);
            folder = &m_sounds;
        } else if (element == "image") {
            // An image has no extension until its bytes are there to look at. The counter is
            // shared with LookupFileInTempFileMap, which keeps pictures from definitions and from
            // pages apart in the one folder.
            name.Format(L"image%i", ++m_imageCounter);
            folder = &m_images;
        }
    }
    // For any other attribute the answer is no, and no file or folder is made.
    if (!folder)
        return false;
    CDirectoryManipulator::CreateDirectory(*folder);
    *target = folder->CreateFilePath(name);
    return true;
}

HRESULT CHighEfficiencyLegacyXMLParser::HavePutBase64IntoFile(const COrvelFilePath& target,
                                                              const CAtlStringA& path,
                                                              const CAtlStringA& element,
                                                              const CAtlStringA& attribute,
                                                              CAtlArray<CAtlStringA>& names,
                                                              CAtlArray<CAtlStringA>& values)
{
    // These cases mirror those of ShouldPutBase64IntoFile; a kind added there needs its
    // counterpart here, or its file ends as an invalid argument.
    if (path == "/qvk/files" && element == "att" && attribute == "data") {
        const int at = FindAttribute(names, "Name");
        if (at < 0)
            return kInvalidArg;
        return MoveAttachmentIntoPlace(target, values[static_cast<size_t>(at)]);
    }
    if (path == "/qvk/defs" && attribute == "xlink:href" &&
        (element == "image" || element == "flv" || element == "mp3") && names.GetCount() > 0)
        return MapDefinition(target, element, names, values);
    return kInvalidArg;
}

HRESULT CHighEfficiencyLegacyXMLParser::MoveAttachmentIntoPlace(const COrvelFilePath& target,
                                                                const CAtlStringA& name)
{
    // Only the name's file name part is used, so that a name holding "../"
    // or a folder cannot place the file outside the attachments folder; a
    // name that is no file name keeps the numbered file, as a missing one.
    CAtlStringA safe;
    if (!SafeAttachmentName(name, safe))
        return kInvalidArg;
    const CAtlString wide = Wide(safe);
    COrvelFilePath final = m_attachmentsFolder.CreateFilePath(wide);
    const COrvelFilePath plain(wide);
    // Looks for a free name: if "plan.doc" exists, "plan(1).doc" is tried, then "plan(2).doc" and
    // so on, so an attachment never replaces one stored before it.
    for (int number = 1; final.FileExists(); ++number) {
        CAtlString candidate;
        candidate.Format(L"%ls(%i)%ls", plain.GetBaseFileName().GetString(), number,
                         plain.GetFileExtension().GetString());
        final = m_attachmentsFolder.CreateFilePath(candidate);
    }
    CDirectoryManipulator::CreateDirectory(m_attachmentsFolder);
    // The folder is compared again after the name was built. A failure is recorded for the next
    // StartElement; on success the final name joins the queue kept for this original name, which
    // ParseFilteredAttachments empties in the same order.
    if (!final.GetDirectoryPath().IsEqualPath(m_attachmentsFolder) ||
        !CFileManipulator::MoveFileTo(target, final))
        m_mediaFailure = E_FAIL;
    else
        m_storedAttachments[std::string(safe.GetString())].push_back(final.GetFileName());
    return S_OK;
}

HRESULT CHighEfficiencyLegacyXMLParser::MapDefinition(const COrvelFilePath& target,
                                                      const CAtlStringA& element,
                                                      CAtlArray<CAtlStringA>& names,
                                                      CAtlArray<CAtlStringA>& values)
{
    const int at = FindAttribute(names, "id");
    if (at < 0)
        return kInvalidArg;
    CAtlStringA relative;
    // The path is relative to the document: the last folder name and the file name, such as
    // "images/image3", to which the extension found below is added to give "images/image3.png".
    relative.Format("%s/%s", Utf8(target.GetDirectoryPath().GetLastDirectoryName()).GetString(),
                    Utf8(target.GetFileName()).GetString());
    if (element == "image" && target.GetFileExtension().IsEmpty()) {
        const CAtlString extension = GetImageFileType(target, m_contentType);
        relative += Utf8(extension);
        COrvelFilePath renamed(target);
        renamed.RenameFileExtension(extension);
        // An empty extension means that the decoded file could not be opened.
        if (extension.IsEmpty() || !CFileManipulator::MoveFileTo(target, renamed))
            m_mediaFailure = E_FAIL;
    }
    // The definition's identifier is the key under which the tokens in the pages ask for this
    // file.
    m_references.SetAt(values[static_cast<size_t>(at)], relative);
    return S_OK;
}

HRESULT CHighEfficiencyLegacyXMLParser::LookupFileInTempFileMap(CAtlArray<CAtlStringA>& names,
                                                                CAtlArray<CAtlStringA>& values)
{
    bool holdsSound = false;
    for (size_t i = 0; i < names.GetCount(); ++i) {
        CAtlStringA& name = names[i];
        CAtlStringA& value = values[i];
        // Inside a "fancypen" group references stay as they are. Elsewhere the number is taken
        // even when no data is embedded, which leaves gaps in the file names but no duplicates.
        if ((name == "href" || name == "xlink:href") && m_fancyPenGroupPath.IsEmpty()) {
            CAtlString fileName;
            fileName.Format(L"image%i", ++m_imageCounter);
            const int base64 = value.Find("base64,");
            // Embedded data looks like "data:image/png;base64,iVBOR". The mark must lie behind a
            // prefix, and the 7 added below is the length of "base64,".
            if (base64 > 0) {
                CDirectoryManipulator::CreateDirectory(m_images);
                const COrvelFilePath decoded = m_images.CreateFilePath(fileName);
                const CAtlStringA text = value.Mid(base64 + 7);
                HRESULT hr = decode64ToFile(decoded, text.GetString(),
                                            static_cast<unsigned>(text.GetLength()));
                if (FAILED(hr))
                    return hr;
                const CAtlString extension = GetImageFileType(decoded, m_contentType);
                COrvelFilePath renamed(decoded);
                renamed.RenameFileExtension(extension);
                if (!CFileManipulator::MoveFileTo(decoded, renamed))
                    return E_FAIL;
                value = "images/" + Utf8(renamed.GetFileName());
                // The new path is mapped to itself, so that looking it up gives the same path.
                m_references.SetAt(value, value);
            }
            return S_OK;
        }
        if (name == "mp3bytes") {
            CAtlString fileName;
            fileName.Format(L"sound%i.mp3", ++m_soundCounter);
            const int base64 = value.Find("base64,");
            if (base64 > 0) {
                CDirectoryManipulator::CreateDirectory(m_sounds);
                const CAtlStringA text = value.Mid(base64 + 7);
                HRESULT hr = decode64ToFile(m_sounds.CreateFilePath(fileName), text.GetString(),
                                            static_cast<unsigned>(text.GetLength()));
                if (FAILED(hr))
                    return hr;
                // "name" and "value" refer into the arrays, so these assignments change the
                // element that is about to be written.
                name = "xlink:href";
                value = "sounds/" + Utf8(fileName);
                m_references.SetAt(value, value);
                m_contentType = L"audio/mp3;x-orveltech-folioset-sound=yes";
                holdsSound = true;
            }
        } else if (name == "managedfiletoken" || name == "soundtoken") {
            CAtlStringA found;
            // A token without a definition has no file behind it, and StartElement passes the
            // failure on.
            if (!m_references.Lookup(value, found))
                return kInvalidArg;
            value = found;
            name = name == "soundtoken" ? "soundhref" : "xlink:href";
            m_contentType += kSoundMark;
        }
    }
    // Added only after the loop. Inside it, the growing arrays could leave "name" and "value"
    // dangling, and the loop would reach the new token, find it in the map and turn it into a
    // "soundhref".
    if (holdsSound) {
        CAtlStringA token;
        token.Format("sounds/sound%i.mp3", m_soundCounter);
        AppendAttribute(names, values, "soundtoken", token);
    }
    return S_OK;
}

// Unpacks one bundle and records where its main file went. The nested "flash" element must have a
// reference, since that is the key the page's objects use; without it the conversion fails.
HRESULT CHighEfficiencyLegacyXMLParser::HandleQVFBlock(TiXmlElement* bundle)
{
    if (!bundle)
        return E_FAIL;
    const TiXmlElement* flash = bundle->FirstChildElement("flash");
    const char* href = flash ? flash->Attribute("xlink:href") : nullptr;
    if (!href || !*href)
        return E_FAIL;
    const CAtlStringA reference(href);
    const bool video = reference.Find(".flv") >= 0;
    COrvelDirectoryPath target = m_videos;
    // Each Flash object gets a folder of its own, so that equally named files of two bundles do
    // not meet. Videos share one folder.
    if (!video)
        target = m_flash.CreateUniqueSubDirectoryPath(CAtlString(L"flash"));
    CDirectoryManipulator::CreateDirectory(target);

    COrvelFilePath mainFile;
    CAtlString help, about, markup;
    CAtlString flashReference = Wide(reference);
    const int hash = reference.ReverseFind('#');
    // For "#clip.swf#part" the fragment is "part"; without a '#' it is empty.
    CAtlString fragment = hash < 0 ? CAtlString() : Wide(reference.Mid(hash + 1));
    CQVFParser::UnpackQVFToFolder(bundle, m_document, target, mainFile, help, about, markup,
                                  flashReference, fragment);
    if (!help.IsEmpty())
        m_helpReference = help;
    if (!about.IsEmpty())
        m_aboutReference = about;
    if (!markup.IsEmpty())
        m_objectMarkup = markup;

    CAtlStringA path;
    if (video)
        path.Format("videos/%s", Utf8(mainFile.GetFileName()).GetString());
    else
        path.Format("flash/%s/%s", Utf8(target.GetLastDirectoryName()).GetString(),
                    Utf8(mainFile.GetFileName()).GetString());
    // The file can be found under the whole old reference and, if there is one, under the fragment
    // alone.
    m_references.SetAt(reference, path);
    if (!fragment.IsEmpty())
        m_references.SetAt(Utf8(fragment), path);
    return S_OK;
}

HRESULT CHighEfficiencyLegacyXMLParser::ParseFilteredAttachments()
{
    boost::shared_ptr<TiXmlDocument> document;
    const HRESULT hr = ParseText(m_blockWriter ? m_blockWriter->get_output() : CAtlStringA(), document);
    m_blockWriter.Release();
    if (FAILED(hr))
        return hr;
    const TiXmlElement* root = document->RootElement();
    for (const TiXmlElement* att = root ? root->FirstChildElement() : nullptr; att;
         att = att->NextSiblingElement()) {
        const char* rawName = att->Attribute("Name");
        // Other elements and entries without a name are passed over and do not fail the
        // conversion.
        if (std::strcmp(att->Value(), "att") != 0 || !rawName || !*rawName)
            continue;
        const CAtlStringA name(rawName);
        SaveAttachment entry;
        if (StartsWith(name, "SHORTCUT:")) {
            const CAtlStringA rest = name.Mid(9);
            entry.href = Wide("file://" + rest);
            entry.description = Wide(FileNamePart(rest));
        } else if (StartsWith(name, "URL:")) {
            // The address follows the four characters of "URL:"; a missing or empty description
            // becomes "URL".
            entry.href = Wide(name.Mid(4));
            const char* description = att->Attribute("Description");
            entry.description = description && *description ? CAtlString(description)
                                                            : CAtlString(L"URL");
        } else {
            // The same file name part the file was stored under; a name
            // that is no file name named no stored file.
            CAtlStringA safe;
            if (!SafeAttachmentName(name, safe))
                continue;
            CDirectoryManipulator::CreateDirectory(m_attachmentsFolder);
            // Of two attachments of one name the second was stored under a
            // numbered name: each entry names the file it was stored under.
            std::deque<CAtlString>& stored = m_storedAttachments[std::string(safe.GetString())];
            // For two attachments named "plan.doc" the queue holds "plan.doc" and "plan(1).doc",
            // which the entries take in turn. With nothing queued the plain name is used.
            if (stored.empty()) {
                entry.href = Wide("attachments/" + safe);
            } else {
                entry.href = CAtlString(L"attachments/") + stored.front();
                stored.pop_front();
            }
            // The description keeps the full old name, including any folder part that the stored
            // file lost.
            entry.description = Wide(name);
        }
        m_attachments.Add(entry);
    }
    return S_OK;
}

HRESULT CHighEfficiencyLegacyXMLParser::ParseAutoExport()
{
    boost::shared_ptr<TiXmlDocument> document;
    // The block is only checked for being readable XML; none of its settings enter the converted
    // document.
    const HRESULT hr = ParseText(m_blockWriter ? m_blockWriter->get_output() : CAtlStringA(), document);
    if (FAILED(hr))
        return hr;
    m_blockWriter.Release();
    return S_OK;
}

// ---------------------------------------------------------------------------
// Manifest, metadata and preview

namespace {

// The software version the manifest names as the package's source.
const CAtlStringA csBuildNumber("Orvel Folioset Linux Version 1.0.92.0");

void AppendFiles(const COrvelDirectoryPath& folder, COrvelFilePathArray& files)
{
    folder.FindFilesInDirectory(CAtlString(L"*.*"), files);
}

CAtlString MetadataFormat(eLegacyFileType kind, const CAtlString& contentType)
{
    // A gallery item names the content type met while reading, so a picture gives
    // "application/x-orveltech-galleryitem;x-original-type=image/png". Templates count as drawings
    // whatever they contain.
    switch (kind) {
    case eLegacyGalleryItem:
        return CAtlString(L"application/x-orveltech-galleryitem;x-original-type=") + contentType;
    case eLegacyTemplate:
        return CAtlString(L"application/x-orveltech-galleryitem;x-original-type=image/xml+svg;"
                          L"x-orveltech-folioset-page=template");
    default:
        return CAtlString(L"application/x-orveltech-folioset");
    }
}

bool ShrinkPictureTo(const boost::shared_ptr<SDImage>& picture, const COrvelFilePath& preview)
{
    return picture && OrvelDrawImageHelper::ShrinkToFile(picture, preview, 128, 128);
}

} // namespace

// Media are listed from the folders and not from the parse, so every file must have its final name
// by now. Pages and attachments come from the lists that the events filled.
HRESULT CHighEfficiencyLegacyXMLParser::CreateManifestAndMetadata(const COrvelFilePath& manifest,
                                                                  const COrvelFilePath& metadata)
{
    COrvelFilePathArray images, sounds, flash, annotationMetadata, videos;
    AppendFiles(m_images, images);
    AppendFiles(m_sounds, sounds);
    AppendFiles(m_flash, flash);
    // Flash files lie one folder down, in the folder made for their object, so the subfolders are
    // searched too.
    COrvelDirectoryPathArray flashFolders;
    m_flash.ListSubDirectories(CAtlString(L"*"), flashFolders, true);
    for (size_t i = 0; i < flashFolders.GetCount(); ++i)
        AppendFiles(flashFolders[i], flash);
    AppendFiles(m_annotationMetadata, annotationMetadata);
    AppendFiles(m_videos, videos);

    // The two lists run in parallel: one index gives an attachment's reference and its
    // description.
    CStringList references, descriptions;
    for (size_t i = 0; i < m_attachments.GetCount(); ++i) {
        references.Add(m_attachments[i].href);
        descriptions.Add(m_attachments[i].description);
    }

    CGalleryItemFileHelper::SetClientSoftwareVersionInfo(csBuildNumber);
    const COrvelFilePathArray none;
    const CStringList noText;
    const CStringToStringMap noMap;
    const CFilePathArrayList noGroups;
    // A package without its manifest or metadata is no document: the
    // conversion fails rather than hand over an incomplete one.
    if (!CGalleryItemFileHelper::WriteManifestXml(manifest, m_pageFiles, images, sounds, references,
                                                  descriptions, flash, videos, annotationMetadata,
                                                  none, none, none, noMap, noMap, noText, noText,
                                                  noGroups))
        return E_FAIL;
    return CGalleryItemFileHelper::WriteMetadataXml(metadata, MetadataFormat(m_kind, m_contentType),
                                                    m_title);
}

void CHighEfficiencyLegacyXMLParser::CreateThumbnail(const COrvelFilePath& preview)
{
    // Pages can make no objects before their kinds are known to the factory.
    RegisterBuiltInAnnotationKinds();
    if (m_kind == eLegacyGalleryItem)
        CreateGalleryItemPreview(preview);
    else
        CreateDocumentPreview(preview);
}

void CHighEfficiencyLegacyXMLParser::CreateGalleryItemPreview(const COrvelFilePath& preview)
{
    COrvelFilePathArray pictures;
    AppendFiles(m_images, pictures);
    // With exactly one picture, that picture is the preview and the page need not be drawn.
    if (pictures.GetCount() == 1) {
        boost::shared_ptr<SDImage> picture;
        OrvelDrawImageHelper::OrvelDrawImageLoadfromFile(picture, pictures[0]);
        ShrinkPictureTo(picture, preview);
        return;
    }
    // Flash and video items get no preview from the page. Here and below, giving up simply means
    // that no preview is written; the conversion goes on.
    if (m_pageFiles.IsEmpty() || m_contentType.Find(L"flash") >= 0 || m_contentType.Find(L"flv") >= 0)
        return;
    boost::shared_ptr<TiXmlDocument> page(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromFile(page, m_pageFiles[0])))
        return;
    // The first element of the first page stands for the whole item.
    TiXmlElement* root = page->RootElement();
    TiXmlElement* first = root ? root->FirstChildElement() : nullptr;
    if (!first)
        return;
    // Page files are outside input: the object is loaded untrusted.
    CComPtr<IAnnotation4Base> object;
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(first, nullptr, &object, false,
                                                                 false)) ||
        !object)
        return;
    ShrinkPictureTo(CAnnotationManipulator::CreateImageForAnnotation(object, 0, 0, true), preview);
}

void CHighEfficiencyLegacyXMLParser::CreateDocumentPreview(const COrvelFilePath& preview)
{
    pAnnotationResource_G.reset(new CMockPlatformSpecificServicesForLibraries());
    // Declared outside the block because the document holds its address: the document must be gone
    // before the parent is. Inside the block the document goes before "work" too, so it is closed
    // when its folder is removed.
    CMockDocumentParent parent;
    {
        // The document is opened on a copy of this run's own, removed once
        // the preview is drawn, so that opening it changes nothing in the
        // converted folder and no copy of the lesson stays behind.
        CPrivateTempFolder work("QVKconversionThumbnail");
        COrvelDirectoryPath copy = work.GetFolder();
        copy.AddDirectoryToPath(CAtlString(L"document"));
        if (work.IsValid() &&
            SUCCEEDED(CDirectoryManipulator::RecursivelyCopyDirectory(m_document, copy, false))) {
            boost::shared_ptr<IFoliosetDocument> document = OpenCrashRecoveryDocument(
                copy, CAtlString(), &parent, COrvelDirectoryPath(), COrvelFilePath(), COrvelFilePath());
            boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel()
                                                               : boost::shared_ptr<IPageListModel>();
            CAtlArray<PAGE_ID> ids;
            if (pages)
                pages->GetPageIDs(ids);
            // The first page stands for the lesson. A document that does not open, or has no
            // pages, leaves "ids" empty and is not asked for a page.
            if (!ids.IsEmpty())
                if (boost::shared_ptr<INotePageModel> first = pages->GetPageModel(ids[0]))
                    first->SaveToImage(preview, 200, 200, true);
        }
    }
    // Working folders of these names are removed from the converted folder itself, where they are
    // no part of the document.
    for (const wchar_t* name : {L"playingvideos", L"scratch", L"fixupscratch"}) {
        COrvelDirectoryPath folder(m_document);
        folder.AddDirectoryToPath(CAtlString(name));
        if (folder.DirectoryExists())
            CDirectoryManipulator::RemoveDirectory(folder);
    }
}
