#include "SDGraphicsContext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include "SDBrush.h"
#include "SDCustomLineCap.h"
#include "SDGraphicsNullObject.h"
#include "SDGraphicsPath.h"
#include "SDImage.h"
#include "SDLineClipper.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDPolygonClipper.h"
#include "SDPolylineSource.h"
#include "SDTypeConversion.h"

namespace {

boost::shared_ptr<QPainter> painterOn(QPaintDevice* device)
{
    if (!device)
        return boost::shared_ptr<QPainter>();
    return boost::shared_ptr<QPainter>(new QPainter(device));
}

// The pixmap of an image, or null when there is nothing to draw.
QPixmap const* pixmapOf(boost::shared_ptr<SDImage> const& image,
                        boost::shared_ptr<QPixmap>* holder)
{
    if (!image)
        return nullptr;
    *holder = image->GetRawImage();
    return holder->get();
}

// Image drawing that scales smoothly leaves the hint off afterwards,
// whatever it was before.
class SmoothPixmaps
{
public:
    explicit SmoothPixmaps(QPainter* painter) : m_painter(painter)
    {
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    ~SmoothPixmaps() { m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false); }

private:
    QPainter* m_painter;
};

// Margin around the clip bounds within which images and fills are still
// drawn, so that smoothing at the edge reads the neighbouring pixels.
int const kImageClipMargin = 3;
float const kFillClipMargin = 3.0f;
// Added to the widest reach of a pen's stroke beyond its line.
double const kStrokeClipMargin = 3.0;
// Device pixels added to a solid pen's outline reach where its line is cut:
// Qt adds up the overlapping parts of an outline, so a cut closer than that
// can change the smoothing of pixels in the clip.
double const kOutlineSmoothingPixels = 2.0;
// A stretch whose line stays farther than its reach and this many device
// pixels from the clip cannot touch a pixel in it and is left out whole.
double const kOutlineTouchPixels = 1.0;
// Points of a stroked line that stay within this many device pixels of the
// point before them shift its outline by less than a pixel's smoothing
// can show: the last of such a run stands for it.
double const kMergedPointPixels = 0.1;
// The points StrokeLines handed to Qt, whichever thread painted.
std::atomic<unsigned long long> g_strokedPoints{0};

QPointF toQt(PointF const& p)
{
    return QPointF(p.X, p.Y);
}

bool samePoint(PointF const& a, PointF const& b)
{
    return a.X == b.X && a.Y == b.Y;
}

// The clip bounds grown by a margin on every side.
RectF widened(QRect const& bounds, float margin)
{
    return RectF(float(bounds.x()) - margin, float(bounds.y()) - margin,
                 float(bounds.width()) + 2 * margin, float(bounds.height()) + 2 * margin);
}

bool isEmpty(QRect const& bounds)
{
    return bounds.width() <= 0 || bounds.height() <= 0;
}

// Qt measures arcs in sixteenths of a degree, counter-clockwise.
int qtStartAngle(float start)
{
    return int((360.0f - start) * 16.0f);
}

int qtSpanAngle(float sweep)
{
    return int(-sweep * 16.0f);
}

bool isDashed(QPen const& pen)
{
    switch (pen.style()) {
    case Qt::DashLine:
    case Qt::DotLine:
    case Qt::DashDotLine:
    case Qt::DashDotDotLine:
        return true;
    default:
        return false;
    }
}

// The length after which the pen's dash pattern repeats.
double dashPeriod(QPen const& pen)
{
    double const w = pen.widthF();
    double const c = pen.capStyle() == Qt::FlatCap ? 0.0 : w / 2;
    switch (pen.style()) {
    case Qt::DashLine: return 5 * w + 2 * c;
    case Qt::DotLine: return 2 * w + 2 * c;
    case Qt::DashDotLine: return 7 * w + 4 * c;
    case Qt::DashDotDotLine: return 9 * w + 6 * c;
    default: return 0;
    }
}

// How far the outline Qt strokes for a solid pen reaches beyond its line,
// in the painter's logical units; false where that is not known from the
// pen alone (dashes, a width in device pixels, miter joins).
bool outlineReach(QPen const& pen, double* reach)
{
    if (pen.style() != Qt::SolidLine || pen.isCosmetic())
        return false;
    if (pen.joinStyle() != Qt::RoundJoin && pen.joinStyle() != Qt::BevelJoin)
        return false;
    double const half = pen.widthF() / 2;
    // A square cap's corners stand out diagonally from the line's end.
    *reach = pen.capStyle() == Qt::SquareCap ? half * std::sqrt(2.0) : half;
    return true;
}

// The least number of device pixels one logical unit spans in any
// direction under `t`; 0 where that is not a plain affine mapping.
double smallestScale(QTransform const& t)
{
    if (t.type() == QTransform::TxProject)
        return 0;
    double const a = t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
    double const det = t.m11() * t.m22() - t.m12() * t.m21();
    double const smaller = (a - std::sqrt(std::max(0.0, a * a - 4 * det * det))) / 2;
    double const scale = std::sqrt(std::max(0.0, smaller));
    return std::isfinite(scale) ? scale : 0;
}

// The most device pixels one logical unit spans in any direction under
// `t`; 0 where that is not a plain affine mapping.
double largestScale(QTransform const& t)
{
    if (t.type() == QTransform::TxProject)
        return 0;
    double const a = t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
    double const det = t.m11() * t.m22() - t.m12() * t.m21();
    double const larger = (a + std::sqrt(std::max(0.0, a * a - 4 * det * det))) / 2;
    double const scale = std::sqrt(std::max(0.0, larger));
    return std::isfinite(scale) ? scale : 0;
}

double segmentLength(PointF const& a, PointF const& b)
{
    double const dx = double(b.X) - double(a.X);
    double const dy = double(b.Y) - double(a.Y);
    double length = std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(length))
        length = double(std::sqrt(float(dx) * float(dx) + float(dy) * float(dy)));
    return length;
}

