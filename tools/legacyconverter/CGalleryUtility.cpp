/*
 * Turns an old gallery item, template or collection into old lessons of one page each. An entry
 * point parses its source with LoadRoot, finds the "svg" elements and passes them to
 * WriteFragment; items and collection entries go through a size correction on the way. The steps
 * share one TinyXML tree and edit it in place, so their order matters: the media bundles leave a
 * page for its defs before the page is turned into text. A collection's lessons stay in a
 * temporary folder that is kept once an entry has been listed, and reasons for failure go to
 * CConversionFailure.
 */
#include "CGalleryUtility.h"

#include "CConversionFailure.h"
#include "CPrivateTempFolder.h"
#include "IAnnotation4Base.h"
#include "DecompressedFileWrapper.h"
#include "FileManipulator.h"
#include "MathUtilities.h"
#include "TinySAXParser.h"
#include "XMLHelper.h"
#include "base64helper.h"
#include "calculatesizeofflashmovie.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Templates and objects without a size of their own fill an old page.
const int kPageWidth = 800;
const int kPageHeight = 600;

// The source's first element, parsed from its plain or inflated form.
// True when the file starts as a zlib stream does (a deflate header whose
// check bits hold).
bool StartsAsZlibStream(const COrvelFilePath& file)
{
    FILE* handle = CFileManipulator::OpenFile(file, "rb");
    if (!handle)
        return false;
    unsigned char header[2] = {0, 0};
    const size_t got = std::fread(header, 1, 2, handle);
    std::fclose(handle);
    // The bytes 0x78 0x9C pass, for instance: the low half 8 names deflate, the high half 7 is the
    // largest window allowed, and 0x789C is 30876, which is 31 * 996.
    return got == 2 && (header[0] & 0x0F) == 8 && (header[0] >> 4) <= 7 &&
           ((header[0] << 8) | header[1]) % 31 == 0;
}

// Skips from a '<' to the end of its markup; false when it never ends.
bool SkipMarkup(const std::string& text, size_t& at, const char* end)
{
    const size_t found = text.find(end, at);
    if (found == std::string::npos)
        return false;
    // Continues behind the end mark, so a '<' inside the skipped part is not counted. In
    // "<!--a<b-->" the mark is found at 7 and the scan goes on at 10, past the '<' at 5.
    at = found + std::strlen(end);
    return true;
}

// True when elements open inside each other deeper than the XML readers
// take: the document reader recurses once a level and would exhaust the
// stack. Only markup is looked at; quoted values, comments, sections and
// declarations are passed over.
bool NestsTooDeeply(const COrvelFilePath& file)
{
    unsigned char* raw = nullptr;
    const unsigned long length = CFileManipulator::ReadFileIntoBuffer(file, raw);
    // A file that could not be read gives an empty text and so the answer false; the load that
    // follows then reports the failure.
    const std::string text(reinterpret_cast<const char*>(raw), raw ? length : 0);
    delete[] raw;
    unsigned depth = 0;
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        // Comments and CDATA sections must be tested before the general "<!" case. They begin the
        // same way but may hold a '>' that does not end them.
        if (text.compare(at, 4, "<!--") == 0) {
            if (!SkipMarkup(text, at, "-->"))
                return false;
        } else if (text.compare(at, 9, "<![CDATA[") == 0) {
            if (!SkipMarkup(text, at, "]]>"))
                return false;
        } else if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
            if (!SkipMarkup(text, at, ">"))
                return false;
        } else if (text.compare(at, 2, "</") == 0) {
            // A stray end tag at depth 0 must not wrap the unsigned counter round.
            if (depth > 0)
                --depth;
            ++at;
        } else {
            char quote = 0;
            size_t end = at + 1;
            for (; end < text.size(); ++end) {
                const char c = text[end];
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (end >= text.size())
                return false;
            // A tag ending in "/>" opens no level and leaves the depth alone. Otherwise the depth
            // is raised first and then compared, so exactly kMaxDepth open elements are still
            // accepted and one more is not.
            if (text[end - 1] != '/' && ++depth > legacysax::CTinySAXParser::kMaxDepth)
                return true;
            at = end + 1;
        }
    }
    return false;
}

