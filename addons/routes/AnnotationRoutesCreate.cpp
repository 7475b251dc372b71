// How v1_0_0::Annotation makes objects from an add-on's JSON and changes
// them: creation descriptions, change descriptions under one undo record,
// and the per-type prototypes.
#include "AnnotationRoutes.h"

#include "EnumStringHelper.h"
#include "FOMInterface.h"

#include "AnnProp.h"
#include "BrushProperties.h"
#include "FontInfoProp.h"
#include "IAnnotation4Base.h"
#include "IAnnotationBrowserDelegate.h"
#include "IAnnotationBrowserHost.h"
#include "PenPointF.h"
#include "RouteAnswers.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "annotationhelper.h"
#include "xmlannotation.h"

#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace v1_0_0 {

namespace {

const wchar_t kNotFound[] = L"Unable to find the annotation";
const double kSameValue = 0.0001;

// Record types of the undo menu for the keys of a change.
enum : int {
    kRecordColour = 1,
    kRecordFill = 2,
    kRecordThickness = 3,
    kRecordLocking = 6,
    kRecordText = 7,
    kRecordItalic = 8,
    kRecordBold = 9,
    kRecordUnderline = 10,
    kRecordFont = 11,
    kRecordResize = 29,
    kRecordRotate = 30,
    kRecordMove = 32,
    kRecordTransparency = 36,
    kRecordProperties = 42,
};

const PROPERTYID kPropTextModel = 25;
const PROPERTYID kPropFont = 28;
const PROPERTYID kPropFill = 81;

CAtlString FromUtf8(const std::string& text)
{
    return Tallix::StringBuffer(text.c_str()).CreateCAtlString();
}

bool Given(const json::jobject& object, const char* key)
{
    if (!object.hasProperty(key))
        return false;
    const json::jobject value = object.item(key);
    return !value.isUndefined() && !value.isNull();
}

// [red, green, blue] to red in bits 0-7, green 8-15, blue 16-23; each
// component is the low byte of its number.
COLORREF Packed(const json::jobject& rgb)
{
    return static_cast<COLORREF>(rgb.item(0).intValue() & 0xFF) |
           (static_cast<COLORREF>(rgb.item(1).intValue() & 0xFF) << 8) |
           (static_cast<COLORREF>(rgb.item(2).intValue() & 0xFF) << 16);
}

// Values go inside double quotes: quotes, '<' and '&' would otherwise end
// the attribute or change the element the add-on meant to make.
std::string EscapedAttributeValue(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Text(const json::jobject& value)
{
    return value.stringValue();
}

std::string TextOr(const json::jobject& object, const char* key, const char* fallback)
{
    return object.hasProperty(key) ? Text(object.item(key)) : std::string(fallback);
}

std::string CurveData(const json::jobject& d)
{
    if (!d.hasProperty("start"))
        return "M0.0 0.0";
    const json::jobject start = d.item("start"), end = d.item("end");
    return "M" + Text(start.item("x")) + "," + Text(start.item("y")) + " A" + Text(d.item("rx")) + "," +
           Text(d.item("ry")) + " 0.0 " + (d.item("largeArc").boolValue() ? "1" : "0") + "," +
           (d.item("sweep").boolValue() ? "1" : "0") + " " + Text(end.item("x")) + "," + Text(end.item("y")) + " ";
}

std::string ElementFor(const json::jobject& d)
{
    const std::string type = d.item("type").stringValue();
    std::string head, attributes;
    if (type == "ellipse") {
        head = "ellipse ";
        for (const char* key : {"cx", "cy", "rx", "ry"})
            attributes += Annotation::createXmlAttribute(key, TextOr(d, key, "0"));
    } else if (type == "shape") {
        head = "path ";
        std::string path = "M0.0 0.0";
        if (d.hasProperty("shapeName"))
            path = Annotation::getPathDataForShape(Text(d.item("shapeName")));
        else if (d.hasProperty("path"))
            path = Text(d.item("path"));
        attributes = Annotation::createXmlAttribute("d", path);
    } else if (type == "ink" || type == "calligraphicInk") {
        head = "polyline ";
        attributes = Annotation::createXmlAttribute("points", TextOr(d, "points", ""));
        if (type == "calligraphicInk")
            attributes += Annotation::createXmlAttribute("class", "calligraphicink");
    } else if (type == "straightLine") {
        head = "line  ";
        const json::jobject start = d.item("start"), end = d.item("end");
        attributes = Annotation::createXmlAttribute("x1", TextOr(start, "x", "0")) +
                     Annotation::createXmlAttribute("y1", TextOr(start, "y", "0")) +
                     Annotation::createXmlAttribute("x2", TextOr(end, "x", "0")) +
                     Annotation::createXmlAttribute("y2", TextOr(end, "y", "0"));
    } else if (type == "curvedLine") {
        head = "path ";
        attributes = Annotation::createXmlAttribute("d", CurveData(d)) +
                     Annotation::createXmlAttribute("lineType", "curve");
    }
    return "<" + head + attributes + " />";
}

ITempFileManager* WorkingFolder()
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    return document ? document->GetTempFileManager() : nullptr;
}

// The colour of the object's own lines; objects without one answer a
// "no colour" value, which counts as none.
bool HasLineColour(IAnnotation4Base* object)
{
    CColorProp colour(PROPID_LINECOLOR);
    return SUCCEEDED(object->GetProperty(&colour)) && colour.m_value != 0xFFFFFFFFul &&
           colour.m_value != 0xFFFFFFFEul;
}

boost::shared_ptr<INotePageModel> ModelOf(const boost::shared_ptr<INotePageController>& controller)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    return pages && controller ? pages->GetPageModel(controller->GetUniquePageID()) : nullptr;
}