// Clips a polygon to the window and hands what remains (3 points or more) to
// the painter. The output is sized for the most points the clip can give.
void fillClippedPolygon(QPainter* painter, QPolygonF const& polygon, RectF const& window,
                        Qt::FillRule rule)
{
    int const count = int(polygon.size());
    std::vector<QPointF> clipped(size_t(SDPolygonClipCapacity(count)));
    int clippedCount = 0;
    SDPolygonClip(polygon.constData(), clipped.data(), count, &clippedCount, window);
    if (clippedCount > 2)
        painter->drawPolygon(clipped.data(), clippedCount, rule);
}

// Strokes with the pen's Qt form after the common checks.
template <class Draw>
HRESULT strokeWith(QPainter* painter, SDPen const* pen, Draw draw)
{
    if (!pen)
        return E_INVALIDARG;
    if (!painter)
        return E_FAIL;
    painter->setPen(*pen->GetRawPen());
    draw(painter);
    return S_OK;
}

// Whether the brush is a gradient with a stop that lets the page show through.
bool isTranslucentGradient(QBrush const& brush)
{
    QGradient const* gradient = brush.gradient();
    if (!gradient)
        return false;
    for (QGradientStop const& stop : gradient->stops())
        if (stop.second.alpha() < 255)
            return true;
    return false;
}

// The largest side, in pixels, of a gradient fill drawn as a picture.
int const kMaxGradientPicture = 2048;

// The PDF writer drops the transparency of gradient stops, so there a
// translucent gradient is painted into a picture with an alpha channel,
// which keeps it. False when the fill is left to the painter.
template <class Draw>
bool fillTranslucentGradientAsPicture(QPainter* painter, QBrush const& brush, Draw draw)
{
    QPaintEngine const* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Pdf || !isTranslucentGradient(brush))
        return false;
    QPicture shape;
    {
        QPainter recorder(&shape);
        recorder.setPen(Qt::NoPen);
        recorder.setBrush(Qt::black);
        draw(&recorder);
    }
    QRectF area = painter->transform().mapRect(QRectF(shape.boundingRect()));
    if (painter->device())
        area = area.intersected(QRectF(0, 0, painter->device()->width(), painter->device()->height()));
    if (area.isEmpty())
        return true;
    area = QRectF(area.toAlignedRect());
    qreal const scale = std::min<qreal>(1.0, kMaxGradientPicture / std::max(area.width(), area.height()));
    QImage picture(std::max(1, int(std::ceil(area.width() * scale))), std::max(1, int(std::ceil(area.height() * scale))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter inner(&picture);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.scale(scale, scale);
        inner.translate(-area.topLeft());
        inner.setTransform(painter->transform(), true);
        inner.setPen(Qt::NoPen);
        inner.setBrush(brush);
        draw(&inner);
    }
    painter->save();
    painter->resetTransform();
    painter->drawImage(area, picture);
    painter->restore();
    return true;
}

// Fills with the brush and no outline; no brush is left set afterwards.
template <class Draw>
HRESULT fillWith(QPainter* painter, SDBrush const* brush, Draw draw)
{
    if (!brush)
        return E_INVALIDARG;
    if (!painter)
        return E_FAIL;
    if (fillTranslucentGradientAsPicture(painter, *brush->GetRawBrush(), draw))
        return S_OK;
    painter->setPen(Qt::NoPen);
    painter->setBrush(*brush->GetRawBrush());
    draw(painter);
    painter->setBrush(Qt::NoBrush);
    return S_OK;
}

// Whether the ends of a polyline showed in the window it was cut to.
struct EndsInView {
    bool start = false;
    bool end = false;
};

// Walks the segments of a polyline (segment i runs from point i - 1 to
// point i) cut to the window: segment(i, from, to, inside, a, b) for each,
// where a-b is its part inside the window when inside is set. With
// skipOutside, a run of segments wholly outside is passed over after one
// call of skipped(); a dashed pen must measure every segment instead.
template <class Segment, class Skipped>
EndsInView WalkSegmentsInWindow(SDPolylineSource const& source, SDLineWindow const& window, bool skipOutside,
                                Segment segment, Skipped skipped)
{
    int const count = source.GetCount();
    PointF const first = source.GetPoint(0);
    PointF const last = source.GetPoint(count - 1);
    EndsInView ends;
    PointF from = first;
    for (int i = 1; i < count; ++i) {
        if (skipOutside) {
            int const next = source.SkipSegmentsOutside(i, window);
            if (next > i) {
                skipped();
                if (next >= count)
                    break;
                i = next;
                from = source.GetPoint(i - 1);
            }
        }
        PointF const to = source.GetPoint(i);
        PointF a, b;
        bool const inside = SDClipLine(window.xmin, window.ymin, window.xmax, window.ymax, &from, &to, &a, &b);
        if (inside) {
            ends.start |= i == 1 && samePoint(a, first);
            ends.end |= i == count - 1 && samePoint(b, last);
        }
        segment(i, from, to, inside, a, b);
        from = to;
    }
    return ends;
}

} // namespace

