/*
 * Implements what the page tools share: COM identity, repaint requests, pointer-driven moves, and
 * the XML that stores their position and builds arcs. A pointer move runs in a fixed order: take
 * the repaint rectangle, change the rotation or raw position, ask for a repaint of old and new
 * area together, then, for turns and resizes, fire the event. Repaints depend on m_pRedrawAdvise,
 * which the page lends through RegisterAppRequest; without it the geometry still changes and the
 * events still fire. Arcs are made by writing an XML element and loading it back into a new
 * object.
 */
#include "MeasuringToolBase.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "EventNotifier.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDSolidBrush.h"
#include "XMLHelper.h"
#include "pagesnap.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"

// The tip is at (18, 0), the head starts at x = 9 and is 18 wide, and the shaft is 6 thick. The
// outline is symmetric about the x axis and begins at the origin, so a caller aims it by turning
// the context's frame.
const PointF g_ptsArrow[7] = {PointF(0, 3),  PointF(9, 3),   PointF(9, 9), PointF(18, 0),
                              PointF(9, -9), PointF(9, -3), PointF(0, -3)};

namespace {

const Color kArrowColour = 0x600000FF;

} // namespace

// Until an advisor is registered, the null pointer makes both kinds of redraw request do nothing.
CMeasuringToolBase::CMeasuringToolBase(ITempFileManager* manager)
    : CAnnotationBase(manager), m_pRedrawAdvise(nullptr)
{
    // A tool keeps its proportions and is not turned or scaled by gestures.
    m_bResize = true;
    m_bGestureRotatable = false;
    m_bGestureScalable = false;
}

CMeasuringToolBase::~CMeasuringToolBase() = default;

HRESULT CMeasuringToolBase::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    // IUnknown is reachable through more than one base, so the cast has to name one. Answering
    // IID_IUnknown with the same pointer each time keeps the COM rule that one object has one
    // IUnknown address.
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4Base)
        *ppvObject = static_cast<IAnnotation4Base*>(this);
    else if (riid == UUID_IAnnotation4ActiveContent)
        *ppvObject = static_cast<IAnnotation4ActiveContent*>(this);
    else if (riid == UUID_IAnnotation4Constraining)
        *ppvObject = static_cast<IAnnotation4Constraining*>(this);
    else {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    // This reference belongs to the caller; the failing paths return before it is taken.
    AddRef();
    return S_OK;
}

ULONG CMeasuringToolBase::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CMeasuringToolBase::Release()
{
    return CAnnotationBase::Release();
}

void CMeasuringToolBase::GoingOutOfScope()
{
    // Goes through the virtual RegisterAppRequest, so an override in a derived tool also learns
    // that the advisor is gone.
    RegisterAppRequest(nullptr);
}

bool CMeasuringToolBase::CanBeDroppedIntoTable() const
{
    return false;
}

bool CMeasuringToolBase::AllowRotate()
{
    // Tools turn by their own zones, never by the selection's handle.
    return false;
}

bool CMeasuringToolBase::ShouldDrawSelectionRectangle()
{
    return false;
}

HRESULT CMeasuringToolBase::RegisterAppRequest(IRedrawAdvise* advise)
{
    m_pRedrawAdvise = advise;
    return S_OK;
}

void CMeasuringToolBase::RequestRedrawWhole()
{
    if (m_pRedrawAdvise)
        m_pRedrawAdvise->RequestRedraw(static_cast<unsigned long>(m_annotationID));
}

// The first rectangle must be taken ahead of the change, because the second is read here from the
// current geometry. Taken too late, it would leave the tool's old place unpainted.
void CMeasuringToolBase::RequestRedrawChange(const CRect& before, float zoom)
{
    if (!m_pRedrawAdvise)
        return;
    CRect after = get_RedrawRect(false, zoom);
    CRect both;
    both.UnionRect(&before, &after);
    m_pRedrawAdvise->RequestRedraw(both);
}

void CMeasuringToolBase::FireRotated(float rotation)
{
    // The local reference keeps the notifier alive while the listeners run.
    boost::shared_ptr<CEventNotifier> notifier = CEventNotifier::Instance();
    notifier->RotateEvent(this, rotation);
}

void CMeasuringToolBase::FireResized(float width, float height)
{
    boost::shared_ptr<CEventNotifier> notifier = CEventNotifier::Instance();
    notifier->ResizeEvent(this, width, height);
}

void CMeasuringToolBase::FillArrow(const SDGraphicsContextPtr& gc)
{
    SDGraphicsPath path;
    path.AddPolygon(g_ptsArrow, 7);
    SDSolidBrush brush(kArrowColour);
    gc->FillPath(&brush, &path);
}

