/*
 * Implements a text annotation: a box on the page holding a formatted text model, optionally laid
 * out inside another annotation that serves as its shape. The model has its own edit width and
 * height, and the text's scale is not stored but follows from the box width, so code that changes
 * the model or the box has to keep the two in step. Property changes, dragging and loading all end
 * in resizing the box from the model or rewrapping the model to the box. With a shape present,
 * position, rotation, flips and colour are passed on to it as well.
 */
#include "AnnotationText.h"

#include "AnnotationFactory.h"
#include "AnnotationTextActiveContent.h"
#include "FontInfoProp.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "TextSpansLinux.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Property codes the text object answers itself.
enum : PROPERTYID {
    // GetProperty and StoreProperty switch on these codes, and codes without a case go to
    // CAnnotationBase. The two do not cover the same set: PROP_ALPHA has a case just for storing,
    // PROP_TEXT94 and PROP_TEXT95 just for reading.
    PROP_COLOR = 1,
    PROP_FILLCOLOR = 2,
    PROP_LINEWIDTH = 3,
    PROP_ALPHA = 4,
    PROP_DASHSTYLE = 21,
    PROP_MODEL = 25,
    PROP_SHAPE = 26,
    PROP_PLAINTEXT = 27,
    PROP_FONT = 28,
    PROP_SCALE = 31,
    PROP_NONE = 33,
    PROP_FLIPH = 50,
    PROP_FLIPV = 51,
    PROP_BRUSH = 81,
    PROP_SHAPE82 = 82,
    PROP_TEXT94 = 94,
    PROP_TEXT95 = 95,
    PROP_LANGUAGEDIRECTION = 122
};

// The text-in-shape record carries the four layout fractions as 32-bit
// values; they travel as the floats' bit patterns.
static_assert(sizeof(CTextShape::m_values[0]) == sizeof(float), "one float per value");

// Copies the bits and does not convert the number: 0.5f travels as 0x3F000000, where a numeric
// conversion to an integer would give 0. Using memcpy avoids reading one type through a pointer to
// another.
float LayoutValue(const CTextShape& record, int i)
{
    float value;
    std::memcpy(&value, &record.m_values[i], sizeof(value));
    return value;
}

void SetLayoutValue(CTextShape& record, int i, float value)
{
    std::memcpy(&record.m_values[i], &value, sizeof(value));
}

// An empty rectangle is left out of the union. Otherwise an empty one at 0,0 would stretch the
// redraw area to the page corner.
CRect UnionOf(const CRect& a, const CRect& b)
{
    if (a.right <= a.left || a.bottom <= a.top)
        return b;
    if (b.right <= b.left || b.bottom <= b.top)
        return a;
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

} // namespace

const wchar_t* const CoAnnotationText::XMLDescriptionClass =
    L"class attribute, used to get the values for text annotation.";
const wchar_t* const CoAnnotationText::XMLDescriptionTransform =
    L"Text annotation's transform parameter, it specifies rotate,scale and translate values of a "
    L"text annotation.";
const wchar_t* const CoAnnotationText::XMLDescriptionLanguageDirection =
    L"Text annotation's language_direction parameter, used to specify the language direction "
    L"whether it is left(true value) or right(false value) aligned.";
const wchar_t* const CoAnnotationText::XMLDescriptionLayoutX =
    L"layoutx parameter, the left edge of the text area as a fraction of the box width.";
const wchar_t* const CoAnnotationText::XMLDescriptionLayoutY =
    L"layouty parameter, the top edge of the text area as a fraction of the box height.";
const wchar_t* const CoAnnotationText::XMLDescriptionLayoutWidth =
    L"layoutwidth parameter, the width of the text area as a fraction of the box width.";
const wchar_t* const CoAnnotationText::XMLDescriptionLayoutHeight =
    L"layoutheight parameter, the height of the text area as a fraction of the box height.";
const wchar_t* const CoAnnotationText::XMLDescriptionWidth =
    L"width parameter, used to specify the width of the text box.";
const wchar_t* const CoAnnotationText::XMLDescriptionHeight =
    L"height parameter, used to specify the height of the text box.";
const wchar_t* const CoAnnotationText::XMLDescriptionThemeInfoType =
    L"theme_anno_style parameter, used to specify the theme annotation text style.";
const wchar_t* const CoAnnotationText::XMLdescriptionEditWidth =
    L"editwidth parameter. Unused parameter, only to see if we have the 9.5 text format.";

// The layout fractions start at 0, 0, 1, 1, so without a shape the text area is the whole box. The
// model exists from the start; the null checks elsewhere guard the pointer all the same.
CoAnnotationText::CoAnnotationText(ITempFileManager* manager)
    : CAnnotationBase(manager),
      m_pActiveContent(nullptr),
      m_pTextProperties(new CTextProperties),
      m_fLayoutX(0),
      m_fLayoutY(0),
      m_fLayoutWidth(1),
      m_fLayoutHeight(1),
      m_bCreating(false),
      m_ptfCreateStart(0, 0),
      m_ptfCreateLast(0, 0),
      m_bLanguageDirection(true)
{
    m_pActiveContent = new ActiveContent(this);
    m_bResize = true;
}

// The annotation owns its text model and its active content object and deletes both, while the
// shape is reference counted and just released.
CoAnnotationText::~CoAnnotationText()
{
    delete m_pTextProperties;
    m_pTextProperties = nullptr;
    m_spShape.Release();
    delete m_pActiveContent;
    m_pActiveContent = nullptr;
}

