// The base of every object drawn with a stroke (freehand ink, shapes,
// straight and curve lines): stroke width, dash style, line ends, fading and
// the pen it was drawn with, their properties, their XML attributes and the
// SVG markers of line ends in plain SVG export.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationBase.h"
#include "SDCustomLineCap.h"
#include "SDPen.h"

// Property codes of stroked objects.
enum : PROPERTYID {
    PROPID_PENINFLATION = 18,
    PROPID_LINESTARTTYPE = 19,
    PROPID_LINEENDTYPE = 20,
    PROPID_DASHSTYLE = 21,
    PROPID_WIDTHMULTIPLIER = 22,
    PROPID_MAGICPEN = 91,
    PROPID_SHAPERECOGNITION = 92,
    PROPID_FADETIME = 163,
    PROPID_FADEENABLE = 168
};

class CAnnotationLinebased : public CAnnotationBase
{
public:
    static const wchar_t* const XMLDescriptionLineThickness;
    static const wchar_t* const XMLDescriptionColor;
    static const wchar_t* const XMLDescriptionFadeTime;
    static const wchar_t* const XMLDescriptionRatio;
    static const wchar_t* const XMLDescriptionDashStyle;
    static const wchar_t* const XMLDescriptionLineStartType;
    static const wchar_t* const XMLDescriptionLineEndType;
    static const wchar_t* const XMLDescriptionMagicPen;
    static const wchar_t* const XMLDescriptionShapeRecognition;
    static const wchar_t* const XMLDescriptionFadeEnable;

    explicit CAnnotationLinebased(ITempFileManager* manager);
    ~CAnnotationLinebased() override;

    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    // Takes width, colour and transparency of a stroke; the points are the
    // deriving kind's.
    HRESULT LoadFromISF(long* packets, int count, long colour, float width, long transparency) override;

    // The stroke attributes, then the common object attributes.
    HRESULT AddAttributes(XSAVE mode, IORVELXMLWriter* writer);
    // In plain SVG export, the marker definitions of the line ends named by
    // the last AddAttributes; written after the object's element.
    HRESULT WriteMarkersIfNeeded(XSAVE mode, IORVELXMLWriter* writer);

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    // Each also rebuilds the cap object of that end.
    void SetStartCapKind(eSDLineCap kind);
    void SetEndCapKind(eSDLineCap kind);
    // The line ends (round where no end is chosen) and the dash style.
    void ApplyLineEndsAndDash(SDPen& pen) const;
    void ApplyLineEnds(SDPen& pen) const;

    int m_iStrokeWidth;
    eSDDashStyle m_eDashStyle;
    eSDLineCap m_eStartCap;
    eSDLineCap m_eEndCap;
    boost::shared_ptr<SDCustomLineCap> m_spStartCap;
    boost::shared_ptr<SDCustomLineCap> m_spEndCap;
    CAtlStringA m_strStartMarkerId;
    CAtlStringA m_strEndMarkerId;
    bool m_bMagicPen;
    bool m_bShapeRecognition;
    int m_iFadeTime;
    bool m_bFadeEnable;
};

// Writes one SVG marker element of a line end in the colour (0x00BBGGRR);
// nothing for kinds other than square, circle, diamond and arrow.
HRESULT WriteMarkerElement(IORVELXMLWriter* writer, const char* id, eSDLineCap kind, unsigned long colour);

// Line-end kinds and dash styles travel as long records or as their own
// record classes; these read and write either.
bool GetLineCapFromProp(const CAnnProp& property, eSDLineCap& kind);
bool PutLineCapToProp(CAnnProp* property, eSDLineCap kind);
