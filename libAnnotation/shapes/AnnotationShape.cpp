// The shape object: its data, properties and XML form.
#include "AnnotationShape.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "BrushProperties.h"
#include "ITempFileManager.h"
#include "MathUtilities.h"
#include "OrvelGeometry.h"
#include "SDBrush.h"
#include "brushhelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

// Holds a shape's outlines, fill and flags, exposes them as numbered properties, and converts them
// to and from XML. Loading runs from LoadFromXML through ReadFill and the flags to ReadGeometry,
// which picks a reader by element name; the resulting box is then applied as the shape's position.
// Outline points stay in their own coordinates, with m_bounds around them, and are mapped into
// m_boundingRect on demand, so a change of position does not rewrite them. Arcs and pies keep
// their geometry in m_pPie instead. Fill changes go through m_fill, whose id ties the shape to a
// brush definition in the file, and the cached brushes are dropped when the fill is altered
// through StoreProperty.
const float CoAnnotationShape::SHAPE_MITER_LIMIT = 10.0f;
const uint32_t CoAnnotationShape::ANNOTATION_HATCHCOLOR1 = 0xFF000000;
const uint32_t CoAnnotationShape::ANNOTATION_HATCHCOLOR2 = 0xFFD3D3D3;
const wchar_t* const CoAnnotationShape::SideLengthFont = L"Arial";
const wchar_t* const CoAnnotationShape::LabelFont = L"Arial";

// The read methods hand texts like this one to CXMLElementReader beside the attribute name. The
// attribute names themselves are literals in the read and write methods, so renaming one means
// changing both ends.
const wchar_t* const CoAnnotationShape::XMLDescriptionFillColor =
    L"Shape annotation fill effect parameter; valid values e.g. #000000(RGB)";
const wchar_t* const CoAnnotationShape::XMLDescriptionSTID =
    L"Shape annotation's st_id parameter, used to get the brush type for annotation drawing.";
const wchar_t* const CoAnnotationShape::XMLDescriptionlShapeName =
    L"Shape annotation's shapename attribute, specifies the type of shape annotation. Valid values are of enum "
    L"SHAPENAME";
const wchar_t* const CoAnnotationShape::XMLDescriptionShapeDivisionLabel =
    L"Shape annotation's shapeDivisionLabel parameter, used to set the properties of an annotation.";
const wchar_t* const CoAnnotationShape::XMLDescriptionCx =
    L"Shape annotation's cx attribute,cx position is used to calculate the bounding rectangle of ellipse";
const wchar_t* const CoAnnotationShape::XMLDescriptionCy =
    L"Shape annotation's cy attribute,cy position is used to calculate the bounding rectangle of ellipse";
const wchar_t* const CoAnnotationShape::XMLDescriptionRx =
    L"Shape annotation's rx attribute,rx position is used to calculate the bounding rectangle of ellipse";
const wchar_t* const CoAnnotationShape::XMLDescriptionRy =
    L"Shape annotation's ry attribute,ry position is used to calculate the bounding rectangle of ellipse";
const wchar_t* const CoAnnotationShape::XMLDescriptionStyle =
    L"Shape annotaion's style attribute, used to select the brush from map of SDBrushConfigure.";
const wchar_t* const CoAnnotationShape::XMLDescriptionPicFill =
    L"Shape annotation's PicFill parameter, used to set the properties of an annotation.";
const wchar_t* const CoAnnotationShape::XMLDescriptionConstrain =
    L"Shape annotation's constrain parameter, used to set the properties of an annotation.";
const wchar_t* const CoAnnotationShape::XMLDescriptionShowInteriorAngle =
    L"Shape annotation's showInteriorAngle parameter, used to display the internal angles of polygons.";
const wchar_t* const CoAnnotationShape::XMLDescriptionShowVertexPoint =
    L"Shape annotation's showVertexPoint parameter, used to display the vertex point of polygons.";
const wchar_t* const CoAnnotationShape::XMLDescriptionShowSideLength =
    L"Shape annotation's showSideLength parameter, used to display the Side Length of polygons.";
const wchar_t* const CoAnnotationShape::XMLDescriptionShowVertex =
    L"Shape annotation's showVertex parameter, used to display the vertex of polygons.";
const wchar_t* const CoAnnotationShape::XMLDescriptionSLScaler =
    L"Shape annotation's slscaler attribute, specifies the length of side scaler.";
const wchar_t* const CoAnnotationShape::XMLDescriptionX =
    L"Shape annotation's x attribute, if shape is rect it specifies the start x point of the rect.";
const wchar_t* const CoAnnotationShape::XMLDescriptionY =
    L"Shape annotation's y attribute, if shape is rect it specifies the start y point of the rect.";
const wchar_t* const CoAnnotationShape::XMLDescriptionWidth =
    L"Shape annotation's width attribute, if shape is rect it specifies the width of the rect.";
const wchar_t* const CoAnnotationShape::XMLDescriptionHeight =
    L"Shape annotation's height attribute, if shape is rect it specifies the height of the rect.";
const wchar_t* const CoAnnotationShape::XMLDescriptionStartAngle =
    L"Shape annotation's start-angle attribute, it is used for drawing shape.";
const wchar_t* const CoAnnotationShape::XMLDescriptionSweepAngle =
    L"Shape annotation's sweep-angle attribute, it is used for drawing shape.";
const wchar_t* const CoAnnotationShape::XMLDescriptionEllipsRectX =
    L"Shape annotation's ellipsRectX attribute, it gives the start x point of rect enclosing the shape. Used for "
    L"the drawing purpose.";
const wchar_t* const CoAnnotationShape::XMLDescriptionEllipsRectY =
    L"Shape annotation's ellipsRectY attribute, it gives the start y point of rect enclosing the shape. Used for "
    L"the drawing purpose.";
const wchar_t* const CoAnnotationShape::XMLDescriptionEllipsRectWidth =
    L"Shape annotation's ellipsRectWidth attribute, it gives the width of rect enclosing the shape. Used for the "
    L"drawing purpose.";
const wchar_t* const CoAnnotationShape::XMLDescriptionEllipsRectHeight =
    L"Shape annotation's ellipsRectHeight attribute, it gives the height of rect enclosing the shape. Used for "
    L"the drawing purpose.";
const wchar_t* const CoAnnotationShape::XMLDescriptionAngleLimitFrom =
    L"Shape annotation's angleLimitFrom attribute, it is used to draw the ARC.";
const wchar_t* const CoAnnotationShape::XMLDescriptionAngleLimitTo =
    L"Shape annotation's angleLimitTo attribute, it is used to draw the ARC.";