CComPtr<IAnnotation4Base> CMeasuringToolBase::MakeObjectFromXML(ANNOTATION_TYPE type, const char* text)
{
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(type, nullptr);
    if (!object)
        return object;
    // The parsed document lives only for this call. When parsing or loading fails, the half-filled
    // object is dropped and an empty pointer returned.
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text)) || !document->RootElement() ||
        FAILED(object->LoadFromXML(document->RootElement())))
        return CComPtr<IAnnotation4Base>();
    return object;
}

void CMeasuringToolBase::WriteArcElement(IORVELXMLWriter* writer, const ToolArc& arc)
{
    writer->startElement("arc");
    writer->WriteTextAttribute("fill", "none");
    writer->WriteFloatAttribute("ellipsRectX", arc.square.X);
    writer->WriteFloatAttribute("ellipsRectY", arc.square.Y);
    writer->WriteFloatAttribute("ellipsRectWidth", arc.square.Width);
    writer->WriteFloatAttribute("ellipsRectHeight", arc.square.Height);
    writer->WriteFloatAttribute("start-angle", arc.start);
    writer->WriteFloatAttribute("sweep-angle", arc.sweep);
    // Without limits the attributes are left out, which keeps such an arc distinct from one whose
    // limits are both 0.
    if (arc.limited) {
        writer->WriteFloatAttribute("angleLimitFrom", arc.limitFrom);
        writer->WriteFloatAttribute("angleLimitTo", arc.limitTo);
    }
    writer->WriteTextAttribute("shapename", "4");
    writer->WriteTextAttribute("stroke-linecap", "round");
    writer->WriteTextAttribute("stroke-linejoin", "round");
    writer->WriteTextAttribute("stroke", arc.stroke);
    writer->WriteTextAttribute("stroke-width", arc.strokeWidth);
    writer->WriteTextAttribute("transform", "rotate(0.00,106.50,39.00)");
    writer->endElement("arc");
}

CComPtr<IAnnotation4Base> CMeasuringToolBase::MakeArc(const ToolArc& arc)
{
    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
        return CComPtr<IAnnotation4Base>();
    WriteArcElement(writer, arc);
    // The output text is used within this one expression, so it stays valid even if get_output
    // returns a temporary.
    return MakeObjectFromXML(ANNOTATION_SHAPE, writer->get_output().GetString());
}

void CMeasuringToolBase::CopyStrokeLook(IAnnotation4Base* stroke, IAnnotation4Base* arc, bool withOpacity)
{
    CColorProp colour(PROPID_LINECOLOR, ULONG(-2));
    CLongProp width(PROPID_LINETHICKNESS, 0);
    CDashStyleProp dash(21, static_cast<eSDDashStyle>(5));
    CLongProp opacity(PROPID_TRANSPARENCY, 0);
    // Opacity must stay last: the loop stops at it when it is not wanted, so an entry placed after
    // it would be skipped too.
    CAnnProp* const look[] = {&colour, &width, &dash, &opacity};
    for (CAnnProp* property : look) {
        if (property == &opacity && !withOpacity)
            break;
        // Read into a copy: a failed read must not leave half a value.
        std::unique_ptr<CAnnProp> read(property->Clone());
        if (stroke != nullptr && SUCCEEDED(stroke->GetProperty(read.get())))
            property->CopyFrom(*read);
        // Runs even when the stroke is null or gives no value, so the arc then receives the
        // preset.
        arc->PutProperty(*property);
    }
}

bool CMeasuringToolBase::DirectionAbout(PointF point, PointF centre, float& degrees)
{
    const float dx = point.X - centre.X;
    const float dy = point.Y - centre.Y;
    if (dx == 0.0f && dy == 0.0f)
        return false;
    // A point straight above or below divides by zero, which in floating point gives an infinity
    // and so 90 or -90 degrees.
    degrees = std::atan(dy / dx) * 57.29578f;
    // The quotient alone cannot tell opposite directions apart: offsets (1, 1) and (-1, -1) both
    // give 45, and the second becomes 45 - 180 = -135 here. Results therefore lie between -270 and
    // 90; (-1, 1) gives -45 - 180 = -225.
    if (dx < 0.0f)
        degrees -= 180.0f;
    return true;
}

int CMeasuringToolBase::ResizeCursorForOffset(int dx, int dy)
{
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    // An offset of (10, 4) has 4 < 5 and counts as horizontal, while (10, 5) falls through to the
    // diagonals.
    if (ay < (ax >> 1))
        return 18;
    if (ax < (ay >> 1))
        return 19;
    // The signs agree on one diagonal and differ on the other: (10, 5) gives 15 and (10, -5) gives
    // 23. The offset (0, 0) also ends here, with 23. The product is taken in 64 bits so that large
    // offsets cannot overflow.
    return (long long)dx * dy <= 0 ? 23 : 15;
}

