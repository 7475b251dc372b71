/*
 * Keeps one answer choice as a list of three children in fixed order, label, body and button, and
 * lays them out, draws them, saves them and loads them. The label, body and button members point
 * at the same objects as the list, so code that swaps one has to update both. Two button looks,
 * plain and selected, are kept beside the list; changing the selection puts the other look in the
 * shown button's place. On loading, the looks may only be planned, with their fill numbers
 * reserved, and are built when first needed. Layout scales the children over repeated passes until
 * their common rectangle fits the wanted one, mirrored when the language direction is false.
 */
#include "MultipleChoiceDecorator.h"

#include <cmath>
#include <memory>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationDrawingHelper.h"
#include "AnnotationFactory.h"
#include "FontInfoProp.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDSolidBrush.h"
#include "TextSpansLinux.h"
#include "annotationhelper.h"
#include "brushhelper.h"
#include "createorvelxmlwriter.h"
#include "suitefeatures.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

// The font of labels made without a font from the caller: the wrapping constructor and the
// CreateNewChoice that takes an object use it.
const CFontInfo fiChoice(L"Arial", 1, 24.0f, false, false, false, 0x00000000);

// These numbers are compared with m_propertyID in StoreProperty and GetProperty, and some are also
// sent on to the children: 25 asks the body for its text model, and 122 tells a child the language
// direction.
const PROPERTYID kPropId = 7;
const PROPERTYID kPropModel = 25;
const PROPERTYID kPropCombined = 28;
const PROPERTYID kPropHasMetafile = 57;
const PROPERTYID kPropChildList = 60;
const PROPERTYID kPropSelected = 93;
const PROPERTYID kPropLabelText = 94;
const PROPERTYID kPropBodyText = 95;
const PROPERTYID kPropBodyType = 96;
const PROPERTYID kPropFeedback = 103;
const PROPERTYID kPropExtra = 106;
const PROPERTYID kPropLabelWidth = 107;
const PROPERTYID kPropFont = 108;
const PROPERTYID kPropToSelection = 119;
const PROPERTYID kPropToChoice = 120;
const PROPERTYID kPropDirection = 122;

// Distance in page units between button and label. LayoutPass also demands it as spare width
// beside the button before it places anything.
const float kGap = 5.0f;
// Upper bound for the loop in put_RawPosition, which could otherwise go on when the children never
// reach the wanted width.
const int kLayoutPasses = 12;

// The button looks, in absolute page units; the choice moves them in place.
// Circles are written as the equal-radius ellipses the object reader takes.
const char kRoundNormal[] =
    "<g class=\"group\" transform=\"rotate(0.00,192.75,99.75)\" qvk_transform=\"rotate(0.00,192.75,99.75)\">"
    "<ellipse cx=\"194.01\" cy=\"101.01\" rx=\"9.49\" ry=\"9.49\" fill=\"#808080\" stroke=\"#808080\" "
    "stroke-width=\"1\" transform=\"rotate(0.00,194.01,101.01)\" metadatatoken=\"annotationmetadata/metadata.xml\"/>"
    "<ellipse cx=\"191.49\" cy=\"98.49\" rx=\"9.49\" ry=\"9.49\" fill=\"#ffffff\" stroke=\"#000000\" "
    "stroke-width=\"1\" transform=\"rotate(0.00,191.49,98.49)\" metadatatoken=\"annotationmetadata/metadata.xml\"/>"
    "</g>";
// The inner group repeats the plain look, and the dot of radius 5.69 comes last so that it is
// painted over the white disc, on the same centre. The grey disc lies 2.52 right of and below the
// white one (170.01 - 167.49) and shows as a shadow. The place differs from the plain look's, so a
// look must be given a rectangle before it is shown.
const char kRoundSelected[] =
    "<g class=\"group\" transform=\"rotate(0.00,168.75,293.75)\" qvk_transform=\"rotate(0.00,168.75,293.75)\">"
    "<g class=\"group\" transform=\"rotate(0.00,168.75,293.75)\" qvk_transform=\"rotate(0.00,168.75,293.75)\">"
    "<ellipse cx=\"170.01\" cy=\"295.01\" rx=\"9.49\" ry=\"9.49\" fill=\"#808080\" stroke=\"#808080\" "
    "stroke-width=\"1\" transform=\"rotate(0.00,170.01,295.01)\" metadatatoken=\"annotationmetadata/metadata.xml\"/>"
    "<ellipse cx=\"167.49\" cy=\"292.49\" rx=\"9.49\" ry=\"9.49\" fill=\"#ffffff\" stroke=\"#000000\" "
    "stroke-width=\"1\" transform=\"rotate(0.00,167.49,292.49)\" metadatatoken=\"annotationmetadata/metadata.xml\"/>"
    "</g>"
    "<ellipse cx=\"167.49\" cy=\"292.49\" rx=\"5.69\" ry=\"5.69\" fill=\"#3e9eff\" stroke=\"#3e9eff\" "
    "stroke-width=\"1\" transform=\"rotate(0.00,167.49,292.49)\" metadatatoken=\"annotationmetadata/metadata.xml\"/>"
    "</g>";
// The grey square comes first because later elements are painted over earlier ones; only its right
// and lower edges stay visible behind the white one.
const char kSquareNormal[] =
    "<g class=\"group\" transform=\"rotate(0.00,183.14,224.86)\" qvk_transform=\"rotate(0.00,183.14,224.86)\">"
    "<path d=\"M176.60 218.89 L194.27 218.89 L194.27 235.73 L176.60 235.73 z\" fill-rule=\"evenodd\" "
    "fill=\"#808080\" stroke=\"#808080\" stroke-width=\"3\" transform=\"rotate(0.00,185.43,227.31)\"/>"
    "<path d=\"M172.00 214.00 L193.45 214.00 L193.45 234.55 L172.00 234.55 z\" fill-rule=\"evenodd\" "
    "fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"1\" transform=\"rotate(0.00,182.73,224.28)\"/>"
    "</g>";
// The plain square in an inner group, then a tick of two lines that meet at 93.96,207.53.
const char kSquareSelected[] =
    "<g class=\"group\" transform=\"rotate(0.00,96.13,201.86)\" qvk_transform=\"rotate(0.00,96.13,201.86)\">"
    "<g class=\"group\" transform=\"rotate(0.00,96.13,201.86)\" qvk_transform=\"rotate(0.00,96.13,201.86)\">"
    "<path d=\"M89.60 195.89 L107.27 195.89 L107.27 212.73 L89.60 212.73 z\" fill-rule=\"evenodd\" "
    "fill=\"#808080\" stroke=\"#808080\" stroke-width=\"3\" transform=\"rotate(0.00,98.43,204.31)\" "
    "metadatatoken=\"annotationmetadata/metadata.xml\"/>"
    "<path d=\"M85.00 191.00 L106.45 191.00 L106.45 211.55 L85.00 211.55 z\" fill-rule=\"evenodd\" "
    "fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"1\" transform=\"rotate(0.00,95.72,201.28)\" "
    "metadatatoken=\"annotationmetadata/metadata.xml\"/>"
    "</g>"
    "<g class=\"group\" transform=\"rotate(0.00,95.24,200.76)\" qvk_transform=\"rotate(0.00,95.24,200.76)\">"
    "<line x1=\"88.00\" y1=\"201.61\" x2=\"93.96\" y2=\"207.53\" stroke-linecap=\"round\" stroke=\"#3e9eff\" "
    "stroke-width=\"3\" transform=\"rotate(0.00,90.98,204.57)\"/>"
    "<line x1=\"93.96\" y1=\"207.53\" x2=\"102.47\" y2=\"194.00\" stroke-linecap=\"round\" stroke=\"#3e9eff\" "
    "stroke-width=\"3\" transform=\"rotate(0.00,98.21,200.76)\"/>"
    "</g>"
    "</g>";

