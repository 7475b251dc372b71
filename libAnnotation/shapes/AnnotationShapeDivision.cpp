// Division of circles into pie pieces and of rectangles into strips, each a
// new shape with the divided shape's look and the denominator as its label.
#include "AnnotationShape.h"

#include <cmath>
#include <cstdlib>

#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlannotation.h"

namespace {

const COLORREF kNoColour = 0xFFFFFFFF;
const COLORREF kColourNotSet = 0xFFFFFFFE;
const float kPi = 3.1415927f;

} // namespace

bool CoAnnotationShape::IsShapeDivisionAllowed()
{
    if (m_eShapeForm == SHAPEFORM_ELLIPSE)
        return std::fabs(m_boundingRect.Width - m_boundingRect.Height) < 0.0001f;
    if (m_eShapeForm != SHAPEFORM_POLYGON || m_arrPolygons.GetCount() != 1 ||
        m_arrPolygons[0]->m_points.GetCount() != 4)
        return false;
    for (const CMyAngle& angle : AnglesOf(0)) {
        if (std::lround(angle.m_fInteriorAngle) != 90)
            return false;
    }
    return true;
}

void CoAnnotationShape::DivideShape(unsigned n, CAtlArray<CComPtr<IAnnotation4Base>>& parts)
{
    if (!IsShapeDivisionAllowed())
        return;
    if (m_eShapeForm == SHAPEFORM_POLYGON)
        DivideRetangle(n, parts);
    else if (m_eShapeForm == SHAPEFORM_ELLIPSE)
        DivideCircle(n, parts);
}

void CoAnnotationShape::WritePartFill(IORVELXMLWriter* writer)
{
    const COLORREF colour = GetLegacyFillCOLORREF();
    const int kind = m_fill.m_eBrushType;
    const bool plain = kind == SDBrushTypeSolidColor || kind == SDBrushConfigure::BrushTypeTransparent;
    CAtlStringA id;
    id.Format("%u", unsigned(m_fill.m_nID));
    if ((colour == kNoColour && !plain) || colour == kColourNotSet ||
        (colour != kNoColour && kind != SDBrushTypeSolidColor)) {
        CAtlStringA style;
        style.Format("fill:url(#%s)", MakeUTF8StringFromUnicodeString(m_fill.GetAlias()).GetString());
        writer->WriteTextAttribute("style", style.GetString());
    } else if (colour == kNoColour) {
        writer->WriteTextAttribute("fill", "none");
        writer->WriteTextAttribute("st_id", id.GetString());
    } else {
        writer->WriteColorAttribute("fill", colour);
        writer->WriteTextAttribute("st_id", id.GetString());
    }
}

CComPtr<IAnnotation4Base> CoAnnotationShape::MakePart(const CAtlStringA& xml, PointF centre, float rotation,
                                                      bool clearMirroring)
{
    CComPtr<IAnnotation4Base> part;
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.GetString(), m_pTempFileManager, &part,
                                                                 false)) ||
        !part)
        return CComPtr<IAnnotation4Base>();
    // The part is a new object: the divided shape keeps its own identity.
    part->GenerateGUID();
    part->put_Rotation(0.0f, nullptr);
    if (clearMirroring) {
        part->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, false));
        part->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, false));
    }
    CAnnotationManipulator::RotateAnnotationAroundPoint(part, centre, rotation, false);
    return part;
}

