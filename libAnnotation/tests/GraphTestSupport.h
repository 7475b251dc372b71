// A graph engine for tests: named settings, a data-set list, a linear
// mapping of the plot rectangle onto the visible range, and a record of the
// calls the graph makes. Registered for the lifetime of a GraphEngineScope.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "Annotation2DGraph.h"
#include "Annotation2DGraphPrivate.h"
#include "AnnotationConnection.h"
#include "AnnotationConnectionEndPoint.h"
#include "AnnotationTestSupport.h"
#include "ClearDataSet.h"
#include "GraphProperties.h"
#include "MediaObjectTestSupport.h"
#include "TableDataSet.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"

namespace graphfakes {

inline std::string Key(const CAtlString& name)
{
    return ToQ(name).toStdString();
}

class CTestGraphObject : public IGraphObject
{
public:
    CTestGraphObject()
    {
        settings["XMin"] = -10.0;
        settings["XMax"] = 10.0;
        settings["YMin"] = -10.0;
        settings["YMax"] = 10.0;
        settings["XStep"] = 1.0;
        settings["YStep"] = 1.0;
        settings["Expand"] = false;
    }

    // Axis values go in as 32-bit floats and come back as 64-bit ones.
    void SetGraphProperty(const CAtlString& name, const boost::any& value) override
    {
        written.push_back(Key(name));
        if (const float* f = boost::any_cast<float>(&value))
            settings[Key(name)] = double(*f);
        else
            settings[Key(name)] = value;
    }
    boost::any GetGraphProperty(const CAtlString& name) override
    {
        auto found = settings.find(Key(name));
        return found == settings.end() ? boost::any() : found->second;
    }
    double Number(const char* name) { return boost::any_cast<double>(settings[name]); }
    bool WasWritten(const char* name) const
    {
        return std::find(written.begin(), written.end(), std::string(name)) != written.end();
    }

    double GetXMax() override { return Number("XMax"); }
    double GetXMin() override { return Number("XMin"); }
    double GetYMax() override { return Number("YMax"); }
    double GetYMin() override { return Number("YMin"); }
    double GetHorizontalMargin() override { return 0; }
    double GetVerticalMargin() override { return 0; }
    // Panning shifts the visible range; the zoom scale sizes it about its
    // centre relative to the range at scale 1.
    void Pan(double dx, double dy) override
    {
        pans.push_back(std::make_pair(dx, dy));
        SetRange(GetXMin() + dx, GetXMax() + dx, GetYMin() + dy, GetYMax() + dy);
    }
    void SetZoomScale(double scale) override
    {
        scales.push_back(scale);
        const double cx = (GetXMin() + GetXMax()) / 2, cy = (GetYMin() + GetYMax()) / 2;
        const double hx = (GetXMax() - GetXMin()) / 2 / zoomScale * scale;
        const double hy = (GetYMax() - GetYMin()) / 2 / zoomScale * scale;
        zoomScale = scale;
        SetRange(cx - hx, cx + hx, cy - hy, cy + hy);
    }
    void SetVisibleRange(const GraphRect& r, bool, bool) override
    {
        SetRange(r.minimum.x, r.maximum.x, r.minimum.y, r.maximum.y);
    }
    void SetRange(double x0, double x1, double y0, double y1)
    {
        settings["XMin"] = x0;
        settings["XMax"] = x1;
        settings["YMin"] = y0;
        settings["YMax"] = y1;
    }

    void SetDataSet(const boost::shared_ptr<IMathDataSet>& data) override
    {
        setCalls.push_back(data);
        const CAtlString guid = data->GetConnectionGuid();
        for (auto it = sets.begin(); it != sets.end(); ++it) {
            if ((*it)->GetConnectionGuid() != guid)
                continue;
            if (data->getType() == IMathDataSet::CLEAR_DATA)
                sets.erase(it);
            else
                *it = data;
            return;
        }
        if (data->getType() != IMathDataSet::CLEAR_DATA)
            sets.push_back(data);
    }
    void SetRequestedDataSet(const boost::shared_ptr<IMathDataSet>& data) override { requested.push_back(data); }
    std::vector<boost::shared_ptr<IMathDataSet>>& GetDataSets() override { return sets; }

    void SetBounds(const GraphRect& rect) override
    {
        bounds = rect;
        ++boundsCalls;
    }
    GraphRect GetPlotRect() override
    {
        return GraphRect(bounds.minimum.x + 20, bounds.minimum.y + 20, bounds.maximum.x - 20, bounds.maximum.y - 20);
    }
    GraphRect GetFrameRect() override { return bounds; }
    GraphRect GetVisibleRange() override { return GraphRect(GetXMin(), GetYMin(), GetXMax(), GetYMax()); }

