// The importer's drawing elements: groups of shared properties, shapes made
// from page-format snippets, and the images and videos of the package.
#include "ParseIWBFile.h"

#include "FoliosetDocument.h"
#include "DirectoryManipulator.h"
#include "AnnotationArray.h"
#include "ITempFileManager.h"
#include "AnnProp.h"
#include "AnnotationShape.h"
#include "BrushProperties.h"
#include "IWBAttributeText.h"
#include "ParseText.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "annotationlinebased.h"
#include "brushhelper.h"
#include "xmlannotation.h"

#include <QFile>
#include <tinyxml.h>
#include <QStringList>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

using iwbtext::Is;
using iwbtext::Real;
using iwbtext::SplitReference;
using iwbtext::Utf8;

// Builds the lesson objects for drawing elements and applies their attributes to them. A shape
// reader starts from a page-format snippet or an element built here, walks the parallel name and
// value arrays, places the object with the page scale and hands it to the current page. Group
// records are stacked in m_containers, and the tail holds the values in force for the shapes being
// read. Pictures and videos are first copied from the package into the document's staging area,
// and the object is made from that copy. Text spans several calls: StartText makes an empty
// object, character data and breaks fill it through m_text, m_textObject and m_pendingLines, and
// EndText finishes it and clears all three.
const char* const szFSShapeTemplate[3] = {
    "<ellipse cx=\"620.00\" cy=\"175.00\" rx=\"97.00\" ry=\"97.00\" stroke=\"#000000\" stroke-width=\"3\"/>",
    "<path fill-rule=\"evenodd\" d=\"M523.00 78.00 L717.00 78.00 L717.00 272.00 L523.00 272.00 \" "
    "stroke=\"#000000\" stroke-width=\"3\"/>",
    "<line x1=\"124.00\" y1=\"155.00\" x2=\"352.00\" y2=\"155.00\" stroke-linecap=\"round\" stroke=\"#000000\" "
    "stroke-width=\"3\"/>",
};

namespace {

// Stroke widths are whole numbers: "2.9" is 2.
long Width(const CAtlStringA& text)
{
    // Parsing stops at the first character that is no digit, so "3px" is 3, and a text without
    // leading digits gives 0.
    return std::strtol(text.GetString(), nullptr, 10);
}

// An opacity as an alpha value, truncated; out-of-range values are held to
// what the number type can carry.
long Alpha(const CAtlStringA& text)
{
    // For example, "0.5" gives 127.5 and so 127, and "1" gives 255.
    const double alpha = static_cast<double>(Real(text)) * 255;
    // Converting a double that a long cannot hold is undefined, so the limits are tested before
    // the cast. LONG_MAX itself may round up when turned into a double, which is why equality
    // already takes the limit.
    return alpha >= static_cast<double>(LONG_MAX) ? LONG_MAX : (alpha <= LONG_MIN ? LONG_MIN : static_cast<long>(alpha));
}

// The numbers between the brackets of the first name(...) of a transform,
// after every blank has been removed; empty without such a call.
std::vector<float> Arguments(const CAtlStringA& value, const char* name)
{
    // For "translate(5,7) rotate( 45, 10, 20 )" and the name "rotate" the result is 45, 10 and 20.
    // The search takes the first occurrence of the name, and a bracket must be the next character
    // after it that is not a blank.
    const std::string text(value.GetString());
    const size_t at = text.find(name);
    if (at == std::string::npos)
        return {};
    std::string rest;
    for (size_t i = at + std::strlen(name); i < text.size(); ++i)
        if (!std::isspace(static_cast<unsigned char>(text[i])))
            rest += text[i];
    if (rest.empty() || rest[0] != '(')
        return {};
    // The length leaves out both brackets: in "(45,10,20)" the closing one is at 9, so 8
    // characters from index 1 are kept. Without a closing bracket the whole remainder counts as
    // arguments.
    rest = rest.substr(1, rest.find(')') == std::string::npos ? std::string::npos : rest.find(')') - 1);
    std::vector<float> numbers;
    size_t start = 0;
    for (;;) {
        const size_t comma = rest.find(',', start);
        // The piece after the last comma is read too, so a call that was found gives at least one
        // number, even with empty brackets.
        numbers.push_back(Real(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return numbers;
}

// An angle of zero leaves the object untouched, its rotation point included. The shape readers
// rely on this: a shape without a rotation of its own keeps the one ApplyContainerProperties gave
// it from the group.
void Rotate(IAnnotation4Base* object, float angle, const PointF& centre)
{
    if (angle == 0)
        return;
    object->PutAnnotationRotationPoint(centre);
    object->put_Rotation(angle, nullptr);
}

// The fill of rectangles and ellipses: a solid brush in the colour, or the
// brush of no paint.
void PutFill(IAnnotation4Base* object, COLORREF fill, bool none)
{
    SDBrushConfigure brush;
    if (none) {
        brush.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
        brush.m_Alpha = 0;
    } else {
        // The fill colour property is written only for a painted fill; with the transparent brush
        // the object keeps the colour property it had.
        object->PutProperty(CColorProp(PROPID_FILLCOLOR, fill));
        brush.m_eBrushType = static_cast<eSDBrushType>(0);
        brush.m_SolidBrush.m_Color = Color::FromCOLORREF(fill, 255);
        brush.m_Alpha = 255;
        brush.m_nID = SDBrushHelper::GetNextAvailableID(false);
    }
    object->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, brush));
}

// Makes a value from the lesson fit to stand between double quotes in a snippet: a quote, an
// ampersand or an angle bracket in it would otherwise end the attribute or break the XML.
CAtlStringA Attribute(const QString& text)
{
    return CAtlStringA(text.toHtmlEscaped().toUtf8().constData());
}

// The result is null when the snippet cannot be turned into an object; a pointer that a failed
// call may have left behind is released, so callers need to test for null alone.
CComPtr<IAnnotation4Base> FromSnippet(const char* snippet)
{
    CComPtr<IAnnotation4Base> object;
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(snippet, nullptr, &object, false)))
        object.Release();
    return object;
}

