// The shape object (type 3): every closed or open outline the shape, polygon
// and arc tools and shape recognition put on a page. One class holds four
// forms: an ellipse, one or more polygon outlines, an arc and a pie. It adds
// a fill, a numbered shape kind, geometry displays for teaching (vertices,
// interior angles, side lengths, vertex coordinates), vertex editing,
// division into fractions and the label of a divided part.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "PointBounds.h"
#include "ShapeGeometry.h"
#include "annotationlinebased.h"
#include "brushconfig.h"

class IAnnotation4Graph2D;
class SDBrush;
class SDPen;

// The shape kinds of the attribute "shapename". The object treats only the
// circle, polygon, arc, pie and regular polygon differently; the outline
// codes belong to the default tools and are kept as they are.
enum SHAPENAME : int32_t {
    SHAPENAME_CIRCLE = 0,
    SHAPENAME_HALFDISC = 1,
    SHAPENAME_ELLIPSE = 2,
    SHAPENAME_POLYGON = 3,
    SHAPENAME_ARC = 4,
    SHAPENAME_ROUNDEDRECTANGLE = 5,
    SHAPENAME_FREEOUTLINE = 6,
    SHAPENAME_OUTLINE = 7,
    SHAPENAME_PIE = 8,
    SHAPENAME_REGULARPOLYGON = 9
};

// The geometric forms of a shape and the element each is written as.
enum SHAPEFORM : int32_t {
    SHAPEFORM_ELLIPSE = 0, // "ellipse"
    SHAPEFORM_POLYGON = 1, // "path" with fill-rule evenodd
    SHAPEFORM_ARC = 2,     // "arc"
    SHAPEFORM_PIE = 3      // "path" with shapename 8
};

// Property codes of shapes.
enum : PROPERTYID {
    PROPID_SHAPE_PICFILL = 35,
    PROPID_SHAPE_FORM = 49,
    PROPID_SHAPE_SELECTTOGGLED = 52,
    PROPID_SHAPE_HATCHON = 53,
    PROPID_SHAPE_HATCHFROMPICFILL = 54,
    PROPID_SHAPE_HATCHIFFILLCOLOR = 55,
    PROPID_SHAPE_HATCHFROMSELECTTOGGLED = 56,
    PROPID_SHAPE_COMMITHATCH = 58,
    PROPID_SHAPE_BRUSH = 81,
    PROPID_SHAPE_TEXTUREPATH = 82,
    PROPID_SHAPE_TOOLFLAG = 116,
    PROPID_SHAPE_SWEEPANGLE = 140,
    PROPID_SHAPE_SHOWCENTRE = 144,
    PROPID_SHAPE_CONSTRAIN = 145,
    PROPID_SHAPE_OPENOUTLINE = 146,
    PROPID_SHAPE_DIVISIONLABEL = 147,
    PROPID_SHAPE_NAME = 148,
    PROPID_SHAPE_SIDELENGTHLABEL = 149,
    PROPID_SHAPE_BRUSHTYPE = 172
};

class CoAnnotationShape : public CAnnotationLinebased
{
public:
    static const float SHAPE_MITER_LIMIT;
    static const uint32_t ANNOTATION_HATCHCOLOR1;
    static const uint32_t ANNOTATION_HATCHCOLOR2;
    static const wchar_t* const SideLengthFont;
    static const wchar_t* const LabelFont;