// A text that cannot be read gives an empty pointer, not an error, so users of the result have to
// test it. Attach takes over the reference that came with the object; plain assignment would add a
// second one and the object would never be freed.
CComPtr<IAnnotation4Base> FromXML(const char* text)
{
    IAnnotation4Base* made = nullptr;
    CComPtr<IAnnotation4Base> held;
    if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text, nullptr, &made, false)) && made)
        held.Attach(made);
    return held;
}

// How many fill numbers making both looks takes from the document's count.
int FillIdsTakenBy(const char* normal, const char* selected)
{
    // The objects are made only to see how far the shared counter moves and are dropped at once.
    // With the counter at 40 and 4 numbers used, it reads 44, the result is 4 and the counter goes
    // back to 40, so measuring leaves no trace in the numbering.
    const int before = SDBrushHelper::m_IDCounter;
    FromXML(normal);
    FromXML(selected);
    const int taken = SDBrushHelper::m_IDCounter - before;
    SDBrushHelper::m_IDCounter = before;
    return taken;
}

int FillIdsOfRoundButtons()
{
    // Measured once, on the first call. The result stays right as long as the texts of the two
    // looks are constant.
    static const int taken = FillIdsTakenBy(kRoundNormal, kRoundSelected);
    return taken;
}

int FillIdsOfSquareButtons()
{
    static const int taken = FillIdsTakenBy(kSquareNormal, kSquareSelected);
    return taken;
}

// A missing object gives an empty rectangle. LayoutPass depends on this: it takes a label height
// of 0 to mean that there is no label to place things by.
RectF RectOf(IAnnotation4Base* object)
{
    RectF rect;
    if (object != nullptr)
        object->get_RawPosition(&rect);
    return rect;
}

// Turns origin and size into the four edges the object takes. A missing object is skipped, so
// callers need not test the button looks first.
void PutRect(IAnnotation4Base* object, const RectF& rect, bool flag = true)
{
    if (object != nullptr)
        object->put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height, flag);
}

// Moves sideways only and keeps size and height on the page. The wanted left edge becomes a
// distance: an object at 100 sent to 130 is offset by 30.
void MoveTo(IAnnotation4Base* object, float left)
{
    if (object != nullptr)
        object->OffsetBoundingRect(left - RectOf(object).X, 0.0f);
}

// Scale from the current size to the wanted one. Changes of up to one percent count as none, so
// rounding does not make the children creep: 201 over 200 is 1.005 and gives 1, while 210 over 200
// gives 1.05. A current size near zero gives 0 instead of a division by it, and lengths multiplied
// by that vanish; set a real bounding rectangle before laying out.
float Factor(float wanted, float current)
{
    if (current < 0.001f)
        return 0.0f;
    const float factor = wanted / current;
    return std::fabs(factor - 1.0f) <= 0.01f ? 1.0f : factor;
}

} // namespace

// Margin between the choice's outer edge and the button, on the side where the button stands. It
// is not scaled.
const float CMultipleChoiceDecorator::COMPOUNDANNOTATIONOFFSET = 4.0f;
// Space between the body and its neighbour, scaled with the width. At 0 the body starts right
// where the label or button ends.
const float CMultipleChoiceDecorator::SPACEBEFOREANNOTATION = 0.0f;
const wchar_t* const CMultipleChoiceDecorator::XMLDescriptionLabelWidth =
    L"Annotation's labelwidth parameter, used in multiple choice decorator.";
const wchar_t* const CMultipleChoiceDecorator::XMLDescriptionLanguageDirection =
    L"Annotation's language_direction parameter, used in multiple choice decorator to decide the initial setup.";

// The type argument is ignored. The object starts with no children and no looks; LoadFromXML or
// one of the CreateNewChoice methods has to fill it before it can be laid out.
CMultipleChoiceDecorator::CMultipleChoiceDecorator(ANNOTATION_TYPE, ITempFileManager* manager)
    : CQuestionChoiceDecorator(manager), m_bSelected(false)
{
    m_type = ANNOTATION_MULTIPLECHOICE;
}

// Wraps an existing object as the body. The type is set before LoadButtonsForFormat because that
// call changes it for the "selection" format. An unknown format leaves the choice without a button
// here, and an empty label text leaves it without a label; layout copes with both. Placing comes
// last since it needs the widths of all the parts.
CMultipleChoiceDecorator::CMultipleChoiceDecorator(CComPtr<IAnnotation4Base> choice, const CAtlString& label,
                                                   const CAtlStringA& format, ITempFileManager* manager)
    : CQuestionChoiceDecorator(manager), m_bSelected(false)
{
    m_type = ANNOTATION_MULTIPLECHOICE;
    m_decoratedAnnotation = choice;
    LoadButtonsForFormat(format);
    m_button = m_normalButton;
    if (CAnnotationManipulator::IsTextAnnotation(choice)) {
        CStringProp text(27);
        if (SUCCEEDED(choice->GetProperty(&text)))
            m_strChoiceText = text.m_value;
    }
    if (!label.IsEmpty())
        m_label = CTextHelper::CreateTextAnnotation(label, &fiChoice, nullptr, 800, 400, true);
    m_feedbackPosition = E_POSITION_LEFT;
    SetupInitialPosition();
}

CMultipleChoiceDecorator::~CMultipleChoiceDecorator()
{
    m_label.Release();
    DropButtons();
    m_button.Release();
}

bool CMultipleChoiceDecorator::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(ANNOTATION_MULTIPLECHOICE, [](ITempFileManager* manager) {
        // The cast goes through CAnnotationBase on purpose: CreateNewChoice takes the same way
        // when it returns this object, so both hand out the same base pointer.
        return static_cast<IAnnotation4Base*>(static_cast<CAnnotationBase*>(
            new CMultipleChoiceDecorator(ANNOTATION_MULTIPLECHOICE, manager)));
    });
}