// A polyline made from its element as built here, not written out as text
// and parsed again: the points are most of what a page of strokes holds.
CComPtr<IAnnotation4Base> PolylineFrom(const QString& points, const QString& cap)
{
    TiXmlDocument document;
    TiXmlElement* element = new TiXmlElement("polyline");
    // The document owns the element from here on and deletes it at the end of the function, so the
    // object has to be complete before the return.
    document.LinkEndChild(element);
    element->SetAttribute("fill", "none");
    element->SetAttribute("points", points.toUtf8().constData());
    element->SetAttribute("stroke-linecap", cap.toUtf8().constData());
    element->SetAttribute("stroke-linejoin", "round");
    // This colour and the width below are starting values; ParsePolyline puts the stroke and width
    // it has read, or its own defaults, over them.
    element->SetAttribute("stroke", "#000000");
    element->SetAttribute("stroke-width", "3");
    CComPtr<IAnnotation4Base> object;
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(element, nullptr, &object, false, false)))
        object.Release();
    return object;
}

// The stroke attributes that rectangles, ellipses and lines put at once.
bool PutStroke(IAnnotation4Base* object, const CAtlStringA& name, const CAtlStringA& value)
{
    // The result tells whether the attribute was consumed, so a caller can go on to test the names
    // that only its own shape knows.
    if (Is(name, "stroke")) {
        object->PutProperty(CColorProp(PROPID_LINECOLOR, ColorRefFromString(value)));
    } else if (Is(name, "stroke-width")) {
        object->PutProperty(CLongProp(PROPID_LINETHICKNESS, Width(value)));
    } else if (Is(name, "stroke-dasharray")) {
        // Any dash array on the element writes the property, so one that matches no pattern sets a
        // solid line even inside a dashed group.
        eSDDashStyle style = SDDashStyleSolid;
        ParseDashArrayInfo(value, style);
        object->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, style));
    } else {
        return false;
    }
    return true;
}

// The attributes every shape reads the same way.
struct Placement
{
    // Gathers what can arrive in any attribute order, so that nothing is placed or rotated before
    // the whole element has been read. Shift, centre and box are held in page units, already
    // scaled; the angle is in the element's own figures.
    PointF shift;
    float angle = 0;
    PointF centre;
    CAtlStringA id;

    float x = 0, y = 0, width = 0, height = 0;

    // x, y, width and height, for the readers placed by a box.
    bool ReadBox(const CAtlStringA& name, const CAtlStringA& value, float scaleX, float scaleY)
    {
        // Positions and sizes are scaled as they are read, the horizontal ones by scaleX and the
        // vertical ones by scaleY; an attribute that is missing leaves its part at 0.
        if (Is(name, "x"))
            x = Real(value) * scaleX;
        else if (Is(name, "y"))
            y = Real(value) * scaleY;
        else if (Is(name, "width"))
            width = Real(value) * scaleX;
        else if (Is(name, "height"))
            height = Real(value) * scaleY;
        else
            return false;
        return true;
    }

    // The box, moved by the translation.
    void PutBox(IAnnotation4Base* object) const
    {
        // With a scale of 2, x="10", width="30" and translate(5,0), x is 20, the width 60 and the
        // shift 10, so the box runs from 30 to 90.
        const float left = x + shift.X, top = y + shift.Y;
        object->put_RawPosition(left, top, left + width, top + height, true);
    }

