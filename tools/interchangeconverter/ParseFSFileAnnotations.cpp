// The page objects of the exporter: each kind writer turns one object into
// package elements, collects the files they name and adds the records kept
// outside the pages; what no writer takes becomes a rendered picture.
#include "ParseFSFile.h"

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AnnotationTypes.h"
#include "FoliosetDocument.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Table.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"
#include "TextSpans.h"
#include "XMLHelper.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "genguid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::string Utf8(const CAtlString& text)
{
    return QString(text).toUtf8().toStdString();
}

// Two decimals, so 3.14159 becomes "3.14". WriteFileElement reads an empty string as "no opacity
// given", and this function cannot return one for a number, so the two cases stay apart.
CAtlStringA Format2(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return CAtlStringA(text);
}

bool StartsWith(const CAtlString& text, const wchar_t* prefix)
{
    return QString(text).startsWith(QString::fromWCharArray(prefix), Qt::CaseSensitive);
}

// A property that cannot be read and one that is empty both come back as an empty string. The link
// code relies on this: it tests IsEmpty() and needs no separate error path.
CAtlString StringProperty(IAnnotation4Base* object, PROPERTYID id)
{
    CStringProp property(id);
    return SUCCEEDED(object->GetProperty(&property)) ? property.m_value : CAtlString();
}

// A null element gives "", which equals none of the names the callers compare with, so they can
// test the name without checking the pointer first.
CAtlStringA ElementName(const TiXmlElement* element)
{
    return CAtlStringA(element && element->Value() ? element->Value() : "");
}

// The page's display order: its first, last, next and previous pages.
PAGE_ID PageAt(const boost::shared_ptr<IGroupModel>& all, unsigned index)
{
    // Without a page list the result is a default PAGE_ID, so LinkHref can ask for a target before
    // knowing whether the list exists.
    return all ? all->GetIDFromIndex(index) : PAGE_ID();
}

// Writes the pairs in the order given and stops at the first failure, returning that error. Empty
// values are written too, unlike in FindAttributeAndWriteToXML, which skips them. The element must
// already be started on the writer.
HRESULT WriteAttributes(IORVELXMLWriter* writer,
                        std::initializer_list<std::pair<const char*, CAtlStringA>> attributes)
{
    HRESULT result = S_OK;
    for (const auto& attribute : attributes)
        if (FAILED(result = writer->WriteTextAttribute(attribute.first, attribute.second.GetString())))
            return result;
    return result;
}

// A "d" made only of moves, lines and closes, written as polygon points.
bool IsStraightPath(const char* d)
{
    // The letters listed are the arc, horizontal, vertical and curve commands of SVG paths, in
    // both cases. One of them is enough to refuse the path, since polygon points cannot express
    // it. A missing or empty "d" is refused as well.
    if (d == nullptr || *d == '\0' || std::strpbrk(d, "AaHhVvCcSsQqTt"))
        return false;
    // The closing command is required because a polygon always joins its last point to its first:
    // an open path written as one would gain an edge it never had.
    return std::strpbrk(d, "Mm") && std::strpbrk(d, "Ll") && std::strpbrk(d, "Zz");
}

// Drops the command letters and turns the spaces between numbers alternately into a comma and a
// space. "M10 20 L30 40 Z" becomes "10,20 30,40 " with a trailing space. This needs single spaces
// as separators and each letter directly in front of its number; call it after IsStraightPath has
// accepted the path.
std::string PathToPoints(const char* d)
{
    std::string points;
    // True while the next space stands between an x and its y, false while it stands between two
    // points.
    bool comma = true;
    for (const char* p = d; *p; ++p) {
        if (std::strchr("MmLlZz", *p))
            continue;
        if (*p == ' ') {
            points += comma ? ',' : ' ';
            comma = !comma;
        } else {
            points += *p;
        }
    }
    return points;
}

} // namespace

// Returns null when there is no document or no page list; callers have to test the result.
boost::shared_ptr<INotePageModel> ParseFSFile::PageModel(const PAGE_ID& page) const
{
    const boost::shared_ptr<IPageListModel> list = m_document ? m_document->GetPageListModel()
                                                              : boost::shared_ptr<IPageListModel>();
    return list ? list->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
}

// Builds the key that identifies an object on its page: its GUID, foreground index, position and
// page, joined without separators. With GUID "G", index 3, position (10.5, 20) and page "P" the
// key is "G310.50000020.000000P". Moving or reordering the object changes the key, so neither may
// happen between two requests for the same object during an export.
CAtlStringA ParseFSFile::CreateUniqueNewId(const PAGE_ID& page, IAnnotation4Base* object)
{
    const boost::shared_ptr<INotePageModel> model = PageModel(page);
    // Without a page model the index becomes 4294967295. The key can still be built, and the GUID,
    // position and page have to tell the objects apart.
    const unsigned index = model ? static_cast<unsigned>(model->GetForegroundAnnotationIndex(object)) : 0xFFFFFFFFu;
    RectF bounds;
    object->get_RawPosition(&bounds);
    const QString key = QString("%1%2%3%4%5")
                            .arg(QString(StringProperty(object, PROPID_GUID)))
                            .arg(index)
                            .arg(static_cast<double>(bounds.X), 0, 'f', 6)
                            .arg(static_cast<double>(bounds.Y), 0, 'f', 6)
                            .arg(QString(page));
    return CAtlStringA(key.toUtf8().constData());
}