// One change request on one object: the writes go through the page so
// that they join the request's undo record.
class Change
{
public:
    Change(const boost::shared_ptr<INotePageController>& controller, CComPtr<IAnnotation4Base>& object,
           ANNOTATION_ID& id, RouteData& data)
        : m_controller(controller), m_object(object), m_id(id), m_data(data)
    {
    }

    // A record of -1 leaves the request's record type as it is.
    void Put(const CAnnProp& property, int record)
    {
        putAnnotationProperty(m_controller, m_object, m_id, property, &m_id, m_data.getPointerID());
        Record(record);
    }

    void Record(int record)
    {
        if (record >= 0)
            m_data.recordType = tagUNDOREDOTYPE(record);
    }

private:
    boost::shared_ptr<INotePageController> m_controller;
    CComPtr<IAnnotation4Base>& m_object;
    ANNOTATION_ID& m_id;
    RouteData& m_data;
};

void ApplyFill(const json::jobject& fill, Change& change)
{
    SDBrushConfigure brush;
    if (Given(fill, "color")) {
        brush.m_eBrushType = SDBrushTypeSolidColor;
        brush.m_SolidBrush.m_Color = Color::FromCOLORREF(Packed(fill.item("color")));
    } else if (Given(fill, "gradient") &&
               (Given(fill.item("gradient"), "startColor") || Given(fill.item("gradient"), "endColor"))) {
        const json::jobject gradient = fill.item("gradient");
        brush.m_eBrushType = SDBrushTypeLinearGradient;
        brush.m_LinearGradientBrush.m_Color1 =
            Color::FromCOLORREF(Given(gradient, "startColor") ? Packed(gradient.item("startColor")) : 0);
        brush.m_LinearGradientBrush.m_Color2 =
            Color::FromCOLORREF(Given(gradient, "endColor") ? Packed(gradient.item("endColor")) : 0);
    } else {
        brush.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
    }
    change.Put(CBrushProperties(kPropFill, brush), kRecordFill);
}