bool CoAnnotationText::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(
        ANNOTATION_TEXT,
        [](ITempFileManager* manager) -> IAnnotation4Base* { return new CoAnnotationText(manager); });
}

// ---------------------------------------------------------------------------
// Identity

HRESULT CoAnnotationText::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    // The output was set to null first, so a caller asking for an unknown interface gets null
    // along with E_NOINTERFACE. The reference taken below is counted on this annotation even when
    // the active content object is handed out, since that object lives and dies with the
    // annotation.
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4Base)
        *ppvObject = static_cast<IAnnotation4Base*>(this);
    else if (riid == UUID_IAnnotation4ActiveContent && m_pActiveContent != nullptr)
        *ppvObject = static_cast<IAnnotation4ActiveContent*>(m_pActiveContent);
    else if (riid == UUID_ITextAnnotation)
        *ppvObject = static_cast<ITextAnnotation*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG CoAnnotationText::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CoAnnotationText::Release()
{
    return CAnnotationBase::Release();
}

ANNOTATION_TYPE CoAnnotationText::GetAnnotationType()
{
    return ANNOTATION_TEXT;
}

bool CoAnnotationText::IsEmpty()
{
    return false;
}

CAtlString CoAnnotationText::getPlainText() const
{
    return m_pTextProperties != nullptr ? m_pTextProperties->GetPlainText() : CAtlString();
}

SizeF CoAnnotationText::GetMinimumSize() const
{
    return SizeF(5, 5);
}

bool CoAnnotationText::HasMoveHandle()
{
    return false;
}

// The two older formats always take the legacy path; for other modes the base class decides.
bool CoAnnotationText::NeedsLegacySave(XSAVE mode) const
{
    if (mode == XSAVE_LEGACY_9 || mode == XSAVE_LEGACY_8)
        return true;
    return CAnnotationBase::NeedsLegacySave(mode);
}

void CoAnnotationText::GoingOutOfScope()
{
    if (m_pActiveContent != nullptr)
        m_pActiveContent->GoingOutOfScope();
}

// ---------------------------------------------------------------------------
// Scale and size

float CoAnnotationText::GetScaling() const
{
    // The scale is the width of the text area on the page divided by the model's edit width. A box
    // 400 wide with a layout width of 0.5 and an edit width of 100 gives 400 * 0.5 / 100 = 2.
    // Without a usable edit width the answer is 1, and a scale near zero becomes 0.1, so the
    // divisions by it elsewhere stay finite.
    if (m_pTextProperties == nullptr)
        return 1;
    float editWidth = m_pTextProperties->m_fEditWidth;
    if (std::fabs(editWidth) < 0.0001f)
        return 1;
    float scale = m_boundingRect.Width * m_fLayoutWidth / editWidth;
    if (std::fabs(scale) < 0.0001f)
        return 0.1f;
    return scale;
}

// Solves GetScaling for a scale of 1. With an edit width of 200 and a layout width of 0.5 the box
// becomes 400 wide, and 400 * 0.5 / 200 is 1 again. The height is left alone.
void CoAnnotationText::ResetScaling()
{
    if (m_pTextProperties != nullptr && std::fabs(m_fLayoutWidth) >= 0.0001f)
        BoundingRectToChange().Width = m_pTextProperties->m_fEditWidth / m_fLayoutWidth;
}

// Fits the box to the model at scale 1 in both directions. A zero layout fraction leaves the box
// as it is, since it would be a divisor.
void CoAnnotationText::CalculateAppropriateBoundingRect()
{
    if (m_pTextProperties == nullptr || m_fLayoutWidth == 0 || m_fLayoutHeight == 0)
        return;
    BoundingRectToChange().Width = m_pTextProperties->m_fEditWidth / m_fLayoutWidth;
    BoundingRectToChange().Height = m_pTextProperties->m_fEditHeight / m_fLayoutHeight;
}

// With a shape the height can grow but not shrink, so a shape drawn taller than its text keeps its
// height. Without one the box follows the model exactly: an edit size of 200 x 50 at scale 2 and
// full layout gives 400 x 100.
void CoAnnotationText::SizeFromModel(float scale)
{
    if (m_pTextProperties == nullptr || m_fLayoutWidth == 0 || m_fLayoutHeight == 0)
        return;
    float width = m_pTextProperties->m_fEditWidth / m_fLayoutWidth * scale;
    float height = m_pTextProperties->m_fEditHeight / m_fLayoutHeight * scale;
    BoundingRectToChange().Width = width;
    if (!m_spShape || height > m_boundingRect.Height)
        BoundingRectToChange().Height = height;
}

// Takes ownership of the given model. Null is ignored, so a helper that returns nothing leaves the
// present text in place. Getting the current model back is ignored too, because deleting it first
// would leave a dangling pointer.
void CoAnnotationText::ReplaceModel(CTextProperties* model)
{
    if (model == nullptr || model == m_pTextProperties)
        return;
    delete m_pTextProperties;
    m_pTextProperties = model;
}

void CoAnnotationText::CalculateAppropriateScaledBoundingRect(const CFontInfo& font)
{
    if (m_pTextProperties == nullptr)
        return;
    // Read before the reformat: the new model may have another edit width, and GetScaling would
    // then mix the old box with the new text.
    float scale = GetScaling();
    ReplaceModel(CTextHelper::Reformat(m_pTextProperties, &font));
    if (!m_spShape && m_fLayoutWidth != 0 && m_fLayoutHeight != 0) {
        BoundingRectToChange().Width = m_pTextProperties->m_fEditWidth / m_fLayoutWidth * scale;
        BoundingRectToChange().Height = m_pTextProperties->m_fEditHeight / m_fLayoutHeight * scale;
    }
}

