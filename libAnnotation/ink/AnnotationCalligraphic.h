// The calligraphic pen: a freehand stroke drawn as with a broad, slanted
// nib, whose width follows the direction of travel. Finished strokes are
// thinned and smoothed; for display the stroke becomes filled outline paths
// of curve pieces, cached until the stroke changes.
#pragma once

#include <vector>

#include "AnnotationInkBased.h"
#include "IAnnotation4Calligraphic.h"

class SDGraphicsPath;

class CoAnnotationCalligraphic : public CAnnotationInkbased, public IAnnotation4Calligraphic
{
public:
    // One straight piece of the outline.
    struct InkSegment {
        PointF ptStart;
        PointF ptEnd;
        float fWidth;   // at the start of the piece, never below 0.3
        bool bJoined;   // the next piece continues this one
        float fDx;
        float fDy;
        float fLength;
    };

    explicit CoAnnotationCalligraphic(ITempFileManager* manager);
    ~CoAnnotationCalligraphic() override;

    // Makes the factory create calligraphic pens for their type code.
    static void Register();

    using CAnnotationInkbased::DrawAnnotation;
    using CAnnotationInkbased::get_RedrawRectF;
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT EraseCircle(tagPOINT centre, int radius, CRect* invalid) override;
    HRESULT EraseRegion(SDRegion& region, CRect* invalid) override;
    HRESULT ErasePolygon(const PointF* corners, CRect* invalid) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool thumbnail, float scale) override;
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags, float scale,
                              tagRECT* invalid) override;
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float scale) override;
    HRESULT RestoreFromErasing(bool* restored, CAnnotationArray& pieces) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    void IntermediateDraw(const SDGraphicsContextPtr& gc, float scale) override;
    CComPtr<IAnnotation4Base> CreateMatchingSegment(CAtlArray<PointF>& points, bool keepStart,
                                                    bool keepEnd) override;
    RectF QueryCalligRedrawRect() override;
    void ResetCalligRedrawRect() override;

    // Unites each rectangle that has an area into out.
    static void CombineRedrawRects(RectF a, RectF b, RectF* out);
    // The points' box on the page, grown by half the full nib width.
    RectF get_RedrawRectF();
    // The drawn width, at least 0.5.
    float GetAdjustedCalligraphicPenWidth() const;

    // The width of the segment from one point to the next; with limit, it
    // changes by at most 0.15 of the segment's length from the last one.
    void AdjustPenSize(float& width, const PointF& from, const PointF& to, bool limit);
    // The outline pieces of the gap from pts[1] to pts[2], its neighbours
    // pts[0] and pts[3] giving the tangents.
    void GenerateSegment(const PointF pts[4], std::vector<InkSegment>& out, float startWidth, float endWidth,
                         bool joined);
    void GenerateOptimizedPath(float scale);
    // Pulls every window of points onto its Bezier curve.
    void SmoothPoints(CAtlArray<tagPenPointF>& points);
    void CalcPascals();
    static int CalcCoefficient(int n, int k);
    void RenderFancy(const SDGraphicsContextPtr& gc, float scale);
    void RenderThumbnail(const SDGraphicsContextPtr& gc);

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    void InvalidateOutline() { m_bOutlineValid = false; }
    void DeletePaths();
    // R1 before an erase; the union of both when the erase touched the
    // stroke.
    void RecordErase(const RectF& before, const CRect& touched);

    float m_fLastWidth;
    std::vector<std::vector<int32_t>> m_vBinomials;
    RectF m_rcCalligRedraw;
    bool m_bOutlineValid;
    RectF m_rcOutlineSource;
    RectF m_rcOutlineBounds;
    float m_fOutlineScale;
    std::vector<SDGraphicsPath*> m_vOutlinePaths;
};