void ApplyAnimation(const json::jobject& animation, CComPtr<IAnnotation4Base>& object, Change& change)
{
    if (Given(animation, "type"))
        change.Put(CStringProp(PROPID_ANIMATIONTYPE, FromUtf8(animation.item("type").stringValue())),
                   kRecordProperties);
    if (Given(animation, "direction")) {
        // Among the options of the kind the object has now, maybe just set.
        CStringProp kind(PROPID_ANIMATIONTYPE);
        object->GetProperty(&kind);
        CAtlArray<CAtlString> options;
        FOMInterface::GetAvailableOptionsForAnimation(kind.m_value, options);
        const CAtlString name = FromUtf8(animation.item("direction").stringValue());
        LONG position = -1;
        for (size_t i = 0; i < options.GetCount() && position == -1; ++i)
            if (options[i] == name)
                position = static_cast<LONG>(i + 1);
        change.Put(CLongProp(PROPID_ANIMATIONOPTIONS, position), kRecordProperties);
    }
    int value = 0;
    if (Given(animation, "speed")) {
        if (!EnumStringHelper::getAnimationSpeedForString(animation.item("speed").stringValue(), value))
            value = -1;
        change.Put(CLongProp(PROPID_ANIMATIONSPEED, value), kRecordProperties);
    }
    if (Given(animation, "occurs")) {
        if (!EnumStringHelper::getAnimationOccursForString(animation.item("occurs").stringValue(), value))
            value = -1;
        change.Put(CLongProp(PROPID_ANIMATIONOCCURS, value), kRecordProperties);
    }
    if (Given(animation, "repeats")) {
        if (!EnumStringHelper::getAnimationRepeatForString(animation.item("repeats").stringValue(), value))
            value = 0;
        change.Put(CLongProp(PROPID_ANIMATIONREPEATS, value), kRecordProperties);
    }
}

// The text laid out in the object's font and box, as a model for the page
// to put in; the caller frees it. Null when none can be made.
CTextProperties* TextModel(IAnnotation4Base* object, const CAtlString& text)
{
    CFontInfoProp font(kPropFont);
    object->GetProperty(&font);
    CTextPropertiesPtr current(kPropTextModel, nullptr);
    object->GetProperty(&current);
    const std::unique_ptr<CTextProperties> own(current.m_value);
    const int width = own && own->m_fEditWidth > 0 ? static_cast<int>(own->m_fEditWidth) : 800;
    CComPtr<IAnnotation4Base> scratch = CTextHelper::CreateTextAnnotation(text, &font.m_value, WorkingFolder(), width, 400, true);
    CTextPropertiesPtr model(kPropTextModel, nullptr);
    if (!scratch || FAILED(scratch->GetProperty(&model)))
        return nullptr;
    return model.m_value;
}

void ApplyText(const json::jobject& body, CComPtr<IAnnotation4Base>& object, Change& change)
{
    if (Given(body, "text")) {
        // Texts take no plain-text writes; the laid-out model carries the
        // new text, and the page records it for undo like any property.
        const std::unique_ptr<CTextProperties> model(TextModel(object, FromUtf8(body.item("text").stringValue())));
        if (model)
            change.Put(CTextPropertiesPtr(kPropTextModel, model.get()), kRecordText);
    }
    CFontInfoProp property(kPropFont);
    object->GetProperty(&property);
    CFontInfo& font = property.m_value;
    const json::jobject given = body.item("font");
    if (Given(given, "color")) {
        font.m_crColor = Packed(given.item("color"));
        change.Record(kRecordColour);
    } else if (Given(body.item("stroke"), "color") && !HasLineColour(object)) {
        font.m_crColor = Packed(body.item("stroke").item("color"));
        change.Record(kRecordColour);
    }
    if (Given(given, "name")) {
        font.m_strFace = FromUtf8(given.item("name").stringValue());
        change.Record(kRecordFont);
    }
    if (Given(given, "size")) {
        font.m_fSize = static_cast<float>(given.item("size").doubleValue());
        change.Record(kRecordFont);
    }
    const struct {
        const char* key;
        bool CFontInfo::*flag;
        int record;
    } kStyles[] = {{"bold", &CFontInfo::m_bBold, kRecordBold},
                   {"italics", &CFontInfo::m_bItalic, kRecordItalic},
                   {"underline", &CFontInfo::m_bUnderline, kRecordUnderline}};
    for (const auto& style : kStyles)
        if (Given(given, style.key)) {
            font.*style.flag = given.item(style.key).boolValue();
            change.Record(style.record);
        }
    // Always written back, so that the text is laid out in one font.
    change.Put(property, -1);
}