const wchar_t* const CoAnnotationShape::XMLDescriptionD =
    L"Shape annotation's d attribute, gives all the points used in the shape annotation.";

namespace {

// Stands for "no fill colour". ColorRefOf leaves the top byte zero, so no real colour can equal
// this value or kColourNotSet.
const COLORREF kNoColour = 0xFFFFFFFF;
// Marks a line colour that has not been given; LoadFromXML tests for it and then borrows the fill
// colour.
const COLORREF kColourNotSet = 0xFFFFFFFE;

// Fill ids read from files above this are renumbered: the saved-fill counter
// is raised to every id read, and must keep room to count on.
const unsigned long kLargestStoredFillId = 0x7FFF0000UL;

// Packs red into the lowest byte, as COLORREF requires, and drops alpha: R 0x12, G 0x34, B 0x56
// gives 0x00563412.
COLORREF ColorRefOf(const Color& colour)
{
    return COLORREF(colour.GetR()) | (COLORREF(colour.GetG()) << 8) | (COLORREF(colour.GetB()) << 16);
}

// The opposite direction to ColorRefOf. A COLORREF has no alpha of its own, so the caller has to
// supply it.
Color ArgbOf(COLORREF colour, BYTE alpha)
{
    return Color::FromCOLORREF(colour, alpha);
}

// Limits before narrowing, because a plain cast to BYTE would wrap: 300 becomes 255 here rather
// than 44, and -5 becomes 0.
BYTE ClampAlpha(LONG alpha)
{
    return BYTE(std::max<LONG>(0, std::min<LONG>(255, alpha)));
}

// Reads an optional flag, with absence or a failed read counting as false. SaveToXML relies on
// this by writing its flags only when they are set.
bool ReadFlag(TiXmlElement* element, const char* name, const wchar_t* description)
{
    bool value = false;
    // The failure branch returns a literal false, so the result does not depend on what the reader
    // may have left in value.
    if (FAILED(CXMLElementReader::GetBOOLAttributeFromNode(element, name, &value, description)))
        return false;
    return value;
}

// The scale keeps its present value when the attribute is missing or empty, so the constructor's
// default survives for files without it.
void ReadScaler(TiXmlElement* element, float& scale)
{
    CAtlStringA text;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "slscaler", text,
                                                              CoAnnotationShape::XMLDescriptionSLScaler)) &&
        !text.IsEmpty())
        scale = FiniteFloatFromText(text.GetString());
}

// Required float attributes, read in order; the first failure is returned.
HRESULT ReadFloats(TiXmlElement* element, std::initializer_list<std::pair<const char*, float*>> attributes)
{
    // Stops at the first failure, by which time earlier targets are already written. Callers pass
    // local variables so that a half-read set never reaches the members.
    for (const auto& attribute : attributes) {
        HRESULT hr = CXMLElementReader::GetFloatAttributeFromNode(element, attribute.first, attribute.second);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

// Starts as an unfilled polygon shape without outlines or pie. The full 0 to 360 angle limits stay
// in force for arcs whose file gives none.
CoAnnotationShape::CoAnnotationShape(ITempFileManager* manager)
    : CAnnotationLinebased(manager),
      m_bConstrainCreation(false),
      m_bPicFill(false),
      m_bConstrain(false),
      m_bShowVertex(false),
      m_bShowInteriorAngle(false),
      m_bShowVertexPoint(false),
      m_bShowSideLength(false),
      m_eShapeForm(SHAPEFORM_POLYGON),
      m_iShapeName(SHAPENAME_POLYGON),
      m_bCreating(false),
      m_iEditPolygon(0),
      m_iEditVertex(0),
      m_iStartAngle(0),
      m_iSweepAngle(0),
      m_iArcDragAngle(0),
      m_fAngleLimitFrom(0.0f),
      m_fAngleLimitTo(360.0f),
      m_bFlag116(false),
      m_bHatchFill(false),
      m_bSelectToggled(false),
      m_bCommitHatchToPicFill(false),
      m_pPie(nullptr),
      m_bShowCentre(false),
      m_bOpenOutline(false),
      m_eShapeHitType(0),
      m_fSideLengthScale(0.033333335f)
{
    // The type is what makes the fill empty; the opaque white beside it is the same placeholder
    // ReadFill stores when there is no fill.
    m_fill.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
    m_fill.m_SolidBrush.m_Color = Color(0xFFFFFFFF);
}

CoAnnotationShape::~CoAnnotationShape()
{
    // The array holds raw pointers owned by this object, so the outlines must be deleted
    // explicitly, as must the pie.
    DeletePolygons();
    delete m_pPie;
    m_pPie = nullptr;
    ClearCachedFillBrushes();
    m_vecSideLengthHighlights.clear();
}

// Gives the factory a captureless lambda that makes a new shape for ANNOTATION_SHAPE; the caller
// receives the raw pointer.
bool CoAnnotationShape::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(
        ANNOTATION_SHAPE, [](ITempFileManager* manager) -> IAnnotation4Base* { return new CoAnnotationShape(manager); });
}

ANNOTATION_TYPE CoAnnotationShape::GetAnnotationType()
{
    return ANNOTATION_SHAPE;
}

// ---------------------------------------------------------------------------
// Outlines

void CoAnnotationShape::DeletePolygons()
{
    // The outlines are deleted first and the array emptied afterwards, so that no freed pointer
    // remains in it and a second call does nothing.
    for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i)
        delete m_arrPolygons[i];
    m_arrPolygons.RemoveAll();
}

// Leaves exactly one outline. The points must not belong to an outline already held here, since
// those are freed before points is read. m_bounds is not updated, so callers follow up with
// RecalculateBounds.
void CoAnnotationShape::ReplacePolygons(const CAtlArray<PointF>& points)
{
    DeletePolygons();
    m_arrPolygons.Add(new CMyPolygon(points));
}

void CoAnnotationShape::RecalculateBounds()
{
    // Must run after any change to the outlines, because GetUnrotatedPolygonPoint scales against
    // these bounds. Emptying them first lets them shrink as well as grow.
    m_bounds.Empty();
    for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i)
        m_bounds.AddPoints(m_arrPolygons[i]->m_points);
}

// True for a single outline only; a path with two or more M sections has the polygon form but does
// not pass this test.
bool CoAnnotationShape::IsAPolygon() const
{
    return m_eShapeForm == SHAPEFORM_POLYGON && m_arrPolygons.GetCount() == 1;
}

