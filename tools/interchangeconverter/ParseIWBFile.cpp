/*
 * Turns a lesson in XML, with SVG drawing elements and IWB records, alone or inside a zip package,
 * into a saved folioset document. ParseZipFile unpacks the package and hands one XML file to
 * Parse, which creates the document, takes the SAX parser's callbacks, settles leftover links and
 * saves. Start and end tags go through the stack m_open, where names are normalised by namespace,
 * and on to page, object, link, switch and group handling. The handlers share the current page,
 * the objects and pages by id, and the last object made. A record reaches only objects already
 * entered under their id; links may point forward.
 */
#include "ParseIWBFile.h"

#include "AnnProp.h"
#include "AtomicFileReplace.h"
#include "AnnotationArray.h"
#include "AnnotationKinds.h"
#include "CPrivateTempFolder.h"
#include "FileManipulator.h"
#include "FoliosetDocument.h"
#include "IAttachmentsController.h"
#include "IAttachmentsModel.h"
#include "IAnnotationChangeListener.h"
#include "INotePageController.h"
#include "IWBAttributeText.h"
#include "PageShapeCheck.h"
#include "ParseText.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "IPageListController.h"
#include "IPublicAttachmentInfo.h"
#include "ITempFileManager.h"
#include "annotationlinebased.h"
#include "MathUtilities.h"
#include "NotePageModel.h"
#include "StreamFactory.h"
#include "TemplateInfo.h"
#include "ziphelper.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

using iwbtext::Is;
using iwbtext::SplitReference;
using iwbtext::Utf8;

const char* const kSvgNamespace = "http://www.w3.org/2000/svg";
const char* const kIwbNamespace = "http://www.imsglobal.org/xsd/iwb_v1p0";
const char* const kXlinkNamespace = "http://www.w3.org/1999/xlink";
// Bound on the sum of all entries ReadFile keeps in m_entries, not on a single entry.
const qint64 kEntryCacheBytes = 64 * 1024 * 1024;

bool BeginsWith(const CAtlStringA& text, const char* prefix)
{
    return std::strncmp(text.GetString(), prefix, std::strlen(prefix)) == 0;
}

bool EndsWith(const CAtlStringA& text, const char* suffix)
{
    // The length test comes first: for a text shorter than the suffix, size - length would wrap
    // round and point outside the string.
    const size_t length = std::strlen(suffix);
    const size_t size = static_cast<size_t>(text.GetLength());
    return size >= length && std::strcmp(text.GetString() + size - length, suffix) == 0;
}

CAtlStringA ToUtf8(const CAtlString& text)
{
    return CAtlStringA(QString(text).toUtf8().constData());
}

// The value of the last attribute of that name, or null.
const CAtlStringA* LastAttribute(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values, const char* name)
{
    const CAtlStringA* found = nullptr;
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i)
        if (Is(names[i], name))
            found = &values[i];
    return found;
}

// Differs from LastAttribute only when a name occurs twice. That can happen in well-formed XML
// once prefixes are resolved: a:href and b:href, both bound to the XLink namespace, each become
// xlink:href here.
const CAtlStringA* FirstAttribute(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values, const char* name)
{
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i)
        if (Is(names[i], name))
            return &values[i];
    return nullptr;
}

// The link texts that are addresses rather than files of the package: the
// listed schemes, and any other "scheme:" so that no such text is read as a
// file name.
bool IsAddress(const CAtlStringA& value)
{
    static const char* const kSchemes[] = {"http",    "ftp:",     "mailto:", "gopher:", "nntp:",
                                           "prospero:", "telnet:", "news:",   "wais:"};
    for (const char* scheme : kSchemes)
        if (BeginsWith(value, scheme))
            return true;
    const QString text = Utf8(value);
    // The rule for other schemes: letters, digits, '+', '-' or '.' before the first colon,
    // beginning with a letter. "C:\a.png" has its colon at 1 after a letter and so counts as an
    // address, not a file; "img/a:b.png" does not, because of the slash. No colon, or one at the
    // very start, is no scheme.
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    for (int i = 0; i < colon; ++i) {
        const QChar c = text.at(i);
        if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    }
    return text.at(0).isLetter();
}

