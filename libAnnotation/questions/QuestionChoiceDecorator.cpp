/*
 * Wraps one annotation object, m_decoratedAnnotation, as a choice of a question and passes
 * loading, saving, geometry, drawing, creation and erasing on to it; without such an object the
 * forwarded calls answer E_FAIL, an empty value or do nothing. Beside it the class may hold a
 * feedback group, a mark with an explanation, which storing property 103 builds and places around
 * the answer's current position. The group is drawn before the answer and shifted along with it by
 * OffsetBoundingRect, but it takes no part in saving. Though it derives from a compound, it
 * presents itself to list callers as empty. Derived classes supply the side and the partner, and
 * use the shared helpers here for interface lookup, side parsing and the locked group in the page
 * file.
 */
#include "QuestionChoiceDecorator.h"

#include <tinyxml.h>

#include <boost/make_shared.hpp>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "FontInfoProp.h"
#include "QuestionUtilities.h"
#include "SDGraphicsContext.h"
#include "TextSpansLinux.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "genguid.h"
#include "xmlannotation.h"

namespace {

// The explanation beside a marked answer.
const CFontInfo fiText(L"Arial", 1, 16.0f, false, false, false, 0xFF808080);

// The feedback stands this far from the answer.
const float kFeedbackGap = 5.0f;
// The mark's row starts this far below the answer's top and is this high.
const float kMarkDrop = 5.5f;
// Also the distance by which a mark placed below starts left of the answer, so changing it moves
// that mark sideways as well.
const float kMarkHeight = 20.0f;
// The frame reaches this far beyond the mark and the text.
const float kFrameMargin = 2.0f;
// The frame is white and nearly see-through: it only holds the group together.
const LONG kFrameTransparency = 63;

// The lock flags of a paired answer's group in the page file.
const LONG kLockedGroup = 30;

// The size handed to the text helper when it makes the explanation. The layout takes just the
// width the finished text reports; its height is set to the row it stands in.
const LONG kEditWidth = 800;
const LONG kEditHeight = 400;

// Accepts null and then answers an empty rectangle, so callers can measure an object without
// testing it first.
RectF RawRect(IAnnotation4Base* object)
{
    RectF rect;
    if (object != nullptr)
        object->get_RawPosition(&rect);
    return rect;
}

CComPtr<IAnnotation4Base> MakeFramePolygon(float left, float top, float right, float bottom)
{
    CAtlStringA points;
    points.Format("%.2f,%.2f", left, bottom);
    CAtlStringA corner;
    const float rest[4][2] = {{right, bottom}, {right, top}, {left, top}, {left, bottom}};
    for (const auto& point : rest) {
        corner.Format(" %.2f,%.2f", point[0], point[1]);
        points += corner;
    }
    CAtlStringA xml;
    xml.Format("<polygon fill=\"none\" points=\"%s\" stroke=\"#FFFFFF\" stroke-width=\"0\"/>", points.GetString());

    boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, xml.GetString())) ||
        document->FirstChildElement() == nullptr)
        return CComPtr<IAnnotation4Base>();
    CComPtr<IAnnotation4Base> polygon = CreateAnnotationObject(ANNOTATION_SHAPE, nullptr);
    if (!polygon || FAILED(polygon->LoadFromXML(document->FirstChildElement())))
        return CComPtr<IAnnotation4Base>();
    // Set after loading, because the markup itself says there is no fill.
    polygon->PutProperty(CColorProp(PROPID_FILLCOLOR, 0xFFFFFFFF));
    polygon->PutProperty(CLongProp(PROPID_TRANSPARENCY, kFrameTransparency));
    return polygon;
}

} // namespace

// The reference count starts at 1, so the creator already holds a reference. With E_POSITION_NONE
// feedback is neither placed nor given room beside the answer until a position is set. m_type is
// what GetAnnotationType answers while nothing is decorated.
CQuestionChoiceDecorator::CQuestionChoiceDecorator(ITempFileManager* manager)
    : CCompoundAnnotation(manager),
      m_bLanguageDirection(true),
      m_refCount(1),
      m_type(ANNOTATION_MULTIPLECHOICE),
      m_feedbackPosition(E_POSITION_NONE),
      m_labelWidth(0)
{
    m_bGroupable = false;
    m_fSelectionMargin = 0.0f;
}