// Maps a stored point from m_bounds into m_boundingRect. Both indexes must be valid, as they are
// not checked here.
PointF CoAnnotationShape::GetUnrotatedPolygonPoint(int polygon, int vertex) const
{
    const PointF& p = m_arrPolygons[size_t(polygon)]->m_points[size_t(vertex)];
    const RectF& box = m_boundingRect;
    const float minX = m_bounds.GetMinX();
    const float minY = m_bounds.GetMinY();
    const float width = m_bounds.GetWidth();
    const float height = m_bounds.GetHeight();
    // Scales by the ratio of the two widths. With minX 10, width 20, box.X 100 and box.Width 40, a
    // point at 15 lands on 100 + 5 * 40 / 20 = 110. An outline of zero width, such as a vertical
    // line, is only shifted, which avoids dividing by zero.
    const float x = width != 0.0f ? box.X + (p.X - minX) * box.Width / width : p.X - minX + box.X;
    const float y = height != 0.0f ? box.Y + (p.Y - minY) * box.Height / height : p.Y - minY + box.Y;
    return PointF(x, y);
}

// stored selects the raw outline point; otherwise the point is first mapped into the current box.
// transform then adds mirroring and the shape's own transformation.
PointF CoAnnotationShape::GetPoint(int polygon, int vertex, bool transform, bool stored)
{
    PointF point = stored ? m_arrPolygons[size_t(polygon)]->m_points[size_t(vertex)]
                          : GetUnrotatedPolygonPoint(polygon, vertex);
    if (transform) {
        // Mirroring comes before the transformation around the centre. Swapping the two would in
        // general give another point, because a mirror and a rotation do not commute.
        MirrorPointIfNeeded(point);
        TransformAroundPoint(point, GetCenter());
    }
    return point;
}

// Appends the outlines found in the path text to m_arrPolygons, so the caller must clear the array
// beforehand. It understands the form WriteGeometryAttributes produces: blank-separated pairs
// whose first half carries a command letter.
void CoAnnotationShape::ParsePolyPolygon(CAtlStringA& d)
{
    CAtlStringA text = d;
    // The added blank ends the last token; without it the loop below would drop whatever follows
    // the final blank.
    text += " ";
    CAtlArray<CAtlStringA> tokens;
    int start = 0;
    int blank;
    while ((blank = text.Find(' ', start)) >= 0) {
        // Runs of blanks yield no empty tokens, which would otherwise shift the pairing of x and
        // y.
        if (blank > start)
            tokens.Add(text.Mid(start, blank - start));
        start = blank + 1;
    }

    CMyPolygon* current = nullptr;
    // Tokens are taken in pairs. "M1.00 2.00 L3.00 4.00 z" gives five tokens: two pairs make two
    // points, and the lone "z" is left over and ignored.
    for (size_t i = 0; i + 1 < tokens.GetCount(); i += 2) {
        const CAtlStringA& command = tokens[i];
        if (command.GetLength() == 0)
            break;
        // An M opens a new outline. Any other letter adds its point to the current one, so curve
        // commands would be read as straight corners.
        if (command[0] == 'M') {
            current = new CMyPolygon();
            m_arrPolygons.Add(current);
        } else if (current == nullptr) {
            // A point before the first M has no outline to join, so parsing ends there with
            // nothing added.
            break;
        }
        // Skips the command letter, which is joined to the x value without a blank.
        const float x = FiniteFloatFromText(command.GetString() + 1);
        const float y = FiniteFloatFromText(tokens[i + 1].GetString());
        current->m_points.Add(PointF(x, y));
    }
    // Repeated points are removed before the shape tests below, so these see distinct neighbouring
    // points.
    for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i)
        m_arrPolygons[i]->RemoveDuplicates();
    for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i)
        CheckAndSetClockwisePolygonPoints(&m_arrPolygons[i]->m_points);
}

// Brings an outline into a normal form in place. The tests exclude one another and run in this
// order: a tiny outline becomes a dot, a flat one is cut down to its end points, and only a real
// area has its direction checked.
void CoAnnotationShape::CheckAndSetClockwisePolygonPoints(CAtlArray<PointF>* points)
{
    if (points == nullptr || points->IsEmpty())
        return;
    if (COrvelGeometry::IsTinyPolygon(points, 0.1f)) {
        COrvelGeometry::ReplacePolygonWithDot(points);
    } else if (COrvelGeometry::IsPolygonInline(points)) {
        COrvelGeometry::ReplacePolygonWithEndPoints(points);
    } else if (!COrvelGeometry::IsPolygonClockwise(points)) {
        const size_t count = points->GetCount();
        // Reverses the direction by swapping from both ends: A B C D becomes D C B A. With an odd
        // count the middle point stays where it is.
        for (size_t i = 0; i < count / 2; ++i)
            std::swap((*points)[i], (*points)[count - 1 - i]);
    }
}

void CoAnnotationShape::put_RawPositionRotateCenterNotAdjusted(float left, float top, float right, float bottom,
                                                               bool follow)
{
    // The pie is fitted to the requested rectangle first, and the bounds it ends up with replace
    // that rectangle. This keeps the stored position in step with m_pPie.
    if ((m_eShapeForm == SHAPEFORM_ARC || m_eShapeForm == SHAPEFORM_PIE) && m_pPie != nullptr) {
        m_pPie->updatePieWithConstrain(RectF(left, top, right - left, bottom - top));
        const RectF& bounds = m_pPie->m_rcBounds;
        left = bounds.X;
        top = bounds.Y;
        right = bounds.X + bounds.Width;
        bottom = bounds.Y + bounds.Height;
    }
    // While a circle is being created or shows its centre, the requested rectangle is ignored and
    // the current one is passed on again. This test runs last, so it overrides the values set
    // above.
    if (m_iShapeName == SHAPENAME_CIRCLE && (m_bCreating || m_bShowCentre)) {
        left = m_boundingRect.X;
        top = m_boundingRect.Y;
        right = m_boundingRect.X + m_boundingRect.Width;
        bottom = m_boundingRect.Y + m_boundingRect.Height;
    }
    CAnnotationLinebased::put_RawPosition(left, top, right, bottom, follow);
    // The cached brushes are dropped once the new position is set, for a linear gradient only;
    // other brush types keep theirs when the shape moves or is resized.
    if (m_fill.m_eBrushType == SDBrushTypeLinearGradient)
        ClearCachedFillBrushes();
}

// ---------------------------------------------------------------------------
// Fill colours

COLORREF CoAnnotationShape::SolidColorRef() const
{
    return ColorRefOf(m_fill.m_SolidBrush.m_Color);
}

// Reduces the fill to one COLORREF. kNoColour is returned for every type other than solid, and for
// opaque white while m_alpha is 0.
COLORREF CoAnnotationShape::GetLegacyFillCOLORREF() const
{
    if (m_fill.m_eBrushType != SDBrushTypeSolidColor)
        return kNoColour;
    if (m_fill.m_SolidBrush.m_Color.GetValue() == 0xFFFFFFFF && m_alpha == 0)
        return kNoColour;
    return SolidColorRef();
}