HRESULT CMultipleChoiceDecorator::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    // Only the question choice interface is answered here; the rest is looked up by the shared
    // helper, which is given the list side of this object as well.
    if (riid == UUID_IAnnotationQuestionChoice) {
        *ppvObject = static_cast<IAnnotationQuestionChoice*>(this);
        // By the COM rules the caller owns a reference to each interface it gets and will release
        // it.
        AddRef();
        return S_OK;
    }
    return QueryBaseOrListInterface(riid, static_cast<IAnnotation4List*>(this), ppvObject);
}

// Sends the count to CAnnotationBase, as Release does, so that a holder of any interface of this
// object works on one and the same counter.
ULONG CMultipleChoiceDecorator::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CMultipleChoiceDecorator::Release()
{
    return CAnnotationBase::Release();
}

ANNOTATION_TYPE CMultipleChoiceDecorator::GetAnnotationType()
{
    // One class serves two types. The button shape and the type are set together: round for
    // ANNOTATION_MULTIPLECHOICE, square for ANNOTATION_CHOICE.
    return m_type;
}

// ---------------------------------------------------------------------------
// Buttons

bool CMultipleChoiceDecorator::LoadButtonsForFormat(const CAtlStringA& format)
{
    // The looks of a known format replace whatever was planned.
    if (format.CompareNoCase("choice") == 0 || format.CompareNoCase("yesorno") == 0 ||
        format.CompareNoCase("trueorfalse") == 0) {
        // Three formats share the round look, and case does not matter in their names. The shown
        // button is not touched, so the caller has to set m_button from m_normalButton afterwards.
        DropButtons();
        m_normalButton = FromXML(kRoundNormal);
        m_selectedButton = FromXML(kRoundSelected);
        m_type = ANNOTATION_MULTIPLECHOICE;
        return true;
    }
    if (format.CompareNoCase("selection") == 0) {
        DropButtons();
        m_normalButton = FromXML(kSquareNormal);
        m_selectedButton = FromXML(kSquareSelected);
        m_type = ANNOTATION_CHOICE;
        return true;
    }
    // For an unknown format the looks, the plan and the type stay as they were, and the caller
    // decides on a fallback.
    return false;
}

// Does nothing when looks exist or are planned. To replace them, call DropButtons first. The type
// is left to the caller.
void CMultipleChoiceDecorator::createRoundButtons()
{
    if (m_normalButton || m_selectedButton || m_plannedShape != ButtonShape::None)
        return;
    m_normalButton = FromXML(kRoundNormal);
    m_selectedButton = FromXML(kRoundSelected);
}

void CMultipleChoiceDecorator::createSquareButtons()
{
    if (m_normalButton || m_selectedButton || m_plannedShape != ButtonShape::None)
        return;
    m_normalButton = FromXML(kSquareNormal);
    m_selectedButton = FromXML(kSquareSelected);
}

// Puts off building the looks but takes their fill numbers now, so objects made later are numbered
// as if the looks had been built here. With the counter at 10 and 4 numbers needed, 10 is
// remembered and the counter moves to 14. Like the create methods, it leaves existing looks or an
// earlier plan alone.
void CMultipleChoiceDecorator::PlanButtons(ButtonShape shape)
{
    if (m_normalButton || m_selectedButton || m_plannedShape != ButtonShape::None)
        return;
    const int taken = shape == ButtonShape::Round ? FillIdsOfRoundButtons() : FillIdsOfSquareButtons();
    m_plannedShape = shape;
    m_plannedFillIds = SDBrushHelper::m_IDCounter;
    SDBrushHelper::m_IDCounter += taken;
}

void CMultipleChoiceDecorator::MakePlannedButtons()
{
    const ButtonShape shape = m_plannedShape;
    if (shape == ButtonShape::None)
        return;
    // Cleared before anything else: the create methods return at once while a plan exists, and
    // PlaceButtons would queue the moves again instead of carrying them out.
    m_plannedShape = ButtonShape::None;
    const int counter = SDBrushHelper::m_IDCounter;
    // Goes back to the reserved numbers for the time of the building only. In the example of 10
    // reserved up to 14, a counter that has since reached 30 is set to 10, the looks use 10 to 13,
    // and it is then put back to 30, so no number is given out twice.
    SDBrushHelper::m_IDCounter = m_plannedFillIds;
    if (shape == ButtonShape::Round)
        createRoundButtons();
    else
        createSquareButtons();
    SDBrushHelper::m_IDCounter = counter;
    std::vector<ButtonMove> moves;
    // The list is emptied into a local one and then replayed in the order the moves were asked
    // for, because a later move builds on the place an earlier one gave.
    moves.swap(m_plannedMoves);
    for (const ButtonMove& move : moves) {
        if (move.toRect)
            PlaceButtons(move.rect);
        else
            MoveButtonsTo(move.left);
    }
}

// Forgets the looks, the plan and its queued moves. m_button keeps its own reference to the look
// last shown, so callers have to replace it too. Fill numbers reserved by a plan are not given
// back.
void CMultipleChoiceDecorator::DropButtons()
{
    m_plannedShape = ButtonShape::None;
    m_plannedMoves.clear();
    m_normalButton.Release();
    m_selectedButton.Release();
}

// Both looks are always placed together, so either can be shown in the same spot. While they are
// only planned, the rectangle is queued and MakePlannedButtons applies it.
void CMultipleChoiceDecorator::PlaceButtons(const RectF& rect)
{
    if (m_plannedShape != ButtonShape::None) {
        m_plannedMoves.push_back(ButtonMove{true, rect, 0.0f});
        return;
    }
    PutRect(m_selectedButton, rect);
    PutRect(m_normalButton, rect);
}

// Like PlaceButtons, but changes the left edge only; the empty rectangle in the queued record is
// not used.
void CMultipleChoiceDecorator::MoveButtonsTo(float left)
{
    if (m_plannedShape != ButtonShape::None) {
        m_plannedMoves.push_back(ButtonMove{false, RectF(), left});
        return;
    }
    MoveTo(m_selectedButton, left);
    MoveTo(m_normalButton, left);
}

// Turns the choice into a square one. The old looks must go first or createSquareButtons would
// keep them. The list entry is changed along with m_button since drawing goes by the list, and the
// layout is redone because the new look can have another size.
void CMultipleChoiceDecorator::SetAsMultipleSelectionChoice()
{
    DropButtons();
    createSquareButtons();
    m_button = m_normalButton;
    m_type = ANNOTATION_CHOICE;
    SetChild(BUTTON_INDEX, m_button);
    SetupInitialPosition();
}

// The round counterpart of SetAsMultipleSelectionChoice, with the same order of steps for the same
// reasons.
void CMultipleChoiceDecorator::SetAsMultipleChoiceChoice()
{
    DropButtons();
    createRoundButtons();
    m_button = m_normalButton;
    m_type = ANNOTATION_MULTIPLECHOICE;
    SetChild(BUTTON_INDEX, m_button);
    SetupInitialPosition();
}

