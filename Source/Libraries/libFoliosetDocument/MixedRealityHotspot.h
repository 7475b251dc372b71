// The mixed-reality hotspot list of a page; a page is a hotspot page while
// its list is enabled.
#pragma once

class CMixedRealityHotspot
{
public:
    CMixedRealityHotspot() : m_bEnable(false) {}
    CMixedRealityHotspot(const CMixedRealityHotspot& other) = default;

    void SetEnable(bool enable) { m_bEnable = enable; }
    bool IsEnable() const { return m_bEnable; }

private:
    bool m_bEnable;
};
