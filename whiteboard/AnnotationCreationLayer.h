// The object-creation layer: the page layer through which each pointer draws
// a new object with its current tool (ink, shapes, lines, connectors,
// recognised shapes), fills shapes and tables, and writes presentation ink
// that opens the spotlight or the magnifier or fades away. One object in
// progress per pointer, from the contact down to the contact up.
#pragma once

#include <map>
#include <memory>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "AnnotationArray.h"
#include "AtlContainers.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4Constraining.h"
#include "InkBackdrop.h"
#include "PageLayer.h"

class CDragDropLayer;
class CDrawingTool;
class IFoliosetDocument;
class ITempFileManager;
class CSpotLayer;
class CZoomLayer;
class FadeAnnotationItem;
class IDocumentUIState;
class IToolManager;
class SDDrawingCache;

class CAnnotationCreationLayer : public CPageLayer
{
public:
    CAnnotationCreationLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                             IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
                             CSpotLayer* spotLayer, CZoomLayer* zoomLayer);
    ~CAnnotationCreationLayer() override;

    bool WantDragStart(tagPOINT point, POINTER_ID pointer) override;
    void RefreshBackingStore(const Context& context, const tagRECT& rect) override;
    HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                          CURSORACTION& action) override;
    HRESULT OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;
    void OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag, tagPOINT point,
                     bool flag2) override;
    HRESULT CreateFromChar(tagPOINT point, unsigned character, unsigned flags) override;

    // Keeps a plain pointer to the chain's drag-and-drop layer.
    void SetDragDropLayer(CDragDropLayer* layer);
    CDragDropLayer* GetDragDropLayer() const { return m_dragDropLayer; }
    // The object the pointer is drawing, or null.
    CComPtr<IAnnotation4Base> GetLocalAnnotationCreation(POINTER_ID pointer);
    // One tick of the page's fade timer, with the seconds since the last.
    void UpdateFadingInk(double elapsed);
    size_t GetFadingInkCount() const { return m_fadingInk.GetCount(); }

    // Adds a finished object to the page inside an undo command.
    HRESULT AddAnnotation(tagUNDOREDOTYPE type, IAnnotation4Base* object, POINTER_ID pointer);
    // Snaps the rectangle of the shape being drawn to the snap candidates.
    void SnapAnnotation(RectF& rect, bool snapSecondEdges, bool draggingRight, bool draggingDown, float& dx,
                        float& dy);
    // Moves the edges at the pointer's side of the shape by the snap.
    void Snap(float dx, float dy, float& left, float& top, float& right, float& bottom);
    static bool IsCircleOrEllipseOrConstrained(CComPtr<IAnnotation4Base> const& object);
    // The undo record type for a finished object of that kind.
    static tagUNDOREDOTYPE UndoTypeForKind(ANNOTATION_TYPE kind);

    // The shape's corner rectangle and keep-proportions flag, which the
    // contacts set; tests set them to try the snapping on its own.
    void SetDrawingCorners(float startX, float startY, float currentX, float currentY);
    void SetKeepProportions(bool keep) { m_keepProportions = keep; }
    bool AreGuidesActive() const { return m_guidesActive; }

private:
    bool ShouldOverridePenTool(POINTER_ID pointer, CComPtr<IAnnotation4Base>& prototype, PointF& point,
                               CURSORACTION& action);
    HRESULT StartConstrainedStroke(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                                   CURSORACTION& action);
    HRESULT Fill(const boost::shared_ptr<CDrawingTool>& tool, unsigned flags, PointF point);
    HRESULT StartDrawing(POINTER_ID pointer, TOOL kind, unsigned flags, PointF point, CURSORACTION& action);
    void SnapShapeWhileMoving(IAnnotation4Base* object, unsigned flags, PointF point);
    void SnapObjectEdges(IAnnotation4Base* object);
    void RecogniseAndAdd(IAnnotation4Base* ink, tagUNDOREDOTYPE type, POINTER_ID pointer);
    void FinishPresentationStroke(IAnnotation4Base* stroke, POINTER_ID pointer);
    // Releases the objects every other pointer is drawing.
    void DropStrokesOfOtherPointers(POINTER_ID kept);
    void RememberConstrainingTool(POINTER_ID pointer, IAnnotation4Base* hit, IAnnotation4Constraining* tool);
    // Lays on the kept picture of the one stroke being drawn, bringing it up
    // to date first; false when the object is not such a stroke or the
    // context cannot take the picture, and then nothing is drawn.
    bool DrawInkFromCache(const Context& context, POINTER_ID pointer, IAnnotation4Base* object, float zoom);
    void ForgetCachedInk();
    // Fires the redraw event (and its companion) for the area.
    void Invalidate(const CRect& area);
    // Hears every repaint the page asks for: the ink's own and the others.
    void Subscribe();
    PAGE_ID PageId();
    float RawZoom();
    float PageCentreY();
    IFoliosetDocument* Document();
    boost::shared_ptr<ITempFileManager> WorkingFolder();

    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_documentUIState;
    CAtlMap<POINTER_ID, CComPtr<IAnnotation4Base>> m_inProgress;
    CSpotLayer* m_spotLayer;
    CZoomLayer* m_zoomLayer;
    CAtlArray<boost::shared_ptr<FadeAnnotationItem>> m_fadingInk;
    bool m_guidesActive = false;
    CRect m_guideArea;
    bool m_guidesDrawn = false;
    CAnnotationArray m_alignmentPartners;
    CAnnotationArray m_snapCandidates;
    float m_startX = 0.0f, m_startY = 0.0f, m_currentX = 0.0f, m_currentY = 0.0f;
    float m_lastX = 0.0f, m_lastY = 0.0f;
    bool m_keepProportions = false;
    // The measurement tool each constrained stroke follows; held for the
    // stroke, so a tool deleted meanwhile stays valid until the stroke ends.
    std::map<POINTER_ID, CComPtr<IAnnotation4Constraining>> m_constrainingTools;
    tagINTERACTION_TYPE m_interactionType = INTERACTION_TYPE_NONE;
    float m_savedRotation = 0.0f;
    CDragDropLayer* m_dragDropLayer;

    // What the kept picture of the stroke being drawn was drawn from: a new
    // stroke, a change of its look, or points other than added ones draw it
    // afresh; added points draw only the area their segments reach.
    struct InkLook
    {
        unsigned long colour = 0;
        long width = 0, alpha = 0, startCap = 0, endCap = 0;
        float widthRatio = 0.0f;
        bool operator==(const InkLook& other) const;
    };
    std::unique_ptr<SDDrawingCache> m_inkCache;
    CComPtr<IAnnotation4Base> m_cachedInk;
    // What the layers beneath painted, for the repaints of live ink.
    CInkBackdrop m_backdrop;
    boost::weak_ptr<IFoliosetDocument> m_listenedDocument;
    int m_refreshListener = -1;
    InkLook m_cachedLook;
    int m_cachedPoints = 0;
    PointF m_cachedLastPoint;
};
