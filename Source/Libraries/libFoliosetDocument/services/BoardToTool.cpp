/*
 * Turns the XML that a board sends for a tool change into a drawing tool and makes it the current
 * tool of a pointer. CreateToolFromXml works out the pointer and input, sets the contact and
 * software flags on the tool manager, and picks a creator by the name of the first element.
 * SetToolToStream reads those flags, may replace the new tool with a remembered one, and installs
 * the result, so it has to follow the reading of the same change. The tool element and its meta
 * data are siblings at the top level of the text, which is why lookups walk siblings.
 */
#include "BoardToTool.h"

#include "DrawingTool.h"
#include "SelectionSets.h"
#include "ToolManager.h"
#include "XMLHelper.h"
#include "brushconfig.h"
#include "brushhelper.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QString>

#include <cmath>
#include <cstring>
#include <limits>
#include <tinyxml.h>

namespace {

// Has to stay negative: SetToolToStreamFromXML takes only results below zero for failures.
const long kInvalidArgument = static_cast<long>(E_INVALIDARG);

// Saved fill ids stay below the ids of temporary fills; an id from outside
// past that would make later fills share ids with temporary ones.
const unsigned kHighestSavedFillId = 4000000;

// Empty when the text cannot be read or holds no element, so a caller with a document can use its
// first element without a test. The elements belong to the document, which must be kept as long as
// they are used.
boost::shared_ptr<TiXmlDocument> Parse(const char* text)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text)) || !document->FirstChildElement())
        return {};
    return document;
}

CAtlStringA Utf8(const wchar_t* xml)
{
    // A null text is read as an empty one.
    return MakeUTF8StringFromUnicodeString(CAtlString(xml ? xml : L""));
}

// Looks at the given element and the siblings after it, not at children, and answers the first
// match or null.
TiXmlElement* FindElement(TiXmlElement* first, const char* name)
{
    for (TiXmlElement* at = first; at; at = at->NextSiblingElement())
        if (std::strcmp(at->Value(), name) == 0)
            return at;
    return nullptr;
}

// Missing or empty attributes keep the default.
unsigned long Colour(TiXmlElement* element, const char* name, unsigned long value = 0)
{
    CXMLElementReader::GetColorAttributeFromNode(element, name, &value);
    return value;
}

long Integer(TiXmlElement* element, const char* name, long value = 0)
{
    CXMLElementReader::GetLongAttributeFromNode(element, name, &value);
    return value;
}

float Float(TiXmlElement* element, const char* name, float value)
{
    CXMLElementReader::GetFloatAttributeFromNode(element, name, &value);
    return value;
}

bool Flag(TiXmlElement* element, const char* name)
{
    bool value = false;
    CXMLElementReader::GetBOOLAttributeFromNode(element, name, &value);
    return value;
}

bool AttributeIs(TiXmlElement* element, const char* name, const char* value)
{
    // A null element gives false, so the result of FindElement can be passed in directly.
    const char* text = element ? element->Attribute(name) : nullptr;
    return text && std::strcmp(text, value) == 0;
}

eSDDashStyle Dash(TiXmlElement* element)
{
    // Preset, so an element without a dash attribute gives a solid line.
    eSDDashStyle dash = SDDashStyleSolid;
    CXMLAnnotationHelper::GetDashStyleAttributeFromElement(element, "stroke-dasharray", &dash);
    return dash;
}

eSDLineCap End(TiXmlElement* element, const char* name)
{
    eSDLineCap cap = SDLineCapNoAnchor;
    CXMLAnnotationHelper::GetLineCapFromNode(element, name, &cap);
    return cap;
}

float Opacity(TiXmlElement* element)
{
    // A missing opacity counts as 1, which both alpha rules turn into 255.
    return Float(element, "opacity", 1.0f);
}

CAtlStringA NodeXml(TiXmlElement* element)
{
    CAtlStringA text;
    CXMLElementReader::GetNodeXML(element, text);
    return text;
}

// An attribute with that value anywhere in the text, written name="value".
bool FindAttributeWithValueInXml(const CAtlStringA& text, const char* name, const char* value)
{
    // A plain text search that includes both quotes. Looking for tooltype="regular" therefore does
    // not match tooltype="irregular".
    CAtlStringA wanted(name);
    wanted += "=\"";
    wanted += value;
    wanted += "\"";
    return text.Find(wanted) >= 0;
}