bool CoAnnotationText::ApplyFormatingToTextAnnotation(const CAnnProp& property)
{
    if (m_pTextProperties == nullptr)
        return false;
    CFontInfo font;
    if (property.m_propertyID == PROP_COLOR) {
        const CColorProp* colour = PropAs<CColorProp>(property);
        if (colour == nullptr)
            return false;
        // Starting from the cached font keeps the other attributes, so that a colour change
        // touches nothing else.
        font = m_pTextProperties->m_CachedFontInfo;
        font.m_dwValidFields |= CFM_COLOR;
        font.m_crColor = colour->m_value;
    } else if (property.m_propertyID == PROP_FONT) {
        const CFontInfoProp* given = PropAs<CFontInfoProp>(property);
        if (given == nullptr)
            return false;
        // When the size is among the valid fields, the box is reset before the reformat below
        // reads the scale. Without that step the new font size would be multiplied by the old
        // scale.
        font = given->m_value;
        // A new size returns the text to scale 1.
        if (font.m_dwValidFields & CFM_SIZE)
            ResetScaling();
    } else {
        return false;
    }
    CalculateAppropriateScaledBoundingRect(font);
    return true;
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationText::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROP_COLOR: {
        if (m_spShape)
            return m_spShape->GetProperty(property);
        CColorProp* colour = dynamic_cast<CColorProp*>(property);
        if (colour == nullptr)
            return E_INVALIDARG;
        // Without a model there is no font to ask, and the fixed value 0xFFFFFFFE is reported with
        // S_OK.
        colour->m_value = m_pTextProperties != nullptr
                              ? m_pTextProperties->m_CachedFontInfo.GetFontColor()
                              : 0xFFFFFFFEu;
        return S_OK;
    }
    case PROP_FILLCOLOR:
    case PROP_LINEWIDTH:
    case PROP_DASHSTYLE:
    case PROP_BRUSH:
    case PROP_SHAPE82:
        return m_spShape ? m_spShape->GetProperty(property) : E_NOTIMPL;
    case PROP_MODEL: {
        CTextPropertiesPtr* model = dynamic_cast<CTextPropertiesPtr*>(property);
        if (model == nullptr)
            return E_INVALIDARG;
        // The caller receives a copy, so editing it does not alter this annotation until it is
        // stored back.
        model->m_value = m_pTextProperties != nullptr ? m_pTextProperties->Clone() : nullptr;
        return S_OK;
    }
    case PROP_SHAPE: {
        CTextShape* shape = dynamic_cast<CTextShape*>(property);
        if (shape == nullptr)
            return E_INVALIDARG;
        // The shape itself is shared and not copied, unlike the text model. The four fractions are
        // packed in the order x, y, width, height, which StoreProperty relies on when it unpacks
        // them.
        shape->m_object = m_spShape;
        SetLayoutValue(*shape, 0, m_fLayoutX);
        SetLayoutValue(*shape, 1, m_fLayoutY);
        SetLayoutValue(*shape, 2, m_fLayoutWidth);
        SetLayoutValue(*shape, 3, m_fLayoutHeight);
        return S_OK;
    }
    case PROP_PLAINTEXT:
    case PROP_TEXT94:
    case PROP_TEXT95: {
        CStringProp* text = dynamic_cast<CStringProp*>(property);
        if (text == nullptr)
            return E_INVALIDARG;
        text->m_value = getPlainText();
        return S_OK;
    }
    case PROP_FONT: {
        CFontInfoProp* font = dynamic_cast<CFontInfoProp*>(property);
        if (font == nullptr)
            return E_INVALIDARG;
        if (m_pTextProperties != nullptr)
            font->m_value = m_pTextProperties->m_CachedFontInfo;
        return S_OK;
    }
    case PROP_SCALE: {
        CFloatProp* scale = dynamic_cast<CFloatProp*>(property);
        if (scale == nullptr)
            return E_INVALIDARG;
        scale->m_value = GetScaling();
        return S_OK;
    }
    case PROP_NONE:
        return S_OK;
    case PROP_FLIPH:
    case PROP_FLIPV:
        if (m_spShape)
            return m_spShape->GetProperty(property);
        return CAnnotationBase::GetProperty(property);
    case PROP_LANGUAGEDIRECTION: {
        CBoolProp* direction = dynamic_cast<CBoolProp*>(property);
        if (direction == nullptr)
            return E_INVALIDARG;
        direction->m_value = m_bLanguageDirection;
        return S_OK;
    }
    default:
        return CAnnotationBase::GetProperty(property);
    }
}

