/*
 * Moves a page between its SVG-like XML and the fields of CTemplateInfo. WritePageToXML writes the
 * root's attributes first and then the child elements; both file readers pass through
 * ReadCountedPage and ReadParsedPage to ReadPageFromXML, which fills the form. Both directions use
 * the shared brush registry of SDBrushHelper, so fills must be registered before the objects and
 * background that name them. The gallery methods reuse the page writer and add a preview and an
 * object list for the packager. MoveAnnotationsToProtectedLayer works on the form alone and folds
 * patterns and locked objects into one group.
 */
#include "TemplateInfo.h"

#include "QuestionUtilities.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include <QtGlobal>

#include <sys/stat.h>

#include "AnnotationKeptElement.h"
#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "DecompressedFileWrapper.h"
#include "GalleryItemFileHelper.h"
#include "FileManipulator.h"
#include "GlobalFileSaveErrorInfo.h"
#include "IAnnotation4List.h"
#include "ITempFileManager.h"
#include "PageShapeCheck.h"
#include "DrawPageHelper.h"
#include "SDBackingStore.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SideFileScope.h"
#include "XMLHelper.h"
#include "XMLLogger.h"
#include "annotationhelper.h"
#include "brushhelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

// Descriptions handed to the attribute readers along with each name.
const CAtlString XMLDescriptionTextureFill(L"Class parameter, checks for the attribute value is st_brush or not.");
const CAtlString XMLDescriptionGroupDetails(
    L"Class parameter, checks for the attribute value e.g.'protected', 'foreground'.");
const CAtlString XMLDescriptionQuestion(L"Class parameter, checks for the attribute value is question or not.");
const CAtlString XMLDescriptionQuestionYN(
    L"Class parameter, checks for the attribute value is questionchoice or not.");
const CAtlString XMLDescriptionQuestionEllipse(L"Class parameter, checks for the attribute value is group or not.");
const CAtlString XMLDescriptionNumeric(
    L"Class parameter, checks for the attribute value e.g.'shortanswernumeric', 'shortanswer'.");
const CAtlString XMLDescriptionID(L"st_id parameter of rect annotations, used to select the background brush.");
const CAtlString XMLDescriptionStyle(L"style parameter of rect annotation, used to set the brush style.");
const CAtlString XMLDescriptionPatternID(
    L"id parameter, used to specify the different patterns applied to the page. Valid values are "
    L"\u2018TopLeftPattern\u2019, \u2019TopPattern\u2019, \u2019LeftPattern\u2019, \u2019MainPattern\u2019, "
    L"\u2019RepeatingPattern\u2019 etc.");
const CAtlString XMLDescriptionPatternWidth(
    L"width parameter, used to specify the width of the patterns applied to the page.");
const CAtlString XMLDescriptionPatternHeight(
    L"height parameter, used to specify the height of the patterns applied to the page.");
const CAtlString XMLDescriptionWidth(L"width parameter, used to specify the page width.");
const CAtlString XMLDescriptionHeight(L"height parameter, used to specify the page height.");
const CAtlString XMLDescriptionGUID(L"xml:id parameter, used to specify the GUID of the page.");
const CAtlString XMLDescriptionFillColor(L"fill parameter, used to set the color in solid brush for background fill.");
const CAtlString XMLDescriptionShadeType(L"shadetype parameter, specifies the shade type used on the page.");
const CAtlString XMLDescriptionShadeLeft(
    L"shadeleft parameter, used to specify the left position of Screen shade.");
const CAtlString XMLDescriptionShadeRight(
    L"shaderight parameter, used to specify the right position of Screen shade.");
const CAtlString XMLDescriptionShadeTop(L"shadetop parameter, used to specify the top position of Screen shade.");
const CAtlString XMLDescriptionShadeBottom(
    L"shadebottom parameter, used to specify the bottom position of Screen shade.");
const CAtlString XMLDescriptionFormat(
    L"format parameter, specifies the format of the QuestionText. e.g. \u2018choice\u2019, \u2019trueorfalse\u2019, "
    L"\u2019yesorno\u2019, \u2019selection\u2019 etc.");

namespace {

// Put in front again when a compact gallery item is rebuilt from its root element, because the XML
// taken from the root starts at that element.
const char kDeclarationText[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
// The width that pages are written with. A wider page has its foreground objects scaled down to it
// on reading, so changing this value changes the meaning of stored coordinates.
const int kPageWidth = 800;
const int kDefaultPageHeight = 600;
// A file height at or below this is not believed.
const int kSmallestFileHeight = 199;
const float kAnswerLeftMargin = 30.0f;
const float kAnswerBoxHeight = 37.0f;

// Page size for the SVG export, shared by the whole process: WritePageToXML sets it and
// WritePatternElement divides it into tiles. A later export replaces the values, so they describe
// the page written last.
int g_nExportPageWidth = 800;
int g_nExportPageHeight = 600;

// Gallery mode is left out because GalleryText writes the declaration itself before it calls
// WritePageToXML; answering true for it would put two declarations in one text.
bool WritesDeclaration(XSAVE mode)
{
    return mode != XSAVE_LEGACY_9 && mode != XSAVE_LEGACY_8 && mode != XSAVE_SVGEXPORT && mode != XSAVE_GALLERY;
}

// The format must contain one conversion for a long-sized value, such as %ld or %lu. The result is
// cut to 63 characters by the buffer.
CAtlStringA Format(const char* format, long value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return CAtlStringA(text);
}

// A missing attribute comes back as an empty string, so callers can compare the class directly
// without looking at a result code.
CAtlStringA ClassOf(const TiXmlElement* element, const CAtlString& description)
{
    CAtlStringA value;
    if (FAILED(CXMLElementReader::GetTextAttributeFromNode(element, "class", value, description)))
        value.Empty();
    return value;
}

// The page's objects, scaled, when the file was drawn for a wider page.
void ScaleObjects(CAnnotationArray& objects, float factor)
{
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i] != nullptr)
            CAnnotationManipulator::ScaleAnnotation(objects[i], factor);
    }
}

// All text and CDATA children joined, so a script split over several
// sections comes back whole.
CAtlString ElementText(const TiXmlElement* element)
{
    std::string text;
    for (const TiXmlNode* child = element->FirstChild(); child != nullptr; child = child->NextSibling()) {
        // ToText answers for plain text and CDATA alike, while comments and nested elements give
        // null and add nothing. The pieces stay UTF-8 until all are joined and are converted once.
        if (child->ToText() != nullptr)
            text += child->Value();
    }
    return MakeWideStringFromUTF8String(CAtlStringA(text.c_str()));
}

// The reference that QueryInterface adds is owned by the returned pointer. A null object, or one
// without the interface, gives an empty pointer.
CComPtr<IAnnotation4Base> AsBase(IUnknown* object)
{
    CComPtr<IAnnotation4Base> base;
    if (object != nullptr)
        object->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&base));
    return base;
}

// A stored position truncated toward zero; one that no int holds (out of
// range, or not a number) lays out as 0, as a pattern without extent does.
int Truncated(float value)
{
    // Written as a negated range test because each comparison with NaN is false, so NaN lands here
    // too. The upper bound is 2147483648 and excluded, since INT_MAX itself has no exact float;
    // converting a float outside the int range would be undefined.
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    return static_cast<int>(value);
}

