/*
 * Keeps a list of 3D points, each with three optional texts, and writes it to and reads it from
 * XML. The list owns its points through a pointer container, so copying a list clones them and
 * reading one hands out a copy. Saving opens the list's element and lets each point write its own
 * inside it; loading walks those child elements and adds just the points that parse. The overlay
 * image comes from a service shared by all lists, which has to be attached first.
 */
#include "MixedRealityHotspot.h"

#include <cstdio>
#include <cstdlib>

#include <tinyxml.h>

#include "MathUtilities.h"
#include "ScopedCNumericLocale.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"

namespace {

// Borrowed, not owned: nothing here deletes it, so the service must outlive its use or be detached
// by attaching null.
IGraphics3DUtil* g_pGraphics3DUtil = nullptr;

const char kListElement[] = "mixedreality_hotspot";
const char kHotspotElement[] = "hotspot";

// A missing or empty attribute gives an empty text.
CAtlString TextAttribute(const TiXmlElement* element, const char* name)
{
    CAtlString value;
    if (FAILED(CXMLElementReader::GetTextAttributeFromNodeW(element, name, value)))
        value.Empty();
    return value;
}

// An empty text writes no attribute, and TextAttribute reads a missing one back as empty, so the
// text survives the round trip.
void WriteTextIfAny(IORVELXMLWriter* writer, const char* name, const CAtlString& value)
{
    if (!value.IsEmpty())
        writer->WriteTextAttributeW(name, value.GetString());
}

}  // namespace

void AttachGraphics3DUtilToMixedRealityHotspot(IGraphics3DUtil* service)
{
    g_pGraphics3DUtil = service;
}

CHotspot::CHotspot() : m_x(0), m_y(0), m_z(0) {}

CHotspot::CHotspot(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}

CHotspot::CHotspot(const float* xyz) : m_x(xyz[0]), m_y(xyz[1]), m_z(xyz[2]) {}

// Compares exactly, without a tolerance. The file keeps six decimals, so 0.1234567 comes back as
// 0.123457 and no longer matches the value it was saved from.
bool CHotspot::IsEqual(float x, float y, float z) const
{
    return m_x == x && m_y == y && m_z == z;
}

bool CHotspot::IsEqual(const float* xyz) const
{
    return IsEqual(xyz[0], xyz[1], xyz[2]);
}

int CHotspot::SaveToXML(IORVELXMLWriter* writer) const
{
    writer->startElement(kHotspotElement);
    WriteTextIfAny(writer, "comment", m_strComment);
    WriteTextIfAny(writer, "soundlink", m_strSoundLink);
    WriteTextIfAny(writer, "link", m_strLink);
    // Large enough for any three floats: the longest takes 47 characters (sign, 39 digits, point,
    // 6 decimals), so 3 * 47 + 2 commas + the terminator is 144.
    char text[256];
    {
        // The file always uses a decimal point, whatever the user's locale.
        CScopedCNumericLocale cLocale;
        std::snprintf(text, sizeof text, "%f,%f,%f", m_x, m_y, m_z);
    }
    writer->WriteElementValue(text);
    writer->endElement(kHotspotElement);
    return 1;
}

// The coordinates change only once all three are read, but the texts are replaced before that.
// After false the object may be half changed, so the list's loader reads into a fresh point and
// drops it on failure.
bool CHotspot::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr || element->ValueStr() != kHotspotElement)
        return false;
    m_strComment = TextAttribute(element, "comment");
    m_strSoundLink = TextAttribute(element, "soundlink");
    m_strLink = TextAttribute(element, "link");
    CAtlStringA text;
    if (FAILED(CXMLElementReader::GetElementValue(element, text)))
        return false;
    float xyz[3] = {0, 0, 0};
    bool enough;
    {
        CScopedCNumericLocale cLocale;
        enough = CMathUtilities::StringToFloats(text.GetString(), xyz, 3);
    }
    // Two commas are needed: "1,2," is three fields, "1,2" only two.
    if (!enough)
        return false;
    m_x = xyz[0];
    m_y = xyz[1];
    m_z = xyz[2];
    return true;
}