SDGraphicsContext::SDGraphicsContext()
    : m_useNonROP2Highlighter(false),
      m_smoothingMode(uint32_t(SDSmoothingModeNone)),
      m_textRenderingHint(uint32_t(SDTextRenderingHintSingleBitPerPixel))
{
}

// The stored settings start out matching the painter's own hints.
void SDGraphicsContext::ReadStartingHints()
{
    if (!m_painter)
        return;
    if (m_painter->testRenderHint(QPainter::Antialiasing))
        m_smoothingMode = uint32_t(SDSmoothingModeAntiAlias);
    if (m_painter->testRenderHint(QPainter::TextAntialiasing))
        m_textRenderingHint = uint32_t(SDTextRenderingHintAntiAlias);
}

SDGraphicsContext::SDGraphicsContext(QPaintDevice* device) : SDGraphicsContext()
{
    m_painter = painterOn(device);
    ReadStartingHints();
}

SDGraphicsContext::SDGraphicsContext(boost::shared_ptr<QPainter> const& painter)
    : SDGraphicsContext()
{
    m_painter = painter;
    ReadStartingHints();
}

SDGraphicsContext::SDGraphicsContext(boost::shared_ptr<SDImage> const& image)
    : SDGraphicsContext(image ? image->GetRawDevice() : static_cast<QPaintDevice*>(nullptr))
{
}

SDGraphicsContext::SDGraphicsContext(HWND__*) : SDGraphicsContext() {}

SDGraphicsContext::SDGraphicsContext(SDMetaFile*) : SDGraphicsContext() {}

SDGraphicsContext::~SDGraphicsContext() = default;

bool SDGraphicsContext::ClipBounds(QRect* bounds) const
{
    if (!m_painter || !m_painter->hasClipping())
        return false;
    *bounds = m_painter->clipRegion().boundingRect();
    return true;
}

HRESULT SDGraphicsContext::DrawPolygon(SDPen const* pen, PointF const* points, int count)
{
    if (!points || !pen || count <= 0)
        return E_INVALIDARG;
    return strokeWith(m_painter.get(), pen, [&](QPainter* p) {
        std::vector<QPointF> polygon(static_cast<size_t>(count));
        ConvertPointFtoQPointF(points, count, polygon.data());
        p->drawPolygon(polygon.data(), count, Qt::OddEvenFill);
    });
}

HRESULT SDGraphicsContext::DrawEllipse(SDPen const* pen, int x, int y, int width, int height)
{
    return strokeWith(m_painter.get(), pen,
                      [&](QPainter* p) { p->drawEllipse(QRect(x, y, width, height)); });
}

HRESULT SDGraphicsContext::DrawEllipse(SDPen const* pen, float x, float y, float width,
                                       float height)
{
    return strokeWith(m_painter.get(), pen,
                      [&](QPainter* p) { p->drawEllipse(QRectF(x, y, width, height)); });
}