HRESULT CoAnnotationText::StoreProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROP_COLOR:
        // A colour goes to both the shape and the text, whereas GetProperty reports the shape's
        // colour when there is one.
        if (m_spShape)
            m_spShape->PutProperty(property);
        ApplyFormatingToTextAnnotation(property);
        return S_OK;
    case PROP_FILLCOLOR:
    case PROP_LINEWIDTH:
    case PROP_DASHSTYLE:
    case PROP_BRUSH:
    case PROP_SHAPE82:
        return m_spShape ? m_spShape->PutProperty(property) : E_NOTIMPL;
    case PROP_ALPHA:
        if (m_spShape)
            m_spShape->PutProperty(property);
        return CAnnotationBase::StoreProperty(property);
    case PROP_MODEL: {
        const CTextPropertiesPtr* given = PropAs<CTextPropertiesPtr>(property);
        if (given == nullptr)
            return E_INVALIDARG;
        if (given->m_value == nullptr)
            return S_OK;
        // The scale has to be taken while the old model is still in place. A model with
        // m_bKeepScaling set is then shown at that scale, and any other starts at 1.
        float scale = (m_pTextProperties != nullptr && m_pTextProperties->m_fEditWidth > 0)
                          ? GetScaling()
                          : 0;
        // The given model is cloned, so the caller's property object keeps its own.
        ReplaceModel(given->m_value->Clone());
        SizeFromModel(m_pTextProperties->m_bKeepScaling ? scale : 1);
        return S_OK;
    }
    case PROP_SHAPE: {
        const CTextShape* shape = PropAs<CTextShape>(property);
        if (shape == nullptr)
            return E_INVALIDARG;
        m_spShape = shape->m_object;
        // These fractions are taken as given, without the range check that LoadFromXML makes. They
        // have to be in place before the box is calculated, because the calculation divides by
        // them.
        m_fLayoutX = LayoutValue(*shape, 0);
        m_fLayoutY = LayoutValue(*shape, 1);
        m_fLayoutWidth = LayoutValue(*shape, 2);
        m_fLayoutHeight = LayoutValue(*shape, 3);
        CalculateAppropriateBoundingRect();
        m_bResize = !m_spShape;
        return S_OK;
    }
    // Storing plain text is accepted and has no effect; the text changes through PROP_MODEL.
    case PROP_PLAINTEXT:
    case PROP_NONE:
        return S_OK;
    case PROP_FONT:
        ApplyFormatingToTextAnnotation(property);
        return S_OK;
    case PROP_SCALE: {
        const CFloatProp* scale = PropAs<CFloatProp>(property);
        if (scale == nullptr)
            return E_INVALIDARG;
        SizeFromModel(scale->m_value);
        return S_OK;
    }
    case PROP_FLIPH:
    case PROP_FLIPV: {
        if (!m_spShape)
            return CAnnotationBase::StoreProperty(property);
        const CBoolProp* wanted = PropAs<CBoolProp>(property);
        if (wanted == nullptr)
            return E_INVALIDARG;
        // The shape's present state decides whether anything happens, so storing the same value
        // twice flips once. The annotation's own flag is toggled along with the shape's, which
        // keeps WriteTransform informed of the flip.
        CBoolProp current(property.m_propertyID);
        m_spShape->GetProperty(&current);
        if (current.m_value != wanted->m_value) {
            m_spShape->PutProperty(property);
            bool& own = property.m_propertyID == PROP_FLIPH ? m_bFlipHorizontal : m_bFlipVertical;
            own = !own;
        }
        return S_OK;
    }
    case PROP_LANGUAGEDIRECTION: {
        const CBoolProp* direction = PropAs<CBoolProp>(property);
        if (direction == nullptr)
            return E_INVALIDARG;
        if (direction->m_value != m_bLanguageDirection && m_pTextProperties != nullptr) {
            m_bLanguageDirection = direction->m_value;
            // The alignment is set first so that the reformat lays the text out with it. The font
            // passed along is the cached one, so nothing but the layout changes.
            m_pTextProperties->SetAlignment(m_bLanguageDirection);
            CFontInfoProp font(PROP_FONT);
            GetProperty(&font);
            ReplaceModel(CTextHelper::Reformat(m_pTextProperties, &font.m_value));
        }
        return S_OK;
    }
    default:
        return CAnnotationBase::StoreProperty(property);
    }
}

// ---------------------------------------------------------------------------
// Position, rotation and creation

void CoAnnotationText::put_RawPosition(float left, float top, float right, float bottom,
                                       bool anchor)
{
    // The base class stores the position first, and the width and height are then set again below,
    // because for plain text the height asked for is not the height used.
    CAnnotationBase::put_RawPosition(left, top, right, bottom, anchor);
    float width = right - left;
    float height = bottom - top;
    if (!m_spShape) {
        if (!m_bCreating) {
            // Text without a shape keeps the model's proportions: an edit size of 200 x 50 placed
            // 400 wide becomes 100 high, whatever bottom says. During creation the dragged height
            // is kept. A model without width gives height 0.
            height = 0;
            if (m_pTextProperties != nullptr && m_pTextProperties->m_fEditWidth >= 0.0001f)
                height = m_pTextProperties->m_fEditHeight * width / m_pTextProperties->m_fEditWidth;
        }
        BoundingRectToChange().Width = width;
        BoundingRectToChange().Height = height;
    } else {
        if (m_pTextProperties != nullptr) {
            // Inside a shape the text is rewrapped to the new width and not scaled. Differences of
            // up to one unit are ignored, which saves a rewrap when the box is set again to
            // practically the same size.
            m_pTextProperties->m_bForceWidth = true;
            if (std::fabs(width - m_pTextProperties->m_fEditWidth) > 1)
                ReplaceModel(CTextHelper::Rewrap(m_pTextProperties, m_fLayoutWidth * width, false));
        }
        BoundingRectToChange().Width = width;
        BoundingRectToChange().Height = height;
        // The shape gets the full box, and its rotation is then copied back, so that text and
        // outline turn together.
        m_spShape->put_RawPosition(left, top, right, bottom, anchor);
        put_Rotation(m_spShape->get_Rotation(), nullptr);
    }
    // A box of height 0 keeps the previous aspect ratio, avoiding a division by zero.
    if (m_boundingRect.Height != 0)
        m_fAspectRatio = m_boundingRect.Width / m_boundingRect.Height;
}