// Runs after the members of a derived class are gone, such as an ordering item's card and its
// partner link, so nothing here may rely on them.
CQuestionChoiceDecorator::~CQuestionChoiceDecorator()
{
    m_feedbackGroup.Release();
    m_strQuestionXML.Empty();
    m_decoratedAnnotation.Release();
}

// Does nothing at this level. StoreProperty calls it when the language direction really changes,
// while m_bLanguageDirection still holds the old value.
void CQuestionChoiceDecorator::SwitchQuestionChoiceAnnotationSubPos(bool) {}

// There is no choice to make at this level, so the answer is null; COrderingDecorator overrides
// it.
CComPtr<IAnnotation4Base> CQuestionChoiceDecorator::CreateNewChoice(CComPtr<IAnnotation4Base>)
{
    return CComPtr<IAnnotation4Base>();
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CQuestionChoiceDecorator::StoreProperty(const CAnnProp& property)
{
    // The id does not prove the class of the property object. PropAs gives null for an object of
    // another class, and the case then answers E_INVALIDARG and stores nothing.
    switch (property.m_propertyID) {
    case PROPID_TRANSPARENCY:
        // The first child (a label) keeps its own transparency.
        for (size_t i = 1; i < m_annotations.GetCount(); ++i) {
            if (m_annotations[i])
                m_annotations[i]->PutProperty(property);
        }
        // Kept by CAnnotationBase directly, passing over CCompoundAnnotation, since the children
        // have just been dealt with here.
        return CAnnotationBase::StoreProperty(property);
    case PROPID_GUID: {
        const CStringProp* id = PropAs<CStringProp>(property);
        if (id == nullptr)
            return E_INVALIDARG;
        // This id belongs to the decorator and is not handed to the decorated object.
        // WriteLockedGroup writes it as the id of the group and gives the decorated object a new
        // one.
        m_strGUID = id->m_value;
        return S_OK;
    }
    case PROPID_QUESTIONXML: {
        const CStringAProp* xml = PropAs<CStringAProp>(property);
        if (xml == nullptr)
            return E_INVALIDARG;
        m_strQuestionXML = xml->m_value;
        return S_OK;
    }
    case 103: {
        const CCorrectnessProp* correctness = PropAs<CCorrectnessProp>(property);
        if (correctness == nullptr)
            return E_INVALIDARG;
        // Storing this property has a visible effect: it builds the feedback and may widen the
        // answer. It goes in as a CCorrectnessProp but is read back as a CBoolProp.
        return SetCorrectnessFeedback(*correctness);
    }
    case 107: {
        const CLongProp* width = PropAs<CLongProp>(property);
        if (width == nullptr)
            return E_INVALIDARG;
        m_labelWidth = width->m_value;
        return S_OK;
    }
    // Meant for the decorated object. The answer is S_OK whatever that object makes of it, and
    // also when there is none.
    case 121:
        if (m_decoratedAnnotation)
            m_decoratedAnnotation->PutProperty(property);
        return S_OK;
    case 122: {
        const CBoolProp* direction = PropAs<CBoolProp>(property);
        if (direction == nullptr)
            return E_INVALIDARG;
        // Storing the same direction again must not switch the layout a second time, so the hook
        // runs on a change alone. It runs before the new value is kept.
        if (direction->m_value != m_bLanguageDirection) {
            SwitchQuestionChoiceAnnotationSubPos(direction->m_value);
            m_bLanguageDirection = direction->m_value;
        }
        return S_OK;
    }
    default:
        return CAnnotationBase::StoreProperty(property);
    }
}

HRESULT CQuestionChoiceDecorator::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_GUID:
        return AnswerProp<CStringProp>(property, m_strGUID);
    case PROPID_QUESTIONXML:
        // An empty text counts as having no question XML, so a caller can tell a plain object from
        // a question by the result code.
        if (m_strQuestionXML.IsEmpty())
            return E_NOTIMPL;
        return AnswerProp<CStringAProp>(property, m_strQuestionXML);
    case 103:
        // Tells whether feedback has been built; neither the correctness nor the text can be read
        // back here.
        return AnswerProp<CBoolProp>(property, static_cast<bool>(m_feedbackGroup));
    case 107:
        return AnswerProp<CLongProp>(property, m_labelWidth);
    case 122:
        return AnswerProp<CBoolProp>(property, m_bLanguageDirection);
    default:
        return CCompoundAnnotation::GetProperty(property);
    }
}