HRESULT SDGraphicsContext::DrawEllipse(SDPen const* pen, RectF const& rect)
{
    return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

HRESULT SDGraphicsContext::DrawLine(SDPen const* pen, float x1, float y1, float x2, float y2)
{
    PointF const points[2] = {PointF(x1, y1), PointF(x2, y2)};
    return DrawLines(pen, points, 2);
}

HRESULT SDGraphicsContext::DrawLine(SDPen const* pen, int x1, int y1, int x2, int y2)
{
    PointF const points[2] = {PointF(float(x1), float(y1)), PointF(float(x2), float(y2))};
    return DrawLines(pen, points, 2);
}

HRESULT SDGraphicsContext::DrawLine(SDPen const* pen, PointF const& p1, PointF const& p2)
{
    PointF const points[2] = {p1, p2};
    return DrawLines(pen, points, 2);
}

HRESULT SDGraphicsContext::DrawLines(SDPen const* pen, PointF const* points, int count)
{
    if (count < 0 || !pen)
        return E_INVALIDARG;
    if (count < 2)
        return E_FAIL;
    if (!points)
        return E_INVALIDARG;
    return DrawLines(pen, SDPointArraySource(points, count));
}

HRESULT SDGraphicsContext::DrawLines(SDPen const* pen, SDPolylineSource const& source)
{
    int const count = source.GetCount();
    if (count < 0 || !pen)
        return E_INVALIDARG;
    if (count < 2)
        return E_FAIL;
    if (!m_painter)
        return E_FAIL;
    QPen const& qtPen = *pen->GetRawPen();
    m_painter->setPen(qtPen);
    PointF const first = source.GetPoint(0);
    PointF const last = source.GetPoint(count - 1);

    QRect bounds;
    if (!ClipBounds(&bounds)) {
        std::vector<QPointF> polyline(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            polyline[size_t(i)] = toQt(source.GetPoint(i));
        m_painter->drawPolyline(polyline.data(), count);
        DrawCapType(pen->GetStartCap(), m_painter, pen, toQt(source.GetPoint(1)), toQt(first));
        DrawCapType(pen->GetEndCap(), m_painter, pen, toQt(source.GetPoint(count - 2)), toQt(last));
        return S_OK;
    }

    bool const dashed = isDashed(qtPen);
    double const width = qtPen.widthF();
    double const margin =
        std::max(width / 2, qtPen.miterLimit() * width) + kStrokeClipMargin;
    double const period = dashed ? dashPeriod(qtPen) : 0.0;
    if (isEmpty(bounds))
        return S_OK;
    float const xmin = float(bounds.x() - margin);
    float const ymin = float(bounds.y() - margin);
    float const xmax = float(bounds.x() + bounds.width() + margin);
    float const ymax = float(bounds.y() + bounds.height() + margin);
    SDLineWindow const window = {xmin, ymin, xmax, ymax};

    // Grows as needed: only the visible stretches of a long stroke get here.
    std::vector<QPointF> run;
    auto flush = [&] {
        if (!run.empty())
            m_painter->drawPolyline(run.data(), int(run.size()));
        run.clear();
    };
    auto addEnd = [&](PointF const& p) {
        if (run.size() >= static_cast<size_t>(count))
            run.back() = toQt(p);
        else
            run.push_back(toQt(p));
    };
    int restart = 0;
    double periods = 0;
    double length = 0;
    // Segments wholly outside the window would each be clipped away; a
    // dashed pen must still measure them to keep its pattern in phase.
    auto segment = [&](int i, PointF const& from, PointF const& to, bool inside, PointF const& a, PointF const& b) {
        if (!inside) {
            flush();
        } else {
            if (run.empty()) {
                // A dashed run starts again where the pattern was last in
                // phase, so the dashes do not jump at the clip edge.
                if (dashed && restart < i) {
                    for (int j = restart; j < i; ++j)
                        run.push_back(toQt(source.GetPoint(j)));
                } else {
                    run.push_back(toQt(a));
                }
            } else if (run.back().x() != double(a.X) || run.back().y() != double(a.Y)) {
                run.push_back(toQt(a));
            }
            addEnd(b);
        }
        if (dashed) {
            length += segmentLength(from, to);
            double const whole = std::trunc(length / period);
            if (whole > periods)
                restart = i;
            periods = whole;
        }
    };
    EndsInView const ends = WalkSegmentsInWindow(source, window, !dashed, segment, flush);
    flush();
    DrawCapsInView(pen, source, bounds, ends.start, ends.end);
    return S_OK;
}

unsigned long long SDGraphicsContext::StrokedPoints()
{
    return g_strokedPoints.load(std::memory_order_relaxed);
}

void SDGraphicsContext::DrawCapsInView(SDPen const* pen, SDPolylineSource const& source,
                                       QRect const& bounds, bool startVisible, bool endVisible)
{
    int const count = source.GetCount();
    PointF const first = source.GetPoint(0);
    PointF const last = source.GetPoint(count - 1);
    QRectF const visible(bounds);
    PointF const second = source.GetPoint(1);
    PointF const beforeLast = source.GetPoint(count - 2);
    if (startVisible ||
        DetermineCapRect(pen->GetStartCap(), pen, second, first).intersects(visible))
        DrawCapType(pen->GetStartCap(), m_painter, pen, toQt(second), toQt(first));
    if (endVisible ||
        DetermineCapRect(pen->GetEndCap(), pen, beforeLast, last).intersects(visible))
        DrawCapType(pen->GetEndCap(), m_painter, pen, toQt(beforeLast), toQt(last));
}

HRESULT SDGraphicsContext::StrokeLines(SDPen const* pen, SDPolylineSource const& source)
{
    int const count = source.GetCount();
    if (count < 0 || !pen)
        return E_INVALIDARG;
    if (count < 2)
        return E_FAIL;
    if (!m_painter)
        return E_FAIL;
    QPen const& qtPen = *pen->GetRawPen();
    QRect bounds;
    double reach = 0;
    if (!outlineReach(qtPen, &reach))
        return DrawLines(pen, source);
    // A stroke of far more points than pixels costs what its pixels do.
    double const widest = largestScale(m_painter->combinedTransform());
    double const merged = widest > 1e-6 ? kMergedPointPixels / widest : 0.0;
    auto near = [merged](QPointF const& p, QPointF const& q) {
        return std::abs(p.x() - q.x()) + std::abs(p.y() - q.y()) < merged;
    };
    // The line keeps its first point and ends where it ends. Only a point
    // that stayed near the one before it gives way: a point the line runs
    // out to and turns back from stays, however near the line comes back.
    auto add = [&near](std::vector<QPointF>& line, QPointF const& p) {
        if (line.size() >= 2 && near(line[line.size() - 2], line.back()) && near(line[line.size() - 2], p))
            line.back() = p;
        else
            line.push_back(p);
    };
    m_painter->setPen(qtPen);
    if (!ClipBounds(&bounds)) {
        std::vector<QPointF> line;
        for (int i = 0; i < count; ++i)
            add(line, toQt(source.GetPoint(i)));
        m_painter->drawPolyline(line.data(), int(line.size()));
        g_strokedPoints.fetch_add(line.size(), std::memory_order_relaxed);
        DrawCapType(pen->GetStartCap(), m_painter, pen, toQt(source.GetPoint(1)), toQt(source.GetPoint(0)));
        DrawCapType(pen->GetEndCap(), m_painter, pen, toQt(source.GetPoint(count - 2)),
                    toQt(source.GetPoint(count - 1)));
        return S_OK;
    }
    if (isEmpty(bounds))
        return S_OK;
    // The margins are in device pixels, so they follow the zoom.
    double const scale = smallestScale(m_painter->combinedTransform());
    bool const scaled = scale > 1e-6;
    double const margin = reach + (scaled ? std::min(kOutlineSmoothingPixels / scale, 1e6) : kStrokeClipMargin);
    double const touch = reach + (scaled ? std::min(kOutlineTouchPixels / scale, 1e6) : kStrokeClipMargin);
    float const xmin = float(bounds.x() - margin);
    float const ymin = float(bounds.y() - margin);
    float const xmax = float(bounds.x() + bounds.width() + margin);
    float const ymax = float(bounds.y() + bounds.height() + margin);
    SDLineWindow const window = {xmin, ymin, xmax, ymax};
    float const txmin = float(bounds.x() - touch);
    float const tymin = float(bounds.y() - touch);
    float const txmax = float(bounds.x() + bounds.width() + touch);
    float const tymax = float(bounds.y() + bounds.height() + touch);

    // One path for every stretch: Qt fills a stroke's outline once, so a
    // translucent pen covers the pixels where stretches meet once, as it
    // does when the polyline is drawn whole.
    QPainterPath path;
    std::vector<QPointF> stretch; // the stretch being gathered, cut to the window
    bool touches = false;         // whether its line comes near enough to the clip
    auto endStretch = [&] {
        if (touches) {
            path.moveTo(stretch[0]);
            for (size_t k = 1; k < stretch.size(); ++k)
                path.lineTo(stretch[k]);
            g_strokedPoints.fetch_add(stretch.size(), std::memory_order_relaxed);
        }
        stretch.clear();
        touches = false;
    };
    PointF end;
    auto segment = [&](int, PointF const&, PointF const&, bool inside, PointF const& a, PointF const& b) {
        if (!inside) {
            endStretch();
        } else {
            if (stretch.empty() || !samePoint(a, end))
                stretch.push_back(toQt(a));
            add(stretch, toQt(b));
            end = b;
            PointF ta, tb;
            touches = touches || SDClipLine(txmin, tymin, txmax, tymax, &a, &b, &ta, &tb);
        }
    };
    EndsInView const ends = WalkSegmentsInWindow(source, window, true, segment, endStretch);
    endStretch();
    if (!path.isEmpty())
        m_painter->strokePath(path, qtPen);
    DrawCapsInView(pen, source, bounds, ends.start, ends.end);
    return S_OK;
}

HRESULT SDGraphicsContext::DrawRectangle(SDPen const* pen, RectF const& rect)
{
    if (!pen)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    if (m_painter->hasClipping()) {
        float const right = rect.X + rect.Width;
        float const bottom = rect.Y + rect.Height;
        PointF const outline[5] = {PointF(rect.X, rect.Y), PointF(right, rect.Y),
                                   PointF(right, bottom), PointF(rect.X, bottom),
                                   PointF(rect.X, rect.Y)};
        return DrawLines(pen, outline, 5);
    }
    m_painter->setPen(*pen->GetRawPen());
    m_painter->drawRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
    return S_OK;
}

HRESULT SDGraphicsContext::DrawRectangle(SDPen const* pen, float x, float y, float width,
                                         float height)
{
    return DrawRectangle(pen, RectF(x, y, width, height));
}

HRESULT SDGraphicsContext::DrawRectangle(SDPen const* pen, int x, int y, int width, int height)
{
    return DrawRectangle(pen, RectF(float(x), float(y), float(width), float(height)));
}

HRESULT SDGraphicsContext::DrawPath(SDPen const* pen, SDGraphicsPath const* path)
{
    if (!path || !pen)
        return E_INVALIDARG;
    QPainterPath* raw = path->GetRawPath();
    raw->closeSubpath();
    QList<QPolygonF> const figures = raw->toSubpathPolygons(QTransform());
    for (QPolygonF const& figure : figures) {
        std::vector<PointF> points(static_cast<size_t>(figure.size()));
        ConvertQPointFtoPointF(figure.constData(), int(figure.size()), points.data());
        // A figure that cannot be drawn does not stop the others.
        DrawLines(pen, points.data(), int(points.size()));
    }
    return S_OK;
}

HRESULT SDGraphicsContext::DrawArc(SDPen const* pen, float x, float y, float width, float height,
                                   float startAngle, float sweepAngle)
{
    if (!pen)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setPen(*pen->GetRawPen());
    m_painter->drawArc(QRectF(x, y, width, height), qtStartAngle(startAngle),
                       qtSpanAngle(sweepAngle));
    float const right = x + width;
    float const bottom = y + height;
    float const middle = y + height / 2;
    // The ends are placed as if the arc were the upper or lower half of the
    // ellipse, whatever the actual angles.
    float const startEdge = startAngle != 0 ? x : right;
    float const endEdge = startAngle != 0 ? right : x;
    bool const fromTop = (startAngle != 0) == (sweepAngle > 0);
    float const outer = fromTop ? y : bottom;
    DrawCapType(pen->GetStartCap(), m_painter, pen, QPointF(startEdge, outer),
                QPointF(startEdge, middle));
    DrawCapType(pen->GetEndCap(), m_painter, pen, QPointF(endEdge, outer),
                QPointF(endEdge, middle));
    return S_OK;
}

HRESULT SDGraphicsContext::DrawPie(SDPen const*, RectF const&, float, float)
{
    return E_FAIL;
}

HRESULT SDGraphicsContext::SDDrawStartCap(SDPen const*, PointF, PointF)
{
    return S_OK;
}

HRESULT SDGraphicsContext::SDDrawEndCap(SDPen const*, PointF, PointF)
{
    return S_OK;
}

HRESULT SDGraphicsContext::FillEllipse(SDBrush const* brush, int x, int y, int width, int height)
{
    return fillWith(m_painter.get(), brush,
                    [&](QPainter* p) { p->drawEllipse(QRect(x, y, width, height)); });
}

HRESULT SDGraphicsContext::FillEllipse(SDBrush const* brush, float x, float y, float width,
                                       float height)
{
    return fillWith(m_painter.get(), brush,
                    [&](QPainter* p) { p->drawEllipse(QRectF(x, y, width, height)); });
}

HRESULT SDGraphicsContext::FillEllipse(SDBrush const* brush, RectF const& rect)
{
    QRectF const normal = QRectF(rect.X, rect.Y, rect.Width, rect.Height).normalized();
    return FillEllipse(brush, float(normal.x()), float(normal.y()), float(normal.width()),
                       float(normal.height()));
}

HRESULT SDGraphicsContext::FillRectangle(SDBrush const* brush, RectF const& rect)
{
    if (!brush)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    QRectF area(rect.X, rect.Y, rect.Width, rect.Height);
    QRect bounds;
    if (ClipBounds(&bounds)) {
        if (isEmpty(bounds))
            return S_OK;
        RectF const window = widened(bounds, kFillClipMargin);
        area = area.intersected(QRectF(window.X, window.Y, window.Width, window.Height));
        if (area.isEmpty())
            return S_OK;
    }
    QBrush const& qtBrush = *brush->GetRawBrush();
    if (brush->GetBrushType() == SDBrushTypeTextureFill)
        m_painter->drawTiledPixmap(area, qtBrush.texture(), QPointF(0, 0));
    else
        m_painter->fillRect(area, qtBrush);
    return S_OK;
}

HRESULT SDGraphicsContext::FillRectangle(SDBrush const* brush, float x, float y, float width,
                                         float height)
{
    return FillRectangle(brush, RectF(x, y, width, height));
}

HRESULT SDGraphicsContext::FillRectangle(SDBrush const* brush, int x, int y, int width,
                                         int height)
{
    return FillRectangle(brush, RectF(float(x), float(y), float(width), float(height)));
}

HRESULT SDGraphicsContext::FillPolygon(SDBrush const* brush, PointF const* points, int count,
                                       eSDFillMode mode)
{
    if (count <= 0 || !brush || !points)
        return E_INVALIDARG;
    Qt::FillRule const rule = mode == SDFillModeWinding ? Qt::WindingFill : Qt::OddEvenFill;
    return fillWith(m_painter.get(), brush, [&](QPainter* p) {
        QPolygonF polygon(count);
        ConvertPointFtoQPointF(points, count, polygon.data());
        QRect bounds;
        if (!ClipBounds(&bounds))
            p->drawPolygon(polygon, rule);
        else if (!isEmpty(bounds))
            fillClippedPolygon(p, polygon, widened(bounds, kFillClipMargin), rule);
    });
}

HRESULT SDGraphicsContext::FillPath(SDBrush const* brush, SDGraphicsPath const* path)
{
    if (!path || !brush)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    QPainterPath* raw = path->GetRawPath();
    raw->closeSubpath();
    m_painter->setPen(Qt::NoPen);
    QRect bounds;
    if (!ClipBounds(&bounds)) {
        if (!fillTranslucentGradientAsPicture(m_painter.get(), *brush->GetRawBrush(),
                                              [&](QPainter* p) { p->drawPath(*raw); }))
            m_painter->fillPath(*raw, *brush->GetRawBrush());
        return S_OK;
    }
    if (!isEmpty(bounds)) {
        RectF const window = widened(bounds, kFillClipMargin);
        QList<QPolygonF> const polygons = raw->toFillPolygons(QTransform());
        m_painter->setBrush(*brush->GetRawBrush());
        for (QPolygonF const& polygon : polygons)
            fillClippedPolygon(m_painter.get(), polygon, window, raw->fillRule());
    }
    m_painter->setBrush(Qt::NoBrush);
    return S_OK;
}

HRESULT SDGraphicsContext::FillPie(SDBrush const* brush, RectF const& rect, float startAngle,
                                   float sweepAngle)
{
    return fillWith(m_painter.get(), brush, [&](QPainter* p) {
        p->drawPie(QRectF(rect.X, rect.Y, rect.Width, rect.Height), qtStartAngle(startAngle),
                   qtSpanAngle(sweepAngle));
    });
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst,
                                     float srcX, float srcY, float srcWidth, float srcHeight,
                                     eSDUnit, SDImageAttributes*)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->drawPixmap(QRectF(dst.X, dst.Y, dst.Width, dst.Height), *pixmap,
                          QRectF(srcX, srcY, srcWidth, srcHeight));
    return S_OK;
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, RectF dst,
                                     int srcX, int srcY, int srcWidth, int srcHeight, eSDUnit,
                                     SDImageAttributes*)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap || !m_painter)
        return E_FAIL;
    SmoothPixmaps smooth(m_painter.get());
    m_painter->drawPixmap(QRectF(dst.X, dst.Y, dst.Width, dst.Height), *pixmap,
                          QRectF(srcX, srcY, srcWidth, srcHeight));
    return S_OK;
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap || !m_painter)
        return E_FAIL;
    SmoothPixmaps smooth(m_painter.get());
    m_painter->drawPixmap(QRectF(dst.X, dst.Y, dst.Width, dst.Height), *pixmap,
                          QRectF(0, 0, image->GetWidth(), image->GetHeight()));
    return S_OK;
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y,
                                     int width, int height)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap || !m_painter)
        return E_FAIL;
    m_painter->drawPixmap(QRect(x, y, width, height), *pixmap);
    return S_OK;
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, float x, float y,
                                     float width, float height)
{
    return DrawImage(image, RectF(x, y, width, height));
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, PointF point)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    QPointF const at(point.X, point.Y);
    QRect bounds;
    if (!ClipBounds(&bounds)) {
        m_painter->drawPixmap(at, *pixmap);
        return S_OK;
    }
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return S_OK;
    // Large page-sized pictures are cut down to what the clip lets through.
    QRectF const window = QRectF(bounds).adjusted(-kImageClipMargin, -kImageClipMargin,
                                                  kImageClipMargin, kImageClipMargin);
    QRect const part = window.translated(-at).intersected(QRectF(pixmap->rect())).toAlignedRect();
    if (part.isEmpty())
        return S_OK;
    m_painter->drawPixmap(at + QPointF(part.topLeft()), pixmap->copy(part));
    return S_OK;
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y)
{
    return DrawImage(image, PointF(float(x), float(y)));
}

