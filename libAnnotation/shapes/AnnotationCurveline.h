// The curve line (type 36): one half of an ellipse whose chord is horizontal
// or vertical, drawn by dragging from one end of the chord, edited by its two
// chord ends and its apex, and saved as an SVG path with one elliptical arc.
#pragma once

#include "annotationlinebased.h"

class CoAnnotationCurveline : public CAnnotationLinebased
{
public:
    static const unsigned NUM_OF_VERTICES = 3;
    static const wchar_t* const XMLDescriptionD;

    explicit CoAnnotationCurveline(ITempFileManager* manager);
    ~CoAnnotationCurveline() override;

    // Makes the object factory build this kind for type code 36.
    static bool RegisterWithFactory();

    using CAnnotationBase::DrawAnnotation;
    using CAnnotationBase::put_RawPosition;

    // Overrides, in slot order
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF invalid, bool thick, float zoom) override;
    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                               float zoom) override;
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags, float zoom,
                              tagRECT* invalid) override;
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float zoom) override;
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void OffsetBoundingRect(float dx, float dy) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    bool IsVertexDisplayEnabled() override;
    bool IsVertexDisplayAllowed() override;
    void MoveVertex(PointF point, bool finished) override;
    void ToggleVertexDisplay() override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    HITTEST HitTestBody(PointF point, float tolerance, unsigned long long flags) override;
    void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom) override;
    HITTEST HitTestAnnotationAgainstVertex(PointF point) override;

    // The two chord ends and the apex, clockwise, for the current angles.
    void SetupVertices();
    // The full ellipse from the bounding box, for the current angles.
    void UpdateEllipseRectFromBoundingRect();
    // The bounding box spanned by the three vertices.
    void RegenerateBoundingRect();
    // The ellipse and angles from the creation drag to (x, y).
    void CreateArcBasedOnContraint(float x, float y);
    void ConvertArcToSvgEllipticalArc(PointF& start, float& rx, float& ry, float& rotation, int& largeArc,
                                      int& sweep, PointF& end);
    void ConvertArcFromSvgEllipticalArc(PointF start, float rx, float ry, float rotation, int largeArc, int sweep,
                                        PointF end);
    void DisplayVertices(const SDGraphicsContextPtr& gc, float zoom);

    RectF GetEllipseRect() const { return m_rcEllipse; }
    float GetStartAngle() const { return m_fStartAngle; }
    float GetSweepAngle() const { return m_fSweepAngle; }
    unsigned GetSelectedVertex() const { return m_iSelectedVertex; }
    PointF GetVertex(unsigned i);

protected:
    // The pointer taken back into the unrotated, unmirrored frame.
    PointF ToObjectFrame(PointF point);
    // The stroke's reach beyond the centre line plus the selection margin.
    float SelectionInflation() const;

    unsigned m_iSelectedVertex;
    RectF m_rcEllipse;
    float m_fStartAngle;
    float m_fSweepAngle;
    CAtlArray<PointF> m_arrVertices;
    PointF m_ptCreateStart;
    PointF m_ptCreateCurrent;
    bool m_bConstrain;
    bool m_bShowVertex;
};