// Null when the text cannot be turned into an object. Attach takes over the reference that came
// with the new object; a plain assignment would add a second one, and the object would never be
// freed.
CComPtr<IAnnotation4Base> CQuestionChoiceDecorator::ObjectFromXML(const char* text)
{
    IAnnotation4Base* made = nullptr;
    CComPtr<IAnnotation4Base> held;
    if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text, nullptr, &made, false)) && made)
        held.Attach(made);
    return held;
}

// Answers the side interface and the choice marker from this object and sends any other request to
// the decorated one. Such a pointer therefore counts its references on the decorated object, not
// on this one. side must be the IUnknown base of the very interface that sideId names, because it
// goes out as an untyped pointer.
HRESULT CQuestionChoiceDecorator::QueryPairedInterface(const _GUID& riid, const _GUID& sideId, IUnknown* side,
                                                       void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid == sideId)
        *ppvObject = side;
    else if (riid == UUID_IAnnotationQuestionChoice)
        *ppvObject = static_cast<IAnnotationQuestionChoice*>(this);
    else
        return m_decoratedAnnotation ? m_decoratedAnnotation->QueryInterface(riid, ppvObject) : E_NOINTERFACE;
    // The pointer given out carries its own reference. The decorated object's QueryInterface does
    // the same for its answers, which is why that branch returns earlier.
    static_cast<IAnnotationQuestionChoice*>(this)->AddRef();
    return S_OK;
}

// Takes the side either as a position property or as a plain number, so a CLongProp of 2 gives the
// same side as a CPositionProp of 2. For another class of property, side keeps its old value.
HRESULT CQuestionChoiceDecorator::ReadSide(const CAnnProp& property, E_POSITION& side)
{
    if (const CPositionProp* position = PropAs<CPositionProp>(property))
        side = E_POSITION(position->m_value);
    else if (const CLongProp* value = PropAs<CLongProp>(property))
        side = E_POSITION(value->m_value);
    else
        return E_INVALIDARG;
    return S_OK;
}

// Writes a group that carries this object's id and holds the decorated object and, if given, a
// second one. Both checks come before the first element is opened, so a refused call leaves the
// writer untouched.
HRESULT CQuestionChoiceDecorator::WriteLockedGroup(XSAVE mode, IORVELXMLWriter* writer, long page,
                                                   const wchar_t* idPrefix, IAnnotation4Base* second)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (!m_decoratedAnnotation)
        return E_FAIL;
    writer->startElement("g");
    writer->WriteTextAttribute("class", "group");
    writer->WriteTextAttributeW("xml:id", m_strGUID.GetString());
    writer->WriteLongAttribute("locked", kLockedGroup);
    // The group already bears m_strGUID, so its first member gets a new id, made with idPrefix, on
    // each save. This changes the decorated object itself; the second object keeps the id it has.
    m_decoratedAnnotation->PutProperty(CStringProp(PROPID_GUID, GenUUID::NewId(CAtlString(idPrefix))));
    HRESULT hr = m_decoratedAnnotation->SaveToXML(mode, writer, page);
    // The second object is skipped when the first could not be written, and the first error is the
    // one reported.
    if (SUCCEEDED(hr) && second != nullptr)
        hr = second->SaveToXML(mode, writer, page);
    // Closed even after a failure, so that what was written stays well-formed.
    writer->endElement("g");
    // Turns other success codes into plain S_OK.
    return FAILED(hr) ? hr : S_OK;
}

// ---------------------------------------------------------------------------
// Correctness feedback