void ApplyLineEnds(const json::jobject& body, IAnnotation4Base* object)
{
    CAtlArray<tagPenPointF> points;
    if (FAILED(object->GetAnnotationAsVectorList(true, points, true)) || points.GetCount() != 2)
        return;
    CAtlArray<PointF> ends;
    ends.Add(PointF(points[0].x, points[0].y));
    ends.Add(PointF(points[1].x, points[1].y));
    const char* names[] = {"start", "end"};
    for (int i = 0; i < 2; ++i) {
        const json::jobject end = body.item(names[i]);
        if (Given(end, "x"))
            ends[i].X = static_cast<float>(end.item("x").doubleValue());
        if (Given(end, "y"))
            ends[i].Y = static_cast<float>(end.item("y").doubleValue());
    }
    object->InitializeAnnotationFromVectorList(ends);
}

void ApplyZoom(const json::jobject& browser, IAnnotation4Base* object)
{
    if (!Given(browser, "zoom"))
        return;
    const double zoom = browser.item("zoom").doubleValue();
    CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(object);
    boost::shared_ptr<IAnnotationBrowserDelegate> delegate = host ? host->GetDelegate() : nullptr;
    if (delegate && zoom > 0.2 && zoom < 5)
        delegate->SetZoomFactor(static_cast<float>(zoom));
}

} // namespace

std::string Annotation::createXmlAttribute(const std::string& name, const std::string& value)
{
    return name + "=\"" + EscapedAttributeValue(value) + "\" ";
}

unsigned int Annotation::HexStringToColorRef(std::string text)
{
    unsigned int colour = 0;
    // From the end: blue, green, red; a group that is not there stops it.
    for (int group = 0; group < 3; ++group) {
        const int at = static_cast<int>(text.size()) - 2 * (group + 1);
        if (at < 0)
            break;
        unsigned int value = 0;
        std::sscanf(text.substr(static_cast<size_t>(at), 2).c_str(), "%x", &value);
        colour |= (value & 0xFF) << (8 * (2 - group));
    }
    return colour;
}

CComPtr<IAnnotation4Base> Annotation::createAnnotation(json::jobject description)
{
    std::string xml;
    if (Given(description, "xml")) {
        xml = description.item("xml").stringValue();
    } else if (description.item("type").stringValue() == "text") {
        const CAtlString text = Given(description, "text") ? FromUtf8(description.item("text").stringValue())
                                                           : CAtlString();
        const CFontInfo font(CAtlString(L"Times New Roman"), 0, 20.0f, false, false, false, 0);
        return CTextHelper::CreateTextAnnotation(text, &font, WorkingFolder(), 800, 400, true);
    } else {
        xml = ElementFor(description);
    }
    // Add-ons are not trusted: their objects may not pull local files in.
    CComPtr<IAnnotation4Base> object;
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.c_str(), WorkingFolder(), &object, false)))
        return CComPtr<IAnnotation4Base>();
    return object;
}

void putAnnotationProperty(const boost::shared_ptr<INotePageController>& controller,
                           CComPtr<IAnnotation4Base>& object, ANNOTATION_ID id, const CAnnProp& property,
                           ANNOTATION_ID* newId, const POINTER_ID& pointer)
{
    if (!controller)
        return;
    ANNOTATION_ID replacement = -1;
    controller->PutAnnotationProperty(id, property, &replacement, pointer);
    const ANNOTATION_ID current = replacement != -1 ? replacement : id;
    if (newId)
        *newId = current;
    // The page may have put another object in its place.
    boost::shared_ptr<INotePageModel> model = ModelOf(controller);
    CComPtr<IAnnotation4Base> found = model ? model->FindInMasterList(current) : CComPtr<IAnnotation4Base>();
    if (found)
        object = found;
}

