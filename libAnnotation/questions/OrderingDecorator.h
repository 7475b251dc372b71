// COrderingDecorator: a position label (side 1, left column) or an item to
// be put in order (side 2) of an ordering question (type 25). A label has no
// card but a snap target reaching across to the items' column; an item
// draws its text on a white card with a shadow. The page pairs an item with
// the label it is dropped beside; the item writes the pair to the page file
// as one locked group of its text and the label's text.
#pragma once

#include "IAnnotationOrdering.h"
#include "PartnerLink.h"
#include "QuestionChoiceDecorator.h"
#include "pagesnap.h"

// Property 100 of an ordering decorator: the partner's text object.
class CPartnerTextProp : public CAnnProp
{
public:
    explicit CPartnerTextProp(PROPERTYID id = 100) : CAnnProp(id) {}
    CAnnProp* Clone() const override;
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    CComPtr<IAnnotation4Base> m_object;
};

class COrderingDecorator : public CQuestionChoiceDecorator, public IAnnotationOrdering
{
public:
    COrderingDecorator(CComPtr<IAnnotation4Base> object, E_POSITION side);
    ~COrderingDecorator() override;

    // The ordering side and the choice marker are ours; every other
    // interface is the text object's.
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    CComPtr<IAnnotation4Base> CreateNewChoice(CComPtr<IAnnotation4Base> object) override;
    // 23 kind, 97 snap target, 98 connection point, 99 side, 100 partner.
    HRESULT GetProperty(CAnnProp* property) override;
    // A label writes nothing; an item a locked group of its text and its
    // partner's.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    RectF get_RedrawRectF() override;
    using CQuestionChoiceDecorator::get_RedrawRectF;
    // The card is centred on the text first, whatever moved the text.
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom) override;
    using CQuestionChoiceDecorator::DrawAnnotation;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag, Color color) override;
    using CQuestionChoiceDecorator::DrawAnnotationSelectionStuff;
    HRESULT DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float zoom) override;
    // An item's text goes 10 right of the left edge, keeping its size.
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void put_RawPosition(RectF rect) override;
    void OffsetBoundingRect(float dx, float dy) override;
    ANNOTATION_TYPE GetAnnotationType() override;

    void SetMatch(CComPtr<IAnnotationOrdering> match) override;
    CComPtr<IAnnotationOrdering> GetMatch() override;

    // A new card for the rectangle grown by 8 on every side; the rectangle
    // keeps its place and comes back 16 wider and higher.
    void CreatePuzzlePiece(RectF& rect);

    E_POSITION Side() const { return m_side; }
    IAnnotation4Base* Card() const { return m_puzzlePiece; }
    CSnapRect& SnapRect() { return m_snapRect; }

protected:
    // 99 sets the side only; no card is made or dropped.
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    static CPartnerLink<IAnnotationOrdering>* LinkOf(IAnnotationOrdering* partner);
    // The partner's text object; null without a partner.
    CComPtr<IAnnotation4Base> PartnerText();
    void RecalculateSnapRect();

    CComPtr<IAnnotation4Base> m_puzzlePiece;
    CAtlStringA m_kind;
    E_POSITION m_side;
    CPartnerLink<IAnnotationOrdering> m_partner;
    CSnapRect m_snapRect;
};