// An entry name that stays inside the folder it is read from.
bool StaysInside(const QString& entry)
{
    if (entry.isEmpty() || entry.startsWith(QLatin1Char('/')) || entry.startsWith(QLatin1Char('\\')))
        return false;
    // Whole parts are compared, split at either kind of slash: "a/../b" is refused although it
    // would end up inside, while "a..b" passes. This looks at the text alone; where links on the
    // disk lead is checked in FileBesideSource.
    for (const QString& part : entry.split(QRegExp(QStringLiteral("[/\\\\]"))))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

// A name with a part that starts with '.': a hidden file or folder (".ssh"),
// never a file the lesson's author meant to give.
bool HasHiddenPart(const QString& entry)
{
    for (const QString& part : entry.split(QRegExp(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts))
        if (part.startsWith(QLatin1Char('.')))
            return true;
    return false;
}

// What a teacher calls the object, with its article.
std::string KindOf(IAnnotation4Base* object)
{
    switch (object->GetAnnotationType()) {
    case ANNOTATION_PEN:
    case ANNOTATION_FANCYPEN:
    case ANNOTATION_CALLIGRAPHIC: return "a pen stroke";
    case ANNOTATION_HILIGHTER: return "a highlighter stroke";
    case ANNOTATION_SHAPE: return "a shape";
    case ANNOTATION_STRAIGHTLINE:
    case ANNOTATION_CURVELINE: return "a line";
    case ANNOTATION_TEXT: return "a text";
    case ANNOTATION_RASTERIMAGE:
    case ANNOTATION_METAFILE:
    case ANNOTATION_DOWNLOADIMAGE: return "a picture";
    case ANNOTATION_VIDEO: return "a video";
    case ANNOTATION_FLASH:
    case ANNOTATION_FLASHPANEL: return "a Flash object";
    case ANNOTATION_COLLECTION: return "a group";
    case ANNOTATION_TABLE: return "a table";
    default: return "an object";
    }
}

// The object by its kind and where it was meant to stand, in the page's
// units: what a teacher needs to find its place, where an id says nothing.
std::string Described(IAnnotation4Base* object)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    const auto whole = [](float value) { return std::to_string(std::lround(value)); };
    // The closing comma is meant for the words the caller appends, as in "a shape 100 wide and 50
    // high, at 10 from the left and 20 from the top of a page 800 across, was left out".
    return KindOf(object) + " " + whole(right - left) + " wide and " + whole(bottom - top) + " high, at " +
           whole(left) + " from the left and " + whole(top) + " from the top of a page 800 across,";
}

// The document's working folder is this run's scratch copy, made again from
// the source if lost: its page files need not be forced to the disk one by
// one. The saved lesson still is.
class ScratchWorkingFolder
{
public:
    explicit ScratchWorkingFolder(const COrvelDirectoryPath& folder)
    {
        if (!folder.IsEmptyPath())
            AtomicFileReplace::SetScratchFolder(QString(folder.GetDirectoryPathString()).toUtf8().toStdString());
    }
    // Takes the setting back on each way out of Parse; it belongs to no object and would otherwise
    // outlast the document. A copy would take it back too early, so copying is deleted.
    ~ScratchWorkingFolder() { AtomicFileReplace::SetScratchFolder(std::string()); }
    ScratchWorkingFolder(const ScratchWorkingFolder&) = delete;
    ScratchWorkingFolder& operator=(const ScratchWorkingFolder&) = delete;
};

} // namespace

// An unknown name leaves cap as it was, so the caller must set it beforehand.
void ParseLineCapInfo(const CAtlStringA& name, eSDLineCap& cap)
{
    if (Is(name, "arrow"))
        cap = SDLineCapArrowAnchor;
    else if (Is(name, "circle"))
        cap = SDLineCapRoundAnchor;
    else if (Is(name, "line"))
        cap = SDLineCapSquareAnchor;
}

// Whether the source is a package is settled once, here, and decides later whether ReadFile may
// look at files beside the source. Without a destination the lesson goes beside the source:
// "lesson.iwb" gives "lesson.folioset".
CParseIWBFile::CParseIWBFile(const COrvelFilePath& source, const COrvelFilePath& destination)
    : m_source(source), m_destination(destination), m_sourceIsPackage(IsPackage(source))
{
    if (m_destination.IsEmptyPath()) {
        m_destination = source;
        m_destination.RenameFileExtension(CAtlString(L".folioset"));
    }
    RegisterBuiltInAnnotationKinds();
}

CParseIWBFile::~CParseIWBFile()
{
    // The references to text, objects and pending links are let go before the document they were
    // made for. Parse keeps the same order on both of its ways out.
    m_text.reset();
    m_textObject.Release();
    m_lastObject.Release();
    m_objects.RemoveAll();
    m_pendingLinks.RemoveAll();
    m_document.reset();
}

bool CParseIWBFile::IsPackage(const COrvelFilePath& file)
{
    try {
        CZipArchive archive;
        archive.Open(std::string(file.GetFilePathStringA_UTF8().GetString()), CZipArchive::zipOpenReadOnly);
        return !archive.IsClosed();
    } catch (...) {
        // Any exception while opening means "not a package", so a file that cannot be read gets
        // the same answer as a plain XML file.
        return false;
    }
}

int CParseIWBFile::ParseZipFile()
{
    // A folder of this run's own: two imports at once never empty each
    // other's files.
    CPrivateTempFolder work("iwbfilter");
    if (!work.IsValid())
        return E_FAIL;
    // A package with an entry that could not be unpacked (a name that
    // leads outside the folder, a damaged entry) is refused whole: the
    // rest is not the lesson its author made, and the teacher is told.
    CZipEntryFailures failures;
    if (!CZipHelper::UnzipToFolder(m_source, work.GetFolder(), &failures) || !failures.empty()) {
        m_failureReason = "the package is damaged or names a file outside itself";
        return E_FAIL;
    }
    COrvelFilePathArray files;
    work.GetFolder().FindFilesInDirectory(CAtlString(L"*.xml"), files);
    if (files.GetCount() == 0) {
        m_failureReason = "the package holds no content file";
        return E_FAIL;
    }
    return Parse(files[0]);
}