// Applies the proportion rule of put_RawPosition to a proposed rectangle without changing the
// annotation, so a caller can learn the height a given width will lead to.
void CoAnnotationText::AdjustBoundingRectHeight(RectF& rect)
{
    if (m_spShape || m_pTextProperties == nullptr || m_bCreating ||
        m_pTextProperties->m_fEditWidth < 0.0001f)
        return;
    rect.Height = m_pTextProperties->m_fEditHeight * rect.Width / m_pTextProperties->m_fEditWidth;
}

void CoAnnotationText::put_Rotation(float angle, PointF* centre)
{
    if (m_spShape)
        m_spShape->put_Rotation(angle, nullptr);
    CAnnotationBase::put_Rotation(angle, centre);
}

HRESULT CoAnnotationText::OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y,
                                             unsigned flags, float zoom)
{
    m_ptfCreateStart = PointF(x, y);
    // Set before put_RawPosition, which would otherwise replace the one-unit height with one
    // derived from the model.
    m_bCreating = true;
    m_ptfCreateLast = PointF(x + 1, y + 1);
    put_RawPosition(x, y, x + 1, y + 1, true);
    if (m_spShape)
        m_spShape->OnCreateButtonDown(gc, x, y, flags, zoom);
    return S_OK;
}

HRESULT CoAnnotationText::OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y,
                                            unsigned flags, float zoom, tagRECT* invalid)
{
    return OnInternalCreateMouseMove(gc, x, y, flags, zoom, invalid, true);
}

HRESULT CoAnnotationText::OnInternalCreateMouseMove(const SDGraphicsContextPtr& gc, float x,
                                                    float y, unsigned flags, float zoom,
                                                    tagRECT* invalid, bool forwardToShape)
{
    // A repeated point is dropped at once, and invalid is then left untouched.
    if (x == m_ptfCreateLast.X && y == m_ptfCreateLast.Y)
        return S_OK;
    const PointF start = m_ptfCreateStart;
    // The area to repaint has to span the start, the previous point and the new one, so it is
    // worked out before m_ptfCreateLast is overwritten. Start (100,100), previous (150,140) and
    // new (120,180) give 100..150 across and 100..180 down.
    if (invalid != nullptr) {
        float xs[] = {x, m_ptfCreateLast.X, start.X};
        float ys[] = {y, m_ptfCreateLast.Y, start.Y};
        invalid->left = LONG(*std::min_element(xs, xs + 3));
        invalid->right = LONG(*std::max_element(xs, xs + 3));
        invalid->top = LONG(*std::min_element(ys, ys + 3));
        invalid->bottom = LONG(*std::max_element(ys, ys + 3));
    }
    m_ptfCreateLast = PointF(x, y);
    float right = std::max(start.X, x);
    float left = std::min(start.X, x);
    float bottom = std::max(start.Y, y);
    float top = std::min(start.Y, y);
    // The model's width follows the drag with the same minimum of 16 as the box. A drag from
    // (100,100) to (105,130) gives a control width of 16 and a box from 89 to 105 across, while
    // the height of 30 is kept.
    if (m_pTextProperties != nullptr)
        m_pTextProperties->SetControlWidthForNewEditObject(std::max(16.0f, right - left));
    // At least 16 by 16, growing left and up from the right and bottom edges.
    put_RawPosition(right - left < 16 ? right - 16 : left, bottom - top < 16 ? bottom - 16 : top,
                    right, bottom, true);
    if (m_spShape && forwardToShape)
        m_spShape->OnCreateMouseMove(gc, x, y, flags, zoom, invalid);
    return S_OK;
}

HRESULT CoAnnotationText::OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y,
                                           float zoom)
{
    m_bCreating = false;
    const PointF start = m_ptfCreateStart;
    // A click without a real drag makes a box 400 wide, ending at 800 at most.
    if (std::fabs(start.X - x) < 60) {
        // A click at 100 ends at 500, and one at 500 ends at 800 because 900 would be too far. A
        // short pull to the left by more than 10, say from 300 to 280, makes a box 60 wide to the
        // left, ending at 240.
        if (x < start.X - 10)
            x = start.X - 60;
        else if (start.X + 400 < 800)
            x = start.X + 400;
        else
            x = 800;
    }
    // The same idea for the height, with 60 both ways: from 200, a release at 195 gives 260 and
    // one at 185 gives 140.
    if (std::fabs(start.Y - y) < 60)
        y = y < start.Y - 10 ? start.Y - 60 : start.Y + 60;
    // The shape hears of the release with the adjusted point. The final move below therefore does
    // not forward to it, since its own creation has already ended.
    if (m_spShape)
        m_spShape->OnCreateButtonUp(gc, x, y, zoom);
    return OnInternalCreateMouseMove(gc, x, y, 0, zoom, nullptr, false);
}

// ---------------------------------------------------------------------------
// Selection, redraw and hit testing

float CoAnnotationText::SelectionMargin()
{
    float margin = 8;
    if (m_spShape) {
        CLongProp width(PROP_LINEWIDTH);
        if (SUCCEEDED(m_spShape->GetProperty(&width)) && width.m_value > 16)
            margin = float(width.m_value) / 2;
    }
    return margin;
}