// The comparison is made on the long before it is narrowed, so a huge value ends at the limit
// instead of wrapping: 5000 with limits 0 and 800 gives 800, and -20 gives 0.
int Clamp(long value, int low, int high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return static_cast<int>(value);
}

}  // namespace

void _setPageSize(int width, int height)
{
    g_nExportPageWidth = width;
    g_nExportPageHeight = height;
}

void _getPageSize(int& width, int& height)
{
    width = g_nExportPageWidth;
    height = g_nExportPageHeight;
}

CTemplateInfo::CTemplateInfo(ITempFileManager* manager)
    : m_pTempFileManager(manager),
      m_bBackgroundItem(false),
      m_rcScreenCurtain(0, 0, 0, 0),
      m_nShadeType(0),
      m_nPageHeight(kDefaultPageHeight),
      m_crBackgroundColor(0xFFFFFF),
      m_bMixedRealityMode(false)
{
    // A page starts white and solid, with no fill id.
    m_BackgroundBrush.m_eBrushType = SDBrushTypeSolidColor;
    m_BackgroundBrush.m_SolidBrush.m_Color = Color(0xFFFFFFFFu);
    m_BackgroundBrush.m_nID = -1;
}

CTemplateInfo::~CTemplateInfo() {}

// --- Writing ----------------------------------------------------------------

CMyRectFillElement::CMyRectFillElement(const CAtlStringA& fill, int x, int y, int width, int height)
    : m_strFill(fill), m_x(x), m_y(y), m_nWidth(width), m_nHeight(height)
{
}

HRESULT CMyRectFillElement::Write(IORVELXMLWriter* writer) const
{
    writer->startElement("rect");
    writer->WriteTextAttribute("fill", m_strFill);
    writer->WriteTextAttribute("stroke", "none");
    writer->WriteLongAttribute("x", m_x);
    writer->WriteLongAttribute("y", m_y);
    // -1 stands for the full extent. WriteProtectedLayerElement passes it as the height of the
    // repeating rectangle, which has no fixed length of its own.
    if (m_nWidth == -1)
        writer->WriteTextAttribute("width", "100%");
    else
        writer->WriteLongAttribute("width", m_nWidth);
    if (m_nHeight == -1)
        writer->WriteTextAttribute("height", "100%");
    else
        writer->WriteLongAttribute("height", m_nHeight);
    return writer->endElement("rect");
}

// Null slots are skipped. An object that answers something other than S_OK does not stop the loop,
// so those after it are still written; the last such answer is what the caller gets.
HRESULT WritePageAnnotationsToXML(IORVELXMLWriter* writer, XSAVE mode, CAnnotationArray& objects, long pageNumber)
{
    HRESULT last = S_OK;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i] == nullptr)
            continue;
        const HRESULT result = objects[i]->SaveToXML(mode, writer, pageNumber);
        if (result != S_OK)
            last = result;
    }
    return last;
}

// Outside the export the object is wrapped in a named pattern element that a rectangle refers to
// later. In the export the object itself is written, once or as tiles. The y value is where the
// tiling starts and is used just in the pattern form.
HRESULT WritePatternElement(IORVELXMLWriter* writer, const char* id, long y, int width, int height,
                            IAnnotation4Base* object, XSAVE mode)
{
    if (mode != XSAVE_SVGEXPORT) {
        writer->startElement("pattern");
        writer->WriteTextAttribute("id", id);
        writer->WriteTextAttribute("patternUnits", "userSpaceOnUse");
        writer->WriteTextAttribute("x", "0");
        writer->WriteLongAttribute("y", y);
        writer->WriteLongAttribute("width", width);
        writer->WriteLongAttribute("height", height);
        object->SaveToXML(mode, writer, 0);
        writer->endElement("pattern");
        return S_OK;
    }
    // Zero for both sizes marks an object that does not repeat, as the non-repeating pattern is
    // passed; it is written once where it stands.
    if (width == 0 && height == 0) {
        object->SaveToXML(mode, writer, 0);
        return S_OK;
    }
    // The export has no patterns: the object is laid out as a grid of copies
    // over the exported page.
    int pageWidth = 0, pageHeight = 0;
    _getPageSize(pageWidth, pageHeight);
    // A size of 0 means no repeat in that direction and also keeps the division from failing. On
    // an 800 by 600 page a tile of 200 by 150 gives 4 columns and 4 rows, so 16 copies; a tile
    // larger than the page divides to 0 and is raised to 1.
    const int columns = width == 0 ? 1 : std::max(1, pageWidth / width);
    const int rows = height == 0 ? 1 : std::max(1, pageHeight / height);
    float left = 0, top = 0, right = 0, bottom = 0;
    // Each copy is placed from this first position and not from the one before it, so rounding
    // errors do not add up across the grid.
    object->get_RawPosition(&left, &top, &right, &bottom);
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const float dx = static_cast<float>(i * width);
            const float dy = static_cast<float>(j * height);
            object->put_RawPosition(left + dx, top + dy, right + dx, bottom + dy, true);
            object->SaveToXML(mode, writer, 0);
        }
    }
    // The copies are made by moving the page's own object about, so it has to be put back or the
    // form would keep it at the last tile.
    object->put_RawPosition(left, top, right, bottom, true);
    return S_OK;
}

// Writes the protected group in two steps: the patterns, inside defs except in the export, and
// then the rectangles filled with them. The rectangles are gathered while the patterns go out,
// because each needs the size and start worked out for its pattern.
HRESULT WriteProtectedLayerElement(IORVELXMLWriter* writer, CTemplateInfo* form, XSAVE mode)
{
    IAnnotation4Base* nonRepeating = form->m_pProtectedNonRepeatingPattern;
    IAnnotation4Base* repeating = form->m_pProtectedRepeatingPattern;
    // ReadPLAnnotationsFromXML takes both names as the repeating pattern, so a page written in
    // either form reads back the same way. The id must match the one in the rectangle's url.
    const char* repeatingId = mode == XSAVE_LEGACY_8 ? "MainPattern" : "RepeatingPattern";

    writer->startElement("g");
    writer->WriteTextAttribute("class", "protected");
    if (mode != XSAVE_SVGEXPORT)
        writer->startElement("defs");

    CAtlArray<CMyRectFillElement> rectangles;
    long startY = 0;
    if (nonRepeating != nullptr) {
        float left = 0, top = 0, right = 0, bottom = 0;
        nonRepeating->get_RawPosition(&left, &top, &right, &bottom);
        // The zero sizes tell WritePatternElement not to tile this object; its true size goes into
        // the rectangle instead.
        WritePatternElement(writer, "TopLeftPattern", 0, 0, 0, nonRepeating, mode);
        rectangles.Add(
            CMyRectFillElement("url(#TopLeftPattern)", 0, 0, Truncated(right - left), Truncated(bottom - top)));
        // The repeating part begins under the non-repeating one. With a bottom edge of 120.7 it
        // starts at 120; without a non-repeating pattern it starts at 0.
        startY = Truncated(bottom);
    }
    if (repeating != nullptr) {
        float left = 0, top = 0, right = 0, bottom = 0;
        repeating->get_RawPosition(&left, &top, &right, &bottom);
        // Adding 0.5 before truncating rounds a positive size to the nearest whole unit: 99.6
        // becomes 100.1 and then 100. Plain truncation would make the tile a unit too small.
        const int width = Truncated(right - left + 0.5f);
        const int height = Truncated(bottom - top + 0.5f);
        WritePatternElement(writer, repeatingId, startY, width, height, repeating, mode);
        rectangles.Add(CMyRectFillElement(CAtlStringA("url(#") + repeatingId + ")", 0, static_cast<int>(startY),
                                          width, -1));
    }

    if (mode != XSAVE_SVGEXPORT)
        writer->endElement("defs");
    for (size_t i = 0; i < rectangles.GetCount(); ++i)
        rectangles[i].Write(writer);
    writer->endElement("g");
    return S_OK;
}