HRESULT SDGraphicsContext::DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y,
                                     int srcX, int srcY, int srcWidth, int srcHeight, eSDUnit)
{
    boost::shared_ptr<QPixmap> holder;
    QPixmap const* pixmap = pixmapOf(image, &holder);
    if (!pixmap || !m_painter)
        return E_FAIL;
    SmoothPixmaps smooth(m_painter.get());
    // A target of -1 by -1 takes the size of the source.
    m_painter->drawPixmap(QRectF(x, y, -1, -1), *pixmap,
                          QRectF(srcX, srcY, srcWidth, srcHeight));
    return S_OK;
}

boost::shared_ptr<SDGraphicsContext> SDGraphicsContext::FromHDC(QPaintDevice* device)
{
    return boost::shared_ptr<SDGraphicsContext>(new SDGraphicsContext(device));
}

boost::shared_ptr<SDGraphicsContext> SDGraphicsContext::FromImage(
    boost::shared_ptr<SDImage> const& image)
{
    if (!image)
        return NULL_SDGraphicsContextPtr;
    return boost::shared_ptr<SDGraphicsContext>(new SDGraphicsContext(image));
}

boost::shared_ptr<SDGraphicsContext> SDGraphicsContext::GetNullObject()
{
    if (!SDGraphicsNullObject::nilObject)
        SDGraphicsNullObject::nilObject.reset(new SDGraphicsNullObject);
    return SDGraphicsNullObject::nilObject;
}

