// The gesture layer: carries out the gestures the detection layer sends
// down the chain. Page gestures zoom (with snapping) and pan the page and
// swipes change pages, with a zoom and a swipe indicator painted over the
// page; object gestures turn and resize objects, each gesture one undo step.
#pragma once

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "PageLayer.h"

// Declarations are enough here, as these types appear only behind pointers, references and smart
// pointers or as a declared return type. Code that calls IndicatorFont() needs the full CFontInfo.
class CFontInfo;
class FadeAnnotationItem;
class IDocumentUIState;
class IFoliosetDocument;

// Page gestures must come in order: a begin call, the scale or pan steps, then OnGestureEnd. Scale
// steps before a zoom has begun change nothing, and pan steps count from the rectangle the last
// pan began with.
class CGestureLayer : public CPageLayer
{
public:
    // Refers to the object by id and holds its rectangle by value, so an entry does not keep the
    // object alive.
    struct AnnotationScaleInfo {
        ANNOTATION_ID id;
        RectF rect;
    };
    struct AnnotationRotateInfo {
        ANNOTATION_ID id;
        float rotation;
        RectF rect;
    };

    // Placement of the zoom indicator against its anchor (see CreateZoomVisualIndicator).
    enum { kNoPlacement = 4 };

    // uiState and host are kept as plain pointers, not owned, and must outlive the layer. Either
    // may be null; gestures then do nothing.
    CGestureLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);
    ~CGestureLayer() override;

    void RefreshBackingStore(const Context& context, const tagRECT& rect) override;
    HRESULT OnSwipeGestureOverPoint(const Context& context, PointF point, float horizontal, float vertical) override;
    // zoomDelta is added to the running zoom, not multiplied: 0.1 takes 1.0 to 1.1. The centre is
    // in document coordinates.
    HRESULT OnScaleGestureOverPoint(const Context& context, PointF centre, float zoomDelta) override;
    HRESULT OnRotateGestureOverPoint(const Context& context, PointF point, float angle) override;
    // dx and dy are window distances since the previous step. The point itself is not used.
    HRESULT OnPanGestureOverPoint(const Context& context, tagPOINT point, float dx, float dy) override;
    HRESULT OnRotateGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF centre,
                                          PointF first, PointF second, float angleDelta, bool degrees) override;
    HRESULT OnScaleGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF centre,
                                         PointF first, PointF second, float scaleDelta) override;
    HRESULT OnGestureBegin(const Context& context, WhiteBoardGestureType type) override;
    // Takes the finger points in window coordinates and uses them only to place the zoom
    // indicator; the rest is left to OnGestureBegin.
    HRESULT OnGestureBeginWithPoints(const Context& context, WhiteBoardGestureType type, PointF centre,
                                     PointF first, PointF second) override;
    HRESULT OnGestureEnd(const Context& context, WhiteBoardGestureType type) override;
    HRESULT OnAnnotationGestureBegin(const Context& context, WhiteBoardGestureType type, IAnnotation4Base* object,
                                     PointF a, PointF b, PointF c) override;
    HRESULT OnAnnotationGestureEnd(const Context& context, WhiteBoardGestureType type, IAnnotation4Base* object,
                                   PointF centre, PointF b, PointF c, bool degrees) override;
    HRESULT OnSwipeGestureLeft(PointF first, PointF second) override;
    HRESULT OnSwipeGestureRight(PointF first, PointF second) override;

    // --- Page gestures -------------------------------------------------------------
    float GetSnapZoom(float zoom, bool& snappedToPageWidth, bool& snappedToEntirePage);
    // Moves rect in place and reports how far it had to be pushed back on each axis, 0 when
    // nothing stuck out.
    void GetNewVisibleDocumentRect(CRect& rect, int dx, int dy, int& correctionX, int& correctionY);
    void OnSwipeViewNextPage(PointF centre);
    void OnSwipeViewPreviousPage(PointF centre);
    void OnCurrentPageChanging(PAGE_ID oldPage, PAGE_ID newPage, bool dualPageChange);
    void OnCurrentPageChanged(PAGE_ID oldPage, PAGE_ID newPage);
    void CreateZoomVisualIndicator();
    // nextPage matters only on the first page, where false gives "First Page".
    void CreateSwipeVisualIndicator(PointF windowPoint, bool nextPage);
    void DrawVisualIndicator(const Context& context, CAtlString const& text, CFontInfo const& font, PointF position,
                             long transparency);
    // One tick of the page's ink-fading timer.
    void UpdateFadingInk(double seconds);
    // Stays true from the creation of a swipe indicator until a fading tick finds its transparency
    // at 0 or below.
    bool HasFadingIndicator() const { return static_cast<bool>(m_swipeIndicator); }
    PointF ConvertFromWindowToDocumentCoordinates(PointF point);
    PointF ConvertFromDocumentToWindowCoordinates(PointF point);

    // --- Object gestures -----------------------------------------------------------
    bool IsGestureRotatable(IAnnotation4Base* object);
    bool IsGestureScalable(IAnnotation4Base* object);
    void BeginRotateGesture(IAnnotation4Base* object);
    void BeginScaleGesture(IAnnotation4Base* object);
    void EndRotateGesture(IAnnotation4Base* object, PointF centre, bool degrees);
    void EndScaleGesture(IAnnotation4Base* object);
    bool CanApplyNewScaleOnAnnotation(IAnnotation4Base* object, float scaleDelta, RectF const& startRect);
    static float ConvertAngleFromRadToDegree(float radians);
    void InvalidateAnnotation(IAnnotation4Base* object);

    // For tests and the painting: what the layer shows now.
    bool IsZooming() const { return m_zooming; }
    float GetSnappedZoom() const { return m_snappedZoom; }
    // Differs from the snapped zoom during a snap: at 1.03 with a threshold of 0.05 this gives
    // 1.03 and GetSnappedZoom() 1.0.
    float GetGestureZoom() const { return m_gestureZoom; }
    bool HasZoomIndicator() const { return m_zoomIndicator != nullptr; }
    bool HasSwipeIndicator() const { return m_swipeIndicator != nullptr; }
    const CAtlString& GetZoomIndicatorText() const { return m_zoomIndicatorText; }
    const CAtlString& GetSwipeIndicatorText() const { return m_swipeIndicatorText; }
    int GetZoomIndicatorPlacement() const { return m_zoomIndicatorPlacement; }
    PointF GetZoomIndicatorAnchor() const { return m_zoomIndicatorAnchor; }
    bool IsZoomRatioSaved() const { return m_zoomRatioSaved; }
    CComPtr<IAnnotation4Base> GetZoomIndicatorObject() const { return m_zoomIndicator; }
    CComPtr<IAnnotation4Base> GetSwipeIndicatorObject() const;


