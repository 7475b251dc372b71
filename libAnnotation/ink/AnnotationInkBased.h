// The base of the freehand ink objects (pen, highlighter, creative and
// calligraphic pens): the stroke's points recorded from the pointer through
// a point filter chain, their mapping onto a moved or resized box, the pen
// width that scales with it, hit testing, the points in XML and ink data,
// and erasing parts of the stroke.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "InkPolyline.h"
#include "InkSegmentIndex.h"
#include "PenPointF.h"
#include "PointFilter.h"
#include "annotationlinebased.h"

class CAnnotationInkbased : public CAnnotationLinebased
{
public:
    static const wchar_t* const XMLDescriptionOriginalWidth;
    static const wchar_t* const XMLDescriptionPenWidthMultiplier;

    explicit CAnnotationInkbased(ITempFileManager* manager);
    ~CAnnotationInkbased() override;

    // Reads the point-averaging preference on the first call in the process.
    static void IsAvgPointTurnedOn();

    // IAnnotation4Base and CAnnotationBase slots
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT LoadFromISF(long* packets, int count, long colour, float width, long transparency) override;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    HRESULT GetAnnotationAsVectorList(bool transform, CAtlArray<tagPenPointF>& points, bool stored) override;
    HRESULT InitializeAnnotationFromVectorList(CAtlArray<PointF>& points) override;
    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                               float scale) override;
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags, float scale,
                              tagRECT* invalid) override;
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float scale) override;
    SizeF GetMinimumSize() const override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    void ValidateBoundingRect(RectF& rect) override;
    HITTEST HitTestBody(PointF point, float scale, unsigned long long mask) override;
    void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom) override;

    // Erasing: each shortens, cuts or removes segments under the eraser
    // (page coordinates) and reports the page area to repaint.
    HRESULT EraseCircle(tagPOINT centre, int radius, CRect* invalid) override;
    HRESULT ErasePolygon(const PointF* corners, CRect* invalid) override;
    HRESULT EraseRegion(SDRegion& region, CRect* invalid) override;
    // Ends an erasing gesture: the remaining pieces become new objects and
    // this object gets its points back. E_FAIL when erasing never touched it.
    HRESULT RestoreFromErasing(bool* restored, CAnnotationArray& pieces) override;

    // Slots of the ink kinds
    // Draws the growing end of a stroke being drawn; nothing here.
    virtual void IntermediateDraw(const SDGraphicsContextPtr& gc, float scale);
    // A new object of this kind and look showing the points: a piece of an
    // erased stroke.
    virtual CComPtr<IAnnotation4Base> CreateMatchingSegment(CAtlArray<PointF>& points, bool keepStart,
                                                            bool keepEnd) = 0;
    // Where the erasers can reach the stroke, for a page that hands an
    // eraser only the strokes near it. The stored box the erasers test
    // first, and every stored point, lie on the page within `radius` of
    // `centre`, however the stroke is turned or mirrored. A round eraser
    // meets a stretched stroke as an ellipse (its radius scales with the
    // box's width alone): one of radius r reaches r x `roundStretch` from
    // its centre. So the stroke is left untouched by a round eraser (p, r)
    // when |p - centre| > radius + r x roundStretch; by four corners whose
    // box has centre m and half diagonal h when |m - centre| > radius +
    // sqrt(2) x h; by a region whose box lies farther than radius + 1 from
    // centre. False when the stroke cannot say (no points or no size, or a
    // kind that erases otherwise).
    virtual bool GetEraseReach(PointF& centre, float& radius, float& roundStretch) const;

    // Points
    int GetNumberOfPoints() const;
    // The points its page file holds: while the eraser cuts the stroke, until
    // the gesture ends, the stroke as it was before.
    int GetNumberOfWrittenPoints() const;
    // True while the object holds a point at all.
    bool AreAllLineSegmentsDeleted() const;
    // Adds the point and, when it was added and there is a context, draws
    // the growing end. The two flags are not used.
    bool AddPoint(const SDGraphicsContextPtr& gc, PointF point, bool unused1, bool unused2, float scale);
    bool InternalReallyAddPoint(PointF point);
    // The point in stored coordinates (stored true) or on the page, mirrored
    // and rotated with the object when transform is true. Throws for an
    // index out of range.
    PointF GetPoint(int index, bool transform, bool stored);
    // A stored point in page units, untransformed.
    PointF PagePoint(const tagPenPointF& record) const;
    // A page point into stored coordinates, in place.
    void MoveToVirtualRect(PointF& point);
    float GetMinRatio() const;
    float GetAdjustedPenWidth() const;
    float GetPenInflation() const;

    // Point-level steps of erasing, in stored coordinates.
    void SaveOriginalStateBeforeErase();
    // Throws for a negative index.
    bool IsConnected(int index);
    void RemoveEntireSegment(int index);
    // The segment from the point now ends at p and a new piece starts at q.
    void SplitSegment(int index, PointF p, PointF q);
    // The piece that reached the point now ends at p.
    void ReplaceSegmentEnd(int index, PointF p);
    // The piece now starts at p instead of the point.
    void ReplaceSegmentStart(int index, PointF p);
    void AddEraserRedrawRect(int index, CRect* rect);
    // Removes points that no longer belong to any drawn segment.
    void PurgeEraserStrokes();
    // Tells the page of the points the eraser wrote in place since it was
    // last told; nothing when it wrote none.
    void TellErasedPoints();
    // One erase call: the page hears of the points it wrote as it ends.
    class CErasePass
    {
    public:
        explicit CErasePass(CAnnotationInkbased& ink) : m_ink(ink) {}
        ~CErasePass() { m_ink.TellErasedPoints(); }
        CErasePass(const CErasePass&) = delete;
        CErasePass& operator=(const CErasePass&) = delete;

    private:
        CAnnotationInkbased& m_ink;
    };

    // The stroke's width multiplier and, when the drawn width differs from
    // the stored one, the original width; then the stroke attributes.
    HRESULT AddAttributes(XSAVE mode, IORVELXMLWriter* writer);

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    // Whether the repaint area misses the object, so drawing can be skipped.
    bool IsOutsideDrawingArea(RectF area);

    // The context to draw the growing end into: none while a GPU render
    // context is active.
    static SDGraphicsContextPtr DrawingContextFor(const SDGraphicsContextPtr& gc);
    // Adds the last point of a stroke: what the smoothing filters still
    // hold when they are on, else the point itself.
    void AddFinalPoints(const SDGraphicsContextPtr& context, float x, float y, float scale);
    // Sets the virtual and bounding rectangles to the bounds of the points,
    // at least 1 wide and high, or all zero without points.
    void FitRectanglesToPoints();
    // A page point into the stored coordinates of the points.
    PointF PageToStored(PointF point);
    // The selection rectangle in whole numbers, grown by 1.
    CRect ErasedDotRect();

    // The animation position follows a new top-left corner when it is set.
    void FollowRecordedPosition();

    // Runs of points joined by drawn segments, on the page; mirrored and
    // rotated with the object when transform is true.
    void GetPieces(bool transform, std::vector<std::vector<PointF>>& pieces);
    // The same runs as polylines that read the stored points in place (not
    // mirrored or rotated), each as first point and count. While a stroke is
    // being drawn they carry its segment index, so that repainting the area
    // around a new point costs the same however long the stroke is.
    void GetPiecePolylines(std::vector<CInkPolyline>& pieces);
    // The box of a one-point stroke: the selection rectangle cut square.
    RectF GetDotBox();
    // Every point on the page as "x,y " with six decimals.
    CAtlStringA FormatPointsAttribute();
    // The points as the page holds them (GetNumberOfWrittenPoints).
    const CAtlArray<tagPenPointF>& WrittenPoints() const;
    // A one-point stroke in plain SVG export: a filled ellipse element.
    HRESULT WriteDotElement(XSAVE mode, IORVELXMLWriter* writer);
    // The object colour (0x00BBGGRR) as a drawing colour with that alpha.
    static Color InkColor(ULONG colour, LONG alpha);

    static int m_iAvgPoint;

    float m_fWidthMultiplier;
    boost::shared_ptr<CPointFilterChain> m_spFilterChain;
    CAtlArray<tagPenPointF> m_aPoints;
    CAtlArray<tagPenPointF> m_aOriginalPoints;
    RectF m_rcVirtual;
    bool m_bStartErased;
    bool m_bEndErased;
    bool m_bCreating;
    // The page was asked for the points being put in as a whole.
    bool m_bPointsAsked = false;
    // The eraser wrote the points in place since the page was last told.
    bool m_bPointsErased = false;
    // Boxes of the points of the stroke being drawn; appended to with each
    // point, used only while the stroke is drawn and it covers every point.
    CInkSegmentIndex m_segmentIndex;
};