    // Takes the id and the transform, and returns false for any other name so that the caller can
    // try it.
    bool Read(const CAtlStringA& name, const CAtlStringA& value, float scaleX, float scaleY)
    {
        if (Is(name, "id")) {
            id = value;
        } else if (Is(name, "transform")) {
            // One transform may hold both calls, in either order; each parser searches for its own
            // and leaves its outputs alone when it is not there.
            ParseTraslationInfo(value, shift, scaleX, scaleY);
            ParseRotationInfo(value, angle, centre, scaleX, scaleY);
        } else {
            return false;
        }
        return true;
    }
};

} // namespace

// With scales of 2 and 3, "translate(5,7)" gives the point 10, 21, while "translate(5)" sets X to
// 10 and keeps the Y that was passed in.
void ParseTraslationInfo(const CAtlStringA& value, PointF& point, float scaleX, float scaleY)
{
    const std::vector<float> numbers = Arguments(value, "translate");
    if (numbers.size() > 0)
        point.X = numbers[0] * scaleX;
    if (numbers.size() > 1)
        point.Y = numbers[1] * scaleY;
}

// The angle is taken as written and only the centre is scaled: "rotate(30,10,20)" with both scales
// at 2 gives 30 about 20, 40. "rotate(30)" keeps the centre passed in, which for a group is the
// inherited one.
void ParseRotationInfo(const CAtlStringA& value, float& angle, PointF& centre, float scaleX, float scaleY)
{
    const std::vector<float> numbers = Arguments(value, "rotate");
    if (numbers.size() > 0)
        angle = numbers[0];
    if (numbers.size() > 1)
        centre.X = numbers[1] * scaleX;
    if (numbers.size() > 2)
        centre.Y = numbers[2] * scaleY;
}

// For example, "3,3" is dot, "6,3" dash, "12,3,3,3" dash-dot and "12,3,3,3,3,3" dash-dot-dot. The
// numbers must be whole and parted by commas: "6 3" stops after one number and stays solid. Unlike
// the other transform and cap readers' outputs, the style passed in is replaced in any case.
void ParseDashArrayInfo(const CAtlStringA& value, eSDDashStyle& style)
{
    style = SDDashStyleSolid;
    // The zeros keep the comparison below defined when fewer than two numbers were read.
    long long n[6] = {0, 0, 0, 0, 0, 0};
    const int count = std::sscanf(value.GetString(), "%lld,%lld,%lld,%lld,%lld,%lld", &n[0], &n[1], &n[2], &n[3],
                                  &n[4], &n[5]);
    // The first number has to be at least twice the second to count as the long dash, so "3,3,3,3"
    // is no dash-dot and stays solid. The test matters only for four and six numbers.
    const bool longFirst = n[0] >= 2 * n[1];
    if (count == 2)
        style = n[0] == n[1] ? SDDashStyleDot : SDDashStyleDash;
    else if (count == 4 && longFirst && n[1] == n[2] && n[2] == n[3])
        style = SDDashStyleDashDot;
    else if (count == 6 && longFirst && n[1] == n[2] && n[2] == n[3] && n[3] == n[4] && n[4] == n[5])
        style = SDDashStyleDashDotDot;
}

// Pushes one record per call, even for a group without attributes. It starts as a copy of the
// enclosing group's record, so a nested group inherits what it does not set itself. A rotation of
// its own replaces the inherited one and is not added to it: 15 inside 30 gives 15.
void CParseIWBFile::ParseContainer(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    AnnotationProperties record = m_containers.IsEmpty() ? AnnotationProperties() : m_containers.GetTail();
    // The loop ends with the shorter array, so a name without a value is passed over and not read
    // beyond the end. The other readers walk their attributes the same way.
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& name = names[i];
        const CAtlStringA& value = values[i];
        if (Is(name, "fill"))
            record.fillColor = ColorRefFromString(value);
        else if (Is(name, "stroke"))
            record.strokeColor = ColorRefFromString(value);
        else if (Is(name, "stroke-width"))
            record.strokeWidth = Width(value);
        else if (Is(name, "transform"))
            ParseRotationInfo(value, record.rotation, record.rotationCentre, m_scaleX, m_scaleY);
        else if (Is(name, "fill-opacity"))
            record.alpha = static_cast<int>(Alpha(value));
        else if (Is(name, "stroke-dasharray"))
            record.dashStyle = SDDashStyleDash;
        else if (Is(name, "stroke-linecap"))
            record.lineCap = value;
        else if (Is(name, "stroke-linejoin"))
            record.lineJoin = value;
    }
    m_containers.AddTail(record);
}

