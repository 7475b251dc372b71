/*
 * Turns annotation XML into objects and back, and holds attribute readers and writers that go with
 * it. CreateAnnotationFromXMLNode maps an element to a type with TypeForElement, has the object
 * made and lets it load itself; LoadSubAnnotationsFromNode does so for a node's children and then
 * joins connections. A "defs" element stands for fills, not an object, and goes to SDBrushHelper.
 * The link functions work as a pair: start and end need the same link, page, resource and mode to
 * write balanced tags. Marker counters are shared by the whole process, while the trust flag
 * belongs to one thread.
 */
#include "xmlannotation.h"
#include "XMLTrustedLoadScope.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AnnotationFactory.h"
#include "AnnotationKeptElement.h"
#include "IAnnotation4Base.h"
#include "IAnnotationResource.h"
#include "annotationhelper.h"
#include "XMLHelper.h"
#include "brushhelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

namespace {

// The 18 x 18 link icons of plain SVG export, as GIF in base64.
const char kWebLinkIcon[] =
    "R0lGODlhEgASAPEAAP///////3iq5hQ8jCH5BAEAAAAALAAAAAASABIAAAKTBAAQAEAAAAEABLBx28YBAAEA3KRx0kYAAIFJlDZR"
    "0kAAGCVJ3CRRGkBsEiVtlCRxA0ZJE7VJnKQRmMRJGidplAZw28ZtG7dtHLBx28ZtG7cNxKRR0kZJEzVglDRRm8RJGoFNlKRxkkRt"
    "ADFJlDZRkkYAACdJ3CRRA0AAGCdtlDYQAEAAG7dtHAAQAEAAAAEABIACADs=";
const char kFileLinkIcon[] =
    "R0lGODlhEgASAPEAAP///////yhuyDw8PCH5BAEAAAAALAAAAAASABIAAAKTBAAQAEAAAAEAxLZx28ZtAAFgTJIwScYBAIElTJIw"
    "yUAAAJckTJIwA0AACyVJlJIRAEAsCZMkTAYQAMYkCZMkHAAQWERJEpUMBABwScIkCTMABLAwScIkGQEAxCJRksRkAAFgTJIwScIB"
    "AIElTJIwyUAAAJckTJIwA0AAC5MkTJIRAEBsG7dt3AYQAEAAAAEABIACADs=";
const char kPageLinkIcon[] =
    "R0lGODlhEgASAPEAAP///////yhuyDw8PCH5BAEAAAAALAAAAAASABIAAAKTBAAQAEAAAAEAxLZx28ZtAAFgTJIwScYBAIElTJIw"
    "yUAAAJckTJIwA0AAC5MkTJIRAEAsCZMoTAYQAMYkCSMlHAAQWERJEqUMBABwkURJEjMABLAwSUIpGQEAxJIwicJkAAFgTJIwScIB"
    "AIElTJIwyUAAAJckTJIwA0AAC5MkTJIRAEBsG7dt3AYQAEAAAAEABIACADs=";

// Line-end marker numbers, one counter per marker kind.
int g_squareMarkers = 0;
int g_circleMarkers = 0;
int g_diamondMarkers = 0;
int g_arrowStartMarkers = 0;
int g_arrowEndMarkers = 0;

bool Is(const CAtlStringA& text, const char* other)
{
    return text.Compare(other) == 0;
}

bool IsNoCase(const CAtlStringA& text, const char* other)
{
    return text.CompareNoCase(other) == 0;
}

// The counter a marker of that cap and attribute uses; null when none.
int* MarkerCounterFor(const char* attribute, eSDLineCap cap, const char** idPrefix)
{
    // Both results stay null for a cap without a marker. An arrow also needs the attribute, as its
    // start and end markers have separate ids and counts; another attribute name, or null, leaves
    // it without a counter.
    const char* prefix = nullptr;
    int* counter = nullptr;
    switch (cap) {
    case SDLineCapSquareAnchor:
        prefix = "Square";
        counter = &g_squareMarkers;
        break;
    case SDLineCapRoundAnchor:
        prefix = "Circle";
        counter = &g_circleMarkers;
        break;
    case SDLineCapDiamondAnchor:
        prefix = "Diamond";
        counter = &g_diamondMarkers;
        break;
    case SDLineCapArrowAnchor:
        if (attribute != nullptr && std::strcmp(attribute, "marker-start") == 0) {
            prefix = "ArrowStart";
            counter = &g_arrowStartMarkers;
        } else if (attribute != nullptr && std::strcmp(attribute, "marker-end") == 0) {
            prefix = "ArrowEnd";
            counter = &g_arrowEndMarkers;
        }
        break;
    default:
        break;
    }
    if (idPrefix != nullptr)
        *idPrefix = prefix;
    return counter;
}

// The link of the export wrapper: how it is written, or false when it is
// not written at all.
struct ExportLink {
    // Decides which of the two strings counts: web and file links use href, other types use
    // onclick, which may stay empty when no page was found.
    tagLINK_TYPE type = LINK_TYPE_NONE;
    CAtlString href;    // for web and file links
    CAtlStringA onclick; // for page links
};

CAtlString StripFilePrefix(const CAtlString& link)
{
    static const wchar_t kAttachments[] = L"file://attachments/";
    static const wchar_t kFile[] = L"file://";
    int attachmentsLength = int(wcslen(kAttachments));
    if (link.Left(attachmentsLength).CompareNoCase(kAttachments) == 0)
        return link.Mid(attachmentsLength);
    return link.Mid(int(wcslen(kFile)));
}

// pageTextForNeighbours: previous and next page links resolve through the
// resource too (the icon form) instead of their own handlers.
bool ResolveExportLink(const wchar_t* link, const boost::shared_ptr<IAnnotationResource>& resource, long page,
                       bool pageTextForNeighbours, ExportLink& out)
{
    // Null text is treated as an empty link. A result other than S_OK, even a success code such as
    // S_FALSE, means there is no link to write.
    CAtlString text(link != nullptr ? link : L"");
    if (FindFSLinkType(text, out.type) != S_OK)
        return false;
    switch (out.type) {
    case LINK_TYPE_URL:
        out.href = text;
        return true;
    case LINK_TYPE_FILE:
        out.href = StripFilePrefix(text);
        return true;
    case LINK_TYPE_PREVIOUSPAGE:
    case LINK_TYPE_NEXTPAGE:
        // In the icon form these two go on to the default case and get a fixed page number;
        // otherwise the handlers named in the output decide on the page.
        if (!pageTextForNeighbours) {
            out.onclick = out.type == LINK_TYPE_PREVIOUSPAGE ? "onPagePrev(evt)" : "onPageNext(evt)";
            return true;
        }
        // fall through
    default: {
        // The 1 is a starting value, printed just when the lookup returns S_OK. A lookup giving 3
        // makes "displayPageWithUpdate(evt,3)". Without a resource or a page, onclick stays empty
        // and true is still returned, so callers have to test onclick themselves.
        int number = 1;
        if (resource && resource->GetPageNumFromHyperlink(text, int(page), number) == S_OK)
            out.onclick.Format("displayPageWithUpdate(evt,%d)", number);
        return true;
    }
    }
}

HRESULT OpenLinkElement(IORVELXMLWriter* writer, const ExportLink& link)
{
    HRESULT hr = writer->startElement("a");
    if (FAILED(hr))
        return hr;
    // Neither branch runs for a page link with no handler, which leaves an "a" without attributes.
    // After a successful start the element stays open, and the caller must end it.
    if (link.type == LINK_TYPE_URL || link.type == LINK_TYPE_FILE)
        writer->WriteTextAttributeW("xlink:href", link.href.GetString());
    else if (!link.onclick.IsEmpty())
        hr = writer->WriteTextAttribute("onclick", link.onclick.GetString());
    return hr;
}

} // namespace