// The returned element belongs to "document", so the caller must hold that pointer as long as it
// uses the tree. The nesting test has to come before the parse, because the parse is what
// recurses. Null means that a reason has been noted.
TiXmlElement* LoadRoot(const COrvelFilePath& source, boost::shared_ptr<TiXmlDocument>& document)
{
    CDecompressedFileWrapper readable(source);
    document.reset(new TiXmlDocument());
    if (NestsTooDeeply(COrvelFilePath(readable.GetFileName()))) {
        CConversionFailure::Note("elements are nested too deeply");
        return nullptr;
    }
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromFile(
            document, COrvelFilePath(readable.GetFileName())))) {
        // A source that was not inflated but still starts like a zlib stream is reported as
        // damaged compression, since calling it bad XML would mislead the user.
        CConversionFailure::Note(!readable.IsCompressed() && StartsAsZlibStream(source)
                                     ? "the compressed data is cut short or damaged"
                                     : "the file is not well-formed XML");
        return nullptr;
    }
    TiXmlElement* root = document->FirstChildElement();
    if (!root)
        CConversionFailure::Note("the file holds no XML element");
    return root;
}

bool ReadInt(const TiXmlElement* element, const char* name, long& value)
{
    return SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, name, &value));
}

bool HasIntegerSize(const TiXmlElement* svg)
{
    long value = 0;
    return ReadInt(svg, "width", value) && ReadInt(svg, "height", value);
}

CAtlStringA XmlOf(const TiXmlElement* element)
{
    CAtlStringA text;
    CXMLElementReader::GetNodeXML(element, text);
    return text;
}

// The base name is passed as an argument and not built into the format, so a percent sign in a
// file name is not taken for a conversion.
CAtlString NumberedName(const CAtlString& base, const wchar_t* kind, int n)
{
    CAtlString name;
    name.Format(L"%s%i", (base + kind).GetString(), n);
    return name;
}

// The three arrays grow together, so one index names the same entry in each of them. The item path
// is the lesson path with its extension changed: "a.qvk" gives "a.galleryitem" in the same folder.
void AddEntry(const COrvelFilePath& lesson, eLegacyFileType kind, COrvelFilePathArray& lessons,
              COrvelFilePathArray& items, CAtlArray<eLegacyFileType>& kinds)
{
    COrvelFilePath item = lesson;
    item.RenameFileExtension(CAtlString(L".galleryitem"));
    lessons.Add(lesson);
    items.Add(item);
    kinds.Add(kind);
}

// The object the library makes of the element; false when it refuses it.
bool MakeObject(TiXmlElement* element, CComPtr<IAnnotation4Base>& object)
{
    return SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(element, nullptr, &object,
                                                                       false, false));
}

// Width and height of a media object: its own, else the page's width when
// the page has one; what neither gives comes from the object's bounds as
// the object library reads it, and stays unwritten when it reads none.
bool SizeFromMedia(TiXmlElement* svg, TiXmlElement* child)
{
    long width = 0, height = 0;
    const bool hasHeight = ReadInt(child, "height", height);
    const bool hasWidth = ReadInt(child, "width", width) || ReadInt(svg, "width", width);
    // The object is built only when a measure is missing. A child with width 320 and no height,
    // whose bounds run from top 10 to bottom 250, gives 320 by 240.
    if (!hasHeight || !hasWidth) {
        CComPtr<IAnnotation4Base> object;
        if (MakeObject(child, object) && object) {
            float left = 0, top = 0, right = 0, bottom = 0;
            object->get_RawPosition(&left, &top, &right, &bottom);
            if (!hasWidth)
                width = static_cast<long>(right - left);
            if (!hasHeight)
                height = static_cast<long>(bottom - top);
        }
    }
    svg->SetAttribute("height", static_cast<int>(height));
    svg->SetAttribute("width", static_cast<int>(width));
    return true;
}

bool SizeFromVideo(TiXmlElement* svg, TiXmlElement* child)
{
    CAtlArray<TiXmlElement*> movies;
    CXMLElementReader::GetNamedChildNodes(svg, movies, "/video/qvf/defs/swf");
    // Exactly one embedded movie is needed. With none or several there is no single size to take,
    // and the caller treats the fragment as failed.
    if (movies.GetCount() != 1)
        return false;
    CAtlStringA data;
    CXMLElementReader::GetBase64AttributeFromNode(movies[0], "xlink:href", data);
    CSize size(0, 0);
    {
        // A folder of its own, removed with the movie once it is measured.
        CPrivateTempFolder work("myVideo");
        if (work.IsValid()) {
            const COrvelFilePath movie =
                work.GetFolder().CreateTempFileNameInDirectory(CAtlString(L"myVideo"), CAtlString(L".flv"));
            decode64ToFile(movie, data.GetString(), static_cast<unsigned>(data.GetLength()));
            size = CalculateSizeOfFLV(movie);
        }
    }
    for (TiXmlElement* element : {svg, child}) {
        element->SetAttribute("height", static_cast<int>(size.cy));
        element->SetAttribute("width", static_cast<int>(size.cx));
    }
    return true;
}

