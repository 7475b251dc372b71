// The common part of the measuring tools (ruler, protractor, compass, set
// square): page objects that also handle their own pointer input and take
// over pen strokes begun on them. It answers the three interfaces under one
// reference count, keeps the page's redraw advisor (a plain pointer that the
// page withdraws through GoingOutOfScope), and holds what every tool shares:
// the lock bits, the redraw requests, the turn and resize events and the
// interaction arrow.
#pragma once

#include "AnnotationBase.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4Constraining.h"

class IORVELXMLWriter;

// The seven-point arrow, pointing along +x, with which the tools draw their
// interaction arrows (page units).
extern const PointF g_ptsArrow[7];

class CMeasuringToolBase : public CAnnotationBase, public IAnnotation4ActiveContent, public IAnnotation4Constraining
{
public:
    // Hit codes of the tools' zones.
    static constexpr unsigned long long HIT_ACTIVE_CONTENT = 0x200;
    static constexpr unsigned long long HIT_CONSTRAINABLE = 0x200000;
    static constexpr unsigned long long HIT_TOOL_BODY = 0x400000;

    // Lock bits the tools honour (property 5).
    static constexpr LONG LOCK_MOVE = 0x2;
    static constexpr LONG LOCK_RESIZE = 0x4;
    static constexpr LONG LOCK_ROTATE = 0x8;
    static constexpr LONG LOCK_SHAPE = 0x10;

    explicit CMeasuringToolBase(ITempFileManager* manager);
    ~CMeasuringToolBase() override;

    // IUnknown, for all three interfaces
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IAnnotation4Base and the base class
    void GoingOutOfScope() override;
    bool CanBeDroppedIntoTable() const override;
    bool AllowRotate() override;
    bool ShouldDrawSelectionRectangle() override;

    // IAnnotation4ActiveContent
    HRESULT RegisterAppRequest(IRedrawAdvise* advise) override;

    IRedrawAdvise* GetRedrawAdvise() const { return m_pRedrawAdvise; }

    // Fills g_ptsArrow in the context's current frame.
    static void FillArrow(const SDGraphicsContextPtr& gc);

protected:
    bool IsLocked(LONG bits) const { return (m_lockFlags & bits) != 0; }
    // The whole object, by its identifier; nothing without an advisor.
    void RequestRedrawWhole();
    // The union of the repaint rectangle taken before a change and the one
    // after it.
    void RequestRedrawChange(const CRect& before, float zoom);
    void FireRotated(float rotation);
    // The moves shared by the tools' own interactions; each repaints what
    // changed. Turning follows the pointer's direction about the centre less
    // the press angle, snapped, and fires the turn event; nothing at the
    // centre itself.
    void TurnWithPointer(PointF point, PointF centre, float pressAngle, float zoom);
    // The top-left corner to the point less the grab offset.
    void MoveWithPointer(PointF point, PointF grab, float zoom);
    // The new raw position, then the resize event with its size.
    void ResizeTo(RectF raw, float zoom);
    void FireResized(float width, float height);
    // A new object of the kind filled from one element written as text;
    // empty when the kind is not registered or the element does not load.
    static CComPtr<IAnnotation4Base> MakeObjectFromXML(ANNOTATION_TYPE type, const char* text);
    // The arc shape that the tools write for pen strokes and copies: its
    // square, angles, optional angle limits and stroke.
    struct ToolArc {
        RectF square;
        float start = 180.0f;
        float sweep = 180.0f;
        bool limited = false;
        float limitFrom = 0.0f;
        float limitTo = 0.0f;
        const char* stroke = "#000000";
        const char* strokeWidth = "3";
    };
    // One empty "arc" element, numbers written "%.2f".
    static void WriteArcElement(IORVELXMLWriter* writer, const ToolArc& arc);
    // A new arc shape loaded from that element; empty when it cannot be made.
    static CComPtr<IAnnotation4Base> MakeArc(const ToolArc& arc);
    // Colour (1), line width (3) and dash style (21) of the stroke put on the
    // arc, in that order; one the stroke does not give keeps its preset
    // (-2, 0 and 5); with the opacity, also property 4 (preset 0).
    static void CopyStrokeLook(IAnnotation4Base* stroke, IAnnotation4Base* arc, bool withOpacity = false);
    // Where a page point lies about a centre: atan(dy / dx) in degrees, less
    // 180 left of the centre; false at the centre itself, which has none.
    static bool DirectionAbout(PointF point, PointF centre, float& degrees);
    // The "pointx", "pointy", "width" and "height" attributes ("%.2f").
    void WritePositionAttributes(IORVELXMLWriter* writer);
    // Reads them; the first missing or empty one is the answer, and a size
    // of 0 or below (every unit conversion divides by it) is E_INVALIDARG.
    static HRESULT ReadPositionAttributes(TiXmlElement* element, RectF& raw);
    // A function key's mode becomes the mode, with a redraw when it changed.
    void TakeModeKey(unsigned key, int32_t& mode);
    // The interaction mode a function key chooses: F2 2, F3 3, F5 4, F6 1;
    // any other key keeps the current one.
    static int32_t ModeForKey(unsigned key, int32_t current);
    // The sizing cursor that lies along a tool turned by the rotation, one
    // per 22.5 degrees; -1 (none) below -22.5 and from 360 on.
    static int SizingCursorForRotation(float rotation);
    // The sizing cursor for a pointer at this page offset from the centre:
    // the one whose arrows lie closest to the offset's direction.
    static int ResizeCursorForOffset(int dx, int dy);

    // Not counted: the page that lends it takes it back.
    IRedrawAdvise* m_pRedrawAdvise;
};