// Chooses by brush kind: kinds 1 to 3 are written as a definition plus a rectangle that refers to
// it, a solid or transparent brush as a plain colour, and other kinds leave no rectangle.
// ReadBackground looks for that rectangle as a child of the root.
HRESULT CTemplateInfo::WriteBackground(IORVELXMLWriter* writer)
{
    SDBrushConfigure& fill = m_BackgroundBrush;
    const int kind = static_cast<int>(fill.m_eBrushType);
    if (kind >= 1 && kind <= 3) {
        // Marking the id as saved keeps the same definition from being written again during this
        // save, for example when another user of the brush comes later.
        if (!SDBrushHelper::IsBrushSaved(fill.m_nID)) {
            fill.GenerateSVG(writer);
            SDBrushHelper::AddSavedBrush(fill.m_nID);
        }
        writer->startElement("rect");
        writer->WriteTextAttribute("x", "0");
        writer->WriteTextAttribute("y", "0");
        writer->WriteTextAttribute("width", "100%");
        writer->WriteTextAttribute("height", "100%");
        writer->WriteTextAttribute("style", Format("fill:url(#%ld)", fill.m_nID));
        return writer->endElement("rect");
    }

    COLORREF colour;
    if (kind == 0) {
        const Color argb = fill.m_SolidBrush.m_Color;
        // Pure white is left out because a new form already starts white, and ReadBackground
        // leaves the brush alone when it finds no rectangle. The alpha value plays no part in this
        // test.
        if (argb.GetR() == 255 && argb.GetG() == 255 && argb.GetB() == 255)
            return S_OK;
        // COLORREF keeps red in the lowest byte and blue in the third, the reverse of the usual
        // RGB order: red 255, green 128, blue 0 becomes 0x0080FF.
        colour = static_cast<COLORREF>(argb.GetR()) | (static_cast<COLORREF>(argb.GetG()) << 8) |
                 (static_cast<COLORREF>(argb.GetB()) << 16);
    } else if (kind == static_cast<int>(SDBrushConfigure::BrushTypeTransparent)) {
        // A transparent brush shows the separate background colour. The mask drops the top byte,
        // so white is recognised whatever that byte holds.
        if ((m_crBackgroundColor & 0xFFFFFF) == 0xFFFFFF)
            return S_OK;
        colour = m_crBackgroundColor;
    } else {
        return S_OK;
    }
    writer->startElement("rect");
    writer->WriteTextAttribute("x", "0");
    writer->WriteTextAttribute("y", "0");
    writer->WriteTextAttribute("width", "100%");
    writer->WriteTextAttribute("height", "100%");
    writer->WriteColorAttribute("fill", colour);
    // A fill without an id has none to give; "%u" of -1 would read back as
    // an id that wraps the fill counter.
    if (fill.m_nID >= 0)
        writer->WriteTextAttribute("st_id", Format("%lu", static_cast<unsigned long>(fill.m_nID)));
    return writer->endElement("rect");
}

// The null argument makes an empty ObjectWriter, which sends the foreground through
// WritePageAnnotationsToXML.
HRESULT CTemplateInfo::WritePageToXML(IORVELXMLWriter* writer, XSAVE mode, long pageNumber)
{
    return WritePageToXML(writer, mode, pageNumber, nullptr);
}

// When each is set, it writes every non-null foreground object in place of SaveToXML, and its
// first failure ends the loop. It is not called in the export, where one image takes the place of
// the objects. A failed write returns with the open elements unclosed, so the caller must discard
// the output.
HRESULT CTemplateInfo::WritePageToXML(IORVELXMLWriter* writer, XSAVE mode, long pageNumber, const ObjectWriter& each)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (WritesDeclaration(mode))
        writer->OutputXMLHeader();
    // Paired with EndSaveSVG on both the failure path and the normal end. A new early return below
    // this line has to make that call as well.
    SDBrushHelper::BeginSaveSVG();

    const int height = m_nPageHeight > 0 ? m_nPageHeight : kDefaultPageHeight;
    writer->startElement("svg");
    writer->WriteLongAttribute("width", kPageWidth);
    writer->WriteLongAttribute("height", height);
    if (!m_strPageGuid.IsEmpty())
        writer->WriteTextAttributeW("xml:id", m_strPageGuid.GetString());
    if (mode == XSAVE_SVGEXPORT) {
        writer->WriteTextAttribute("id", Format("page%ld", pageNumber));
        writer->WriteTextAttribute("x", "130");
        writer->WriteTextAttribute("y", "90");
        // Must come before the protected layer is written, since WritePatternElement takes its
        // number of columns and rows from this size.
        _setPageSize(kPageWidth, height);
    }
    // A shade type of 0 leaves out all five attributes, and ReadScreenShade takes a missing
    // shadetype as no shade with an empty rectangle.
    if (m_nShadeType != 0) {
        writer->WriteLongAttribute("shadetype", static_cast<LONG>(m_nShadeType));
        writer->WriteLongAttribute("shadeleft", m_rcScreenCurtain.left);
        writer->WriteLongAttribute("shadetop", m_rcScreenCurtain.top);
        writer->WriteLongAttribute("shaderight", m_rcScreenCurtain.right);
        writer->WriteLongAttribute("shadebottom", m_rcScreenCurtain.bottom);
    }
    if (mode == XSAVE_SVGEXPORT) {
        writer->WriteTextAttribute("preserveAspectRatio", "xMinYMin meet");
        char viewBox[64];
        std::snprintf(viewBox, sizeof viewBox, "0 0 %i %i", kPageWidth, height);
        writer->WriteTextAttribute("viewBox", viewBox);
    }

    // The attributes of the root end here. From this point child elements are opened, so a new
    // root attribute has to be written further up.
    if (m_pMixedRealityHotspots != nullptr && m_pMixedRealityHotspots->IsEnable())
        m_pMixedRealityHotspots->SaveToXML(writer);
    if (!m_strTitle.IsEmpty()) {
        writer->startElement("title");
        writer->WriteElementValue(MakeUTF8StringFromUnicodeString(m_strTitle));
        writer->endElement("title");
    }
    if (!m_strPageScript.IsEmpty()) {
        writer->startElement("script");
        writer->WriteTextAttribute("type", "text/rubyscript");
        // A script holding "]]>" goes out as escaped text: it reads back
        // unchanged either way.
        writer->WriteCDATAElement(MakeUTF8StringFromUnicodeString(m_strPageScript));
        writer->endElement("script");
    }
    WriteBackground(writer);
    m_PageSnap.SaveToXML(writer);
    if (m_pProtectedNonRepeatingPattern != nullptr || m_pProtectedRepeatingPattern != nullptr)
        WriteProtectedLayerElement(writer, this, mode);

    if (m_Annotations.GetCount() > 0) {
        writer->startElement("g");
        writer->WriteTextAttribute("class", "foreground");
        // The export shows the whole foreground as one picture named after the page's GUID. This
        // code writes just the reference to that picture, not the picture itself.
        if (mode == XSAVE_SVGEXPORT) {
            writer->startElement("image");
            writer->WriteTextAttribute("width", "100%");
            writer->WriteTextAttribute("height", "100%");
            writer->WriteTextAttributeW("xlink:href", (m_strPageGuid + L".png").GetString());
            writer->endElement("image");
        } else {
            // The two ways of writing exclude each other: the plain call runs without a callback,
            // and the loop condition tests the callback first. A success code other than S_OK does
            // not count as failure here.
            HRESULT result = S_OK;
            if (!each)
                result = WritePageAnnotationsToXML(writer, mode, m_Annotations, pageNumber);
            for (size_t i = 0; each && i < m_Annotations.GetCount() && SUCCEEDED(result); ++i)
                if (m_Annotations[i] != nullptr)
                    result = each(writer, m_Annotations[i]);
            if (FAILED(result)) {
                SDBrushHelper::EndSaveSVG();
                CGlobalFileSaveErrorInfo::noteErrorOccurred(__FILE__, __LINE__, result,
                                                            L"WritePageAnnotationsToXML failed in WritePageToXML");
                return result;
            }
        }
        writer->endElement("g");
    }
    writer->endElement("svg");
    SDBrushHelper::EndSaveSVG();
    return S_OK;
}