// Reads the size from the object itself and moves it to the origin. Bounds of 40, 30, 240, 130
// give a page of 200 by 100 and an object at 0, 0, 200, 100. A "g" gets its class before
// MakeObject reads the element.
bool SizeFromObject(TiXmlElement* svg, TiXmlElement* child)
{
    if (CAtlStringA(child->Value()) == "g")
        child->SetAttribute("class", "group");
    CComPtr<IAnnotation4Base> object;
    if (!MakeObject(child, object))
        return false;
    if (!object)
        return true;
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    // A damaged fragment's size can lie beyond the int range: it stops there.
    svg->SetAttribute("width", CMathUtilities::Truncate(right - left));
    svg->SetAttribute("height", CMathUtilities::Truncate(bottom - top));
    object->put_RawPosition(0, 0, right - left, bottom - top, true);
    // This may delete "child" and put a new element in its place, so the pointer must not be used
    // afterwards.
    CGalleryUtility::InsertRepositionedAnnotation(svg, child, object);
    return true;
}

// The page text of one fragment and its defs, written as a lesson.
void WriteFragment(TiXmlElement* svg, const COrvelFilePath& lesson, bool asTemplate)
{
    CAtlStringA defs, page;
    // The defs come first because GetDefsBlock takes the bundles out of "svg". Text made from the
    // page before that would still contain them, and the lesson would carry each one twice.
    CGalleryUtility::GetDefsBlock(svg, defs);
    if (asTemplate)
        CGalleryUtility::ConvertToTemplateSVG(svg, page);
    else
        page = XmlOf(svg);
    CGalleryUtility::WriteQVKToFile(lesson, page, defs);
}

} // namespace

bool CGalleryUtility::CreateQVKFromQVI(const COrvelFilePath& source, const COrvelFilePath& lesson)
{
    boost::shared_ptr<TiXmlDocument> document;
    TiXmlElement* root = LoadRoot(source, document);
    TiXmlElement* svg = root ? root->FirstChildElement("svg") : nullptr;
    if (root && !svg)
        CConversionFailure::Note("the gallery item holds no page");
    if (!svg || !CorrectSVGSizeForAnnotation(svg)) {
        CConversionFailure::Note("the gallery item's page has no size");
        return false;
    }
    WriteFragment(svg, lesson, false);
    return true;
}

bool CGalleryUtility::CreateQVKFromQVT(const COrvelFilePath& source, const COrvelFilePath& lesson)
{
    boost::shared_ptr<TiXmlDocument> document;
    TiXmlElement* root = LoadRoot(source, document);
    if (!root)
        return false;
    TiXmlElement* svg = root->FirstChildElement("svg");
    if (!svg) {
        // The page may stand directly under the root or inside a "Whiteboard"; in either place the
        // first "svg" is taken.
        TiXmlElement* board = root->FirstChildElement("Whiteboard");
        svg = board ? board->FirstChildElement("svg") : nullptr;
    }
    if (!svg) {
        CConversionFailure::Note("the template holds no page");
        return false;
    }
    // A single template is taken as it is: no size correction and no
    // protected layer, unlike the templates of a collection.
    WriteFragment(svg, lesson, false);
    return true;
}