HRESULT CQuestionChoiceDecorator::SetCorrectnessFeedback(const CCorrectnessProp& correctness)
{
    // Makes the mark and the explanation, groups them at the answer's present place, and then
    // widens the answer towards the side where the feedback stands. With the feedback below, or
    // without a position, the answer keeps its size.
    const CAtlString text = correctness.m_text;
    CComPtr<IAnnotation4Base> mark = CQuestionUtilities::CreateCorrectnessAnnotation(correctness.m_correctness);
    CComPtr<IAnnotation4Base> explanation;
    // Without a text there is no explanation object, and the group is built from the mark alone.
    if (!text.IsEmpty())
        explanation = CTextHelper::CreateTextAnnotation(text, &fiText, nullptr, kEditWidth, kEditHeight, true);

    CComPtr<IAnnotation4Base> group = CreateFeedbackGroup(mark, explanation);
    // Without a new group the previous feedback stays in place, and the call still succeeds.
    if (!group)
        return S_OK;
    RectF own;
    get_RawPosition(&own);
    const RectF frame = RawRect(group);
    m_feedbackGroup = group;
    // On the left just the left edge moves. An answer from x 100 to 200 with a feedback frame from
    // 18 to 100, 82 wide, is asked to span 13 to 200, since 100 - 82 - 5 = 13. The call is
    // virtual, so a derived class such as COrderingDecorator applies its own placing rule to this
    // rectangle.
    if (m_feedbackPosition == E_POSITION_LEFT)
        put_RawPosition(own.X - frame.Width - kFeedbackGap, own.Y, own.X + own.Width, own.Y + own.Height, true);
    else if (m_feedbackPosition == E_POSITION_RIGHT)
        put_RawPosition(own.X, own.Y, own.X + own.Width + frame.Width + kFeedbackGap, own.Y + own.Height, true);
    return S_OK;
}

// Places the mark and the text in page coordinates around the answer and returns them in a new
// collection with a frame; null if no collection can be made. left, top, right and bottom start as
// the answer's edges and then serve as a cursor for the next piece, while the frame variables
// follow what has been placed. Either piece may be null.
CComPtr<IAnnotation4Base> CQuestionChoiceDecorator::CreateFeedbackGroup(CComPtr<IAnnotation4Base> mark,
                                                                       CComPtr<IAnnotation4Base> text)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    get_RawPosition(&left, &top, &right, &bottom);
    const E_POSITION position = m_feedbackPosition;
    // The gap is put into the cursor here. On the left it has to be added back wherever the
    // answer's true edge is needed, hence the repeated left + kFeedbackGap.
    if (position == E_POSITION_LEFT)
        left -= kFeedbackGap;
    else
        right += kFeedbackGap;
    float frameLeft = left, frameTop = top, frameRight = right, frameBottom = bottom;

    if (mark) {
        const float markWidth = RawRect(mark).Width;
        if (position == E_POSITION_BELOW) {
            // For an answer from 100 to 200 with its bottom at 80 and a mark 20 wide, the row runs
            // from 85.5 to 105.5 and the mark from x 80 to 100. top must be set before bottom,
            // which is derived from it.
            top = bottom + kMarkDrop;
            bottom = top + kMarkHeight;
            left -= kMarkHeight;
            right = left + markWidth;
            mark->put_RawPosition(left, top, right, bottom, true);
            // Room between the mark and the text: in the example above the text starts at x 110.
            right += 10.0f;
            frameLeft = left;
            frameTop = top;
            frameRight = right;
            frameBottom = bottom;
        } else {
            // Beside the answer the mark's row hangs from the answer's top, not its bottom: a top
            // of 50 gives a row from 55.5 to 75.5.
            top += kMarkDrop;
            bottom = top + kMarkHeight;
            frameTop = top;
            frameBottom = bottom;
            if (position == E_POSITION_RIGHT) {
                // With the answer's right edge at 200 the cursor is at 205, so a mark 20 wide
                // covers 205 to 225, and the text follows at 225.
                mark->put_RawPosition(right, top, right + markWidth, bottom, true);
                right += markWidth;
            } else if (position == E_POSITION_LEFT) {
                // Flush against the answer's left edge.
                mark->put_RawPosition(left + kFeedbackGap - markWidth, top, left + kFeedbackGap, bottom, true);
                frameLeft = left + kFeedbackGap - markWidth;
            }
            // In these cases the frame begins at the answer's own left edge, so it reaches behind
            // the answer as well.
            if (position != E_POSITION_LEFT) {
                frameLeft = left;
                frameRight = right;
            }
        }
    }
    if (text) {
        const float textWidth = RawRect(text).Width;
        if (position == E_POSITION_RIGHT || position == E_POSITION_BELOW) {
            // The text takes over the current row: the mark's if there is one, otherwise the
            // answer's own top and bottom when it stands on the right.
            text->put_RawPosition(right, top, right + textWidth, bottom, true);
            right += textWidth;
        } else if (position == E_POSITION_LEFT) {
            // Left of the mark (or of the answer), on the mark's row.
            const float end = mark ? frameLeft : left + kFeedbackGap;
            const float textTop = mark ? top : top + kMarkDrop;
            text->put_RawPosition(end - textWidth, textTop, end, textTop + kMarkHeight, true);
            frameLeft = end - textWidth;
        }
        if (position != E_POSITION_LEFT)
            frameRight = right;
    }
    // On the left the frame stops at the answer's left edge, 95 + 5 = 100 in the example, and so
    // does not cover the answer.
    if (position == E_POSITION_LEFT)
        frameRight = left + kFeedbackGap;

    // The margin goes on the left, top and bottom; the right edge gets none. A frame from 20 to
    // 100 becomes 18 to 100, which is the width SetCorrectnessFeedback later reads from the group.
    frameLeft -= kFrameMargin;
    frameTop -= kFrameMargin;
    frameBottom += kFrameMargin;

    CComPtr<IAnnotation4Base> group = CreateAnnotationObject(ANNOTATION_COLLECTION, nullptr);
    if (!group)
        return CComPtr<IAnnotation4Base>();
    CComPtr<IAnnotation4List> list;
    group->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list));
    if (!list)
        return CComPtr<IAnnotation4Base>();
    // The frame goes in first, then the mark, then the text. A frame that could not be made is
    // left out without giving up the group.
    if (CComPtr<IAnnotation4Base> polygon = MakeFramePolygon(frameLeft, frameTop, frameRight, frameBottom))
        list->InsertAnnotation(polygon, -1);
    if (mark)
        list->InsertAnnotation(mark, -1);
    if (text)
        list->InsertAnnotation(text, -1);
    return group;
}

