/*
 * Places, draws and saves one item of an ordering question, wrapped around an existing text
 * object. The side decides the behaviour: a right item gets a card behind its text and writes the
 * pair to XML, while a left item keeps a snap area for its text and writes nothing itself. The
 * link to the partner supplies the other text for property 100, for placing the feedback mark and
 * for saving. Moves go through put_RawPosition or OffsetBoundingRect, which shift text, card and
 * mark and then refresh the snap area from the text's new place.
 */
#include "OrderingDecorator.h"

#include "AnnProp.h"
#include "AnnotationDrawingHelper.h"
#include "DecoratorGeometry.h"
#include "QuestionUtilities.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

using namespace decorator_geometry;

namespace {

// Serves both as the answer to PROPID_SNAPHINT and as the hint set on the snap rectangle, so the
// two agree.
const char kKind[] = "ORDERING";
const float kSnapDistance = 50.0f;
// A label's target reaches this far across to the items' column.
const float kLabelReach = 200.0f;
// The card reaches this far beyond the text; the text stands this far right
// of the left edge it is given.
const float kCardMargin = 8.0f;
const float kTextShift = 10.0f;

} // namespace

// The copy keeps the property number and shares the same text object; the text itself is not
// duplicated.
CAnnProp* CPartnerTextProp::Clone() const
{
    CPartnerTextProp* copy = new CPartnerTextProp(m_propertyID);
    copy->CopyFrom(*this);
    return copy;
}

// Compares identity, not content: two objects with the same words differ, while two empty
// properties are equal. The property number plays no part.
bool CPartnerTextProp::IsEqual(const CAnnProp& other) const
{
    const CPartnerTextProp* same = dynamic_cast<const CPartnerTextProp*>(&other);
    return same != nullptr && m_object.p == same->m_object.p;
}

void CPartnerTextProp::SetInvalidValue()
{
    m_object.Release();
}

// A property of another class is ignored without an error, leaving the old object in place.
void CPartnerTextProp::CopyFrom(const CAnnProp& other)
{
    const CPartnerTextProp* same = dynamic_cast<const CPartnerTextProp*>(&other);
    if (same != nullptr && same != this)
        m_object = same->m_object;
}

COrderingDecorator::COrderingDecorator(CComPtr<IAnnotation4Base> object, E_POSITION side)
    : CQuestionChoiceDecorator(nullptr), m_kind(kKind), m_side(side), m_partner(&LinkOf)
{
    m_decoratedAnnotation = object;
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->GenerateGUID();
    // Only a right item with an object gets a card. CreatePuzzlePiece enlarges rect to the card's
    // size, and put_RawPosition then shifts the text and centres the card on it, so the card has
    // to exist first.
    if (m_side == E_POSITION_RIGHT && m_decoratedAnnotation) {
        RectF rect = RawRect(m_decoratedAnnotation);
        CreatePuzzlePiece(rect);
        put_RawPosition(rect);
    }
    m_type = ANNOTATION_ORDERING;
    m_snapRect.SetSnapHints(kKind);
    m_snapRect.SetDistance(kSnapDistance);
    m_snapRect.SetPosition(m_side);
    // Needs m_side and the text's final place, hence after the block above.
    RecalculateSnapRect();
    m_feedbackPosition = m_side;
}

COrderingDecorator::~COrderingDecorator()
{
    m_partner.Clear();
    m_kind.Empty();
    m_puzzlePiece.Release();
}

// Gives m_partner the way to the link held by the other item. A null partner, or one of another
// class, yields null.
CPartnerLink<IAnnotationOrdering>* COrderingDecorator::LinkOf(IAnnotationOrdering* partner)
{
    COrderingDecorator* ours = dynamic_cast<COrderingDecorator*>(partner);
    return ours != nullptr ? &ours->m_partner : nullptr;
}