// 0x00BBGGRR to opaque ARGB.
Color OpaqueArgb(unsigned long colour)
{
    // Red and blue change places and the alpha byte is set: 0x00123456 becomes 0xFF563412.
    return Color(0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
}

// The position in the list is returned as the type, so its order must agree with the InputType
// values. The flag tells a device that was named "undefined" from a name that is not in the list.
int InputTypeFromName(const CAtlStringA& name, bool& recognised)
{
    static const char* const kNames[] = {"mouse", "finger", "pen", "eraser", "undefined"};
    const QString wanted = QString::fromUtf8(name.GetString());
    for (int type = 0; type < 5; ++type)
        if (wanted.compare(QLatin1String(kNames[type]), Qt::CaseInsensitive) == 0) {
            recognised = true;
            return type;
        }
    recognised = false;
    return InputType::Undefined;
}

INPUT_ID MakeInput(POINTER_ID pointer, int type)
{
    // The pointer's low byte is at the bottom and the type above it: pointer 2 with type 1 gives
    // 0x102. Higher bits of the pointer are dropped, so 258 gives the same as 2.
    return static_cast<INPUT_ID>((static_cast<uint32_t>(pointer) & 0xFF) | (static_cast<uint32_t>(type) << 8));
}

// The texture picture of a fill from outside is taken only from the
// folder of the program's own tool resources, or where the program itself
// sent the board a fill with that picture (TextureTheProgramSent): any
// other path is ignored, so a tool change cannot make the program read an
// arbitrary local file.
bool TextureFromToolResources(const CAtlString& path, const COrvelFilePath& toolbox, CAtlString& found)
{
    if (path.IsEmpty() || toolbox.IsEmptyPath())
        return false;
    // The canonical form resolves links and ".." and is empty for a path that does not exist, so
    // both sides are compared by where they really lead.
    const QString folder =
        QFileInfo(QString::fromStdWString(toolbox.GetFilePathString().GetString())).absoluteDir().canonicalPath();
    const QFileInfo file(QString::fromStdWString(path.GetString()));
    const QString canonical = file.canonicalFilePath();
    // The folder must be equal, so a picture in a subfolder does not count, and neither does a
    // directory.
    if (folder.isEmpty() || canonical.isEmpty() || !QFileInfo(canonical).isFile() ||
        QFileInfo(canonical).absoluteDir().canonicalPath() != folder)
        return false;
    // The resolved path is handed on, so what is loaded later is the path that was compared.
    found = CAtlString(canonical.toStdWString().c_str());
    return true;
}

// A picture of the program's own, handed back by the board: one that the
// tool manager sent it in a fill (the lesson's working folder holds it).
bool TextureTheProgramSent(const CAtlString& path, CToolManager& tools, CAtlString& found)
{
    if (!tools.SentTexturePicture(path))
        return false;
    // The canonical path is empty when the file no longer exists; the fill creator then sees an
    // empty picture and attaches none.
    found = CAtlString(QFileInfo(QString::fromStdWString(path.GetString())).canonicalFilePath().toStdWString().c_str());
    return true;
}

} // namespace

CBoardToTool::CBoardToTool(COBSDK2* sdk, const boost::shared_ptr<CToolManager>& tools) : m_sdk(sdk), m_tools(tools)
{
}

CBoardToTool::~CBoardToTool() = default;

CToolManager* CBoardToTool::Tools() const
{
    // The manager given to the constructor comes before the global one. The result is null when
    // neither exists. The creators use it untested and depend on CreateToolByName having checked
    // it.
    return m_tools ? m_tools.get() : pGlobalToolManager_G.get();
}

// --- Alpha rules -----------------------------------------------------------------------------

