/*
 * Builds, places, hit-tests and paints the drawer's components, which sit in a map under their
 * DrawerComponent key. initComponents has to run first: it fetches the images and sets the first
 * states, and layout then gives the positions that componentAt tests against. Painting goes
 * through the virtual render, where a button picks one of three looks from its state. A key
 * without a component yields an empty pointer or -1, and the setters then do nothing.
 */
#include "DrawerInterface.h"

#include <cmath>

#include "IAnnotationResource.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"

namespace {

const float kButtonSize = 28.0f;
const float kGap = 6.0f;
const float kButtonTop = 11.0f;

boost::shared_ptr<SDImage> GraphImage(const wchar_t* name)
{
    // Without the resource service the button is still built, but with an empty image, which the
    // render methods have to allow for.
    if (!pAnnotationResource_G || name == nullptr)
        return boost::shared_ptr<SDImage>();
    return pAnnotationResource_G->GetGraphGraphic(CAtlString(name));
}

void FillVertical(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& ellipse, RectF band, Color from,
                  Color to)
{
    SDLinearGradientBrush brush(band, from, to, SDLinearGradientModeVertical);
    gc->FillEllipse(&brush, ellipse);
}

// Keeps the image's own size instead of scaling it: a 20 by 20 image in a 28 by 28 rectangle at
// (0, 0) lands at (4, 4). The image must not be null, so callers test it first.
void DrawCentred(const boost::shared_ptr<SDGraphicsContext>& gc, const boost::shared_ptr<SDImage>& image,
                 const RectF& rect)
{
    const float w = float(image->GetWidth()), h = float(image->GetHeight());
    gc->DrawImage(image, RectF(rect.X + rect.Width / 2 - w / 2, rect.Y + rect.Height / 2 - h / 2, w, h));
}

} // namespace

void ComponentInfo::render(const boost::shared_ptr<SDGraphicsContext>& context, PointF origin)
{
    // A rectangle is skipped only when neither side is positive; one positive side is enough to go
    // on.
    if (!context || !image || !(rect.Width > 0 || rect.Height > 0))
        return;
    context->DrawImage(image, RectF(rect.X + origin.X, rect.Y + origin.Y, rect.Width, rect.Height));
}

boost::shared_ptr<ComponentInfo> ComponentInfo::createCustomButtonComponentInfo(
    const RectF& rect, const boost::shared_ptr<SDImage>& image, const boost::shared_ptr<SDImage>& disabledImage)
{
    boost::shared_ptr<CustomButtonComponentInfo> made(new CustomButtonComponentInfo());
    made->rect = rect;
    made->image = image;
    made->disabledImage = disabledImage;
    return made;
}

boost::shared_ptr<ComponentInfo> ComponentInfo::createCustomToggleButtonComponentInfo(
    const RectF& rect, const boost::shared_ptr<SDImage>& image, const boost::shared_ptr<SDImage>& secondImage)
{
    boost::shared_ptr<CustomToggleButtonComponentInfo> made(new CustomToggleButtonComponentInfo());
    made->rect = rect;
    made->image = image;
    // The second look shares the disabledImage field, so putting the toggle in the Disabled state
    // is what selects it.
    made->disabledImage = secondImage;
    return made;
}

boost::shared_ptr<ComponentInfo> ComponentInfo::createSpacerButtonComponentInfo(const RectF& rect)
{
    boost::shared_ptr<SpacerButtonComponentInfo> made(new SpacerButtonComponentInfo());
    made->rect = rect;
    return made;
}

void SpacerButtonComponentInfo::render(const boost::shared_ptr<SDGraphicsContext>&, PointF)
{
}

void CustomButtonComponentInfo::render(const boost::shared_ptr<SDGraphicsContext>& context, PointF origin)
{
    // Set ahead of the context test, so drawRect is current even when nothing is painted. The
    // three looks take their position from this member, not from a parameter.
    drawRect = RectF(rect.X + origin.X, rect.Y + origin.Y, rect.Width, rect.Height);
    if (!context)
        return;
    switch (state) {
    case Enabled:
        renderEnabled(context, boost::shared_ptr<SDImage>());
        break;
    case Disabled:
        renderDisabled(context);
        break;
    case Active:
        renderActive(context);
        break;
    default:
        break;
    }
}

