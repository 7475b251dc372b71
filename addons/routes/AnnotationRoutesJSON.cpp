// How v1_0_0::Annotation describes a page object to add-ons.
#include "AnnotationRoutes.h"

#include "EnumStringHelper.h"
#include "FOMInterface.h"

#include "AnnProp.h"
#include "FontInfoProp.h"
#include "IAnnotation4Base.h"
#include "PenPointF.h"
#include "annotationhelper.h"
#include "xmlannotation.h"

#include <regex>

namespace v1_0_0 {

namespace {

const unsigned long kNoColour = 0xFFFFFFFFul;
const unsigned long kNoColourAlternate = 0xFFFFFFFEul;

// Colour values hold red in bits 0-7, green in 8-15 and blue in 16-23.
json::jobject ColourArray(unsigned long colour)
{
    json::jobject rgb = json::parse("[]");
    rgb.push(json::jobject(static_cast<int>(colour & 0xFF)));
    rgb.push(json::jobject(static_cast<int>((colour >> 8) & 0xFF)));
    rgb.push(json::jobject(static_cast<int>((colour >> 16) & 0xFF)));
    return rgb;
}

json::jobject Point(float x, float y)
{
    json::jobject point = json::parse("{}");
    point["x"] = json::jobject(static_cast<double>(x));
    point["y"] = json::jobject(static_cast<double>(y));
    return point;
}

// A number written in the object XML, read the JSON library's way.
json::jobject Number(const std::string& text)
{
    return json::jobject(json::jobject(text).doubleValue());
}

bool ReadString(IAnnotation4Base* object, PROPERTYID id, CAtlString& value)
{
    CStringProp property(id);
    if (FAILED(object->GetProperty(&property)))
        return false;
    value = property.m_value;
    return true;
}

bool ReadLong(IAnnotation4Base* object, PROPERTYID id, LONG& value)
{
    CLongProp property(id, value);
    if (FAILED(object->GetProperty(&property)))
        return false;
    value = property.m_value;
    return true;
}

bool ReadColour(IAnnotation4Base* object, PROPERTYID id, unsigned long& value)
{
    CColorProp property(id);
    if (FAILED(object->GetProperty(&property)))
        return false;
    value = property.m_value;
    return true;
}

std::string Utf8(const Tallix::StringBuffer& text)
{
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

// The object's XML with single quotes only and without fill definitions.
std::string PlainXml(IAnnotation4Base* object, bool dropDefinitions)
{
    CAtlStringA xml;
    if (FAILED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, XSAVE(0))))
        return std::string();
    std::string text(static_cast<const char*>(xml), xml.GetLength());
    for (char& c : text)
        if (c == '"')
            c = '\'';
    if (dropDefinitions)
        text = std::regex_replace(text, std::regex("<defs.*</defs>"), "");
    return text;
}

// The element name: from the second character up to the first blank.
std::string ElementName(const std::string& xml)
{
    if (xml.size() < 2)
        return std::string();
    const size_t blank = xml.find(' ', 1);
    return xml.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
}

// The text between `from` and the next `until`, moving `at` past it;
// false when either is missing.
bool TakeBetween(const std::string& text, size_t& at, const std::string& from, char until, std::string& out)
{
    const size_t start = from.empty() ? at : text.find(from, at);
    if (start == std::string::npos)
        return false;
    const size_t begin = start + from.size();
    const size_t end = text.find(until, begin);
    if (end == std::string::npos)
        return false;
    out = text.substr(begin, end - begin);
    at = end + 1;
    return true;
}

std::string OptionName(const CAtlString& kind, LONG index)
{
    CAtlArray<CAtlString> options;
    FOMInterface::GetAvailableOptionsForAnimation(kind, options);
    if (index < 1 || static_cast<size_t>(index) > options.GetCount())
        return std::string();
    return json::jobject(options[index - 1]).stringValue();
}

json::jobject AnimationBlock(IAnnotation4Base* object)
{
    CAtlString kind;
    ReadString(object, PROPID_ANIMATIONTYPE, kind);
    LONG option = 0, speed = 0, occurs = 0, repeats = 0;
    ReadLong(object, PROPID_ANIMATIONOPTIONS, option);
    ReadLong(object, PROPID_ANIMATIONSPEED, speed);
    ReadLong(object, PROPID_ANIMATIONOCCURS, occurs);
    ReadLong(object, PROPID_ANIMATIONREPEATS, repeats);
    json::jobject animation = json::parse("{}");
    animation["type"] = json::jobject(kind);
    animation["direction"] = json::jobject(OptionName(kind, option));
    animation["speed"] = json::jobject(speed == -1 ? std::string() : EnumStringHelper::getStringForAnimationSpeed(speed));
    animation["occurs"] =
        json::jobject(occurs == -1 ? std::string() : EnumStringHelper::getStringForAnimationOccurs(occurs));
    animation["repeats"] = json::jobject(EnumStringHelper::getStringForAnimationRepeat(repeats));
    return animation;
}

} // namespace