// ---------------------------------------------------------------------------
// Passed on to the decorated object

HRESULT CQuestionChoiceDecorator::LoadFromXML(TiXmlElement* element)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->LoadFromXML(element) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    // Writes the decorated object alone, without a group around it and without the feedback.
    // Classes that save a pair override this and can use WriteLockedGroup.
    return m_decoratedAnnotation ? m_decoratedAnnotation->SaveToXML(mode, writer, page) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::LoadFromISF(long* data, int count, long width, float scale, long flags)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->LoadFromISF(data, count, width, scale, flags) : E_FAIL;
}

CRect CQuestionChoiceDecorator::get_RedrawRect(bool withHandles, float zoom)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->get_RedrawRect(withHandles, zoom) : CRect();
}

RectF CQuestionChoiceDecorator::get_RedrawRectF()
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->get_RedrawRectF(true) : RectF();
}

HRESULT CQuestionChoiceDecorator::EraseCircle(tagPOINT centre, int radius, CRect* invalid)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->EraseCircle(centre, radius, invalid) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::EraseRegion(SDRegion& region, CRect* invalid)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->EraseRegion(region, invalid) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::ErasePolygon(const PointF* points, CRect* invalid)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->ErasePolygon(points, invalid) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom)
{
    // The feedback is drawn first, so the answer lies on top where the two overlap. If drawing it
    // fails, the answer is not drawn either.
    if (m_feedbackGroup) {
        const HRESULT hr = m_feedbackGroup->DrawAnnotation(gc, area, flag, zoom);
        if (FAILED(hr))
            return hr;
    }
    return m_decoratedAnnotation ? m_decoratedAnnotation->DrawAnnotation(gc, area, flag, zoom) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::DrawAnnotation(const SDGraphicsContextPtr& gc, tagRECT* clip, bool flag,
                                                 float zoom)
{
    // Without a clip a large area from the page origin is used. Otherwise the edges become an
    // origin and a size: 10, 20, 110, 70 turns into a rectangle at 10, 20 that is 100 wide and 50
    // high.
    RectF area(0.0f, 0.0f, 10000.0f, 10000.0f);
    if (clip != nullptr)
        area = RectF(static_cast<float>(clip->left), static_cast<float>(clip->top),
                     static_cast<float>(clip->right - clip->left), static_cast<float>(clip->bottom - clip->top));
    // Goes through the virtual overload, so a class that overrides that one alone also gets the
    // calls made with a tagRECT.
    return DrawAnnotation(gc, area, flag, zoom);
}

HRESULT CQuestionChoiceDecorator::GetAnnotationAsVectorList(bool flag, CAtlArray<tagPenPointF>& points, bool flag2)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->GetAnnotationAsVectorList(flag, points, flag2) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::InitializeAnnotationFromVectorList(CAtlArray<PointF>& points)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->InitializeAnnotationFromVectorList(points) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y,
                                                     unsigned flags, float zoom)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->OnCreateButtonDown(gc, x, y, flags, zoom) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y,
                                                    unsigned flags, float zoom, tagRECT* invalid)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->OnCreateMouseMove(gc, x, y, flags, zoom, invalid)
                                 : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float zoom)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->OnCreateButtonUp(gc, x, y, zoom) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::RestoreFromErasing(bool* changed, CAnnotationArray& pieces)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->RestoreFromErasing(changed, pieces) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                               unsigned long long mask, bool flag, Color color)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->DrawAnnotationSelectionStuff(gc, zoom, mask, flag, color)
                                 : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::DrawAnnotationLinkAnimation(const SDGraphicsContextPtr& gc, float zoom,
                                                              unsigned long step)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->DrawAnnotationLinkAnimation(gc, zoom, step) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::DrawAnnotationQuestionChoiceSelectedAnimation(const SDGraphicsContextPtr& gc,
                                                                                float zoom, unsigned long step)
{
    return m_decoratedAnnotation
               ? m_decoratedAnnotation->DrawAnnotationQuestionChoiceSelectedAnimation(gc, zoom, step)
               : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float zoom)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->DrawAnnotationHighlight(gc, zoom) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional,
                                                 float* distance)
{
    return m_decoratedAnnotation
               ? m_decoratedAnnotation->PositionHandle(hit, zoom, x, y, proportional, distance, nullptr)
               : E_FAIL;
}

