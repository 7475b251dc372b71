// A drawing context over an image that also records the lines, ellipses and
// polygons drawn, each with its colour and the transform in force.
#pragma once

#include <string>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"

// Points and boxes are kept as the caller passed them, before the transform. To find where one
// landed, map it through transform: (10, 5) under a translation of (100, 0) lands at (110, 5).
struct DrawCall {
    std::string kind;  // "line", "ellipse", "polygon", "fill"
    uint32_t colour = 0;
    // Stays 0 for a "fill", which has no pen, and for a null pen.
    float width = 0.0f;
    std::vector<PointF> points;  // in the drawing frame
    RectF box;                   // ellipses
    QTransform transform;
};

class CRecordingGraphicsContext : public SDGraphicsContext
{
public:
    explicit CRecordingGraphicsContext(QImage* image) : SDGraphicsContext(image) {}

    HRESULT DrawLine(SDPen const* pen, float x1, float y1, float x2, float y2) override
    {
        // Recording comes before the base call, so the entry exists whatever HRESULT the base
        // returns.
        Record("line", pen, {PointF(x1, y1), PointF(x2, y2)});
        return SDGraphicsContext::DrawLine(pen, x1, y1, x2, y2);
    }
    HRESULT DrawEllipse(SDPen const* pen, float x, float y, float w, float h) override
    {
        // An ellipse leaves points empty; its box is written straight into the stored entry
        // through the reference Record returns.
        Record("ellipse", pen, {}).box = RectF(x, y, w, h);
        return SDGraphicsContext::DrawEllipse(pen, x, y, w, h);
    }
    HRESULT DrawPolygon(SDPen const* pen, PointF const* points, int count) override
    {
        Record("polygon", pen, std::vector<PointF>(points, points + count));
        return SDGraphicsContext::DrawPolygon(pen, points, count);
    }
    // Builds its entry by hand because Record takes a pen. The fill mode is passed on but not
    // recorded.
    HRESULT FillPolygon(SDBrush const* brush, PointF const* points, int count, eSDFillMode mode) override
    {
        DrawCall call;
        call.kind = "fill";
        call.colour = brush ? brush->GetRawBrush()->color().rgba() : 0;
        call.points.assign(points, points + count);
        call.transform = Painter()->worldTransform();
        calls.push_back(call);
        return SDGraphicsContext::FillPolygon(brush, points, count, mode);
    }

    QTransform CurrentTransform() const { return Painter()->worldTransform(); }

    // Returns copies in drawing order, or an empty vector when no kind matches exactly.
    std::vector<DrawCall> Of(const std::string& kind) const
    {
        std::vector<DrawCall> found;
        for (const DrawCall& call : calls)
            if (call.kind == kind)
                found.push_back(call);
        return found;
    }

    std::vector<DrawCall> calls;

private:
    // The returned reference points into calls, so use it before the next push_back, which may
    // reallocate the vector.
    DrawCall& Record(const char* kind, SDPen const* pen, std::vector<PointF> points)
    {
        DrawCall call;
        call.kind = kind;
        call.colour = pen ? pen->GetColor().GetValue() : 0;
        call.width = pen ? pen->GetWidth() : 0.0f;
        call.points = std::move(points);
        call.transform = Painter()->worldTransform();
        calls.push_back(call);
        return calls.back();
    }
};

// The image and its recording context, white to start with.
struct RecordingCanvas {
    explicit RecordingCanvas(int width = 820, int height = 1000)
        : image(width, height, QImage::Format_ARGB32), context(new CRecordingGraphicsContext(&image))
    {
        image.fill(Qt::white);
    }
    // Coordinates must lie inside the image; untouched white reads 0xffffffff.
    uint32_t Pixel(int x, int y) const { return image.pixel(x, y); }

    // Must stay declared above context: members initialise in declaration order, and context is
    // built from this image's address.
    QImage image;
    boost::shared_ptr<CRecordingGraphicsContext> context;
};
