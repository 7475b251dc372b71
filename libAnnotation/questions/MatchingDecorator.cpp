/*
 * Draws an answer text on a jigsaw-shaped card and pairs it with another piece. Card and text are
 * separate objects: put_RawPosition and OffsetBoundingRect move both and then refresh the snap
 * rectangle, while SetPuzzleHeight and RestorePuzzleHeight change the card alone. A new card comes
 * from ReplacePuzzlePiece, which turns the SVG text of PuzzlePieceXML into an object. The side
 * settles the outline and the snap point; it first comes from a counter shared by all pieces, so
 * the order in which pieces are made matters.
 */
#include "MatchingDecorator.h"

#include <algorithm>

#include "AnnProp.h"
#include "AnnotationDrawingHelper.h"
#include "DecoratorGeometry.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

namespace {

const char kKind[] = "MATCHING";
const float kSnapDistance = 50.0f;
// The text stands this far inside the piece; the shadow reaches this far
// beyond the card.
const float kTextInset = 35.0f;
const float kShadowWidth = 8.0f;
const float kTabDepth = 25.0f;
// A left item's text is reached this far from the right for handles.
const int kLeftHandleShift = 60;

int s_nextSide = 1;

} // namespace

using namespace decorator_geometry;

CMatchingDecorator::CMatchingDecorator(CComPtr<IAnnotation4Base> object, E_POSITION)
    : CQuestionChoiceDecorator(nullptr), m_kind(kKind), m_side(E_POSITION_NONE), m_partner(&LinkOf)
{
    m_decoratedAnnotation = object;
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->GenerateGUID();
    m_type = ANNOTATION_MATCHING;
    // The position argument plays no part: sides alternate in order of construction, 1 left, 2
    // right, 3 left. ResetSideCounter makes the next piece a left one and leaves existing pieces
    // as they are.
    m_side = (s_nextSide++ % 2) == 1 ? E_POSITION_LEFT : E_POSITION_RIGHT;
    m_feedbackPosition = m_side;
    // Needs m_side to be set, because PuzzlePieceXML has no outline for E_POSITION_NONE.
    CreatePuzzlePieceBasedOffMainAnn();
    m_snapRect.SetSnapHints(kKind);
    m_snapRect.SetDistance(kSnapDistance);
    m_snapRect.SetPosition(m_side);
    RecalculateSnapRect();
}

CMatchingDecorator::~CMatchingDecorator()
{
    m_partner.Clear();
    m_puzzlePiece.Release();
    m_kind.Empty();
}

void CMatchingDecorator::ResetSideCounter()
{
    s_nextSide = 1;
}

CPartnerLink<IAnnotationMatching>* CMatchingDecorator::LinkOf(IAnnotationMatching* partner)
{
    CMatchingDecorator* ours = dynamic_cast<CMatchingDecorator*>(partner);
    return ours != nullptr ? &ours->m_partner : nullptr;
}

CAtlStringA CMatchingDecorator::PuzzlePieceXML(RectF r, E_POSITION side)
{
    // h is the straight edge above and below a middle part 50 high. At (0, 0) with 200 x 150, h is
    // 50 and d is 100; a height under 50 would make h negative and cross the outline over itself.
    const float h = (r.Height - 50.0f) * 0.5f;
    const float bottom = r.Y + r.Height;
    const float d = bottom - h;
    const float right = r.X + r.Width;
    CAtlStringA xml;
    if (side == E_POSITION_LEFT) {
        const PointF card[8] = {{r.X, r.Y},
                                {right, r.Y},
                                {right, r.Y + h},
                                {right - kTabDepth, r.Y + h + 12.5f},
                                {right - kTabDepth, d - 12.5f},
                                {right, d},
                                {right, bottom},
                                {r.X, bottom}};
        PointF shadow[8];
        for (int i = 0; i < 8; ++i)
            shadow[i] = PointF(card[i].X - kShadowWidth, card[i].Y + 6.0f);
        // Path leaves its text open, so the z closes it. The rotations are by zero degrees, so
        // their fixed centres shift nothing.
        xml.Format("<g class=\"group\"> <path fill-rule=\"evenodd\" d=\"%s z\" fill=\"#808080\" stroke=\"#808080\" "
                   "stroke-width=\"3\" transform=\"rotate(0.00,139.61,133.15)\"/> <path fill-rule=\"evenodd\" "
                   "d=\"%s z\" style=\"fill:#ffffff\" stroke=\"#000000\" stroke-width=\"3\" "
                   "transform=\"rotate(0.00,131.61,127.15)\"/> </g>",
                   Path(shadow, 8).GetString(), Path(card, 8).GetString());
    } else if (side == E_POSITION_RIGHT) {
        // The tab lies inside the rectangle, so the body begins one tab depth in. The shadow
        // covers only the body and falls to the right, away from the joining edge.
        const float body = r.X + kTabDepth;
        const PointF shadow[4] = {{body + kShadowWidth, r.Y + 6.0f},
                                  {right + kShadowWidth, r.Y + 6.0f},
                                  {right + kShadowWidth, bottom + 6.0f},
                                  {body + kShadowWidth, bottom + 6.0f}};
        // The tab has the measures of the left piece's notch: in a 200 x 150 piece at (0, 0) it
        // runs from y 50 to 100 at x 25 and from 62.5 to 87.5 at x 0. Two pieces therefore fit
        // only with equal top and height.
        const PointF card[8] = {{r.X, r.Y + h + 12.5f}, {body, r.Y + h}, {body, r.Y},       {right, r.Y},
                                {right, bottom},        {body, bottom},  {body, d}, {r.X, d - 12.5f}};
        xml.Format("<g class=\"group\"> <path fill-rule=\"evenodd\" d=\"%sz\" fill=\"#808080\"  stroke=\"#808080\" "
                   "stroke-width=\"3\" transform=\"rotate(0.00,304.57,216.25)\"/><path fill-rule=\"evenodd\" "
                   "d=\"%s z\" style=\"fill:#ffffff\"  stroke=\"#000000\" stroke-width=\"3\" "
                   "transform=\"rotate(0.00,296.57,210.25)\"/> </g>",
                   Path(shadow, 4).GetString(), Path(card, 8).GetString());
    }
    return xml;
}