bool CGalleryUtility::CreateQVKFromQVC(const COrvelFilePath& source, COrvelFilePathArray& lessons,
                                       COrvelFilePathArray& items,
                                       CAtlArray<eLegacyFileType>& kinds)
{
    boost::shared_ptr<TiXmlDocument> document;
    TiXmlElement* root = LoadRoot(source, document);
    if (!root)
        return false;
    // A fresh folder for each collection: a folder named after the source
    // alone could be another's (a source "..qvc" would name the temporary
    // folder itself), and it is emptied by whoever finishes with it.
    CPrivateTempFolder work("qvcconversion");
    if (!work.IsValid())
        return false;
    const COrvelDirectoryPath folder = work.GetFolder();
    const CAtlString base = source.GetBaseFileName();

    TiXmlElement* annotations = root->FirstChildElement("annotations");
    if (!annotations) {
        CConversionFailure::Note("the collection holds no items");
        return false;
    }
    int n = 0;
    for (TiXmlElement* child = annotations->FirstChildElement(); child;
         child = child->NextSiblingElement(), ++n) {
        TiXmlElement svg("svg");
        // InsertEndChild stores a copy. The size correction and the defs step therefore change
        // this temporary page, while the collection's own tree, which the loop is walking, stays
        // whole.
        svg.InsertEndChild(*child);
        if (!CorrectSVGSizeForAnnotation(&svg)) {
            CConversionFailure::Note("an item of the collection has no size");
            // Entries listed earlier point into the folder, so it must outlive this failure for
            // the caller to use them.
            if (!lessons.IsEmpty())
                work.Keep();
            return false;
        }
        const COrvelFilePath lesson = folder.CreateTempFileNameInDirectory(
            NumberedName(base, L"_annotation_galleryitem_", n), CAtlString(L".qvk"));
        WriteFragment(&svg, lesson, false);
        AddEntry(lesson, eLegacyGalleryItem, lessons, items, kinds);
    }
    // Has to happen before the templates are looked up, as a collection without them returns false
    // although its items are already listed.
    if (!lessons.IsEmpty())
        work.Keep();

    TiXmlElement* templates = root->FirstChildElement("templates");
    if (!templates) {
        CConversionFailure::Note("the collection holds no templates");
        return false;
    }
    CAtlArray<TiXmlElement*> pages;
    CXMLElementReader::GetNamedChildNodes(templates, pages, "/Whiteboard/svg");
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        CorrectSVGSizeForTemplate(pages[i]);
        const COrvelFilePath lesson = folder.CreateTempFileNameInDirectory(
            NumberedName(base, L"_template_galleryitem_", static_cast<int>(i)), CAtlString(L".qvk"));
        WriteFragment(pages[i], lesson, true);
        AddEntry(lesson, eLegacyTemplate, lessons, items, kinds);
        work.Keep();
    }
    return true;
}

// Joins text that is already XML; nothing is escaped here. The defs stand before the whiteboard
// because CHighEfficiencyLegacyXMLParser fills its reference map from them and looks references up
// while it reads the page. Empty defs become an empty element.
void CGalleryUtility::WriteQVKToFile(const COrvelFilePath& lesson, const CAtlStringA& page,
                                     const CAtlStringA& defs)
{
    CAtlStringA text("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><qvk><FileSource/>");
    text += defs.IsEmpty() ? CAtlStringA("<defs></defs>") : defs;
    text += "<Whiteboard>";
    text += page;
    text += "</Whiteboard><files/></qvk>";
    CFileManipulator::WriteAsciiStringToFile(lesson, text.GetString(),
                                             static_cast<unsigned long>(text.GetLength()));
}

// The first child element decides how the size is found. A page that already has both integer
// measures is left as it is, and one without children succeeds without a size. A "text" with
// "editwidth" is measured as an object, one without it like media.
bool CGalleryUtility::CorrectSVGSizeForAnnotation(TiXmlElement* svg)
{
    if (!svg)
        return false;
    if (HasIntegerSize(svg))
        return true;
    TiXmlElement* child = svg->FirstChildElement();
    if (!child)
        return true;
    const CAtlStringA name(child->Value());
    if (name == "image") {
        child->SetAttribute("x", 0);
        child->SetAttribute("y", 0);
        return SizeFromMedia(svg, child);
    }
    if (name == "flash" || name == "sound" || (name == "text" && !child->Attribute("editwidth")))
        return SizeFromMedia(svg, child);
    if (name == "video")
        return SizeFromVideo(svg, child);
    return SizeFromObject(svg, child);
}

bool CGalleryUtility::CorrectSVGSizeForTemplate(TiXmlElement* svg)
{
    if (!svg || HasIntegerSize(svg))
        return true;
    TiXmlElement* only = svg->FirstChildElement();
    // A lone child is stretched over the page: it gets the page's own width, such as 1024, where
    // the page has one.
    if (only && !only->NextSiblingElement()) {
        if (CAtlStringA(only->Value()) == "image") {
            only->SetAttribute("x", 0);
            only->SetAttribute("y", 0);
        }
        long width = kPageWidth, height = kPageHeight;
        ReadInt(svg, "width", width);
        ReadInt(svg, "height", height);
        only->SetAttribute("width", static_cast<int>(width));
        only->SetAttribute("height", static_cast<int>(height));
        return true;
    }
    // With several children, or none, the page takes the full old size, which also replaces a
    // width or height that stood alone.
    svg->SetAttribute("width", kPageWidth);
    svg->SetAttribute("height", kPageHeight);
    return true;
}