void CustomButtonComponentInfo::renderEnabled(const boost::shared_ptr<SDGraphicsContext>& context,
                                              const boost::shared_ptr<SDImage>& replacement)
{
    FillVertical(context, drawRect, drawRect, Color(0xFFBEBEBE), Color(0xFF828282));
    // With neither a replacement nor an own image, the button is left as a bare gradient without
    // its outline.
    const boost::shared_ptr<SDImage>& shown = replacement ? replacement : image;
    if (!shown)
        return;
    DrawCentred(context, shown, drawRect);
    SDPen outline(Color(0xFF646464), 1.0f);
    context->DrawEllipse(&outline, drawRect);
}

void CustomButtonComponentInfo::renderActive(const boost::shared_ptr<SDGraphicsContext>& context)
{
    const RectF& r = drawRect;
    // Both fills are given the full ellipse; only the gradient band differs, first the upper half
    // and then the lower.
    FillVertical(context, r, RectF(r.X, r.Y, r.Width, r.Height / 2), Color(0xFFFFFFFF), Color(0xFFF0F0F0));
    FillVertical(context, r, RectF(r.X, r.Y + r.Height / 2, r.Width, r.Height / 2), Color(0xFFD9D9D9),
                 Color(0xFFFFFFFF));
    if (!image)
        return;
    DrawCentred(context, image, r);
    SDPen outline(Color(0xFF0087FF), 1.0f);
    context->DrawEllipse(&outline, r);
}

void CustomButtonComponentInfo::renderDisabled(const boost::shared_ptr<SDGraphicsContext>& context)
{
    // One extra pixel on each side leaves room for the outline: a 28 wide button gets a 30 wide
    // bitmap.
    const int w = int(std::ceil(drawRect.Width + 2)), h = int(std::ceil(drawRect.Height + 2));
    if (w <= 0 || h <= 0)
        return;
    boost::shared_ptr<SDImage> bitmap(new SDBitmap(w, h));
    boost::shared_ptr<SDGraphicsContext> offscreen = SDGraphicsContext::FromImage(bitmap);
    if (!offscreen)
        return;
    offscreen->SetSmoothingMode(SDSmoothingModeAntiAlias);
    offscreen->SetTextRenderingHint(eSDTextRenderingHint(4));
    // renderEnabled paints at drawRect, so the member is moved to (1, 1) inside the bitmap for
    // that call and put back afterwards. Without the restore, the bitmap would be drawn near the
    // target's corner instead of at the button.
    const RectF kept = drawRect;
    drawRect.X = 1;
    drawRect.Y = 1;
    renderEnabled(offscreen, disabledImage);
    drawRect = kept;
    offscreen.reset();
    DrawTransparentImage(context, bitmap, 128, drawRect);
}

void CustomToggleButtonComponentInfo::renderDisabled(const boost::shared_ptr<SDGraphicsContext>& context)
{
    // When the second image is empty, renderEnabled falls back to the button's own image.
    renderEnabled(context, disabledImage);
}