json::jobject Annotation::GetJSONForAnnotation(IAnnotation4Base* object)
{
    json::jobject description;
    CAtlString guid;
    if (!object || !ReadString(object, PROPID_GUID, guid))
        return description;
    description["type"] = json::jobject(Utf8(GetAnnotationTypeString(object)));
    description["name"] = json::jobject(guid);
    description["guid"] = json::jobject(guid);

    unsigned long colour = 0;
    if (ReadColour(object, PROPID_FILLCOLOR, colour)) {
        if (colour == kNoColour)
            description["fill"] = json::parse("{}");
        else
            description["fill"]["color"] = ColourArray(colour);
    }
    // Objects without a line colour of their own answer a "no colour"
    // value; add-ons get no colour then rather than near-white.
    if (ReadColour(object, PROPID_LINECOLOR, colour) && colour != kNoColour && colour != kNoColourAlternate)
        description["stroke"]["color"] = ColourArray(colour);
    LONG thickness = 0;
    if (ReadLong(object, PROPID_LINETHICKNESS, thickness))
        description["stroke"]["thickness"] = json::jobject(static_cast<int>(thickness));
    LONG alpha = 255;
    ReadLong(object, PROPID_TRANSPARENCY, alpha);
    description["transparency"] = json::jobject(static_cast<double>(static_cast<float>(alpha) / 255.0f));

    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    description["x"] = json::jobject(static_cast<double>(left));
    description["y"] = json::jobject(static_cast<double>(top));
    description["width"] = json::jobject(static_cast<double>(right - left));
    description["height"] = json::jobject(static_cast<double>(bottom - top));
    description["rotation"] = json::jobject(static_cast<double>(object->get_Rotation()));

    CAtlString text;
    const bool hasLink = ReadString(object, PROPID_LINK, text) && !text.IsEmpty();
    description["has_link"] = json::jobject(hasLink ? "true" : "false");
    text.Empty();
    const bool hasSound = ReadString(object, PROPID_SOUNDPATH, text) && !text.IsEmpty();
    description["has_sound"] = json::jobject(hasSound ? "true" : "false");
    description["interactive"] = json::jobject(isInteractive(object));

    const ANNOTATION_TYPE type = object->GetAnnotationType();
    switch (type) {
    case ANNOTATION_TEXT: getTextProperties(object, description); break;
    case ANNOTATION_SHAPE: getEllipseProperties(object, description); break;
    case ANNOTATION_STRAIGHTLINE: getStraightLineProperties(object, description); break;
    case ANNOTATION_CURVELINE: getCurvedLineProperties(object, description); break;
    case ANNOTATION_URL:
    case ANNOTATION_WIDGET: getBrowserHostProperties(object, description); break;
    default: break;
    }

    if (!CAnnotationManipulator::IsTableAnnotation(object) && !CAnnotationManipulator::IsFlashOrVideoAnnotation(object))
        description["animation"] = AnimationBlock(object);

    if (type == ANNOTATION_TEXT || type == ANNOTATION_PEN || type == ANNOTATION_COLLECTION ||
        type == ANNOTATION_CALLIGRAPHIC)
        description["getText"] = json::jobject(true);
    if (type == ANNOTATION_PEN || type == ANNOTATION_SHAPE || type == ANNOTATION_HILIGHTER ||
        type == ANNOTATION_FANCYPEN || type == ANNOTATION_CALLIGRAPHIC)
        description["getPoints"] = json::jobject(true);
    if (type == ANNOTATION_COLLECTION)
        description["ungroup"] = json::jobject(true);

    LONG lock = 0;
    if (ReadLong(object, PROPID_LOCKFLAGS, lock))
        description["lockType"] = json::jobject(EnumStringHelper::getStringForLockType(lock));
    return description;
}

std::string Annotation::shapeElementName(IAnnotation4Base* object)
{
    return ElementName(PlainXml(object, true));
}

Tallix::StringBuffer Annotation::GetAnnotationTypeString(CComPtr<IAnnotation4Base> object)
{
    if (!object)
        return Tallix::StringBuffer("unknown");
    switch (object->GetAnnotationType()) {
    case ANNOTATION_TEXT: return Tallix::StringBuffer("text");
    case ANNOTATION_PEN: return Tallix::StringBuffer("ink");
    case ANNOTATION_SHAPE: {
        const std::string element = shapeElementName(object);
        if (element == "path")
            return Tallix::StringBuffer("shape");
        return Tallix::StringBuffer(element == "ellipse" ? "ellipse" : "unknown");
    }
    case ANNOTATION_STRAIGHTLINE: return Tallix::StringBuffer("straightLine");
    case ANNOTATION_COLLECTION: return Tallix::StringBuffer("group");
    case ANNOTATION_RASTERIMAGE: return Tallix::StringBuffer("image");
    case ANNOTATION_METAFILE: return Tallix::StringBuffer("metafile");
    case ANNOTATION_HILIGHTER: return Tallix::StringBuffer("highlighter");
    case ANNOTATION_FANCYPEN: return Tallix::StringBuffer("creativeInk");
    case ANNOTATION_TABLE: return Tallix::StringBuffer("table");
    case ANNOTATION_CURVELINE: return Tallix::StringBuffer("curvedLine");
    case ANNOTATION_CALLIGRAPHIC: return Tallix::StringBuffer("calligraphicInk");
    case ANNOTATION_WIDGET: return Tallix::StringBuffer("widget");
    default: return Tallix::StringBuffer("unknown");
    }
}

