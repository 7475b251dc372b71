/*
 * Holds what line-like annotations share: stroke width, dash style, the two line ends, and the
 * fade, magic pen and shape recognition settings. The same members are reached three ways: through
 * property records, through XML attributes and through a pen set up for drawing. A line end is
 * kept twice, as a kind for storing and as a cap object for drawing, and the two setters renew
 * both together. For SVG export, separate marker elements are written for the ends. Properties not
 * handled here pass to CAnnotationBase.
 */
#include "annotationlinebased.h"

#include <tinyxml.h>

#include "createorvelxmlwriter.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

const wchar_t* const CAnnotationLinebased::XMLDescriptionLineThickness =
    L"Annotation's stroke-width parameter, specifies the line thickness of an annotation.";
const wchar_t* const CAnnotationLinebased::XMLDescriptionColor =
    L"Annotation's stroke parameter, specifies the color used.";
const wchar_t* const CAnnotationLinebased::XMLDescriptionFadeTime =
    L"Annotation's fade time parameter, specifies the fadeout time for pen.";
const wchar_t* const CAnnotationLinebased::XMLDescriptionRatio =
    L"Annotation's fixedratio parameter, decides whether aspect ratio should be preserved or not.";
const wchar_t* const CAnnotationLinebased::XMLDescriptionDashStyle =
    L"Annotation's stroke-dasharray parameter, specifies the line style used in an annotation.";
const wchar_t* const CAnnotationLinebased::XMLDescriptionLineStartType =
    L"Annotation's marker-start parameter, specifies the line start in an annotation. Provides enum values like "
    L"eSDLineCapNoAnchor.";
const wchar_t* const CAnnotationLinebased::XMLDescriptionLineEndType =
    L"Annotation's marker-end parameter, specifies the line end in an annotation. Provides enum values like "
    L"eSDLineCapNoAnchor.";
const wchar_t* const CAnnotationLinebased::XMLDescriptionMagicPen =
    L"Annotation's magicpen attribute, gives true/fase value on presence of magic pen.";
const wchar_t* const CAnnotationLinebased::XMLDescriptionShapeRecognition =
    L"Annotation's shaperecognition attribute, gives true/fase value on presence of shape recognition pen.";
const wchar_t* const CAnnotationLinebased::XMLDescriptionFadeEnable =
    L"Annotation's fade enable parameter, specifies whether the fade property is enable for the pen tool.";

namespace {

bool GetLongFromProp(const CAnnProp& property, LONG& value)
{
    const CLongProp* record = PropAs<CLongProp>(property);
    if (record == nullptr)
        return false;
    value = record->m_value;
    return true;
}

// Takes a dash style record or a plain number. On false the style is unchanged, which
// StoreProperty relies on when it passes its own member.
bool GetDashFromProp(const CAnnProp& property, eSDDashStyle& style)
{
    if (const CDashStyleProp* record = PropAs<CDashStyleProp>(property)) {
        style = record->m_value;
        return true;
    }
    LONG value = 0;
    if (!GetLongFromProp(property, value))
        return false;
    style = static_cast<eSDDashStyle>(value);
    return true;
}

// The counterpart for reading out: the caller chooses by the record type whether the style comes
// back as a style or as a number.
bool PutDashToProp(CAnnProp* property, eSDDashStyle style)
{
    if (CDashStyleProp* record = PropAs<CDashStyleProp>(property)) {
        record->m_value = style;
        return true;
    }
    if (CLongProp* record = PropAs<CLongProp>(property)) {
        record->m_value = style;
        return true;
    }
    return false;
}

} // namespace

// Accepts a line cap record or a plain number, which is cast to a kind; kind is unchanged on
// false.
bool GetLineCapFromProp(const CAnnProp& property, eSDLineCap& kind)
{
    if (const CLineCapProp* record = PropAs<CLineCapProp>(property)) {
        kind = record->m_value;
        return true;
    }
    LONG value = 0;
    if (!GetLongFromProp(property, value))
        return false;
    kind = static_cast<eSDLineCap>(value);
    return true;
}

bool PutLineCapToProp(CAnnProp* property, eSDLineCap kind)
{
    if (CLineCapProp* record = PropAs<CLineCapProp>(property)) {
        record->m_value = kind;
        return true;
    }
    if (CLongProp* record = PropAs<CLongProp>(property)) {
        record->m_value = kind;
        return true;
    }
    return false;
}