    GraphPoint GraphToPage(const GraphPoint& p) override
    {
        const GraphRect plot = GetPlotRect();
        return GraphPoint(plot.minimum.x + (p.x - GetXMin()) / (GetXMax() - GetXMin()) * (plot.maximum.x - plot.minimum.x),
                          plot.maximum.y - (p.y - GetYMin()) / (GetYMax() - GetYMin()) * (plot.maximum.y - plot.minimum.y));
    }
    GraphPoint PageToGraph(const GraphPoint& p) override
    {
        const GraphRect plot = GetPlotRect();
        return GraphPoint(GetXMin() + (p.x - plot.minimum.x) / (plot.maximum.x - plot.minimum.x) * (GetXMax() - GetXMin()),
                          GetYMin() + (plot.maximum.y - p.y) / (plot.maximum.y - plot.minimum.y) * (GetYMax() - GetYMin()));
    }
    GraphRect PageToGraphRect(const GraphRect& r) override
    {
        const GraphPoint a = PageToGraph(r.minimum), b = PageToGraph(r.maximum);
        return GraphRect(a.x, b.y, b.x, a.y);
    }

    void WriteXML(IORVELXMLWriter* writer) override { writer->WriteTextAttribute("engine", engineText.c_str()); }
    void ReadXML(TiXmlElement* element) override
    {
        const char* text = element->Attribute("engine");
        readText = text != nullptr ? text : "";
    }

    void GetSnapPoints(const GraphPoint& point, std::vector<GraphPoint>& points, bool) override
    {
        points.push_back(point);
    }
    void HighlightSnapLine(bool) override {}
    void SetHighlightSnapPoint(const GraphPoint&) override {}
    void SetPanMode(bool pan) override { panMode = pan; }
    bool IsPanMode() override { return panMode; }
    void Refresh() override { ++refreshes; }
    void RenameConnectionGuid(const CAtlString& from, const CAtlString& to) override
    {
        renames.push_back(std::make_pair(std::wstring(from.GetString()), std::wstring(to.GetString())));
    }
    void DataSetsChanged() override { ++changes; }

    std::map<std::string, boost::any> settings;
    std::vector<std::string> written;
    std::vector<boost::shared_ptr<IMathDataSet>> sets;
    std::vector<boost::shared_ptr<IMathDataSet>> setCalls;
    std::vector<boost::shared_ptr<IMathDataSet>> requested;
    GraphRect bounds;
    int boundsCalls = 0;
    double zoomScale = 1.0;
    std::vector<double> scales;
    std::vector<std::pair<double, double>> pans;
    bool panMode = true;
    int refreshes = 0;
    int changes = 0;
    std::vector<std::pair<std::wstring, std::wstring>> renames;
    std::string engineText = "test";
    std::string readText;
};

class CTestGraphRenderer : public IGraphRenderer
{
public:
    void Render(const boost::shared_ptr<IGraphObject>&, const boost::any& target, const GraphRect& rect) override
    {
        ++renders;
        hadContext = boost::any_cast<boost::shared_ptr<SDGraphicsContext>>(&target) != nullptr;
        lastRect = rect;
    }
    int renders = 0;
    bool hadContext = false;
    GraphRect lastRect;
};

class CTestGraphFactory : public IAnnotationGraphFactory
{
public:
    boost::shared_ptr<IGraphObject> CreateGraphObject() override
    {
        if (!makesGraphs)
            return boost::shared_ptr<IGraphObject>();
        last.reset(new CTestGraphObject());
        return last;
    }
    boost::shared_ptr<IGraphRenderer> CreateGraphRenderer() override
    {
        renderer.reset(new CTestGraphRenderer());
        return renderer;
    }
    bool makesGraphs = true;
    boost::shared_ptr<CTestGraphObject> last;
    boost::shared_ptr<CTestGraphRenderer> renderer;
};

// Registers a test engine; the registration goes with the scope.
class GraphEngineScope
{
public:
    GraphEngineScope() : factory(new CTestGraphFactory())
    {
        boost::shared_ptr<IAnnotationGraphFactory> registered = factory;
        CAnnotationManipulator::RegisterGraphFactory(registered);
    }
    ~GraphEngineScope()
    {
        boost::shared_ptr<IAnnotationGraphFactory> none;
        CAnnotationManipulator::RegisterGraphFactory(none);
    }
    boost::shared_ptr<CTestGraphFactory> factory;
};

// The working folder as the graph's pictures see it: staged files move under
// "images/" with the base name, and given-up files leave its list.
class CGraphWorkingFolder : public mediafakes::CPictureWorkingFolder
{
public:
    HRESULT MoveStagingAreaFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName,
                                            CAtlString& token) override
    {
        const QString from = ToQ(source.GetFilePathString());
        if (!QFileInfo::exists(from))
            return E_INVALIDARG;
        QDir(Root()).mkpath("images");
        QString relative = "images/" + ToQ(baseName) + ".png";
        for (int n = 1; QFileInfo::exists(PathOf(relative)); ++n)
            relative = QString("images/%1(%2).png").arg(ToQ(baseName)).arg(n);
        if (!QFile::rename(from, PathOf(relative)))
            return E_FAIL;
        token = FromQ(relative);
        return S_OK;
    }
    CAtlString UnManageFile(const CAtlString& token) override
    {
        given.push_back(ToQ(token));
        return GetPathNameForToken(token).GetFilePathString();
    }
    std::vector<QString> given;
};