// --- Reading ----------------------------------------------------------------

HRESULT ReadFillStyle(TiXmlElement* element)
{
    // Puts brush definitions into the registry under their ids. It has to run before the objects
    // beside them are created and before ReadBackground asks for a fill by id. Other defs elements
    // are passed over by their class.
    for (TiXmlElement* child = element->FirstChildElement("defs"); child != nullptr;
         child = child->NextSiblingElement("defs")) {
        if (ClassOf(child, XMLDescriptionTextureFill) == "st_brush")
            SDBrushHelper::LoadFromXML(child);
    }
    return S_OK;
}

// Handles one child of a layer in document order, which matters because a link marker applies to
// the object at the end of the list. A link marker with no object before it is ignored, and defs
// were dealt with by ReadFillStyle. The unnamed parameter is not used.
HRESULT ReadIndividualAnnotation(ITempFileManager* manager, TiXmlElement* element, CAnnotationArray& objects,
                                 bool, bool infoOnly)
{
    CAtlStringA name;
    CXMLElementReader::GetNodeName(element, name);
    if (name == "a") {
        // A link marker names the link of the object read just before it.
        CAtlString link;
        if (FAILED(CXMLElementReader::GetTextAttributeFromNodeW(element, "xlink:href", link)) || link.IsEmpty())
            return S_OK;
        if (objects.GetCount() > 0 && objects[objects.GetCount() - 1] != nullptr)
            objects[objects.GetCount() - 1]->PutProperty(CStringProp(PROPID_LINK, link));
        return S_OK;
    }
    if (name.CompareNoCase("defs") == 0)
        return S_OK;
    // Page files come from outside: their objects never load as trusted.
    CComPtr<IAnnotation4Base> object;
    const HRESULT result =
        CXMLAnnotationHelper::CreateAnnotationFromXMLNode(element, manager, &object, false, infoOnly);
    if (FAILED(result))
        return result;
    // Creation can succeed without giving an object; nothing is added then, so the list gains no
    // null entry from here.
    if (object != nullptr)
        objects.Add(object);
    return result;
}

// The result of each element is dropped on purpose of the loop: an element that cannot be read
// costs the page that one object, and the rest are still loaded in order.
HRESULT ReadAnnotationListFromXML(ITempFileManager* manager, CAtlArray<TiXmlElement*>& elements,
                                  CAnnotationArray& objects, bool forObjects, bool infoOnly)
{
    for (size_t i = 0; i < elements.GetCount(); ++i)
        ReadIndividualAnnotation(manager, elements[i], objects, forObjects, infoOnly);
    return S_OK;
}

// A group is taken apart so that its members stand directly in the pattern's list instead of one
// level deeper. An object that calls itself a collection but has no list interface is inserted as
// a single object.
void FlattenGroupIfNecessaryAndAddToList(IAnnotation4Base* object, CComPtr<IAnnotation4List>& list)
{
    if (object == nullptr || list == nullptr)
        return;
    if (CAnnotationManipulator::IsCollectionAnnotation(object)) {
        CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> group(object);
        if (group != nullptr) {
            list->InsertAnnotations(group);
            return;
        }
    }
    list->InsertAnnotation(object, -1);
}

// Collects the patterns into two lists, one that stands once and one that repeats. The outputs are
// written at the end and just for a list with content, so an early return leaves the caller's
// pointers as they were. Each output carries a reference that the caller must take over.
HRESULT ReadPLAnnotationsFromXML(ITempFileManager* manager, TiXmlElement* defs, IAnnotation4Base** nonRepeating,
                                 IAnnotation4Base** repeating)
{
    CComPtr<IAnnotation4List> top = CreateCollectionObject(manager);
    CComPtr<IAnnotation4List> main = CreateCollectionObject(manager);
    if (top == nullptr || main == nullptr)
        return E_FAIL;
    for (TiXmlElement* pattern = defs->FirstChildElement(); pattern != nullptr;
         pattern = pattern->NextSiblingElement()) {
        CAtlStringA id;
        const HRESULT found = CXMLElementReader::GetTextAttributeFromNode(pattern, "id", id, XMLDescriptionPatternID);
        if (FAILED(found))
            return found;
        // Only the first child counts, which matches WritePatternElement: it puts a single object
        // in each pattern, and several objects share one by being in a group. An empty pattern is
        // skipped.
        TiXmlElement* first = pattern->FirstChildElement();
        if (first == nullptr)
            continue;
        CComPtr<IAnnotation4Base> object;
        if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(first, manager, &object, false, false)) ||
            object == nullptr)
            continue;
        // Older and newer names are sorted into the same two lists, without regard to case.
        // TopPattern is known but its object is not kept, while an unknown id ends the reading
        // with an error.
        if (id.CompareNoCase("TopLeftPattern") == 0 || id.CompareNoCase("NonRepeatingPattern") == 0)
            FlattenGroupIfNecessaryAndAddToList(object, top);
        else if (id.CompareNoCase("LeftPattern") == 0 || id.CompareNoCase("MainPattern") == 0 ||
                 id.CompareNoCase("RepeatingPattern") == 0)
            FlattenGroupIfNecessaryAndAddToList(object, main);
        else if (id.CompareNoCase("TopPattern") != 0)
            return E_INVALIDARG;
    }
    // Detach gives up ownership without releasing, so the reference passes to the caller, and
    // ReadPageFromXML takes it with Attach.
    if (top->GetCount() > 0)
        *nonRepeating = AsBase(top).Detach();
    if (main->GetCount() > 0)
        *repeating = AsBase(main).Detach();
    return S_OK;
}