// Always produces a colour, unlike GetLegacyFillCOLORREF. A gradient is represented by its first
// colour and a hatch by its foreground, while textures and transparent fills give white; the alpha
// comes from m_alpha, not from the brush.
Color CoAnnotationShape::GetLegacyFillColor() const
{
    Color source(0xFFFFFFFF);
    switch (int(m_fill.m_eBrushType)) {
    case SDBrushTypeSolidColor:
        source = m_fill.m_SolidBrush.m_Color;
        break;
    case SDBrushTypeLinearGradient:
        source = m_fill.m_LinearGradientBrush.m_Color1;
        break;
    case SDBrushTypeHatchFill:
        source = m_fill.m_HatchBrush.m_ForeColor;
        break;
    default:
        break;
    }
    return Color(ClampAlpha(m_alpha), source.GetR(), source.GetG(), source.GetB());
}

// Changes the solid colour but leaves the brush type alone.
void CoAnnotationShape::SetLegacyFillColor(const unsigned long& colorref)
{
    // Keeps the 24 colour bits, so kNoColour passed in here arrives as plain white, 0x00FFFFFF.
    const COLORREF rgb = COLORREF(colorref) & 0x00FFFFFF;
    // A changed colour needs a new id, since the id identifies the fill in the file. Storing the
    // same solid colour again keeps it.
    if (m_fill.m_eBrushType != SDBrushTypeSolidColor || rgb != SolidColorRef())
        m_fill.ResetID();
    m_fill.m_SolidBrush.m_Color = ArgbOf(rgb, ClampAlpha(m_alpha));
}

// Gradient, texture and hatch fills count whatever their colours are; a solid fill counts unless
// its legacy colour is kNoColour, and a transparent one never does.
bool CoAnnotationShape::HasFill() const
{
    const int kind = m_fill.m_eBrushType;
    return GetLegacyFillCOLORREF() != kNoColour || (kind != SDBrushTypeSolidColor &&
                                                    kind != SDBrushConfigure::BrushTypeTransparent);
}

// Drops both the normal and the flipped brush, since both derive from the same fill and must not
// outlive a change to it.
void CoAnnotationShape::ClearCachedFillBrushes()
{
    m_spFillBrush.reset();
    m_spFlipFillBrush.reset();
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationShape::GetProperty(CAnnProp* property)
{
    // Fills in the caller's record according to its property id. Ids not listed go to the base
    // class, and a record of the wrong type yields E_INVALIDARG without being written.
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
    case PROPID_FILLCOLOR: {
        const int kind = m_fill.m_eBrushType;
        // Gradients, hatches and textures have no single colour to report. A transparent fill does
        // answer, with kNoColour.
        if (kind != SDBrushTypeSolidColor && kind != SDBrushConfigure::BrushTypeTransparent)
            return E_NOTIMPL;
        const COLORREF colour = GetLegacyFillCOLORREF();
        // Either a colour record or a long record is accepted; in a long, kNoColour appears as -1.
        if (CColorProp* record = PropAs<CColorProp>(property)) {
            record->m_value = colour;
            return S_OK;
        }
        return number(LONG(colour));
    }
    case PROPID_TRANSPARENCY:
        // Reading this property also changes the object: the fill's alpha is copied to m_alpha
        // before the base class answers.
        m_alpha = m_fill.m_Alpha;
        return CAnnotationLinebased::GetProperty(property);
    // These line ends are refused here rather than passed to the base class.
    case PROPID_LINESTARTTYPE:
    case PROPID_LINEENDTYPE:
        return E_NOTIMPL;
    case PROPID_SHAPE_PICFILL:
        return flag(m_bPicFill);
    case PROPID_SHAPE_FORM:
        return number(m_eShapeForm);
    case PROPID_SHAPE_SELECTTOGGLED:
        return flag(m_bSelectToggled);
    // These ids act as commands in StoreProperty and have no value to read back.
    case PROPID_SHAPE_HATCHON:
    case PROPID_SHAPE_HATCHFROMPICFILL:
    case PROPID_SHAPE_HATCHIFFILLCOLOR:
    case PROPID_SHAPE_HATCHFROMSELECTTOGGLED:
    case PROPID_SHAPE_COMMITHATCH:
    case PROPID_SHAPE_TOOLFLAG:
    case PROPID_SHAPE_BRUSHTYPE:
        return E_NOTIMPL;
    case PROPID_SHAPE_BRUSH: {
        CBrushProperties* record = PropAs<CBrushProperties>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        // Hands out the complete fill including its id, which lets StoreProperty recognise the
        // fill if it is later put back.
        record->m_value = m_fill;
        return S_OK;
    }
    case PROPID_SHAPE_TEXTUREPATH: {
        if (m_fill.m_eBrushType != SDBrushTypeTextureFill)
            return E_NOTIMPL;
        CStringProp* record = PropAs<CStringProp>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        record->m_value = m_fill.m_TextureBrush.GetPathToTempFile().GetFilePathString();
        return S_OK;
    }
    case PROPID_SHAPE_SWEEPANGLE: {
        CFloatProp* record = PropAs<CFloatProp>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        // The member is an integer, so a fractional sweep read from a file is not visible here;
        // the pie itself keeps the fraction.
        record->m_value = float(m_iSweepAngle);
        return S_OK;
    }
    case PROPID_SHAPE_SHOWCENTRE:
        return flag(m_bShowCentre);
    case PROPID_SHAPE_CONSTRAIN:
        return flag(m_bConstrain);
    case PROPID_SHAPE_OPENOUTLINE:
        return flag(m_bOpenOutline);
    case PROPID_SHAPE_DIVISIONLABEL: {
        CStringProp* record = PropAs<CStringProp>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        record->m_value = m_strShapeDivisionLabel;
        return S_OK;
    }
    case PROPID_SHAPE_NAME:
        return number(m_iShapeName);
    case PROPID_SHAPE_SIDELENGTHLABEL:
        return GetSideLengthLabel(property);
    default:
        return CAnnotationLinebased::GetProperty(property);
    }
}