// A table or equation at the far end of a connection: it has a GUID and
// records the data it is handed and the ranges it is asked for.
class CDataSource : public CFakeAnnotation, public CAnnotationConnectionEndPoint
{
public:
    CDataSource(ANNOTATION_TYPE type, const wchar_t* guid) : CFakeAnnotation(nullptr, type) { m_strGUID = guid; }

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotationConnectionEndPoint) {
            *out = static_cast<IAnnotationConnectionEndPoint*>(this);
            AddRef();
            return S_OK;
        }
        return CFakeAnnotation::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CFakeAnnotation::AddRef(); }
    ULONG Release() override { return CFakeAnnotation::Release(); }

    void GetPosition(CFloatBox& box) override { box = CFloatBox{500, 0, 600, 0, 500, 100, 600, 100}; }
    boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base*, bool) override { return offered; }
    bool GetData(IAnnotation4Base*, const IMathDataSet::Range& x, const IMathDataSet::Range& y) override
    {
        askedX.push_back(x);
        askedY.push_back(y);
        return true;
    }
    void SetData(const boost::shared_ptr<IMathDataSet>& data, bool) override { received.push_back(data); }
    IAnnotation4Base* Self() { return static_cast<CFakeAnnotation*>(this); }

    boost::shared_ptr<IMathDataSet> offered;
    std::vector<boost::shared_ptr<IMathDataSet>> received;
    std::vector<IMathDataSet::Range> askedX;
    std::vector<IMathDataSet::Range> askedY;
};

inline CoAnnotation2DGraph* AsGraph(IAnnotation4Base* object)
{
    return dynamic_cast<CoAnnotation2DGraph*>(object);
}

inline boost::shared_ptr<IMathDataSet> Table(const wchar_t* guid, std::vector<std::pair<double, double>> points,
                                             int xPrecision = -1, int yPrecision = -1)
{
    std::vector<IMathDataSet::DataPoint> data;
    int row = 1;
    for (const auto& p : points)
        data.push_back(IMathDataSet::DataPoint{p.first, p.second, 0, row++, false});
    boost::shared_ptr<IMathDataSet> set(new TableDataSet(data, CAtlString(), CAtlString()));
    set->setConnectionGuid(CAtlString(guid));
    set->setPrecision(xPrecision, yPrecision);
    return set;
}

inline std::vector<std::pair<double, double>> PointsOf(const boost::shared_ptr<IMathDataSet>& set)
{
    std::vector<std::pair<double, double>> points;
    boost::shared_ptr<IDataIterator> it = set->iterator();
    while (it && it->hasNext()) {
        const MathPoint p = it->value(0);
        points.push_back(std::make_pair(p.x, p.y));
    }
    return points;
}

inline std::vector<int> RowsOf(const boost::shared_ptr<IMathDataSet>& set)
{
    std::vector<int> rows;
    boost::shared_ptr<IDataIterator> it = set->iterator();
    while (it && it->hasNext()) {
        rows.push_back(it->tableRow());
        it->value(0);
    }
    return rows;
}

inline std::wstring GuidText(const boost::shared_ptr<IMathDataSet>& set)
{
    return std::wstring(set->GetConnectionGuid().GetString());
}

} // namespace graphfakes
