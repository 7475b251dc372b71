// Test support for shapes, straight lines and curve lines: loading an object
// of a kind from XML text, and a drawing context that records the arcs,
// pies, polygons, fills and strings it is asked to draw.
#pragma once

#include <string>
#include <vector>

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include "AnnotationTestSupport.h"
#include "InkTestSupport.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDMatrix.h"
#include "SDPen.h"

// Loads the root element of the text into the object; the load's result.
inline HRESULT LoadInto(IAnnotation4Base* object, const char* xml)
{
    CParsedXML parsed((CAtlStringA(xml)));
    if (!parsed.ok())
        return E_UNEXPECTED;
    return object->LoadFromXML(parsed.Root());
}

// A new object of the kind, loaded from the text when one is given.
template <class Kind>
CComPtr<Kind> MakeObject(const char* xml = nullptr, HRESULT* result = nullptr, ITempFileManager* manager = nullptr)
{
    UsePrivateSettings();
    CComPtr<Kind> object;
    object.Attach(new Kind(manager));
    HRESULT hr = xml != nullptr ? LoadInto(object, xml) : S_OK;
    if (result != nullptr)
        *result = hr;
    return object;
}

// One drawing operation as the recording context saw it.
struct ShapeCall
{
    std::string op;
    RectF rect;
    PointF a, b;
    std::vector<PointF> points;
    float start = 0.0f, sweep = 0.0f;
    uint32_t color = 0;     // pen colour, or the brush's colour
    float width = 0.0f;     // pen width
    Qt::PenStyle style = Qt::SolidLine;
    eSDLineCap startCap = SDLineCapFlat; // the pen's end kinds
    eSDLineCap endCap = SDLineCapFlat;
    eSDBrushType brush = SDBrushTypeSolidColor;
    Qt::BrushStyle brushStyle = Qt::NoBrush;
    std::string text;
    QRectF bounds;          // paths: the bounds of the path
    int figures = 0;        // paths: the number of closed figures
    QTransform transform;
};

class CShapeRecordingContext : public SDGraphicsContext
{
public:
    explicit CShapeRecordingContext(QImage* image) : SDGraphicsContext(image) {}

    HRESULT DrawArc(SDPen const* pen, float x, float y, float w, float h, float start, float sweep) override
    {
        ShapeCall call = PenCall("arc", pen);
        call.rect = RectF(x, y, w, h);
        call.start = start;
        call.sweep = sweep;
        calls.push_back(call);
        return SDGraphicsContext::DrawArc(pen, x, y, w, h, start, sweep);
    }
    HRESULT DrawPie(SDPen const* pen, RectF const& rect, float start, float sweep) override
    {
        ShapeCall call = PenCall("pie", pen);
        call.rect = rect;
        call.start = start;
        call.sweep = sweep;
        calls.push_back(call);
        return SDGraphicsContext::DrawPie(pen, rect, start, sweep);
    }
    HRESULT FillPie(SDBrush const* brush, RectF const& rect, float start, float sweep) override
    {
        ShapeCall call = BrushCall("fillpie", brush);
        call.rect = rect;
        call.start = start;
        call.sweep = sweep;
        calls.push_back(call);
        return SDGraphicsContext::FillPie(brush, rect, start, sweep);
    }
    // The rectangle forms end in these.
    HRESULT DrawEllipse(SDPen const* pen, float x, float y, float w, float h) override
    {
        ShapeCall call = PenCall("ellipse", pen);
        call.rect = RectF(x, y, w, h);
        calls.push_back(call);
        return SDGraphicsContext::DrawEllipse(pen, x, y, w, h);
    }
    HRESULT FillEllipse(SDBrush const* brush, float x, float y, float w, float h) override
    {
        ShapeCall call = BrushCall("fillellipse", brush);
        call.rect = RectF(x, y, w, h);
        calls.push_back(call);
        return SDGraphicsContext::FillEllipse(brush, x, y, w, h);
    }
    HRESULT FillRectangle(SDBrush const* brush, RectF const& rect) override
    {
        ShapeCall call = BrushCall("fillrect", brush);
        call.rect = rect;
        calls.push_back(call);
        return SDGraphicsContext::FillRectangle(brush, rect);
    }
    HRESULT DrawLine(SDPen const* pen, PointF const& a, PointF const& b) override
    {
        ShapeCall call = PenCall("line", pen);
        call.a = a;
        call.b = b;
        calls.push_back(call);
        const PointF points[2] = {a, b};
        return SDGraphicsContext::DrawLines(pen, points, 2);
    }
    HRESULT DrawLines(SDPen const* pen, PointF const* points, int count) override
    {
        ShapeCall call = PenCall("lines", pen);
        call.points.assign(points, points + count);
        calls.push_back(call);
        return SDGraphicsContext::DrawLines(pen, points, count);
    }
    HRESULT DrawPolygon(SDPen const* pen, PointF const* points, int count) override
    {
        ShapeCall call = PenCall("polygon", pen);
        call.points.assign(points, points + count);
        calls.push_back(call);
        return SDGraphicsContext::DrawPolygon(pen, points, count);
    }
    HRESULT FillPolygon(SDBrush const* brush, PointF const* points, int count, eSDFillMode mode) override
    {
        ShapeCall call = BrushCall("fillpolygon", brush);
        call.points.assign(points, points + count);
        calls.push_back(call);
        return SDGraphicsContext::FillPolygon(brush, points, count, mode);
    }
    HRESULT DrawPath(SDPen const* pen, SDGraphicsPath const* path) override
    {
        ShapeCall call = PenCall("path", pen);
        Describe(call, path);
        calls.push_back(call);
        return SDGraphicsContext::DrawPath(pen, path);
    }
    HRESULT FillPath(SDBrush const* brush, SDGraphicsPath const* path) override
    {
        ShapeCall call = BrushCall("fillpath", brush);
        Describe(call, path);
        calls.push_back(call);
        return SDGraphicsContext::FillPath(brush, path);
    }
    HRESULT DrawString(CAtlString const& text, int length, SDFont const* font, PointF const& origin,
                       SDStringFormat const* format, SDBrush const* brush) override
    {
        ShapeCall call = BrushCall("string", brush);
        call.text = QString(text).toStdString();
        call.a = origin;
        calls.push_back(call);
        return SDGraphicsContext::DrawString(text, length, font, origin, format, brush);
    }