    static const wchar_t* const XMLDescriptionFillColor;
    static const wchar_t* const XMLDescriptionSTID;
    static const wchar_t* const XMLDescriptionlShapeName;
    static const wchar_t* const XMLDescriptionShapeDivisionLabel;
    static const wchar_t* const XMLDescriptionCx;
    static const wchar_t* const XMLDescriptionCy;
    static const wchar_t* const XMLDescriptionRx;
    static const wchar_t* const XMLDescriptionRy;
    static const wchar_t* const XMLDescriptionStyle;
    static const wchar_t* const XMLDescriptionPicFill;
    static const wchar_t* const XMLDescriptionConstrain;
    static const wchar_t* const XMLDescriptionShowInteriorAngle;
    static const wchar_t* const XMLDescriptionShowVertexPoint;
    static const wchar_t* const XMLDescriptionShowSideLength;
    static const wchar_t* const XMLDescriptionShowVertex;
    static const wchar_t* const XMLDescriptionSLScaler;
    static const wchar_t* const XMLDescriptionX;
    static const wchar_t* const XMLDescriptionY;
    static const wchar_t* const XMLDescriptionWidth;
    static const wchar_t* const XMLDescriptionHeight;
    static const wchar_t* const XMLDescriptionStartAngle;
    static const wchar_t* const XMLDescriptionSweepAngle;
    static const wchar_t* const XMLDescriptionEllipsRectX;
    static const wchar_t* const XMLDescriptionEllipsRectY;
    static const wchar_t* const XMLDescriptionEllipsRectWidth;
    static const wchar_t* const XMLDescriptionEllipsRectHeight;
    static const wchar_t* const XMLDescriptionAngleLimitFrom;
    static const wchar_t* const XMLDescriptionAngleLimitTo;
    static const wchar_t* const XMLDescriptionD;

    explicit CoAnnotationShape(ITempFileManager* manager);
    ~CoAnnotationShape() override;

    // Makes the object factory build this kind for type code 3.
    static bool RegisterWithFactory();

    using CAnnotationBase::DrawAnnotation;
    using CAnnotationBase::put_RawPosition;