// Returns a negative HRESULT when parsing fails, 1 when the document cannot be created or
// initialised, and otherwise the result of the save. A caller that tests only for negative values
// would miss the 1.
int CParseIWBFile::Parse(const COrvelFilePath& xmlFile)
{
    m_document = CreateFoliosetDocument(CAtlString(L"Converted from Becta file "), &m_documentParent,
                                        COrvelDirectoryPath(), COrvelFilePath(), COrvelFilePath(), -1);
    if (!m_document)
        return 1;
    // Set before the new folioset is initialised and kept until Parse returns, so that page writes
    // during parsing and saving are covered as well.
    const ScratchWorkingFolder scratch(m_document->GetWorkingDirectory());
    if (m_document->InitializeNewEmptyFolioset() < 0)
        return 1;
    m_failureReason.clear();
    m_open.clear();
    // Set by StartElement at the first name in the SVG namespace. Well-formed XML without one
    // parses without error, and this flag is what turns it into a failure.
    m_sawSvg = false;
    CComPtr<ICompressedStream> stream = CStreamFactory::CreateReadableCompressedStreamOnFile(xmlFile);
    interchangesax::CTinySAXParser parser;
    HRESULT parsed = parser.ParseFile(stream, this);
    if (parsed < 0)
        m_failureReason = interchangesax::CTinySAXParser::Describe(parser.Problem());
    else if (!m_sawSvg) {
        // An empty lesson is no conversion of a file that holds no SVG.
        m_failureReason = "the file holds nothing this converter can read";
        parsed = E_FAIL;
    }
    // Nothing is saved after a parse error, not even the pages read before it. The temporary files
    // unpacked for links are deleted here too, since the normal way out is not reached.
    if (parsed < 0) {
        m_text.reset();
        m_textObject.Release();
        m_lastObject.Release();
        m_objects.RemoveAll();
        m_pendingLinks.RemoveAll();
        m_document.reset();
        for (const std::string& file : m_linkFiles)
            QFile::remove(QString::fromStdString(file));
        m_linkFiles.clear();
        return parsed;
    }
    // Must wait until the whole file is read, when m_pages and m_objects are complete, and must
    // come before the save or the links would be missing from the lesson.
    ResolvePendingLinks();
    const HRESULT saved = m_document->SaveToFoliosetFile(m_destination, nullptr, true, false);
    m_text.reset();
    m_textObject.Release();
    m_lastObject.Release();
    m_objects.RemoveAll();
    m_pendingLinks.RemoveAll();
    m_document.reset();
    for (const std::string& file : m_linkFiles)
        QFile::remove(QString::fromStdString(file));
    m_linkFiles.clear();
    return saved;
}

// Looks up each link that named an id not yet read when its element ended. ParsePageLink now
// either finds a page or hands back the written text, so an id that exists nowhere ends as a plain
// link such as "#p9". The pending flag is cleared around each call, as no later pass follows. A
// pair without an object came from a link with nothing made inside it and is skipped.
void CParseIWBFile::ResolvePendingLinks()
{
    POSITION position = m_pendingLinks.GetStartPosition();
    while (position != nullptr) {
        LinkAnnotationPair& pair = m_pendingLinks.GetNextValue(position);
        m_linkText.Empty();
        m_lastObject = pair.object;
        m_linkPending = false;
        ParsePageLink(pair.link);
        m_linkPending = false;
        if (!m_linkText.IsEmpty() && pair.object != nullptr)
            PutLink(pair.object, CAtlString(Utf8(m_linkText)));
    }
}

// Gives names one spelling whatever prefix the writer chose. With xmlns:s bound to the SVG
// namespace, "s:rect" becomes "svg:rect"; a name in a foreign namespace becomes "{uri}rect" and
// matches no handler. A prefix with no declaration comes back as written, so "svg:rect" is still
// read in a file that forgot to declare svg.
CAtlStringA CParseIWBFile::QualifiedName(const CAtlStringA& written, bool attribute) const
{
    const std::string text(written.GetString());
    const size_t colon = text.find(':');
    // Attributes without a prefix are in no namespace, whatever the default.
    if (attribute && colon == std::string::npos)
        return written;
    const std::string prefix = colon == std::string::npos ? std::string() : text.substr(0, colon);
    const std::string local = colon == std::string::npos ? text : text.substr(colon + 1);
    if (prefix == "xml" || prefix == "xmlns" || (attribute && text == "xmlns"))
        return written;
    // From the innermost element outwards, so that a declaration on an inner element hides one of
    // the same prefix further out.
    for (auto open = m_open.rbegin(); open != m_open.rend(); ++open) {
        for (const auto& binding : open->prefixes) {
            if (binding.first != prefix)
                continue;
            if (binding.second == kSvgNamespace)
                return CAtlStringA(("svg:" + local).c_str());
            if (binding.second == kIwbNamespace)
                return CAtlStringA(("iwb:" + local).c_str());
            if (binding.second == kXlinkNamespace)
                return CAtlStringA(("xlink:" + local).c_str());
            // An empty default undeclares it: the name is in no namespace.
            if (binding.second.empty())
                return CAtlStringA(local.c_str());
            return CAtlStringA(("{" + binding.second + "}" + local).c_str());
        }
    }
    return written;
}

// Joins the outermost names: with svg:svg, svg:g and svg:text open, two levels give
// "/svg:svg/svg:g". More levels than are open give the whole path.
CAtlStringA CParseIWBFile::OpenPath(size_t levels) const
{
    std::string path;
    for (size_t i = 0; i < levels && i < m_open.size(); ++i) {
        path += '/';
        path += m_open[i].name.GetString();
    }
    return CAtlStringA(path.c_str());
}

HRESULT CParseIWBFile::StartElement(const CAtlStringA&, const CAtlStringA& name, CAtlArray<CAtlStringA>& names,
                                    CAtlArray<CAtlStringA>& values)
{
    // Elements are told apart by their namespace, not by the prefix a
    // writer happened to choose: a default SVG namespace is SVG too.
    OpenElement open;
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const std::string attribute(names[i].GetString());
        if (attribute == "xmlns")
            open.prefixes.emplace_back(std::string(), values[i].GetString());
        else if (attribute.compare(0, 6, "xmlns:") == 0)
            open.prefixes.emplace_back(attribute.substr(6), values[i].GetString());
    }
    // Pushed before its own name is resolved, because declarations on an element apply to that
    // element too: in <s:svg xmlns:s="..."> the prefix is declared by the very tag that uses it.
    m_open.push_back(open);
    m_open.back().name = QualifiedName(name, false);
    for (size_t i = 0; i < names.GetCount(); ++i)
        names[i] = QualifiedName(names[i], true);
    if (BeginsWith(m_open.back().name, "svg:"))
        m_sawSvg = true;
    // The name is passed by reference into m_open. A handler that pushed or popped there would
    // leave it dangling.
    return StartKnownElement(m_open.back().name, names, values);
}