void CMatchingDecorator::ReplacePuzzlePiece(RectF rect)
{
    // A side only property 99 can set has no shape: the old piece stays.
    CComPtr<IAnnotation4Base> piece = ObjectFromXML(PuzzlePieceXML(rect, m_side).GetString());
    if (!piece)
        return;
    // The new piece takes over the old one's id, so that what refers to the piece by id still
    // finds it after a rebuild.
    if (m_puzzlePiece) {
        CStringProp id(PROPID_GUID);
        if (SUCCEEDED(m_puzzlePiece->GetProperty(&id)))
            piece->PutProperty(id);
    }
    m_puzzlePiece = piece;
}

void CMatchingDecorator::CreatePuzzlePieceBasedOffMainAnn()
{
    // A text of 100 x 40 at (50, 50) gets a piece of 170 x 110 at (15, 15). put_RawPosition takes
    // the inset off again, which leaves the text where it was.
    const RectF rect = Grown(RawRect(m_decoratedAnnotation), kTextInset);
    ReplacePuzzlePiece(rect);
    put_RawPosition(rect);
}

void CMatchingDecorator::RecalculateSnapRect()
{
    RectF r;
    get_RawPosition(&r);
    const RectF target(r.X - 2, r.Y - 2, r.Width + 4, r.Height + 4);
    m_snapRect.SetRect(target);
    // The snap point lies at the middle of the joining edge: for bounds of 200 x 150 at (0, 0) it
    // is (202, 75) on a left piece and (-2, 75) on a right one.
    const float x = m_side == E_POSITION_LEFT ? r.X + r.Width + 2 : r.X - 2;
    m_snapRect.SetPoint(PointF(x, target.Y + target.Height * 0.5f));
    m_snapRect.SetPosition(m_side);
}

// ---------------------------------------------------------------------------
// Identity

HRESULT CMatchingDecorator::QueryInterface(const _GUID& riid, void** ppvObject)
{
    return QueryPairedInterface(riid, UUID_IAnnotationMatching, static_cast<IAnnotationMatching*>(this), ppvObject);
}

ULONG CMatchingDecorator::AddRef()
{
    // IAnnotationMatching is a second way to IUnknown; both use the one count of CAnnotationBase,
    // so a pointer of either kind keeps the object alive.
    return CAnnotationBase::AddRef();
}

ULONG CMatchingDecorator::Release()
{
    return CAnnotationBase::Release();
}

ANNOTATION_TYPE CMatchingDecorator::GetAnnotationType()
{
    return ANNOTATION_MATCHING;
}

CComPtr<IAnnotation4Base> CMatchingDecorator::CreateNewChoice(CComPtr<IAnnotation4Base>)
{
    return CComPtr<IAnnotation4Base>();
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CMatchingDecorator::StoreProperty(const CAnnProp& property)
{
    if (property.m_propertyID != 99)
        return CQuestionChoiceDecorator::StoreProperty(property);
    return ReadSide(property, m_side);
}

HRESULT CMatchingDecorator::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_SNAPHINT:
        return AnswerProp<CStringAProp>(property, m_kind);
    case 97:
        // Hands out the address of the member, which is good only as long as this piece lives.
        return AnswerProp<CSnapRectPtrProp>(property, &m_snapRect);
    case 98: {
        RectF r;
        get_RawPosition(&r);
        // One tab depth in from the joining edge at half height: bounds of 200 x 150 at (0, 0)
        // give (175, 75) on a left piece and (25, 75) on a right one. Another side answers S_OK
        // and leaves the property unfilled.
        if (m_side == E_POSITION_LEFT)
            return AnswerProp<CPointFProp>(property, PointF(r.X + r.Width - kTabDepth, r.Y + r.Height * 0.5f));
        if (m_side == E_POSITION_RIGHT)
            return AnswerProp<CPointFProp>(property, PointF(r.X + kTabDepth, r.Y + r.Height * 0.5f));
        return S_OK;
    }
    case 99:
        return AnswerProp<CPositionProp>(property, LONG(m_side));
    default:
        return CQuestionChoiceDecorator::GetProperty(property);
    }
}