// Replaces an entry but never adds one. Before the list is filled the call has no effect, and the
// code that fills the list later adds the member itself.
void CMultipleChoiceDecorator::SetChild(unsigned index, IAnnotation4Base* child)
{
    if (index < m_annotations.GetCount())
        m_annotations[index] = child;
}

// Takes the places before a change of look. The button handed back holds a reference, so it
// outlives DropButtons. The planned looks are built only if no button is shown, and then the
// selected look is preferred to the plain one.
void CMultipleChoiceDecorator::SaveButtonLabelPosition(CComPtr<IAnnotation4Base>& button, RectF& buttonRect,
                                                       RectF& labelRect)
{
    if (!m_button)
        MakePlannedButtons();
    button = m_button ? m_button : (m_selectedButton ? m_selectedButton : m_normalButton);
    buttonRect = RectOf(button);
    labelRect = RectOf(m_label);
}

// Puts a mirrored choice back after the look has changed, keeping the button's right edge. An old
// button at 200 with width 19 ends at 219; with a new width of 22, d is -3, the button goes to 197
// and still ends at 219. The label returns to its saved place shifted by d, while the body is
// shifted by d from where it is now. An empty button means that nothing was saved.
void CMultipleChoiceDecorator::RestoreButtonLabelPosition(const CComPtr<IAnnotation4Base>& button,
                                                          RectF& buttonRect, RectF& labelRect)
{
    if (!button)
        return;
    const RectF current = RectOf(m_button ? m_button : button);
    const float d = buttonRect.Width - current.Width;
    buttonRect.Width = current.Width;
    buttonRect.Height = current.Height;
    buttonRect.X += d;
    PlaceButtons(buttonRect);
    labelRect.X += d;
    PutRect(m_label, labelRect);
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->OffsetBoundingRect(d, 0.0f);
    RecalculateBoundingRect(true);
}

// ---------------------------------------------------------------------------
// Making

HRESULT CMultipleChoiceDecorator::CreateNewChoice(const CAtlString& label, const CFontInfo* labelFont,
                                                  const CAtlString& text, const CFontInfo* textFont,
                                                  const CAtlStringA& format)
{
    CComPtr<IAnnotation4Base> labelObject = CTextHelper::CreateTextAnnotation(label, labelFont, nullptr, 800, 1000, true);
    // An empty text is replaced by one blank, so the body is never made from an empty string.
    CComPtr<IAnnotation4Base> body =
        CTextHelper::CreateTextAnnotation(text.IsEmpty() ? CAtlString(L" ") : text, textFont, nullptr, 800, 1000, true);
    // Nothing in this choice has been changed up to here, so a failure leaves it as it was.
    if (!labelObject || !body)
        return E_FAIL;
    // Rounded up so the whole label fits: 31.2 becomes 32. The value is kept in m_labelWidth and
    // written to the page file.
    const int labelWidth = static_cast<int>(std::ceil(labelObject->get_RedrawRectF(true).Width));
    m_decoratedAnnotation = body;
    body->GenerateGUID();

    m_bSelected = false;
    // An unknown format still needs a button: it gets the round one.
    if (!LoadButtonsForFormat(format)) {
        createRoundButtons();
        m_type = ANNOTATION_MULTIPLECHOICE;
    }
    m_button = m_normalButton;
    if (CAnnotationManipulator::IsTextAnnotation(body)) {
        CStringProp plain(27);
        if (SUCCEEDED(body->GetProperty(&plain)))
            m_strChoiceText = plain.m_value;
    }
    m_feedbackPosition = E_POSITION_LEFT;
    m_label = labelObject;

    float left = 0, top = 0, right = 0, bottom = 0;
    body->get_RawPosition(&left, &top, &right, &bottom);
    // Shifts the body right by the label's width and keeps its size, which makes room for the
    // label before the first layout.
    body->put_RawPosition(left + labelWidth, top, right + labelWidth, bottom, true);

    // The order of the three additions is what LABEL_INDEX, BODY_INDEX and BUTTON_INDEX stand for.
    // Drawing, saving and loading rely on it.
    m_annotations.RemoveAll();
    m_annotations.Add(m_label);
    m_annotations.Add(body);
    m_annotations.Add(m_button);
    m_labelWidth = labelWidth;
    RecalculateBoundingRect(true);
    SetupInitialPosition();
    return S_OK;
}

CComPtr<IAnnotation4Base> CMultipleChoiceDecorator::CreateNewChoice(CComPtr<IAnnotation4Base> object)
{
    // The given object is the body; the label and the button are made as a
    // new choice's are, so that no member stays empty.
    if (!object)
        return CComPtr<IAnnotation4Base>();
    CComPtr<IAnnotation4Base> labelObject = CTextHelper::CreateTextAnnotation(L" ", &fiChoice, nullptr, 800, 1000, true);
    if (!labelObject)
        return CComPtr<IAnnotation4Base>();
    m_decoratedAnnotation = object;
    m_bSelected = false;
    // A plan left from an earlier load is carried out first, so its shape is kept; round looks are
    // made only when there is still no plain look.
    MakePlannedButtons();
    if (!m_normalButton)
        createRoundButtons();
    m_button = m_normalButton;
    if (CAnnotationManipulator::IsTextAnnotation(object)) {
        CStringProp plain(27);
        if (SUCCEEDED(object->GetProperty(&plain)))
            m_strChoiceText = plain.m_value;
    }
    m_feedbackPosition = E_POSITION_LEFT;
    m_label = labelObject;
    m_labelWidth = static_cast<int>(std::ceil(labelObject->get_RedrawRectF(true).Width));
    m_annotations.RemoveAll();
    m_annotations.Add(m_label);
    m_annotations.Add(object);
    m_annotations.Add(m_button);
    RecalculateBoundingRect(true);
    SetupInitialPosition();
    // The result is this object itself with one more reference, not a copy.
    CComPtr<IAnnotation4Base> self(static_cast<CAnnotationBase*>(this));
    return self;
}

// ---------------------------------------------------------------------------
// Layout

void CMultipleChoiceDecorator::SetupInitialPosition()
{
    // The body is the fixed point: the place for the whole choice is worked out backwards from its
    // left edge, so there is nothing to do without one.
    if (!m_decoratedAnnotation)
        return;
    float left = 0, top = 0, right = 0, bottom = 0;
    m_decoratedAnnotation->get_RawPosition(&left, &top, &right, &bottom);
    const RectF button = RectOf(m_button);
    // With the body at 200, a button 22 wide and a label 30 wide, x is 200 - 30 - 22 - 5 = 143.
    // Without a label it is 200 - 22 = 178.
    float x = left - button.Width;
    if (m_label)
        x = left - RectOf(m_label).Width - button.Width - kGap;
    // Set to the very rectangle that is asked for below, so both scale factors come out as 1 and
    // the parts are moved without being resized.
    SetBoundingRect(RectF(x, top, right - x, bottom - top));
    if (m_button)
        m_button->put_RawPosition(0, 0, button.Width, button.Height, true);
    put_RawPosition(x, top, right, bottom, true);
}