    // Overrides, in slot order
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    RectF get_RedrawRectF(bool exact) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool thick, float zoom) override;
    HRESULT GetAnnotationAsVectorList(bool transform, CAtlArray<tagPenPointF>& points, bool stored) override;
    HRESULT InitializeAnnotationFromVectorList(CAtlArray<PointF>& points) override;
    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned keyState,
                               float zoom) override;
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned keyState, float zoom,
                              tagRECT* invalid) override;
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float zoom) override;
    HRESULT DrawAnnotationRegionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask, bool a,
                                      bool b) override;
    SizeF GetMinimumSize() const override;
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance,
                           PointF* corner) override;
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void OffsetBoundingRect(float dx, float dy) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    bool IsVertexDisplayEnabled() override;
    bool IsSideLengthsDisplayEnabled() override;
    bool IsInterialAngleDisplayEnabled() override;
    bool IsVertexPointDisplayEnabled() override;
    bool IsVertexDisplayAllowed() override;
    void ToggleInteriorAngleDisplay() override;
    void ToggleSideLengthsDisplay() override;
    void ToggleVertexPointDisplay() override;
    void ToggleVertexDisplay() override;
    bool IsResizeAlwayConstrained() override;
    HITTEST ATSelectAnnotationIfHit(PointF point) override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    int GetShapeHitType() const override;
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long options) override;
    HITTEST HitTestRegion(PointF point, float zoom, unsigned long long options) override;
    void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom) override;
    HITTEST HitTestAnnotationAgainstVertex(PointF point) override;
    void MoveVertex(PointF point, bool finished) override;
    // Circles and rectangles (in the shape's own frame) can be divided.
    bool IsShapeDivisionAllowed() override;
    // Appends the n new parts; the shape itself is left for the caller.
    void DivideShape(unsigned n, CAtlArray<CComPtr<IAnnotation4Base>>& parts) override;

    // A circle into n pie pieces of equal angle.
    void DivideCircle(unsigned n, CAtlArray<CComPtr<IAnnotation4Base>>& parts);
    // A rectangle into n equal strips along its side from the first to the
    // third vertex.
    void DivideRetangle(unsigned n, CAtlArray<CComPtr<IAnnotation4Base>>& parts);

    // Interactive creation, one set per style: a drag of the box, a radius
    // around the centre for circles, a sweep around the ellipse for arcs.
    void OnCircleCreateButtonDown(float x, float y);
    HRESULT OnCircleCreateMouseMove(float x, float y, tagRECT* invalid);
    HRESULT OnCircleCreateButtonUp(float x, float y);
    void OnArcCreateButtonDown(float x, float y);
    HRESULT OnArcCreateMouseMove(float x, float y, tagRECT* invalid);
    HRESULT OnArcCreateButtonUp(float x, float y);
    // The second point of a drag, kept to the box's proportions under the
    // constraint.
    void CreateSecondPointBasedOnContraint(float x, float y);
    // A polygon placed click by click; true while it is still open.
    bool GenerateIrregularPolygonPath(CAtlArray<PointF>& points);

    // Fill colours in the forms the older code paths use.
    COLORREF GetLegacyFillCOLORREF() const;
    Color GetLegacyFillColor() const;
    void SetLegacyFillColor(const unsigned long& colorref);
    bool IsAPolygon() const;
    // The stored vertex mapped into the bounding box, unrotated and
    // unmirrored. Indexes out of range throw.
    PointF GetUnrotatedPolygonPoint(int polygon, int vertex) const;
    // The stored vertex, or the one mapped into the box; with transform,
    // mirrored and turned onto the page.
    PointF GetPoint(int polygon, int vertex, bool transform, bool stored);
    // Reads the writer's outline form ("M336.00 62.00 L408.00 62.00 ... z").
    void ParsePolyPolygon(CAtlStringA& d);
    // A tiny outline becomes a dot, a flat one its two ends, and the rest
    // runs clockwise on the screen.
    void CheckAndSetClockwisePolygonPoints(CAtlArray<PointF>* points);
    void PrepareBrush();
    void UpdateCachedFillBrushes();
    void ClearCachedFillBrushes();
    // The outline moved inwards by half the stroke width.
    void CalculateInnerPolygon(int polygon, CAtlArray<PointF>& result) const;
    // The fraction "1" over the denominator, on a part of a divided shape.
    void ShowShapeDivisionLabel(const SDGraphicsContextPtr& gc);
    // Sets the box without moving the rotation point.
    void put_RawPositionRotateCenterNotAdjusted(float left, float top, float right, float bottom, bool follow);

    // Geometry displays, drawn in the shape's unrotated frame into a context
    // that carries the rotation and mirroring.
    void DisplayVertices(const SDGraphicsContextPtr& gc, float zoom);
    void DisplayPolygonInteriorAngles(const SDGraphicsContextPtr& gc);
    // Only inside a graph.
    void DisplayVertexPoints(const SDGraphicsContextPtr& gc);
    void DisplayPolygonSideLengths(const SDGraphicsContextPtr& gc);
    // The polygon still being built: an open chain and a red start dot.
    void DisplayUnclosedPolygonPath(const SDGraphicsContextPtr& gc, SDPen& pen);
    // One label per side of a single outline; empty for other shapes.
    std::vector<SideLengthHighLight> CalculateSinglePolygonSideLengthHighlightRects(const SDGraphicsContextPtr& gc);
    HRESULT DrawRegion(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask, bool flag,
                       const SideLengthHighLight& label);
    CAtlString GetTextForSideLengthSide(const PointF& point);
    SideLengthHighLight GetSideLengthSideData(const PointF& point);
    // Labels the side at the point with the number and every other side in
    // proportion; false (nothing changed) for a number of 0 or less or a
    // scale out of range.
    bool RescaleSideLengths(double number, const PointF& point);

    // Read access for callers outside the object's own code.
    int GetShapeForm() const { return m_eShapeForm; }
    int GetShapeName() const { return m_iShapeName; }
    size_t GetPolygonCount() const { return m_arrPolygons.GetCount(); }
    const CAtlArray<PointF>& GetPolygonPoints(size_t polygon) const { return m_arrPolygons[polygon]->m_points; }
    const CPie* GetPie() const { return m_pPie; }
    const SDBrushConfigure& GetFill() const { return m_fill; }
    float GetSideLengthScale() const { return m_fSideLengthScale; }
    const CAtlString& GetDivisionLabel() const { return m_strShapeDivisionLabel; }
    int GetStartAngle() const { return m_iStartAngle; }
    int GetSweepAngle() const { return m_iSweepAngle; }
    bool HasCachedFillBrushes() const { return m_spFillBrush || m_spFlipFillBrush; }
    PointF GetCreateEnd() const { return m_ptCreateEnd; }
    bool IsCreating() const { return m_bCreating; }
    bool IsSelectToggled() const { return m_bSelectToggled; }
    int GetEditPolygon() const { return m_iEditPolygon; }
    int GetEditVertex() const { return m_iEditVertex; }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    // The outlines replaced by one made of the points (none when empty).
    void ReplacePolygons(const CAtlArray<PointF>& points);
    void DeletePolygons();
    void RecalculateBounds();
    // A fill or a texture, gradient or hatch: something inside the outline.
    bool HasFill() const;
    // The body tests of the ellipse (over the whole rectangle) and of the
    // first outline, the point in the unrotated frame: HITTEST_BODY, the
    // hollow when wanted, or 0 when the object's base test must decide.
    unsigned long long EllipseBodyHit(PointF point, bool hollowWanted) const;
    unsigned long long OutlineBodyHit(PointF point, bool hollowWanted) const;
    // The solid colour's red, green and blue as 0x00BBGGRR.
    COLORREF SolidColorRef() const;
    // The form-specific attributes of the element.
    void WriteGeometryAttributes(IORVELXMLWriter* writer);
    void WriteFillAttributes(IORVELXMLWriter* writer);
    HRESULT ReadFill(TiXmlElement* element);
    HRESULT ReadGeometry(TiXmlElement* element, const CAtlStringA& name, RectF& box, bool& done);
    // One element's geometry (its required attributes, the form and the
    // outline) and the rectangle it gives; the reader's failure, or
    // E_INVALIDARG for a path without outlines.
    HRESULT ReadRectElement(TiXmlElement* element, RectF& box);
    HRESULT ReadEllipseElement(TiXmlElement* element, RectF& box);
    HRESULT ReadPolygonElement(TiXmlElement* element, RectF& box);
    HRESULT ReadPathElement(TiXmlElement* element, RectF& box);
    // The fill brush of one drawing: the hatch highlight or the fill's own.
    SDBrush* MakeFillBrush(bool flip);
    SDBrush* MakeHatchBrush() const;
    HRESULT GetSideLengthLabel(CAnnProp* property);
    HRESULT PutSideLengthLabel(const CAnnProp& property);
    // The fill and the stroke and common attributes of a divided part, then
    // the part made from the element and turned into place about the centre.
    void WritePartFill(IORVELXMLWriter* writer);
    CComPtr<IAnnotation4Base> MakePart(const CAtlStringA& xml, PointF centre, float rotation, bool clearMirroring);
    // A page point taken into the shape's unrotated, unmirrored frame.
    PointF ToUnrotatedFrame(PointF point);
    // The parent's graph interface, empty outside a graph.
    CComPtr<IAnnotation4Graph2D> ParentGraph();
    // The angles at every vertex of an outline, in vertex order.
    std::vector<CMyAngle> AnglesOf(size_t polygon) const;
    // The sides of an outline, the closing side last.
    std::vector<CLine> SidesOf(size_t polygon) const;
    float SideLengthScaleForDisplay();

    PointF m_ptCreateStart;
    PointF m_ptCreateEnd;
    bool m_bConstrainCreation;
    bool m_bPicFill;
    bool m_bConstrain;
    bool m_bShowVertex;
    bool m_bShowInteriorAngle;
    bool m_bShowVertexPoint;
    bool m_bShowSideLength;
    int m_eShapeForm;
    int m_iShapeName;
    bool m_bCreating;
    CAtlArray<CMyPolygon*> m_arrPolygons;
    CPointBounds m_bounds;
    int m_iEditPolygon;
    int m_iEditVertex;
    int m_iStartAngle;
    int m_iSweepAngle;
    int m_iArcDragAngle;
    float m_fAngleLimitFrom;
    float m_fAngleLimitTo;
    bool m_bFlag116;
    bool m_bHatchFill;
    bool m_bSelectToggled;
    bool m_bCommitHatchToPicFill;
    CPie* m_pPie;
    bool m_bShowCentre;
    bool m_bOpenOutline;
    CAtlString m_strShapeDivisionLabel;
    unsigned m_eShapeHitType;
    std::vector<SideLengthHighLight> m_vecSideLengthHighlights;
    float m_fSideLengthScale;
    boost::shared_ptr<SDBrush> m_spFillBrush;
    boost::shared_ptr<SDBrush> m_spFlipFillBrush;
    SDBrushConfigure m_fill;
};