// Writes the innermost group's values onto the object. Readers call this before they put the
// element's own values, since the later write wins. Outside a group nothing is written, and the
// object keeps what its snippet gave it, such as the black line of width 3.
void CParseIWBFile::ApplyContainerProperties(IAnnotation4Base* object)
{
    if (object == nullptr || m_containers.IsEmpty())
        return;
    const AnnotationProperties& top = m_containers.GetTail();
    object->PutProperty(CColorProp(PROPID_FILLCOLOR, top.fillColor));
    object->PutProperty(CColorProp(PROPID_LINECOLOR, top.strokeColor));
    object->PutProperty(CLongProp(PROPID_LINETHICKNESS, top.strokeWidth));
    object->PutProperty(CLongProp(PROPID_TRANSPARENCY, top.alpha));
    object->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, top.dashStyle));
    Rotate(object, top.rotation, top.rotationCentre);
}

// Inside a switch the first alternative that reaches this call wins, and the ones after it are
// passed over. A reader that returns early, such as ParseRect when the page does not take its
// object, leaves the flag as it was, so the next alternative still gets its turn.
void CParseIWBFile::EndShape()
{
    if (m_inSwitch)
        m_skip = true;
}

// For objects whose coordinates come unscaled from their points. With a horizontal scale of 2 and
// a shift of 10, bounds at 5 with width 20 move to 20 with width 40. The shift is already in page
// units and is not scaled again. Call it once per object, because a second call would scale the
// result once more.
void CParseIWBFile::PlaceByOwnBounds(IAnnotation4Base* object, const PointF& shift)
{
    RectF bounds;
    object->get_RawPosition(&bounds);
    object->put_RawPosition(RectF(bounds.X * m_scaleX + shift.X, bounds.Y * m_scaleY + shift.Y,
                                  bounds.Width * m_scaleX, bounds.Height * m_scaleY));
}

// Group values go on first, stroke attributes are put while the loop runs, and fill, opacity and
// box follow once all attributes are known. The rotation comes last, after the page has taken the
// object.
void CParseIWBFile::ParseRect(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    CComPtr<IAnnotation4Base> object = FromSnippet(szFSShapeTemplate[1]);
    if (object == nullptr)
        return;
    ApplyContainerProperties(object);
    Placement place;
    COLORREF fill = static_cast<COLORREF>(-1);
    // Points into the values array, which outlives this function's use of it. Null means the
    // element gave no opacity, which is different from an opacity of 0.
    const CAtlStringA* opacity = nullptr;
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& name = names[i];
        const CAtlStringA& value = values[i];
        if (place.Read(name, value, m_scaleX, m_scaleY) || place.ReadBox(name, value, m_scaleX, m_scaleY))
            continue;
        // A stroke attribute that PutStroke consumed falls through to the test for "fill", which
        // it cannot match, so each attribute is used at most once.
        if (!PutStroke(object, name, value) && Is(name, "fill-opacity"))
            opacity = &value;
        else if (Is(name, "fill"))
            fill = ColorRefFromString(value);
    }
    // The rectangle's own fill decides, whatever its group says.
    PutFill(object, fill, fill == static_cast<COLORREF>(-1));
    // Without an opacity of its own the rectangle keeps the alpha that its group put, if there was
    // one.
    if (opacity != nullptr)
        object->PutProperty(CLongProp(PROPID_TRANSPARENCY, Alpha(*opacity)));
    place.PutBox(object);
    if (addAnnotationToMasterList(object, place.id) != 0)
        return;
    Rotate(object, place.angle, place.centre);
    EndShape();
}

// Follows the same order as ParseRect, but the box comes from a centre and radii. A circle's
// single "r" fills both radii with the horizontal scale, so a circle stays round when the two
// scales differ.
void CParseIWBFile::ParseEllipse(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    CComPtr<IAnnotation4Base> object = FromSnippet(szFSShapeTemplate[0]);
    if (object == nullptr)
        return;
    ApplyContainerProperties(object);
    Placement place;
    float cx = 0, cy = 0, rx = 0, ry = 0;
    COLORREF fill = static_cast<COLORREF>(-1);
    const CAtlStringA* opacity = nullptr;
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& name = names[i];
        const CAtlStringA& value = values[i];
        if (place.Read(name, value, m_scaleX, m_scaleY))
            continue;
        if (Is(name, "cx"))
            cx = Real(value) * m_scaleX;
        else if (Is(name, "cy"))
            cy = Real(value) * m_scaleY;
        else if (Is(name, "rx"))
            rx = Real(value) * m_scaleX;
        else if (Is(name, "ry"))
            ry = Real(value) * m_scaleY;
        else if (Is(name, "r"))
            rx = ry = Real(value) * m_scaleX;
        else if (!PutStroke(object, name, value) && Is(name, "fill-opacity"))
            opacity = &value;
        else if (Is(name, "fill"))
            fill = ColorRefFromString(value);
    }
    // The 255 is there only to give the variable a value; the property is written solely for an
    // opacity the element has given.
    const long alpha = opacity != nullptr ? Alpha(*opacity) : 255;
    // An explicit opacity that comes to 0 also selects the brush of no paint, whatever the colour.
    // Truncation counts here: "0.003" is 0.765 and so 0.
    PutFill(object, fill, fill == static_cast<COLORREF>(-1) || (opacity != nullptr && alpha == 0));
    if (opacity != nullptr)
        object->PutProperty(CLongProp(PROPID_TRANSPARENCY, alpha));
    const float x = cx + place.shift.X, y = cy + place.shift.Y;
    // With a centre of 50 and a radius of 20, both after scaling, the box runs from 30 to 70.
    object->put_RawPosition(x - rx, y - ry, x + rx, y + ry, true);
    if (addAnnotationToMasterList(object, place.id) != 0)
        return;
    Rotate(object, place.angle, place.centre);
    EndShape();
}