// The order of the tests carries meaning. Pages, switches, records and svg:g are handled even
// while m_skip is set; the test of m_skip stands before StartObjectElement, so that no drawing
// element is made while an alternative is passed over. m_skip is set when a text or an svg:g ends
// inside a switch, and cleared when the switch ends.
HRESULT CParseIWBFile::StartKnownElement(const CAtlStringA& name, CAtlArray<CAtlStringA>& names,
                                         CAtlArray<CAtlStringA>& values)
{
    if (Is(name, "svg:page")) {
        // Counted before CreateNewPage runs, which recognises the first page by a count of 1.
        ++m_pageCount;
        const CAtlStringA* id = LastAttribute(names, values, "id");
        CreateNewPage(id ? *id : CAtlStringA());
        return 0;
    }
    if (Is(name, "svg:svg"))
        ReadViewbox(names, values);
    else if (Is(name, "svg:switch"))
        m_inSwitch = true;
    else if (Is(name, "element") || Is(name, "iwb:element"))
        ApplyElementExtras(names, values);
    else if (Is(name, "group") || Is(name, "iwb:group"))
        m_inGroup = true;
    else if (Is(name, "svg:g"))
        // Also while skipping, so that every group end has its record to drop.
        ParseContainer(names, values);
    else if (m_skip && Is(name, "svg:a"))
        // A link of an alternative passed over reaches nothing, at its end
        // neither.
        ++m_passedOverLinks;
    else if (m_skip || StartObjectElement(name, names, values))
        return 0;
    else if (Is(name, "svg:tspan")) {
        // A tspan has a meaning only inside an open text; without one it is ignored.
        if (m_text)
            m_text->CreateNewTSpan(names, values);
    } else if (Is(name, "svg:tbreak"))
        BreakText();
    else if (Is(name, "svg:a"))
        StartLink(names, values);
    return 0;
}

// Returns true once a reader was found, whether or not it made an object, so the caller tries no
// other handler. A further drawing element needs only its row in the table; circle and ellipse
// share a reader, as do text and textarea.
bool CParseIWBFile::StartObjectElement(const CAtlStringA& name, CAtlArray<CAtlStringA>& names,
                                       CAtlArray<CAtlStringA>& values)
{
    using Reader = void (CParseIWBFile::*)(CAtlArray<CAtlStringA>&, CAtlArray<CAtlStringA>&);
    static const std::pair<const char*, Reader> kReaders[] = {
        {"svg:rect", &CParseIWBFile::ParseRect},
        {"svg:polygon", &CParseIWBFile::ParsePolygon},
        {"svg:line", &CParseIWBFile::ParseLine},
        {"svg:circle", &CParseIWBFile::ParseEllipse},
        {"svg:ellipse", &CParseIWBFile::ParseEllipse},
        {"svg:polyline", &CParseIWBFile::ParsePolyline},
        {"svg:text", &CParseIWBFile::StartText},
        {"svg:textarea", &CParseIWBFile::StartText},
        {"svg:image", &CParseIWBFile::ParseImageFile},
        {"svg:video", &CParseIWBFile::ParseVideoFile},
    };
    for (const auto& reader : kReaders) {
        if (!Is(name, reader.first))
            continue;
        (this->*reader.second)(names, values);
        return true;
    }
    return false;
}

// The parser's own names are ignored: the resolved name is taken from the stack, so start and end
// agree whatever the prefix. It is copied, and the element is popped only after its handler has
// run. The path passed on is that of the parent, without the element itself.
HRESULT CParseIWBFile::EndElement(const CAtlStringA&, const CAtlStringA&)
{
    if (m_open.empty())
        return 0;
    const CAtlStringA name = m_open.back().name;
    EndKnownElement(OpenPath(m_open.size() - 1), name);
    m_open.pop_back();
    return 0;
}

void CParseIWBFile::EndKnownElement(const CAtlStringA& path, const CAtlStringA& name)
{
    if (Is(name, "svg:tspan") &&
        (EndsWith(path, "svg:text") || EndsWith(path, "svg:tspan") || EndsWith(path, "svg:textarea"))) {
        if (m_text)
            m_text->EndTSpan();
        return;
    }
    if (Is(name, "svg:text") || Is(name, "svg:textarea")) {
        EndText();
        if (m_inSwitch)
            m_skip = true;
    } else if (Is(name, "svg:a")) {
        // Started while passing over, it is always the innermost open one.
        if (m_passedOverLinks > 0)
            --m_passedOverLinks;
        else
            EndLink();
    } else if (Is(name, "svg:g")) {
        if (!m_containers.IsEmpty())
            m_containers.RemoveTailNoReturn();
        // A finished alternative of a switch ends the switch's reading.
        if (m_inSwitch)
            m_skip = true;
    } else if (Is(name, "svg:switch")) {
        // The end of the switch lifts the skipping, so elements after it are read again.
        m_skip = false;
        m_inSwitch = false;
    } else if (Is(name, "group") || Is(name, "iwb:group")) {
        // The members are grouped before the list is emptied, and the list is emptied even if
        // grouping failed, so that the next group does not take over these members.
        CreateGroup();
        m_groupMembers.RemoveAll();
        m_inGroup = false;
    }
}

HRESULT CParseIWBFile::NodeBody(const CAtlStringA&, const CAtlStringA& text)
{
    // Here the path includes the innermost open element, the one holding the text, unlike the
    // parent's path used at an end tag.
    ReadCharacterData(OpenPath(m_open.size()), text);
    return 0;
}