bool SDGraphicsContext::IsPDF() const
{
    return false;
}

bool SDGraphicsContext::IsPrint() const
{
    return false;
}

bool SDGraphicsContext::IsTransparent() const
{
    return false;
}

bool SDGraphicsContext::IsInit() const
{
    return true;
}

HRESULT SDGraphicsContext::SetUseNonROP2Highlighter(bool use)
{
    m_useNonROP2Highlighter = use;
    return S_OK;
}

bool SDGraphicsContext::GetUseNonROP2Highlighter() const
{
    return m_useNonROP2Highlighter;
}

HRESULT SDGraphicsContext::GetTransform(boost::shared_ptr<SDMatrix> const& matrix) const
{
    if (!matrix)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    return matrix->setMatrix(m_painter->worldTransform());
}

HRESULT SDGraphicsContext::MultiplyTransform(boost::shared_ptr<SDMatrix const> const& matrix)
{
    if (!matrix)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setWorldTransform(matrix->GetRawMatrix(), true);
    return S_OK;
}

HRESULT SDGraphicsContext::SetTransform(boost::shared_ptr<SDMatrix const> const& matrix)
{
    if (!matrix)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setWorldTransform(matrix->GetRawMatrix(), false);
    return S_OK;
}

HRESULT SDGraphicsContext::TranslateTransform(float dx, float dy)
{
    if (!m_painter)
        return E_FAIL;
    m_painter->translate(dx, dy);
    return S_OK;
}