bool Annotation::GetAnnotationTypeFromString(const std::string& name, ANNOTATION_TYPE& code)
{
    // The parse direction calls a straight line "line".
    static const struct {
        const char* name;
        ANNOTATION_TYPE code;
    } kTypes[] = {{"text", ANNOTATION_TEXT},
                  {"ink", ANNOTATION_PEN},
                  {"shape", ANNOTATION_SHAPE},
                  {"line", ANNOTATION_STRAIGHTLINE},
                  {"image", ANNOTATION_RASTERIMAGE}};
    for (const auto& type : kTypes) {
        if (name == type.name) {
            code = type.code;
            return true;
        }
    }
    return false;
}

void Annotation::getTextProperties(IAnnotation4Base* object, json::jobject& description)
{
    description["text"] = json::jobject(object->getPlainText());
    CFontInfoProp property(28);
    object->GetProperty(&property);
    const CFontInfo& font = property.m_value;
    description["font"]["color"] = ColourArray(font.m_crColor);
    const json::jobject stroke = description.item("stroke");
    if (!stroke.hasProperty("color") || !stroke.item("color"))
        description["stroke"]["color"] = ColourArray(font.m_crColor);
    description["font"]["name"] = json::jobject(font.m_strFace);
    description["font"]["size"] = json::jobject(static_cast<double>(font.m_fSize));
    description["font"]["bold"] = json::jobject(font.m_bBold);
    description["font"]["italics"] = json::jobject(font.m_bItalic);
    description["font"]["underline"] = json::jobject(font.m_bUnderline);
}

void Annotation::getEllipseProperties(IAnnotation4Base* object, json::jobject& description)
{
    if (object->GetAnnotationType() != ANNOTATION_SHAPE)
        return;
    const std::string xml = PlainXml(object, true);
    if (ElementName(xml) != "ellipse")
        return;
    for (const char* key : {"cx", "cy", "rx", "ry"}) {
        size_t at = 0;
        std::string value;
        if (TakeBetween(xml, at, std::string(key) + "='", '\'', value))
            description[key] = Number(value);
    }
}

void Annotation::getStraightLineProperties(IAnnotation4Base* object, json::jobject& description)
{
    if (object->GetAnnotationType() != ANNOTATION_STRAIGHTLINE)
        return;
    CAtlArray<tagPenPointF> points;
    if (FAILED(object->GetAnnotationAsVectorList(true, points, true)) || points.GetCount() != 2)
        return;
    description["start"] = Point(points[0].x, points[0].y);
    description["end"] = Point(points[1].x, points[1].y);
}

void Annotation::getCurvedLineProperties(IAnnotation4Base* object, json::jobject& description)
{
    if (object->GetAnnotationType() != ANNOTATION_CURVELINE)
        return;
    // The path reads "M sx,sy A rx,ry angle large,sweep ex,ey".
    const std::string xml = PlainXml(object, false);
    size_t at = xml.find(" d='");
    if (at == std::string::npos)
        return;
    std::string sx, sy, rx, ry, angle, large, sweep, ex, ey;
    if (!TakeBetween(xml, at, "M", ',', sx) || !TakeBetween(xml, at, "", ' ', sy) ||
        !TakeBetween(xml, at, "A", ',', rx) || !TakeBetween(xml, at, "", ' ', ry) ||
        !TakeBetween(xml, at, "", ' ', angle) || !TakeBetween(xml, at, "", ',', large) ||
        !TakeBetween(xml, at, "", ' ', sweep) || !TakeBetween(xml, at, "", ',', ex) ||
        !TakeBetween(xml, at, "", '\'', ey))
        return;
    description["start"]["x"] = Number(sx);
    description["start"]["y"] = Number(sy);
    description["rx"] = Number(rx);
    description["ry"] = Number(ry);
    description["largeArcFlag"] = json::jobject(large != "0");
    description["sweepFlag"] = json::jobject(sweep != "0");
    description["end"]["x"] = Number(ex);
    description["end"]["y"] = Number(ey);
}

void Annotation::getBrowserHostProperties(IAnnotation4Base*, json::jobject& description)
{
    // Add-ons rely on the zoom being 1; the browser's own zoom is not read.
    description["_browser"]["zoom"] = json::jobject(1);
}

} // namespace v1_0_0