// The id under which the object's element, its record and its group refer to it. DispatchMembers
// asks for a member's id before the member is written and the member's writer asks again later, so
// the same key has to lead to the same id both times.
CAtlStringA ParseFSFile::ExportedId(const PAGE_ID& page, IAnnotation4Base* object)
{
    return GetGuidWithUniqueId(CreateUniqueNewId(page, object));
}

// An object without any special property gets no record, so callers can pass their pairs on
// without checking them.
void ParseFSFile::AddElementRecord(const CAtlStringA& ref, const Pairs& pairs)
{
    if (!pairs.empty())
        m_elementRecords.push_back({ref, pairs});
}

// Offers the object to the kind writers in turn and returns 1 as soon as one takes it. Returns 0
// for null, with nothing written, and also after falling back to a rendered picture, so 0 does not
// mean that the object is absent from the page. Groups, response objects and tables call back into
// this method for their contents.
int ParseFSFile::ProcessAnnotations(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    if (object == nullptr)
        return 0;
    typedef int (ParseFSFile::*Writer)(IAnnotation4Base*, IORVELXMLWriter*, const PAGE_ID&);
    // The order matters where an object fits two kinds: a collection that is also a question is
    // taken by ProcessGroupObjects and gets a group record. A writer added here must return 0
    // before it writes anything, or the next writer would add a second element for the same
    // object.
    static const Writer writers[] = {&ParseFSFile::ProcessInk,           &ParseFSFile::ProcessShapes,
                                     &ParseFSFile::ProcessImages,        &ParseFSFile::ProcessGroupObjects,
                                     &ParseFSFile::ProcessFlashObjs,     &ParseFSFile::ProcessVideos,
                                     &ParseFSFile::ProcessText,          &ParseFSFile::ProcessTables,
                                     &ParseFSFile::ProcessResponseTypes};
    for (Writer kind : writers)
        if ((this->*kind)(object, writer, page))
            return 1;
    ProcessUnsupportedType(object, writer, page);
    return 0;
}

// The object's own XML, read back as a tree. Written into memory: a file per
// object made the export spend most of its time on file creation.
boost::shared_ptr<TiXmlDocument> ParseFSFile::GenerateXMLElementForAnnotation(IAnnotation4Base* object)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter* raw = nullptr;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw)) || raw == nullptr)
        return boost::shared_ptr<TiXmlDocument>();
    // Attach takes over the reference that the factory handed out without adding another, so the
    // writer is released on each way out from here.
    writer.Attach(raw);
    const HRESULT saved = object->SaveToXML(XSAVE_NORMAL, writer, 0);
    // The writer is closed before its output is read, so the text taken is that of a finished
    // document. It is closed even when saving failed; both results are judged together below.
    const HRESULT closed = writer->Close();
    const CAtlStringA text = writer->get_output();
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    const bool read = SUCCEEDED(saved) && SUCCEEDED(closed) &&
                      SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text));
    // Callers get either null or a document with a root element. The elements belong to the
    // document, so a caller must keep the returned pointer for as long as it uses an element from
    // it.
    if (!read || document->FirstChildElement() == nullptr)
        return boost::shared_ptr<TiXmlDocument>();
    return document;
}

// Carries one native attribute over to the package. Arrowheads and the highlighter mark are kept
// outside the page and go to pairs; opacity and "d" are written under other names; the rest is
// copied unchanged. A missing or empty attribute writes nothing, so callers may list names that
// the element lacks. The package element must be started, with no contents yet.
CAtlStringA ParseFSFile::FindAttributeAndWriteToXML(const TiXmlElement* element, const char* name,
                                                    IORVELXMLWriter* writer, Pairs& pairs)
{
    const char* raw = element ? element->Attribute(name) : nullptr;
    const CAtlStringA value(raw ? raw : "");
    if (value.IsEmpty())
        return value;
    // The first letter is left out of the searches below so that both "Arrow" and "arrow" match,
    // and likewise "Circle" and "circle". A marker of any other shape leaves no record.
    const std::string text(value.GetString());
    const bool end = std::strcmp(name, "marker-end") == 0;
    if (end || std::strcmp(name, "marker-start") == 0) {
        const char* shape = text.find("rrow") != std::string::npos    ? "arrow"
                            : text.find("ircle") != std::string::npos ? "circle"
                                                                      : nullptr;
        if (shape)
            pairs.emplace_back(end ? "stroke-lineshape-end" : "stroke-lineshape-start", shape);
    } else if (std::strcmp(name, "hilighter") == 0 && text == "1") {
        pairs.emplace_back("highlight", "true");
    } else if (std::strcmp(name, "opacity") == 0) {
        // The single native opacity covers stroke and fill, which are separate attributes in the
        // package. Lines and polylines get the stroke value alone, having no area to fill. An
        // opacity of 0.5 on a rect gives both attributes the value 0.5.
        const CAtlStringA element_name = ElementName(element);
        writer->WriteTextAttribute("stroke-opacity", value.GetString());
        if (element_name != "line" && element_name != "polyline")
            writer->WriteTextAttribute("fill-opacity", value.GetString());
    } else if (std::strcmp(name, "d") == 0) {
        writer->WriteTextAttribute("points", PathToPoints(value.GetString()).c_str());
    } else {
        writer->WriteTextAttribute(name, value.GetString());
    }
    return value;
}