int CBoardToTool::TruncatingAlpha(float opacity)
{
    // Rounds towards zero and does not limit to 0..255: 0.5 gives 127, and 2.0 gives 510.
    const double value = std::trunc(static_cast<double>(opacity) * 255.0);
    // These limits only keep the conversion to int within range.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int CBoardToTool::ClampedAlpha(float opacity)
{
    double value = opacity;
    // Values up to 1 are fractions, larger ones are taken as already on the 0..255 scale: 0.5
    // gives 128 after rounding up, and 128 stays 128.
    if (value <= 1.0)
        value *= 255.0;
    if (value < 0.0)
        return 0;
    if (value > 255.0)
        return 255;
    return static_cast<int>(std::ceil(value));
}

// --- Node operations ---------------------------------------------------------------------------

bool CBoardToTool::GetTextValueFromXML(TiXmlElement* first, CAtlStringA element, CAtlStringA attribute,
                                       CAtlStringA& value)
{
    // Only the first element of that name is asked. The value is left as it was when the element
    // or the attribute is missing.
    TiXmlElement* found = FindElement(first, element.GetString());
    const char* text = found ? found->Attribute(attribute.GetString()) : nullptr;
    if (!text)
        return false;
    value = text;
    return true;
}

bool CBoardToTool::GetPointerIdFromXMLNode(TiXmlElement* first, POINTER_ID& id)
{
    TiXmlElement* meta = FindElement(first, "tool_meta_data");
    long value = 0;
    // On failure the id keeps its value, which CreateToolFromXml uses to see that the change named
    // no pointer.
    if (!meta || FAILED(CXMLElementReader::GetLongAttributeFromNode(meta, "pointer_id", &value)))
        return false;
    id = static_cast<POINTER_ID>(value);
    return true;
}

bool CBoardToTool::GetInputIDFromXMLNode(TiXmlElement* first, INPUT_ID& id)
{
    CAtlStringA inputType, mode;
    bool haveInputType = false, haveMode = false;
    long pointer = 0;
    // Reads all siblings before deciding, so the order of the elements does not matter. Where an
    // attribute appears more than once, the last one counts.
    for (TiXmlElement* at = first; at; at = at->NextSiblingElement()) {
        if (std::strcmp(at->Value(), "meta") == 0) {
            if (const char* text = at->Attribute("input_type")) {
                inputType = text;
                haveInputType = true;
            }
        } else if (std::strcmp(at->Value(), "tool_meta_data") == 0) {
            if (const char* text = at->Attribute("mode")) {
                mode = text;
                haveMode = true;
            }
            // Text that is not a number gives 0.
            if (const char* text = at->Attribute("pointer_id"))
                pointer = std::strtol(text, nullptr, 10);
        }
    }
    bool recognised = false;
    int type = InputType::Undefined;
    // The mode outranks the input type, even when its name is unknown. Mode "Pen" with pointer 3
    // gives 0x203, as case is ignored.
    if (haveMode)
        type = InputTypeFromName(mode, recognised);
    else if (haveInputType)
        type = InputTypeFromName(inputType, recognised);
    // The id is written even when the answer is false; it then carries the undefined type with the
    // pointer's low byte.
    id = MakeInput(static_cast<POINTER_ID>(pointer), type);
    return recognised;
}

bool CBoardToTool::IsClosingMarker(TiXmlElement* first)
{
    return AttributeIs(FindElement(first, "no_tool"), "source", "Vovoze");
}

bool CBoardToTool::IsMidStreamToolChangeTag(TiXmlElement* first)
{
    return AttributeIs(FindElement(first, "tool_meta_data"), "mid_stream", "yes");
}

void CBoardToTool::CheckMetaDataTag(TiXmlElement* first)
{
    CToolManager* tools = Tools();
    if (!tools)
        return;
    CAtlStringA source;
    const bool found = GetTextValueFromXML(first, "tool_meta_data", "source", source);
    // Both flags are written each time, so a change without a source clears what an earlier change
    // set. SetToolToStream reads them from the manager.
    tools->SetIsMetaContactTool(found && source == "tool contact");
    tools->SetIsMetaSoftwareTool(found && source == "software");
}

// The element names for which SetToolToStream may put a remembered tool in place of the new one.
// Erasers, fills, texts and equations are not among them.
bool CBoardToTool::IsRememberableTool(CAtlStringA name)
{
    static const char* const kNames[] = {"polyline", "line", "g", "ellipse", "rect", "polygon", "path", "defs"};
    for (const char* known : kNames)
        if (name == known)
            return true;
    return false;
}

// --- String operations -------------------------------------------------------------------------

bool CBoardToTool::GetPointerIdFromXMLString(const wchar_t* xml, POINTER_ID& id)
{
    // The document stays in a local variable while its elements are read; only the number leaves
    // the function.
    boost::shared_ptr<TiXmlDocument> document = Parse(Utf8(xml).GetString());
    return document && GetPointerIdFromXMLNode(document->FirstChildElement(), id);
}

bool CBoardToTool::GetInputIDFromXMLString(const wchar_t* xml, INPUT_ID& id)
{
    boost::shared_ptr<TiXmlDocument> document = Parse(Utf8(xml).GetString());
    return document && GetInputIDFromXMLNode(document->FirstChildElement(), id);
}

bool CBoardToTool::GetTextValueFromXMLString(const wchar_t* xml, CAtlStringA element, CAtlStringA attribute,
                                             CAtlStringA& value)
{
    boost::shared_ptr<TiXmlDocument> document = Parse(Utf8(xml).GetString());
    return document && GetTextValueFromXML(document->FirstChildElement(), element, attribute, value);
}

// --- Reading a change ----------------------------------------------------------------------------

long CBoardToTool::CreateToolFromXml(POINTER_ID pointer, const wchar_t* xml, CreatedToolInfo_t& info)
{
    CAtlStringA text = Utf8(xml);
    boost::shared_ptr<TiXmlDocument> document = Parse(text.GetString());
    if (!document)
        return kInvalidArgument;
    TiXmlElement* first = document->FirstChildElement();
    CAtlStringA name(first->Value());
    // A closing marker succeeds without a tool and leaves info untouched.
    if (IsClosingMarker(first))
        return 0;

    info.hasSource = GetTextValueFromXML(first, "tool_meta_data", "source", info.source);
    // Kept for later: an unrecognised input decides both the id below and whether the finger's
    // tool may stand in.
    const bool recognised = GetInputIDFromXMLNode(first, info.inputId);
    GetPointerIdFromXMLNode(first, info.pointerId);
    // Still -1 when info came in that way and the text names no pointer; the caller's pointer then
    // fills in. Pointer 0 gets the input id 0, and a recognised input keeps its type.
    if (info.pointerId == -1) {
        info.pointerId = pointer;
        if (AttributeIs(FindElement(first, "internal_meta_data"), "source", "pontavo"))
            info.inputId = MakeInput(info.pointerId, InputType::Undefined);
        else if (info.pointerId == 0)
            info.inputId = 0;
        else if (!recognised)
            info.inputId = MakeInput(info.pointerId, InputType::Undefined);
    }
    // Fills in a pointer that the text left out: mode "finger" gives 0x100, and with the caller's
    // pointer 2 it becomes 0x102. An id that already has a pointer byte is not changed.
    if ((static_cast<uint32_t>(info.inputId) & 0xFF) == 0)
        info.inputId = static_cast<INPUT_ID>(static_cast<uint32_t>(info.inputId) |
                                             (static_cast<uint32_t>(info.pointerId) & 0xFF));

    CToolManager* tools = Tools();
    // A pen put back from an input the board did not name: the finger's
    // own tool stands in for the change.
    boost::shared_ptr<TiXmlDocument> replacement;
    if (!recognised && name == "no_tool" && tools) {
        boost::shared_ptr<CDrawingTool> finger =
            tools->GetToolState().GetToolOfInput(MakeInput(info.pointerId, InputType::Finger));
        if (finger) {
            // Text, element and name have to change together, since CreateToolByName uses all of
            // them.
            text = finger->CreateXmlForToolChanges();
            // The replacement document owns the new elements. It is declared outside this block so
            // that they remain valid while the tool is created.
            replacement = Parse(text.GetString());
            if (!replacement)
                return kInvalidArgument;
            first = replacement->FirstChildElement();
            name = first->Value();
        }
    }

    // Runs after the possible replacement, so with the finger's tool the flags come from its text
    // and not from the board's.
    CheckMetaDataTag(first);
    {
        // The finger's tool is the program's own text: its picture lies
        // where the program keeps it, not among the tool resources.
        const QScopedValueRollback<bool> own(m_readingOwnTool, replacement != nullptr);
        info.tool = CreateToolByName(first, name, text);
    }
    // The install step tells tools apart by their element's name.
    if (info.tool)
        info.tool->SetName(name);
    info.midStream = IsMidStreamToolChangeTag(first);
    // Keeps the text as it was received, even when the finger's tool has taken its place.
    info.toolXml = CAtlString(xml ? xml : L"");
    return 0;
}

// Chooses by element name first and by marker attributes second; a polyline's class is tested
// before its flags. The result is empty without a tool manager, and an unknown name gives the
// selection tool.
boost::shared_ptr<CDrawingTool> CBoardToTool::CreateToolByName(TiXmlElement* element, const CAtlStringA& name,
                                                               const CAtlStringA& text)
{
    CToolManager* tools = Tools();
    if (!tools)
        return {};
    if (name == "no_tool")
        return CreateNoToolFromXML(element);
    if (name == "polyline") {
        if (AttributeIs(element, "class", "calligraphicink"))
            return CreateCalligraphicToolFromXML(element);
        if (AttributeIs(element, "shaperecognition", "1"))
            return CreateShapeRecognitionToolFromXML(element);
        if (AttributeIs(element, "magicpen", "1"))
            return CreatePresentationToolFromXML(element);
        return CreatePenToolFromXML(element);
    }
    if (name == "eraser_tool")
        return CreateEraserToolFromXML(element);
    if (name == "line")
        return CreateLineToolFromXML(element);
    if (name == "path") {
        if (AttributeIs(element, "lineType", "curve"))
            return CreateCurvelineToolFromXML(element);
        if (AttributeIs(element, "tooltype", "regular"))
            return CreateRegularPolygonToolFromXML(element);
        if (AttributeIs(element, "tooltype", "irregular"))
            return CreateIrregularPolygonToolFromXML(element);
        // A path with none of the markers above is an ordinary shape.
        return CreateShapeToolFromXML(element);
    }
    if (name == "g")
        return CreateFancyPenToolFromXML(element);
    if (name == "ellipse" || name == "rect" || name == "polygon")
        return CreateShapeToolFromXML(element);
    if (name == "defs") {
        // With defs in front, the element in hand holds definitions and not the shape, so the
        // markers are searched for in the whole text and the tool is built from that text.
        if (FindAttributeWithValueInXml(text, "tooltype", "regular"))
            return CreateRegularPolygonToolFromXMLString(text.GetString());
        if (FindAttributeWithValueInXml(text, "tooltype", "irregular"))
            return CreateIrregularPolygonToolFromXMLString(text.GetString());
        return CreateShapeToolFromXMLString(text.GetString());
    }
    if (name == "equation")
        return tools->CreateEquationTool();
    if (name == "fill_tool")
        return CreateFillToolFromXML(element);
    if (name == "text")
        return CreateTextToolFromXML(element);
    return CreateNoToolFromXML(element);
}

// --- Creators ------------------------------------------------------------------------------------

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateNoToolFromXML(TiXmlElement*)
{
    // Nothing is read from the element; a selection tool stands for having no tool.
    return Tools()->CreateSelectionTool();
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreatePenToolFromXML(TiXmlElement* e)
{
    CToolManager* tools = Tools();
    // CreateToolByName has matched only the exact value "1", so the flags are read again here as
    // booleans. The highlighter comes first and wins when several are set.
    if (Flag(e, "hilighter"))
        return tools->CreateHilighterTool(Integer(e, "stroke-width"), Colour(e, "stroke"));
    if (Flag(e, "magicpen"))
        return tools->CreatePresentationTool(Colour(e, "stroke"), Integer(e, "stroke-width"), Integer(e, "fade-time"));
    // This way in fixes the dash to solid, while CreateShapeRecognitionToolFromXML reads it from
    // the element.
    if (Flag(e, "shaperecognition"))
        return tools->CreateShapeRecognitionTool(Colour(e, "stroke"), Integer(e, "stroke-width"), SDDashStyleSolid);
    bool fade = false;
    CXMLElementReader::GetBOOLAttributeFromNode(e, "fade-enable", &fade);
    // A pen without a fade time gets 6, while a presentation pen gets 0.
    return tools->CreatePenTool(Colour(e, "stroke"), Integer(e, "stroke-width"), TruncatingAlpha(Opacity(e)),
                                Integer(e, "fade-time", 6), fade, Dash(e), End(e, "marker-start"),
                                End(e, "marker-end"));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreatePresentationToolFromXML(TiXmlElement* e)
{
    return Tools()->CreatePresentationTool(Colour(e, "stroke"), Integer(e, "stroke-width"), Integer(e, "fade-time"));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateShapeRecognitionToolFromXML(TiXmlElement* e)
{
    return Tools()->CreateShapeRecognitionTool(Colour(e, "stroke"), Integer(e, "stroke-width"), Dash(e));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateCalligraphicToolFromXML(TiXmlElement* e)
{
    return Tools()->CreateCalligraphicTool(Colour(e, "stroke"), Integer(e, "stroke-width"),
                                           TruncatingAlpha(Opacity(e)));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateHilighterToolFromXML(TiXmlElement* e)
{
    // The colour comes from the fill attribute, unlike a highlighting polyline in
    // CreatePenToolFromXML, which uses the stroke.
    return Tools()->CreateHilighterTool(Integer(e, "stroke-width"), Colour(e, "fill"));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateEraserToolFromXML(TiXmlElement* e)
{
    return Tools()->CreateEraserTool(Integer(e, "stroke-width"));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateLineToolFromXML(TiXmlElement* e)
{
    return Tools()->CreateConnectorTool(Colour(e, "stroke"), Integer(e, "stroke-width"), TruncatingAlpha(Opacity(e)),
                                        Dash(e), End(e, "marker-start"), End(e, "marker-end"));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateConnectorToolFromXML(TiXmlElement* e)
{
    // Differs from CreateLineToolFromXML in two ways: the colour is the fill, and the alpha is
    // rounded up, so an opacity of 0.5 gives 128 here and 127 there.
    return Tools()->CreateConnectorTool(Colour(e, "fill"), Integer(e, "stroke-width"), ClampedAlpha(Opacity(e)),
                                        Dash(e), End(e, "marker-start"), End(e, "marker-end"));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateCurvelineToolFromXML(TiXmlElement* e)
{
    return Tools()->CreateCurvelineTool(Colour(e, "stroke"), Integer(e, "stroke-width"), TruncatingAlpha(Opacity(e)),
                                        Dash(e), End(e, "marker-start"), End(e, "marker-end"));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateShapeToolFromXML(TiXmlElement* e)
{
    // The element's XML goes along because the outline of the shape is not among the attributes
    // read here.
    return Tools()->CreateShapeTool(Colour(e, "stroke"), Integer(e, "stroke-width"), Colour(e, "fill"),
                                    TruncatingAlpha(Opacity(e)), NodeXml(e).GetString(), Dash(e));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateRegularPolygonToolFromXML(TiXmlElement* e)
{
    // Polygons use the clamping alpha rule, so they accept an opacity on either scale; other
    // shapes use the truncating one.
    return Tools()->CreateRegularPolygonTool(Colour(e, "stroke"), Integer(e, "stroke-width"), Colour(e, "fill"),
                                             ClampedAlpha(Opacity(e)), NodeXml(e).GetString(), Dash(e));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateIrregularPolygonToolFromXML(TiXmlElement* e)
{
    return Tools()->CreateIrregularPolygonTool(Colour(e, "stroke"), Integer(e, "stroke-width"), Colour(e, "fill"),
                                               ClampedAlpha(Opacity(e)), NodeXml(e).GetString(), Dash(e));
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateFancyPenToolFromXML(TiXmlElement* e)
{
    // The inner call supplies the default for the outer one: stroke-width if present, else
    // totalwidth, else 1.
    const long width = Integer(e, "stroke-width", Integer(e, "totalwidth", 1));
    return Tools()->CreateFancyPenTool(width, TruncatingAlpha(Opacity(e)), Integer(e, "pentype"), NodeXml(e),
                                       boost::shared_ptr<SDImage>());
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateFillToolFromXML(TiXmlElement* e)
{
    CToolManager* tools = Tools();
    const unsigned long colour = Colour(e, "fill");
    const int alpha = ClampedAlpha(Opacity(e));
    SDBrushConfigure fill;

    long id = 0;
    const bool haveId = SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(e, "st_id", &id));
    // Ids from 1 to the limit are taken over; a missing id or one outside that range gets a fresh
    // number.
    if (haveId && id >= 1 && static_cast<unsigned long>(id) <= kHighestSavedFillId) {
        fill.m_nID = static_cast<int>(id);
        // The counter is raised to the id but not lowered: at 10, an incoming 25 makes it 25, and
        // an incoming 7 leaves it at 10.
        if (static_cast<unsigned>(SDBrushHelper::m_IDCounter) < static_cast<unsigned>(id))
            SDBrushHelper::m_IDCounter = static_cast<int>(id);
    } else {
        fill.m_nID = SDBrushHelper::GetNextAvailableID(false);
    }

    const char* type = e->Attribute("type");
    // A missing type becomes an empty string, which matches no branch, so the brush type stays as
    // constructed.
    const CAtlStringA kind(type ? type : "");
    if (kind == "eSDNoBrush") {
        fill.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
    } else if (kind == "eSDSolidBrush") {
        fill.m_eBrushType = SDBrushTypeSolidColor;
        fill.m_SolidBrush.m_Color = OpaqueArgb(Colour(e, "solid_fill"));
    } else if (kind == "eSDLinearGradientBrush") {
        fill.m_eBrushType = SDBrushTypeLinearGradient;
        fill.m_LinearGradientBrush.m_Color1 = OpaqueArgb(Colour(e, "color1"));
        fill.m_LinearGradientBrush.m_Color2 = OpaqueArgb(Colour(e, "color2"));
        fill.m_LinearGradientBrush.m_nColors = static_cast<int>(Integer(e, "colors"));
        fill.m_LinearGradientBrush.m_Mode = static_cast<eSDLinearGradientMode>(Integer(e, "mode"));
        // The cast loses nothing, since ClampedAlpha stays within 0..255.
        fill.m_Alpha = static_cast<unsigned char>(alpha);
    } else if (kind == "eSDHatchBrush") {
        fill.m_eBrushType = SDBrushTypeHatchFill;
        fill.m_HatchBrush.m_BackColor = OpaqueArgb(Colour(e, "st_hbbkcolor"));
        fill.m_HatchBrush.m_ForeColor = OpaqueArgb(Colour(e, "st_hbfgcolor"));
        fill.m_HatchBrush.m_Style = static_cast<eSDHatchStyle>(Integer(e, "st_hbstyle"));
        fill.m_Alpha = static_cast<unsigned char>(alpha);
    } else if (kind == "eSDTextureBrush") {
        fill.m_eBrushType = SDBrushTypeTextureFill;
        const char* path = e->Attribute("file_path");
        const CAtlString named = path ? MakeWideStringFromUTF8String(CAtlStringA(path)) : CAtlString();
        CAtlString picture;
        // A path from the program's own tool is used as it stands. One from the board must pass
        // the folder test or, failing that, be a picture that was sent before; otherwise the
        // picture stays empty and the brush gets no image.
        if (m_readingOwnTool)
            picture = named;
        else if (!TextureFromToolResources(named, tools->GetToolSettings().GetToolboxFilePath(), picture))
            TextureTheProgramSent(named, *tools, picture);
        if (!picture.IsEmpty()) {
            // The path is stored first because the attach call is given only the folder.
            fill.m_TextureBrush.m_strPath = picture;
            fill.m_TextureBrush.ReAttachTextureImage(COrvelFilePath(picture).GetDirectoryPath());
        }
    }
    return tools->CreateFillTool(colour, alpha, fill);
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateTextToolFromXML(TiXmlElement* e)
{
    CComPtr<IAnnotation4Base> object;
    // A complete text object is built from the element, and the tool takes its settings from that
    // object instead of from single attributes.
    CXMLAnnotationHelper::CreateAnnotationFromXMLNode(e, nullptr, &object, false, false);
    return Tools()->CreateTextToolFromAnn(object);
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateEquationToolFromXML(TiXmlElement*)
{
    return Tools()->CreateEquationTool();
}

namespace {

// The shared part of the creators that work from text: it builds the object, lets the caller's
// function make the tool from it, and gives an empty result when the text yields no object.
template <class Make>
boost::shared_ptr<CDrawingTool> FromObjectText(const char* xml, Make make)
{
    CComPtr<IAnnotation4Base> object;
    CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml ? xml : "", nullptr, &object, false);
    if (!object)
        return {};
    boost::shared_ptr<CDrawingTool> tool = make(object);
    object.Release();
    return tool;
}

} // namespace

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateShapeToolFromXMLString(const char* xml)
{
    CToolManager* tools = Tools();
    // The function runs before FromObjectText returns, so capturing the plain pointer is enough.
    return FromObjectText(xml, [tools](CComPtr<IAnnotation4Base>& object) { return tools->CreateShapeTool(object); });
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateRegularPolygonToolFromXMLString(const char* xml)
{
    CToolManager* tools = Tools();
    return FromObjectText(xml, [tools](CComPtr<IAnnotation4Base>& object) {
        return tools->CreateRegularPolygonTool(object);
    });
}

boost::shared_ptr<CDrawingTool> CBoardToTool::CreateIrregularPolygonToolFromXMLString(const char* xml)
{
    CToolManager* tools = Tools();
    return FromObjectText(xml, [tools](CComPtr<IAnnotation4Base>& object) {
        return tools->CreateIrregularPolygonTool(object);
    });
}

// --- Installing a change ---------------------------------------------------------------------------

long CBoardToTool::SetToolToStreamFromXML(POINTER_ID pointer, const wchar_t* xml)
{
    CreatedToolInfo_t info;
    const long result = CreateToolFromXml(pointer, xml, info);
    if (result < 0)
        return result;
    // Installs for info's pointer, not the argument: an id named in the text has priority over the
    // caller's.
    return SetToolToStream(info.pointerId, info, true, true, true);
}

long CBoardToTool::SetToolToStream(POINTER_ID pointer, CreatedToolInfo_t& info, bool updateMenuIndex, bool,
                                   bool notify)
{
    CToolManager* tools = Tools();
    if (!info.tool || !tools)
        return static_cast<long>(E_FAIL);
    // Taken before info.tool can be replaced. The tests below, down to the copy for pointer 0,
    // therefore go by the change that was asked for.
    const CAtlStringA name = info.tool->GetName();
    const bool contact = tools->IsMetaContactTool();

    // A contact eraser marks its pointer, and the first one is saved; later ones do not replace
    // it. Other tools clear the mark.
    if (name == "eraser_tool" && contact) {
        tools->SetIsEraserFromMetaContactTool(true, pointer);
        if (!tools->GetSavedEraserTool())
            tools->PutSavedEraserTool(info.tool);
    } else {
        tools->SetIsEraserFromMetaContactTool(false, pointer);
    }

    // A tool chosen in software is set aside, to be taken up again when a contact tool is put
    // back.
    if (pointer != 0 && name != "no_tool" && tools->IsMetaSoftwareTool())
        tools->PutSavedFloatingTool(info.tool);

    // Stays without a colour except for a contact polyline, and is part of the key for the
    // last-tool lookup below.
    unsigned long colour = TOOL_NO_COLOR;
    if (contact && name == "polyline") {
        // Preset to no colour, which remains if the tool does not fill in the property.
        CColorProp property(1, TOOL_NO_COLOR);
        info.tool->GetProperty(&property);
        colour = property.m_value;
        tools->GetPenMap().SetPenIDAndColorMap(pointer, colour);
        tools->SetMetaContactToolPointer(pointer);
        tools->SetMetaContactToolColor(colour);
    }

    if (contact && pointer != -1) {
        if (IsRememberableTool(name) && pointer != 0) {
            // A waiting buffered tool stops the exchange, and the newly created tool is installed.
            if (!tools->GetOneBufferedTool()) {
                unsigned long lastColour = TOOL_NO_COLOR;
                tools->GetLastToolColor(pointer, lastColour);
                // A tool remembered for this pointer and colour wins. The lookup by pointer alone
                // is tried only when no last colour is known: with blue as the last colour and
                // nothing remembered for red, a red pen keeps its new tool.
                if (boost::shared_ptr<CDrawingTool> last = tools->GetLastTool(pointer, colour)) {
                    info.tool = last;
                } else if (lastColour == TOOL_NO_COLOR) {
                    if (boost::shared_ptr<CDrawingTool> byPointer = tools->GetLastToolByPointerID(pointer)) {
                        info.tool = byPointer;
                        tools->SetLastToolColor(pointer, colour);
                    }
                }
            }
        } else if (name == "no_tool" && pointer != 0) {
            // No contact pen is in use any more, so the pointer and colour are reset before a tool
            // is chosen to follow it.
            tools->SetMetaContactToolPointer(-1);
            tools->SetMetaContactToolColor(TOOL_NO_COLOR);
            // The order is buffered tool, floating tool, then, only in the middle of a stream, the
            // duplicated one. The first two are cleared when taken, so each serves once; with none
            // of them the created tool stays.
            if (boost::shared_ptr<CDrawingTool> buffered = tools->GetOneBufferedTool()) {
                info.tool = buffered;
                tools->PutOneBufferedTool(boost::shared_ptr<CDrawingTool>());
            } else if (boost::shared_ptr<CDrawingTool> floating = tools->GetSavedFloatingTool()) {
                info.tool = floating;
                tools->PutSavedFloatingTool(boost::shared_ptr<CDrawingTool>());
            } else if (info.midStream) {
                if (boost::shared_ptr<CDrawingTool> duplicated = tools->GetDuplicatedBufferedTool())
                    info.tool = duplicated;
            }
        }
    }

    // Cleared on each change, but only after the read above, so a duplicated tool is available to
    // the next change alone.
    tools->PutDuplicatedBufferedTool(boost::shared_ptr<CDrawingTool>());

    if (updateMenuIndex) {
        // Uses the tool after any exchange, so the menu shows what is really installed.
        const TOOL kind = info.tool->GetCurrentToolType();
        CAtlArray<boost::shared_ptr<CDrawingTool>> menu;
        tools->GetCopyOfToolsForMenu(kind, menu);
        if (menu.GetCount() > 0) {
            // Remains at this value when no menu tool is the same; otherwise the first match
            // counts. An empty menu leaves the stored index alone.
            unsigned index = 0xFFFFFFFFu;
            for (size_t i = 0; i < menu.GetCount(); ++i)
                if (menu[i] && menu[i]->IsSameTool(info.tool.get())) {
                    index = static_cast<unsigned>(i);
                    break;
                }
            tools->UpdateCurrentSelectedToolIndex(kind, index);
        }
    }

    // The tool that follows a put-back pen also goes to pointer 0, including a buffered or
    // floating one, since the name is still that of the change.
    if (name == "no_tool")
        tools->CopyToolToOtherPointer(info.tool, 0);
    tools->SetExtraSelectionToolMsg(false);
    tools->PutCurrentTool(pointer, info.tool, notify);
    // Reset only after the tool is installed, so the flag keeps its value while PutCurrentTool
    // runs.
    tools->SetIsSelectionToolFromBoard(false);
    return 0;
}