void DrawerInterface::initComponents()
{
    struct Entry {
        DrawerComponent key;
        const wchar_t* image;
        const wchar_t* second;
        bool toggle;
        int32_t state;
    };
    // This order differs from the key order and decides only the provisional x positions.
    // ShowNumbersButton is third here and starts at 74, but layout goes by key and puts
    // LineBestFitButton there.
    static const Entry order[] = {
        {GridlinesButton, L"showgridlines_button", L"showgridlines_diabled_button", false, ComponentInfo::Active},
        {CoordinatesButton, L"coordinates_button", L"coordinates_disabled_button", false, ComponentInfo::Enabled},
        {ShowNumbersButton, L"shownumbers_button", L"shownumbers_disabled_button", false, ComponentInfo::Active},
        {HideLabelsButton, L"hidelabels_button", L"hidelabels_disabled_button", true, ComponentInfo::Active},
        {LineBestFitButton, L"linebestfit_button", L"linebestfit_disabled_button", false, ComponentInfo::Enabled},
        {SpacerComponent, nullptr, nullptr, false, -1},
        {MinusButton, L"minus_button", L"minus_button_disabled", false, ComponentInfo::Enabled},
        {PlusButton, L"plus_button", L"plus_button_disabled", false, ComponentInfo::Enabled},
        {PanButton, L"pan_button", L"pan_disabled_button", false, ComponentInfo::Enabled},
    };
    // A repeated call starts over: states return to those in the table, and component pointers
    // still held by callers no longer belong to the map.
    m_components.RemoveAll();
    float x = kGap;
    for (const Entry& entry : order) {
        const RectF rect(x, 0, kButtonSize, kButtonSize);
        boost::shared_ptr<ComponentInfo> made;
        if (entry.key == SpacerComponent)
            made = ComponentInfo::createSpacerButtonComponentInfo(rect);
        else if (entry.toggle)
            made = ComponentInfo::createCustomToggleButtonComponentInfo(rect, GraphImage(entry.image),
                                                                        GraphImage(entry.second));
        else
            made = ComponentInfo::createCustomButtonComponentInfo(rect, GraphImage(entry.image),
                                                                  GraphImage(entry.second));
        // The spacer's -1 means "keep the default", so state(SpacerComponent) answers 0 (Enabled),
        // not -1.
        if (entry.state >= 0)
            made->state = entry.state;
        m_components.SetAt(entry.key, made);
        x += rect.Width + kGap;
    }
}

boost::shared_ptr<ComponentInfo> DrawerInterface::component(int key) const
{
    boost::shared_ptr<ComponentInfo> found;
    m_components.Lookup(DrawerComponent(key), found);
    return found;
}

int32_t DrawerInterface::state(int key) const
{
    boost::shared_ptr<ComponentInfo> found = component(key);
    return found ? found->state : -1;
}

void DrawerInterface::setState(int key, int32_t state)
{
    if (boost::shared_ptr<ComponentInfo> found = component(key))
        found->state = state;
}

void DrawerInterface::setActive(DrawerComponent key, bool on)
{
    boost::shared_ptr<ComponentInfo> found = component(key);
    // Disabled is sticky here and can be left only through setState. For the toggle button this
    // means its second look also survives setActive.
    if (found && found->state != ComponentInfo::Disabled)
        found->state = on ? ComponentInfo::Active : ComponentInfo::Enabled;
}

void DrawerInterface::layout(float drawerWidth)
{
    // The inset equals eight buttons of 28 plus ten gaps of 6, so the row ends one gap before the
    // drawer's edge. At a width of 800 the spacer is 516 wide, PlusButton starts at 698 and
    // PanButton ends at 794.
    if (boost::shared_ptr<ComponentInfo> spacer = component(SpacerComponent))
        spacer->rect.Width = drawerWidth - kSpacerInset;
    float x = kGap;
    for (int key = 0; key < kComponentCount; ++key) {
        boost::shared_ptr<ComponentInfo> found = component(key);
        if (!found)
            continue;
        found->rect.X = x;
        found->rect.Y = kButtonTop;
        x += found->rect.Width + kGap;
    }
}

int DrawerInterface::componentAt(PointF point) const
{
    for (int key = 0; key < kComponentCount; ++key) {
        boost::shared_ptr<ComponentInfo> found = component(key);
        if (!found)
            continue;
        const RectF& r = found->rect;
        // Left and top edges count, right and bottom do not: after layout the first button covers
        // x from 6 up to but not including 34, and the gap up to 40 answers -1. The spacer and
        // disabled buttons are reported too, so a caller that cares must check the key and state.
        if (point.X >= r.X && point.X < r.X + r.Width && point.Y >= r.Y && point.Y < r.Y + r.Height)
            return key;
    }
    return -1;
}