HRESULT CParseIWBFile::OutputRawText(const CAtlStringA&, const char* text)
{
    ReadCharacterData(OpenPath(m_open.size()), CAtlStringA(text != nullptr ? text : ""));
    return 0;
}

void CParseIWBFile::CreateNewPage(const CAtlStringA& pageId)
{
    // A new document already has a page. The first page element takes that one over instead of
    // adding another, so objects read before it share its page.
    if (m_pageCount == 1) {
        m_pages.SetAt(pageId, m_documentParent.GetCurrentPage());
        return;
    }
    const boost::shared_ptr<IPageListController> list = m_document->GetPageListController();
    if (!list)
        return;
    const PAGE_ID page = list->AddPage(static_cast<unsigned>(-1));
    m_documentParent.SetCurrentPage(page);
    m_pages.SetAt(pageId, page);
}

void CParseIWBFile::ReadViewbox(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    // -1 stands for "not given", and the scales keep their value for a missing or zero viewbox
    // size. For width "1600px", height "1200" and viewbox "0 0 400 300", the page height is 1200 *
    // 800 / 1600 = 600, m_scaleX is 800 / 400 = 2 and m_scaleY is 600 / 300 = 2.
    double viewboxWidth = -1, viewboxHeight = -1, width = -1, height = -1;
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& value = values[i];
        if (Is(names[i], "viewbox")) {
            const QStringList tokens = Utf8(value).split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 4);
            if (tokens.size() > 2)
                viewboxWidth = tokens[2].toDouble();
            if (tokens.size() > 3)
                viewboxHeight = tokens[3].toDouble();
        } else if (Is(names[i], "width") || Is(names[i], "height")) {
            QString text = Utf8(value);
            if (text.endsWith(QLatin1String("px")))
                text.chop(2);
            (Is(names[i], "width") ? width : height) = text.toDouble();
        }
    }
    // The page is 800 units wide, and its height follows the proportions of the drawing. Text that
    // is no number, such as "100%", reads as 0, so the test for a zero width also prevents a
    // division by it.
    const double pageHeight =
        (width != -1 && height != -1 && width != 0) ? CMathUtilities::Round(height * 800 / width) : 800;
    if (viewboxWidth != 0 && viewboxWidth != -1)
        m_scaleX = static_cast<float>(800 / viewboxWidth);
    if (viewboxHeight != 0 && viewboxHeight != -1)
        m_scaleY = static_cast<float>(pageHeight / viewboxHeight);
}

void CParseIWBFile::ForgetLink()
{
    m_linkText.Empty();
    m_linkPending = false;
    // With no last object, EndLink can tell a link in which nothing was made from one that holds
    // an object.
    m_lastObject.Release();
}

// Sorts the target into three kinds: an id in the lesson, an address kept as written, or a file
// copied to a temporary place. If the file cannot be read, m_linkText stays empty and EndLink puts
// no link.
void CParseIWBFile::StartLink(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    // A link without a readable target must not take the previous one's,
    // and it reaches only an object made inside it: the last one made
    // there, never one read before it.
    ForgetLink();
    const CAtlStringA* href = FirstAttribute(names, values, "xlink:href");
    if (href == nullptr)
        return;
    if (BeginsWith(*href, "#")) {
        ParsePageLink(*href);
    } else if (IsAddress(*href)) {
        m_linkText = *href;
    } else {
        QString base, extension;
        // The extension is handed on to the temporary name because EndLink recognises a sound by
        // the ending ".mp3".
        SplitReference(Utf8(*href), base, extension);
        const COrvelFilePath temporary =
            COrvelFilePath::CreateTempFileName(CAtlString(extension), CAtlString(base));
        if (ReadFile(CAtlString(Utf8(*href)), temporary)) {
            m_linkText = temporary.GetFilePathStringA_UTF8();
            // Remembered for two uses: EndLink tells by it that this path is a file unpacked here,
            // and Parse deletes the files listed when it is done.
            m_linkFiles.insert(std::string(m_linkText.GetString()));
        }
    }
}

// Drops the leading '#' and looks among the pages first, so an id used by both a page and an
// object means the page. A link to an object leads to the page it stands on, not to the object. An
// id not known yet keeps its full text, '#' included, for ResolvePendingLinks.
void CParseIWBFile::ParsePageLink(CAtlStringA link)
{
    const CAtlStringA key = link.GetLength() > 0 ? link.Mid(1) : CAtlStringA();
    PAGE_ID page;
    AnnotationPageMap holder;
    if (m_pages.Lookup(key, page)) {
        m_linkText = CAtlStringA("page://") + ToUtf8(page);
    } else if (m_objects.Lookup(key, holder)) {
        m_linkText = CAtlStringA("page://") + ToUtf8(holder.page);
    } else {
        m_linkText = link;
        m_linkPending = true;
    }
}