void CoAnnotationText::AdjustBoundingRectToSelectionRect(RectF& rect, float)
{
    // Twice the margin is added on each side: with a margin of 8, a box 100 wide becomes 164 wide
    // and starts 32 / 2 = 16 further left. AdjustSelectionRectToBoundingRect takes the same
    // amounts off, so the two cancel as long as the shape's line width stays the same in between.
    float grow = 2 * SelectionMargin();
    rect = RectF(rect.X - grow, rect.Y - grow, rect.Width + 2 * grow, rect.Height + 2 * grow);
}

void CoAnnotationText::AdjustSelectionRectToBoundingRect(RectF& rect, float)
{
    float shrink = 2 * SelectionMargin();
    rect = RectF(rect.X + shrink, rect.Y + shrink, rect.Width - 2 * shrink,
                 rect.Height - 2 * shrink);
}

CRect CoAnnotationText::get_RedrawRect(bool withHandles, float zoom)
{
    CRect rect = CAnnotationBase::get_RedrawRect(withHandles, zoom);
    // The shape may need more room than the text box, so its own redraw area is included.
    if (m_spShape)
        rect = UnionOf(rect, m_spShape->get_RedrawRect(withHandles, zoom));
    return rect;
}

PointF CoAnnotationText::TextOrigin() const
{
    // The upper left corner of the text area on the page. A box at X 100, 400 wide, with a layout
    // X of 0.1 gives 140.
    return PointF(m_boundingRect.X + m_fLayoutX * m_boundingRect.Width,
                  m_boundingRect.Y + m_fLayoutY * m_boundingRect.Height);
}

HITTEST CoAnnotationText::HitTestBody(PointF point, float zoom, unsigned long long flags)
{
    if (!IsVisible())
        return HITTEST(HITTEST_NOTHING);
    const RectF& box = m_boundingRect;
    // Left and top edges belong to the box, right and bottom edges do not.
    bool inside = point.X >= box.X && point.X < box.X + box.Width && point.Y >= box.Y &&
                  point.Y < box.Y + box.Height;
    if (inside && m_pTextProperties != nullptr) {
        // The text is asked first, with the point measured from its own origin, and the shape
        // second. A shape's answer counts only if it is a body hit; other zones of the shape are
        // not reported from here.
        PointF origin = TextOrigin();
        if (m_pTextProperties->IsHit(PointF(point.X - origin.X, point.Y - origin.Y), GetScaling()))
            return HITTEST(HITTEST_BODY);
        if (m_spShape) {
            CAtlString text;
            if (m_spShape->HitTestAnnotationAgainstPoint(point, zoom, flags, text).Bits() ==
                HITTEST_BODY)
                return HITTEST(HITTEST_BODY);
        }
        // With this flag set, the space in the box that neither text nor shape covers counts as
        // nothing. Without it the base class decides, as it does for points outside the box.
        if (flags & 0x40)
            return HITTEST(HITTEST_NOTHING);
    }
    return CAnnotationBase::HitTestBody(point, zoom, flags);
}

// ---------------------------------------------------------------------------
// Drawing

void CoAnnotationText::SetUpGraphics(const SDGraphicsContextPtr& gc, RectF* clip)
{
    ApplyInteriorDrawingMatrix(gc, clip);
    gc->SetSmoothingMode(SDSmoothingModeAntiAlias);
    gc->SetTextRenderingHint(SDTextRenderingHintAntiAlias);

    PointF origin = TextOrigin();
    float scale = GetScaling();
    // Translating before scaling keeps the origin in page units, so the model can afterwards draw
    // from 0,0 in its own units.
    gc->TranslateTransform(origin.X, origin.Y);
    gc->ScaleTransform(scale, scale);
    if (clip != nullptr) {
        // The clip follows the same steps in reverse: shift, then divide. With an origin of 140
        // and a scale of 2, a clip starting at 200 and 100 wide becomes one starting at 30 and 50
        // wide.
        clip->X -= origin.X;
        clip->Y -= origin.Y;
        if (scale != 0) {
            clip->X /= scale;
            clip->Y /= scale;
            clip->Width /= scale;
            clip->Height /= scale;
        }
    }
}

HRESULT CoAnnotationText::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool always,
                                         float zoom)
{
    if (!gc)
        return E_POINTER;
    if (!always) {
        // An ordinary repaint skips annotations outside the clip; with always set, drawing goes
        // ahead regardless.
        CRect area(int(clip.X), int(clip.Y), int(clip.X + clip.Width), int(clip.Y + clip.Height));
        if (HitTestAnnotationAgainstRedrawRect(area).Bits() == HITTEST_NOTHING)
            return S_OK;
    }
    const RectF& box = m_boundingRect;
    if (m_spShape) {
        // The shape is moved to the current box just before it draws, because the box can change
        // without it, as in SizeFromModel. It is drawn first so that the text lies on top.
        m_spShape->put_RawPosition(box.X, box.Y, box.X + box.Width, box.Y + box.Height, true);
        m_spShape->DrawAnnotation(gc, clip, always, zoom);
    }
    // While a plain text box is being dragged out, a thin black outline stands in for the text.
    if (m_bCreating && !m_spShape) {
        SDPen outline(Color(0xFF000000u), 1.0f);
        gc->DrawRectangle(&outline, box);
        return S_OK;
    }
    // Text being edited is left out of ordinary repaints, but its shape has already been drawn
    // above.
    if (m_pTextProperties == nullptr || (!always && m_bBeingEdited))
        return S_OK;

    boost::shared_ptr<SDMatrix> saved(new SDMatrix);
    // SetUpGraphics changes the context's transform, so the caller's is saved here and put back
    // after the text. The clip is copied for the same reason, as SetUpGraphics rewrites it.
    gc->GetTransform(saved);
    RectF modelClip = clip;
    SetUpGraphics(gc, &modelClip);
    float limitWidth = m_pTextProperties->m_fEditWidth;
    float limitHeight = m_pTextProperties->m_fEditHeight + 10;
    if (m_spShape) {
        limitWidth = box.Width * m_fLayoutWidth;
        limitHeight = box.Height * m_fLayoutHeight;
    }
    // Turns 45 page units into model units: at scale 1.5 the threshold is 30. Ordinary repaints
    // pass 0.
    float threshold = always ? 45.0f / GetScaling() : 0.0f;
    m_pTextProperties->Render(gc, modelClip, limitWidth, limitHeight, m_alpha, threshold);
    gc->SetTransform(saved);
    return S_OK;
}

