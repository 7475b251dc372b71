// A paint device that keeps what the painter hands its engine (polylines,
// polygons, paths, pixmaps), to see what reached Qt rather than the pixels.
#pragma once

#include <memory>
#include <vector>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>

// Keeps the pixmap's size but not its pixels. Plain and tiled draws share this type: for a tiled
// one, source carries the tiling offset as its top left corner and has no valid size.
struct RecordedPixmap
{
    QRectF target;
    QSize pixmapSize;
    QRectF source;
};

// Claiming every feature stops the painter from working transforms into the shapes itself, so they
// arrive in the coordinates the caller drew in. State changes are accepted and dropped: a
// recording does not show pen, brush, clip or transform.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(QPaintEngineState const&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPixmap(QRectF const& r, QPixmap const& pm, QRectF const& sr) override
    {
        pixmaps.push_back({r, pm.size(), sr});
    }
    // Only PolylineMode means an open line; the other modes are fill rules, and all of them go to
    // polygons.
    void drawPolygon(QPointF const* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        (mode == PolylineMode ? polylines : polygons).push_back(polygon);
    }
    void drawPath(QPainterPath const& path) override { paths.push_back(path); }
    void drawEllipse(QRectF const& r) override { ellipses.push_back(r); }
    void drawRects(QRectF const* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            rectangles.push_back(rects[i]);
    }
    void drawTiledPixmap(QRectF const& r, QPixmap const& pm, QPointF const& offset) override
    {
        tiled.push_back({r, pm.size(), QRectF(offset, QSizeF())});
    }

    std::vector<RecordedPixmap> pixmaps;
    std::vector<RecordedPixmap> tiled;
    std::vector<QPolygonF> polylines;
    std::vector<QPolygonF> polygons;
    std::vector<QPainterPath> paths;
    std::vector<QRectF> ellipses;
    std::vector<QRectF> rectangles;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(int width = 200, int height = 200)
        : m_width(width), m_height(height)
    {
    }
    ~RecordingDevice() override {}

    QPaintEngine* paintEngine() const override { return &engine; }

    // Mutable because paintEngine() is const yet must return a pointer the painter can draw
    // through.
    mutable RecordingEngine engine;

protected:
    // Reports 96 dots per inch and a pixel ratio of 1, so the screen's own scaling does not enter
    // the recorded numbers.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_width;
        case PdmHeight: return m_height;
        case PdmWidthMM: return m_width / 4;
        case PdmHeightMM: return m_height / 4;
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this value by the same scale, which gives a ratio of 1 again.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_width;
    int m_height;
};