bool operator==(const CHotspot& a, const CHotspot& b)
{
    return a.IsEqual(b.m_x, b.m_y, b.m_z) && a.m_strComment == b.m_strComment &&
           a.m_strSoundLink == b.m_strSoundLink && a.m_strLink == b.m_strLink;
}

bool operator!=(const CHotspot& a, const CHotspot& b)
{
    return !(a == b);
}

CMixedRealityHotspot::CMixedRealityHotspot() : m_bEnable(false) {}

CMixedRealityHotspot::CMixedRealityHotspot(const CMixedRealityHotspot& other)
    : m_strText(other.m_strText), m_bEnable(other.m_bEnable), m_Hotspots(other.m_Hotspots.clone())
{
}

CMixedRealityHotspot& CMixedRealityHotspot::operator=(const CMixedRealityHotspot& other)
{
    if (this != &other) {
        m_bEnable = other.m_bEnable;
        m_strText = other.m_strText;
        m_Hotspots = other.m_Hotspots.clone();
    }
    return *this;
}

int CMixedRealityHotspot::GetHotspotNumber() const
{
    return static_cast<int>(m_Hotspots.size());
}

// An index out of range gives a point at the origin without texts, which looks like a real one;
// check against GetHotspotNumber where the difference matters.
CHotspot CMixedRealityHotspot::GetHotspot(int index) const
{
    if (index < 0 || index >= GetHotspotNumber())
        return CHotspot();
    return m_Hotspots[static_cast<size_t>(index)];
}

void CMixedRealityHotspot::AddHotspot(const CHotspot& hotspot)
{
    // The container takes over the new object and deletes it when it is erased or the list goes
    // away.
    m_Hotspots.push_back(new CHotspot(hotspot));
}

void CMixedRealityHotspot::AddHotspot(const float* xyz)
{
    m_Hotspots.push_back(new CHotspot(xyz));
}

void CMixedRealityHotspot::AddHotspot(float x, float y, float z)
{
    m_Hotspots.push_back(new CHotspot(x, y, z));
}

// The texts must match as well as the coordinates. Only the first match goes, duplicates stay, and
// no match changes nothing.
void CMixedRealityHotspot::RemoveHotspot(const CHotspot& hotspot)
{
    for (boost::ptr_vector<CHotspot>::iterator it = m_Hotspots.begin(); it != m_Hotspots.end(); ++it) {
        if (*it == hotspot) {
            m_Hotspots.erase(it);
            return;
        }
    }
}

void CMixedRealityHotspot::RemoveHotspot(const float* xyz)
{
    RemoveHotspot(xyz[0], xyz[1], xyz[2]);
}

// Ignores the texts: of two points at 1,2,3 with different comments, the one added first is
// removed.
void CMixedRealityHotspot::RemoveHotspot(float x, float y, float z)
{
    for (boost::ptr_vector<CHotspot>::iterator it = m_Hotspots.begin(); it != m_Hotspots.end(); ++it) {
        if (it->IsEqual(x, y, z)) {
            m_Hotspots.erase(it);
            return;
        }
    }
}

int CMixedRealityHotspot::SaveToXML(IORVELXMLWriter* writer) const
{
    writer->startElement(kListElement);
    writer->WriteLongAttribute("hotspot_enable", m_bEnable ? 1 : 0);
    for (const CHotspot& hotspot : m_Hotspots)
        hotspot.SaveToXML(writer);
    writer->endElement(kListElement);
    return 1;
}

// Adds to the points already held, so loading twice into one list doubles them. Without the enable
// attribute the flag keeps its value. False can also mean that the flag was read but no point was
// added.
bool CMixedRealityHotspot::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return false;
    long enable = 0;
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "hotspot_enable", &enable)))
        m_bEnable = enable != 0;
    bool added = false;
    for (TiXmlElement* child = element->FirstChildElement(kHotspotElement); child != nullptr;
         child = child->NextSiblingElement(kHotspotElement)) {
        CHotspot hotspot;
        if (hotspot.LoadFromXML(child)) {
            AddHotspot(hotspot);
            added = true;
        }
    }
    return added;
}

boost::shared_ptr<SDImage> CMixedRealityHotspot::GetOverlayImage() const
{
    if (g_pGraphics3DUtil == nullptr)
        return boost::shared_ptr<SDImage>();
    return g_pGraphics3DUtil->GetOverlayImage();
}