// No cap objects are made here, which fits the no-anchor kinds: ApplyLineEnds then draws round
// ends. These values also stand for optional attributes that a loaded element leaves out.
CAnnotationLinebased::CAnnotationLinebased(ITempFileManager* manager)
    : CAnnotationBase(manager),
      m_iStrokeWidth(3),
      m_eDashStyle(SDDashStyleSolid),
      m_eStartCap(SDLineCapNoAnchor),
      m_eEndCap(SDLineCapNoAnchor),
      m_bMagicPen(false),
      m_bShapeRecognition(false),
      m_iFadeTime(6),
      m_bFadeEnable(false)
{
}

CAnnotationLinebased::~CAnnotationLinebased()
{
    m_spStartCap.reset();
    m_spEndCap.reset();
    m_strStartMarkerId.Empty();
    m_strEndMarkerId.Empty();
}

// Kind and cap object change together, as saving looks at the kind and drawing at the object.
// Setting m_eStartCap alone would draw the old end. The old cap is freed by reset.
void CAnnotationLinebased::SetStartCapKind(eSDLineCap kind)
{
    m_eStartCap = kind;
    m_spStartCap.reset(CreateLineCap(kind));
}

void CAnnotationLinebased::SetEndCapKind(eSDLineCap kind)
{
    m_eEndCap = kind;
    m_spEndCap.reset(CreateLineCap(kind));
}

// The property id picks the member and the record must be of a matching type; otherwise it is left
// untouched and E_INVALIDARG returned. Ids not listed go to the base class.
HRESULT CAnnotationLinebased::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;

    auto number = [&](LONG value) -> HRESULT {
        CLongProp* record = PropAs<CLongProp>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        record->m_value = value;
        return S_OK;
    };
    auto flag = [&](bool value) -> HRESULT {
        CBoolProp* record = PropAs<CBoolProp>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        record->m_value = value;
        return S_OK;
    };

    switch (property->m_propertyID) {
    case PROPID_LINETHICKNESS:
        return number(m_iStrokeWidth);
    case PROPID_LINESTARTTYPE:
        return PutLineCapToProp(property, m_eStartCap) ? S_OK : E_INVALIDARG;
    case PROPID_LINEENDTYPE:
        return PutLineCapToProp(property, m_eEndCap) ? S_OK : E_INVALIDARG;
    case PROPID_DASHSTYLE:
        return PutDashToProp(property, m_eDashStyle) ? S_OK : E_INVALIDARG;
    case PROPID_MAGICPEN:
        return flag(m_bMagicPen);
    case PROPID_SHAPERECOGNITION:
        return flag(m_bShapeRecognition);
    case PROPID_FADETIME:
        return number(m_iFadeTime);
    case PROPID_FADEENABLE:
        return flag(m_bFadeEnable);
    default:
        return CAnnotationBase::GetProperty(property);
    }
}

// The reverse of GetProperty with the same ids. A member changes only after its record has proved
// to be of a fitting type.
HRESULT CAnnotationLinebased::StoreProperty(const CAnnProp& property)
{
    auto storeNumber = [&](int& field) -> HRESULT {
        LONG value = 0;
        if (!GetLongFromProp(property, value))
            return E_INVALIDARG;
        field = value;
        return S_OK;
    };
    auto storeFlag = [&](bool& field) -> HRESULT {
        const CBoolProp* record = PropAs<CBoolProp>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        field = record->m_value;
        return S_OK;
    };

    switch (property.m_propertyID) {
    case PROPID_LINETHICKNESS:
        return storeNumber(m_iStrokeWidth);
    case PROPID_LINESTARTTYPE:
    case PROPID_LINEENDTYPE: {
        // Both ends share the decoding; the id is then asked again to pick the setter, which also
        // rebuilds the cap object.
        eSDLineCap kind = SDLineCapNoAnchor;
        if (!GetLineCapFromProp(property, kind))
            return E_INVALIDARG;
        if (property.m_propertyID == PROPID_LINESTARTTYPE)
            SetStartCapKind(kind);
        else
            SetEndCapKind(kind);
        return S_OK;
    }
    case PROPID_DASHSTYLE:
        return GetDashFromProp(property, m_eDashStyle) ? S_OK : E_INVALIDARG;
    case PROPID_MAGICPEN:
        return storeFlag(m_bMagicPen);
    case PROPID_SHAPERECOGNITION:
        return storeFlag(m_bShapeRecognition);
    case PROPID_FADETIME:
        return storeNumber(m_iFadeTime);
    case PROPID_FADEENABLE:
        return storeFlag(m_bFadeEnable);
    default:
        return CAnnotationBase::StoreProperty(property);
    }
}