// Builds the card as XML with two four-cornered paths, the shadow first so that the card, 3 up and
// left of it, paints over it. On return rect keeps its corner but has the card's size: with the
// margin of 8 on each side, a 100 x 20 text gives 116 x 36.
void COrderingDecorator::CreatePuzzlePiece(RectF& rect)
{
    const RectF g = Grown(rect, kCardMargin);
    const float l = g.X, t = g.Y, r = g.X + g.Width, b = g.Y + g.Height;
    const PointF shadow[4] = {{l + 3, t + 3}, {r + 3, t + 3}, {r + 3, b + 3}, {l + 3, b + 3}};
    const PointF card[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    CAtlStringA xml;
    xml.Format("<g class=\"group\" qvk_transform=\"rotate(0.00,285.50,238.50)\"><path fill-rule=\"evenodd\" "
               "d=\"%s z\" fill=\"#808080\" stroke=\"#808080\" stroke-width=\"3\" "
               "transform=\"rotate(0.00,287.00,240.00)\"/><path fill-rule=\"evenodd\" d=\"%s z\" fill=\"#ffffff\" "
               "stroke=\"#000000\" stroke-width=\"3\" transform=\"rotate(0.00,284.00,237.00)\"/></g>",
               Path(shadow, 4).GetString(), Path(card, 4).GetString());
    // May come back empty; the other methods test m_puzzlePiece and then treat the item as plain
    // text.
    m_puzzlePiece = ObjectFromXML(xml.GetString());
    rect.Width = g.Width;
    rect.Height = g.Height;
    if (m_puzzlePiece)
        m_puzzlePiece->put_RawPosition(rect);
}

// For a left item at (100, 100) sized 80 x 20, the area starts at (98, 98) and measures 284 x 24.
// The snap point lies at mid-height, y = 110, the set distance right of the text's edge at x =
// 180.
void COrderingDecorator::RecalculateSnapRect()
{
    if (m_side != E_POSITION_LEFT)
        return;
    const RectF r = RawRect(m_decoratedAnnotation);
    m_snapRect.SetRect(RectF(r.X - 2, r.Y - 2, r.Width + 4 + kLabelReach, r.Height + 4));
    m_snapRect.SetPoint(
        PointF(r.X + r.Width + CQuestionUtilities::DistanceBetweenLeftAndRight, r.Y + r.Height * 0.5f));
}

CComPtr<IAnnotation4Base> COrderingDecorator::PartnerText()
{
    return TextOf(m_partner.Get());
}

// ---------------------------------------------------------------------------
// Identity

HRESULT COrderingDecorator::QueryInterface(const _GUID& riid, void** ppvObject)
{
    return QueryPairedInterface(riid, UUID_IAnnotationOrdering, static_cast<IAnnotationOrdering*>(this), ppvObject);
}

ULONG COrderingDecorator::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG COrderingDecorator::Release()
{
    return CAnnotationBase::Release();
}

ANNOTATION_TYPE COrderingDecorator::GetAnnotationType()
{
    return ANNOTATION_ORDERING;
}

// Makes nothing: callers get an empty pointer whatever they pass.
CComPtr<IAnnotation4Base> COrderingDecorator::CreateNewChoice(CComPtr<IAnnotation4Base>)
{
    return CComPtr<IAnnotation4Base>();
}

void COrderingDecorator::SetMatch(CComPtr<IAnnotationOrdering> match)
{
    m_partner.Set(match.p);
}

// The caller receives a reference of its own, or an empty pointer when there is no partner.
CComPtr<IAnnotationOrdering> COrderingDecorator::GetMatch()
{
    return CComPtr<IAnnotationOrdering>(m_partner.Get());
}

// ---------------------------------------------------------------------------
// Properties

HRESULT COrderingDecorator::StoreProperty(const CAnnProp& property)
{
    if (property.m_propertyID != 99)
        return CQuestionChoiceDecorator::StoreProperty(property);
    return ReadSide(property, m_side);
}

HRESULT COrderingDecorator::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_SNAPHINT:
        return AnswerProp<CStringAProp>(property, m_kind);
    case 97:
        return AnswerProp<CSnapRectPtrProp>(property, &m_snapRect);
    // Answers the middle of the edge facing the other column: for a text at (100, 100) sized 80 x
    // 20, (180, 110) on the left side and (100, 110) on the right. With any other side the
    // property stays untouched, still with S_OK.
    case 98: {
        const RectF r = RawRect(m_decoratedAnnotation);
        if (m_side == E_POSITION_LEFT)
            return AnswerProp<CPointFProp>(property, PointF(r.X + r.Width, r.Y + r.Height * 0.5f));
        if (m_side == E_POSITION_RIGHT)
            return AnswerProp<CPointFProp>(property, PointF(r.X, r.Y + r.Height * 0.5f));
        return S_OK;
    }
    case 99:
        return AnswerProp<CPositionProp>(property, LONG(m_side));
    // Without a partner text this succeeds with an empty object; only a property of the wrong
    // class is refused.
    case 100: {
        CPartnerTextProp* partner = dynamic_cast<CPartnerTextProp*>(property);
        if (partner == nullptr)
            return E_INVALIDARG;
        partner->m_object = PartnerText();
        return S_OK;
    }
    default:
        return CQuestionChoiceDecorator::GetProperty(property);
    }
}

// ---------------------------------------------------------------------------
// Geometry