// One pass seldom hits the width, because label and body are scaled while the outer margin, and
// beside a label the button too, keep their size. Growing from 200 to 300 scales by 1.5, but a 22
// wide button stays 22, so the sum falls short and the next pass scales what is left. It ends
// within 1 unit of the goal, at a factor of 1, for a negative left edge or when the passes run
// out. S_FALSE from LayoutPass is a success code and does not end the loop by itself.
void CMultipleChoiceDecorator::put_RawPosition(float x1, float y1, float x2, float y2, bool flag)
{
    for (int pass = 0; pass < kLayoutPasses; ++pass) {
        const float sx = Factor(x2 - x1, m_boundingRect.Width);
        if (FAILED(LayoutPass(x1, y1, x2, y2, flag)))
            return;
        if (std::fabs(m_boundingRect.Width - (x2 - x1)) <= 1.0f || x1 < 0.0f || sx == 1.0f)
            return;
    }
}

// Places the parts once, scaled from the current bounding rectangle to the wanted one. With
// m_bLanguageDirection true the order is button, label, body from the left; otherwise it is
// mirrored and starts at the right edge. Each part is placed from the one before it, so the
// sequence of steps matters.
HRESULT CMultipleChoiceDecorator::LayoutPass(float x1, float y1, float x2, float y2, bool flag)
{
    const float sx = Factor(x2 - x1, m_boundingRect.Width);
    const float sy = Factor(y2 - y1, m_boundingRect.Height);
    RectF label = RectOf(m_label);
    RectF button = RectOf(m_button);
    // Beside a label the button keeps its size; without one it is scaled with the width.
    const float bs = label.Height != 0.0f ? 1.0f : sx;
    // Too narrow for button and gap: with a 22 wide button, anything below 27 is refused. The
    // children stay where they are and only the bounding rectangle is refreshed.
    if (x2 - x1 < bs * button.Width + kGap || !m_decoratedAnnotation) {
        RecalculateBoundingRect(true);
        return S_FALSE;
    }
    RectF body = RectOf(m_decoratedAnnotation);
    float p = 0.0f;
    // Feedback, when present, takes the place of the outer edge as the anchor, and the button is
    // set 5 beside it.
    if (m_feedbackGroup) {
        const RectF feedback = RectOf(m_feedbackGroup);
        p = m_bLanguageDirection ? feedback.X + feedback.Width + kGap : feedback.X - kGap - bs * button.Width;
    } else {
        p = m_bLanguageDirection ? x1 + COMPOUNDANNOTATIONOFFSET : x2 - COMPOUNDANNOTATIONOFFSET - bs * button.Width;
    }
    const float h = y2 - y1;
    if (m_button) {
        // A quarter of the free height goes above the button: in a height of 60, a button of 20
        // starts 10 below the top. This is provisional, since the label or the body corrects it
        // further down.
        const float top = y1 + (h - bs * button.Height) * 0.25f;
        m_button->put_RawPosition(p, top, p + bs * button.Width, top + bs * button.Height, flag);
        // Read back from the object, so the following steps use the size it really has.
        button = RectOf(m_button);
    }
    if (m_label) {
        const float left = m_bLanguageDirection ? p + button.Width + kGap * sx : p - kGap * sx - sx * label.Width;
        // Centred when it fits, otherwise aligned with the top: a label of 20 in a height of 60
        // starts 20 down.
        const float top = sy * label.Height < h ? y1 + (h - sy * label.Height) * 0.5f : y1;
        m_label->put_RawPosition(left, top, left + sx * label.Width, top + sy * label.Height, flag);
        if (label.Height > 0.0f && m_button) {
            label = RectOf(m_label);
            // With a label present, the button lines up with the label instead of the whole
            // rectangle, again with a quarter of the difference above it.
            const float buttonTop = label.Y + (label.Height - button.Height) * 0.25f;
            m_button->put_RawPosition(p, buttonTop, p + button.Width, buttonTop + button.Height, flag);
        }
    }
    label = m_label ? RectOf(m_label) : RectF();
    button = RectOf(m_button);
    const float space = sx * SPACEBEFOREANNOTATION;
    // The body follows the label, or the button when the label has no height. Mirrored, its right
    // edge touches the left edge of that neighbour.
    float bodyLeft = 0.0f;
    if (m_bLanguageDirection)
        bodyLeft = (label.Height != 0.0f ? label.X + label.Width : button.X + button.Width) + space;
    else
        bodyLeft = (label.Height != 0.0f ? label.X : p) - sx * body.Width - space;
    const float bodyTop = sy * body.Height < h ? y1 + (h - sy * body.Height) * 0.5f : y1;
    m_decoratedAnnotation->put_RawPosition(bodyLeft, bodyTop, bodyLeft + sx * body.Width,
                                           bodyTop + sy * body.Height, flag);
    // Without a label the button lines up with the body. If one is more than twice as high as the
    // other they are centred: a body of 100 and a button of 20 give 40 above the button, and a
    // button of 50 on a body of 20 starts 15 higher than the body. In between, a quarter of the
    // difference is used, so a body of 30 gives 2.5.
    if ((!m_label || label.Height == 0.0f) && m_button) {
        body = RectOf(m_decoratedAnnotation);
        float top = body.Y + (body.Height - button.Height) * 0.25f;
        if (body.Height > 2 * button.Height)
            top = body.Y + (body.Height - button.Height) * 0.5f;
        else if (button.Height > 2 * body.Height)
            top = body.Y - (button.Height - body.Height) * 0.5f;
        // Keeps the button's top from going below 1, for a tall button beside a small body near
        // the top of the page.
        top = std::max(top, 1.0f);
        m_button->put_RawPosition(button.X, top, button.X + button.Width, top + button.Height, flag);
    }
    RecalculateBoundingRect(true);
    // Lining up the parts can push one above the wanted top. If the common rectangle starts at 97
    // instead of 100, all three parts move down by 3. Differences up to 0.1 are left alone.
    const float drift = y1 - m_boundingRect.Y;
    if (std::fabs(drift) > 0.1f) {
        for (IAnnotation4Base* part : {m_button.p, m_label.p, m_decoratedAnnotation.p}) {
            if (part != nullptr)
                part->OffsetBoundingRect(0.0f, drift);
        }
        RecalculateBoundingRect(true);
    }
    return S_OK;
}

void CMultipleChoiceDecorator::put_RawPosition(RectF rect)
{
    put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height, true);
}

void CMultipleChoiceDecorator::get_RawPosition(float* left, float* top, float* right, float* bottom)
{
    *left = m_boundingRect.X;
    *top = m_boundingRect.Y;
    *right = m_boundingRect.X + m_boundingRect.Width;
    *bottom = m_boundingRect.Y + m_boundingRect.Height;
}

void CMultipleChoiceDecorator::get_RawPosition(RectF* rect)
{
    CAnnotationBase::get_RawPosition(rect);
}