// A line has no fill to settle, so its opacity is put straight from the loop, over the group's
// value. The rest runs in the order that ParseRect uses.
void CParseIWBFile::ParseLine(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    CComPtr<IAnnotation4Base> object = FromSnippet(szFSShapeTemplate[2]);
    if (object == nullptr)
        return;
    ApplyContainerProperties(object);
    Placement place;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& name = names[i];
        const CAtlStringA& value = values[i];
        if (place.Read(name, value, m_scaleX, m_scaleY))
            continue;
        if (Is(name, "x1"))
            x1 = Real(value) * m_scaleX;
        else if (Is(name, "x2"))
            x2 = Real(value) * m_scaleX;
        else if (Is(name, "y1"))
            y1 = Real(value) * m_scaleY;
        else if (Is(name, "y2"))
            y2 = Real(value) * m_scaleY;
        else if (!PutStroke(object, name, value) && Is(name, "stroke-opacity"))
            object->PutProperty(CLongProp(PROPID_TRANSPARENCY, Alpha(value)));
        // "stroke-linecap" is read and has no effect: the round end stays.
    }
    // The two end points are passed on in the order of the element, not sorted into left and
    // right, and the translation moves both.
    object->put_RawPosition(x1 + place.shift.X, y1 + place.shift.Y, x2 + place.shift.X, y2 + place.shift.Y, true);
    if (addAnnotationToMasterList(object, place.id) != 0)
        return;
    Rotate(object, place.angle, place.centre);
    EndShape();
}

// The object cannot be made before the loop, because its points and cap belong to the element it
// is built from. The attributes are therefore kept in locals whose starting values are the
// defaults for those missing.
void CParseIWBFile::ParsePolyline(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    Placement place;
    CAtlStringA points, cap("round");
    COLORREF stroke = 0;
    long width = 3, alpha = 255;
    eSDDashStyle dash = SDDashStyleSolid;
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& name = names[i];
        const CAtlStringA& value = values[i];
        if (place.Read(name, value, m_scaleX, m_scaleY))
            continue;
        if (Is(name, "points"))
            points = value;
        else if (Is(name, "stroke"))
            stroke = ColorRefFromString(value);
        else if (Is(name, "stroke-width"))
            width = Width(value);
        else if (Is(name, "stroke-dasharray"))
            ParseDashArrayInfo(value, dash);
        else if (Is(name, "stroke-opacity"))
            alpha = Alpha(value);
        else if (Is(name, "stroke-linecap"))
            cap = value;
    }
    CComPtr<IAnnotation4Base> object = PolylineFrom(Utf8(points), Utf8(cap));
    if (object == nullptr)
        return;
    // What lasts of the group after the puts below is the fill colour, and its rotation unless the
    // polyline has its own.
    ApplyContainerProperties(object);
    // The element's own values, defaults included, replace the group's.
    object->PutProperty(CColorProp(PROPID_LINECOLOR, stroke));
    object->PutProperty(CLongProp(PROPID_LINETHICKNESS, width));
    object->PutProperty(CLongProp(PROPID_TRANSPARENCY, alpha));
    object->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, dash));
    // The points went in unscaled, so the scale is applied here to the object's bounds as a whole.
    PlaceByOwnBounds(object, place.shift);
    Rotate(object, place.angle, place.centre);
    EndShape();
    addAnnotationToMasterList(object, place.id);
}