// Gives a short-answer question its answer box when the stored group has none. It needs a manager
// to create the box and leaves compact gallery items as they are. Returns true when at least one
// box was added.
bool CheckIfOldVersionNumericQuestion(TiXmlElement* group, CAnnotationArray& objects, ITempFileManager* manager)
{
    if (manager == nullptr || manager->isFromCompactGalleryItem() || group->FirstChildElement() == nullptr)
        return false;
    bool added = false;
    for (TiXmlElement* child = group->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (ClassOf(child, XMLDescriptionQuestion) != "question")
            continue;
        TiXmlElement* metadata = CXMLElementReader::GetNamedChildNode(child, "votemetadata");
        TiXmlElement* text = CXMLElementReader::GetNamedChildNode(metadata, "questiontext");
        if (metadata == nullptr || text == nullptr)
            break;
        CAtlStringA format;
        CXMLElementReader::GetTextAttributeFromNode(text, "format", format, XMLDescriptionFormat);
        // The break ends the scan of the whole group at a numeric or fraction question, while a
        // format that needs no box, such as a choice, just moves on to the next child.
        if (format == "numeric" || format == "fraction")
            break;
        if (format != "short-answer")
            continue;
        TiXmlElement* next = child->NextSiblingElement();
        // The box is expected directly after its question. If the next element already is one, the
        // group is complete and the scan ends; without a next element the class is empty and a box
        // is made.
        const CAtlStringA nextClass = next != nullptr ? ClassOf(next, XMLDescriptionNumeric) : CAtlStringA();
        if (nextClass == "shortanswernumeric" || nextClass == "shortanswer")
            break;
        // A text box, as the page model completes a short-answer question
        // with: a numeric one would leave the question with two boxes.
        CComPtr<IAnnotation4Base> box = CreateAnnotationObject(ANNOTATION_SHORTANSWER, manager);
        if (box == nullptr)
            continue;
        // The box goes under the last object read. If that ends at 240, the box runs from 240 to
        // 277, starts at 30 from the left and keeps its default right edge. With no object before
        // it, it starts at 0.
        float top = 0;
        if (objects.GetCount() > 0 && objects[objects.GetCount() - 1] != nullptr) {
            float l = 0, t = 0, r = 0, b = 0;
            objects[objects.GetCount() - 1]->get_RawPosition(&l, &t, &r, &b);
            top = b;
        }
        float left = 0, boxTop = 0, right = 0, bottom = 0;
        box->get_RawPosition(&left, &boxTop, &right, &bottom);
        box->put_RawPosition(kAnswerLeftMargin, top, right, top + kAnswerBoxHeight, true);
        objects.Add(box);
        added = true;
    }
    return added;
}

// Registers the root's fills, then goes through its children as layers and appends their objects.
// A protected layer yields patterns and no page objects. The pattern outputs are filled by
// ReadPLAnnotationsFromXML, so the caller should set them to null first.
HRESULT ReadAnnotationsFromPage(ITempFileManager* manager, TiXmlElement* root, CAnnotationArray& objects,
                                IAnnotation4Base** nonRepeating, IAnnotation4Base** repeating, bool forObjects,
                                bool infoOnly)
{
    SDBrushHelper::BeginPage();
    SDBrushHelper::AttachTempFileManager(manager);
    ReadFillStyle(root);
    CAtlArray<TiXmlElement*> layers;
    const HRESULT listed = CXMLElementReader::GetChildNodes(root, layers);
    if (FAILED(listed))
        return listed;
    for (size_t i = 0; i < layers.GetCount(); ++i) {
        TiXmlElement* layer = layers[i];
        const CAtlStringA kind = ClassOf(layer, XMLDescriptionGroupDetails);
        // The layer's patterns live in its defs element. The rectangles beside it merely show them
        // and are skipped by the continue, or they would turn into ordinary objects on the page.
        if (kind == "protected") {
            TiXmlElement* defs = CXMLElementReader::GetNamedChildNode(layer, "defs");
            if (defs != nullptr)
                ReadPLAnnotationsFromXML(manager, defs, nonRepeating, repeating);
            continue;
        }
        CAtlArray<TiXmlElement*> children;
        CXMLElementReader::GetChildNodes(layer, children);
        // The layer may define fills of its own, and its objects look them up by id while they are
        // created, so this call stays ahead of the list reader.
        ReadFillStyle(layer);
        ReadAnnotationListFromXML(manager, children, objects, forObjects, infoOnly);
        if (kind == "foreground")
            CheckIfOldVersionNumericQuestion(layer, objects, manager);
    }
    return S_OK;
}

// Clears the old shade first, so a page without shadetype ends with none even if the form held one
// before. m_nPageHeight must already be set, because it limits top and bottom. An edge that is
// missing stays 0.
void CTemplateInfo::ReadScreenShade(TiXmlElement* root)
{
    m_nShadeType = 0;
    m_rcScreenCurtain = CRect(0, 0, 0, 0);
    long type = 0;
    if (FAILED(CXMLElementReader::GetLongAttributeFromNode(root, "shadetype", &type, XMLDescriptionShadeType)))
        return;
    m_nShadeType = static_cast<ULONG>(type);
    // Keeps a negative height from giving Clamp an upper limit below its lower one. The height is
    // still the file's own at this point; ReadPageFromXML replaces very small ones afterwards.
    const int height = std::max(m_nPageHeight, 0);
    long value = 0;
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(root, "shadeleft", &value, XMLDescriptionShadeLeft)))
        m_rcScreenCurtain.left = Clamp(value, 0, kPageWidth);
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(root, "shaderight", &value, XMLDescriptionShadeRight)))
        m_rcScreenCurtain.right = Clamp(value, 0, kPageWidth);
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(root, "shadetop", &value, XMLDescriptionShadeTop)))
        m_rcScreenCurtain.top = Clamp(value, 0, height);
    if (SUCCEEDED(
            CXMLElementReader::GetLongAttributeFromNode(root, "shadebottom", &value, XMLDescriptionShadeBottom)))
        m_rcScreenCurtain.bottom = Clamp(value, 0, height);
}