// Stroke, width and the fade settings are written each time; the rest only when they differ from
// the plain case, so that a missing attribute means solid, no anchor or off.
HRESULT CAnnotationLinebased::AddAttributes(XSAVE mode, IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    writer->WriteColorAttribute("stroke", m_lineColor);
    writer->WriteLongAttribute("stroke-width", m_iStrokeWidth);
    writer->WriteLongAttribute("fade-time", m_iFadeTime);
    writer->WriteBOOLAttribute("fade-enable", m_bFadeEnable);
    if (m_bResize)
        writer->WriteTextAttribute("fixedratio", "1");
    if (m_eDashStyle != SDDashStyleSolid)
        CXMLAnnotationHelper::WriteDashStyleAttribute(writer, "stroke-dasharray", m_eDashStyle, m_iStrokeWidth);
    // The same id member names the marker element in WriteMarkersIfNeeded, so that reference and
    // element match.
    if (m_eStartCap != SDLineCapNoAnchor)
        CXMLAnnotationHelper::WriteMarkerAttribute(writer, "marker-start", m_eStartCap, m_strStartMarkerId);
    if (m_eEndCap != SDLineCapNoAnchor)
        CXMLAnnotationHelper::WriteMarkerAttribute(writer, "marker-end", m_eEndCap, m_strEndMarkerId);
    if (m_bMagicPen)
        writer->WriteTextAttribute("magicpen", "1");
    if (m_bShapeRecognition)
        writer->WriteTextAttribute("shaperecognition", "1");
    return CAnnotationBase::AddAttributes(mode, writer);
}