HRESULT SDGraphicsContext::ScaleTransform(float sx, float sy)
{
    if (!m_painter)
        return E_FAIL;
    m_painter->scale(sx, sy);
    return S_OK;
}

HRESULT SDGraphicsContext::RotateTransform(float degrees)
{
    if (!m_painter)
        return E_FAIL;
    m_painter->rotate(degrees);
    return S_OK;
}

HRESULT SDGraphicsContext::ResetTransform()
{
    if (!m_painter)
        return E_FAIL;
    // Only the world transform: QPainter::resetTransform would also reset the
    // window and viewport.
    m_painter->setWorldTransform(QTransform(), false);
    return S_OK;
}

HRESULT SDGraphicsContext::SetSmoothingMode(eSDSmoothingMode mode)
{
    m_smoothingMode = uint32_t(mode);
    bool on = false;
    switch (mode) {
    case SDSmoothingModeDefault:
    case SDSmoothingModeHighQuality:
    case SDSmoothingModeAntiAlias:
        on = true;
        break;
    case SDSmoothingModeInvalid:
    case SDSmoothingModeHighSpeed:
    case SDSmoothingModeNone:
        on = false;
        break;
    default:
        return E_INVALIDARG;
    }
    if (!m_painter)
        return E_FAIL;
    m_painter->setRenderHint(QPainter::Antialiasing, on);
    return S_OK;
}