// Rotation about the object's own centre, all numbers rounded to whole ones: 45 degrees about
// (100.4, 50.6) gives "translate(0,0) rotate(45,100,51)". The angle is read at the time of the
// call, so call this before changing the object's rotation.
CAtlStringA ParseFSFile::GetTransformString(IAnnotation4Base* object)
{
    const PointF centre = object->GetAnnotationRotationPoint();
    char text[128];
    std::snprintf(text, sizeof text, "translate(0,0) rotate(%.0f,%.0f,%.0f)",
                  static_cast<double>(object->get_Rotation()), static_cast<double>(centre.X),
                  static_cast<double>(centre.Y));
    return CAtlStringA(text);
}

// Bits 1 to 5 of the flags count as locked and the others are ignored: a value of 1 adds nothing,
// while 2 or 3 adds the pair. An unreadable property counts as not locked.
void ParseFSFile::WriteAnnotationLockAttribute(IAnnotation4Base* object, Pairs& pairs)
{
    CLongProp lock(PROPID_LOCKFLAGS);
    if (SUCCEEDED(object->GetProperty(&lock)) && (lock.m_value & 0x3E) != 0)
        pairs.emplace_back("locked", "true");
}

void ParseFSFile::WriteAnnotationClonerAttribute(IAnnotation4Base* object, Pairs& pairs)
{
    CBoolProp cloner(PROPID_CLONER);
    if (SUCCEEDED(object->GetProperty(&cloner)) && cloner.m_value)
        pairs.emplace_back("replicate", "true");
}

// Both directions have to be readable before anything is recorded; if one read fails, no flip is
// stated at all. The case with both set is tested first, since either of the single tests would
// otherwise take it.
void ParseFSFile::WriteAnnotationFlipAttribute(IAnnotation4Base* object, Pairs& pairs)
{
    CBoolProp horizontal(PROPID_FLIPHORIZONTAL);
    CBoolProp vertical(PROPID_FLIPVERTICAL);
    if (FAILED(object->GetProperty(&horizontal)) || FAILED(object->GetProperty(&vertical)))
        return;
    if (horizontal.m_value && vertical.m_value)
        pairs.emplace_back("flip", "both");
    else if (horizontal.m_value)
        pairs.emplace_back("flip", "horizontal");
    else if (vertical.m_value)
        pairs.emplace_back("flip", "vertical");
}

// Turns a native link into an href by its prefix: web addresses stay as they are, page links
// become "#" and a page id, attachments point into the package, and other files become a plain
// path. Sets external for web addresses and for files outside the package. An unknown kind gives
// an empty href.
CAtlStringA ParseFSFile::LinkHref(IAnnotation4Base* object, const CAtlString& link, const PAGE_ID& page,
                                  bool& external)
{
    external = false;
    const QString text(link);
    if (StartsWith(link, L"http://") || StartsWith(link, L"https://") || StartsWith(link, L"ftp://")) {
        external = true;
        return CAtlStringA(text.toUtf8().constData());
    }
    if (StartsWith(link, L"page://"))
        return CAtlStringA(("#" + text.mid(7)).toUtf8().constData());

    const boost::shared_ptr<IGroupListModel> groups = m_document->GetGroupListModel();
    const boost::shared_ptr<IGroupModel> all = groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>();
    const unsigned count = all ? all->GetNumberOfPages() : 0;
    // The value -1 stands for a page without a place in the display order; the previousPage branch
    // tests for it before counting down.
    const unsigned here = all ? all->GetDisplayIndex(page) : static_cast<unsigned>(-1);
    // The relative links are resolved to a fixed page at export time. At the ends they stay on the
    // page itself: with 5 pages, nextPage on index 4 fails the test 5 < 5 and yields the current
    // page, and previousPage on index 0 does the same.
    PAGE_ID target;
    bool pageLink = true;
    if (StartsWith(link, L"firstPage"))
        target = PageAt(all, 0);
    else if (StartsWith(link, L"lastPage"))
        target = PageAt(all, count ? count - 1 : 0);
    else if (StartsWith(link, L"nextPage"))
        target = here + 1 < count ? PageAt(all, here + 1) : page;
    else if (StartsWith(link, L"previousPage"))
        target = here != static_cast<unsigned>(-1) && here > 0 ? PageAt(all, here - 1) : page;
    else
        pageLink = false;
    if (pageLink)
        return CAtlStringA(("#" + Utf8(target)).c_str());

    if (StartsWith(link, L"file://attachments/")) {
        const CAtlString file = StringProperty(object, PROPID_LINKPATH);
        if (!file.IsEmpty())
            return CollectMediaFile(Additional, COrvelFilePath(file));
        return CAtlStringA(("additional" + text.mid(18)).toUtf8().constData());
    }
    // The file stays where it is: its path is written with the scheme removed, and nothing is
    // copied into the package.
    if (StartsWith(link, L"file://")) {
        external = true;
        QString file(StringProperty(object, PROPID_LINKPATH));
        file.replace("file://", "");
        return CAtlStringA(file.toUtf8().constData());
    }
    return CAtlStringA();
}