// Counterpart of GetProperty. Cases that affect the fill end by dropping the cached brushes, so a
// new fill case has to do the same.
HRESULT CoAnnotationShape::StoreProperty(const CAnnProp& property)
{
    // On a record of the wrong type the field keeps its old value.
    auto storeFlag = [&](bool& field) -> HRESULT {
        const CBoolProp* record = PropAs<CBoolProp>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        field = record->m_value;
        return S_OK;
    };
    // Accepts a long or a colour record, matching what GetProperty can fill for the fill colour.
    // The value is untouched when false is returned.
    auto longValue = [&](LONG& value) -> bool {
        if (const CLongProp* record = PropAs<CLongProp>(property)) {
            value = record->m_value;
            return true;
        }
        if (const CColorProp* record = PropAs<CColorProp>(property)) {
            value = LONG(record->m_value);
            return true;
        }
        return false;
    };

    switch (property.m_propertyID) {
    case PROPID_FILLCOLOR: {
        LONG colour = 0;
        if (!longValue(colour))
            return E_INVALIDARG;
        SetLegacyFillColor(ULONG(colour));
        ClearCachedFillBrushes();
        return S_OK;
    }
    case PROPID_TRANSPARENCY: {
        // The base class goes first because m_alpha, read on the next line, must already hold the
        // new value. The fill's copy is clamped, so 300 is kept there as 255.
        HRESULT hr = CAnnotationLinebased::StoreProperty(property);
        m_fill.m_Alpha = ClampAlpha(m_alpha);
        ClearCachedFillBrushes();
        return hr;
    }
    case PROPID_SHAPE_PICFILL: {
        HRESULT hr = storeFlag(m_bPicFill);
        ClearCachedFillBrushes();
        return hr;
    }
    // These follow from the geometry or from the brush as a whole, so they can be read but not set
    // one by one.
    case PROPID_SHAPE_FORM:
    case PROPID_SHAPE_TEXTUREPATH:
    case PROPID_SHAPE_SWEEPANGLE:
    case PROPID_SHAPE_NAME:
        return E_NOTIMPL;
    case PROPID_SHAPE_SELECTTOGGLED:
        return storeFlag(m_bSelectToggled);
    // The id alone is the command; the record's value is not looked at. The same holds for the
    // other hatch cases that copy a member.
    case PROPID_SHAPE_HATCHON:
        m_bHatchFill = true;
        ClearCachedFillBrushes();
        return S_OK;
    case PROPID_SHAPE_HATCHFROMPICFILL:
        m_bHatchFill = m_bPicFill;
        ClearCachedFillBrushes();
        return S_OK;
    case PROPID_SHAPE_HATCHIFFILLCOLOR: {
        LONG colour = 0;
        if (!longValue(colour))
            return E_INVALIDARG;
        // Turns hatching on if the given colour is the current fill colour and off otherwise. With
        // a gradient fill the current colour is kNoColour, so only that value matches.
        m_bHatchFill = COLORREF(colour) == GetLegacyFillCOLORREF();
        ClearCachedFillBrushes();
        return S_OK;
    }
    case PROPID_SHAPE_HATCHFROMSELECTTOGGLED:
        m_bHatchFill = m_bSelectToggled;
        ClearCachedFillBrushes();
        return S_OK;
    case PROPID_SHAPE_COMMITHATCH:
        // Nothing is copied yet. SaveToXML carries out the copy from m_bHatchFill to m_bPicFill,
        // so later hatch changes before the save still count.
        m_bCommitHatchToPicFill = true;
        return S_OK;
    case PROPID_SHAPE_BRUSH: {
        const CBrushProperties* record = PropAs<CBrushProperties>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        bool same = false;
        // There are three outcomes. If the call returns false, the new fill is taken with its own
        // id; if it returns true but same is false, the settings are taken and the id is renewed;
        // if both are true, the current fill stays.
        if (!m_fill.IsSameSettingWithID(record->m_value, same)) {
            m_fill = record->m_value;
        } else if (!same) {
            // Two different fills never share an id.
            m_fill = record->m_value;
            m_fill.ResetID();
        }
        // The incoming fill brings its own alpha, so the shape's value is put back to keep the
        // fill in line with m_alpha.
        m_fill.m_Alpha = ClampAlpha(m_alpha);
        ClearCachedFillBrushes();
        return S_OK;
    }
    case PROPID_SHAPE_TOOLFLAG: {
        LONG value = 0;
        if (!longValue(value))
            return E_INVALIDARG;
        // Only the value 1 sets the flag; any other number clears it.
        m_bFlag116 = value == 1;
        return S_OK;
    }
    case PROPID_SHAPE_SHOWCENTRE:
        return storeFlag(m_bShowCentre);
    case PROPID_SHAPE_CONSTRAIN:
        return storeFlag(m_bConstrain);
    case PROPID_SHAPE_OPENOUTLINE:
        return storeFlag(m_bOpenOutline);
    case PROPID_SHAPE_DIVISIONLABEL: {
        const CStringProp* record = PropAs<CStringProp>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        m_strShapeDivisionLabel = record->m_value;
        return S_OK;
    }
    case PROPID_SHAPE_SIDELENGTHLABEL:
        return PutSideLengthLabel(property);
    case PROPID_SHAPE_BRUSHTYPE: {
        LONG kind = 0;
        if (!longValue(kind))
            return E_INVALIDARG;
        // Only the type changes here; the colours and id remain what m_fill already held. An
        // unchanged type keeps the cached brushes.
        if (kind != m_fill.m_eBrushType) {
            m_fill.m_eBrushType = static_cast<eSDBrushType>(kind);
            ClearCachedFillBrushes();
        }
        return S_OK;
    }
    default:
        return CAnnotationLinebased::StoreProperty(property);
    }
}

// ---------------------------------------------------------------------------
// Writing