void CMultipleChoiceDecorator::SwitchQuestionChoiceAnnotationSubPos(bool leftToRight)
{
    // Only the mirrored order needs work here. The method moves the parts and tells label and
    // body, but does not change m_bLanguageDirection itself.
    if (leftToRight)
        return;
    const RectF own = m_boundingRect;
    const RectF button = RectOf(m_button);
    // In a choice from 100 to 400 with a button of 22 and a label of 30, the button goes to 378,
    // the label to 343 and the body to 100.
    const float buttonLeft = own.X + own.Width - button.Width;
    MoveButtonsTo(buttonLeft);
    // After loading, the shown button is the object read from the page, not one of the two looks,
    // so MoveButtonsTo does not reach it.
    if (m_button && m_button != m_selectedButton && m_button != m_normalButton)
        MoveTo(m_button, buttonLeft);
    if (m_label)
        MoveTo(m_label, own.X + own.Width - button.Width - kGap - RectOf(m_label).Width);
    MoveTo(m_decoratedAnnotation, own.X);
    const CBoolProp direction(kPropDirection, false);
    if (m_label)
        m_label->PutProperty(direction);
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->PutProperty(direction);
}

void CMultipleChoiceDecorator::OffsetBoundingRect(float dx, float dy)
{
    // The feedback group is not one of the three list entries, so it has to be moved here to stay
    // with the choice.
    if (m_feedbackGroup)
        m_feedbackGroup->OffsetBoundingRect(dx, dy);
    CCompoundAnnotation::OffsetBoundingRect(dx, dy);
}

float CMultipleChoiceDecorator::get_Rotation()
{
    // The base is named outright, here and in put_Rotation, so CAnnotationBase's rotation is used
    // whatever the other bases define.
    return CAnnotationBase::get_Rotation();
}

void CMultipleChoiceDecorator::put_Rotation(float angle, PointF* centre)
{
    CAnnotationBase::put_Rotation(angle, centre);
}

// The choice and its body both get a new identifier. The result is that of the body alone.
HRESULT CMultipleChoiceDecorator::GenerateGUID()
{
    CAnnotationBase::GenerateGUID();
    return m_decoratedAnnotation ? m_decoratedAnnotation->GenerateGUID() : S_OK;
}

HRESULT CMultipleChoiceDecorator::PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional,
                                                 float* distance)
{
    return CCompoundAnnotation::PositionHandle(hit, zoom, x, y, proportional, distance, nullptr);
}

CRect CMultipleChoiceDecorator::get_RedrawRect(bool withHandles, float zoom)
{
    return CAnnotationBase::get_RedrawRect(withHandles, zoom);
}

RectF CMultipleChoiceDecorator::get_RedrawRectF()
{
    return CAnnotationBase::get_RedrawRectF(true);
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CMultipleChoiceDecorator::StoreProperty(const CAnnProp& property)
{
    // A property object of the wrong class is refused with E_INVALIDARG before anything is
    // changed. Numbers without a case of their own go to the base.
    switch (property.m_propertyID) {
    case kPropId: {
        const CLongProp* id = PropAs<CLongProp>(property);
        if (id == nullptr)
            return E_INVALIDARG;
        m_annotationID = id->m_value;
        return S_OK;
    }
    case kPropSelected: {
        const CBoolProp* selected = PropAs<CBoolProp>(property);
        if (selected == nullptr)
            return E_INVALIDARG;
        m_bSelected = selected->m_value;
        // Selecting needs both looks, so a plan is carried out now. The rectangle is read from the
        // button still shown, then the other look is put into the list and given that rectangle;
        // without this it would appear at its own built-in place.
        MakePlannedButtons();
        const RectF shown = RectOf(m_button);
        m_button = m_bSelected ? m_selectedButton : m_normalButton;
        SetChild(BUTTON_INDEX, m_button);
        PutRect(m_button, shown);
        return S_OK;
    }
    case kPropFeedback: {
        const CCorrectnessProp* correctness = PropAs<CCorrectnessProp>(property);
        if (correctness == nullptr)
            return E_INVALIDARG;
        // The record's last field carries where the feedback goes.
        m_feedbackPosition = static_cast<E_POSITION>(correctness->m_reserved);
        return CQuestionChoiceDecorator::StoreProperty(property);
    }
    // Accepted without being kept, so a caller that sets them gets no error; asking for the font
    // still gives E_NOTIMPL.
    case 105:
    case kPropFont:
        return S_OK;
    case kPropExtra: {
        const CStringAProp* extra = PropAs<CStringAProp>(property);
        if (extra == nullptr)
            return E_INVALIDARG;
        m_strExtra = extra->m_value;
        return S_OK;
    }
    case kPropLabelWidth: {
        const CLongProp* width = PropAs<CLongProp>(property);
        if (width == nullptr)
            return E_INVALIDARG;
        // Only in the mirrored order does a new width move the label at once, measured from the
        // right edge: with that edge at 400, a button of 22 and a width of 40, the left edge is
        // 400 - 22 - 40 + 5 = 343. The base gets the property in either direction.
        if (!m_bLanguageDirection && m_label) {
            const float left = m_boundingRect.X + m_boundingRect.Width - RectOf(m_button).Width -
                               static_cast<float>(width->m_value) + kGap;
            MoveTo(m_label, left);
        }
        return CQuestionChoiceDecorator::StoreProperty(property);
    }
    case kPropToSelection: {
        CComPtr<IAnnotation4Base> button;
        RectF buttonRect, labelRect;
        // Changing the look lays the choice out anew, so for the mirrored order the places are
        // taken before and restored after.
        if (!m_bLanguageDirection)
            SaveButtonLabelPosition(button, buttonRect, labelRect);
        SetAsMultipleSelectionChoice();
        if (!m_bLanguageDirection)
            RestoreButtonLabelPosition(button, buttonRect, labelRect);
        return S_OK;
    }
    case kPropToChoice:
        SetAsMultipleChoiceChoice();
        return S_OK;
    default:
        return CQuestionChoiceDecorator::StoreProperty(property);
    }
}

HRESULT CMultipleChoiceDecorator::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    // These are answered by CAnnotationBase directly, past the handling in
    // CQuestionChoiceDecorator that the default case uses.
    case 5: case 6: case 8: case 9: case 11: case 12: case 13: case 15: case 27: case 37: case 50: case 51:
    case 75:
        return CAnnotationBase::GetProperty(property);
    case kPropId:
        return AnswerProp<CLongProp>(property, m_annotationID);
    case PROPID_GROUPABLE:
        return AnswerProp<CBoolProp>(property, false);
    case kPropModel:
    case kPropBodyText:
    case kPropLabelText: {
        // The label text comes from the label; the text model and the body text come from the
        // body. The child fills in the caller's property object itself.
        const unsigned index = property->m_propertyID == kPropLabelText ? LABEL_INDEX : BODY_INDEX;
        if (index >= m_annotations.GetCount() || !m_annotations[index])
            return E_INVALIDARG;
        return m_annotations[index]->GetProperty(property);
    }
    case kPropCombined:
        return GetCombinedProperty(property);
    // The answer is the return value, 1 for a metafile child and 0 for none, and the property
    // object is not filled. Both count as success for SUCCEEDED, so compare the number.
    case kPropHasMetafile:
        for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
            if (m_annotations[i] && m_annotations[i]->GetAnnotationType() == ANNOTATION_METAFILE)
                return 1;
        }
        return 0;
    case kPropChildList:
        // Passes the address of the choice's own list. Replacing an entry through it would leave
        // m_label, m_decoratedAnnotation or m_button pointing at the old object; InsertAnnotation
        // updates both.
        return AnswerProp<CAnnotationArrayPtrProp>(property, &m_annotations);
    case PROPID_QUESTIONXML:
        // With no question stored the answer is an error code instead of an empty text, so the
        // caller can tell the two apart.
        if (m_strQuestionXML.IsEmpty())
            return E_NOTIMPL;
        return AnswerProp<CStringAProp>(property, m_strQuestionXML);
    case kPropSelected:
        return AnswerProp<CBoolProp>(property, m_bSelected);
    case kPropBodyType:
        return AnswerProp<CLongProp>(property, m_decoratedAnnotation ? LONG(m_decoratedAnnotation->GetAnnotationType()) : 0);
    case kPropExtra:
        return AnswerProp<CStringAProp>(property, m_strExtra);
    case kPropFont:
        // Nothing sets a label font on a choice.
        return E_NOTIMPL;
    default:
        return CQuestionChoiceDecorator::GetProperty(property);
    }
}