void CQuestionChoiceDecorator::moveResizeHandleByDistance(PointF& out, PointF distance, float zoom)
{
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->moveResizeHandleByDistance(out, distance, zoom);
}

void CQuestionChoiceDecorator::ResizeAnnotationAsPartOfGroup(float oldLeft, float oldTop, float oldRight,
                                                             float oldBottom, float newLeft, float newTop,
                                                             float newRight, float newBottom, float groupRotation)
{
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->ResizeAnnotationAsPartOfGroup(oldLeft, oldTop, oldRight, oldBottom, newLeft, newTop,
                                                             newRight, newBottom, groupRotation);
}

// All four pointers must be valid, since they are written without a test when there is no
// decorated object.
void CQuestionChoiceDecorator::get_RawPosition(float* left, float* top, float* right, float* bottom)
{
    if (m_decoratedAnnotation) {
        m_decoratedAnnotation->get_RawPosition(left, top, right, bottom);
        return;
    }
    *left = *top = *right = *bottom = 0.0f;
}

void CQuestionChoiceDecorator::get_RawPosition(RectF* rect)
{
    *rect = RawRect(m_decoratedAnnotation);
}

// Leaves the feedback group where it is. SetCorrectnessFeedback relies on this: it widens the
// answer after the feedback has been placed, and the feedback must not move with it.
void CQuestionChoiceDecorator::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->put_RawPosition(left, top, right, bottom, follow);
}

void CQuestionChoiceDecorator::put_RawPosition(RectF rect)
{
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->put_RawPosition(rect);
}

void CQuestionChoiceDecorator::OffsetBoundingRect(float dx, float dy)
{
    // The feedback is stored in page coordinates of its own, so it has to be shifted by the same
    // amount or it would stay behind when the answer is moved.
    if (m_feedbackGroup)
        m_feedbackGroup->OffsetBoundingRect(dx, dy);
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->OffsetBoundingRect(dx, dy);
}

float CQuestionChoiceDecorator::get_Rotation()
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->get_Rotation() : 0.0f;
}

void CQuestionChoiceDecorator::put_Rotation(float angle, PointF* centre)
{
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->put_Rotation(angle, centre);
}