void CGalleryUtility::ConvertToTemplateSVG(TiXmlElement* svg, CAtlStringA& page)
{
    const char* width = svg->Attribute("width");
    const char* height = svg->Attribute("height");
    const CAtlStringA w(width ? width : ""), h(height ? height : "");
    page = "<svg width=\"" + w + "\" height=\"" + h + "\">";
    for (const char* name : {"title", "snapto"}) {
        // Both elements go to the front of the page. They are removed once written, so that the
        // loop below does not write them again.
        if (TiXmlElement* child = svg->FirstChildElement(name)) {
            page += XmlOf(child);
            svg->RemoveChild(child);
        }
    }
    for (TiXmlElement* child = svg->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* cls = child->Attribute("class");
        if (CAtlStringA(child->Value()) == "g" && cls && CAtlStringA(cls) == "background") {
            // The class is changed before the group is turned into text, so the copy inside the
            // protected layer is an ordinary group.
            child->SetAttribute("class", "group");
            page += GetProtectedLayer(XmlOf(child), w, h);
        } else {
            page += XmlOf(child);
        }
    }
    page += "</svg>";
}

// Wraps the group in a pattern whose tile is as large as the page and paints it with a rectangle
// of the same size at the origin, so the background shows exactly once. With "800" and "600" both
// elements carry width="800" height="600".
CAtlStringA CGalleryUtility::GetProtectedLayer(const CAtlStringA& group, const CAtlStringA& width,
                                               const CAtlStringA& height)
{
    const CAtlStringA size = "width=\"" + width + "\" height=\"" + height + "\"";
    return "<g class=\"protected\"><defs><pattern id=\"TopLeftPattern\" "
           "patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" " +
           size + ">" + group +
           "</pattern></defs><rect fill=\"url(#TopLeftPattern)\" stroke=\"none\" x=\"0\" y=\"0\" " +
           size + " /></g>";
}

// Looks in the page's first "g", or in the page itself when it has none. Without Flash or video
// objects "defs" is left untouched, which WriteQVKToFile handles as empty.
bool CGalleryUtility::GetDefsBlock(TiXmlElement* svg, CAtlStringA& defs)
{
    if (!svg)
        return true;
    TiXmlElement* context = svg->FirstChildElement("g");
    if (!context)
        context = svg;
    const char* kind = context->FirstChildElement("flash") ? "flash" : "video";
    if (!context->FirstChildElement(kind))
        return true;
    TiXmlElement block("defs");
    for (TiXmlElement* object = context->FirstChildElement(kind); object;
         object = object->NextSiblingElement(kind)) {
        TiXmlElement* bundle = object->FirstChildElement("qvf");
        if (!bundle)
            continue;
        // The object takes over the reference of its bundle, because the lesson parser files the
        // unpacked movie under that reference and looks it up by the object's own. This must
        // precede RemoveChild, which frees the element that owns the string.
        const TiXmlElement* flash = bundle->FirstChildElement("flash");
        if (const char* href = flash ? flash->Attribute("xlink:href") : nullptr)
            object->SetAttribute("xlink:href", href);
        block.InsertEndChild(*bundle);
        object->RemoveChild(bundle);
    }
    defs = XmlOf(&block);
    return true;
}

// Replaces "old" with the XML generated from the moved object. If no XML can be made or parsed,
// the page keeps the old element. The sound attributes are copied before RemoveChild deletes
// "old"; the replacement is inserted as a copy at the end of the page.
void CGalleryUtility::InsertRepositionedAnnotation(TiXmlElement* svg, TiXmlElement* old,
                                                   CComPtr<IAnnotation4Base> object)
{
    CAtlStringA text;
    if (!svg || !old || !object ||
        FAILED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, text, XSAVE_NORMAL)))
        return;
    TiXmlDocument parsed;
    parsed.Parse(text.GetString());
    TiXmlElement* replacement = parsed.FirstChildElement();
    if (!replacement)
        return;
    CheckForEmbeddedSound(old, replacement);
    svg->RemoveChild(old);
    svg->InsertEndChild(*replacement);
}

void CGalleryUtility::CheckForEmbeddedSound(TiXmlElement* old, TiXmlElement* replacement)
{
    // Sound settings present on the old element override those in the generated XML; absent ones
    // leave the replacement as it was.
    long launch = 0;
    if (ReadInt(old, "soundlaunch", launch))
        replacement->SetAttribute("soundlaunch", static_cast<int>(launch));
    if (const char* bytes = old->Attribute("mp3bytes"))
        replacement->SetAttribute("mp3bytes", bytes);
}