void CoAnnotationShape::WriteGeometryAttributes(IORVELXMLWriter* writer)
{
    // Writes the attributes the read methods need to rebuild this form, so names and number
    // formats must stay in step with ReadGeometry.
    const RectF& box = m_boundingRect;
    switch (m_eShapeForm) {
    case SHAPEFORM_ELLIPSE:
        // Stores centre and radii: a box at 10, 20 sized 40 by 30 gives cx 30, cy 35, rx 20, ry
        // 15. ReadEllipseElement reverses this.
        writer->WriteFloatAttribute("cx", box.X + box.Width * 0.5f);
        writer->WriteFloatAttribute("cy", box.Y + box.Height * 0.5f);
        writer->WriteFloatAttribute("rx", box.Width * 0.5f);
        writer->WriteFloatAttribute("ry", box.Height * 0.5f);
        break;
    case SHAPEFORM_POLYGON: {
        writer->WriteTextAttribute("fill-rule", "evenodd");
        CAtlStringA scaler;
        scaler.Format("%lf", double(m_fSideLengthScale));
        writer->WriteTextAttribute("slscaler", scaler.GetString());
        CAtlStringA d;
        for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i) {
            for (size_t j = 0; j < m_arrPolygons[i]->m_points.GetCount(); ++j) {
                // Writes points already mapped into the current box, so moves and resizes reach
                // the file without a separate box. Mirroring and rotation are left out of these
                // coordinates.
                const PointF p = GetUnrotatedPolygonPoint(int(i), int(j));
                // The blanks between numbers and after each pair are what ParsePolyPolygon splits
                // on. Rounding to two decimals means a reload can differ slightly from the points
                // in memory.
                d.AppendFormat("%s%.2f %.2f ", j == 0 ? "M" : "L", double(p.X), double(p.Y));
            }
        }
        // One closing letter ends the whole text, even with several outlines; being a single
        // token, it does not disturb the pairing on reading.
        d += "z";
        writer->WriteTextAttribute("d", d.GetString());
        break;
    }
    case SHAPEFORM_ARC:
        // Without a pie there is no geometry to write, and the element is left without these
        // attributes.
        if (m_pPie == nullptr)
            break;
        writer->WriteFloatAttribute("pointx", box.X);
        writer->WriteFloatAttribute("pointy", box.Y);
        writer->WriteFloatAttribute("width", box.Width);
        writer->WriteFloatAttribute("height", box.Height);
        // ReadGeometry rebuilds the arc from this ellipse and the two angles; it does not read the
        // four box attributes above.
        writer->WriteFloatAttribute("ellipsRectX", m_pPie->m_rcEllipse.X);
        writer->WriteFloatAttribute("ellipsRectY", m_pPie->m_rcEllipse.Y);
        writer->WriteFloatAttribute("ellipsRectWidth", m_pPie->m_rcEllipse.Width);
        writer->WriteFloatAttribute("ellipsRectHeight", m_pPie->m_rcEllipse.Height);
        writer->WriteFloatAttribute("start-angle", float(m_iStartAngle));
        writer->WriteFloatAttribute("sweep-angle", float(m_iSweepAngle));
        writer->WriteFloatAttribute("angleLimitFrom", m_fAngleLimitFrom);
        writer->WriteFloatAttribute("angleLimitTo", m_fAngleLimitTo);
        break;
    case SHAPEFORM_PIE: {
        if (m_pPie == nullptr)
            break;
        const CPie& pie = *m_pPie;
        CAtlStringA d;
        // The text is an SVG path: from the centre to the start point, along the arc, then closed.
        // A sweep of 90 gives the flags "0,1", and one of 200 gives "1,1".
        d.Format("M%f,%f L%f,%f A%f,%f %d %d,%d %f,%f z", double(pie.m_ptCenter.X), double(pie.m_ptCenter.Y),
                 double(pie.m_ptStart.X), double(pie.m_ptStart.Y), double(pie.m_rcEllipse.Width / 2.0f),
                 double(pie.m_rcEllipse.Height / 2.0f), 0, pie.m_fSweepAngle >= 180.0f ? 1 : 0,
                 pie.m_fSweepAngle >= 0.0f ? 1 : 0, double(pie.m_ptEnd.X), double(pie.m_ptEnd.Y));
        writer->WriteTextAttribute("d", d.GetString());
        // On loading, the pie is rebuilt from these attributes and not from the path text. The
        // angle names are spelled differently from the arc's, and ReadGeometry expects exactly
        // that.
        writer->WriteFloatAttribute("ellipsRectX", pie.m_rcEllipse.X);
        writer->WriteFloatAttribute("ellipsRectY", pie.m_rcEllipse.Y);
        writer->WriteFloatAttribute("ellipsRectWidth", pie.m_rcEllipse.Width);
        writer->WriteFloatAttribute("ellipsRectHeight", pie.m_rcEllipse.Height);
        writer->WriteFloatAttribute("startAngle", pie.m_fStartAngle);
        writer->WriteFloatAttribute("sweepAngle", pie.m_fSweepAngle);
        break;
    }
    default:
        break;
    }
}

// Simple fills are written inline with their id, while the others only refer by alias to a
// definition that SaveToXML writes beforehand. ReadFill tries the two forms in the same order.
void CoAnnotationShape::WriteFillAttributes(IORVELXMLWriter* writer)
{
    const int kind = m_fill.m_eBrushType;
    if (kind == SDBrushTypeSolidColor || kind == SDBrushConfigure::BrushTypeTransparent) {
        // A transparent fill also comes out as kNoColour and is therefore written as "none".
        const COLORREF colour = GetLegacyFillCOLORREF();
        if (colour == kNoColour)
            writer->WriteTextAttribute("fill", "none");
        else
            writer->WriteColorAttribute("fill", colour);
        CAtlStringA id;
        id.Format("%u", unsigned(m_fill.m_nID));
        writer->WriteTextAttribute("st_id", id.GetString());
    } else {
        CAtlStringA style;
        style.Format("fill:url(#%s)", MakeUTF8StringFromUnicodeString(m_fill.GetAlias()).GetString());
        writer->WriteTextAttribute("style", style.GetString());
    }
}

// Writes the brush definition if needed, then the optional link tag, and inside it the shape
// element. Legacy modes are handed over completely before anything is written here.
HRESULT CoAnnotationShape::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);

    const int kind = m_fill.m_eBrushType;
    // Shapes that share a fill id share one definition: the first one saved writes it and records
    // the id, and later ones skip it. It is written ahead of the link and shape tags so that it is
    // not nested inside them.
    if ((kind == SDBrushTypeTextureFill || kind == SDBrushTypeLinearGradient || kind == SDBrushTypeHatchFill) &&
        !SDBrushHelper::IsBrushSaved(m_fill.m_nID)) {
        m_fill.GenerateSVG(writer);
        SDBrushHelper::AddSavedBrush(m_fill.m_nID);
    }
    WriteStartLinkTagIfNeeded(mode, writer, page);
    // Has to happen before the PicFill attribute is written below, or the file would still get the
    // old value.
    if (m_bCommitHatchToPicFill)
        m_bPicFill = m_bHatchFill;

    // The names must match those ReadGeometry tests. Polygons and pies both become "path" and are
    // told apart on loading by the shapename attribute.
    const char* element = m_eShapeForm == SHAPEFORM_ELLIPSE ? "ellipse" : m_eShapeForm == SHAPEFORM_ARC ? "arc" : "path";
    writer->startElement(element);
    WriteGeometryAttributes(writer);
    if (m_bConstrain)
        writer->WriteTextAttribute("constrain", "1");
    if (m_bShowInteriorAngle)
        writer->WriteTextAttribute("showInteriorAngle", "1");
    if (m_bShowVertexPoint)
        writer->WriteTextAttribute("showVertexPoint", "1");
    if (m_bShowSideLength)
        writer->WriteTextAttribute("showSideLength", "1");
    if (m_bShowVertex)
        writer->WriteTextAttribute("showVertex", "1");
    writer->WriteLongAttribute("shapename", m_iShapeName);
    if (m_bPicFill)
        writer->WriteTextAttribute("PicFill", "1");
    WriteFillAttributes(writer);
    if (!m_strShapeDivisionLabel.IsEmpty())
        writer->WriteTextAttributeW("shapeDivisionLabel", m_strShapeDivisionLabel.GetString());
    // The base class adds its attributes while the element is still open, so this must stay ahead
    // of endElement.
    CAnnotationLinebased::AddAttributes(mode, writer);
    writer->endElement(element);
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Reading

