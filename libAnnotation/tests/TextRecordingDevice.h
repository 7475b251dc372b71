// A paint device that keeps the text items and rectangles the painter hands
// its engine, with the transform and colour in force, so that drawing is
// checked by what reached the toolkit rather than by pixels.
#pragma once

#include <vector>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTextItem>
#include <QTransform>

// Holds copies taken at the moment of drawing, so later changes to the painter do not alter an
// entry.
struct RecordedText
{
    QString text;
    QPointF position;    // baseline start, in the painter's logical units
    QTransform transform;
    QColor colour;
    // Qt reports -1 here for a font whose size was set in pixels.
    qreal pointSize;
};

struct RecordedRect
{
    QRectF rect;
    QTransform transform;
    QColor colour;
};

class TextRecordingEngine : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from emulating any of them. Coordinates therefore
    // arrive before the transform is applied, which is why the transform is stored beside them.
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Nothing to keep: the drawing functions ask the painter for its state when they record.
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        // Only the box around the shape is kept, without transform or colour. Paths are treated
        // alike.
        outlines.push_back(polygon.boundingRect());
    }
    void drawPath(const QPainterPath& path) override { outlines.push_back(path.boundingRect()); }
    void drawRects(const QRectF* rects, int count) override
    {
        // The colour is that of the brush; the pen of an outlined rectangle is not recorded.
        for (int i = 0; i < count; ++i)
            rectangles.push_back({rects[i], painter()->transform(), painter()->brush().color()});
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        texts.push_back({item.text(), p, painter()->transform(), painter()->pen().color(),
                         item.font().pointSizeF()});
    }

    // Three separate lists, each in drawing order. Whether a text came before or after a rectangle
    // cannot be told from them.
    std::vector<RecordedText> texts;
    std::vector<RecordedRect> rectangles;
    std::vector<QRectF> outlines;
};

class TextRecordingDevice : public QPaintDevice
{
public:
    TextRecordingDevice() {}
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const but has to hand out a pointer through which the
    // engine is changed.
    mutable TextRecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 1000;
        case PdmHeight: return 1000;
        case PdmWidthMM: return 250;
        case PdmHeightMM: return 250;
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        // At 96 dots per inch a 12 point font measures 16 pixels, whatever screen the test machine
        // has.
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt expects the ratio multiplied by its fixed scale here, so the bare scale means a ratio
        // of 1.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
};
