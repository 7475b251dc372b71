// CMatchingDecorator: one item of a matching question (type 24). It draws
// its text object inside a jigsaw card, the puzzle piece: a left item's piece
// has a socket in its right edge, a right item's a tab on its left edge that
// fits it. The page snaps a left and a right item together and pairs them;
// the pair lives in memory only, and the page file holds each item as a
// locked group of its text and its piece. The matching side is a public base
// so that partners of this class can find each other's link.
#pragma once

#include "IAnnotationMatching.h"
#include "PartnerLink.h"
#include "QuestionChoiceDecorator.h"
#include "pagesnap.h"

class CMatchingDecorator : public CQuestionChoiceDecorator, public IAnnotationMatching
{
public:
    // The side does not come from the argument: new items are left, right,
    // left... in the order they are made.
    CMatchingDecorator(CComPtr<IAnnotation4Base> object, E_POSITION position);
    ~CMatchingDecorator() override;

    // The next item made is a left one again.
    static void ResetSideCounter();
    // The piece for the rectangle on the side (1 left, 2 right); empty for
    // another side.
    static CAtlStringA PuzzlePieceXML(RectF rect, E_POSITION side);

    // The matching side and the choice marker are ours; every other
    // interface is the text object's.
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    CComPtr<IAnnotation4Base> CreateNewChoice(CComPtr<IAnnotation4Base> object) override;
    // 23 kind, 97 snap target, 98 connection point, 99 side.
    HRESULT GetProperty(CAnnProp* property) override;
    // A locked group of the text (with a new identifier) and the piece.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    RectF get_RedrawRectF() override;
    using CQuestionChoiceDecorator::get_RedrawRectF;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom) override;
    using CQuestionChoiceDecorator::DrawAnnotation;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag, Color color) override;
    using CQuestionChoiceDecorator::DrawAnnotationSelectionStuff;
    // The pair framed together; nothing without a partner.
    HRESULT DrawAnnotationQuestionChoiceSelectedAnimation(const SDGraphicsContextPtr& gc, float zoom,
                                                          unsigned long step) override;
    HRESULT DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float zoom) override;
    using CQuestionChoiceDecorator::PositionHandle;
    // A rotation (code 0x20) turns the text only.
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance) override;
    void get_RawPosition(float* left, float* top, float* right, float* bottom) override;
    // The piece without its shadow, with the feedback when there is one.
    void get_RawPosition(RectF* rect) override;
    // A new piece for the rectangle, the text 35 inside it.
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void put_RawPosition(RectF rect) override;
    void OffsetBoundingRect(float dx, float dy) override;
    ANNOTATION_TYPE GetAnnotationType() override;

    void SetPuzzleHeight(RectF rect) override;
    void RestorePuzzleHeight(RectF& rect) override;
    void SetMatch(CComPtr<IAnnotationMatching> match) override;
    CComPtr<IAnnotationMatching> GetMatch() override;

    E_POSITION Side() const { return m_side; }
    IAnnotation4Base* PuzzlePiece() const { return m_puzzlePiece; }

protected:
    // 99 sets the side only; nothing is rebuilt.
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    static CPartnerLink<IAnnotationMatching>* LinkOf(IAnnotationMatching* partner);
    void CreatePuzzlePieceBasedOffMainAnn();
    // Makes and stores a piece for the rectangle; it keeps the old piece's
    // identifier.
    void ReplacePuzzlePiece(RectF rect);
    void RecalculateSnapRect();

    CAtlStringA m_kind;
    E_POSITION m_side;
    CComPtr<IAnnotation4Base> m_puzzlePiece;
    CSnapRect m_snapRect;
    CPartnerLink<IAnnotationMatching> m_partner;
};