void CParseIWBFile::EndLink()
{
    if (m_linkPending) {
        LinkAnnotationPair pair;
        pair.object = m_lastObject;
        pair.link = m_linkText;
        // The running counter gives each pending link its own key, so that two links to the same
        // id do not replace each other.
        m_pendingLinks.SetAt(static_cast<int>(m_pendingLinkCounter++), pair);
        m_linkPending = false;
        return;
    }
    if (m_lastObject == nullptr || m_linkText.IsEmpty())
        return;
    const CAtlString link(Utf8(m_linkText));
    // Only files this run unpacked from the package become attachments or
    // sounds; any other text stays a plain link.
    if (m_linkFiles.count(std::string(m_linkText.GetString())) == 0) {
        PutLink(m_lastObject, link);
        return;
    }
    const COrvelFilePath file(link);
    // A sound is set on the object as a property of its own and gets no link or attachment.
    if (EndsWith(m_linkText, ".mp3")) {
        ITempFileManager* files = m_document->GetTempFileManager();
        CAtlString token;
        if (files && SUCCEEDED(files->CopyFileToWorkingSet(file, file.GetBaseFileName(), token))) {
            m_lastObject->PutProperty(CStringProp(PROPID_SOUND, token));
            m_lastObject->PutProperty(CLongProp(PROPID_SOUNDLAUNCH, 0));
        }
        return;
    }
    const boost::shared_ptr<IAttachmentsController> attachments = m_document->GetAttachmentsController();
    const tagATTACHMENT_ID id = attachments ? attachments->AddThisPath(file, true) : tagATTACHMENT_ID();
    boost::shared_ptr<IPublicAttachmentInfo> info;
    const boost::shared_ptr<IAttachmentsModel> model = m_document->GetAttachmentsModel();
    if (id.IsEmpty() || !model || FAILED(model->GetAttachmentInfo(id, &info)) || !info) {
        PutLink(m_lastObject, link);
        return;
    }
    // The link is built from the name under which the attachment is stored, as the document
    // reports it, not from the temporary file's name.
    const COrvelFilePath stored(info->GetRawFilePath());
    PutLink(m_lastObject, CAtlString(L"file://attachments/") + stored.GetFileName());
}

void CParseIWBFile::PutLink(IAnnotation4Base* object, const CAtlString& link)
{
    object->PutProperty(CStringProp(PROPID_LINK, link));
    object->PutProperty(CLongProp(PROPID_LINKLAUNCH, 0));
}

// Applies a record to an object read earlier; a record whose ref is unknown, perhaps because the
// object was left out, has no effect. The current page is moved to the object's page and stays
// there, which is what CreateGroup and NoteLeftOut rely on for records at the end of the file.
void CParseIWBFile::ApplyElementExtras(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    const CAtlStringA* ref = FirstAttribute(names, values, "ref");
    AnnotationPageMap holder;
    if (ref == nullptr || !m_objects.Lookup(*ref, holder) || holder.object == nullptr)
        return;
    IAnnotation4Base* object = holder.object;
    m_documentParent.SetCurrentPage(holder.page);
    if (m_inGroup) {
        CLongProp id(PROPID_ANNOTATIONID);
        if (SUCCEEDED(object->GetProperty(&id)))
            m_groupMembers.Add(static_cast<ANNOTATION_ID>(id.m_value));
    }
    // The background is only noted in the loop and made after it, since background and
    // background-posture may come in either order.
    bool background = false;
    int placement = AsPlaced;
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& name = names[i];
        const CAtlStringA& value = values[i];
        if (Is(name, "flip")) {
            if (Is(value, "horizontal") || Is(value, "both"))
                object->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true));
            if (Is(value, "vertical") || Is(value, "both"))
                object->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, true));
        } else if (Is(name, "replicate")) {
            object->PutProperty(CBoolProp(PROPID_CLONER, true));
        } else if (Is(name, "locked")) {
            object->PutProperty(CLongProp(PROPID_LOCKFLAGS, Is(value, "true") ? 30 : 0));
        } else if (Is(name, "highlight")) {
            object->PutProperty(CLongProp(PROPID_TRANSPARENCY, Is(value, "true") ? 127 : 255));
        } else if (Is(name, "stroke-lineshape-start") || Is(name, "stroke-lineshape-end")) {
            // Given a value first, because ParseLineCapInfo leaves it alone for a name it does not
            // know.
            eSDLineCap cap = static_cast<eSDLineCap>(0);
            ParseLineCapInfo(value, cap);
            object->PutProperty(
                CLineCapProp(Is(name, "stroke-lineshape-start") ? PROPID_LINESTARTTYPE : PROPID_LINEENDTYPE, cap));
        } else if (Is(name, "revealer")) {
            if (Is(value, "true") && object->GetAnnotationType() == ANNOTATION_SHAPE) {
                object->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"Fly Out")));
                object->PutProperty(CStringProp(PROPID_ANIMATIONPATH, CAtlString(L"Left")));
                object->PutProperty(CLongProp(PROPID_ANIMATIONREPEATS, 0));
                object->PutProperty(CLongProp(PROPID_ANIMATIONSPEED, 1));
                object->PutProperty(CLongProp(PROPID_ANIMATIONOCCURS, 0));
                object->PutProperty(CLongProp(PROPID_ANIMATIONOPTIONS, 0));
            }
        } else if (Is(name, "background")) {
            background = Is(value, "true");
        } else if (Is(name, "background-posture")) {
            if (Is(value, "scaled-to-fit"))
                placement = ScaledToFit;
            else if (Is(value, "stretched-to-fill"))
                placement = StretchedToFill;
            else if (Is(value, "repeated"))
                placement = Repeated;
        }
    }
    if (!background)
        return;
    const boost::shared_ptr<INotePageController> controller = CurrentPageController();
    if (!controller)
        return;
    // A picture becomes part of the page's template, while a shape only lends its fill colour to
    // the page.
    if (object->GetAnnotationType() == ANNOTATION_RASTERIMAGE) {
        CreateBackgroundImage(object, controller.get(), placement);
    } else if (object->GetAnnotationType() == ANNOTATION_SHAPE) {
        CLongProp fill(PROPID_FILLCOLOR);
        if (SUCCEEDED(object->GetProperty(&fill))) {
            const HRESULT set = controller->SetBackgroundColor(static_cast<ULONG>(fill.m_value));
            if (FAILED(set))
                NoteLeftOut("the background colour was left out", set);
        }
    }
    CLongProp id(PROPID_ANNOTATIONID);
    // What became background must not also stand among the page's objects. It stays in m_objects,
    // so a group record may still name it; CreateGroup then leaves it out because it is no longer
    // in the foreground.
    if (SUCCEEDED(object->GetProperty(&id)))
        controller->RemoveFromForeground(static_cast<ANNOTATION_ID>(id.m_value), POINTER_ID(-1));
}