HRESULT CoAnnotationShape::ReadFill(TiXmlElement* element)
{
    // Takes the fill from the "fill" attribute if it can be read, otherwise from "style",
    // otherwise leaves the shape unfilled. Each branch also settles the fill's id, and the result
    // is S_OK throughout.
    DWORD colour = 0;
    if (SUCCEEDED(CXMLElementReader::GetColorAttributeFromNode(element, "fill", &colour, XMLDescriptionFillColor))) {
        m_fill.m_eBrushType = SDBrushTypeSolidColor;
        m_fill.m_SolidBrush.m_Color = ArgbOf(colour, 0xFF);
        // An explicit "no colour" turns the solid fill set just above into a transparent one and
        // resets the shape's alpha to opaque.
        if (colour == kNoColour) {
            m_fill.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
            m_fill.m_SolidBrush.m_Color = Color(0xFFFFFFFF);
            m_alpha = 255;
        }
        long id = 0;
        // A missing id, one below 1 or one above the limit is replaced by a fresh one. For
        // example, 0 and 0x7FFF0001 are both refused.
        if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "st_id", &id, XMLDescriptionSTID)) &&
            id >= 1 && (unsigned long)id <= kLargestStoredFillId) {
            m_fill.m_nID = int(id);
            // With the counter at 5, reading id 12 moves it to 12, so that ids handed out later do
            // not repeat one already used in the file. A smaller id leaves the counter alone.
            if (unsigned(SDBrushHelper::m_IDCounter) < unsigned(id))
                SDBrushHelper::m_IDCounter = int(id);
        } else {
            m_fill.m_nID = SDBrushHelper::GetNextAvailableID(false);
        }
        return S_OK;
    }

    CAtlString style;
    if (FAILED(CXMLElementReader::GetTextAttributeFromNodeW(element, "style", style, XMLDescriptionStyle))) {
        m_fill.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
        m_fill.m_SolidBrush.m_Color = Color(0xFFFFFFFF);
        m_fill.m_nID = SDBrushHelper::GetNextAvailableID(false);
        return S_OK;
    }
    const CAtlString id = SDBrushHelper::GetSVGFillStyleID(style);
    // A style that names no known brush falls back to solid white, unlike a missing style, which
    // gives a transparent fill.
    if (id.IsEmpty() || !SDBrushHelper::QueryBrush(id, m_fill)) {
        m_fill.m_eBrushType = SDBrushTypeSolidColor;
        m_fill.m_SolidBrush.m_Color = Color(0xFFFFFFFF);
        m_fill.m_nID = SDBrushHelper::GetNextAvailableID(false);
    }
    return S_OK;
}

// Turns a rectangle into an ordinary four-point outline. It is therefore saved as a "path" and
// comes back through ReadPathElement.
HRESULT CoAnnotationShape::ReadRectElement(TiXmlElement* element, RectF& box)
{
    m_eShapeForm = SHAPEFORM_POLYGON;
    float x = 0, y = 0, w = 0, h = 0;
    HRESULT hr = ReadFloats(element, {{"x", &x}, {"y", &y}, {"width", &w}, {"height", &h}});
    if (FAILED(hr))
        return hr;
    // Zero or negative sizes become 1, so the outline always has an area: a width of -4 is read as
    // 1, with x unchanged.
    if (w <= 0.0f)
        w = 1.0f;
    if (h <= 0.0f)
        h = 1.0f;
    CAtlArray<PointF> corners;
    // The corners follow the edge around the rectangle; adding them in another order could make
    // the sides cross.
    corners.Add(PointF(x, y));
    corners.Add(PointF(x + w, y));
    corners.Add(PointF(x + w, y + h));
    corners.Add(PointF(x, y + h));
    ReplacePolygons(corners);
    RecalculateBounds();
    box = RectF(x, y, w, h);
    return S_OK;
}

HRESULT CoAnnotationShape::ReadEllipseElement(TiXmlElement* element, RectF& box)
{
    m_eShapeForm = SHAPEFORM_ELLIPSE;
    float cx = 0, cy = 0, rx = 0, ry = 0;
    HRESULT hr = ReadFloats(element, {{"cx", &cx}, {"cy", &cy}, {"rx", &rx}, {"ry", &ry}});
    if (FAILED(hr))
        return hr;
    // Needs no outlines, as the box alone defines an ellipse. Centre 30, 35 with radii 20 and 15
    // gives a box at 10, 20 sized 40 by 30.
    box = RectF(cx - rx, cy - ry, 2.0f * rx, 2.0f * ry);
    return S_OK;
}

HRESULT CoAnnotationShape::ReadPolygonElement(TiXmlElement* element, RectF& box)
{
    m_eShapeForm = SHAPEFORM_POLYGON;
    CAtlArray<PointF> points;
    HRESULT hr = CXMLAnnotationHelper::GetPointsAttributeFromNode(element, points);
    if (FAILED(hr))
        return hr;
    // The points are read into a local array first, so a failed read leaves the existing outlines
    // in place.
    ReplacePolygons(points);
    if (!m_arrPolygons.IsEmpty()) {
        CheckAndSetClockwisePolygonPoints(&m_arrPolygons[0]->m_points);
        m_arrPolygons[0]->RemoveDuplicates();
    }
    RecalculateBounds();
    // With the box equal to the bounds, GetUnrotatedPolygonPoint initially returns the points as
    // they were read. This requires the bounds to be recalculated after the clean-up above.
    box = m_bounds.GetRectF();
    return S_OK;
}

HRESULT CoAnnotationShape::ReadPathElement(TiXmlElement* element, RectF& box)
{
    m_eShapeForm = SHAPEFORM_POLYGON;
    CAtlStringA d;
    if (FAILED(CXMLElementReader::GetTextAttributeFromNode(element, "d", d, XMLDescriptionD)))
        return E_INVALIDARG;
    // ParsePolyPolygon appends, so outlines from an earlier load must go first. The attribute has
    // been read by now, so a missing "d" does not cost the shape its old outlines.
    DeletePolygons();
    ParsePolyPolygon(d);
    // A text without any M section yields no outline, and the load fails rather than leaving an
    // empty polygon.
    if (m_arrPolygons.IsEmpty())
        return E_INVALIDARG;
    RecalculateBounds();
    box = m_bounds.GetRectF();
    return S_OK;
}