void COrderingDecorator::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    if (!m_decoratedAnnotation)
        return;
    const RectF own = RawRect(m_decoratedAnnotation);
    const RectF feedback = RawRect(m_feedbackGroup);
    if (m_puzzlePiece) {
        const RectF card = RawRect(m_puzzlePiece);
        // For left 50, top 60, a 100 x 20 text and a 116 x 36 card, the card goes to (52, 52) and
        // the text to (60, 60), leaving 8 on each side.
        m_puzzlePiece->put_RawPosition(RectF(left + kTextShift - (card.Width - own.Width) * 0.5f,
                                             top - (card.Height - own.Height) * 0.5f, card.Width, card.Height));
        m_decoratedAnnotation->put_RawPosition(left + kTextShift, top, left + kTextShift + own.Width,
                                               top + own.Height, true);
    } else {
        m_decoratedAnnotation->put_RawPosition(left, top, right, bottom, true);
    }
    // The mark goes just left of the partner's text; without a partner it
    // stays where it is.
    if (m_feedbackGroup) {
        if (CComPtr<IAnnotation4Base> partner = PartnerText()) {
            const RectF p = RawRect(partner);
            const float mid = p.Y + p.Height * 0.5f;
            // The mark's top, not its centre, sits at the partner's mid-height: a 16 x 16 mark
            // beside a 20 high text at (300, 100) spans x 279 to 295 and y 110 to 126.
            m_feedbackGroup->put_RawPosition(p.X - 5 - feedback.Width, mid, p.X - 5, mid + feedback.Height, follow);
        }
    }
    RecalculateSnapRect();
}

void COrderingDecorator::put_RawPosition(RectF rect)
{
    put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height, true);
}

void COrderingDecorator::OffsetBoundingRect(float dx, float dy)
{
    if (m_feedbackGroup)
        m_feedbackGroup->OffsetBoundingRect(dx, dy);
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->OffsetBoundingRect(dx, dy);
    if (m_puzzlePiece)
        m_puzzlePiece->OffsetBoundingRect(dx, dy);
    RecalculateSnapRect();
}

// ---------------------------------------------------------------------------
// Drawing

CRect COrderingDecorator::get_RedrawRect(bool withHandles, float zoom)
{
    // The card extends past the text, so its area is the one to repaint.
    if (m_puzzlePiece)
        return m_puzzlePiece->get_RedrawRect(withHandles, zoom);
    return CQuestionChoiceDecorator::get_RedrawRect(withHandles, zoom);
}

RectF COrderingDecorator::get_RedrawRectF()
{
    if (m_puzzlePiece)
        return m_puzzlePiece->get_RedrawRectF(true);
    return CQuestionChoiceDecorator::get_RedrawRectF();
}

HRESULT COrderingDecorator::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom)
{
    if (!m_decoratedAnnotation)
        return E_FAIL;
    // Centres the card on the text again before painting, so it follows a text whose place or size
    // changed without put_RawPosition. Card, mark and text are drawn in that order, keeping the
    // text on top, and a failure stops the rest.
    if (m_puzzlePiece) {
        const RectF card = RawRect(m_puzzlePiece), own = RawRect(m_decoratedAnnotation);
        m_puzzlePiece->put_RawPosition(RectF(own.X - (card.Width - own.Width) * 0.5f,
                                             own.Y - (card.Height - own.Height) * 0.5f, card.Width, card.Height));
        const HRESULT hr = m_puzzlePiece->DrawAnnotation(gc, area, flag, zoom);
        if (FAILED(hr))
            return hr;
    }
    if (m_feedbackGroup) {
        const HRESULT hr = m_feedbackGroup->DrawAnnotation(gc, area, flag, zoom);
        if (FAILED(hr))
            return hr;
    }
    const HRESULT hr = m_decoratedAnnotation->DrawAnnotation(gc, area, flag, zoom);
    // Positive success codes such as S_FALSE become S_OK; errors pass through.
    return hr > 0 ? S_OK : hr;
}

HRESULT COrderingDecorator::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                         unsigned long long mask, bool flag, Color)
{
    if (!m_decoratedAnnotation)
        return E_FAIL;
    CAnnotationDrawingHelper::DrawAnnotationSelectionStuff(Grown(RawRect(m_decoratedAnnotation), 20.0f),
                                                           m_decoratedAnnotation->get_Rotation(), gc, zoom, mask,
                                                           flag, false, false, false, false, nullptr, nullptr);
    return S_OK;
}

HRESULT COrderingDecorator::DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float)
{
    // A left item has no highlight and succeeds even without a graphics context, because the side
    // is tested first.
    if (m_side != E_POSITION_RIGHT)
        return S_OK;
    if (!gc)
        return E_INVALIDARG;
    SDSolidBrush brush(Color(0xC8A8D3FF));
    gc->FillRectangle(&brush, Grown(get_RedrawRectF(), 10.0f));
    return S_OK;
}

// ---------------------------------------------------------------------------
// XML

HRESULT COrderingDecorator::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    // A left item's text is written by its right partner, as part of that item's group; writing it
    // here too would store it twice.
    if (m_side == E_POSITION_LEFT)
        return S_OK;
    // Without a partner the item's own text is written alone.
    return WriteLockedGroup(mode, writer, page, L"decorator.ordering.", PartnerText());
}
