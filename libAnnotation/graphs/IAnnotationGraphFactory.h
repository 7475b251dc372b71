// The outside graph engine behind the 2D graph object: its graph (axes,
// grid, data sets, view and unit conversion), the renderer that paints it,
// and the factory that makes both. The factory is registered with
// CAnnotationManipulator::RegisterGraphFactory; nothing in this program
// registers one.
#pragma once

#include <vector>

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include "EwfDataTypes.h"
#include "IMathDataSet.h"

class IORVELXMLWriter;
class TiXmlElement;

typedef platform::data_types::ewf_point2d_t<double> GraphPoint;
typedef platform::data_types::ewf_rectangle_t<double> GraphRect;

class IGraphObject
{
public:
    virtual ~IGraphObject() {}

    // Named settings; the graph object documents each name's value type.
    virtual void SetGraphProperty(const CAtlString& name, const boost::any& value) = 0;
    virtual boost::any GetGraphProperty(const CAtlString& name) = 0;

    // The visible range and the margins, in graph units.
    virtual double GetXMax() = 0;
    virtual double GetXMin() = 0;
    virtual double GetYMax() = 0;
    virtual double GetYMin() = 0;
    virtual double GetHorizontalMargin() = 0;
    virtual double GetVerticalMargin() = 0;

    virtual void Pan(double dx, double dy) = 0;
    virtual void SetZoomScale(double scale) = 0;
    virtual void SetVisibleRange(const GraphRect& range, bool keepAspect, bool notify) = 0;

    // Adds the set or replaces the one of the same connection GUID; a clear
    // data set removes the one of its GUID.
    virtual void SetDataSet(const boost::shared_ptr<IMathDataSet>& data) = 0;
    // A set that answers a pan, zoom or data request.
    virtual void SetRequestedDataSet(const boost::shared_ptr<IMathDataSet>& data) = 0;
    // The engine's own sets, in its order.
    virtual std::vector<boost::shared_ptr<IMathDataSet>>& GetDataSets() = 0;

    // Page units.
    virtual void SetBounds(const GraphRect& bounds) = 0;
    virtual GraphRect GetPlotRect() = 0;
    virtual GraphRect GetFrameRect() = 0;
    // Graph units.
    virtual GraphRect GetVisibleRange() = 0;

    virtual GraphPoint GraphToPage(const GraphPoint& point) = 0;
    virtual GraphPoint PageToGraph(const GraphPoint& point) = 0;
    virtual GraphRect PageToGraphRect(const GraphRect& rect) = 0;

    // The engine's own attributes inside the graph's element.
    virtual void WriteXML(IORVELXMLWriter* writer) = 0;
    virtual void ReadXML(TiXmlElement* element) = 0;

    virtual void GetSnapPoints(const GraphPoint& point, std::vector<GraphPoint>& points, bool all) = 0;
    virtual void HighlightSnapLine(bool highlight) = 0;
    virtual void SetHighlightSnapPoint(const GraphPoint& point) = 0;

    virtual void SetPanMode(bool pan) = 0;
    virtual bool IsPanMode() = 0;

    // After the axis settings were replaced.
    virtual void Refresh() = 0;
    virtual void RenameConnectionGuid(const CAtlString& oldGuid, const CAtlString& newGuid) = 0;
    virtual void DataSetsChanged() = 0;
};

class IGraphRenderer
{
public:
    virtual ~IGraphRenderer() {}
    // The target holds a boost::shared_ptr<SDGraphicsContext>.
    virtual void Render(const boost::shared_ptr<IGraphObject>& graph, const boost::any& target,
                        const GraphRect& rect) = 0;
};

class IAnnotationGraphFactory
{
public:
    virtual ~IAnnotationGraphFactory() {}
    virtual boost::shared_ptr<IGraphObject> CreateGraphObject() = 0;
    virtual boost::shared_ptr<IGraphRenderer> CreateGraphRenderer() = 0;
};
