// The drawer below a 2D graph and the zoom slider: zoom steps, the pan
// button's rules, presses on the drawer and its slide animation.
#include <algorithm>
#include <cmath>

#include "Annotation2DGraph.h"
#include "Annotation2DGraphPrivate.h"
#include "AnnotationDrawingHelper.h"
#include "AnnotationEventTimer.h"
#include "IAnnotationResource.h"

namespace {

// Turns presses on the drawer's handle and buttons, and the ticks of its slide timer, into graph
// settings, button states and a drawer height. A press enters at handledMouseDown, which starts a
// slide or hands a button's key to RunButtonAction; timerEvent then moves the height until the
// slide is done. Zoom steps change m_sliderValue, and the scale is derived from it. Component
// lookups use the rectangle that layoutDrawer stored last, so a layout has to come before them.
const double kZoomBase = 1.12;

void ResyncPropertiesTab()
{
    if (pAnnotationResource_G)
        pAnnotationResource_G->ReSyncPropertiesTab();
}

} // namespace

double CoAnnotation2DGraphPrivate::ZoomScale() const
{
    // The exponent is negated, so a larger slider value gives a smaller scale: 0 gives 1, 1 gives
    // about 0.893 and -1 gives 1.12.
    return std::pow(kZoomBase, -m_sliderValue);
}

void CoAnnotation2DGraphPrivate::RequestRedraw()
{
    m_owner->RequestRedraw();
}

void CoAnnotation2DGraphPrivate::zoomIn(double step)
{
    RequestRedraw();
    if (m_drawer.state(DrawerInterface::PlusButton) == ComponentInfo::Disabled)
        return;
    // The slider moves first because ZoomScale reads m_sliderValue; in the other order the graph
    // would get the scale of the previous step.
    SetSliderValue(m_sliderValue + step);
    m_graph->SetZoomScale(ZoomScale());
    if (m_sliderValue != kMaxSliderValue)
        m_drawer.setState(DrawerInterface::MinusButton, ComponentInfo::Enabled);
    else
        m_drawer.setState(DrawerInterface::PlusButton, ComponentInfo::Disabled);
}

void CoAnnotation2DGraphPrivate::zoomOut(double step)
{
    RequestRedraw();
    if (m_drawer.state(DrawerInterface::MinusButton) == ComponentInfo::Disabled)
        return;
    SetSliderValue(m_sliderValue - step);
    m_graph->SetZoomScale(ZoomScale());
    if (m_sliderValue != kMinSliderValue)
        m_drawer.setState(DrawerInterface::PlusButton, ComponentInfo::Enabled);
    else
        m_drawer.setState(DrawerInterface::MinusButton, ComponentInfo::Disabled);
}

// The zoom steps do not call this themselves. RunButtonAction calls it after a step, even when the
// step was refused because its button is disabled.
void CoAnnotation2DGraphPrivate::zoomOrScrollComplete()
{
    requestUpdateGraphDataForPanZoom();
    ResyncPropertiesTab();
}

void CoAnnotation2DGraphPrivate::updatePanButton()
{
    // Once the last child other than the labels is gone the button comes
    // back: a disabled button that never returned would lock panning away.
    if (!m_owner->UpdateAllowPan()) {
        m_drawer.setState(DrawerInterface::PanButton, ComponentInfo::Disabled);
        return;
    }
    m_drawer.setState(DrawerInterface::PanButton,
                      m_graph->IsPanMode() ? ComponentInfo::Active : ComponentInfo::Enabled);
}

RectF CoAnnotation2DGraphPrivate::DrawerHandleRect()
{
    const GraphRect frame = m_graph->GetFrameRect();
    // A 20 by 20 square set 4 in from the frame's right and bottom edges: a maximum corner of
    // (300, 200) gives x from 276 to 296 and y from 176 to 196.
    return RectF(float(frame.maximum.x) - 24, float(frame.maximum.y) - 24, 20, 20);
}