// Opens the anchor around an object that has a sound or a link and returns how many anchors were
// opened, 0 or 1. Pass that number to WriteEndLinkElement after the object's element has been
// closed, so that the nesting comes out right. Call it before starting the object's element.
int ParseFSFile::WriteBeginLinkElement(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    const CAtlStringA id(QString(GenUUID::NewId(CAtlString(L"link."))).toUtf8().constData());
    const CAtlString sound = StringProperty(object, PROPID_SOUNDPATH);
    if (!sound.IsEmpty()) {
        // The sound wins: the object's own link is not written.
        const CAtlStringA href = CollectMediaFile(Audio, COrvelFilePath(sound));
        writer->startElement("svg:a");
        WriteAttributes(writer, {{"xlink:href", href}, {"id", id}});
        return 1;
    }
    const CAtlString link = StringProperty(object, PROPID_LINK);
    if (link.IsEmpty())
        return 0;
    bool external = false;
    const CAtlStringA href = LinkHref(object, link, page, external);
    writer->startElement("svg:a");
    WriteAttributes(writer, {{"xlink:href", href}, {"id", id}});
    // The record refers to the anchor's own id, not to the id of the object inside it.
    if (external)
        m_linkRecords.push_back({id, {{"file", "external"}}});
    return 1;
}

void ParseFSFile::WriteEndLinkElement(int count, IORVELXMLWriter* writer)
{
    for (int i = 0; i < count; ++i)
        writer->endElement("svg:a");
}

COrvelDirectoryPath ParseFSFile::WorkingDirectory() const
{
    return m_document ? m_document->GetWorkingDirectory() : COrvelDirectoryPath();
}

// Collects the referenced file and returns its name inside the package. When the file is missing
// or lies elsewhere, nothing is collected, but a reference made of the folder name and the bare
// file name is still returned, so the element keeps an href.
CAtlStringA ParseFSFile::ReferenceToWorkingFile(MediaFolder folder, const CAtlStringA& reference)
{
    const QString working = QDir::cleanPath(QString(WorkingDirectory().GetDirectoryPathString()));
    const QFileInfo file(QDir(working).filePath(QString::fromUtf8(reference.GetString())));
    // The reference comes from the lesson file: only a file that really lies
    // in the working folder goes into the package, never one it points out to.
    const QString real = file.canonicalFilePath();
    // Both paths are canonical, with links and ".." resolved, so the comparison sees where the
    // file really is. The slash added to the root keeps a neighbour out: with root "/tmp/work",
    // "/tmp/work2/a.png" does not match. An empty root is refused, because the prefix would then
    // be "/" alone and match any absolute Unix path.
    const QString root = QFileInfo(working).canonicalFilePath();
    if (file.isFile() && !root.isEmpty() && real.startsWith(root + "/"))
        return CollectMediaFile(folder, COrvelFilePath(CAtlString(real)));
    return CAtlStringA(QString("%1/%2").arg(MediaFolderName(folder), file.fileName()).toUtf8().constData());
}

// Pen and highlighter strokes become polylines built from the native XML. A fancy pen is drawn as
// a picture at once and counts as handled even if drawing fails. A stroke whose native form is no
// polyline returns 0 before anything is written and so reaches the picture fallback.
int ParseFSFile::ProcessInk(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (type == ANNOTATION_FANCYPEN) {
        CreateImageElement(object, writer, page);
        return 1;
    }
    if (type != ANNOTATION_PEN && type != ANNOTATION_HILIGHTER)
        return 0;
    const boost::shared_ptr<TiXmlDocument> native = GenerateXMLElementForAnnotation(object);
    const TiXmlElement* element = native ? native->FirstChildElement() : nullptr;
    if (ElementName(element) != "polyline")
        return 0;
    const CAtlStringA id = ExportedId(page, object);
    Pairs pairs;
    const int links = WriteBeginLinkElement(object, writer, page);
    writer->startElement("svg:polyline");
    WriteAnnotationLockAttribute(object, pairs);
    WriteAnnotationClonerAttribute(object, pairs);
    WriteAnnotationFlipAttribute(object, pairs);
    for (const char* name : {"points", "stroke", "stroke-width", "marker-end", "marker-start", "hilighter", "opacity",
                             "stroke-linecap", "stroke-dasharray"})
        FindAttributeAndWriteToXML(element, name, writer, pairs);
    // An SVG reader fills a polyline black unless told otherwise: a stroke
    // is a line.
    WriteAttributes(writer, {{"fill", "none"}, {"transform", GetTransformString(object)}, {"id", id}});
    writer->endElement("svg:polyline");
    WriteEndLinkElement(links, writer);
    AddElementRecord(id, pairs);
    return 1;
}