// Reads the page's present template information, changes only its pattern fields and loads it
// back, so the rest is carried over. The caller must have made the object's page the current one.
void CParseIWBFile::CreateBackgroundImage(IAnnotation4Base* object, INotePageController* controller, int placement)
{
    const boost::shared_ptr<IPageListModel> pages = m_document->GetPageListModel();
    const boost::shared_ptr<INotePageModel> model =
        pages ? pages->GetPageModel(m_documentParent.GetCurrentPage()) : boost::shared_ptr<INotePageModel>();
    boost::shared_ptr<CTemplateInfo> form;
    if (!model || FAILED(model->GetTemplateInfoFromPage(&form)) || !form)
        return;
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    const double width = static_cast<int>(right - left);
    const double height = static_cast<int>(bottom - top);
    const double pageHeight = model->GetPageHeight();
    switch (placement) {
    case ScaledToFit:
        if (width <= 0 || height <= 0)
            return;
        // The side that reaches the page's edge first sets the size; the other is centred. On a
        // page 600 high, a picture of 200 by 300 has 4 > 2, so it becomes 600 high and 400 wide
        // with x = 200. One of 400 by 200 has 2 > 3 false, so it becomes 800 wide and 400 high
        // with y = 100. The test for sizes of zero or less keeps these divisions valid.
        if (800 / width > pageHeight / height) {
            const double newWidth = width * pageHeight / height;
            const double x = (800 - newWidth) * 0.5;
            object->put_RawPosition(static_cast<float>(x), 0, static_cast<float>(x + newWidth),
                                    static_cast<float>(pageHeight), true);
        } else {
            const double newHeight = height * 800 / width;
            const double y = (pageHeight - newHeight) * 0.5;
            object->put_RawPosition(0, static_cast<float>(y), 800, static_cast<float>(y + newHeight), true);
        }
        form->m_pProtectedNonRepeatingPattern = object;
        break;
    case StretchedToFill:
        object->put_RawPosition(0, 0, 800, static_cast<float>(pageHeight), true);
        form->m_pProtectedNonRepeatingPattern = object;
        break;
    case Repeated:
        form->m_pProtectedRepeatingPattern = object;
        form->m_pProtectedNonRepeatingPattern = object;
        break;
    case AsPlaced:
        form->m_pProtectedNonRepeatingPattern = object;
        break;
    default:
        break;
    }
    model->EmptyModel();
    controller->LoadPageFromTemplateInfo(form);
}

// Works on the page of the member read last, as each record moves the current page. A member
// standing on another page is not in this page's foreground and drops out with the rest.
void CParseIWBFile::CreateGroup()
{
    const boost::shared_ptr<INotePageController> controller = CurrentPageController();
    if (!controller || m_groupMembers.GetCount() == 0)
        return;
    // A record takes only objects that stand on the page: one an earlier
    // record grouped, or one made background, would be held twice or come
    // back onto the page.
    const boost::shared_ptr<IPageListModel> pages = m_document->GetPageListModel();
    const boost::shared_ptr<INotePageModel> model =
        pages ? pages->GetPageModel(m_documentParent.GetCurrentPage()) : boost::shared_ptr<INotePageModel>();
    CAtlArray<ANNOTATION_ID> members;
    for (size_t i = 0; model && i < m_groupMembers.GetCount(); ++i)
        if (model->IsInForegroundList(m_groupMembers[i]))
            members.Add(m_groupMembers[i]);
    CAtlArray<ANNOTATION_ID> notGrouped;
    ANNOTATION_ID group = -1;
    // A group holds what its members held: only a page that takes no change
    // refuses it, and the members stay on the page ungrouped.
    const HRESULT grouped = controller->DoGroup(members, notGrouped, POINTER_ID(-1), group);
    // E_INVALIDARG is passed over without a note; any other failure is told to the teacher.
    if (FAILED(grouped) && grouped != E_INVALIDARG)
        NoteLeftOut("a group of " + std::to_string(m_groupMembers.GetCount()) + " objects stays ungrouped", grouped);
}

// Builds one line of page, what and why. With page index 1, a group of 3 and a failure that has no
// text of its own, it reads "page 2: a group of 3 objects stays ungrouped: the page refused it".
void CParseIWBFile::NoteLeftOut(const std::string& what, HRESULT why)
{
    // A page without room for this may well take less: what is true is the
    // limit it would pass.
    const std::string reason =
        why == IAnnotationChangeListener::kRefusedByPage
            ? "it does not fit on the page: a page holds at most " +
                  std::to_string(PageShapeLimits().mostPointsPerPage) +
                  " points of pen strokes, and it would take this one past them"
        : why == IAnnotationChangeListener::kStrokeTooLong
            ? "it has a pen stroke of more than " + std::to_string(PageShapeLimits().mostPointsPerStroke) +
                  " points, more than one stroke can hold"
        : why == INotePageModel::kKeptAsStored ? "the page takes no change"
                                               : "the page refused it";
    // The page the object was meant for, counted as the lesson shows its
    // pages: objects before the first page element land on the first page,
    // and a record at the end of the file names objects of any page.
    const boost::shared_ptr<IPageListModel> pages = m_document ? m_document->GetPageListModel() : nullptr;
    const unsigned index = pages ? pages->GetPageDisplayIndex(m_documentParent.GetCurrentPage()) : 0xFFFFFFFFu;
    // Indexes count from 0 and the lesson's pages from 1. Without a known index the number of page
    // elements read so far is used, and at least 1, for objects that come before the first of
    // them.
    const unsigned page = index != 0xFFFFFFFFu ? index + 1 : static_cast<unsigned>(std::max(m_pageCount, 1));
    m_leftOut.push_back("page " + std::to_string(page) + ": " + what + ": " + reason);
}