// ---------------------------------------------------------------------------
// Pairing

void CMatchingDecorator::SetMatch(CComPtr<IAnnotationMatching> match)
{
    m_partner.Set(match.p);
}

CComPtr<IAnnotationMatching> CMatchingDecorator::GetMatch()
{
    return CComPtr<IAnnotationMatching>(m_partner.Get());
}

void CMatchingDecorator::SetPuzzleHeight(RectF rect)
{
    // Only top and height follow the partner, as tab and notch need. A piece of 200 x 110 at (10,
    // 20) given top 0 and height 160 becomes 200 x 160 at (10, 0); the text stays put.
    const RectF piece = RawRect(m_puzzlePiece);
    const RectF fitted(piece.X, rect.Y, piece.Width, rect.Height);
    ReplacePuzzlePiece(fitted);
    if (m_puzzlePiece)
        m_puzzlePiece->put_RawPosition(fitted);
}

void CMatchingDecorator::RestorePuzzleHeight(RectF& rect)
{
    // SetPuzzleHeight leaves the text alone, so the own height can be had from it: top 60 and
    // height 40 give top 25 and height 110. What the caller passed in rect is overwritten.
    const RectF own = Grown(RawRect(m_decoratedAnnotation), kTextInset);
    rect = RawRect(m_puzzlePiece);
    rect.Y = own.Y;
    rect.Height = own.Height;
    ReplacePuzzlePiece(rect);
    if (m_puzzlePiece)
        m_puzzlePiece->put_RawPosition(rect);
}

// ---------------------------------------------------------------------------
// Geometry

void CMatchingDecorator::get_RawPosition(float* left, float* top, float* right, float* bottom)
{
    RectF r;
    get_RawPosition(&r);
    *left = r.X;
    *top = r.Y;
    *right = r.X + r.Width;
    *bottom = r.Y + r.Height;
}

void CMatchingDecorator::get_RawPosition(RectF* rect)
{
    RectF r = RawRect(m_puzzlePiece);
    // The width of the shadow does not count: a piece 208 wide is reported as 200. A feedback
    // group does count and extends the bounds.
    r.Width -= kShadowWidth;
    if (m_feedbackGroup)
        r = Union(r, RawRect(m_feedbackGroup));
    *rect = r;
}

void CMatchingDecorator::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    float l = left, r = right;
    // A feedback group takes room on the outer side. With a group from x 10 to 40, a left piece
    // starts at 45; on a right piece r ends 5 before the group, which narrows the text.
    if (m_feedbackGroup) {
        const RectF f = RawRect(m_feedbackGroup);
        if (m_side == E_POSITION_LEFT)
            l = f.X + f.Width + 5.0f;
        else if (m_side == E_POSITION_RIGHT)
            r = f.X - 5.0f;
    }
    const float w = right - left, h = bottom - top;
    ReplacePuzzlePiece(RectF(l, top, w, h));
    if (m_puzzlePiece)
        m_puzzlePiece->put_RawPosition(l, top, l + w, top + h, follow);
    if (m_decoratedAnnotation && (m_side == E_POSITION_LEFT || m_side == E_POSITION_RIGHT))
        m_decoratedAnnotation->put_RawPosition(l + kTextInset, top + kTextInset, r - kTextInset, bottom - kTextInset,
                                               true);
    // Last, because it reads the bounds the steps above have just set.
    RecalculateSnapRect();
}

void CMatchingDecorator::put_RawPosition(RectF rect)
{
    put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height, true);
}

void CMatchingDecorator::OffsetBoundingRect(float dx, float dy)
{
    if (m_puzzlePiece)
        m_puzzlePiece->OffsetBoundingRect(dx, dy);
    if (m_feedbackGroup)
        m_feedbackGroup->OffsetBoundingRect(dx, dy);
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->OffsetBoundingRect(dx, dy);
    RecalculateSnapRect();
}