// Looks up the native element name in a table that gives the package element, its geometry
// attributes and whether a flip is recorded. A name that is not in the table returns 0 and leads
// to the rendered picture.
int ParseFSFile::ProcessShapes(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (type != ANNOTATION_SHAPE && type != ANNOTATION_STRAIGHTLINE)
        return 0;
    const boost::shared_ptr<TiXmlDocument> native = GenerateXMLElementForAnnotation(object);
    const TiXmlElement* element = native ? native->FirstChildElement() : nullptr;
    const CAtlStringA name = ElementName(element);
    struct Form
    {
        const char* native;
        const char* written;
        // Geometry attributes to copy besides the common style ones. Names that a native element
        // lacks are skipped, which is why ellipse and circle can share one list.
        std::initializer_list<const char*> further;
        bool flip;
    };
    static const Form forms[] = {
        {"ellipse", "svg:ellipse", {"r", "cx", "cy", "rx", "ry"}, false},
        {"circle", "svg:circle", {"r", "cx", "cy", "rx", "ry"}, false},
        {"line", "svg:line", {"x1", "y1", "x2", "y2", "marker-end", "marker-start"}, false},
        {"polygon", "svg:polygon", {"points"}, true},
        {"rect", "svg:rect", {"x", "y", "width", "height"}, false},
        {"path", "svg:polygon", {"d"}, true},
    };
    const Form* form = nullptr;
    for (const Form& candidate : forms)
        if (name == candidate.native)
            form = &candidate;
    if (form == nullptr)
        return 0;
    // Needs the form lookup first: a name found in the table proves that element is not null.
    // Curved paths and paths without a "d" are drawn as a picture, because the package element for
    // a path is a polygon.
    if (name == "path" && !IsStraightPath(element->Attribute("d"))) {
        CreateImageElement(object, writer, page);
        return 1;
    }
    const CAtlStringA id = ExportedId(page, object);
    Pairs pairs;
    WriteAnnotationLockAttribute(object, pairs);
    WriteAnnotationClonerAttribute(object, pairs);
    if (form->flip)
        WriteAnnotationFlipAttribute(object, pairs);
    const int links = WriteBeginLinkElement(object, writer, page);
    writer->startElement(form->written);
    for (const char* attribute : {"stroke", "stroke-width", "stroke-linecap", "stroke-linejoin", "stroke-dasharray",
                                  "fill", "opacity"})
        FindAttributeAndWriteToXML(element, attribute, writer, pairs);
    for (const char* attribute : form->further)
        FindAttributeAndWriteToXML(element, attribute, writer, pairs);
    WriteAttributes(writer, {{"id", id}, {"transform", GetTransformString(object)}});
    writer->endElement(form->written);
    WriteEndLinkElement(links, writer);
    AddElementRecord(id, pairs);
    return 1;
}

// Needs a native "image" element to take the file reference from; without one the object goes to
// the picture fallback.
int ParseFSFile::ProcessImages(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    if (object->GetAnnotationType() != ANNOTATION_RASTERIMAGE)
        return 0;
    const boost::shared_ptr<TiXmlDocument> native = GenerateXMLElementForAnnotation(object);
    const TiXmlElement* element = native ? native->FirstChildElement() : nullptr;
    if (ElementName(element) != "image")
        return 0;
    Pairs pairs;
    WriteAnnotationLockAttribute(object, pairs);
    WriteAnnotationClonerAttribute(object, pairs);
    WriteAnnotationFlipAttribute(object, pairs);
    // A missing or unreadable opacity leaves the last argument empty and no attribute is written.
    // An opacity of 0 is different: it is written as "0.00".
    double opacity = 0;
    const bool hasOpacity = element->QueryDoubleAttribute("opacity", &opacity) == TIXML_SUCCESS;
    return WriteFileElement(object, writer, page, "svg:image", Images, element->Attribute("xlink:href"), false,
                            pairs, hasOpacity ? Format2(opacity) : CAtlStringA());
}

// Shared by pictures, 3D objects, Flash and videos: collects the file, then writes one element
// with position, reference, transform and id, wrapped in its link. The caller chooses the element
// name and folder and passes the finished pairs. It returns 1 even when the file could not be
// collected.
int ParseFSFile::WriteFileElement(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page,
                                  const char* elementName, MediaFolder folder, const char* href,
                                  bool referenceLast, const Pairs& pairs, const CAtlStringA& fillOpacity)
{
    const CAtlStringA id = ExportedId(page, object);
    RectF bounds;
    object->get_RawPosition(&bounds);
    const CAtlStringA reference = ReferenceToWorkingFile(folder, CAtlStringA(href ? href : ""));
    const int links = WriteBeginLinkElement(object, writer, page);
    writer->startElement(elementName);
    WriteAttributes(writer, {{"x", Format2(bounds.X)},
                             {"y", Format2(bounds.Y)},
                             {"width", Format2(bounds.Width)},
                             {"height", Format2(bounds.Height)}});
    // The flag only moves the reference within the element: images have it before the transform
    // and id, media elements after them.
    if (!referenceLast)
        writer->WriteTextAttribute("xlink:href", reference.GetString());
    if (!fillOpacity.IsEmpty())
        writer->WriteTextAttribute("fill-opacity", fillOpacity.GetString());
    WriteAttributes(writer, {{"transform", GetTransformString(object)}, {"id", id}});
    if (referenceLast)
        writer->WriteTextAttribute("xlink:href", reference.GetString());
    writer->endElement(elementName);
    WriteEndLinkElement(links, writer);
    AddElementRecord(id, pairs);
    return 1;
}

