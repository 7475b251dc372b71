// The data connection between two page objects: it follows its ends, draws
// two translucent wedges meeting at a disconnect icon, and hands data sets
// from one end to the other. Nothing in the program creates one; it comes
// only from its constructor.
#pragma once

#include "AnnotationBase.h"
#include "IAnnotationConnection.h"

class CoAnnotationConnection : public CAnnotationBase, public IAnnotationConnection
{
public:
    // The object's connection interface, without a reference of its own.
    static IAnnotationConnection* MakeConnection(IAnnotation4Base* object);

    explicit CoAnnotationConnection(ITempFileManager* manager);
    ~CoAnnotationConnection() override;

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HITTEST HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                          CAtlString& text) override;
    HITTEST HitTestAnnotationAgainstBoundingRect(const tagRECT& rect) override;
    using CAnnotationBase::DrawAnnotation;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool flag, float zoom) override;
    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                               float zoom) override;
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags, float zoom,
                              tagRECT* invalid) override;
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float zoom) override;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag) override;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag, Color color) override;
    HRESULT DrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                          bool a, bool b, bool c) override;
    using CAnnotationBase::put_RawPosition;
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void OffsetBoundingRect(float dx, float dy) override;
    void put_Rotation(float angle, PointF* centre) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void AdjustResizeRectToConnectionRect(RectF& rect, float zoom) override;

    // IAnnotationConnection
    void Connect(IAnnotation4Base* source, IAnnotation4Base* sink) override;
    void Connect(IAnnotation4Base* source, const CAtlString& sourceGuid, IAnnotation4Base* sink,
                 const CAtlString& sinkGuid) override;
    void Enable() override;
    bool IsEnabled() override;
    void Disable(bool tellEnds) override;
    void Disconnect() override;
    CComPtr<IAnnotation4Base> GetEndPoint(IAnnotation4Base* object) override;
    CComPtr<IAnnotation4Base> GetEndPoint(IAnnotationConnectionEndPoint* end) override;
    void GetEndPoints(CAnnotationArray& objects, bool all) override;
    void GetGuids(CAtlString& source, CAtlString& sink) override;
    CAtlString GetConnectionGuid() override;
    void UpdatePosition(IAnnotationConnectionEndPoint* end, const CFloatBox& box) override;
    boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base* object, bool copy) override;
    bool GetData(IAnnotation4Base* object, const IMathDataSet::Range& xRange,
                 const IMathDataSet::Range& yRange) override;
    void SetData(IAnnotationConnectionEndPoint* end, const boost::shared_ptr<IMathDataSet>& data) override;

    // The disconnect icon's 24 by 24 square around the midpoint.
    void GetDisconnectIconRect(RectF& rect);
    // Joins the nearest pair of side midpoints of the two boxes.
    void GetLineEndPoints();

private:
    IAnnotationConnectionEndPoint* SourceEnd();
    IAnnotationConnectionEndPoint* SinkEnd();
    // The end point on the far side from the given object; null when the
    // object is neither end.
    IAnnotationConnectionEndPoint* OtherEnd(IAnnotation4Base* object);

    CComPtr<IAnnotation4Base> m_source;
    CComPtr<IAnnotation4Base> m_sink;
    bool m_enabled = false;
    CAtlString m_sourceGuid;
    CAtlString m_sinkGuid;
    CFloatBox m_sourceBox{};
    CFloatBox m_sinkBox{};
    PointF m_sourceTick[2];
    PointF m_sinkTick[2];
    PointF m_midpoint;
    PointF m_sourceLineEnd;
    PointF m_sinkLineEnd;
    bool m_creating = false;
    PointF m_pointer;
    bool m_destroying = false;
};

// A segment of length 16 at the given angle (radians), centred on centre.
void GetPolyPoints(float angle, PointF centre, PointF* ticks);