// Tries three sources in order: a colour in fill, a registered brush named in style, and solid
// white. It has to follow ReadAnnotationsFromPage, which registers the brushes. Without a
// rectangle the present brush stays.
void CTemplateInfo::ReadBackground(TiXmlElement* root)
{
    TiXmlElement* rect = CXMLElementReader::GetNamedChildNode(root, "rect");
    if (rect == nullptr)
        return;
    SDBrushConfigure& fill = m_BackgroundBrush;
    unsigned long colour = 0;
    if (SUCCEEDED(CXMLElementReader::GetColorAttributeFromNode(rect, "fill", &colour, XMLDescriptionFillColor))) {
        fill.m_eBrushType = static_cast<eSDBrushType>(0);
        fill.m_SolidBrush.m_Color = Color::FromCOLORREF(static_cast<COLORREF>(colour), 255);
        CAtlStringA idText;
        char* end = nullptr;
        unsigned long id = 0;
        bool haveId = false;
        if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(rect, "st_id", idText, XMLDescriptionID))) {
            // Too large a number comes back as ULONG_MAX, and "-1" wraps to the same value, so the
            // range test below turns both away and a fresh id is used instead.
            id = std::strtoul(idText.GetString(), &end, 10);
            // An id beyond the counter's range would wrap every later id.
            haveId = id <= static_cast<unsigned long>(INT_MAX);
        }
        if (haveId) {
            fill.m_nID = static_cast<int>(id);
            // Raises the shared counter to the id just read and never lowers it: with the counter
            // at 5, id 12 moves it to 12 and id 3 leaves it at 5. Otherwise a later brush could be
            // given an id this page already uses.
            if (static_cast<unsigned long>(static_cast<unsigned>(SDBrushHelper::m_IDCounter)) < id)
                SDBrushHelper::m_IDCounter = static_cast<int>(id);
        } else {
            fill.m_nID = SDBrushHelper::GetNextAvailableID(false);
        }
        return;
    }
    CAtlString style;
    CXMLElementReader::GetTextAttributeFromNodeW(rect, "style", style, XMLDescriptionStyle);
    const CAtlString id = SDBrushHelper::GetSVGFillStyleID(style);
    SDBrushConfigure registered;
    if (!id.IsEmpty() && SDBrushHelper::QueryBrush(id, registered)) {
        // The whole registered brush is copied, its id included, and the copy is then given this
        // form's file manager in place of what it had from the registry.
        fill = registered;
        fill.AttachTempFileManager(m_pTempFileManager);
        return;
    }
    // Reached when the rectangle names neither a colour nor a known brush. The page becomes plain
    // white, with an id of its own.
    fill.m_eBrushType = static_cast<eSDBrushType>(0);
    fill.m_SolidBrush.m_Color = Color(0xFFFFFFFFu);
    fill.m_nID = SDBrushHelper::GetNextAvailableID(false);
}

// The order of the steps counts: the height before the shade that is limited by it, objects and
// brushes before the background, and the scaling after all objects exist. Objects are appended to
// m_Annotations without emptying it, while both patterns are replaced.
HRESULT CTemplateInfo::ReadPageFromXML(TiXmlElement* root, bool forObjects, bool infoOnly)
{
    // What an element alone gives was counted by nobody.
    m_nStrokePointsRead = SIZE_MAX;
    if (root == nullptr)
        return E_INVALIDARG;
    CXMLLogger::BeginObjectLoad(L"Page", L"The page root element");

    long width = kPageWidth;
    // The default is set again after a failed read, so the result does not depend on what the
    // getter left in the variable.
    if (FAILED(CXMLElementReader::GetLongAttributeFromNode(root, "width", &width, XMLDescriptionWidth)))
        width = kPageWidth;
    long height = kDefaultPageHeight;
    if (FAILED(CXMLElementReader::GetLongAttributeFromNode(root, "height", &height, XMLDescriptionHeight)))
        height = kDefaultPageHeight;
    // No page is taller than the editor allows; a larger value would only
    // make the export tiling and the folding of patterns run long.
    m_nPageHeight = static_cast<int>(std::min<long>(height, kMaxPageHeight));
    CAtlString guid;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNodeW(root, "xml:id", guid, XMLDescriptionGUID)))
        m_strPageGuid = guid;
    ReadScreenShade(root);

    TiXmlElement* hotspots = CXMLElementReader::GetNamedChildNode(root, "mixedreality_hotspot");
    if (hotspots != nullptr) {
        // A hotspot object is made just for a page that has the element, and one that the form
        // already holds is loaded again instead of being replaced.
        if (m_pMixedRealityHotspots == nullptr)
            m_pMixedRealityHotspots.reset(new CMixedRealityHotspot());
        m_pMixedRealityHotspots->LoadFromXML(hotspots);
    }
    // Heights up to 199, zero and negative ones included, become 600, while 200 is kept. The
    // raised value then limits how far MoveAnnotationsToProtectedLayer unrolls the repeating
    // pattern.
    if (m_nPageHeight <= kSmallestFileHeight)
        m_nPageHeight = kDefaultPageHeight;
    if (width < 0)
        width = kPageWidth;

    // The old patterns are let go first because Attach below takes the new pointers as they are.
    // Raw pointers serve in between, since the reader hands its results back through plain output
    // parameters.
    m_pProtectedNonRepeatingPattern.Release();
    m_pProtectedRepeatingPattern.Release();
    IAnnotation4Base* nonRepeating = nullptr;
    IAnnotation4Base* repeating = nullptr;
    ReadAnnotationsFromPage(m_pTempFileManager, root, m_Annotations, &nonRepeating, &repeating, forObjects,
                            infoOnly);
    // Attach takes over the reference that Detach released to us without adding one. An assignment
    // would count a second reference and the pattern would never be freed.
    m_pProtectedNonRepeatingPattern.Attach(nonRepeating);
    m_pProtectedRepeatingPattern.Attach(repeating);
    // Choices stored with another look than their question's format asks
    // for (an older layout, a pasted choice) take the format's look.
    CQuestionUtilities::ChangeQuestionChoicesToMatchFormat(m_Annotations);

    // Comes after the objects because the style of the background rectangle may name a brush from
    // the defs just registered.
    ReadBackground(root);
    TiXmlElement* title = CXMLElementReader::GetNamedChildNode(root, "title");
    if (title != nullptr)
        m_strTitle = ElementText(title);
    TiXmlElement* snap = CXMLElementReader::GetNamedChildNode(root, "snapto");
    if (snap != nullptr) {
        CAtlArray<TiXmlElement*> targets;
        CXMLElementReader::GetChildNodes(snap, targets);
        m_PageSnap.LoadFromXML(targets);
    }
    TiXmlElement* script = CXMLElementReader::GetNamedChildNode(root, "script");
    if (script != nullptr)
        m_strPageScript = ElementText(script);

    CXMLLogger::EndObjectLoad();
    // A file 1600 wide gives a factor of 0.5, which brings its foreground objects to the 800 wide
    // page. Narrower files are left as they are, and the protected patterns are not in this list.
    if (width > kPageWidth)
        ScaleObjects(m_Annotations, static_cast<float>(kPageWidth) / static_cast<float>(width));
    return S_OK;
}

