// Ink strokes against plain QPainter on the same antialiased image: a
// finished stroke drawn whole and repainted in a small area, and the
// growing stroke, where each new point is added and the area the object
// reports is repainted, at 100, 1,000 and 10,000 points. The reference for
// the growing stroke draws just the new segment, with the same two pens.
#include "BenchHarness.h"

#include <cmath>
#include <memory>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "AnnotationPen.h"
#include "SDGraphicsContext.h"

namespace {

const QSize kPage(1280, 1850);
const int kWidth = 4;

// Handwriting down the page: loops along lines that never come back over
// one another, with points a few pixels apart as a pointer reports them.
// 12,000 points fill the page's 22 lines.
PointF Scribble(int i)
{
    const double along = 2.5 * i;
    const int line = int(along / 1200.0);
    const double x = 40 + std::fmod(along, 1200.0) + 12 * std::cos(i / 5.0);
    const double y = 50 + 80 * line + 16 * std::sin(i / 5.0) + 5 * std::sin(i / 41.0);
    return PointF(float(x), float(y));
}

struct Canvas
{
    Canvas() : image(kPage, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        painter.reset(new QPainter(&image));
        painter->setRenderHint(QPainter::Antialiasing, true);
        gc.reset(new SDGraphicsContext(painter));
    }
    ~Canvas() { painter->end(); }
    long Inked() const
    {
        long inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                inked += row[x] != qRgb(255, 255, 255);
        }
        return inked;
    }

    QImage image;
    boost::shared_ptr<QPainter> painter;
    SDGraphicsContextPtr gc;
};

// The two pens an opaque pen stroke is drawn with at scale 1.
QPen HaloPen()
{
    QPen pen(QColor(255, 0, 0, 128), kWidth + 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

QPen MainPen()
{
    return QPen(QColor(255, 0, 0, 255), kWidth - 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

CComPtr<CoAnnotationPen> NewPen()
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, kWidth));
    pen->PutProperty(CColorProp(PROPID_LINECOLOR, 0x000000FF));
    return pen;
}

// A stroke being drawn, from input point `first` up to `end`.
CComPtr<CoAnnotationPen> GrowingPen(int first, int end)
{
    CComPtr<CoAnnotationPen> pen = NewPen();
    const PointF start = Scribble(first);
    pen->OnCreateButtonDown(SDGraphicsContextPtr(), start.X, start.Y, 0, 1.0f);
    CRect area;
    for (int i = first + 1; i < end; ++i) {
        const PointF p = Scribble(i);
        pen->OnCreateMouseMove(SDGraphicsContextPtr(), p.X, p.Y, 0, 1.0f, &area);
    }
    return pen;
}

// Every length ends at the same place on the page, so that only the length
// differs between them.
void GrowingStroke(int rounds, int length)
{
    const int added = 200;
    const int end = 10000;
    long oursInk = 0, theirsInk = 0;
    auto ours = [&] {
        CComPtr<CoAnnotationPen> pen = GrowingPen(end - length, end);
        Canvas canvas;
        const double seconds = Bench::Seconds([&] {
            for (int i = end; i < end + added; ++i) {
                const PointF p = Scribble(i);
                CRect area;
                pen->OnCreateMouseMove(SDGraphicsContextPtr(), p.X, p.Y, 0, 1.0f, &area);
                canvas.painter->setClipRect(QRect(area.left, area.top, area.Width(), area.Height()));
                pen->DrawAnnotation(canvas.gc, RectF(float(area.left), float(area.top), float(area.Width()),
                                                     float(area.Height())),
                                    false, 1.0f);
            }
        });
        oursInk = canvas.Inked();
        return seconds;
    };
    auto theirs = [&] {
        Canvas canvas;
        const double seconds = Bench::Seconds([&] {
            for (int i = end; i < end + added; ++i) {
                const PointF a = Scribble(i - 1), b = Scribble(i);
                canvas.painter->setPen(HaloPen());
                canvas.painter->drawLine(QPointF(a.X, a.Y), QPointF(b.X, b.Y));
                canvas.painter->setPen(MainPen());
                canvas.painter->drawLine(QPointF(a.X, a.Y), QPointF(b.X, b.Y));
            }
        });
        theirsInk = canvas.Inked();
        return seconds;
    };
    // Only the adding and repainting is timed, not growing the stroke first.
    Bench::CompareTimed("growing stroke: add a point and repaint, at " + std::to_string(length) + " points",
                        rounds, ours, theirs, added, "us");
    Bench::Check(oursInk > 0 && theirsInk > 0, "growing strokes leave ink");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = Bench::Rounds(argc, argv, 9);

    // A finished stroke of 10,000 points, drawn whole.
    CComPtr<CoAnnotationPen> finished = GrowingPen(0, 10000);
    finished->OnCreateButtonUp(SDGraphicsContextPtr(), Scribble(10000).X, Scribble(10000).Y, 1.0f);
    CAtlArray<tagPenPointF> points;
    finished->GetAnnotationAsVectorList(false, points, false);
    std::vector<QPointF> polyline;
    for (size_t i = 0; i < points.GetCount(); ++i)
        polyline.push_back(QPointF(points[i].x, points[i].y));

    long oursInk = 0, theirsInk = 0;
    const RectF page(0, 0, float(kPage.width()), float(kPage.height()));
    Bench::CompareTimed(
        "finished stroke of 10,000 points, drawn whole", rounds,
        [&] {
            Canvas canvas;
            const double s = Bench::Seconds([&] { finished->DrawAnnotation(canvas.gc, page, false, 1.0f); });
            oursInk = canvas.Inked();
            return s;
        },
        [&] {
            Canvas canvas;
            const double s = Bench::Seconds([&] {
                canvas.painter->setPen(HaloPen());
                canvas.painter->drawPolyline(polyline.data(), int(polyline.size()));
                canvas.painter->setPen(MainPen());
                canvas.painter->drawPolyline(polyline.data(), int(polyline.size()));
            });
            theirsInk = canvas.Inked();
            return s;
        });
    Bench::Check(oursInk > 0 && theirsInk > 0, "finished strokes leave ink");

    // The same stroke repainted in a small area, as when something near it moves.
    const QRect small(600, 780, 40, 40);
    Bench::CompareTimed(
        "finished stroke of 10,000 points, 40x40 repaint", rounds,
        [&] {
            Canvas canvas;
            canvas.painter->setClipRect(small);
            const double s = Bench::Seconds(
                [&] { finished->DrawAnnotation(canvas.gc, RectF(600, 780, 40, 40), false, 1.0f); });
            oursInk = canvas.Inked();
            return s;
        },
        [&] {
            Canvas canvas;
            canvas.painter->setClipRect(small);
            const double s = Bench::Seconds([&] {
                canvas.painter->setPen(HaloPen());
                canvas.painter->drawPolyline(polyline.data(), int(polyline.size()));
                canvas.painter->setPen(MainPen());
                canvas.painter->drawPolyline(polyline.data(), int(polyline.size()));
            });
            theirsInk = canvas.Inked();
            return s;
        });
    Bench::Check(oursInk > 0 && theirsInk > 0, "small repaints leave ink");

    for (int length : {100, 1000, 10000})
        GrowingStroke(rounds, length);
    return Bench::Finish();
}