bool CoAnnotation2DGraphPrivate::OverDrawer(PointF point)
{
    // The handle is tested before the height because it must answer while the drawer is closed
    // too.
    if (InHalfOpenRect(DrawerHandleRect(), point))
        return true;
    // Buttons exist only in an open drawer that was laid out; before that
    // their rectangles would sit at the page origin.
    if (m_drawerHeight <= 0.0f || m_drawerRect.Width <= 0.0f)
        return false;
    return m_drawer.componentAt(PointF(point.X - m_drawerRect.X, point.Y - m_drawerRect.Y)) >= 0;
}

void CoAnnotation2DGraphPrivate::layoutDrawer()
{
    const GraphRect frame = m_graph->GetFrameRect();
    const float x0 = float(frame.minimum.x), x1 = float(frame.maximum.x), y1 = float(frame.maximum.y);
    // The drawer hangs from the frame's bottom edge over its full width, so the rectangle goes
    // stale when the frame or m_drawerHeight changes.
    m_drawerRect = RectF(x0, y1, x1 - x0, m_drawerHeight);
    m_drawer.layout(m_drawerRect.Width);
}

bool CoAnnotation2DGraphPrivate::handledMouseDown(PointF point)
{
    if (InHalfOpenRect(DrawerHandleRect(), point)) {
        if (m_drawerEnabled) {
            // A press during a running slide is used up without effect, so a slide cannot turn
            // round halfway.
            if (!m_slide.done)
                return true;
            m_slide.done = false;
            m_slide.elapsed = 0.0f;
            // Swapping the ends reverses the direction: a slide from 0 to 40 becomes one from 40
            // to 0. The very first press, in the other branch, keeps the ends as they were set.
            std::swap(m_slide.from, m_slide.to);
        } else {
            m_drawerEnabled = true;
            m_slide.done = false;
            m_slide.elapsed = 0.0f;
        }
        // This reading is dropped on purpose. timerEvent adds each reading to the elapsed time, so
        // the idle time before the press would otherwise count towards the slide.
        if (m_slide.clock)
            m_slide.clock();
        m_drawerTimer->Resume();
        return true;
    }
    if (m_drawerHeight <= 0.0f)
        return false;
    layoutDrawer();
    const int key = m_drawer.componentAt(PointF(point.X - m_drawerRect.X, point.Y - m_drawerRect.Y));
    bool used = false;
    if (key < 0) {
        m_buttonPressed = false;
    } else {
        // Set before the action so that code it calls sees a press in progress. A spacer falls
        // through RunButtonAction without effect, and the flag is then cleared again.
        m_buttonPressed = true;
        RunButtonAction(key);
        used = key != DrawerInterface::SpacerComponent;
        if (!used)
            m_buttonPressed = false;
        // These three settings get their resync here; the zoom buttons already get one through
        // zoomOrScrollComplete.
        if (key == DrawerInterface::GridlinesButton || key == DrawerInterface::CoordinatesButton ||
            key == DrawerInterface::ShowNumbersButton)
            ResyncPropertiesTab();
    }
    RequestRedraw();
    return used;
}