HRESULT CTemplateInfo::ReadPageFromSVGFile(const COrvelFilePath& path, bool infoOnly)
{
    // Reset first, so that a form used for a second file does not still show the limit that
    // refused the one before.
    m_passedLimit = PageLimit::None;
    m_nStrokePointsRead = SIZE_MAX;
    size_t counted = SIZE_MAX;
    // The checks and the parser work on the file this wrapper names, while the search for metadata
    // beside the page uses the path that was passed in.
    CDecompressedFileWrapper readable(path);
    const COrvelFilePath file(readable.GetFileName());
    if (file.IsEmptyPath() || !file.FileExists() || file.GetFileSize() == 0)
        return E_FAIL;
    NoteMetadataBeside(path);
    std::string bytes;
    const std::string name = file.GetFilePathStringA_UTF8().GetString();
    struct stat info;
    // The size is asked of the file system before anything is read, so a page beyond the limit is
    // turned away without first filling memory with it.
    const std::string tooLarge =
        ::stat(name.c_str(), &info) == 0 ? CheckPageFileSize(static_cast<unsigned long long>(info.st_size)) : "";
    if (!tooLarge.empty()) {
        qWarning("Refusing the page %s: %s", name.c_str(), tooLarge.c_str());
        m_passedLimit = PageLimit::FileBytes;
        return E_INVALIDARG;
    }
    if (CFileManipulator::ReadRegularFile(name, bytes)) {
        // A page past the reader's limits is refused before the parser sees it.
        const std::string why =
            CheckPageShape(bytes.data(), bytes.size(), PageShapeLimits(), &m_passedLimit, &counted);
        if (!why.empty()) {
            qWarning("Refusing the page %s: %s", name.c_str(), why.c_str());
            return E_INVALIDARG;
        }
    }
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    const HRESULT parsed = TiXmlHelper::InitializeTiXmlDocumentFromFile(document, file);
    if (FAILED(parsed)) {
        WarnUnsound(name, *document);
        return parsed;
    }
    // The count taken from the text travels along with the parsed document; it still is SIZE_MAX
    // if no count was made.
    return ReadCountedPage(*document, infoOnly, counted);
}

// For a caller that has parsed the document already and may have counted its stroke points. A
// parse error is just logged here; the refusal itself comes from ReadParsedPage, which answers
// E_INVALIDARG.
HRESULT CTemplateInfo::ReadPageFromParsedSVGFile(const COrvelFilePath& path, TiXmlDocument& document, bool infoOnly,
                                                 size_t strokePoints)
{
    NoteMetadataBeside(path);
    if (document.Error())
        WarnUnsound(path.GetFilePathStringA_UTF8().GetString(), document);
    return ReadCountedPage(document, infoOnly, strokePoints);
}

HRESULT CTemplateInfo::ReadCountedPage(TiXmlDocument& document, bool infoOnly, size_t strokePoints)
{
    // Counted only for a form that holds nothing but what the text gave.
    const bool empty = m_Annotations.IsEmpty() && m_pProtectedNonRepeatingPattern == nullptr &&
                       m_pProtectedRepeatingPattern == nullptr;
    const HRESULT read = ReadParsedPage(document, infoOnly);
    // Stored after the read because ReadPageFromXML sets the field to SIZE_MAX itself. A count of
    // 1200 read into an empty form stays 1200; if the form held an object before, the total is
    // unknown and SIZE_MAX stands.
    m_nStrokePointsRead = SUCCEEDED(read) && empty ? strokePoints : SIZE_MAX;
    return read;
}

// A parser error can be given with its place in the text. Loading can also fail without one, and
// then a general message is all there is to log.
void CTemplateInfo::WarnUnsound(const std::string& name, const TiXmlDocument& document)
{
    if (document.Error())
        qWarning("Refusing the page %s: it is not sound XML: %s (line %d, column %d)", name.c_str(),
                 document.ErrorDesc(), document.ErrorRow(), document.ErrorCol());
    else
        qWarning("Refusing the page %s: it could not be read", name.c_str());
}

// The flag is set and never cleared here, so one page with such a file beside it is enough to mark
// the manager for all pages read with it.
void CTemplateInfo::NoteMetadataBeside(const COrvelFilePath& path)
{
    if (m_pTempFileManager != nullptr && path.GetDirectoryPath().CreateFilePath(L"metadata.rdf").FileExists())
        m_pTempFileManager->setHadRdf(true);
}

HRESULT CTemplateInfo::ReadParsedPage(TiXmlDocument& document, bool infoOnly)
{
    if (document.Error())
        return E_INVALIDARG;
    // Nothing on a page is dropped for want of a maker of its kind.
    CKeptContentScope keeping;
    // Both scopes last until this function returns, so they cover the whole of ReadPageFromXML.
    // Moving that call out of here would read the page without them.
    CSideFileScope sideFiles;
    TiXmlElement* root = document.RootElement();
    if (root == nullptr)
        return E_FAIL;
    return ReadPageFromXML(root, false, infoOnly);
}

// --- Gallery items and the protected layer ------------------------------------

namespace {

// Created on first use and shared by all forms. It stays null until SetGalleryItemWriter is
// called, and the save methods then fall back to CGalleryItemFileHelper.
boost::shared_ptr<IGalleryItemWriter>& GalleryItemWriter()
{
    static boost::shared_ptr<IGalleryItemWriter> writer;
    return writer;
}

// The three values belong together: 800 times 0.16 is 128 and 600 times 0.16 is 96, so a page of
// default size fills the preview exactly. Changing one calls for changing the others.
const int kPreviewWidth = 128;
const int kPreviewHeight = 96;
const float kPreviewScale = 0.16f;
const LONG kLockInPlace = 30;

}  // namespace

// Replaces the writer for every form in the process, not for one object. Passing null brings back
// the built-in helper.
void CTemplateInfo::SetGalleryItemWriter(const boost::shared_ptr<IGalleryItemWriter>& writer)
{
    GalleryItemWriter() = writer;
}

// Makes the XML text of the page for both kinds of gallery item. The text argument is set on
// success alone, so after a failure the caller still has its former content.
HRESULT CTemplateInfo::GalleryText(CAtlStringA& text)
{
    CComPtr<IORVELXMLWriter> writer;
    const HRESULT created = IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    if (FAILED(created))
        return created;
    // Written here because WritesDeclaration answers false for the gallery mode, which leaves
    // WritePageToXML to start with the svg element.
    writer->OutputXMLHeader();
    // A page whose write failed is left unfinished: it must not pass for an
    // item.
    const HRESULT written = WritePageToXML(writer, XSAVE_GALLERY, 1);
    if (FAILED(written))
        return written;
    text = writer->get_output();
    return S_OK;
}

void CTemplateInfo::GalleryParts(CAnnotationArray& objects, boost::shared_ptr<SDImage>& preview)
{
    // Two lists are needed: the item gets the patterns along with the foreground, but the drawing
    // call takes the patterns as separate arguments and would draw them twice if they were in its
    // list too.
    CAnnotationArray pageObjects;
    for (size_t i = 0; i < m_Annotations.GetCount(); ++i) {
        objects.Add(m_Annotations[i]);
        pageObjects.Add(m_Annotations[i]);
    }
    if (m_pProtectedNonRepeatingPattern != nullptr)
        objects.Add(m_pProtectedNonRepeatingPattern);
    if (m_pProtectedRepeatingPattern != nullptr)
        objects.Add(m_pProtectedRepeatingPattern);

    SDBackingStore store(kPreviewWidth, kPreviewHeight, false);
    boost::shared_ptr<SDGraphicsContext> context = store.GetGraphics();
    context->ScaleTransform(kPreviewScale, kPreviewScale);
    // The default height is passed and not the page's own, in step with the store: 96 pixels at
    // scale 0.16 show 600 units.
    DrawPageHelper2(context, false, false, pageObjects, m_BackgroundBrush, kDefaultPageHeight,
                    m_pProtectedNonRepeatingPattern, m_pProtectedRepeatingPattern, nullptr, 1.0f);
    preview = store.GetOneTimeReadOnlyBitmap();
}