// Reads the attribute as UTF-8 and widens it. On failure value keeps what it held, so a caller can
// preset a default.
HRESULT CXMLAnnotationHelper::GetTextAttributeW(const TiXmlElement* element, const char* name, CAtlString& value)
{
    CAtlStringA text;
    HRESULT hr = CXMLElementReader::GetTextAttributeFromNode(element, name, text);
    if (SUCCEEDED(hr))
        value = MakeWideStringFromUTF8String(text);
    return hr;
}

// ---------------------------------------------------------------------------
// The element table

HRESULT CXMLAnnotationHelper::TypeForElement(TiXmlElement* element, ANNOTATION_TYPE& type)
{
    CAtlStringA name;
    HRESULT hr = CXMLElementReader::GetNodeName(element, name);
    if (FAILED(hr))
        return hr;

    CAtlStringA value;
    // Element names are compared case-sensitively except for "flashpanel", while the class of a
    // "g" is compared without regard to case. On an error type is not written.
    if (Is(name, "path")) {
        bool curve = SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "lineType", value)) &&
                     IsNoCase(value, "curve");
        type = curve ? ANNOTATION_CURVELINE : ANNOTATION_SHAPE;
        return S_OK;
    }
    if (Is(name, "polygon") || Is(name, "rect") || Is(name, "ellipse") || Is(name, "arc")) {
        type = ANNOTATION_SHAPE;
        return S_OK;
    }
    if (Is(name, "polyline")) {
        // A nonzero hilighter attribute wins before the class is looked at, so a polyline carrying
        // both is a highlighter; with neither it is a pen.
        LONG hilighter = 0;
        if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "hilighter", &hilighter)) &&
            hilighter != 0)
            type = ANNOTATION_HILIGHTER;
        else if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "class", value)) &&
                 Is(value, "calligraphicink"))
            type = ANNOTATION_CALLIGRAPHIC;
        else
            type = ANNOTATION_PEN;
        return S_OK;
    }
    if (Is(name, "g")) {
        // The class decides what a "g" is, so one whose class cannot be read is refused and not
        // taken for a collection.
        hr = CXMLElementReader::GetTextAttributeFromNode(element, "class", value);
        if (FAILED(hr))
            return hr;
        static const struct {
            const char* cls;
            ANNOTATION_TYPE type;
        } kClasses[] = {{"metafile", ANNOTATION_METAFILE},
                        {"animatedgif", ANNOTATION_RASTERIMAGE},
                        {"textshape", ANNOTATION_TEXT},
                        {"fancypen", ANNOTATION_FANCYPEN},
                        {"shortanswernumeric", ANNOTATION_SHORTANSWER_NUMERIC},
                        {"shortanswer", ANNOTATION_SHORTANSWER},
                        {"questionchoice", ANNOTATION_MULTIPLECHOICE},
                        {"juniorquestionchoice", ANNOTATION_JUNIORQUESTIONCHOICE},
                        {"question", ANNOTATION_QUESTION},
                        {"table", ANNOTATION_TABLE},
                        {"url", ANNOTATION_URL},
                        {"html", ANNOTATION_WIDGET}};
        for (const auto& entry : kClasses) {
            if (IsNoCase(value, entry.cls)) {
                type = entry.type;
                return S_OK;
            }
        }
        // An empty group is refused here, before an object is made. Other classes outside the
        // table become a collection, with or without children.
        if (IsNoCase(value, "group") && element->FirstChildElement() == nullptr)
            return E_INVALIDARG;
        type = ANNOTATION_COLLECTION;
        return S_OK;
    }
    if (Is(name, "defs")) {
        // ANNOTATION_NONE with S_OK is the signal for fills: CreateAnnotationFromXMLNode then
        // calls CreateFromDefinitions instead of making an object.
        type = ANNOTATION_NONE;
        return S_OK;
    }
    if (IsNoCase(name, "flashpanel")) {
        type = ANNOTATION_FLASHPANEL;
        return S_OK;
    }

    static const struct {
        const char* name;
        ANNOTATION_TYPE type;
    } kElements[] = {{"downloadimage", ANNOTATION_DOWNLOADIMAGE},
                     {"learningobject", ANNOTATION_LEARNINGOBJECT},
                     {"documentscanner", ANNOTATION_DOCUMENTSCANNER},
                     {"line", ANNOTATION_STRAIGHTLINE},
                     {"text", ANNOTATION_TEXT},
                     {"image", ANNOTATION_RASTERIMAGE},
                     {"flash", ANNOTATION_FLASH},
                     {"video", ANNOTATION_VIDEO},
                     {"protractor", ANNOTATION_PROTRACTOR},
                     {"geodreieck", ANNOTATION_GEODREIECK},
                     {"ruler", ANNOTATION_RULER},
                     {"compass", ANNOTATION_COMPASS}};
    for (const auto& entry : kElements) {
        if (Is(name, entry.name)) {
            type = entry.type;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

// ---------------------------------------------------------------------------
// Objects from XML

namespace {

thread_local bool t_trustedLoad = false;

} // namespace

// Remembers the value it replaces, so scopes nest: an inner scope set to false hides an outer
// true, which returns when the inner one ends. Scopes must end in reverse order of their start, on
// the same thread.
CXMLTrustedLoadScope::CXMLTrustedLoadScope(bool trusted) : m_saved(t_trustedLoad)
{
    t_trustedLoad = trusted;
}

CXMLTrustedLoadScope::~CXMLTrustedLoadScope()
{
    t_trustedLoad = m_saved;
}

bool CXMLAnnotationHelper::IsTrustedLoad()
{
    return t_trustedLoad;
}

// On success the caller owns the reference in object. The pointer is left untouched when the
// element has no known type, and set to null when making or loading the object fails.
HRESULT CXMLAnnotationHelper::CreateAnnotationFromXMLNode(TiXmlElement* element, ITempFileManager* manager,
                                                          IAnnotation4Base** object, bool trusted, bool infoOnly)
{
    if (object == nullptr)
        return E_POINTER;
    // In force until this function returns, so code run by the load below can ask IsTrustedLoad.
    // Nested calls put their own value on top.
    CXMLTrustedLoadScope trust(trusted);
    ANNOTATION_TYPE type = ANNOTATION_NONE;
    HRESULT hr = TypeForElement(element, type);
    if (FAILED(hr))
        return hr;
    if (type == ANNOTATION_NONE)
        return CreateFromDefinitions(element, manager, object);

    CComPtr<IAnnotation4Base> made = CreateAnnotationObject(type, manager);
    // All three must hold: nothing was made, content is being kept, and the kind has no
    // registration. A registered kind that could not be made ends in E_FAIL below instead.
    if (!made && CKeptContentScope::IsActive() && !CAnnotationFactory::IsKindRegistered(type)) {
        // A kind this program cannot build yet is kept as read, never dropped.
        made.Attach(new CoAnnotationKeptElement(type, manager));
        // The kept element has to take in everything to write it back, so the short read is not
        // used for it.
        infoOnly = false;
    }
    if (!made) {
        *object = nullptr;
        return E_FAIL;
    }
    hr = infoOnly ? made->ParseInfoFromXML(element) : made->LoadFromXML(element);
    if (FAILED(hr) && CKeptContentScope::IsActive()) {
        // Read from a page and broken (a table whose grid does not close, a
        // picture that is no picture): kept as read, so that saving the
        // lesson writes it back as it was.
        made.Release();
        // The broken object is let go first; then a fresh one reads the element from the start, in
        // full even when infoOnly was asked for.
        made.Attach(new CoAnnotationKeptElement(type, manager));
        hr = made->LoadFromXML(element);
    }
    if (FAILED(hr)) {
        *object = nullptr;
        return E_FAIL;
    }
    *object = made.Detach();
    return S_OK;
}

// Called when a "defs" element came in the place of an object. Walks its parent's children from
// the first, reads fills as it meets them and returns the first object that can be built. Siblings
// that fail are passed over, and fills after the object found are not read.
HRESULT CXMLAnnotationHelper::CreateFromDefinitions(TiXmlElement* element, ITempFileManager* manager,
                                                    IAnnotation4Base** object)
{
    TiXmlNode* parent = element->Parent();
    if (parent == nullptr)
        return E_INVALIDARG;
    for (TiXmlElement* child = parent->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        CAtlStringA name;
        HRESULT hr = CXMLElementReader::GetNodeName(child, name);
        if (FAILED(hr))
            return hr;
        if (Is(name, "defs")) {
            ReadFillDefinitions(child, manager);
            continue;
        }
        // Loaded with the trust flag off and in full, whatever the caller asked for. This cannot
        // lead back into the present function for the same child, as "defs" was handled above.
        if (SUCCEEDED(CreateAnnotationFromXMLNode(child, manager, object, false, false)))
            return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT CXMLAnnotationHelper::CreateAnnotationFromXMLText(const char* text, ITempFileManager* manager,
                                                          IAnnotation4Base** object, bool trusted)
{
    if (text == nullptr)
        return E_INVALIDARG;
    // The tree is held by this local pointer and its elements go with it, so a loaded object must
    // not keep a TiXmlElement from here.
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    HRESULT hr = TiXmlHelper::InitializeTiXmlDocumentFromText(document, text);
    if (FAILED(hr))
        return hr;
    return CreateAnnotationFromXMLNode(document->RootElement(), manager, object, trusted, false);
}

// The output text is assigned last, so it keeps its old value when a step fails.
HRESULT CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(IAnnotation4Base* object, CAtlStringA& text,
                                                              XSAVE mode)
{
    CComPtr<IORVELXMLWriter> writer;
    HRESULT hr = IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    if (FAILED(hr))
        return hr;
    if (object == nullptr)
        return E_INVALIDARG;
    hr = object->SaveToXML(mode, writer, 0);
    if (FAILED(hr))
        return hr;
    text = writer->get_output();
    return S_OK;
}

// Appends to objects and does not clear it. A child that cannot be built is left out without an
// error, but a name or link that cannot be read ends the load at once, with the earlier objects
// already in the array.
HRESULT CXMLAnnotationHelper::LoadSubAnnotationsFromNode(CAnnotationArray& objects, TiXmlElement* element,
                                                         ITempFileManager* manager)
{
    CAtlArray<TiXmlElement*> children;
    HRESULT hr = CXMLElementReader::GetChildNodes(element, children);
    if (FAILED(hr))
        return hr;
    for (size_t i = 0; i < children.GetCount(); ++i) {
        TiXmlElement* child = children[i];
        CAtlStringA name;
        hr = CXMLElementReader::GetNodeName(child, name);
        if (FAILED(hr))
            return hr;
        if (Is(name, "defs")) {
            ReadFillDefinitions(child, manager);
            continue;
        }
        CComPtr<IAnnotation4Base> object;
        if (SUCCEEDED(CreateAnnotationFromXMLNode(child, manager, &object, false, false)) && object) {
            objects.Add(object);
            continue;
        }
        // An exported link after an object gives that object its link.
        if (Is(name, "a")) {
            // Reached because TypeForElement refuses an "a". For the children rect, a, line the
            // link goes to the rect, the last object added; an "a" met while the array is empty
            // has no effect.
            CAtlString href;
            hr = GetTextAttributeW(child, "xlink:href", href);
            if (FAILED(hr))
                return hr;
            if (!href.IsEmpty() && objects.GetCount() > 0)
                objects[objects.GetCount() - 1]->PutProperty(CStringProp(PROPID_LINK, href));
        }
    }
    // Runs once over the finished list, when both ends of a connection can be present.
    LinkConnections(objects);
    return S_OK;
}

// The fills defined beside the objects go into the fill registry, where the
// objects' fill references find them; their pictures are found in the
// working folder the objects are read for. Text read without one (a
// question's part) leaves the registry's folder as it was.
void CXMLAnnotationHelper::ReadFillDefinitions(TiXmlElement* defs, ITempFileManager* manager)
{
    if (manager)
        SDBrushHelper::AttachTempFileManager(manager);
    SDBrushHelper::LoadFromXML(defs);
}

// Connections read back with their ends are joined again.
void CXMLAnnotationHelper::LinkConnections(CAnnotationArray& objects)
{
    CAnnotationManipulator::FixUpConnections(objects);
}

// ---------------------------------------------------------------------------
// Link wrapper of plain SVG export

HRESULT CXMLAnnotationHelper::CreateAnnotationLinkTagStart(IORVELXMLWriter* writer, const wchar_t* link, float,
                                                           float, float, float, bool iconMode,
                                                           boost::shared_ptr<IAnnotationResource> resource,
                                                           long page)
{
    // Icon mode writes nothing here, because CreateAnnotationLinkTagEnd then writes the whole
    // link. The position arguments are unnamed as the wrapper has no geometry of its own.
    if (iconMode || writer == nullptr)
        return S_OK;
    ExportLink resolved;
    if (!ResolveExportLink(link, resource, page, false, resolved))
        return S_OK;
    // A page link without a handler gets no wrapper. The end function repeats this condition, and
    // the two must change together or the tags no longer pair up.
    if (resolved.type != LINK_TYPE_URL && resolved.type != LINK_TYPE_FILE && resolved.onclick.IsEmpty())
        return S_OK;
    OpenLinkElement(writer, resolved);
    return S_OK;
}

HRESULT CXMLAnnotationHelper::CreateAnnotationLinkTagEnd(IORVELXMLWriter* writer, const wchar_t* link, float x,
                                                         float y, float width, float height, bool iconMode,
                                                         boost::shared_ptr<IAnnotationResource> resource,
                                                         long page)
{
    if (writer == nullptr)
        return S_OK;
    ExportLink resolved;
    // Nothing is carried over from the start call: the link is resolved a second time, which has
    // to give the same answer, so the arguments and the resource must not change in between.
    if (!iconMode) {
        // Close the wrapper the start opened for the same link.
        if (ResolveExportLink(link, resource, page, false, resolved) &&
            (resolved.type == LINK_TYPE_URL || resolved.type == LINK_TYPE_FILE || !resolved.onclick.IsEmpty()))
            writer->endElement("a");
        return S_OK;
    }
    // The true asks for page numbers on previous and next links too, so the icon calls
    // displayPageWithUpdate in place of onPagePrev or onPageNext.
    if (!ResolveExportLink(link, resource, page, true, resolved))
        return S_OK;

    OpenLinkElement(writer, resolved);
    // Whatever is neither a web nor a file link gets the page icon, even when no handler was found
    // for it.
    const char* icon = resolved.type == LINK_TYPE_URL    ? kWebLinkIcon
                       : resolved.type == LINK_TYPE_FILE ? kFileLinkIcon
                                                         : kPageLinkIcon;
    CAtlStringA href("data:;base64,");
    href += icon;
    writer->startElement("image");
    writer->WriteFloatAttribute("x", x);
    writer->WriteFloatAttribute("y", y);
    writer->WriteFloatAttribute("width", width);
    writer->WriteFloatAttribute("height", height);
    writer->WriteTextAttribute("xlink:href", href.GetString());
    writer->endElement("image");
    writer->endElement("a");
    return S_OK;
}

// ---------------------------------------------------------------------------
// Shared attribute readers and writers

int CXMLAnnotationHelper::MarkerCounter(const char* attribute, eSDLineCap cap)
{
    // Counts up after reading, so the first square marker gets 0 and the next 1. A cap without a
    // marker also gives 0 but changes nothing.
    int* counter = MarkerCounterFor(attribute, cap, nullptr);
    if (counter == nullptr)
        return 0;
    return (*counter)++;
}

HRESULT CXMLAnnotationHelper::WriteMarkerAttribute(IORVELXMLWriter* writer, const char* attribute,
                                                   eSDLineCap cap, CAtlStringA& id)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // The lookup here tells whether there is a marker and fetches the prefix; MarkerCounter then
    // draws the number, once. The first two square ends give "Square0" and "Square1". For other
    // caps id is used as the caller passed it.
    const char* prefix = nullptr;
    if (MarkerCounterFor(attribute, cap, &prefix) != nullptr)
        id.Format("%s%d", prefix, MarkerCounter(attribute, cap));
    CAtlStringA value;
    value.Format("url(#%s)", id.GetString());
    return writer->WriteTextAttribute(attribute, value.GetString());
}

HRESULT CXMLAnnotationHelper::WriteDashStyleAttribute(IORVELXMLWriter* writer, const char* attribute,
                                                      eSDDashStyle style, int width)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // Lengths scale with the line width, a dash being three widths and a dot or gap one. At width
    // 2 a dash is "6,2", a dot "2,2" and dash-dot "6,2,2,2".
    int w = width;
    int d = 3 * width;
    CAtlStringA value;
    switch (style) {
    case SDDashStyleDash:
        value.Format("%i,%i", d, w);
        break;
    case SDDashStyleDot:
        value.Format("%i,%i", w, w);
        break;
    case SDDashStyleDashDot:
        value.Format("%i,%i,%i,%i", d, w, w, w);
        break;
    case SDDashStyleDashDotDot:
        value.Format("%i,%i,%i,%i,%i,%i", d, w, w, w, w, w);
        break;
    default:
        break;
    }
    return writer->WriteTextAttribute(attribute, value.GetString());
}

HRESULT CXMLAnnotationHelper::GetDashStyleAttributeFromElement(TiXmlElement* element, const char* attribute,
                                                               eSDDashStyle* style, const CAtlString&)
{
    CAtlStringA value;
    HRESULT hr = CXMLElementReader::GetTextAttributeFromNode(element, attribute, value);
    if (FAILED(hr))
        return hr;
    if (value.IsEmpty() || style == nullptr)
        return E_FAIL;
    // The count of numbers tells the longer patterns apart; their values are not checked. With
    // two, equal numbers mean dots, so "2,2" is a dot and "6,2" a dash. Reading stops at the first
    // piece that does not fit, and a count of 1, 3 or 5 is refused.
    int n[6] = {0, 0, 0, 0, 0, 0};
    int count = std::sscanf(value.GetString(), "%i,%i,%i,%i,%i,%i", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]);
    switch (count) {
    case 2:
        *style = n[0] == n[1] ? SDDashStyleDot : SDDashStyleDash;
        return S_OK;
    case 4:
        *style = SDDashStyleDashDot;
        return S_OK;
    case 6:
        *style = SDDashStyleDashDotDot;
        return S_OK;
    default:
        return E_FAIL;
    }
}

HRESULT CXMLAnnotationHelper::GetLineCapFromNode(TiXmlElement* element, const char* attribute, eSDLineCap* cap,
                                                 const CAtlString&)
{
    CAtlStringA value;
    HRESULT hr = CXMLElementReader::GetTextAttributeFromNode(element, attribute, value);
    if (FAILED(hr))
        return hr;
    // The five characters are the "url(#" that WriteMarkerAttribute puts before the id; a shorter
    // or equal text would leave nothing to compare.
    if (cap == nullptr || value.GetLength() <= 5)
        return E_FAIL;
    const char* id = value.GetString() + 5;
    static const struct {
        const char* name;
        eSDLineCap cap;
    } kCaps[] = {{"Square", SDLineCapSquareAnchor},    {"Circle", SDLineCapRoundAnchor},
                 {"ArrowStart", SDLineCapArrowAnchor}, {"ArrowEnd", SDLineCapArrowAnchor},
                 {"Arrow", SDLineCapArrowAnchor},      {"Diamond", SDLineCapDiamondAnchor}};
    // Compares beginnings, because a number and a closing bracket follow: "url(#Circle12)" leaves
    // "Circle12)", which matches "Circle". The entries that begin with "Arrow" give the same cap,
    // so their order does not matter.
    for (const auto& entry : kCaps) {
        if (std::strncmp(id, entry.name, std::strlen(entry.name)) == 0) {
            *cap = entry.cap;
            return S_OK;
        }
    }
    return E_FAIL;
}

// Replaces the contents of points. A missing element or attribute is refused before the array is
// touched; an empty attribute gives an empty array and S_OK.
HRESULT CXMLAnnotationHelper::GetPointsAttributeFromNode(TiXmlElement* element, CAtlArray<PointF>& points)
{
    const char* text = element ? element->Attribute("points") : nullptr;
    if (!text)
        return E_INVALIDARG;
    points.RemoveAll();
    // Room for a point per comma at once: the array would otherwise grow
    // (and be copied) a few dozen times for every stroke.
    size_t commas = 0;
    for (const char* c = text; (c = std::strchr(c, ',')) != nullptr; ++c)
        ++commas;
    const bool sized = points.SetCount(commas);
    size_t count = 0;
    // Pieces between blanks, each "x,y"; a piece without a comma is passed
    // over. Read in place: a stroke has thousands of points, and strings
    // made for every piece took most of the time of opening a document.
    const char* piece = text;
    for (;;) {
        // In "1,2 7 3,4" two commas make room for two points; "7" is skipped, leaving (1,2) and
        // (3,4). The comma search is bounded by the end of the piece, or "7" would borrow the
        // comma of "3,4".
        const char* blank = std::strchr(piece, ' ');
        const char* end = blank ? blank : piece + std::strlen(piece);
        const char* comma = static_cast<const char*>(std::memchr(piece, ',', static_cast<size_t>(end - piece)));
        if (comma) {
            const PointF point(FiniteFloatFromRange(piece, comma), FiniteFloatFromRange(comma + 1, end));
            if (sized)
                points[count++] = point;
            else
                points.Add(point);
        }
        if (!blank)
            break;
        piece = blank + 1;
    }
    // A piece with several commas yields one point but was counted more than once, so the unused
    // places at the end are cut off.
    if (sized)
        points.SetCount(count);
    return S_OK;
}

// Turns a corner and a size into two corners: x 10 and width 30 give right 40. All four attributes
// must be readable; right and bottom are written on success alone, but x and y may already have
// changed when false comes back.
bool CXMLAnnotationHelper::LoadBoundingBoxFromXML(TiXmlElement* element, float& x, float& y, float& right,
                                                  float& bottom)
{
    if (element == nullptr)
        return false;
    float width = 0.0f;
    float height = 0.0f;
    if (FAILED(CXMLElementReader::GetFloatAttributeFromNode(element, "x", &x)) ||
        FAILED(CXMLElementReader::GetFloatAttributeFromNode(element, "y", &y)) ||
        FAILED(CXMLElementReader::GetFloatAttributeFromNode(element, "width", &width)) ||
        FAILED(CXMLElementReader::GetFloatAttributeFromNode(element, "height", &height)))
        return false;
    right = x + width;
    bottom = y + height;
    return true;
}

// Null out pointers are allowed. The others are written in any case, with no rotation and no flips
// when the attribute is missing or empty, and the failure is returned beside them.
HRESULT CXMLAnnotationHelper::GetTransformAttributeFromNode(TiXmlElement* element, const char* attribute,
                                                            float* angle, bool* horizontalFlip,
                                                            bool* verticalFlip)
{
    float turned = 0.0f;
    bool flipH = false;
    bool flipV = false;
    CAtlStringA value;
    HRESULT hr = CXMLElementReader::GetTextAttributeFromNode(element, attribute, value);
    if (SUCCEEDED(hr) && value.IsEmpty())
        hr = E_FAIL;
    if (SUCCEEDED(hr)) {
        // Both parts are searched by name, so they may come in either order. "rotate(45,10,20)
        // scale(-1,1)" gives 45, a horizontal flip and no vertical one.
        int rotate = value.Find("rotate(");
        if (rotate >= 0) {
            int from = rotate + 7;
            int comma = value.Find(',', from);
            CAtlStringA number = comma >= 0 ? value.Mid(from, comma - from) : value.Mid(from);
            turned = FiniteFloatFromText(number.GetString());
        }
        int scale = value.Find("scale(");
        if (scale >= 0) {
            int from = scale + 6;
            int comma = value.Find(',', from);
            // A scale with a single number is ignored. A factor counts as a flip when its whole
            // part is -1; other sizes have no effect.
            if (comma >= 0) {
                int close = value.Find(')', comma);
                CAtlStringA sx = value.Mid(from, comma - from);
                CAtlStringA sy = close >= 0 ? value.Mid(comma + 1, close - comma - 1) : value.Mid(comma + 1);
                flipH = std::atoi(sx.GetString()) == -1;
                flipV = std::atoi(sy.GetString()) == -1;
            }
        }
    }
    if (angle != nullptr)
        *angle = turned;
    if (horizontalFlip != nullptr)
        *horizontalFlip = flipH;
    if (verticalFlip != nullptr)
        *verticalFlip = flipV;
    return hr;
}