HRESULT CMatchingDecorator::PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance)
{
    // The piece goes first, and its failure leaves the text untouched. The rotate handle is passed
    // to the text alone.
    if (hit.Bits() != HITTEST_ROTATE && m_puzzlePiece) {
        const HRESULT hr = m_puzzlePiece->PositionHandle(hit, zoom, x, y, proportional, distance, nullptr);
        if (FAILED(hr))
            return hr;
    }
    if (!m_decoratedAnnotation)
        return E_FAIL;
    // The text's edges lie inside the piece, so the pointer is moved in to match: x 300 becomes
    // 240 on a left piece and 265 on a right one.
    const int shift = m_side == E_POSITION_LEFT ? kLeftHandleShift : int(kTextInset);
    return m_decoratedAnnotation->PositionHandle(hit, zoom, x - shift, y - int(kTextInset), proportional, distance,
                                                 nullptr);
}

// ---------------------------------------------------------------------------
// Drawing

CRect CMatchingDecorator::get_RedrawRect(bool withHandles, float zoom)
{
    return m_puzzlePiece ? m_puzzlePiece->get_RedrawRect(withHandles, zoom) : CRect();
}

RectF CMatchingDecorator::get_RedrawRectF()
{
    return m_puzzlePiece ? m_puzzlePiece->get_RedrawRectF(true) : RectF();
}

HRESULT CMatchingDecorator::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom)
{
    // The order matters: the white card would cover a text drawn before it. A missing piece or
    // feedback group is skipped, a missing text is an error.
    for (IAnnotation4Base* part : {m_puzzlePiece.p, m_feedbackGroup.p}) {
        if (part == nullptr)
            continue;
        const HRESULT hr = part->DrawAnnotation(gc, area, flag, zoom);
        if (FAILED(hr))
            return hr;
    }
    if (!m_decoratedAnnotation)
        return E_FAIL;
    const HRESULT hr = m_decoratedAnnotation->DrawAnnotation(gc, area, flag, zoom);
    // Other success codes such as S_FALSE become S_OK; failures pass through.
    return hr > 0 ? S_OK : hr;
}

HRESULT CMatchingDecorator::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                         unsigned long long mask, bool flag, Color)
{
    if (!m_puzzlePiece)
        return E_FAIL;
    CAnnotationDrawingHelper::DrawAnnotationSelectionStuff(Grown(RawRect(m_puzzlePiece), 20.0f),
                                                           m_puzzlePiece->get_Rotation(), gc, zoom, mask, flag, true,
                                                           true, false, false, nullptr, nullptr);
    return S_OK;
}

HRESULT CMatchingDecorator::DrawAnnotationQuestionChoiceSelectedAnimation(const SDGraphicsContextPtr& gc, float zoom,
                                                                          unsigned long step)
{
    // Without a partner nothing is drawn. The animation goes round this piece and the partner's
    // text, which is the object TextOf gets from it.
    CComPtr<IAnnotation4Base> partner = TextOf(m_partner.Get());
    if (!partner)
        return S_OK;
    RectF own;
    get_RawPosition(&own);
    CAnnotationDrawingHelper::DrawAnimation(gc, Color(0xFF00008B), zoom, step, Union(own, RawRect(partner)));
    return S_OK;
}

HRESULT CMatchingDecorator::DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float)
{
    if (!gc)
        return E_INVALIDARG;
    const RectF r = get_RedrawRectF();
    const float right = r.X + r.Width + 5, bottom = r.Y + r.Height + 5, top = r.Y - 5;
    // The rectangle is grown by 5 all round before the notch is placed. For a top of 0 and a
    // height of 150, t0 is 60, so a left piece's notch opens from y 55 to 95.
    const float t0 = 5 + (r.Height + 10 - 50) * 0.5f, t1 = t0 - 5;
    PointF points[8];
    if (m_side == E_POSITION_RIGHT) {
        const float body = r.X + 20, tip = r.X - 5;
        const PointF right8[8] = {{body, top},
                                  {right, top},
                                  {right, bottom},
                                  {body, bottom},
                                  {body, bottom - t1},
                                  {tip, bottom - t1 - 12.5f},
                                  {tip, r.Y - 10 + t1 + 12.5f},
                                  {body, r.Y - 10 + t1}};
        std::copy(right8, right8 + 8, points);
    } else {
        const PointF left8[8] = {{r.X - 5, top},
                                 {right, top},
                                 {right, top + t0},
                                 {right - kTabDepth, top + t0 + 12.5f},
                                 {right - kTabDepth, bottom - t0 - 12.5f},
                                 {right, bottom - t0},
                                 {right, bottom},
                                 {r.X - 5, bottom}};
        std::copy(left8, left8 + 8, points);
    }
    SDSolidBrush brush(Color(0xC8A8D3FF));
    gc->FillPolygon(&brush, points, 8);
    return S_OK;
}

// ---------------------------------------------------------------------------
// XML

HRESULT CMatchingDecorator::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    return WriteLockedGroup(mode, writer, page, L"decorator.match.", m_puzzlePiece);
}