eSDSmoothingMode SDGraphicsContext::GetSmoothingMode() const
{
    return eSDSmoothingMode(int32_t(m_smoothingMode));
}

HRESULT SDGraphicsContext::SetInterpolationMode(eSDInterpolationMode)
{
    return S_OK;
}

eSDTextRenderingHint SDGraphicsContext::GetTextRenderingHint() const
{
    return eSDTextRenderingHint(int32_t(m_textRenderingHint));
}

HRESULT SDGraphicsContext::SetTextRenderingHint(eSDTextRenderingHint hint)
{
    m_textRenderingHint = uint32_t(hint);
    if (m_textRenderingHint > uint32_t(SDTextRenderingHintClearTypeGridFit))
        return E_INVALIDARG;
    bool const on = hint != SDTextRenderingHintSingleBitPerPixelGridFit &&
                    hint != SDTextRenderingHintSingleBitPerPixel;
    if (!m_painter)
        return E_FAIL;
    m_painter->setRenderHint(QPainter::TextAntialiasing, on);
    return S_OK;
}

QPaintDevice* SDGraphicsContext::GetHDC()
{
    return m_painter ? m_painter->device() : nullptr;
}

HRESULT SDGraphicsContext::ReleaseHDC(QPaintDevice*)
{
    return S_OK;
}

HRESULT SDGraphicsContext::GetVisibleClipBounds(RectF* out) const
{
    if (!out)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    QRegion clip = m_painter->clipRegion();
    if (clip.isEmpty()) {
        // The viewport is in device pixels: set it as the clip untransformed.
        QTransform const saved = m_painter->worldTransform();
        m_painter->setWorldTransform(QTransform(), false);
        m_painter->setClipping(true);
        m_painter->setClipRect(m_painter->viewport(), Qt::ReplaceClip);
        m_painter->setWorldTransform(saved, false);
        clip = m_painter->clipRegion();
    }
    QRect const bounds = clip.boundingRect();
    *out = RectF(float(bounds.x()), float(bounds.y()), float(bounds.width()),
                 float(bounds.height()));
    return S_OK;
}

HRESULT SDGraphicsContext::SetClip(RectF const& rect)
{
    if (!m_painter)
        return E_FAIL;
    m_painter->setClipping(true);
    m_painter->setClipRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height), Qt::ReplaceClip);
    return S_OK;
}

HRESULT SDGraphicsContext::SetClip(RectF const& rect, SDCombineMode)
{
    return SetClip(rect);
}

HRESULT SDGraphicsContext::SetClip(boost::shared_ptr<SDGraphicsPath> const& path)
{
    if (!path)
        return E_INVALIDARG;
    if (!m_painter)
        return E_FAIL;
    m_painter->setClipPath(*path->GetRawPath(), Qt::ReplaceClip);
    return S_OK;
}

HRESULT SDGraphicsContext::SetClip(SDGraphicsPath const&, SDCombineMode)
{
    return E_NOTIMPL;
}

HRESULT SDGraphicsContext::IntersectClip(RectF const& rect)
{
    if (!m_painter)
        return E_FAIL;
    // Qt replaces the clip when there is none to intersect with.
    m_painter->setClipRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height), Qt::IntersectClip);
    m_painter->setClipping(true);
    return m_painter->clipBoundingRect().isEmpty() ? S_FALSE : S_OK;
}

HRESULT SDGraphicsContext::ResetClip()
{
    if (!m_painter)
        return E_FAIL;
    // Switching clipping off alone would leave the old clip readable through
    // clipRegion(), and the visible bounds would report a clip not in force.
    m_painter->setClipRect(QRectF(), Qt::NoClip);
    m_painter->setClipping(false);
    return S_OK;
}

HRESULT SDGraphicsContext::DrawHighlighterForSinglePoint(SDPen const*, RectF)
{
    return S_OK;
}

HRESULT SDGraphicsContext::SaveContext()
{
    if (!m_painter)
        return E_FAIL;
    m_painter->save();
    return S_OK;
}

HRESULT SDGraphicsContext::RestoreContext()
{
    if (!m_painter)
        return E_FAIL;
    m_painter->restore();
    return S_OK;
}

bool SDGraphicsContext::NeedHandleFlip() const
{
    return false;
}

HRESULT SDGraphicsContext::ConfigureForBestQualityDrawing(int)
{
    HRESULT const hr = SetSmoothingMode(SDSmoothingModeAntiAlias);
    HRESULT const hr2 = SetTextRenderingHint(SDTextRenderingHintAntiAlias);
    return FAILED(hr) ? hr : hr2;
}

HRESULT SDGraphicsContext::ConfigureForDefaultQualityDrawing()
{
    HRESULT const hr = SetSmoothingMode(SDSmoothingModeDefault);
    HRESULT const hr2 = SetTextRenderingHint(SDTextRenderingHintSystemDefault);
    return FAILED(hr) ? hr : hr2;
}

bool SDGraphicsContext::IsMirrorDC() const
{
    return false;
}

namespace {
IGPURenderContext* g_gpuRenderContext = nullptr;
}

IGPURenderContext* SDGraphicsContext::GetGPURenderContext()
{
    return g_gpuRenderContext;
}

IGPURenderContext* SDGraphicsContext::GetSharedGPURenderContext()
{
    return g_gpuRenderContext;
}

void SDGraphicsContext::SetGPURenderContextForTesting(IGPURenderContext* context)
{
    g_gpuRenderContext = context;
}