// Rewrites the point list as path data and makes the object from a snippet. Colours and width stay
// text, since they go into the snippet as written. The dash style has no place in it and is put as
// a property afterwards.
void CParseIWBFile::ParsePolygon(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    Placement place;
    CAtlStringA points, fill("none"), stroke("#000000"), width("3"), opacity;
    eSDDashStyle dash = SDDashStyleSolid;
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& name = names[i];
        const CAtlStringA& value = values[i];
        if (place.Read(name, value, m_scaleX, m_scaleY))
            continue;
        if (Is(name, "points"))
            points = value;
        else if (Is(name, "stroke"))
            stroke = value;
        else if (Is(name, "stroke-width"))
            width = value;
        else if (Is(name, "fill"))
            fill = value;
        else if (Is(name, "fill-opacity"))
            opacity = value;
        else if (Is(name, "stroke-dasharray"))
            ParseDashArrayInfo(value, dash);
    }
    QString path;
    bool first = true;
    // "0,0 10,0 10,5" becomes "M0 0 L10 0 L10 5 ": the first point moves and the others draw.
    // Empty parts are skipped, so two blanks in a row do not make a point without coordinates.
    for (const QString& point : Utf8(points).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        path += first ? QLatin1Char('M') : QLatin1Char('L');
        first = false;
        for (const QString& part : point.split(QLatin1Char(',')))
            path += part + QLatin1Char(' ');
    }
    // The values come from the lesson file, so each one is escaped before it goes between the
    // quotes.
    const CAtlStringA snippet = CAtlStringA("<path fill-rule=\"evenodd\" d=\"") + Attribute(path) + "\" fill=\"" +
                                Attribute(Utf8(fill)) + "\" stroke=\"" + Attribute(Utf8(stroke)) +
                                "\" stroke-width=\"" + Attribute(Utf8(width)) + "\" opacity=\"" +
                                Attribute(Utf8(opacity)) + "\"/>";
    CComPtr<IAnnotation4Base> object = FromSnippet(snippet.GetString());
    if (object == nullptr)
        return;
    object->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, dash));
    if (addAnnotationToMasterList(object, place.id) != 0)
        return;
    PlaceByOwnBounds(object, place.shift);
    Rotate(object, place.angle, place.centre);
    EndShape();
}

// Returns null when there is no document, the entry cannot be read, or the file does not give
// exactly one object. The caller picks the extension of the staged file, while the entry is still
// looked up under the name in href, so a ".jpeg" entry can be staged as ".jpg".
CComPtr<IAnnotation4Base> CParseIWBFile::ObjectFromPackageFile(const CAtlStringA& href, const QString& extension)
{
    QString base, own;
    SplitReference(Utf8(href), base, own);
    CComPtr<IAnnotation4Base> object;
    ITempFileManager* files = m_document ? m_document->GetTempFileManager() : nullptr;
    if (files == nullptr)
        return object;
    // Written straight into the document's staging area, which the object
    // is made from: no copy of each picture in the temporary folder first.
    const COrvelDirectoryPath staging(files->GetStagingAreaPath());
    // The folder has to be there before a file name in it is chosen and written to.
    CDirectoryManipulator::CreateDirectory(staging);
    CAtlString name(base);
    // A reference without a base name gets one made from the process id and the tick count in
    // hexadecimal, such as "FSK-1234-1a2b".
    if (name.IsEmpty())
        name.Format(L"FSK-%d-%x", static_cast<int>(::getpid()), static_cast<unsigned>(GetTickCount()));
    const COrvelFilePath staged = staging.CreateTempFileNameInDirectory(name, CAtlString(extension));
    if (!ReadFile(CAtlString(Utf8(href)), staged)) {
        // A read that fails part of the way may leave a partial file, which must not stay in the
        // staging area.
        QFile::remove(QString(staged.GetFilePathString()));
        return object;
    }
    COrvelFilePathArray list;
    list.Add(staged);
    CAnnotationArray made;
    // A file that yields several objects counts as a failure, because the reader has one element
    // to place and one id to give.
    if (SUCCEEDED(files->CreateAnnotationsOnFilesInStagingArea(list, made)) && made.GetCount() == 1)
        object = made[0];
    return object;
}

void CParseIWBFile::ParseImageFile(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    Placement place;
    CAtlStringA href;
    const CAtlStringA* opacity = nullptr;
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& name = names[i];
        const CAtlStringA& value = values[i];
        if (place.Read(name, value, m_scaleX, m_scaleY) || place.ReadBox(name, value, m_scaleX, m_scaleY))
            continue;
        if (Is(name, "xlink:href"))
            href = value;
        else if (Is(name, "fill-opacity"))
            opacity = &value;
    }
    // The extension from the reference is mapped to the one the staged file is to carry: ".jpeg"
    // to ".jpg", ".emf" to ".wmf", ".tif" to ".tiff" and ".ett" to ".gif". Others stay as they
    // are.
    QString base, extension;
    SplitReference(Utf8(href), base, extension);
    if (extension == QLatin1String(".jpeg"))
        extension = QStringLiteral(".jpg");
    else if (extension == QLatin1String(".emf"))
        extension = QStringLiteral(".wmf");
    else if (extension == QLatin1String(".tif"))
        extension = QStringLiteral(".tiff");
    else if (extension == QLatin1String(".ett"))
        extension = QStringLiteral(".gif");
    CComPtr<IAnnotation4Base> object = ObjectFromPackageFile(href, extension);
    // The short circuit matters: a null object is not offered to the page. After either failure a
    // switch can still try its next alternative.
    if (object == nullptr || addAnnotationToMasterList(object, place.id) != 0)
        return;
    Rotate(object, place.angle, place.centre);
    // The object comes with a size of its own from the file; the element's box replaces it.
    place.PutBox(object);
    if (opacity != nullptr)
        object->PutProperty(CLongProp(PROPID_TRANSPARENCY, Alpha(*opacity)));
    EndShape();
}