// Adds the leaves of a group to the list, going down into nested groups in order: a group of A,
// (B, C) and D adds A, B, C, D. The nested groups themselves are not added. The list is not
// cleared first, and the number returned is its whole length, including what was there before. An
// object that is no list adds nothing.
unsigned ParseFSFile::GetAllAnnotationInGroup(IAnnotation4Base* object, CAnnotationArray& list)
{
    CComPtr<IAnnotation4List> members;
    if (object && SUCCEEDED(object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&members.p))) &&
        members) {
        const unsigned count = members->GetCount();
        for (unsigned i = 0; i < count; ++i) {
            CComPtr<IAnnotation4Base> member = members->GetSubAnnotationByIndex(i);
            if (!member)
                continue;
            if (member->GetAnnotationType() == ANNOTATION_COLLECTION)
                GetAllAnnotationInGroup(member, list);
            else
                list.Add(member);
        }
    }
    return static_cast<unsigned>(list.GetCount());
}

// Writes the leaves of a container one by one through ProcessAnnotations. Returns 1 even for an
// empty container, so that no picture is drawn for it. Since nested groups are flattened, one
// record on the outermost group holds the ids of all leaves.
int ParseFSFile::DispatchMembers(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page,
                                 bool recordGroup)
{
    CAnnotationArray members;
    GetAllAnnotationInGroup(object, members);
    if (recordGroup) {
        CLongProp annotationId(PROPID_ANNOTATIONID);
        const boost::shared_ptr<INotePageModel> model = PageModel(page);
        // A group is recorded only when the page lists it in the foreground. Its members are
        // written in either case.
        if (model && SUCCEEDED(object->GetProperty(&annotationId)) &&
            model->IsInForegroundList(static_cast<ANNOTATION_ID>(annotationId.m_value))) {
            GroupElement group;
            // The ids must match those the members get when they are written below. They can
            // include a text without paragraphs, which writes no element; ProcessText notes such
            // ids in m_emptyTextIds.
            for (size_t i = 0; i < members.GetCount(); ++i)
                group.ids.push_back(ExportedId(page, members[i]));
            if (!group.ids.empty())
                m_groupRecords.push_back(group);
        }
    }
    for (size_t i = 0; i < members.GetCount(); ++i)
        ProcessAnnotations(members[i], writer, page);
    return 1;
}

// Exports a 3D object through the still image stored as a child of its native element. Without
// that child it returns 0 and the object is rendered instead.
int ParseFSFile::Process3DObject(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    const boost::shared_ptr<TiXmlDocument> native = GenerateXMLElementForAnnotation(object);
    const TiXmlElement* element = native ? native->FirstChildElement() : nullptr;
    const TiXmlElement* image = element ? element->FirstChildElement("image") : nullptr;
    if (image == nullptr)
        return 0;
    Pairs pairs;
    WriteAnnotationLockAttribute(object, pairs);
    WriteAnnotationClonerAttribute(object, pairs);
    return WriteFileElement(object, writer, page, "svg:image", Images, image->Attribute("xlink:href"), false, pairs,
                            CAtlStringA());
}

int ParseFSFile::ProcessGroupObjects(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    switch (object->GetAnnotationType()) {
    case ANNOTATION_COLLECTION:
        return DispatchMembers(object, writer, page, true);
    case ANNOTATION_3D:
        return Process3DObject(object, writer, page);
    default:
        return 0;
    }
}

// Flash and video objects differ only in the folder their file goes to; both become the same video
// element. With no readable native XML it returns 0 before writing.
int ParseFSFile::WriteMediaObject(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page,
                                  MediaFolder folder)
{
    const boost::shared_ptr<TiXmlDocument> native = GenerateXMLElementForAnnotation(object);
    const TiXmlElement* element = native ? native->FirstChildElement() : nullptr;
    if (element == nullptr)
        return 0;
    Pairs pairs;
    WriteAnnotationLockAttribute(object, pairs);
    WriteAnnotationClonerAttribute(object, pairs);
    return WriteFileElement(object, writer, page, "svg:video", folder, element->Attribute("xlink:href"), true, pairs,
                            CAtlStringA());
}

int ParseFSFile::ProcessFlashObjs(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (type != ANNOTATION_FLASH && type != ANNOTATION_FLASHPANEL)
        return 0;
    return WriteMediaObject(object, writer, page, Flash);
}

int ParseFSFile::ProcessVideos(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    if (object->GetAnnotationType() != ANNOTATION_VIDEO)
        return 0;
    return WriteMediaObject(object, writer, page, Videos);
}

// Writes the font as attributes of the element just started, so it has to run before any text or
// child element is added. Underline is the one property left out when it is off.
HRESULT ParseFSFile::WriteFontInfoToElement(const CFontInfo& font, IORVELXMLWriter* writer)
{
    if (font.m_bUnderline)
        writer->WriteTextAttribute("text-decoration", "underline");
    // A COLORREF holds red in its lowest byte, so the bytes are taken from the low end up:
    // 0x00FF8000 becomes "#0080ff". The two values excluded below are not split into bytes and
    // leave the fill at "none". The buffer holds exactly the hash sign, six digits and the
    // terminator.
    const COLORREF colour = font.GetFontColor();
    char fill[8] = "none";
    if (colour != 0xFFFFFFFEu && colour != 0xFFFFFFFFu)
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", static_cast<unsigned>(colour & 0xFF),
                      static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    return WriteAttributes(writer, {{"fill", CAtlStringA(fill)},
                                    {"font-weight", font.m_bBold ? "bold" : "normal"},
                                    {"font-stretch", "normal"},
                                    {"font-style", font.m_bItalic ? "italic" : "normal"},
                                    {"font-family", CAtlStringA(Utf8(font.m_strFace).c_str())},
                                    {"font-size", Format2(font.m_fSize)}});
}

