// The least graph engine that lets a 2D graph be made outside the program's
// tests: settings by name, a data-set list, a fixed plot mapping, and one
// attribute of its own in the graph's element.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "IAnnotationGraphFactory.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"

namespace graphfuzz {

// Stores what it is given and hands it back, with no drawing or scaling. Graph and page
// coordinates are the same: the point (3, 4) maps to (3, 4) both ways, whatever the bounds.
class CEngineGraph : public IGraphObject
{
public:
    // A later value under the same name replaces the earlier one, whatever its type.
    void SetGraphProperty(const CAtlString& name, const boost::any& value) override
    {
        m_settings[std::wstring(name.GetString())] = value;
    }
    boost::any GetGraphProperty(const CAtlString& name) override
    {
        // find adds no entry for an unknown name, as operator[] would; the caller gets an empty
        // boost::any and has to allow for it.
        auto found = m_settings.find(std::wstring(name.GetString()));
        return found == m_settings.end() ? boost::any() : found->second;
    }
    // The range stays -10 to 10 on both axes, in step with GetVisibleRange: panning, zooming and
    // setting a range leave it alone.
    double GetXMax() override { return 10; }
    double GetXMin() override { return -10; }
    double GetYMax() override { return 10; }
    double GetYMin() override { return -10; }
    double GetHorizontalMargin() override { return 0; }
    double GetVerticalMargin() override { return 0; }
    void Pan(double, double) override {}
    void SetZoomScale(double) override {}
    void SetVisibleRange(const GraphRect&, bool, bool) override {}
    // Appends without a check, so a set given twice is listed twice.
    void SetDataSet(const boost::shared_ptr<IMathDataSet>& data) override { m_sets.push_back(data); }
    void SetRequestedDataSet(const boost::shared_ptr<IMathDataSet>&) override {}
    // The graph's own list, not a copy: what the caller adds or removes changes the graph.
    std::vector<boost::shared_ptr<IMathDataSet>>& GetDataSets() override { return m_sets; }
    // With margins of zero, the plot and the frame are both exactly these bounds.
    void SetBounds(const GraphRect& bounds) override { m_bounds = bounds; }
    GraphRect GetPlotRect() override { return m_bounds; }
    GraphRect GetFrameRect() override { return m_bounds; }
    GraphRect GetVisibleRange() override { return GraphRect(-10, -10, 10, 10); }
    GraphPoint GraphToPage(const GraphPoint& point) override { return point; }
    GraphPoint PageToGraph(const GraphPoint& point) override { return point; }
    GraphRect PageToGraphRect(const GraphRect& rect) override { return rect; }
    void WriteXML(IORVELXMLWriter* writer) override { writer->WriteTextAttribute("engine", m_own.c_str()); }
    // Reads back what WriteXML wrote. An element without the attribute leaves an empty text, not
    // the initial "engine", so a graph read from it writes an empty attribute. The element must
    // not be null.
    void ReadXML(TiXmlElement* element) override
    {
        const char* own = element->Attribute("engine");
        m_own = own != nullptr ? own : "";
    }
    void GetSnapPoints(const GraphPoint&, std::vector<GraphPoint>&, bool) override {}
    void HighlightSnapLine(bool) override {}
    void SetHighlightSnapPoint(const GraphPoint&) override {}
    void SetPanMode(bool pan) override { m_pan = pan; }
    bool IsPanMode() override { return m_pan; }
    void Refresh() override {}
    void RenameConnectionGuid(const CAtlString&, const CAtlString&) override {}
    void DataSetsChanged() override {}

private:
    std::map<std::wstring, boost::any> m_settings;
    std::vector<boost::shared_ptr<IMathDataSet>> m_sets;
    GraphRect m_bounds;
    // What a graph that was never read from XML writes.
    std::string m_own = "engine";
    bool m_pan = false;
};

class CEngineRenderer : public IGraphRenderer
{
public:
    void Render(const boost::shared_ptr<IGraphObject>&, const boost::any&, const GraphRect&) override {}
};

class CEngineFactory : public IAnnotationGraphFactory
{
public:
    // Every call makes a new graph, so settings and data sets are not shared between graphs.
    boost::shared_ptr<IGraphObject> CreateGraphObject() override
    {
        return boost::shared_ptr<IGraphObject>(new CEngineGraph());
    }
    boost::shared_ptr<IGraphRenderer> CreateGraphRenderer() override
    {
        return boost::shared_ptr<IGraphRenderer>(new CEngineRenderer());
    }
};

// Each call makes and registers another factory; no record is kept here of an earlier call.
inline void RegisterEngine()
{
    boost::shared_ptr<IAnnotationGraphFactory> factory(new CEngineFactory());
    CAnnotationManipulator::RegisterGraphFactory(factory);
}

} // namespace graphfuzz