void CParseIWBFile::ParseVideoFile(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    Placement place;
    CAtlStringA href;
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& name = names[i];
        const CAtlStringA& value = values[i];
        if (place.Read(name, value, m_scaleX, m_scaleY) || place.ReadBox(name, value, m_scaleX, m_scaleY))
            continue;
        if (Is(name, "xlink:href"))
            href = value;
    }
    QString base, extension;
    SplitReference(Utf8(href), base, extension);
    const QString file = Utf8(href);
    // These endings are tested on the whole reference and overrule the extension split off above,
    // so both ".mpg" and ".mpeg" are staged as ".mpeg". For other endings the split extension
    // stays.
    if (file.endsWith(QLatin1String(".mpeg")) || file.endsWith(QLatin1String(".mpg")))
        extension = QStringLiteral(".mpeg");
    else if (file.endsWith(QLatin1String(".flv")))
        extension = QStringLiteral(".flv");
    else if (file.endsWith(QLatin1String(".swf")))
        extension = QStringLiteral(".swf");
    CComPtr<IAnnotation4Base> object = ObjectFromPackageFile(href, extension);
    if (object == nullptr)
        return;
    ApplyContainerProperties(object);
    if (addAnnotationToMasterList(object, place.id) != 0)
        return;
    place.PutBox(object);
    Rotate(object, place.angle, place.centre);
    EndShape();
}

// Opens the text that later character data goes to. The object is made empty and put on the page
// at once, and it is filled while m_text and m_textObject stay set, until EndText.
void CParseIWBFile::StartText(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    // Breaks left over from an earlier text must not open this one.
    m_pendingLines.Empty();
    COLORREF colour = 0;
    float rotation = 0;
    PointF centre;
    if (!m_containers.IsEmpty()) {
        // The group's fill serves as the text colour, and its rotation is the starting value; both
        // are handed to the parser before it reads the element's own attributes.
        const AnnotationProperties& top = m_containers.GetTail();
        colour = top.fillColor;
        if (top.rotation != 0) {
            rotation = top.rotation;
            centre = top.rotationCentre;
        }
    }
    m_text.reset(new CParseText(m_scaleX, m_scaleY, colour, rotation, centre));
    m_text->ParseText(names, values);
    m_textObject = CTextHelper::CreateTextAnnotation(CAtlString(), m_text->GetFontInfo(),
                                                     m_document ? m_document->GetTempFileManager() : nullptr, 800,
                                                     400, true);
    // m_text stays set here while the object is null; the methods that append test for both, so
    // the content of such a text is dropped until EndText clears it.
    if (m_textObject == nullptr)
        return;
    RectF bounds;
    m_textObject->get_RawPosition(&bounds);
    bounds.X = m_text->GetX();
    bounds.Y = m_text->GetY();
    // A width or height of 0 means that none was given, and the new object's own size is kept:
    // with a width of 300 alone, the box is 300 wide and as high as it was made.
    if (m_text->GetWidth() != 0)
        bounds.Width = m_text->GetWidth();
    if (m_text->GetHeight() != 0)
        bounds.Height = m_text->GetHeight();
    m_textObject->put_RawPosition(bounds);
    Rotate(m_textObject, m_text->GetRotation(), m_text->GetCenterPoint());
    // The page gets a second pointer through its non-const reference, so m_textObject stays this
    // text's object whatever is done to the argument.
    CComPtr<IAnnotation4Base> object = m_textObject;
    addAnnotationToMasterList(object, m_text->GetAnnID());
}