// Writes the text as one or more character data sections, so markup characters in it need no
// escaping. The search resumes 15 characters on, the length of the inserted text; that text
// contains the searched sequence itself, and resuming at the same place would never end.
// WriteElementContents has to pass the section marks through unescaped.
HRESULT ParseFSFile::WriteTextAsCDATA(const char* text, IORVELXMLWriter* writer)
{
    std::string section(text ? text : "");
    // "]]>" cannot stand inside a section: end it after "]]" and start a new
    // one before ">".
    for (size_t at = section.find("]]>"); at != std::string::npos; at = section.find("]]>", at + 15))
        section.replace(at, 3, "]]]]><![CDATA[>");
    writer->WriteElementContents("<![CDATA[");
    writer->WriteElementContents(section.c_str());
    return writer->WriteElementContents("]]>");
}

// One run of equally formatted text. A null or empty run leaves no element behind, so it adds
// nothing to the line.
HRESULT ParseFSFile::ProcessTextSpans(const CTSpan* span, IORVELXMLWriter* writer)
{
    if (span == nullptr || span->m_strText.IsEmpty())
        return S_OK;
    writer->startElement("svg:tspan");
    WriteFontInfoToElement(span->m_FontInfo, writer);
    WriteTextAsCDATA(Utf8(span->m_strText).c_str(), writer);
    return writer->endElement("svg:tspan");
}

HRESULT ParseFSFile::ProcessLines(const CParagraph* paragraph, IORVELXMLWriter* writer)
{
    // An empty line has no runs to write; its break still makes it a line.
    if (paragraph->GetPlainText().IsEmpty())
        return S_OK;
    // One element holds the runs of all lines, with no break between them: where the editor
    // wrapped a paragraph is not written, and the reader wraps it anew.
    writer->startElement("svg:tspan");
    WriteFontInfoToElement(paragraph->GetFontInfo(), writer);
    for (size_t i = 0; i < paragraph->m_arrLines.GetCount(); ++i) {
        const CSpanLines* line = paragraph->m_arrLines[i];
        for (size_t j = 0; line && j < line->m_arrSpans.GetCount(); ++j)
            ProcessTextSpans(line->m_arrSpans[j], writer);
    }
    return writer->endElement("svg:tspan");
}

// Writes one paragraph as an outer element with the alignment, an inner one from ProcessLines with
// the runs, and a closing break. The break is written for the last paragraph and for empty ones
// too. The paragraph id is newly generated on each export, unlike the ids from ExportedId.
HRESULT ParseFSFile::ProcessParagraphs(const CParagraph* paragraph, IORVELXMLWriter* writer)
{
    if (paragraph == nullptr)
        return S_OK;
    const char* align = "start";
    // Values other than 1, 2 and 3 keep the default "start".
    switch (static_cast<int>(paragraph->m_eJustification)) {
    case 1: align = "end"; break;
    case 2: align = "center"; break;
    case 3: align = "justify"; break;
    default: break;
    }
    writer->startElement("svg:tspan");
    WriteFontInfoToElement(paragraph->GetFontInfo(), writer);
    WriteAttributes(writer,
                    {{"id", CAtlStringA(Utf8(GenUUID::NewId(CAtlString(L"paragraph."))).c_str())}, {"text-align", align}});
    ProcessLines(paragraph, writer);
    // One break ends the paragraph: the tspans around the runs make no line.
    writer->startElement("svg:tbreak");
    writer->endElement("svg:tbreak");
    return writer->endElement("svg:tspan");
}

// Writes a text object as a text area with one nested element per paragraph. The pairs are
// gathered first, but they are recorded only for a text that is really written.
int ParseFSFile::ProcessText(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    if (object->GetAnnotationType() != ANNOTATION_TEXT)
        return 0;
    Pairs pairs;
    WriteAnnotationLockAttribute(object, pairs);
    WriteAnnotationClonerAttribute(object, pairs);
    WriteAnnotationFlipAttribute(object, pairs);
    CTextPropertiesPtr model(25);
    object->GetProperty(&model);
    // The object hands out a copy of its text.
    const std::unique_ptr<CTextProperties> text(model.m_value);
    const CAtlStringA id = ExportedId(page, object);
    if (!text || text->m_arrParagraphs.IsEmpty()) {
        // An object without paragraphs counts as handled: returning 1 keeps it from being drawn as
        // a picture. Its id is kept because a group record may already name it.
        m_emptyTextIds.insert(id.GetString());
        return 1;
    }
    RectF bounds;
    object->get_RawPosition(&bounds);
    const int links = WriteBeginLinkElement(object, writer, page);
    writer->startElement("svg:textarea");
    // The font of the whole text comes first as a default; paragraphs and runs inside state their
    // own.
    WriteFontInfoToElement(text->m_CachedFontInfo, writer);
    // Lines that wrap wrap again in every reader at the width given: a text
    // that needs its width gets the one its lines were laid out in; single
    // lines get a tenth more, so that no reader's font wraps them.
    const float width = text->WidthIsImportant() ? text->m_fEditWidth : bounds.Width * 1.1f;
    // The height always gets a tenth more, the width only when it is taken from the bounds: a box
    // of 200 by 50 without an important width is written as 220.00 by 55.00.
    WriteAttributes(writer, {{"x", Format2(bounds.X)},
                             {"y", Format2(bounds.Y)},
                             {"width", Format2(width)},
                             {"height", Format2(bounds.Height * 1.1f)},
                             {"transform", GetTransformString(object)},
                             {"id", id}});
    for (size_t i = 0; i < text->m_arrParagraphs.GetCount(); ++i)
        ProcessParagraphs(text->m_arrParagraphs[i], writer);
    writer->endElement("svg:textarea");
    WriteEndLinkElement(links, writer);
    AddElementRecord(id, pairs);
    return 1;
}

