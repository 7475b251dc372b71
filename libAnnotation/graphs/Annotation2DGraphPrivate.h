// The state of a 2D graph that its engine does not keep: the engine's graph,
// the redraw sink, the saved picture, the stored child GUIDs, the drawer with
// its buttons and slide animation, the zoom slider and the count of data
// replies still expected.
#pragma once

#include <memory>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"

#include "DrawerInterface.h"
#include "IAnnotationGraphFactory.h"
#include "SDTypes.h"

class CAnnotationEventTimer;

class CoAnnotation2DGraph;
class IAnnotation4Base;
class IRedrawAdvise;
class TiXmlElement;

// An engine rectangle with its corners ordered, whatever order the page
// rectangle gives.
GraphRect GraphRectOf(const RectF& rect);
// Engine settings as the graph reads them; a value of another type reads as
// 0 or false instead of failing.
double GraphSettingNumber(IGraphObject& graph, const CAtlString& name);
bool GraphSettingBool(IGraphObject& graph, const CAtlString& name);
// The rectangle without its right and bottom edges.
bool InHalfOpenRect(const RectF& rect, PointF point);
// An object's GUID (string property 71); empty for a null object.
CAtlString GuidOf(IAnnotation4Base* object);

// The slide of the drawer between two heights over a fifth of a second.
// The clock answers the seconds since it was last read.
struct SlideOutDrawer {
    float duration = 0.2f;
    float elapsed = 0.0f;
    float* target = nullptr;
    bool done = true;
    float from = 0.0f;
    float to = 50.0f;
    boost::function<double()> clock;
};

// A clock on the process's steady timer, answering the seconds since the
// previous read.
boost::function<double()> MakeDrawerClock();

// The ends and the middle of the zoom slider; the scale given to the engine
// is 1.12 to the power of minus the slider value.
struct ZoomControl {
    static constexpr double MinSliderValue = -50.0;
    static constexpr double MiddleSliderValue = 0.0;
    static constexpr double MaxSliderValue = 50.0;
};

class CoAnnotation2DGraphPrivate
{
public:
    static constexpr float kDrawerOpen = 50.0f;
    static constexpr double kMinSliderValue = ZoomControl::MinSliderValue;
    static constexpr double kMaxSliderValue = ZoomControl::MaxSliderValue;

    CoAnnotation2DGraphPrivate(CoAnnotation2DGraph* owner, const boost::shared_ptr<IGraphObject>& graph);
    ~CoAnnotation2DGraphPrivate();

    // The engine's attributes, the child GUIDs, the drawer and the slider.
    void ReadXML(TiXmlElement* element);

    // Asks the first connected equation for data over the visible range.
    void requestUpdateGraphData();
    void requestUpdateGraphDataForPanZoom();

    void SetSliderValue(double value);

    // Zoom steps in (plus button) and out (minus button); each stops at a
    // disabled button and disables the button at the slider's end.
    void zoomIn(double step);
    void zoomOut(double step);
    // Sends the visible range to a connected equation and resyncs the
    // properties tab.
    void zoomOrScrollComplete();
    // The pan button from the pan rules: disabled while children other than
    // labels are present, otherwise active in pan mode and enabled outside.
    void updatePanButton();
    // True when a press on the drawer handle or a drawer button was used.
    bool handledMouseDown(PointF point);
    // One frame of the drawer's slide.
    void timerEvent();
    // Button states from the engine's settings.
    void updateDrawerButtons();
    // The drawer rectangle under the engine's frame and the buttons laid
    // out in it.
    void layoutDrawer();
    // The 20 x 20 square that opens and closes the drawer.
    RectF DrawerHandleRect();
    // True over the handle or any drawer component.
    bool OverDrawer(PointF point);
    double ZoomScale() const;
    void RequestRedraw();
    void RunButtonAction(int key);

    CoAnnotation2DGraph* m_owner;
    boost::shared_ptr<IGraphObject> m_graph;
    IRedrawAdvise* m_redrawAdvise = nullptr;
    CAtlString m_imageToken;
    CAtlString m_graphId;
    CAtlArray<CAtlString> m_childGuids;
    bool m_drawerEnabled = true;
    float m_drawerHeight = kDrawerOpen;
    double m_sliderValue = ZoomControl::MiddleSliderValue;
    int32_t m_pendingPanZoomReplies = 0;
    int32_t m_pendingDataReplies = 0;
    bool m_layoutChanged = false;
    DrawerInterface m_drawer;
    RectF m_drawerRect;
    SlideOutDrawer m_slide;
    bool m_buttonPressed = false;
    std::unique_ptr<CAnnotationEventTimer> m_drawerTimer;

    // The counter behind the graph ids: "graph0" for the first graph.
    static int nextGraphID;

private:
    // The number of the graph's connections when an equation is connected,
    // else -1; refreshes the engine first when asked.
    int RequestData(bool refresh);
};