HRESULT CQuestionChoiceDecorator::DrawLink(const SDGraphicsContextPtr& gc, float zoom)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->DrawLink(gc, zoom) : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::DrawSound(const SDGraphicsContextPtr& gc, float zoom)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->DrawSound(gc, zoom) : E_FAIL;
}

ANNOTATION_TYPE CQuestionChoiceDecorator::GetAnnotationType()
{
    // Callers see the type of the wrapped object, not that of a choice; m_type is merely the
    // fallback.
    return m_decoratedAnnotation ? m_decoratedAnnotation->GetAnnotationType() : m_type;
}

HITTEST CQuestionChoiceDecorator::ATSelectAnnotationIfHit(PointF point)
{
    // Unlike most forwarded calls, this one falls back on the compound's own hit test when nothing
    // is decorated.
    return m_decoratedAnnotation ? m_decoratedAnnotation->ATSelectAnnotationIfHit(point)
                                 : CCompoundAnnotation::ATSelectAnnotationIfHit(point);
}

void CQuestionChoiceDecorator::GoingOutOfScope()
{
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->GoingOutOfScope();
}

HRESULT CQuestionChoiceDecorator::GenerateGUID()
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->GenerateGUID() : E_FAIL;
}

HRESULT CQuestionChoiceDecorator::DrawInformation(const SDGraphicsContextPtr& gc, float zoom)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->DrawInformation(gc, zoom) : E_FAIL;
}

void CQuestionChoiceDecorator::SetCalculateStraightLineEndPropertyNeeded(bool) {}

// Accepts the event and does nothing with it; a caller cannot tell from the result that it was
// ignored.
HRESULT CQuestionChoiceDecorator::OnLButtonUp(unsigned, PointF, float)
{
    return S_OK;
}

HRESULT CQuestionChoiceDecorator::DrawObjectTag(const SDGraphicsContextPtr& gc, float zoom)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->DrawObjectTag(gc, zoom) : E_FAIL;
}

// ---------------------------------------------------------------------------
// IAnnotation4List

unsigned CQuestionChoiceDecorator::GetCount()
{
    // Reports no children even though StoreProperty walks m_annotations, so outside code cannot
    // reach or change them through the list interface.
    return 0;
}

CComPtr<IAnnotation4Base> CQuestionChoiceDecorator::GetSubAnnotationByIndex(unsigned)
{
    return CComPtr<IAnnotation4Base>();
}

unsigned CQuestionChoiceDecorator::GetIndexForAnnotation(IAnnotation4Base*)
{
    // Zero is no sign that the object was found; the argument is not looked at.
    return 0;
}

HRESULT CQuestionChoiceDecorator::RemoveAnnotation(IAnnotation4Base*)
{
    return E_FAIL;
}

HRESULT CQuestionChoiceDecorator::FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&)
{
    // The reference passed in is left as it was, so a caller must go by the result code.
    return E_FAIL;
}

HRESULT CQuestionChoiceDecorator::InsertAnnotation(IAnnotation4Base*, int)
{
    return E_FAIL;
}

HRESULT CQuestionChoiceDecorator::InsertAnnotations(IAnnotation4List*)
{
    return E_FAIL;
}

HRESULT CQuestionChoiceDecorator::InsertAnnotation2(IAnnotation4Base*, int)
{
    return E_FAIL;
}

HRESULT CQuestionChoiceDecorator::RemoveAll()
{
    return E_FAIL;
}

CComPtr<IAnnotation4Base> CQuestionChoiceDecorator::GetSubAnnotationByPoint(PointF, float, unsigned long long,
                                                                           HITTEST*, ANNOTATION_TYPE)
{
    // The hit test output is not written, so the caller's variable keeps its former value.
    return CComPtr<IAnnotation4Base>();
}

HRESULT CQuestionChoiceDecorator::RecalculateBoundingRect(bool)
{
    // There are no bounds to work out from children here: the position comes from the decorated
    // object.
    return E_FAIL;
}

bool CQuestionChoiceDecorator::HasAnnotation(ANNOTATION_ID)
{
    return false;
}

bool CQuestionChoiceDecorator::TellsPlaceChanges() const
{
    return false;
}
