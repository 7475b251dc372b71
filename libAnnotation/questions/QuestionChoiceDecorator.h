// CQuestionChoiceDecorator: the base of every answer of a response question.
// It wraps an ordinary page object (the decorated object, as a rule the
// answer's text), passes most of the object interface on to it, keeps the
// question XML, the writing direction and the label width, and shows the
// correctness feedback (a mark and an explanation) beside the answer.
// Concrete answers supply the identity (QueryInterface, AddRef, Release),
// their layout and their XML.
#pragma once

#include "IAnnotation4List.h"
#include "IAnnotationQuestionChoice.h"
#include "SnapPosition.h"
#include "compoundannotationbase.h"

class CQuestionChoiceDecorator : public IAnnotationQuestionChoice,
                                 public CCompoundAnnotation,
                                 public virtual IAnnotation4List
{
public:
    explicit CQuestionChoiceDecorator(ITempFileManager* manager);
    ~CQuestionChoiceDecorator() override;

    // Re-lays the parts for a writing direction; the base has no parts.
    virtual void SwitchQuestionChoiceAnnotationSubPos(bool leftToRight);
    // A new answer of the same kind around the object; null in the base.
    virtual CComPtr<IAnnotation4Base> CreateNewChoice(CComPtr<IAnnotation4Base> object);
    HRESULT GetProperty(CAnnProp* property) override;

    // Passed on to the decorated object (E_FAIL, or nothing, without one).
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT LoadFromISF(long* data, int count, long width, float scale, long flags) override;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    using CCompoundAnnotation::get_RedrawRectF;
    // The decorated object's redraw rectangle with handles.
    virtual RectF get_RedrawRectF();
    HRESULT EraseCircle(tagPOINT centre, int radius, CRect* invalid) override;
    HRESULT EraseRegion(SDRegion& region, CRect* invalid) override;
    HRESULT ErasePolygon(const PointF* points, CRect* invalid) override;
    // The feedback group under the answer, then the decorated object.
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom) override;
    // A null clip draws with (0, 0, 10000, 10000).
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, tagRECT* clip, bool flag, float zoom) override;
    HRESULT GetAnnotationAsVectorList(bool flag, CAtlArray<tagPenPointF>& points, bool flag2) override;
    HRESULT InitializeAnnotationFromVectorList(CAtlArray<PointF>& points) override;
    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                               float zoom) override;
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags, float zoom,
                              tagRECT* invalid) override;
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float zoom) override;
    HRESULT RestoreFromErasing(bool* changed, CAnnotationArray& pieces) override;
    using CCompoundAnnotation::DrawAnnotationSelectionStuff;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag, Color color) override;
    HRESULT DrawAnnotationLinkAnimation(const SDGraphicsContextPtr& gc, float zoom, unsigned long step) override;
    HRESULT DrawAnnotationQuestionChoiceSelectedAnimation(const SDGraphicsContextPtr& gc, float zoom,
                                                          unsigned long step) override;
    HRESULT DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float zoom) override;
    using CCompoundAnnotation::PositionHandle;
    // The decorated object's handle move without a corner point.
    virtual HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance);
    void moveResizeHandleByDistance(PointF& out, PointF distance, float zoom) override;
    void ResizeAnnotationAsPartOfGroup(float oldLeft, float oldTop, float oldRight, float oldBottom, float newLeft,
                                       float newTop, float newRight, float newBottom, float groupRotation) override;
    void get_RawPosition(float* left, float* top, float* right, float* bottom) override;
    void get_RawPosition(RectF* rect) override;
    // The place is the decorated object's, whose moves are not told.
    bool TellsPlaceChanges() const override;
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void put_RawPosition(RectF rect) override;
    // The feedback group first, then the decorated object.
    void OffsetBoundingRect(float dx, float dy) override;
    float get_Rotation() override;
    void put_Rotation(float angle, PointF* centre) override;
    HRESULT DrawLink(const SDGraphicsContextPtr& gc, float zoom) override;
    HRESULT DrawSound(const SDGraphicsContextPtr& gc, float zoom) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    HITTEST ATSelectAnnotationIfHit(PointF point) override;
    void GoingOutOfScope() override;
    HRESULT GenerateGUID() override;
    HRESULT DrawInformation(const SDGraphicsContextPtr& gc, float zoom) override;
    void SetCalculateStraightLineEndPropertyNeeded(bool needed) override;
    HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom) override;
    HRESULT DrawObjectTag(const SDGraphicsContextPtr& gc, float zoom) override;

    // IAnnotation4List: an answer has no list of its own in the base.
    unsigned GetCount() override;
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override;
    unsigned GetIndexForAnnotation(IAnnotation4Base* child) override;
    HRESULT RemoveAnnotation(IAnnotation4Base* child) override;
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>& found) override;
    HRESULT InsertAnnotation(IAnnotation4Base* child, int index) override;
    HRESULT InsertAnnotations(IAnnotation4List* list) override;
    HRESULT InsertAnnotation2(IAnnotation4Base* child, int index) override;
    HRESULT RemoveAll() override;
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask,
                                                      HITTEST* hit, ANNOTATION_TYPE type) override;
    using CCompoundAnnotation::GetSubAnnotationByPoint;
    HRESULT RecalculateBoundingRect(bool follow) override;
    bool HasAnnotation(ANNOTATION_ID id) override;

    // A white, invisible frame around the answer holding the mark and the
    // text at the feedback position; either may be null.
    CComPtr<IAnnotation4Base> CreateFeedbackGroup(CComPtr<IAnnotation4Base> mark, CComPtr<IAnnotation4Base> text);

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    // The object of an element written by the program itself; null when the
    // text makes none.
    static CComPtr<IAnnotation4Base> ObjectFromXML(const char* text);
    // The identity of the paired answers (matching, ordering): their side's
    // interface and the choice marker are theirs, every other interface is
    // the decorated object's.
    HRESULT QueryPairedInterface(const _GUID& riid, const _GUID& sideId, IUnknown* side, void** ppvObject);
    // The side put through property 99 (long or position record).
    static HRESULT ReadSide(const CAnnProp& property, E_POSITION& side);
    // A paired answer in the page file: a locked group of the decorated
    // object, given a new identifier with the prefix, and the second object
    // when there is one. The group is closed even when a part fails.
    HRESULT WriteLockedGroup(XSAVE mode, IORVELXMLWriter* writer, long page, const wchar_t* idPrefix,
                             IAnnotation4Base* second);
    // Builds, stores and places the feedback group for the marking.
    HRESULT SetCorrectnessFeedback(const CCorrectnessProp& correctness);

    bool m_bLanguageDirection;
    CComPtr<IAnnotation4Base> m_decoratedAnnotation;
    int32_t m_refCount;
    ANNOTATION_TYPE m_type;
    CAtlStringA m_strQuestionXML;
    CComPtr<IAnnotation4Base> m_feedbackGroup;
    E_POSITION m_feedbackPosition;
    int32_t m_labelWidth;
};