// ---------------------------------------------------------------------------
// XML form

void CoAnnotationText::WriteTransform(IORVELXMLWriter* writer)
{
    const RectF& box = m_boundingRect;
    float tx = box.X + m_fLayoutX * box.Width;
    float ty = box.Y + m_fLayoutY * box.Height;
    float cx = box.Width / 2;
    float cy = box.Height / 2;
    float sx = GetScaling();
    float sy = sx;
    // A flip is written as a negative scale, with the far edge as the origin and a negative
    // centre. A box at X 100 and 200 wide gives a translation of 300 and a centre of -100;
    // LoadFromXML turns these back into 100 and 200. Both places have to change together.
    if (m_bFlipHorizontal) {
        tx += box.Width;
        cx = -box.Width / 2;
        sx = -sx;
    }
    if (m_bFlipVertical) {
        ty += box.Height;
        cy = -box.Height / 2;
        sy = -sy;
    }
    CAtlStringA transform;
    // Position, angle and centre are rounded to whole numbers and the scale to three decimals, so
    // fractions of a unit do not survive saving. LoadFromXML scans this very pattern, so its order
    // and punctuation must not change.
    transform.Format("translate(%.0f,%.0f) rotate(%.0f,%.0f,%.0f) scale(%.3f,%.3f)", double(tx),
                     double(ty), double(m_fRotation), double(cx), double(cy), double(sx),
                     double(sy));
    writer->WriteTextAttribute("transform", transform.GetString());
}

HRESULT CoAnnotationText::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long linkArgument)
{
    if (writer == nullptr)
        return E_POINTER;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    WriteStartLinkTagIfNeeded(mode, writer, linkArgument);
    const RectF& box = m_boundingRect;
    if (m_spShape) {
        writer->startElement("g");
        writer->WriteTextAttribute("class", "textshape");
        writer->WriteFloatAttribute("layoutx", m_fLayoutX);
        writer->WriteFloatAttribute("layouty", m_fLayoutY);
        writer->WriteFloatAttribute("layoutwidth", m_fLayoutWidth);
        writer->WriteFloatAttribute("layoutheight", m_fLayoutHeight);
        // The shape is brought to the current box before it is written. It has to come before the
        // text element, because LoadFromXML takes the group's first child as the shape.
        m_spShape->put_RawPosition(box.X, box.Y, box.X + box.Width, box.Y + box.Height, true);
        m_spShape->SaveToXML(mode, writer, 0);
    }
    writer->startElement("text");
    WriteTransform(writer);
    if (m_pTextProperties != nullptr && m_pTextProperties->m_bVertical)
        writer->WriteTextAttribute("style", "writing-mode:tb");
    writer->WriteBOOLAttribute("theme_anno_style", m_bThemeText);
    writer->WriteBOOLAttribute("language_direction", m_bLanguageDirection);
    AddAttributes(mode, writer);
    if (m_pTextProperties != nullptr)
        m_pTextProperties->GenerateSVG(writer);
    writer->endElement("text");
    // The group opened for the shape is closed after the text, so that both end up inside it.
    if (m_spShape)
        writer->endElement("g");
    WriteEndLinkTagIfNeeded(mode, writer, linkArgument);
    return S_OK;
}