private:
    // direction is L"left" or L"right" and is compared with the setting character by character.
    void SwipeTowards(const wchar_t* direction, PointF first, PointF second);
    void ShowSwipedPageNumberOnceBuilt();
    IDocumentUIState* UIState();
    boost::shared_ptr<IFoliosetDocument> Document();
    PAGE_ID PageId();
    int PageHeight();
    void FireRedraw(const CRect& rect);
    void FireWholePageRedraw();
    void FireSwipeIndicatorRedraw();
    CComPtr<IAnnotation4Base> FindObject(ANNOTATION_ID id);
    // The ids of the set holding the object, or the object's own id.
    void CollectSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& ids);
    CFontInfo IndicatorFont();

    IDocumentUIState* m_documentUIState;
    IWhiteboardPageLayerHost* m_pageHost;
    bool m_zooming;
    float m_gestureZoom;
    bool m_swipeHandled;
    // A percentage, or -1 for page width and -2 for entire page. Since -1 is also the initial
    // value, m_zoomRatioSaved has to tell whether a ratio was really saved.
    int m_savedZoomRatio;
    bool m_zoomRatioSaved;
    int m_pageChangingListener;
    CRect m_panStartRect;
    // In document units, kept as doubles so that parts of a unit add up across the steps of one
    // pan.
    double m_panOffsetX;
    double m_panOffsetY;
    std::map<ANNOTATION_ID, std::vector<AnnotationScaleInfo>> m_scaleInfos;
    std::map<ANNOTATION_ID, std::vector<AnnotationRotateInfo>> m_rotateInfos;
    std::map<ANNOTATION_ID, float> m_rotateAngles;
    // OnGestureEnd finishes the object gesture only if this is set and m_gestureObject holds an
    // object.
    bool m_objectGestureActive;
    // Held: another holder may delete the object while the rotation runs.
    CComPtr<IAnnotation4Base> m_gestureObject;
    float m_zoomSnapThreshold;
    // Slot 0 is the page-width zoom and slot 1 the entire-page zoom, both renewed when a zoom
    // begins; the other seven are fixed. GetSnapZoom relies on this order for its two flags.
    float m_zoomStops[9];
    CAtlString m_swipeNextPageDirection;
    // Owns the swipe indicator; an empty pointer means none is shown.
    boost::shared_ptr<FadeAnnotationItem> m_swipeIndicator;
    CAtlString m_swipeIndicatorText;
    int m_pageChangedListener;
    bool m_showVisualIndicator;
    // Lives from the first scale step of a zoom until the zoom ends.
    CComPtr<IAnnotation4Base> m_zoomIndicator;
    float m_snappedZoom;
    // At most one of this flag and the next is set, and a clamped zoom sets neither.
    bool m_snappedToPageWidth;
    bool m_snappedToEntirePage;
    CAtlString m_zoomIndicatorText;
    // In window coordinates and fixed when the gesture begins. It is converted anew for each
    // update, so the indicator keeps its place on the screen while the zoom changes.
    PointF m_zoomIndicatorAnchor;
    // 0 to 3 as chosen from the finger points, or kNoPlacement until a zoom has begun with points.
    int m_zoomIndicatorPlacement;
    // The document whose notifier the two listeners were registered on.
    boost::weak_ptr<IFoliosetDocument> m_listenedDocument;
    // Lives as long as the layer: work posted before the layer is owned
    // checks it.
    boost::shared_ptr<bool> m_alive;
};