// Each cell's content is exported as an object of its own, through whichever writer fits it. The
// table itself gets no element, link or record. Cells without content are skipped, and a table
// with no cells still returns 1, so no picture replaces it.
int ParseFSFile::ProcessTables(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (type != ANNOTATION_TABLE && type != ANNOTATION_GRAPHTABLE)
        return 0;
    CComPtr<IAnnotation4Table> table;
    if (FAILED(object->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&table.p))) || !table)
        return 0;
    const int cells = table->GetCellCount();
    for (int cell = 0; cell < cells; ++cell) {
        IAnnotation4Base* content = nullptr;
        if (table->GetCellContent(cell, &content) && content) {
            CComPtr<IAnnotation4Base> held(content);
            ProcessAnnotations(held, writer, page);
        }
    }
    return 1;
}

// Questions and their answer inputs are split into their parts, as a group is, but no group record
// ties the parts together on the package side.
int ParseFSFile::ProcessResponseTypes(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    if (!CAnnotationManipulator::IsQuestionTextAnnotation(object) &&
        !CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(object) &&
        !CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object))
        return 0;
    return DispatchMembers(object, writer, page, false);
}

// The last resort for objects that no kind writer took. The result of the drawing is not passed
// on; ProcessAnnotations returns 0 either way.
int ParseFSFile::ProcessUnsupportedType(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    CreateImageElement(object, writer, page);
    return 0;
}

HRESULT ParseFSFile::CreateImageElement(IORVELXMLWriter* writer, const CAtlStringA& id, const CAtlStringA& href,
                                        float x, float y, float width, float height, const CAtlStringA& transform)
{
    HRESULT result = writer->startElement("svg:image");
    if (SUCCEEDED(result))
        result = WriteAttributes(writer, {{"id", id},
                                          {"xlink:href", href},
                                          {"x", Format2(x)},
                                          {"y", Format2(y)},
                                          {"width", Format2(width)},
                                          {"height", Format2(height)},
                                          {"transform", transform}});
    return SUCCEEDED(result) ? writer->endElement("svg:image") : result;
}

HRESULT ParseFSFile::CreateImageElement(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page)
{
    RectF bounds;
    object->get_RawPosition(&bounds);
    // Transform and id are taken while the object still has its own rotation. Read after the
    // rotation is set to 0, the transform would lose the angle and the picture would appear
    // upright on the page.
    const CAtlStringA transform = GetTransformString(object);
    const CAtlStringA id = ExportedId(page, object);
    // The picture is drawn upright; the rotation travels in the transform.
    const float angle = object->get_Rotation();
    object->put_Rotation(0.0f, nullptr);
    const boost::shared_ptr<SDImage> picture = CAnnotationManipulator::CreateImageForAnnotation(object, 0, 0, true);
    // The rotation is put back before the result is tested, so a failed drawing does not leave the
    // object changed.
    object->put_Rotation(angle, nullptr);
    if (!picture)
        return E_FAIL;
    // The id serves as the file name. The href below is built from the path that was actually
    // reserved, so the two agree even if the name differs from the one asked for.
    const COrvelFilePath file = ReserveRenderedFile(Images, CAtlString(QString::fromUtf8(id.GetString()) + ".png"));
    _GUID png;
    // Nothing is written to the page until the picture exists as a file. A failure up to here
    // returns E_FAIL and leaves no element pointing at a missing file.
    if (file.IsEmptyPath() || OrvelDrawImageHelper::GetEncoderClsid(L"image/png", &png) < 0 ||
        FAILED(picture->Save(file.GetFilePathString(), &png)) || !QFileInfo(QString(file.GetFilePathString())).isFile())
        return E_FAIL;
    const CAtlStringA href(("images/" + QFileInfo(QString(file.GetFilePathString())).fileName()).toUtf8().constData());
    const int links = WriteBeginLinkElement(object, writer, page);
    // The position comes from the object's bounds, but the size is that of the drawn picture, so
    // the picture is shown unscaled even where it differs from the bounds.
    CreateImageElement(writer, id, href, bounds.X, bounds.Y, static_cast<float>(picture->GetWidth()),
                       static_cast<float>(picture->GetHeight()), transform);
    WriteEndLinkElement(links, writer);
    Pairs pairs;
    WriteAnnotationLockAttribute(object, pairs);
    WriteAnnotationClonerAttribute(object, pairs);
    AddElementRecord(id, pairs);
    return S_OK;
}
