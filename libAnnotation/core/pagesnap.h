// Snap targets that pull a dragged point onto a page point, a horizontal or
// vertical segment or a rectangle's anchor, the set of them a page keeps, and
// the angle snap onto the right angles used while rotating.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "SDTypes.h"
#include "SnapPosition.h"
#include "WinTypes.h"

class IORVELXMLWriter;
class SDGraphicsContext;
class TiXmlElement;

// A target: hint names it accepts, a snap distance and a geometry given by the
// subclass. Counted without locking; the last Release destroys it.
class CSnap
{
public:
    CSnap();
    CSnap(char const* hints, float distance);

    virtual bool IsInSnapRadius(PointF p, float* squaredDistance, PointF& snapped) = 0;
    virtual ~CSnap();
    virtual HRESULT SaveToXML(IORVELXMLWriter* writer) = 0;
    virtual void DebugShowSnapTo(boost::shared_ptr<SDGraphicsContext> const& context) = 0;
    // Appends the hints of a comma-separated list; existing hints stay.
    virtual void SetSnapHints(CAtlStringA const& hints);
    virtual CSnap* SetDistance(float distance);

    LONG AddRef();
    LONG Release();

    // In range and one hint equals the requested one exactly. The out values
    // are written whenever the point is in range, hint or not.
    bool DoesHandleSnapHint(char const* hint, PointF p, float* squaredDistance, PointF& snapped);

    // A new target from a snappoint, snaplinex or snapliney element; null
    // for any other element.
    static CSnap* CreateSnapFromXML(TiXmlElement* element);

    CAtlArray<CAtlStringA> const& GetSnapHints() const { return m_hints; }
    float GetDistance() const { return m_distance; }

protected:
    // Draws the first hint, in red, at (x, y); nothing without hints.
    void DrawDebugName(boost::shared_ptr<SDGraphicsContext> const& context, float x, float y);
    // Writes "distance" and "name", the attributes every element starts with.
    void WriteCommonAttributes(IORVELXMLWriter* writer);
    bool InDistance(float squaredDistance) const;
    // One of the hints equals the given one exactly (case-sensitive).
    bool HasHint(char const* hint) const;

    CAtlArray<CAtlStringA> m_hints;
    float m_distance;

private:
    CSnap(CSnap const&) = delete;
    CSnap& operator=(CSnap const&) = delete;

    LONG m_refCount;
};

class CSnapPoint : public CSnap
{
public:
    CSnapPoint();
    CSnapPoint(char const* hints, PointF point, float distance);

    bool IsInSnapRadius(PointF p, float* squaredDistance, PointF& snapped) override;
    HRESULT SaveToXML(IORVELXMLWriter* writer) override;
    void DebugShowSnapTo(boost::shared_ptr<SDGraphicsContext> const& context) override;

    PointF GetPoint() const { return PointF(m_x, m_y); }
    void SetPoint(PointF const& point) { m_x = point.X; m_y = point.Y; }

protected:
    float m_x;
    float m_y;
};

// A rectangle whose inherited point is the anchor a snapped point moves to.
// Never stored in page files.
class CSnapRect : public CSnapPoint
{
public:
    CSnapRect();
    CSnapRect(char const* hints, RectF rect, PointF anchor, E_POSITION position, float distance);

    using CSnapPoint::IsInSnapRadius;
    using CSnap::DoesHandleSnapHint;

    // A point inside the rectangle; the distance does not count.
    bool IsInSnapRadius(PointF p, float* squaredDistance, PointF& snapped) override;
    HRESULT SaveToXML(IORVELXMLWriter* writer) override;
    void DebugShowSnapTo(boost::shared_ptr<SDGraphicsContext> const& context) override;

    // A dragged rectangle overlapping this one (touching edges do not count),
    // for targets on side 1 or 2 only.
    bool IsInSnapRadius(RectF r, PointF p, float* squaredDistance, PointF& snapped);
    bool DoesHandleSnapHint(char const* hint, RectF r, PointF p, float* squaredDistance,
                            PointF& snapped);

    RectF GetRect() const { return m_rect; }
    void SetRect(RectF const& rect) { m_rect = rect; }
    E_POSITION GetPosition() const { return m_position; }
    void SetPosition(E_POSITION position) { m_position = position; }

private:
    void WriteAnchor(float* squaredDistance, PointF p, PointF& snapped) const;

    RectF m_rect;
    E_POSITION m_position;
};

class CHLineSnap : public CSnap
{
public:
    CHLineSnap(char const* hints, float x1, float x2, float y, float distance);

    bool IsInSnapRadius(PointF p, float* squaredDistance, PointF& snapped) override;
    HRESULT SaveToXML(IORVELXMLWriter* writer) override;
    void DebugShowSnapTo(boost::shared_ptr<SDGraphicsContext> const& context) override;

private:
    float m_x1;
    float m_x2;
    float m_y;
};

class CVLineSnap : public CSnap
{
public:
    CVLineSnap(char const* hints, float x, float y1, float y2, float distance);

    bool IsInSnapRadius(PointF p, float* squaredDistance, PointF& snapped) override;
    HRESULT SaveToXML(IORVELXMLWriter* writer) override;
    void DebugShowSnapTo(boost::shared_ptr<SDGraphicsContext> const& context) override;

private:
    float m_x;
    float m_y1;
    float m_y2;
};

// A page's snap targets in insertion order, one reference each.
class CPageSnap
{
public:
    CPageSnap();
    ~CPageSnap();

    void AddSnap(CSnap* snap);
    void RemoveAll();
    // Shares the other set's targets, it does not clone them.
    void CopyFrom(CPageSnap const& other);
    // The nearest target that handles the hint with the point in range,
    // below a squared distance of 100000; earlier targets win ties.
    bool GetBestSnap(PointF p, char const* hint, PointF& snapped);
    HRESULT LoadFromXML(CAtlArray<TiXmlElement*>& elements);
    // One "snapto" element, or nothing for an empty set.
    HRESULT SaveToXML(IORVELXMLWriter* writer);
    void DebugShowSnapTo(boost::shared_ptr<SDGraphicsContext> const& context);

    size_t GetCount() const { return m_snaps.GetCount(); }
    CSnap* GetAt(size_t index) const { return m_snaps[index]; }

private:
    CPageSnap(CPageSnap const&) = delete;
    CPageSnap& operator=(CPageSnap const&) = delete;

    CAtlArray<CSnap*> m_snaps;
};

// Appends the trimmed pieces between commas, empty ones too; an empty text
// adds nothing.
HRESULT ExtractArrayFromCommaSeperatedString(CAtlStringA const& text, CAtlArray<CAtlStringA>& out);

// Pulls an angle in degrees onto 0, 90, 180 or 270 when its whole degrees
// lie within the window around it; otherwise the angle brought into 0-360.
float SnapAngle(float degrees);