// The text is made first, so a page that cannot be written stops here before a preview is drawn or
// an item file is begun.
HRESULT CTemplateInfo::SavePageToGalleryItemFile(const COrvelFilePath& item, const COrvelDirectoryPath& staging)
{
    CAtlStringA text;
    const HRESULT written = GalleryText(text);
    if (FAILED(written))
        return written;
    CAnnotationArray objects;
    boost::shared_ptr<SDImage> preview;
    GalleryParts(objects, preview);
    boost::shared_ptr<IGalleryItemWriter> packager = GalleryItemWriter();
    if (packager == nullptr)
        return CGalleryItemFileHelper::SavePageToGalleryItemFile(item, text, objects, preview, m_BackgroundBrush,
                                                                 staging);
    // The registered writer takes a pointer to a directory that is not const, so it gets a local
    // copy. That copy ends with this call and must not be kept.
    COrvelDirectoryPath folder(staging);
    return packager->SavePageToGalleryItemFile(item, text, objects, preview, m_BackgroundBrush, &folder);
}

// Differs from the full item in what happens to nested classes: unless keepClasses is set, the
// groups inside a layer become plain groups before the text is packed.
HRESULT CTemplateInfo::SavePageToCompactGalleryItemFile(const COrvelFilePath& item, const bool& keepClasses,
                                                        const COrvelDirectoryPath& staging)
{
    CAtlStringA text;
    const HRESULT written = GalleryText(text);
    if (FAILED(written))
        return written;
    if (!keepClasses) {
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
        const HRESULT parsed = TiXmlHelper::InitializeTiXmlDocumentFromText(document, text);
        if (FAILED(parsed))
            return parsed;
        TiXmlElement* root = document->RootElement();
        CAtlArray<TiXmlElement*> groups;
        // The path selects groups that lie inside the layer groups. The layers keep their own
        // class, which the reader needs to tell protected from foreground, while an inner class
        // such as question is overwritten.
        CXMLElementReader::GetNamedChildNodes(root, groups, "/g/g");
        for (size_t i = 0; i < groups.GetCount(); ++i)
            groups[i]->SetAttribute("class", "group");
        // The text is built again from the changed tree. The root's XML carries no declaration, so
        // it is put in front by hand.
        CAtlStringA body;
        CXMLElementReader::GetNodeXML(root, body);
        text = CAtlStringA(kDeclarationText) + body;
    }
    CAnnotationArray objects;
    boost::shared_ptr<SDImage> preview;
    GalleryParts(objects, preview);
    boost::shared_ptr<IGalleryItemWriter> packager = GalleryItemWriter();
    if (packager == nullptr)
        return CGalleryItemFileHelper::SavePageToCompactGalleryItemFile(item, text, objects, preview,
                                                                        m_BackgroundBrush, staging);
    COrvelDirectoryPath folder(staging);
    return packager->SavePageToCompactGalleryItemFile(item, text, objects, preview, m_BackgroundBrush, &folder);
}

// Gathers the non-repeating pattern, enough copies of the repeating one to cover the page and the
// objects locked in place into one group, which becomes the new non-repeating pattern. The rising
// position keeps that order within the group. Without a group object nothing is changed.
HRESULT CTemplateInfo::MoveAnnotationsToProtectedLayer()
{
    CComPtr<IAnnotation4Base> groupObject = CreateAnnotationObject(ANNOTATION_COLLECTION, m_pTempFileManager);
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> group(groupObject);
    if (group == nullptr)
        return E_FAIL;
    int position = 0;
    float offset = 0;
    if (m_pProtectedNonRepeatingPattern != nullptr) {
        group->InsertAnnotation(m_pProtectedNonRepeatingPattern, position++);
        float left = 0, top = 0, right = 0, bottom = 0;
        m_pProtectedNonRepeatingPattern->get_RawPosition(&left, &top, &right, &bottom);
        offset = bottom - top;
    }
    if (m_pProtectedRepeatingPattern != nullptr) {
        float left = 0, top = 0, right = 0, bottom = 0;
        m_pProtectedRepeatingPattern->get_RawPosition(&left, &top, &right, &bottom);
        const float step = bottom - top;
        // A step of 0 would never move the offset and the loop below would not end; a very small
        // one would make a huge number of copies. NaN fails this test too, and the pattern then
        // stays as it is.
        if (step >= 1) {
            // On a page of 600 with a top part of 100 and a step of 200, copies are shifted by
            // 100, 300 and 500, and the offset ends at 700. The last copy may reach past the lower
            // edge of the page.
            while (static_cast<float>(m_nPageHeight) > offset) {
                CComPtr<IAnnotation4Base> copy =
                    CAnnotationManipulator::CloneAnnotation(m_pProtectedRepeatingPattern, m_pTempFileManager);
                // If a copy cannot be made, the tiling ends early, and the offset still matches
                // the copies that were placed.
                if (copy == nullptr)
                    break;
                copy->OffsetBoundingRect(0, offset);
                group->InsertAnnotation(copy, position++);
                offset += step;
            }
            // The repeating pattern is kept and moved below the last copy, by 700 in the example
            // above, so it does not lie over the tiles now in the group.
            m_pProtectedRepeatingPattern->OffsetBoundingRect(0, offset);
        }
    }
    // The index advances just for objects that stay. RemoveAt brings the next object down to the
    // same index, and stepping on would pass over it.
    for (size_t i = 0; i < m_Annotations.GetCount();) {
        IAnnotation4Base* object = m_Annotations[i];
        CLongProp lock(PROPID_LOCKFLAGS);
        CBoolProp groupable(PROPID_GROUPABLE);
        // Both properties must be readable, the lock value must match exactly and the object must
        // allow grouping. An object that fails one of these tests, or a null slot, stays in the
        // foreground.
        const bool lockedInPlace = object != nullptr && SUCCEEDED(object->GetProperty(&lock)) &&
                                   lock.m_value == kLockInPlace && SUCCEEDED(object->GetProperty(&groupable)) &&
                                   groupable.m_value;
        if (!lockedInPlace) {
            ++i;
            continue;
        }
        // This pointer holds a reference while the object is in neither list; without it, RemoveAt
        // could free the object before the group takes it.
        CComPtr<IAnnotation4Base> moved = m_Annotations[i];
        moved->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0));
        m_Annotations.RemoveAt(i);
        group->InsertAnnotation(moved, position++);
    }
    // With nothing gathered the old pointer is left as it was, so the page does not get an empty
    // group. Otherwise the former pattern lives on as a member of the new one.
    if (group->GetCount() > 0)
        m_pProtectedNonRepeatingPattern = groupObject;
    return S_OK;
}