namespace {

// Keys that every kind of object takes.
void ApplyCommonKeys(const json::jobject& body, CComPtr<IAnnotation4Base>& object, Change& change,
                     const PAGE_ID& page, ANNOTATION_ID id, RouteData& data)
{
    if (body.hasProperty("fill"))
        ApplyFill(body.item("fill"), change);
    const json::jobject stroke = body.item("stroke");
    if (Given(stroke, "color"))
        change.Put(CColorProp(PROPID_LINECOLOR, Packed(stroke.item("color"))), kRecordColour);
    if (Given(stroke, "thickness"))
        change.Put(CLongProp(PROPID_LINETHICKNESS, stroke.item("thickness").intValue()), kRecordThickness);
    if (Given(body, "rotation")) {
        const float before = object->get_Rotation();
        object->put_Rotation(static_cast<float>(body.item("rotation").doubleValue()), nullptr);
        const float after = object->get_Rotation();
        if (std::fabs(after - before) >= kSameValue) {
            PointF centre = CAnnotationManipulator::GetAnnotationCenter(object);
            IFoliosetDocument* document = FOMInterface::getCurrentDocument();
            if (document && document->GetNotifier())
                document->GetNotifier()->AnnotationRotated(page, id, before, after, data.getPointerID(), &centre);
            change.Record(kRecordRotate);
        }
    }
    if (Given(body, "transparency")) {
        // Held to [0, 1] first: 2 would otherwise wrap to another alpha.
        const float share = std::min(1.0f, std::max(0.0f, static_cast<float>(body.item("transparency").doubleValue())));
        change.Put(CLongProp(PROPID_TRANSPARENCY, static_cast<LONG>(share * 255.0f)), kRecordTransparency);
    }
    int lock = 0;
    if (Given(body, "lockType") && EnumStringHelper::getLockTypeForString(body.item("lockType").stringValue(), lock))
        change.Put(CLongProp(PROPID_LOCKFLAGS, lock), kRecordLocking);
    if (body.hasProperty("animation"))
        ApplyAnimation(body.item("animation"), object, change);
}

void ApplyKindKeys(const json::jobject& body, CComPtr<IAnnotation4Base>& object, Change& change)
{
    switch (object->GetAnnotationType()) {
    case ANNOTATION_TEXT: ApplyText(body, object, change); break;
    case ANNOTATION_STRAIGHTLINE: ApplyLineEnds(body, object); break;
    case ANNOTATION_URL:
    case ANNOTATION_WIDGET: ApplyZoom(body.item("_browser"), object); break;
    default: break;
    }
}

// Moves and sizes the object as "cx", "cy", "x", "y", "width" and "height"
// ask, in that order; true when anything changed.
bool ApplyGeometry(const json::jobject& body, IAnnotation4Base* object, RouteData& data)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    double x = left, y = top, w = right - left, h = bottom - top;
    bool changed = false;
    auto record = [&](int type) {
        changed = true;
        data.recordType = tagUNDOREDOTYPE(type);
    };
    if (Given(body, "cx")) {
        x = body.item("cx").doubleValue() - w / 2;
        record(kRecordMove);
    }
    if (Given(body, "cy")) {
        y = body.item("cy").doubleValue() - h / 2;
        record(kRecordMove);
    }
    const struct {
        const char* key;
        double* value;
        int type;
        bool size;
    } kKeys[] = {{"x", &x, kRecordMove, false},
                 {"y", &y, kRecordMove, false},
                 {"width", &w, kRecordResize, true},
                 {"height", &h, kRecordResize, true}};
    for (const auto& key : kKeys) {
        if (!Given(body, key.key))
            continue;
        const double value = body.item(key.key).doubleValue();
        if (std::fabs(value - *key.value) < kSameValue)
            continue;
        *key.value = key.size && value <= 0 ? 1.0 : value;
        record(key.type);
    }
    if (changed)
        object->put_RawPosition(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                                static_cast<float>(y + h), true);
    return changed;
}

RectF RawRect(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

} // namespace

