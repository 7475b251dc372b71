/*
 * Runs a tool's line settings from a table that pairs property numbers with probe values. The
 * table decides which settings the tool answers for, accepts, reads from an object, compares and
 * writes to a new object; the members exist whether or not a row names them. Values travel in
 * typed CAnnProp records: NewRecord builds one, GiveSetting fills it from the members and
 * TakeSetting stores it back into them.
 */
#include "LineSettingsTool.h"

#include "AnnotationFactory.h"
#include "ITempFileManager.h"

using namespace ToolProperty;

const LineSetting LINE_WITH_ENDS_SETTINGS[6] = {
    {PROPID_LINECOLOR, TOOL_NO_COLOR}, {PROPID_LINETHICKNESS, 0}, {PROPID_TRANSPARENCY, 1},
    {TOOLPROP_DASHSTYLE, 5},           {TOOLPROP_LINEEND, 255},   {TOOLPROP_LINESTART, 255}};

namespace {

// A record of the class the number is spoken in, holding the value.
std::unique_ptr<CAnnProp> NewRecord(PROPERTYID id, ULONG value)
{
    // Width, transparency and fade time are plain numbers and use the default. A new setting of
    // another class needs its own case here, as well as one in GiveSetting and TakeSetting.
    switch (id) {
    case PROPID_LINECOLOR:
        return std::unique_ptr<CAnnProp>(new CColorProp(id, value));
    case TOOLPROP_LINESTART:
    case TOOLPROP_LINEEND:
        return std::unique_ptr<CAnnProp>(new CLineCapProp(id, static_cast<eSDLineCap>(value)));
    case TOOLPROP_DASHSTYLE:
        return std::unique_ptr<CAnnProp>(new CDashStyleProp(id, static_cast<eSDDashStyle>(value)));
    case TOOLPROP_FADEENABLE:
        return std::unique_ptr<CAnnProp>(new CBoolProp(id, value != 0));
    default:
        return std::unique_ptr<CAnnProp>(new CLongProp(id, static_cast<LONG>(value)));
    }
}

} // namespace

// The table is kept by pointer, not copied, so it must live as long as the tool.
CLineSettingsTool::CLineSettingsTool(ANNOTATION_TYPE objectType, const LineSetting* settings, size_t count)
    : m_colour(TOOL_NO_COLOR), m_width(0), m_transparency(0), m_fadeTime(0), m_fadeEnabled(false),
      m_startCap(static_cast<eSDLineCap>(255)), m_endCap(static_cast<eSDLineCap>(255)),
      m_dashStyle(static_cast<eSDDashStyle>(5)), m_objectType(objectType), m_settings(settings), m_count(count)
{
    // Rows override the initial values above: with LINE_WITH_ENDS_SETTINGS transparency goes from
    // 0 to its probe 1, while a tool whose table lacks that row stays at 0.
    for (size_t i = 0; i < m_count; ++i)
        TakeSetting(*NewRecord(m_settings[i].id, m_settings[i].probe));
}

bool CLineSettingsTool::Holds(PROPERTYID id) const
{
    for (size_t i = 0; i < m_count; ++i) {
        if (m_settings[i].id == id)
            return true;
    }
    return false;
}

HRESULT CLineSettingsTool::GiveSetting(CAnnProp* property) const
{
    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
        return GiveColor(property, m_colour);
    case PROPID_LINETHICKNESS:
        return GiveLong(property, m_width);
    case PROPID_TRANSPARENCY:
        return GiveLong(property, m_transparency);
    case TOOLPROP_LINESTART:
        return GiveLineCap(property, m_startCap);
    case TOOLPROP_LINEEND:
        return GiveLineCap(property, m_endCap);
    case TOOLPROP_DASHSTYLE:
        return GiveDashStyle(property, m_dashStyle);
    case TOOLPROP_FADETIME:
        return GiveLong(property, m_fadeTime);
    case TOOLPROP_FADEENABLE:
        return GiveBool(property, m_fadeEnabled);
    default:
        return E_NOTIMPL;
    }
}

