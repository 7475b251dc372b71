// The object events of v1_0_0::Events that carry a value: a changed
// property in JSON form, and a finished ink stroke with its place.
#include "Events.h"
#include "EventText.h"

#include "EnumStringHelper.h"

#include "BrushProperties.h"
#include "brushconfig.h"

#include <boost/regex.hpp>

using Tallix::StringBuffer;

namespace v1_0_0 {

namespace {

using namespace eventtext;

// A colour reference 0x00BBGGRR as [r, g, b].
json::jobject ColourOfReference(uint32_t colour)
{
    json::jobject rgb = Array();
    rgb.push(json::jobject(static_cast<int>(colour & 0xff)));
    rgb.push(json::jobject(static_cast<int>((colour >> 8) & 0xff)));
    rgb.push(json::jobject(static_cast<int>((colour >> 16) & 0xff)));
    return rgb;
}

// A drawing colour 0xAARRGGBB as [r, g, b].
json::jobject ColourOfArgb(const Color& colour)
{
    const uint32_t argb = colour.GetValue();
    json::jobject rgb = Array();
    rgb.push(json::jobject(static_cast<int>((argb >> 16) & 0xff)));
    rgb.push(json::jobject(static_cast<int>((argb >> 8) & 0xff)));
    rgb.push(json::jobject(static_cast<int>(argb & 0xff)));
    return rgb;
}

json::jobject FillOf(const json::jobject& rgb)
{
    json::jobject fill = Object();
    fill["color"] = rgb;
    return fill;
}

// The 32-bit value of the record classes that carry one.
bool IntegerOf(const CAnnProp& value, long& out)
{
    if (const CLongProp* record = PropAs<CLongProp>(value))
        out = record->m_value;
    else if (const CColorProp* colour = PropAs<CColorProp>(value))
        out = static_cast<long>(colour->m_value);
    else if (const CDashStyleProp* dash = PropAs<CDashStyleProp>(value))
        out = static_cast<long>(dash->m_value);
    else if (const CLineCapProp* cap = PropAs<CLineCapProp>(value))
        out = static_cast<long>(cap->m_value);
    else if (const CPositionProp* position = PropAs<CPositionProp>(value))
        out = position->m_value;
    else
        return false;
    return true;
}

// Textures inside a document's working folder are named relative to it.
std::string StoredPath(const CAtlString& path)
{
    static const boost::regex workingFolder(".*FoliosetCrashRecovery\\/Folioset[^\\/]*\\/", boost::regex::perl);
    return boost::regex_replace(json::jobject(path).stringValue(), workingFolder, std::string());
}

// The changed property's one member; false for a property add-ons are not
// told about.
bool MemberFor(IAnnotation4Base* object, const CAnnProp& value, json::jobject& change)
{
    const PROPERTYID id = value.GetPropertyID();
    long number = 0;
    switch (id) {
    case PROPID_LINECOLOR:
    case PROPID_FILLCOLOR:
    case PROPID_LINETHICKNESS:
    case PROPID_TRANSPARENCY:
    case 19:
    case 20:
    case 21:
        if (!IntegerOf(value, number))
            return false;
        break;
    default:
        break;
    }
    switch (id) {
    case PROPID_LINECOLOR:
        change["color"] = ColourOfReference(static_cast<uint32_t>(number));
        return true;
    case PROPID_FILLCOLOR:
        change["fill"] = FillOf(ColourOfReference(static_cast<uint32_t>(number)));
        return true;
    case PROPID_LINETHICKNESS:
        change["thickness"] = json::jobject(static_cast<int>(number));
        return true;
    case PROPID_TRANSPARENCY:
        change["transparency"] = json::jobject(static_cast<double>(static_cast<float>(number) / 255.0f));
        return true;
    case 19:
        change["linestart"] = json::jobject(EnumStringHelper::getStringForLineCap(static_cast<int>(number)));
        return true;
    case 20:
        change["lineend"] = json::jobject(EnumStringHelper::getStringForLineCap(static_cast<int>(number)));
        return true;
    case 21:
        change["dashstyle"] = json::jobject(EnumStringHelper::getStringForDashStyle(static_cast<int>(number)));
        return true;
    case PROPID_ANIMATIONTYPE:
    case PROPID_ANIMATIONSPEED:
    case PROPID_ANIMATIONOPTIONS:
    case PROPID_ANIMATIONOCCURS:
    case PROPID_ANIMATIONREPEATS:
        change["animation"] = Events::getConfAnimation(object);
        return true;
    case PROPID_CUSTOMPROPERTY: {
        const CCustomProp* custom = PropAs<CCustomProp>(value);
        if (!custom)
            return false;
        json::jobject entry = Object();
        entry["name"] = json::jobject(custom->m_name);
        json::jobject data;
        if (custom->m_value.IsEmpty())
            data.setNull();
        else
            data = json::parse(json::jobject(custom->m_value).stringValue());
        entry["value"] = data;
        change["customProperties"] = entry;
        return true;
    }
    case 81: {
        const CBrushProperties* brush = PropAs<CBrushProperties>(value);
        if (!brush)
            return false;
        if (brush->m_value.m_eBrushType != SDBrushTypeSolidColor) {
            change["fill"] = Events::getBrushConf(brush->m_value);
            return true;
        }
        // The object's own fill colour after the change; one it cannot
        // tell is the colour of the change itself.
        CColorProp colour(PROPID_FILLCOLOR, 0xFFFFFFFE);
        if (SUCCEEDED(object->GetProperty(&colour)) && colour.m_value != 0xFFFFFFFE)
            change["fill"] = FillOf(ColourOfReference(colour.m_value));
        else
            change["fill"] = FillOf(ColourOfArgb(brush->m_value.m_SolidBrush.m_Color));
        return true;
    }
    default:
        return false;
    }
}

} // namespace

json::jobject Events::getBrushConf(const SDBrushConfigure& brush)
{
    json::jobject fill = Object();
    json::jobject inner = Object();
    switch (static_cast<int>(brush.m_eBrushType)) {
    case SDBrushTypeTextureFill:
        inner["wrap"] = json::jobject(EnumStringHelper::getStringForWrapMode(brush.m_TextureBrush.m_WrapMode));
        inner["file"] = json::jobject(StoredPath(brush.m_TextureBrush.m_strPath));
        fill["texture"] = inner;
        return fill;
    case SDBrushTypeLinearGradient:
        inner["mode"] =
            json::jobject(EnumStringHelper::getStringForLinearGradientMode(brush.m_LinearGradientBrush.m_Mode));
        inner["start"] = ColourOfArgb(brush.m_LinearGradientBrush.m_Color1);
        inner["end"] = ColourOfArgb(brush.m_LinearGradientBrush.m_Color2);
        fill["gradient"] = inner;
        return fill;
    case SDBrushTypeHatchFill:
        inner["style"] = json::jobject(EnumStringHelper::getStringForHatchStyle(brush.m_HatchBrush.m_Style));
        inner["foregroundcolor"] = ColourOfArgb(brush.m_HatchBrush.m_ForeColor);
        inner["backgroundcolor"] = ColourOfArgb(brush.m_HatchBrush.m_BackColor);
        fill["hatch"] = inner;
        return fill;
    case SDBrushConfigure::BrushTypeTransparent:
        fill["none"] = json::jobject("");
        return fill;
    default:
        return json::jobject("undefined");
    }
}

void Events::annotationPropertyChanged(PAGE_ID, ANNOTATION_ID id, const CAnnProp*, const CAnnProp* after,
                                       const POINTER_ID&)
{
    // Only objects of the page shown: add-ons name objects by that page.
    INotePageModel* page = FOMInterface::getCurrentPageModel();
    CComPtr<IAnnotation4Base> object = page && after ? page->FindInMasterList(id) : nullptr;
    CAtlString guid;
    if (!ReadGuid(object, guid))
        return;
    json::jobject change = Object();
    if (!MemberFor(object, *after, change))
        return;
    json::jobject data = Object();
    data[json::jobject(guid).stringValue()] = change;
    bufferEvent(TextOf(Event("propertyChangedEvent", data)), WidgetIdSet());
}

void Events::inkingFinishedEvent(PAGE_ID page, ANNOTATION_ID id)
{
    boost::shared_ptr<INotePageModel> model = PageModel(page);
    CComPtr<IAnnotation4Base> object = model ? model->FindInMasterList(id) : nullptr;
    CAtlString guid;
    if (!ReadGuid(object, guid))
        return;
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    json::jobject data = Object();
    data["guid"] = json::jobject(guid);
    data["x"] = Number(left);
    data["y"] = Number(top);
    bufferEvent(TextOf(Event("inkingFinishedEvent", data)), WidgetIdSet());
}

} // namespace v1_0_0