RouteStatus Annotation::setAnnotationProperties(const json::jobject& params, RouteData& data)
{
    json::jobject copy = json::parse(params.toString());
    CComPtr<IAnnotation4Base> object = getAnnotationForParams(copy);
    if (!object)
        return RouteStatus(500, CAtlString(kNotFound));
    const RectF before = RawRect(object);
    boost::shared_ptr<INotePageController> controller = getPageControllerForParams(copy);
    CLongProp idProperty(PROPID_ANNOTATIONID, -1);
    ANNOTATION_ID id = SUCCEEDED(object->GetProperty(&idProperty)) ? idProperty.m_value : -1;
    const PAGE_ID page = controller ? controller->GetUniquePageID() : PAGE_ID();
    const json::jobject& body = data.body;

    Change change(controller, object, id, data);
    ApplyCommonKeys(body, object, change, page, id, data);
    ApplyKindKeys(body, object, change);
    data.dirtyRect |= object->get_RedrawRect(true, 1.0f);
    if (ApplyGeometry(body, object, data)) {
        IFoliosetDocument* document = FOMInterface::getCurrentDocument();
        if (document && document->GetNotifier())
            document->GetNotifier()->AnnotationMoved(page, id, before, RawRect(object), data.getPointerID());
        // The page hears of the new place from the object itself.
    }
    data.dirtyRect |= object->get_RedrawRect(true, 1.0f);
    data.result = GetJSONForAnnotation(object);
    return RouteStatus(200, CAtlString());
}

RouteStatus Annotation::getPrototype(const json::jobject& params, RouteData& data)
{
    const std::string type = params.item("type").stringValue();
    const auto cached = m_prototypes.find(type);
    if (cached != m_prototypes.end()) {
        data.result = cached->second;
        return RouteStatus(200, CAtlString());
    }
    json::jobject body = data.body.isObject() ? data.body : json::parse("{}");
    body["type"] = json::jobject(type);
    CComPtr<IAnnotation4Base> object = createAnnotation(json::parse(body.toString()));
    if (!object)
        return RouteStatus(500, CAtlString(L"Unable to get prototype"));
    json::jobject description = GetJSONForAnnotation(object);
    if (description.hasProperty("stroke")) {
        json::jobject& stroke = description["stroke"];
        if (stroke.hasProperty("color"))
            stroke["color"] = json::parse("[0,0,0]");
        if (stroke.hasProperty("thickness"))
            stroke["thickness"] = json::jobject(1);
    }
    for (const char* key : {"guid", "name", "x", "y", "width", "height", "rotation"})
        description.removeProperty(key);
    m_prototypes[type] = description;
    data.result = description;
    return RouteStatus(200, CAtlString());
}

RouteStatus Annotation::_addObject(boost::shared_ptr<INotePageController> controller, const json::jobject& params,
                                   RouteData& data)
{
    const wchar_t kNotCreated[] = L"Unable to create annotation.";
    CComPtr<IAnnotation4Base> object = createAnnotation(json::parse(data.body.toString()));
    if (!object)
        return RouteStatus(500, CAtlString(kNotCreated));
    CStringProp guid(PROPID_GUID);
    if (FAILED(object->GetProperty(&guid)))
        return RouteStatus(500, CAtlString(kNotCreated));
    HRESULT why = S_OK;
    if (!addToPage(controller, object, params.item("_HOSTGUID").stringValue(), &why))
        return answers::NotAdded(why, L"Unable to add annotation to page.");
    data.result = json::jobject(guid.m_value);

    json::jobject target = json::parse(params.toString());
    target["id"] = json::jobject(guid.m_value);
    target["_pageId"] = json::jobject(controller->GetUniquePageID());
    // Under the host's own pointer, so that the properties join the same
    // undo record as the new object.
    RouteData properties(data, data.getPointerID());
    properties.body = data.body;
    setAnnotationProperties(target, properties);
    data.dirtyRect |= properties.dirtyRect;
    data.dirtyRect |= object->get_RedrawRect(true, 1.0f);
    return RouteStatus(200, CAtlString());
}

RouteStatus Annotation::addFromJSON(const json::jobject& params, RouteData& data)
{
    return _addObject(FOMInterface::getCurrentPageControllerPtr(), params, data);
}

RouteStatus Annotation::addFromXML(const json::jobject& params, RouteData& data)
{
    return _addObject(FOMInterface::getCurrentPageControllerPtr(), params, data);
}

} // namespace v1_0_0
