// The mixed-reality hotspots of a page: points in space, each with optional
// texts, and the page's list of them. A page is a hotspot page while its
// list is enabled; only an enabled list is written into the page file.
#pragma once

#include <boost/ptr_container/ptr_vector.hpp>
#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "IGraphics3DUtil.h"

class IORVELXMLWriter;
class SDImage;
class TiXmlElement;

// Sets the process-wide 3D graphics service (null detaches it); not owned.
void AttachGraphics3DUtilToMixedRealityHotspot(IGraphics3DUtil* service);

class CHotspot
{
public:
    CHotspot();
    CHotspot(float x, float y, float z);
    explicit CHotspot(const float* xyz);
    CHotspot(const CHotspot& other) = default;
    CHotspot& operator=(const CHotspot& other) = default;

    // Exact comparison of the coordinates only.
    bool IsEqual(float x, float y, float z) const;
    bool IsEqual(const float* xyz) const;

    // Writes the "hotspot" element; returns 1.
    int SaveToXML(IORVELXMLWriter* writer) const;
    // Reads a "hotspot" element; false when it is not usable.
    bool LoadFromXML(TiXmlElement* element);

    float m_x;
    float m_y;
    float m_z;
    CAtlString m_strComment;
    CAtlString m_strSoundLink;
    CAtlString m_strLink;
};

// Coordinates exactly equal (a NaN never matches) and equal texts.
bool operator==(const CHotspot& a, const CHotspot& b);
bool operator!=(const CHotspot& a, const CHotspot& b);

class CMixedRealityHotspot
{
public:
    CMixedRealityHotspot();
    CMixedRealityHotspot(const CMixedRealityHotspot& other);
    CMixedRealityHotspot& operator=(const CMixedRealityHotspot& other);

    void SetEnable(bool enable) { m_bEnable = enable; }
    bool IsEnable() const { return m_bEnable; }

    int GetHotspotNumber() const;
    // A copy; a default hotspot for an index outside the list.
    CHotspot GetHotspot(int index) const;
    void AddHotspot(const CHotspot& hotspot);
    void AddHotspot(const float* xyz);
    void AddHotspot(float x, float y, float z);
    // Removes the first hotspot equal in coordinates and texts.
    void RemoveHotspot(const CHotspot& hotspot);
    // Remove the first hotspot at exactly these coordinates.
    void RemoveHotspot(const float* xyz);
    void RemoveHotspot(float x, float y, float z);

    // Writes the "mixedreality_hotspot" element; returns 1.
    int SaveToXML(IORVELXMLWriter* writer) const;
    // Adds the usable hotspots of the element after those already held;
    // true when at least one was added.
    bool LoadFromXML(TiXmlElement* element);

    // The attached service's overlay picture; null without a service.
    boost::shared_ptr<SDImage> GetOverlayImage() const;

    CAtlString m_strText;

private:
    bool m_bEnable;
    boost::ptr_vector<CHotspot> m_Hotspots;
};