    QTransform Transform() const
    {
        boost::shared_ptr<SDMatrix> matrix(new SDMatrix());
        GetTransform(matrix);
        return matrix->GetRawMatrix();
    }

    std::vector<ShapeCall> Of(const std::string& op) const
    {
        std::vector<ShapeCall> found;
        for (const ShapeCall& call : calls)
            if (call.op == op)
                found.push_back(call);
        return found;
    }
    std::vector<std::string> Ops() const
    {
        std::vector<std::string> ops;
        for (const ShapeCall& call : calls)
            ops.push_back(call.op);
        return ops;
    }

    std::vector<ShapeCall> calls;

private:
    ShapeCall PenCall(const char* op, SDPen const* pen) const
    {
        ShapeCall call;
        call.op = op;
        call.transform = Transform();
        if (pen != nullptr) {
            call.color = pen->GetColor().GetValue();
            call.width = pen->GetWidth();
            call.style = pen->GetRawPen()->style();
            call.startCap = pen->GetStartCap();
            call.endCap = pen->GetEndCap();
        }
        return call;
    }
    ShapeCall BrushCall(const char* op, SDBrush const* brush) const
    {
        ShapeCall call;
        call.op = op;
        call.transform = Transform();
        if (brush == nullptr)
            return call;
        call.brush = brush->GetBrushType();
        if (const QBrush* raw = brush->GetRawBrush()) {
            call.color = raw->color().rgba();
            call.brushStyle = raw->style();
        }
        return call;
    }
    static void Describe(ShapeCall& call, SDGraphicsPath const* path)
    {
        if (path == nullptr || path->GetRawPath() == nullptr)
            return;
        const QPainterPath& raw = *path->GetRawPath();
        call.bounds = raw.boundingRect();
        for (int i = 0; i < raw.elementCount(); ++i)
            if (raw.elementAt(i).isMoveTo())
                ++call.figures;
    }
};

// A fresh recording context on its own image.
struct ShapeCanvas
{
    ShapeCanvas()
        : image(400, 400, QImage::Format_ARGB32_Premultiplied), context(new CShapeRecordingContext(&image))
    {
        image.fill(0);
    }

    CShapeRecordingContext& Rec() { return *static_cast<CShapeRecordingContext*>(context.get()); }

    QImage image;
    boost::shared_ptr<SDGraphicsContext> context;
};

inline void ExpectNear(const RectF& actual, float x, float y, float w, float h, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.X, x, tolerance);
    EXPECT_NEAR(actual.Y, y, tolerance);
    EXPECT_NEAR(actual.Width, w, tolerance);
    EXPECT_NEAR(actual.Height, h, tolerance);
}

inline void ExpectNear(const PointF& actual, float x, float y, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.X, x, tolerance);
    EXPECT_NEAR(actual.Y, y, tolerance);
}

inline RectF BoxOf(IAnnotation4Base* object)
{
    RectF box;
    object->get_RawPosition(&box);
    return box;
}