// Chooses the reader by element name and returns the position through box. done set to true means
// the position has been applied here and box is not filled. m_iShapeName must already be loaded,
// since it separates pies from other paths.
HRESULT CoAnnotationShape::ReadGeometry(TiXmlElement* element, const CAtlStringA& name, RectF& box, bool& done)
{
    done = false;
    if (name == "rect") {
        ReadScaler(element, m_fSideLengthScale);
        return ReadRectElement(element, box);
    }
    if (name == "ellipse")
        return ReadEllipseElement(element, box);
    if (name == "polygon") {
        ReadScaler(element, m_fSideLengthScale);
        return ReadPolygonElement(element, box);
    }
    if (name == "arc") {
        m_eShapeForm = SHAPEFORM_ARC;
        float start = 0, sweep = 0;
        RectF ellipse;
        HRESULT hr = ReadFloats(element, {{"start-angle", &start},
                                          {"sweep-angle", &sweep},
                                          {"ellipsRectX", &ellipse.X},
                                          {"ellipsRectY", &ellipse.Y},
                                          {"ellipsRectWidth", &ellipse.Width},
                                          {"ellipsRectHeight", &ellipse.Height}});
        if (FAILED(hr))
            return hr;
        float from = 0.0f, to = 360.0f;
        // The limits are optional; if one is absent or cannot be read, the member keeps its
        // current value.
        if (SUCCEEDED(CXMLElementReader::GetFloatAttributeFromNode(element, "angleLimitFrom", &from,
                                                                   XMLDescriptionAngleLimitFrom)))
            m_fAngleLimitFrom = from;
        if (SUCCEEDED(CXMLElementReader::GetFloatAttributeFromNode(element, "angleLimitTo", &to,
                                                                   XMLDescriptionAngleLimitTo)))
            m_fAngleLimitTo = to;
        // The old pie is released only after all required numbers were read, so a failed read does
        // not leave the arc without one.
        delete m_pPie;
        m_pPie = new CPie(ellipse, start, sweep);
        // Angles come from the file: any float, however far out of range.
        m_iStartAngle = CMathUtilities::Truncate(start);
        m_iSweepAngle = CMathUtilities::Truncate(sweep);
        const RectF& bounds = m_pPie->m_rcBounds;
        // Calls the base class directly, since put_RawPositionRotateCenterNotAdjusted would first
        // refit the pie that was just built from the file.
        CAnnotationLinebased::put_RawPosition(bounds.X, bounds.Y, bounds.X + bounds.Width, bounds.Y + bounds.Height,
                                              true);
        done = true;
        return S_OK;
    }
    // This test must come before the general "path" case, which would otherwise read the pie's
    // text as a polygon.
    if (name == "path" && m_iShapeName == SHAPENAME_PIE) {
        m_eShapeForm = SHAPEFORM_PIE;
        float start = 0, sweep = 0;
        RectF ellipse;
        HRESULT hr = ReadFloats(element, {{"ellipsRectX", &ellipse.X},
                                          {"ellipsRectY", &ellipse.Y},
                                          {"ellipsRectWidth", &ellipse.Width},
                                          {"ellipsRectHeight", &ellipse.Height},
                                          {"startAngle", &start},
                                          {"sweepAngle", &sweep}});
        if (FAILED(hr))
            return hr;
        delete m_pPie;
        m_pPie = new CPie(ellipse, start, sweep);
        // Unlike the arc, the pie returns its bounds in box and lets LoadFromXML apply the
        // position.
        box = m_pPie->m_rcBounds;
        return S_OK;
    }
    if (name == "path") {
        ReadScaler(element, m_fSideLengthScale);
        return ReadPathElement(element, box);
    }
    // No other element describes a shape; loading one would leave an
    // outline form without outlines.
    return E_INVALIDARG;
}

// The order matters: the base class first, then the fill, which may change m_alpha, then the shape
// name, then the geometry that depends on that name. When a later step fails, members already read
// keep their new values.
HRESULT CoAnnotationShape::LoadFromXML(TiXmlElement* element)
{
    CAnnotationLinebased::LoadFromXML(element);

    CAtlStringA name;
    HRESULT hr = CXMLElementReader::GetNodeName(element, name);
    if (FAILED(hr))
        return hr;

    ReadFill(element);

    m_bPicFill = ReadFlag(element, "PicFill", XMLDescriptionPicFill);
    // A shape without a line colour takes its fill colour and a zero stroke width. This needs
    // ReadFill to have run already.
    if (m_lineColor == kColourNotSet) {
        m_lineColor = GetLegacyFillCOLORREF();
        m_iStrokeWidth = 0;
    }

    m_bConstrain = ReadFlag(element, "constrain", XMLDescriptionConstrain);
    LONG shapeName = SHAPENAME_POLYGON;
    // The default is assigned again on failure, so a file without a name always gives a polygon,
    // whatever the reader did to the variable.
    if (FAILED(CXMLElementReader::GetLongAttributeFromNode(element, "shapename", &shapeName,
                                                           XMLDescriptionlShapeName)))
        shapeName = SHAPENAME_POLYGON;
    m_iShapeName = shapeName;
    CAtlString label;
    if (FAILED(CXMLAnnotationHelper::GetTextAttributeW(element, "shapeDivisionLabel", label)))
        label.Empty();
    // Assigned even when empty, so a label from an earlier load does not linger.
    m_strShapeDivisionLabel = label;
    m_bShowInteriorAngle = ReadFlag(element, "showInteriorAngle", XMLDescriptionShowInteriorAngle);
    m_bShowVertexPoint = ReadFlag(element, "showVertexPoint", XMLDescriptionShowVertexPoint);
    m_bShowSideLength = ReadFlag(element, "showSideLength", XMLDescriptionShowSideLength);
    m_bShowVertex = ReadFlag(element, "showVertex", XMLDescriptionShowVertex);

    RectF box;
    bool done = false;
    hr = ReadGeometry(element, name, box, done);
    // An arc ends here because its position is already set; an error is passed on to the caller.
    if (FAILED(hr) || done)
        return hr;

    put_RawPositionRotateCenterNotAdjusted(box.X, box.Y, box.X + box.Width, box.Y + box.Height, true);
    // Done last because both the base class load and ReadFill can affect m_alpha, and the fill
    // should carry the final value.
    m_fill.m_Alpha = ClampAlpha(m_alpha);
    // Any brush cached before the load belongs to the previous fill.
    ClearCachedFillBrushes();
    return S_OK;
}