void CLineSettingsTool::TakeSetting(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROPID_LINECOLOR:
        TakeColor(property, m_colour);
        break;
    case PROPID_LINETHICKNESS:
        TakeLong(property, m_width);
        break;
    case PROPID_TRANSPARENCY:
        TakeLong(property, m_transparency);
        break;
    case TOOLPROP_LINESTART:
        TakeLineCap(property, m_startCap);
        break;
    case TOOLPROP_LINEEND:
        TakeLineCap(property, m_endCap);
        break;
    case TOOLPROP_DASHSTYLE:
        TakeDashStyle(property, m_dashStyle);
        break;
    case TOOLPROP_FADETIME:
        TakeLong(property, m_fadeTime);
        break;
    case TOOLPROP_FADEENABLE:
        TakeBool(property, m_fadeEnabled);
        break;
    default:
        break;
    }
}

std::unique_ptr<CAnnProp> CLineSettingsTool::OwnRecord(PROPERTYID id) const
{
    // The 0 is a placeholder that GiveSetting overwrites; for a number it does not know, the
    // record would keep the 0.
    std::unique_ptr<CAnnProp> record = NewRecord(id, 0);
    GiveSetting(record.get());
    return record;
}

HRESULT CLineSettingsTool::GetProperty(CAnnProp* property) const
{
    if (property == nullptr)
        return E_POINTER;
    // Having a member is not enough: a setting without a row is refused, although GiveSetting
    // could answer it.
    if (!Holds(property->m_propertyID))
        return E_NOTIMPL;
    return GiveSetting(property);
}

void CLineSettingsTool::PutProperty(const CAnnProp& property)
{
    // A setting outside the table is dropped silently, so callers may offer properties meant for
    // other tools.
    if (Holds(property.m_propertyID))
        TakeSetting(property);
}

void CLineSettingsTool::ReadSettings(IAnnotation4Base* object)
{
    for (size_t i = 0; i < m_count; ++i) {
        // The record starts at the probe, not at the current member. If Ask leaves it untouched,
        // the probe replaces the old value, so nothing from an earlier object lingers.
        std::unique_ptr<CAnnProp> record = NewRecord(m_settings[i].id, m_settings[i].probe);
        Ask(object, record.get());
        TakeSetting(*record);
    }
}

bool CLineSettingsTool::HasSameSettings(CDrawingTool* other) const
{
    for (size_t i = 0; i < m_count; ++i) {
        // An unanswered setting compares as its probe: with a thickness probe of 0, a tool that
        // gives no thickness matches a width of 0 but differs from a width of 3.
        std::unique_ptr<CAnnProp> theirs = NewRecord(m_settings[i].id, m_settings[i].probe);
        Ask(other, theirs.get());
        if (!theirs->IsEqual(*OwnRecord(m_settings[i].id)))
            return false;
    }
    return true;
}

void CLineSettingsTool::PutSettings(IAnnotation4Base* object) const
{
    for (size_t i = 0; i < m_count; ++i)
        object->PutProperty(*OwnRecord(m_settings[i].id));
}

void CLineSettingsTool::SetLineSettings(COLORREF colour, LONG width, LONG transparency, eSDDashStyle dashStyle,
                                        eSDLineCap startCap, eSDLineCap endCap)
{
    // Changes the members alone; the table is not consulted and the prototype is not rebuilt here.
    m_colour = colour;
    m_width = width;
    m_transparency = transparency;
    m_dashStyle = dashStyle;
    m_startCap = startCap;
    m_endCap = endCap;
}

CComPtr<IAnnotation4Base> CLineSettingsTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(m_objectType, folder.get());
    // When no object could be made, the empty pointer is returned, so callers must test it.
    if (object)
        PutSettings(object);
    return object;
}

void CLineSettingsTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    // A null object leaves the settings as they are, but the base is still called with it.
    if (object != nullptr)
        ReadSettings(object);
    CDrawingTool::UpdateFromPrototype(object);
}

bool CLineSettingsTool::IsSameTool(CDrawingTool* other)
{
    return HasSameSettings(other);
}

CAtlStringA CLineSettingsTool::CreateXmlForToolChanges()
{
    return StoreXmlFromPrototype();
}

CAtlStringA CLineSettingsTool::StoreMarkedXml(const CAtlStringA& mark)
{
    // The XML must be stored anew before marking, because the attribute is written into m_toolXML
    // itself. The mark therefore stays in the stored XML as well as in the returned text.
    StoreXmlFromPrototype();
    AddNewAttributeToXMLNode(m_toolXML, "polyline", mark, CAtlString(L"1"));
    return m_toolXML;
}