int32_t CMeasuringToolBase::ModeForKey(unsigned key, int32_t current)
{
    switch (key) {
    case 0x1000031: // F2
        return 2;
    case 0x1000032: // F3
        return 3;
    case 0x1000034: // F5
        return 4;
    case 0x1000035: // F6
        return 1;
    default:
        return current;
    }
}

void CMeasuringToolBase::TurnWithPointer(PointF point, PointF centre, float pressAngle, float zoom)
{
    float angle = 0.0f;
    if (!DirectionAbout(point, centre, angle))
        return;
    // With a press angle of 30 and the pointer now at 75 degrees, SnapAngle receives 45. The
    // difference can be negative, since directions go down to -270.
    angle = SnapAngle(angle - pressAngle);
    const CRect before = get_RedrawRect(false, zoom);
    put_Rotation(angle, nullptr);
    RequestRedrawChange(before, zoom);
    // Fired last, so listeners find the tool already turned; they receive the snapped angle.
    FireRotated(angle);
}

void CMeasuringToolBase::MoveWithPointer(PointF point, PointF grab, float zoom)
{
    const CRect before = get_RedrawRect(false, zoom);
    // A pointer at (120, 80) with a grab offset of (20, 30) puts the corner at (100, 50), so the
    // grabbed spot stays under the pointer. Width and height are carried over, and no event is
    // fired.
    const float left = point.X - grab.X;
    const float top = point.Y - grab.Y;
    put_RawPosition(left, top, left + m_boundingRect.Width, top + m_boundingRect.Height, true);
    RequestRedrawChange(before, zoom);
}

void CMeasuringToolBase::ResizeTo(RectF raw, float zoom)
{
    const CRect before = get_RedrawRect(false, zoom);
    put_RawPosition(raw.X, raw.Y, raw.X + raw.Width, raw.Y + raw.Height, true);
    RequestRedrawChange(before, zoom);
    // The event carries the requested size, not one read back from the tool.
    FireResized(raw.Width, raw.Height);
}

int CMeasuringToolBase::SizingCursorForRotation(float rotation)
{
    // Each run of equal cursors covers 45 degrees centred on its direction, hence the pairs, with
    // the first run split between both ends of the table. A rotation of 45 gives sector 2 and
    // cursor 15, 100 gives sector 4 and cursor 19, and -10 truncates to sector 0 and cursor 18.
    static const int kSizingCursors[16] = {18, 15, 15, 19, 19, 23, 23, 18, 18, 15, 15, 19, 19, 23, 23, 18};
    const float sector = rotation / 22.5f;
    // Truncated toward zero: -22.5 and below, and 360 and above, have none.
    if (!(sector > -1.0f && sector < 16.0f))
        return -1;
    // The range check must come first: it keeps the index inside the table and also turns away
    // NaN, which fails both comparisons.
    return kSizingCursors[int(sector)];
}

void CMeasuringToolBase::WritePositionAttributes(IORVELXMLWriter* writer)
{
    writer->WriteFloatAttribute("pointx", m_boundingRect.X);
    writer->WriteFloatAttribute("pointy", m_boundingRect.Y);
    writer->WriteFloatAttribute("width", m_boundingRect.Width);
    writer->WriteFloatAttribute("height", m_boundingRect.Height);
}

HRESULT CMeasuringToolBase::ReadPositionAttributes(TiXmlElement* element, RectF& raw)
{
    // The two arrays run in parallel, so their orders must match. After a failure the rectangle
    // may already hold the values read before the bad attribute; use it only on success.
    float* const values[] = {&raw.X, &raw.Y, &raw.Width, &raw.Height};
    const char* const names[] = {"pointx", "pointy", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const HRESULT hr = CXMLElementReader::GetFloatAttributeFromNode(element, names[i], values[i]);
        if (FAILED(hr))
            return hr;
    }
    // Testing for greater than 0 refuses a NaN size as well.
    return raw.Width > 0.0f && raw.Height > 0.0f ? S_OK : E_INVALIDARG;
}

void CMeasuringToolBase::TakeModeKey(unsigned key, int32_t& mode)
{
    const int32_t chosen = ModeForKey(key, mode);
    // Pressing the key of the current mode again costs no repaint.
    if (chosen != mode) {
        mode = chosen;
        RequestRedrawWhole();
    }
}