// ---------------------------------------------------------------------------
// Drawing

HRESULT CMultipleChoiceDecorator::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom)
{
    if (!gc)
        return E_INVALIDARG;
    // The matrix is changed for the inside of the choice and has to be put back for whatever is
    // drawn next. Do not return early between here and the SetTransform at the end.
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, &area);
    const bool showButton =
        static_cast<bool>(Tallix::SuiteFeatures::SupportsFeature(Tallix::SuiteFeatures::AnswerEntryGraphics, false));
    // Taken after ApplyInteriorDrawingMatrix, which gets the area by address and may change it.
    // The edges are rounded, not the size: X 10.4 with width 50.4 gives 10 to 61.
    const CRect clip(int(std::lround(area.X)), int(std::lround(area.Y)), int(std::lround(area.X + area.Width)),
                     int(std::lround(area.Y + area.Height)));
    // Children are drawn in list order, so the button comes last and only when the feature is on.
    // Those that do not meet the area are skipped, and their results are not reported.
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr || (i == BUTTON_INDEX && !showButton))
            continue;
        CRect redraw = child->get_RedrawRect(false, zoom);
        CRect meet;
        if (meet.IntersectRect(&redraw, &clip))
            child->DrawAnnotation(gc, area, flag, zoom);
    }
    HRESULT hr = S_OK;
    // Drawn after the children and without the area test. A failure here is the one drawing error
    // the method returns, and the matrix is still restored first.
    if (m_feedbackGroup) {
        const HRESULT drawn = m_feedbackGroup->DrawAnnotation(gc, area, flag, zoom);
        if (FAILED(drawn))
            hr = drawn;
    }
    gc->SetTransform(saved);
    return hr;
}

HRESULT CMultipleChoiceDecorator::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                               unsigned long long mask, bool flag, Color)
{
    CAnnotationDrawingHelper::DrawAnnotationSelectionStuff(m_boundingRect, get_Rotation(), gc, zoom, mask, flag, true,
                                                           true, false, false, nullptr, nullptr);
    return S_OK;
}

HRESULT CMultipleChoiceDecorator::DrawAnnotationQuestionChoiceSelectedAnimation(const SDGraphicsContextPtr& gc,
                                                                                float zoom, unsigned long step)
{
    CAnnotationDrawingHelper::DrawAnimation(gc, Color(0xFFFF8C00), zoom, step, m_boundingRect);
    return S_OK;
}

HRESULT CMultipleChoiceDecorator::DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float)
{
    if (!gc)
        return E_INVALIDARG;
    // The colour has full alpha, so the fill hides whatever is already drawn in the rectangle.
    SDSolidBrush brush(Color(0xFFA8D3FF));
    gc->FillRectangle(&brush, get_RedrawRectF());
    return S_OK;
}

// ---------------------------------------------------------------------------
// XML

HRESULT CMultipleChoiceDecorator::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // The legacy form is written in full by the other method, so this must be decided before any
    // element is opened.
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    writer->startElement("g");
    writer->WriteTextAttribute("class", "questionchoice");
    // Brought up to date before the transform is written, so that it matches where the children
    // are now.
    RecalculateBoundingRect(true);
    writer->WriteTextAttribute("qvk_transform", FormatTransform().GetString());
    writer->WriteLongAttribute("labelwidth", LONG(m_labelWidth));
    writer->WriteBOOLAttribute("language_direction", m_bLanguageDirection);
    AddAttributes(mode, writer);
    if (!m_strQuestionXML.IsEmpty()) {
        writer->startElement("votemetadata");
        writer->WriteElementContents(m_strQuestionXML.GetString());
        writer->endElement("votemetadata");
    }
    // The children go out in list order. LoadFromXML recognises them by position alone, so this
    // order is part of the file format.
    SaveSubAnnotationsToXML(mode, writer);
    writer->endElement("g");
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