// Null when the document or its page list is missing, so callers test the result before using it.
boost::shared_ptr<INotePageController> CParseIWBFile::CurrentPageController()
{
    if (!m_document)
        return boost::shared_ptr<INotePageController>();
    const boost::shared_ptr<IPageListController> list = m_document->GetPageListController();
    if (!list)
        return boost::shared_ptr<INotePageController>();
    return list->GetPageController(m_documentParent.GetCurrentPage());
}

// Returns 0 on success and 1 otherwise. The object is entered under its id, and made the last
// object, only after the page accepted it: one that was left out cannot be reached by a record, a
// group or a link. If an id is used twice, later references reach the second object.
int CParseIWBFile::addAnnotationToMasterList(CComPtr<IAnnotation4Base>& object, const CAtlStringA& id)
{
    if (object == nullptr)
        return 1;
    const boost::shared_ptr<INotePageController> controller = CurrentPageController();
    if (!controller)
        return 1;
    const ANNOTATION_ID entered = controller->AddToMasterList(object, true);
    // Put in at the tool boundary, it stands at the front already: a move
    // to the front would only tell the page's whole order again, once per
    // object, which costs the square of a page's objects.
    const HRESULT added = controller->AddToForeground(entered, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1));
    if (FAILED(added)) {
        NoteLeftOut(Described(object) + " was left out", added);
        return 1;
    }
    AnnotationPageMap holder;
    holder.object = object;
    holder.page = m_documentParent.GetCurrentPage();
    m_objects.SetAt(id, holder);
    m_lastObject = object;
    return 0;
}

// Looks in the cache first, then in the package, and last beside the source, and writes what it
// found to target. An empty file still counts as found. False means either that nothing was found
// or that target could not be written in full.
bool CParseIWBFile::ReadFile(const CAtlString& entryName, const COrvelFilePath& target)
{
    QByteArray data;
    const QString key(entryName);
    const auto known = m_entries.constFind(key);
    bool found = known != m_entries.constEnd();
    if (found) {
        data = known.value();
    } else {
        BYTE* zipped = nullptr;
        DWORD size = 0;
        if (CZipHelper::UnzipToMemory(m_source, entryName, zipped, size)) {
            data = QByteArray(reinterpret_cast<const char*>(zipped), static_cast<int>(size));
            found = true;
        }
        // Outside the test, so the buffer is released whether or not unzipping succeeded; free
        // accepts null. The bytes were copied into data before this.
        free(zipped);
        // Kept within a bound, so that a package of large films is not
        // held in memory whole.
        if (found && m_entryBytes + data.size() <= kEntryCacheBytes) {
            m_entries.insert(key, data);
            m_entryBytes += data.size();
        }
    }
    // A package brings its files; what lies beside it is the user's own.
    const QString onDisk = found || m_sourceIsPackage ? QString() : FileBesideSource(QString(entryName));
    if (!onDisk.isEmpty()) {
        // Read as a plain file only, without blocking: what the path names
        // may have changed since it was checked.
        std::string bytes;
        if (CFileManipulator::ReadRegularFile(std::string(QFile::encodeName(onDisk).constData()), bytes)) {
            data = QByteArray(bytes.data(), static_cast<int>(bytes.size()));
            found = true;
        }
    }
    if (!found)
        return false;
    QFile out(QString(target.GetFilePathString()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return out.write(data) == data.size();
}

// Returns the resolved path of a file in the source's folder or below it, or an empty text if the
// name is refused or leads nowhere. The name is checked first as written, then again after links
// are followed, because a harmless name may be a link to another place.
QString CParseIWBFile::FileBesideSource(const QString& entry) const
{
    if (!StaysInside(entry) || HasHiddenPart(entry))
        return QString();
    // A source named relative to the working folder has its folder there.
    const QString folder =
        QFileInfo(QFileInfo(QString(m_source.GetFilePathString())).absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QString();
    // Links are followed to where they lead, which must still be a plain
    // file inside the folder and under no hidden name.
    const QString real = QFileInfo(folder + QLatin1Char('/') + entry).canonicalFilePath();
    // The closing slash matters: without it, folder "/home/a" would also accept "/home/ab/x.png".
    // A root folder already ends in one.
    const QString inside = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // Only the part below the folder is tested for hidden names, so a lesson that itself lies
    // under a hidden folder can still use its neighbours.
    if (real.isEmpty() || !real.startsWith(inside) || HasHiddenPart(real.mid(inside.size())))
        return QString();
    return QFileInfo(real).isFile() ? real : QString();
}

// Returns an object only if the file gave exactly one; otherwise null. The caller owns one
// reference and must release it.
IAnnotation4Base* CParseIWBFile::GetAnnotationFromFile(const COrvelFilePath& file)
{
    ITempFileManager* files = m_document ? m_document->GetTempFileManager() : nullptr;
    if (files == nullptr)
        return nullptr;
    COrvelFilePathArray list;
    list.Add(file);
    CAnnotationArray made;
    if (FAILED(files->CreateAnnotationsOnFiles(list, made)) || made.GetCount() != 1 || made[0] == nullptr)
        return nullptr;
    IAnnotation4Base* object = made[0];
    // Taken before the array goes out of scope, so that the returned object does not depend on the
    // array's own reference.
    object->AddRef();
    return object;
}