// Outside SVG export there is nothing to write. An end needs both an id and a real kind, and the
// first failure stops before the other end.
HRESULT CAnnotationLinebased::WriteMarkersIfNeeded(XSAVE mode, IORVELXMLWriter* writer)
{
    if (mode != XSAVE_SVGEXPORT)
        return S_OK;
    if (!m_strStartMarkerId.IsEmpty() && m_eStartCap != SDLineCapNoAnchor) {
        HRESULT hr = WriteMarkerElement(writer, m_strStartMarkerId.GetString(), m_eStartCap, m_lineColor);
        if (FAILED(hr))
            return hr;
    }
    if (!m_strEndMarkerId.IsEmpty() && m_eEndCap != SDLineCapNoAnchor) {
        HRESULT hr = WriteMarkerElement(writer, m_strEndMarkerId.GetString(), m_eEndCap, m_lineColor);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Writes one marker element with its shape inside. A kind outside the range counts as nothing to
// draw and succeeds, even with a null writer, because that test comes first; the range relies on
// the order of the enum values.
HRESULT WriteMarkerElement(IORVELXMLWriter* writer, const char* id, eSDLineCap kind, unsigned long colour)
{
    if (kind < SDLineCapSquareAnchor || kind > SDLineCapArrowAnchor)
        return S_OK;
    if (writer == nullptr || id == nullptr)
        return E_INVALIDARG;

    writer->startElement("marker");
    writer->WriteTextAttribute("id", id);
    // The reference point is the middle of the drawing, 2.5 of 5 for the diamond and 2 of 4 for
    // the others, so the marker sits centred on the line's end.
    if (kind == SDLineCapDiamondAnchor) {
        writer->WriteFloatAttribute("refX", 2.5f);
        writer->WriteFloatAttribute("refY", 2.5f);
        writer->WriteLongAttribute("markerWidth", 5);
        writer->WriteLongAttribute("markerHeight", 5);
    } else {
        writer->WriteLongAttribute("refX", 2);
        writer->WriteLongAttribute("refY", 2);
        writer->WriteLongAttribute("markerWidth", 4);
        writer->WriteLongAttribute("markerHeight", 4);
    }
    // The sizes count in stroke widths, so with a stroke of 3 a 4 by 4 marker covers 12 by 12
    // units.
    writer->WriteTextAttribute("markerUnits", "strokeWidth");
    writer->WriteTextAttribute("orient", "auto");

    // Keeps the name of the inner element, as the one closed at the end must be the one opened;
    // the round end changes it to ellipse.
    const char* child = "path";
    switch (kind) {
    case SDLineCapSquareAnchor:
        writer->startElement(child);
        writer->WriteTextAttribute("d", "M 0 0 L 4 0 L 4 4 L 0 4 z");
        break;
    case SDLineCapRoundAnchor:
        child = "ellipse";
        writer->startElement(child);
        writer->WriteTextAttribute("cx", "2");
        writer->WriteTextAttribute("cy", "2");
        writer->WriteTextAttribute("rx", "2");
        writer->WriteTextAttribute("ry", "2");
        break;
    case SDLineCapDiamondAnchor:
        writer->startElement(child);
        writer->WriteTextAttribute("d", "M 2.5 0 L 5.0 2.5 L 2.5 5.0 L 0 2.5 z");
        break;
    // The id tells which end this is: its three characters from index 5 must read End, in upper or
    // lower case. An id like arrowEnd1 counts as an end; any other, or a shorter one, as a start.
    default: {
        // An end marker points forwards, a start marker backwards.
        const bool atEnd = CAtlStringA(id).Mid(5, 3).CompareNoCase("End") == 0;
        writer->startElement(child);
        writer->WriteTextAttribute("d", atEnd ? "M 0 0 L 4 2 L 0 4 z" : "M 4 0 L 0 2 L 4 4 z");
        break;
    }
    }
    // The inner element is still open here, so the fill goes to the shape and not to the marker.
    writer->WriteColorAttribute("fill", colour);
    writer->endElement(child);
    writer->endElement("marker");
    return S_OK;
}

// Only the stroke width is required: when it cannot be read, loading stops with the members
// unchanged. The other attributes are optional, and a failed read keeps the value held before.
HRESULT CAnnotationLinebased::LoadFromXML(TiXmlElement* element)
{
    LONG width = 0;
    HRESULT hr = CXMLElementReader::GetLongAttributeFromNode(element, "stroke-width", &width,
                                                             XMLDescriptionLineThickness);
    if (FAILED(hr))
        return hr;
    m_iStrokeWidth = width;

    DWORD colour = 0;
    if (SUCCEEDED(CXMLElementReader::GetColorAttributeFromNode(element, "stroke", &colour, XMLDescriptionColor)))
        m_lineColor = colour;

    LONG fadeTime = 0;
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "fade-time", &fadeTime,
                                                              XMLDescriptionFadeTime)))
        m_iFadeTime = fadeTime;
    bool flag = false;
    if (SUCCEEDED(CXMLElementReader::GetBOOLAttributeFromNode(element, "fade-enable", &flag,
                                                              XMLDescriptionFadeEnable)))
        m_bFadeEnable = flag;

    LONG ratio = 0;
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "fixedratio", &ratio, XMLDescriptionRatio)))
        m_bResize = ratio != 0;

    CXMLAnnotationHelper::GetDashStyleAttributeFromElement(element, "stroke-dasharray", &m_eDashStyle,
                                                           XMLDescriptionDashStyle);

    // One variable serves both ends, which works because it is used only right after a successful
    // read.
    eSDLineCap kind = SDLineCapNoAnchor;
    if (SUCCEEDED(CXMLAnnotationHelper::GetLineCapFromNode(element, "marker-start", &kind,
                                                           XMLDescriptionLineStartType)))
        SetStartCapKind(kind);
    if (SUCCEEDED(CXMLAnnotationHelper::GetLineCapFromNode(element, "marker-end", &kind, XMLDescriptionLineEndType)))
        SetEndCapKind(kind);

    if (SUCCEEDED(CXMLElementReader::GetBOOLAttributeFromNode(element, "magicpen", &flag, XMLDescriptionMagicPen)))
        m_bMagicPen = flag;
    if (SUCCEEDED(CXMLElementReader::GetBOOLAttributeFromNode(element, "shaperecognition", &flag,
                                                              XMLDescriptionShapeRecognition)))
        m_bShapeRecognition = flag;

    // The base class comes last, and its result becomes the result of the whole load although the
    // members above are already set.
    return CAnnotationBase::LoadFromXML(element);
}

// The width is divided by 30 and cut down to a whole number: 100 gives 3 and less than 30 gives 0.
// Transparency is turned round into alpha, so 0 becomes 255 and 255 becomes 0. Dash, line ends and
// the other settings stay as they are.
HRESULT CAnnotationLinebased::LoadFromISF(long*, int, long colour, float width, long transparency)
{
    m_iStrokeWidth = int(width / 30.0f);
    m_lineColor = ULONG(colour);
    m_alpha = 255 - transparency;
    return S_OK;
}

void CAnnotationLinebased::ApplyLineEndsAndDash(SDPen& pen) const
{
    ApplyLineEnds(pen);
    pen.SetDashStyle(m_eDashStyle);
}

// Each end is decided by itself: a cap object wins, and without one the end is round. The caps
// stay owned by this annotation; the pen gets plain pointers.
void CAnnotationLinebased::ApplyLineEnds(SDPen& pen) const
{
    if (m_spStartCap)
        pen.SetCustomStartCap(m_spStartCap.get());
    else
        pen.SetStartCap(SDLineCapRound);
    if (m_spEndCap)
        pen.SetCustomEndCap(m_spEndCap.get());
    else
        pen.SetEndCap(SDLineCapRound);
}