HRESULT CMultipleChoiceDecorator::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    long labelWidth = m_labelWidth;
    CXMLElementReader::GetLongAttributeFromNode(element, "labelwidth", &labelWidth, XMLDescriptionLabelWidth);
    m_labelWidth = labelWidth;
    // Set first as the starting value for groups that carry no direction of their own.
    m_bLanguageDirection = true;
    CXMLElementReader::GetBOOLAttributeFromNode(element, "language_direction", &m_bLanguageDirection,
                                                XMLDescriptionLanguageDirection);
    if (const TiXmlElement* metadata = CXMLElementReader::GetNamedChildNode(element, "votemetadata")) {
        if (const TiXmlElement* questionXML = metadata->FirstChildElement())
            CXMLElementReader::GetNodeXML(questionXML, m_strQuestionXML);
    }

    // The button is found as a nested group, and its contents tell the shape: an ellipse means
    // round, a path square. With neither, no looks are planned and the type stays as it is.
    const TiXmlElement* buttonGroup = CXMLElementReader::GetNamedChildNode(element, "g");
    if (buttonGroup != nullptr) {
        if (CXMLElementReader::GetNamedChildNode(buttonGroup, "ellipse") != nullptr) {
            // Planned before the children are read, so the looks' fill numbers come ahead of the
            // children's.
            PlanButtons(ButtonShape::Round);
            m_type = ANNOTATION_MULTIPLECHOICE;
        } else if (CXMLElementReader::GetNamedChildNode(buttonGroup, "path") != nullptr) {
            PlanButtons(ButtonShape::Square);
            m_type = ANNOTATION_CHOICE;
        }
        CCompoundAnnotation::LoadFromXML(element);
        CAnnotationManipulator::FixGroupRotations(this, m_annotations, get_Rotation());
    } else {
        // A choice stored without a button group gets a round button. It is added only after the
        // children have been read, so that it follows label and body and lands at BUTTON_INDEX.
        createRoundButtons();
        m_button = m_normalButton;
        CCompoundAnnotation::LoadFromXML(element);
        CAnnotationManipulator::FixGroupRotations(this, m_annotations, get_Rotation());
        if (m_button)
            m_annotations.Add(m_button);
    }

    // Label, body and button are all needed from here on.
    if (m_annotations.GetCount() < 3 || !m_annotations[LABEL_INDEX] || !m_annotations[BODY_INDEX] ||
        !m_annotations[BUTTON_INDEX])
        return E_INVALIDARG;
    // The members are taken from the list only once all three entries are known to exist, so the
    // two agree from here on.
    m_label = m_annotations[LABEL_INDEX];
    m_decoratedAnnotation = m_annotations[BODY_INDEX];
    m_button = m_annotations[BUTTON_INDEX];
    if (!m_bLanguageDirection) {
        // Gives the looks the place of the button that was read, so a later change of selection
        // stays in place. If they are only planned, the move is queued.
        PlaceButtons(RectOf(m_button));
    }
    const RectF label = RectOf(m_label);
    const RectF button = RectOf(m_button);
    // Laid out again if there was no button group or if the label is too close: a button ending at
    // 122 and a label at 125 leave 3, less than the gap of 5. The mirrored order is not tested for
    // closeness.
    if (buttonGroup == nullptr || (m_bLanguageDirection && label.X - (button.X + button.Width) < kGap))
        SetupInitialPosForPreDornaQuestions();
    return RecalculateBoundingRect(true);
}

void CMultipleChoiceDecorator::SetupInitialPosForPreDornaQuestions()
{
    if (!m_decoratedAnnotation)
        return;
    float left = 0, top = 0, right = 0, bottom = 0;
    m_decoratedAnnotation->get_RawPosition(&left, &top, &right, &bottom);
    const RectF button = RectOf(m_button);
    CTextPropertiesPtr model(kPropModel);
    CAtlString text;
    if (SUCCEEDED(m_decoratedAnnotation->GetProperty(&model)) && model.m_value != nullptr) {
        // The property hands out a copy of its own.
        std::unique_ptr<CTextProperties> owned(model.m_value);
        text = owned->GetPlainText();
    }
    // Blanks count as no text, so a body made from a single blank takes the first branch below.
    text.Trim();
    float x = 0.0f;
    // Without text the label is the reference, otherwise the body. With the body at 200, a button
    // of 22 and a label width of 40, x is 200 - 22 - 40 + 5 = 143; without a label it is 183.
    if (text.IsEmpty())
        x = m_label ? RectOf(m_label).X - button.Width - kGap : 0.0f;
    else
        x = m_label ? left - button.Width - m_labelWidth + kGap : left - button.Width + kGap;
    // The right edge is x plus the present width, so the width factor is 1: the parts move
    // sideways without being stretched, and one pass is enough.
    put_RawPosition(x, top, x + m_boundingRect.Width, bottom, true);
}

// ---------------------------------------------------------------------------
// IAnnotation4List

unsigned CMultipleChoiceDecorator::GetCount()
{
    return static_cast<unsigned>(m_annotations.GetCount());
}

CComPtr<IAnnotation4Base> CMultipleChoiceDecorator::GetSubAnnotationByIndex(unsigned index)
{
    if (index >= m_annotations.GetCount())
        return CComPtr<IAnnotation4Base>();
    return m_annotations[index];
}

// An object that is not a child also gives 0, the index of the label. A caller that is not sure
// has to compare with GetSubAnnotationByIndex(0).
unsigned CMultipleChoiceDecorator::GetIndexForAnnotation(IAnnotation4Base* child)
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        if (m_annotations[i] == child)
            return static_cast<unsigned>(i);
    }
    return 0;
}

HRESULT CMultipleChoiceDecorator::RemoveAnnotation(IAnnotation4Base*)
{
    // The three places are fixed, so taking out a child is refused, as are RemoveAll and inserting
    // a whole list.
    return E_NOTIMPL;
}

HRESULT CMultipleChoiceDecorator::FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&)
{
    return E_NOTIMPL;
}

HRESULT CMultipleChoiceDecorator::InsertAnnotation(IAnnotation4Base* child, int index)
{
    // Replaces one of the three entries and never lengthens the list, so it works only after the
    // list has been filled.
    if (child == nullptr || index < 0 || index > int(BUTTON_INDEX) || unsigned(index) >= m_annotations.GetCount())
        return E_INVALIDARG;
    // Read before the member is overwritten. A new body that replaces an old one is laid out in
    // the choice's present rectangle; a first body keeps its own place and the rectangle is fitted
    // to it.
    const bool hadBody = static_cast<bool>(m_decoratedAnnotation);
    m_annotations[index] = child;
    if (index == int(LABEL_INDEX)) {
        m_label = child;
        RecalculateBoundingRect(true);
    } else if (index == int(BODY_INDEX)) {
        m_decoratedAnnotation = child;
        if (hadBody)
            put_RawPosition(m_boundingRect);
        else
            RecalculateBoundingRect(true);
    } else {
        // The two looks are not changed, so the next change of the selected state puts one of them
        // in place of this child.
        m_button = child;
        RecalculateBoundingRect(true);
    }
    // A new child does not know the direction yet and is told last, after it has been placed.
    child->PutProperty(CBoolProp(kPropDirection, m_bLanguageDirection));
    return S_OK;
}

HRESULT CMultipleChoiceDecorator::InsertAnnotations(IAnnotation4List*)
{
    return E_NOTIMPL;
}

HRESULT CMultipleChoiceDecorator::InsertAnnotation2(IAnnotation4Base* child, int index)
{
    return InsertAnnotation(child, index);
}

HRESULT CMultipleChoiceDecorator::RemoveAll()
{
    return E_NOTIMPL;
}

CComPtr<IAnnotation4Base> CMultipleChoiceDecorator::GetSubAnnotationByPoint(PointF point, float zoom,
                                                                           unsigned long long mask, HITTEST* hit,
                                                                           ANNOTATION_TYPE type)
{
    return CCompoundAnnotation::GetSubAnnotationByPoint(point, zoom, mask, hit, type);
}

// get_RawPosition and the scale factors in LayoutPass read the stored rectangle, so call this
// after moving or replacing a child, or the next layout starts from a stale size.
HRESULT CMultipleChoiceDecorator::RecalculateBoundingRect(bool follow)
{
    return CCompoundAnnotation::RecalculateBoundingRect(follow);
}

bool CMultipleChoiceDecorator::TellsPlaceChanges() const
{
    return true;
}
