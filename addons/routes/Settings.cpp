/*
 * Answers the /settings/ routes, mostly from what FOMInterface reports at the time of the request.
 * The locale route gathers three language and country pairs into one object. The colour route is
 * the one that changes something: it finds the caller's own object through _HOSTGUID, sets
 * properties on it and reports the area to redraw through the request's data.
 */
#include "Settings.h"

#include "FOMInterface.h"

#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "utf8utils.h"

namespace v1_0_0 {

namespace {

json::jobject Locale(FOMInterface::eLocales kind)
{
    CAtlString language;
    CAtlString country;
    // getLocale fills both texts through its reference parameters.
    FOMInterface::getLocale(kind, language, country);
    json::jobject locale = json::parse("{}");
    locale["lang"] = json::jobject(language);
    locale["country"] = json::jobject(country);
    return locale;
}

} // namespace

Settings::Settings(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/settings/locales/"),
                  [this](const json::jobject& params, RouteData& data) { return getLocales(params, data); },
                  kRouteJson);
    internalRoute(Tallix::Methods::PUT, Tallix::StringBuffer("/settings/hostWidget/setTransparentColor/"),
                  [this](const json::jobject& params, RouteData& data) { return setTansparentColor(params, data); },
                  kRouteJson);
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/settings/uid/"),
                  [this](const json::jobject& params, RouteData& data) { return uid(params, data); }, kRouteJson);
}

bool Settings::canRoute()
{
    return true;
}

Tallix::StringBuffer Settings::Path()
{
    return Tallix::StringBuffer("/settings/.*");
}

unsigned long Settings::ColourReference(int red, int green, int blue)
{
    // Red 255, green 128 and blue 0 give 0xFF | 0x8000 | 0 = 0x0080FF. The mask keeps a component
    // from spilling into its neighbours: 256 becomes 0 and -1 becomes 255.
    return (static_cast<unsigned long>(red) & 0xFF) | ((static_cast<unsigned long>(green) & 0xFF) << 8) |
           ((static_cast<unsigned long>(blue) & 0xFF) << 16);
}

RouteStatus Settings::getLocales(const json::jobject&, RouteData& data)
{
    data.result = json::parse("{}");
    json::jobject ui = Locale(FOMInterface::eLocaleUI);
    // Writing direction is reported for the interface language only; the other two entries hold
    // just lang and country.
    ui["isRtl"] = json::jobject(FOMInterface::isUIRtl());
    data.result["ui"] = ui;
    data.result["inkRecognition"] = Locale(FOMInterface::eLocaleInkRecognition);
    data.result["spellCheck"] = Locale(FOMInterface::eLocaleSpellCheck);
    return RouteStatus(200, CAtlString());
}

RouteStatus Settings::setTansparentColor(const json::jobject& params, RouteData& data)
{
    CAtlString guid = MakeWideStringFromUTF8String(CAtlStringA(params["_HOSTGUID"].stringValue().c_str()));
    IAnnotation4Base* object = FOMInterface::getAnnotationByGuid(guid);
    if (!object)
        return RouteStatus(500, CAtlString(L"Unable to find the annotation"));
    const json::jobject& body = data.body;
    // A body that is no object or has no "enable" counts as false, so such a request switches the
    // mask off and leaves the colour as it was.
    const bool enable = body.isObject() && body.hasProperty("enable") && body["enable"].boolValue();
    if (enable) {
        const json::jobject colour = body.hasProperty("transparentColor") ? body["transparentColor"] : json::jobject();
        // Components missing from the end of the array count as 0: [10, 20] gives 10 + 20 * 256 =
        // 5130, with blue 0.
        const auto component = [&](int index) { return colour.length() > index ? colour[index].intValue() : 0; };
        object->PutProperty(CMetaProp(CAtlString(L"setTransparentColor"),
                                      CColorProp(static_cast<PROPERTYID>(1),
                                                 ColourReference(component(0), component(1), component(2)))));
    }
    object->PutProperty(CMetaProp(CAtlString(L"applyMask"), CBoolProp(PROPID_METAPROPERTY, enable)));
    // The object's area is added to what the request already has to redraw, not put in its place.
    data.dirtyRect |= object->get_RedrawRect(true, 1.0f);
    return RouteStatus(200, CAtlString());
}

RouteStatus Settings::uid(const json::jobject&, RouteData& data)
{
    data.result = json::parse("{}");
    data.result["uid"] = json::jobject("00000000-0000-0000-0000-000000000000");
    return RouteStatus(200, CAtlString());
}

} // namespace v1_0_0