void CParseIWBFile::AppendToText(const CAtlString& text)
{
    if (m_textObject == nullptr || !m_text)
        return;
    // While breaks are waiting, a run of blanks joins them, since it may turn out to be the end of
    // the text. The first run with visible characters releases them in front of itself: after
    // "one", break, two blanks, break, the run "two" is appended as line feed, two blanks, line
    // feed, "two".
    if (!m_pendingLines.IsEmpty()) {
        CAtlString blank(text);
        blank.Trim();
        if (blank.IsEmpty()) {
            m_pendingLines += text;
            return;
        }
        const CAtlString lines = m_pendingLines;
        // Emptied before the append, so that the same breaks do not go in again with the next run.
        m_pendingLines.Empty();
        CTextHelper::AppendText(m_textObject, lines + text, m_text->GetFontInfo(), m_text->GetWidth());
        return;
    }
    CTextHelper::AppendText(m_textObject, text, m_text->GetFontInfo(), m_text->GetWidth());
}

// A break takes effect once more text follows it: the exporter closes every
// line, the last one too, and that break must not grow the text by an empty
// line on each way through a package. One break is one line feed, the end
// of one line; two in a row leave an empty line between.
void CParseIWBFile::BreakText()
{
    // A break outside an open text is ignored, so nothing gathers for a text that does not exist.
    if (m_textObject != nullptr && m_text)
        m_pendingLines += L"\n";
}

// Before the break that closes the text's last line, lines that only blanks
// fill (a tab alone, say) stay lines of their own.
void CParseIWBFile::AppendEmptyLastLines()
{
    // The last line feed and the blanks after it are dropped, and what stands before it is
    // appended. Line feed, tab, line feed leaves line feed and tab, so the tab keeps its line; a
    // single line feed leaves nothing to append. Both m_text and m_textObject must be set, which
    // EndText has checked.
    const int closing = m_pendingLines.ReverseFind(L'\n');
    const CAtlString lines = m_pendingLines.Left(closing < 0 ? 0 : closing);
    m_pendingLines.Empty();
    if (!lines.IsEmpty())
        CTextHelper::AppendText(m_textObject, lines, m_text->GetFontInfo(), m_text->GetWidth());
}

// A text given a width wraps where that width makes it, as a text made that
// wide does; the runs were appended at a wider layout.
void CParseIWBFile::WrapTextAtItsWidth()
{
    // Without a positive width the text keeps the line breaks it was appended with.
    if (m_text->GetWidth() <= 0)
        return;
    CTextPropertiesPtr model(25);
    m_textObject->GetProperty(&model);
    // The object hands out a copy of its text.
    const std::unique_ptr<CTextProperties> text(model.m_value);
    // The rewrapped text is a new one, owned here and freed at the end of the function like the
    // copy it was made from. When none is returned, the object's text stays as it is.
    const std::unique_ptr<CTextProperties> wrapped(CTextHelper::RewrapToWidth(text.get(), m_text->GetWidth()));
    if (wrapped)
        m_textObject->PutProperty(CTextPropertiesPtr(25, wrapped.get()));
}

void CParseIWBFile::ReadCharacterData(const CAtlStringA& path, const CAtlStringA& text)
{
    // Text in an alternative that a switch passes over must not reach the page.
    if (m_skip)
        return;
    const std::string at(path.GetString());
    const auto endsWith = [&at](const std::string& tail) {
        // The size is compared first, because the subtraction of the unsigned sizes would wrap
        // around for a path shorter than the tail.
        return at.size() >= tail.size() && at.compare(at.size() - tail.size(), tail.size(), tail) == 0;
    };
    // The innermost open element decides, so the blanks and line ends that lay out the file
    // between other elements do not become text. A link outside a text passes this test too, but
    // AppendToText then finds no open text and drops the run.
    if (endsWith("svg:text") || endsWith("svg:tspan") || endsWith("svg:textarea") || endsWith("svg:a"))
        AppendToText(CAtlString(Utf8(text)));
}

void CParseIWBFile::EndText()
{
    // Without an open text there is nothing to finish, so an extra call does no harm.
    if (!m_text)
        return;
    if (m_textObject != nullptr) {
        CTextPropertiesPtr model(25);
        m_textObject->GetProperty(&model);
        // The object hands out a copy of its text.
        const std::unique_ptr<CTextProperties> text(model.m_value);
        if (text) {
            // The justification is changed in the copy, which then has to be put back to take
            // effect. If the object has no text to hand out, this step is left out.
            text->SetJustification(m_text->GetJustification());
            m_textObject->PutProperty(CTextPropertiesPtr(25, text.get()));
        }
        // The empty append is made only when no breaks wait; with breaks waiting, AppendToText
        // would just add the empty run to them and append nothing.
        if (m_pendingLines.IsEmpty())
            AppendToText(CAtlString());
        else
            AppendEmptyLastLines();
        // Comes after the last append, so that the closing lines are wrapped together with the
        // rest.
        WrapTextAtItsWidth();
    }
    // Clearing all three closes the text: character data and breaks that arrive before the next
    // StartText are then ignored.
    m_pendingLines.Empty();
    m_text.reset();
    m_textObject.Release();
}