void CoAnnotation2DGraphPrivate::RunButtonAction(int key)
{
    IGraphObject& graph = *m_graph;
    auto invert = [&graph](const wchar_t* name) {
        const bool value = !GraphSettingBool(graph, CAtlString(name));
        graph.SetGraphProperty(CAtlString(name), boost::any(value));
        return value;
    };
    switch (key) {
    case DrawerInterface::GridlinesButton: {
        const bool vertical = GraphSettingBool(graph, CAtlString(L"VerticalGridlines"));
        const bool horizontal = GraphSettingBool(graph, CAtlString(L"HorizontalGridlines"));
        const bool wasActive = m_drawer.state(key) == ComponentInfo::Active;
        graph.SetGraphProperty(CAtlString(L"VerticalGridlines"), boost::any(!vertical));
        graph.SetGraphProperty(CAtlString(L"HorizontalGridlines"), boost::any(!horizontal));
        // With just one direction on, plain inversion would swap the two, so both are overwritten
        // with one value. Vertical on, horizontal off and the button active ends with both off and
        // the button inactive.
        if (vertical != horizontal) {
            graph.SetGraphProperty(CAtlString(L"VerticalGridlines"), boost::any(!wasActive));
            graph.SetGraphProperty(CAtlString(L"HorizontalGridlines"), boost::any(!wasActive));
        }
        m_drawer.setActive(DrawerInterface::GridlinesButton, !wasActive);
        break;
    }
    case DrawerInterface::CoordinatesButton:
        m_drawer.setActive(DrawerInterface::CoordinatesButton, invert(L"ShowPoints"));
        break;
    case DrawerInterface::LineBestFitButton:
        m_drawer.setActive(DrawerInterface::LineBestFitButton, invert(L"PlotLineOfBestFit"));
        break;
    case DrawerInterface::ShowNumbersButton:
        m_drawer.setActive(DrawerInterface::ShowNumbersButton, invert(L"ShowNumbers"));
        break;
    case DrawerInterface::HideLabelsButton: {
        const bool expand = invert(L"Expand");
        m_drawer.setActive(DrawerInterface::HideLabelsButton, expand);
        m_owner->ShowLabels(!expand);
        break;
    }
    case DrawerInterface::PlusButton:
        zoomIn(1);
        zoomOrScrollComplete();
        break;
    case DrawerInterface::MinusButton:
        zoomOut(1);
        zoomOrScrollComplete();
        break;
    case DrawerInterface::PanButton:
        if (m_owner->UpdateAllowPan())
            graph.SetPanMode(!graph.IsPanMode());
        // Runs after the toggle because the button's look is taken from the pan mode as it now
        // stands.
        updatePanButton();
        break;
    default:
        break;
    }
}

void CoAnnotation2DGraphPrivate::timerEvent()
{
    RequestRedraw();
    if (m_slide.clock)
        m_slide.elapsed += float(m_slide.clock() * 1000.0);
    // The duration is in seconds and the elapsed time in milliseconds: 0.25 gives a span of 250.
    const float span = m_slide.duration * 1000.0f;
    float* height = m_slide.target != nullptr ? m_slide.target : &m_drawerHeight;
    *height = easeOut(m_slide.elapsed, m_slide.from, m_slide.to, span);
    // Past the span the height is set to the exact end value, so no easing remainder is left in
    // it.
    if (m_slide.elapsed > span) {
        m_slide.done = true;
        *height = m_slide.to;
    }
    CFloatBox box;
    m_owner->GetPosition(box);
    m_owner->UpdatePosition(box);
    RequestRedraw();
    if (m_slide.done)
        m_drawerTimer->Cancel();
}

// The reverse of RunButtonAction: button states are read from the graph's settings, which stay
// unchanged. One gridline direction is enough to show the gridlines button as active.
void CoAnnotation2DGraphPrivate::updateDrawerButtons()
{
    IGraphObject& graph = *m_graph;
    auto reflect = [this](DrawerInterface::DrawerComponent key, bool value) { m_drawer.setActive(key, value); };
    reflect(DrawerInterface::GridlinesButton, GraphSettingBool(graph, CAtlString(L"VerticalGridlines")) ||
                                                  GraphSettingBool(graph, CAtlString(L"HorizontalGridlines")));
    reflect(DrawerInterface::ShowNumbersButton, GraphSettingBool(graph, CAtlString(L"ShowNumbers")));
    const bool expand = GraphSettingBool(graph, CAtlString(L"Expand"));
    reflect(DrawerInterface::HideLabelsButton, expand);
    m_owner->ShowLabels(!expand);
    reflect(DrawerInterface::LineBestFitButton, GraphSettingBool(graph, CAtlString(L"PlotLineOfBestFit")));
    reflect(DrawerInterface::CoordinatesButton, GraphSettingBool(graph, CAtlString(L"ShowPoints")));
    reflect(DrawerInterface::PanButton, GraphSettingBool(graph, CAtlString(L"CanPan")));
}
