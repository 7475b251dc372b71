// CoAnnotation2DGraph: the page object (type 31) that shows a coordinate
// graph. The axes, grid, plotted data and the mapping between page and graph
// units belong to an outside graph engine (IAnnotationGraphFactory); the
// object holds the engine's graph, its title and axis labels (text children)
// and the lines and shapes drawn into it, takes data sets over data
// connections and is stored as an SVG "image" pointing to a PNG picture.
// Only Create makes one, and only while a graph engine is registered.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationConnectionEndPoint.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4Parent.h"
#include "IAnnotationGraphFactory.h"
#include "IRebuildAdvise.h"
#include "compoundannotationbase.h"

class CoAnnotation2DGraphPrivate;
class CStringProp;

class CoAnnotation2DGraph : public CCompoundAnnotation,
                            public virtual IAnnotation4Parent,
                            public virtual IAnnotation4ActiveContent,
                            public virtual IAnnotation4Graph2D,
                            public CAnnotationConnectionEndPoint,
                            public IAnnotation4Rebuildable
{
public:
    // A new graph with one reference, or null while no graph engine is
    // registered or the engine makes no graph.
    static CComPtr<IAnnotation4Base> Create(ITempFileManager* manager);

    ~CoAnnotation2DGraph() override;

    // IUnknown
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // Object-base slots the graph changes
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom) override;
    using CCompoundAnnotation::DrawAnnotation;
    SizeF GetMinimumSize() const override;
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    using CCompoundAnnotation::put_RawPosition;
    void OffsetBoundingRect(float dx, float dy) override;
    void put_Rotation(float angle, PointF* centre) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void GoingOutOfScope() override;
    bool CanBeDroppedIntoTable() const override;
    // The selection rectangle takes in the drawer below the graph.
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom) override;
    void AdjustResizeRectToConnectionRect(RectF& rect, float zoom) override;

    // Hit tests and rectangles: a graph has no rotation handle, its plot
    // area and drawer are interactive content, its label regions are hit
    // on their own.
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    using CCompoundAnnotation::get_RedrawRect;
    HITTEST HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                          CAtlString& text) override;
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    HITTEST HitTestRegion(PointF point, float zoom, unsigned long long mask) override;
    HITTEST HitTestInteractiveContent(PointF point, float zoom, unsigned long long mask);
    // Straight lines first, then shapes, under the point among the parent's
    // children (labels always).
    bool HitSubAnnotation(IAnnotation4Parent* parent, PointF point, float zoom, unsigned long long mask,
                          HITTEST* hit);

    // Drawing decorations.
    HRESULT DrawAnnotationRegionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask, bool a,
                                      bool thin) override;
    HRESULT DrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                          bool a, bool b, bool c) override;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag) override;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag, Color color) override;

    // IAnnotation4ActiveContent
    HRESULT RegisterAppRequest(IRedrawAdvise* advise) override;
    // False once a cursor was set; true without platform services.
    bool SetCursor(tagPOINT point, float zoom) override;
    // The selected-object layer offers presses in this form.
    HRESULT OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>& gc, PointF point, unsigned flags, float zoom,
                          CURSORACTION& cursor, tagINTERACTION_TYPE& type) override;
    // S_OK when the drawer used the press, E_FAIL otherwise.
    HRESULT OnLButtonDown(unsigned flags, PointF point, float zoom) override;
    HRESULT OnMouseMove(unsigned flags, PointF point, float zoom) override;
    HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom) override;

    // IAnnotation4Graph2D
    boost::shared_ptr<IGraphObject> GetGraphObject() override;
    CComPtr<IAnnotation4Base> SetLabel(CComPtr<IAnnotation4Base> label, const LabelType_t& type) override;
    CComPtr<IAnnotation4Base> GetLabel(const LabelType_t& type) override;
    CAtlString GetLabelGuid(LabelType_t type) override;
    int GetLabelType(CComPtr<IAnnotation4Base> object) override;
    PointF convertPixelToGraphCoordinate(PointF point) override;
    int NumberOfTableDataSets() override;
    void GetAllSubAnnotations(CAtlArray<CComPtr<IAnnotation4Base>>& children) override;
    void AssessOrphanDataSets() override;
    float GetDrawerHeight() override;
    void Zoom(double step) override;
    void Scroll(double dx, double dy) override;
    void ZoomOrScrollComplete() override;
    void ReflectShapeAlongAxis(int axis, IAnnotation4Base* object) override;

    // IAnnotation4Parent (IAnnotation4List first)
    unsigned GetCount() override;
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override;
    unsigned GetIndexForAnnotation(IAnnotation4Base* object) override;
    HRESULT RemoveAnnotation(IAnnotation4Base* object) override;
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>& found) override;
    // Text objects, shapes and straight lines only (1 for any other kind).
    HRESULT InsertAnnotation(IAnnotation4Base* object, int position) override;
    HRESULT InsertAnnotations(IAnnotation4List* list) override;
    HRESULT InsertAnnotation2(IAnnotation4Base* object, int position) override;
    HRESULT RemoveAll() override;
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask,
                                                      HITTEST* hit, ANNOTATION_TYPE type) override;
    using CCompoundAnnotation::GetSubAnnotationByPoint;
    // The graph's rectangle does not follow its children.
    HRESULT RecalculateBoundingRect(bool follow) override;
    bool HasAnnotation(ANNOTATION_ID id) override;
    bool EnclosesAnnotation(IAnnotation4Base* object) override;
    bool CanActAsParentForAnnotationType(ANNOTATION_TYPE type) override;
    HRESULT GetSnapPointsForPoint(const PointF& point, CAtlArray<PointF>& points, bool flag) override;
    bool SupportsSnapTo() override;
    void highlightSnapLine(bool on) override;
    void setHighlightSnapPoint(const PointF& point) override;
    void GetChildGUIDList(CAtlArray<CAtlString>& guids) override;

    // IAnnotationConnectionEndPoint
    void Connect(IAnnotationConnection* connection) override;
    void Disconnect(IAnnotationConnection* connection) override;
    void SetDataGuid(const CAtlString& oldGuid, const CAtlString& newGuid) override;
    void GetPosition(CFloatBox& box) override;
    boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base* object, bool copy) override;
    bool GetData(IAnnotation4Base* object, const IMathDataSet::Range& xRange,
                 const IMathDataSet::Range& yRange) override;
    void SetData(const boost::shared_ptr<IMathDataSet>& data, bool request) override;
    void SendData(bool copy) override;

    // IAnnotation4Rebuildable
    void RegisterRebuildAdvise(IRebuildAdvise* advise) override;

    // Asks the redraw advise to repaint the graph.
    void RequestRedraw();

    // True while every child is one of the three labels.
    bool UpdateAllowPan();

    // Child outlines between page and graph units.
    void ConvertPixelPointsToRealPoints(const CAtlArray<tagPenPointF>& penPoints, CAtlArray<PointF>& points);
    void ConvertRealPointsToPixelPoints(const CAtlArray<PointF>& points, CAtlArray<PointF>& out);
    bool AnnotationIsContainedInsideOfGraph(const CAtlArray<PointF>& points);
    typedef CAtlArray<boost::shared_ptr<CAtlArray<PointF>>> SavedPositions;
    // The outlines of the children other than labels, in graph units.
    void SaveOrigAnnotationPositions(SavedPositions& saved);
    // Puts the children back at their saved graph positions, or, when one
    // would leave the plot area, moves none and takes the zoom step back.
    void RestoreAnnotationPositions(const SavedPositions& saved, double step);
    // The range grown to hold every child, widened by the margins and
    // made square.
    void GetZoomBounds(GraphRect& range);
    void ZoomToEnsureAllAnnotationsAreVisible(IAnnotation4Base* object);

    // The label regions (title 0x20000000, x-axis label 0x8000000, y-axis
    // label 0x10000000) in page units; an empty rectangle for other values.
    RectF GetRegionRect(unsigned long long region);

    // Data-set helpers.
    int NumberOfDataSets(const std::vector<boost::shared_ptr<IMathDataSet>>& sets, int type);
    // Appends the sets of the type whose connection GUID names none of the
    // objects at the far ends of the graph's connections.
    bool GetOrphanedDataSets(const std::vector<boost::shared_ptr<IMathDataSet>>& sets,
                             std::vector<boost::shared_ptr<IMathDataSet>>& orphans, int type);
    bool HasOrphanDataSet(const std::vector<boost::shared_ptr<IMathDataSet>>& sets);
    // Labels the set with the axis label texts and names it after the
    // source; with copy, a sorted table copy goes to the engine instead.
    void UpdateDataSet(boost::shared_ptr<IMathDataSet>& set, IAnnotation4Base* source, bool copy);

    // Label helpers.
    void GetTextField(const LabelType_t& type, CAtlString& text);
    void GetTextProperty(CAnnProp* property);
    void SetTextField(const LabelType_t& type, const CAtlString& text);
    void LabelChanged(const PROPERTYID& id, const CStringProp* property);
    void TitleChanged(const CStringProp* property);
    void ShowLabels(bool show);
    void updateGraphLabels();
    void updateLabel(const CComPtr<IAnnotation4Base>& label, const CAtlString& fallback,
                     const CAtlString& name);
    void SetTextAnnotationFont(IAnnotation4Base* old, IAnnotation4Base* label, const CAtlString& face, float size);
    void InitializeLocation(IAnnotation4Base* label, const LabelType_t& type);

    // The picture written into the saved file: the graph painted at its
    // redraw rectangle.
    boost::shared_ptr<SDImage> CreateImageForGraph();

    CoAnnotation2DGraphPrivate* Private() const { return m_private.get(); }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    CoAnnotation2DGraph(ITempFileManager* manager, const boost::shared_ptr<IGraphObject>& graph);

    void updateDrawerButtons();
    void DrawDrawer(const SDGraphicsContextPtr& gc);
    void DrawDrawerHandle(const SDGraphicsContextPtr& gc);
    bool InPlotArea(PointF point);
    bool FitsPlotArea(const RectF& rect);
    void SetCursorCode(int code);

    CComPtr<IAnnotation4Base>* LabelSlot(int type);
    CComPtr<IAnnotation4Base> FirstTableConnectionDataSet(boost::shared_ptr<IMathDataSet>& set);
    CComPtr<IAnnotation4Base> FindNonGraphEndPoint(IAnnotationConnection* connection);
    // SetData's last steps, shared with the orphan merge.
    void TakeDataSet(const boost::shared_ptr<IMathDataSet>& set);
    void PassToChildren(const CAnnProp& property);
    void ReadAxisSettings(CAnnProp* property);
    void WriteAxisSettings(const CAnnProp& property);
    void SavePicture(IORVELXMLWriter* writer);

    boost::shared_ptr<CoAnnotation2DGraphPrivate> m_private;
    boost::shared_ptr<IGraphRenderer> m_renderer;
    IRebuildAdvise* m_rebuildAdvise = nullptr;
    CComPtr<IAnnotation4Base> m_title;
    CComPtr<IAnnotation4Base> m_xLabel;
    CComPtr<IAnnotation4Base> m_yLabel;
    CAtlString m_titleGuid;
    CAtlString m_xLabelGuid;
    CAtlString m_yLabelGuid;

    friend class CoAnnotation2DGraphPrivate;
};