HRESULT CoAnnotationText::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    TiXmlElement* textElement = element;
    CAtlStringA className;
    // The presence of a class attribute is what marks text in a shape. Plain text has none and
    // skips this whole block.
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "class", className,
                                                              XMLDescriptionClass))) {
        // A question's answer field holds the text-in-shape group inside.
        if (className.Compare("shortanswernumeric") == 0 || className.Compare("shortanswer") == 0) {
            element = CXMLElementReader::GetNamedChildNode(element, "g");
            if (element == nullptr)
                return E_INVALIDARG;
        }
        CXMLElementReader::GetFloatAttributeFromNode(element, "layoutx", &m_fLayoutX,
                                                     XMLDescriptionLayoutX);
        CXMLElementReader::GetFloatAttributeFromNode(element, "layouty", &m_fLayoutY,
                                                     XMLDescriptionLayoutY);
        CXMLElementReader::GetFloatAttributeFromNode(element, "layoutwidth", &m_fLayoutWidth,
                                                     XMLDescriptionLayoutWidth);
        CXMLElementReader::GetFloatAttributeFromNode(element, "layoutheight", &m_fLayoutHeight,
                                                     XMLDescriptionLayoutHeight);
        // The negated form also catches values that are not numbers, since every comparison with
        // those is false. If either size is outside 0.1 to 1, all four fractions go back to the
        // full box, so a valid X or Y is dropped too.
        if (!(m_fLayoutWidth >= 0.1f && m_fLayoutWidth <= 1) ||
            !(m_fLayoutHeight >= 0.1f && m_fLayoutHeight <= 1)) {
            m_fLayoutX = 0;
            m_fLayoutY = 0;
            m_fLayoutWidth = 1;
            m_fLayoutHeight = 1;
        }
        m_bResize = false;

        CAtlArray<TiXmlElement*> children;
        CXMLElementReader::GetChildNodes(element, children);
        // A group needs at least the shape and one element after it.
        if (children.GetCount() < 2)
            return E_INVALIDARG;
        IAnnotation4Base* shape = nullptr;
        HRESULT hr = CXMLAnnotationHelper::CreateAnnotationFromXMLNode(
            children[0], m_pTempFileManager, &shape, false, false);
        if (FAILED(hr))
            return hr;
        // Attach takes over the reference from the creation call without adding another.
        m_spShape.Attach(shape);

        textElement = element;
        // Searches from the second child for the first element named text. If there is none, the
        // group itself is read as the text element.
        for (size_t i = 1; i < children.GetCount(); ++i) {
            CAtlStringA name;
            CXMLElementReader::GetNodeName(children[i], name);
            if (name.Compare("text") == 0) {
                textElement = children[i];
                break;
            }
        }
    }

    // A missing or partly readable transform leaves these start values for whatever was not
    // scanned.
    float tx = -1, ty = -1, angle = 0, cx = 0, cy = 0, sx = 0, sy = 0;
    CAtlStringA transform;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(textElement, "transform", transform,
                                                              XMLDescriptionTransform)))
        sscanf(transform.GetString(), "translate(%f,%f) rotate(%f,%f,%f) scale(%f,%f)", &tx, &ty,
               &angle, &cx, &cy, &sx, &sy);
    // Undoes what WriteTransform does for a flip. The centre has to be positive again before it is
    // used, both to move the origin back and to give the width as twice the centre below.
    if (sx < 0) {
        cx = -cx;
        m_bFlipHorizontal = true;
        tx -= 2 * cx;
    }
    if (sy < 0) {
        cy = -cy;
        m_bFlipVertical = true;
        ty -= 2 * cy;
    }
    float width = 2 * cx;
    float height = 2 * cy;
    CXMLElementReader::GetFloatAttributeFromNode(textElement, "width", &width, XMLDescriptionWidth);
    CXMLElementReader::GetFloatAttributeFromNode(textElement, "height", &height,
                                                 XMLDescriptionHeight);
    (void)height; // the height follows from the model

    m_bThemeText = false;
    CXMLElementReader::GetBOOLAttributeFromNode(textElement, "theme_anno_style", &m_bThemeText,
                                                XMLDescriptionThemeInfoType);
    m_bLanguageDirection = true;
    CXMLElementReader::GetBOOLAttributeFromNode(textElement, "language_direction",
                                                &m_bLanguageDirection,
                                                XMLDescriptionLanguageDirection);
    m_fRotation = angle;

    // The number itself is not used; its presence decides whether the element's content is read
    // into a new model.
    LONG editWidth = 0;
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(textElement, "editwidth", &editWidth,
                                                              XMLdescriptionEditWidth))) {
        CTextProperties* model = new CTextProperties;
        HRESULT hr = model->LoadFromSVG(textElement);
        // The model is handed over before the result is checked, so it has an owner even when
        // loading failed.
        ReplaceModel(model);
        if (FAILED(hr))
            return hr;
    }

    if (!m_spShape) {
        // The model has to be in place by now, as put_RawPosition takes the height from it; the
        // bottom value of 100 does not decide the height.
        put_RawPosition(tx, ty, tx + width, 100, true);
    } else {
        float left = 0, top = 0, right = 0, bottom = 0;
        // With a shape, the box comes from the shape's own loaded position, and the transform
        // supplies just the angle.
        m_spShape->get_RawPosition(&left, &top, &right, &bottom);
        m_spShape->put_Rotation(angle, nullptr);
        SetBoundingRect(RectF(left, top, right - left, bottom - top));
    }
    return CAnnotationBase::LoadFromXML(textElement);
}

CAtlStringA CoAnnotationText::SaveToXMLString()
{
    IORVELXMLWriter* writer = nullptr;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || writer == nullptr)
        return CAtlStringA();
    SaveToXML(XSAVE_NORMAL, writer, 0);
    // The output is copied out before the writer is released. If no writer can be made, the result
    // is an empty string.
    CAtlStringA text = writer->get_output();
    writer->Release();
    return text;
}

// ---------------------------------------------------------------------------
// Kept for the older editor binding

void CoAnnotationText::FontInfoToCharAttr(const CFontInfo&, orvelText::CharAttr&) {}
void CoAnnotationText::CharAttrToFontInfo(const orvelText::CharAttr&, CFontInfo&) {}
void CoAnnotationText::GetTextAttribs() {}
void CoAnnotationText::SetTextAttribs() {}
void CoAnnotationText::putPlainTextProperty(const CAtlString&) {}
void CoAnnotationText::getDefaultCharAttr(orvelText::CharAttr&) {}

HRESULT CoAnnotationText::setDefaultCharAttr(const orvelText::CharAttr&)
{
    return S_OK;
}