void CoAnnotationShape::DivideCircle(unsigned n, CAtlArray<CComPtr<IAnnotation4Base>>& parts)
{
    if (m_eShapeForm != SHAPEFORM_ELLIPSE || n == 0)
        return;
    const RectF box = m_boundingRect;
    const PointF centre = GetCenter();
    const float rotation = m_fRotation;
    const float step = 360.0f / float(n);
    const float r = box.Width / 2.0f;
    const float cx = box.X + r;
    const float cy = box.Y + box.Height / 2.0f;
    const int kind = m_fill.m_eBrushType;

    for (unsigned i = 0; i < n; ++i) {
        const float a = float(i) * step;
        const float from = a * kPi / 180.0f;
        const float to = (a + step) * kPi / 180.0f;
        const PointF p1(cx + r * std::cos(from), cy - r * std::sin(from));
        const PointF p2(cx + r * std::cos(to), cy - r * std::sin(to));

        CComPtr<IORVELXMLWriter> writer;
        if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)))
            return;
        if (kind != SDBrushTypeSolidColor && kind != SDBrushConfigure::BrushTypeTransparent)
            m_fill.GenerateSVG(writer);
        writer->startElement("path");
        CAtlStringA d;
        d.Format("M%f,%f L%f,%f A%f,%f 0 0,1 %f,%f z", double(cx), double(cy), double(p1.X), double(p1.Y),
                 double(r), double(r), double(p2.X), double(p2.Y));
        writer->WriteTextAttribute("d", d.GetString());
        writer->WriteFloatAttribute("ellipsRectX", box.X);
        writer->WriteFloatAttribute("ellipsRectY", box.Y);
        writer->WriteFloatAttribute("ellipsRectWidth", box.Width);
        writer->WriteFloatAttribute("ellipsRectHeight", box.Height);
        writer->WriteFloatAttribute("startAngle", a);
        writer->WriteFloatAttribute("sweepAngle", step);
        writer->WriteLongAttribute("shapename", SHAPENAME_PIE);
        writer->WriteLongAttribute("shapeDivisionLabel", LONG(n));
        if (m_bPicFill)
            writer->WriteTextAttribute("PicFill", "1");
        WritePartFill(writer);
        CAnnotationLinebased::AddAttributes(XSAVE_NORMAL, writer);
        writer->endElement("path");

        CComPtr<IAnnotation4Base> part = MakePart(writer->get_output(), centre, rotation, true);
        if (part)
            parts.Add(part);
    }
}

void CoAnnotationShape::DivideRetangle(unsigned n, CAtlArray<CComPtr<IAnnotation4Base>>& parts)
{
    if (m_eShapeForm != SHAPEFORM_POLYGON || n == 0 || m_arrPolygons.IsEmpty() ||
        m_arrPolygons[0]->m_points.GetCount() < 3)
        return;
    const PointF centre = GetCenter();
    const float rotation = m_fRotation;
    const PointF p0 = GetUnrotatedPolygonPoint(0, 0);
    const PointF p1 = GetUnrotatedPolygonPoint(0, 1);
    const PointF p2 = GetUnrotatedPolygonPoint(0, 2);
    const PointF s((p2.X - p1.X) / float(n), (p2.Y - p1.Y) / float(n));

    // A strip divided again shows the product of both denominators.
    LONG label = LONG(n);
    if (!m_strShapeDivisionLabel.IsEmpty())
        label = LONG(std::strtol(MakeUTF8StringFromUnicodeString(m_strShapeDivisionLabel).GetString(), nullptr, 10)) *
                LONG(n);
    const int kind = m_fill.m_eBrushType;

    PointF q0 = p0, q1 = p1, q2(p1.X + s.X, p1.Y + s.Y), q3(p0.X + s.X, p0.Y + s.Y);
    for (unsigned i = 0; i < n; ++i) {
        CComPtr<IORVELXMLWriter> writer;
        if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)))
            return;
        if (kind != SDBrushTypeSolidColor && kind != SDBrushConfigure::BrushTypeTransparent)
            m_fill.GenerateSVG(writer);
        writer->startElement("path");
        writer->WriteTextAttribute("fill-rule", "evenodd");
        CAtlStringA d;
        d.Format("M%.2f %.2f L%.2f %.2f L%.2f %.2f L%.2f %.2f z", double(q0.X), double(q0.Y), double(q1.X),
                 double(q1.Y), double(q2.X), double(q2.Y), double(q3.X), double(q3.Y));
        writer->WriteTextAttribute("d", d.GetString());
        writer->WriteLongAttribute("shapename", SHAPENAME_POLYGON);
        writer->WriteLongAttribute("shapeDivisionLabel", label);
        if (m_bPicFill)
            writer->WriteTextAttribute("PicFill", "1");
        WritePartFill(writer);
        CAnnotationLinebased::AddAttributes(XSAVE_NORMAL, writer);
        writer->endElement("path");

        CComPtr<IAnnotation4Base> part = MakePart(writer->get_output(), centre, rotation, false);
        if (part)
            parts.Add(part);

        const PointF next0 = q2, next1 = q3;
        const PointF next2(q3.X + s.X, q3.Y + s.Y), next3(q2.X + s.X, q2.Y + s.Y);
        q0 = next0;
        q1 = next1;
        q2 = next2;
        q3 = next3;
    }
}
