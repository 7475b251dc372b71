// CCompoundAnnotation: the base of every page object made of other page
// objects (groups, metafiles, tables, questions and their answer items).
// It keeps its children in drawing order, in its own unrotated and
// unmirrored frame, and draws, hit-tests, moves, resizes, saves and queries
// them on behalf of the whole. Its bounding rectangle is the union of its
// children. Kinds supply SaveToXML and GetAnnotationType.
#pragma once

#include "AnnotationArray.h"
#include "AnnotationBase.h"

class IAnnotation4List;

class CCompoundAnnotation : public CAnnotationBase
{
public:
    explicit CCompoundAnnotation(ITempFileManager* manager);
    ~CCompoundAnnotation() override;

    // IAnnotation4Base and CAnnotationBase slots, in slot order
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override = 0;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom) override;
    using CAnnotationBase::DrawAnnotation;
    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                               float zoom) override;
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags, float zoom,
                              tagRECT* invalid) override;
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float zoom) override;
    HRESULT DrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                          bool a, bool b, bool c) override;
    SizeF GetMinimumSize() const override;
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance,
                           PointF* corner) override;
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    using CAnnotationBase::put_RawPosition;
    void OffsetBoundingRect(float dx, float dy) override;
    ANNOTATION_TYPE GetAnnotationType() override = 0;
    HITTEST ATSelectAnnotationIfHit(PointF point) override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    HITTEST HitTestShortcutButton(unsigned long long mask, PointF point, float zoom, CAtlString& text) override;
    HITTEST HitTestSoundButton(unsigned long long mask, PointF point, float zoom, CAtlString& text) override;
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    HITTEST HitTestLearningObjectButton(unsigned long long mask, PointF point, float zoom,
                                        CAtlString& text) override;
    void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom) override;

    // The topmost child under a point of the composite's own frame: 0x2,
    // 0x80, 0x100 or 0x8000 stop the search; 0x8 (inside a shape's outline)
    // is kept as a fallback, the lowest such child, when the mask asks for
    // it. Always 0; nothing found gives 0x1 and a null child.
    HRESULT GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask, HITTEST* hit,
                                    IAnnotation4Base** child, CAtlString& text);
    HRESULT GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask, HITTEST* hit,
                                    IAnnotation4Base** child);
    // A page point, first turned back by the composite's rotation (flips
    // are not undone).
    HRESULT GetSubAnnotationByPoint(tagPOINT point, float zoom, unsigned long long mask, HITTEST* hit,
                                    IAnnotation4Base** child);
    // The topmost descendant of the kind under a page point; nested groups
    // are searched.
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask,
                                                      HITTEST* hit, ANNOTATION_TYPE type);
    // Releases every child; the bounds stay as they were.
    HRESULT RemoveAll();
    // Whether the identifier belongs to a descendant.
    bool HasAnnotation(ANNOTATION_ID id);
    // The bounding rectangle from the children, in the composite's frame.
    HRESULT RecalculateBoundingRect(bool follow);
    // Maps every child from the current bounding rectangle into the new one.
    HRESULT ScaleToNewBoundingRect(RectF rect);
    // How far the children's strokes reach beyond their rectangles.
    float GetLineThicknessInflation();
    // Reads one property over all children: 0 when the children that answer
    // agree, E_FAIL (value marked invalid) when they differ, E_NOTIMPL when
    // none answers.
    HRESULT GetCombinedProperty(CAnnProp* property);
    // Each child written in turn, turned by the composite's rotation for the
    // time of the write; 1 once any child answered 1, else the first
    // failure, else 0.
    HRESULT SaveSubAnnotationsToXML(XSAVE mode, IORVELXMLWriter* writer);

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    // QueryInterface of a compound that is also the list of its children:
    // the object's base interface, or the list it gives.
    HRESULT QueryBaseOrListInterface(const _GUID& riid, IAnnotation4List* list, void** ppvObject);
    // True when the child follows another object than this one.
    bool IsAttachedElsewhere(IAnnotation4Base* child);

    // The children in drawing order: 0 at the bottom.
    CAnnotationArray m_annotations;
    PointF m_createStart;
    PointF m_createCurrent;
    float m_fLineThicknessInflation;
};
