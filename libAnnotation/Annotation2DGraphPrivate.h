// The state of a 2D graph that its engine does not keep: the engine's graph,
// the redraw sink, the saved picture, the stored child GUIDs, the drawer and
// zoom slider values and the count of data replies still expected.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"

#include "IAnnotationGraphFactory.h"
#include "SDTypes.h"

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
// An object's GUID (string property 71); empty for a null object.
CAtlString GuidOf(IAnnotation4Base* object);

class CoAnnotation2DGraphPrivate
{
public:
    static constexpr float kDrawerOpen = 50.0f;
    static constexpr double kMinSliderValue = -50.0;
    static constexpr double kMaxSliderValue = 50.0;

    CoAnnotation2DGraphPrivate(CoAnnotation2DGraph* owner, const boost::shared_ptr<IGraphObject>& graph);

    // The engine's attributes, the child GUIDs, the drawer and the slider.
    void ReadXML(TiXmlElement* element);

    // Asks the first connected equation for data over the visible range.
    void requestUpdateGraphData();
    void requestUpdateGraphDataForPanZoom();

    void SetSliderValue(double value);

    CoAnnotation2DGraph* m_owner;
    boost::shared_ptr<IGraphObject> m_graph;
    IRedrawAdvise* m_redrawAdvise = nullptr;
    CAtlString m_imageToken;
    CAtlString m_graphId;
    CAtlArray<CAtlString> m_childGuids;
    bool m_drawerEnabled = true;
    float m_drawerHeight = kDrawerOpen;
    double m_sliderValue = 0.0;
    int32_t m_pendingPanZoomReplies = 0;
    int32_t m_pendingDataReplies = 0;
    bool m_layoutChanged = false;

    // The counter behind the graph ids: "graph0" for the first graph.
    static int nextGraphID;

private:
    // The number of the graph's connections when an equation is connected,
    // else -1; refreshes the engine first when asked.
    int RequestData(bool refresh);
};
