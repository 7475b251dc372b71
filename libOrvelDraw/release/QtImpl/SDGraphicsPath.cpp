/*
 * Builds an outline in one owned QPainterPath that lives as long as the object. The Add operations
 * mostly begin a figure of their own, while the Append operations carry on from the path's current
 * point, so for those the order of calls shapes the outline. Angles are negated on the way to Qt,
 * which counts them counter-clockwise. Only null arrays and negative counts are refused, before
 * the path is touched.
 */
#include "SDGraphicsPath.h"

#include <QPolygonF>
#include <QtGlobal>

namespace {

// The source name the fill-mode warning has always carried, so that logs
// read the same as before.
char const kSourceName[] = "libOrvelDraw/release/QtImpl/SDGraphicsPath";
// Fixed text for the log prefix; it does not follow the position of SetFillMode in this file.
int const kSourceLine = 158;

QRectF toQRectF(float x, float y, float width, float height)
{
    return QRectF(x, y, width, height);
}

} // namespace

// A new Qt path fills odd-even already; setting the rule here would also
// plant a lone move at the origin.
SDGraphicsPath::SDGraphicsPath() : m_path(new QPainterPath) {}

// The caller keeps its own path, and later changes to one do not show in the other.
SDGraphicsPath::SDGraphicsPath(QPainterPath* path)
    : m_path(path ? new QPainterPath(*path) : new QPainterPath)
{
}

SDGraphicsPath::~SDGraphicsPath() = default;

// The pointer stays owned by this object and must not be deleted or used after it is gone.
QPainterPath* SDGraphicsPath::GetRawPath() const
{
    return m_path.get();
}

HRESULT SDGraphicsPath::AddPolygon(PointF const* points, int count)
{
    if (count < 0 || !points)
        return E_INVALIDARG;
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPointF(points[i].X, points[i].Y);
    // Qt adds the points as an open figure: the last one is not joined back to the first unless it
    // repeats it.
    m_path->addPolygon(polygon);
    return S_OK;
}

HRESULT SDGraphicsPath::AddRectangle(RectF const& rect)
{
    m_path->addRect(toQRectF(rect.X, rect.Y, rect.Width, rect.Height));
    return S_OK;
}

HRESULT SDGraphicsPath::AddEllipse(float x, float y, float width, float height)
{
    m_path->addEllipse(toQRectF(x, y, width, height));
    return S_OK;
}

HRESULT SDGraphicsPath::AddArc(float x, float y, float width, float height, float start,
                               float sweep)
{
    QRectF const rect = toQRectF(x, y, width, height);
    // Without this move an arc that opens the path would be joined to the origin by a line. On a
    // path with content, arcTo draws a line from the current point to the arc's start. With start
    // 0 and sweep 90, Qt receives 0 and -90 and runs from three o'clock down to six o'clock.
    if (m_path->isEmpty())
        m_path->arcMoveTo(rect, -start);
    m_path->arcTo(rect, -start, -sweep);
    return S_OK;
}

HRESULT SDGraphicsPath::AddLine(float x1, float y1, float x2, float y2)
{
    m_path->moveTo(x1, y1);
    m_path->lineTo(x2, y2);
    return S_OK;
}

HRESULT SDGraphicsPath::AddLine(int x1, int y1, int x2, int y2)
{
    return AddLine(float(x1), float(y1), float(x2), float(y2));
}

HRESULT SDGraphicsPath::AddLines(PointF const* points, int count)
{
    if (count < 0 || !points)
        return E_INVALIDARG;
    // The first point is read below, so an empty array has to leave here.
    if (count == 0)
        return S_OK;
    m_path->moveTo(points[0].X, points[0].Y);
    for (int i = 1; i < count; ++i)
        m_path->lineTo(points[i].X, points[i].Y);
    return S_OK;
}

HRESULT SDGraphicsPath::SetFillMode(eSDFillMode mode)
{
    if (mode == SDFillModeWinding) {
        m_path->setFillRule(Qt::WindingFill);
        return S_OK;
    }
    // An unknown mode is only logged; it then falls through to odd-even filling and still
    // succeeds.
    if (mode != SDFillModeAlternate)
        qWarning("[%s:%d] SDGraphicsPath::SetFillMode: invalid fillMode=%d, will choose %d "
                 "instead",
                 kSourceName, kSourceLine, int(mode), int(SDFillModeAlternate));
    m_path->setFillRule(Qt::OddEvenFill);
    return S_OK;
}

RectF SDGraphicsPath::GetBounds()
{
    QRectF const bounds = m_path->boundingRect();
    return RectF(float(bounds.x()), float(bounds.y()), float(bounds.width()),
                 float(bounds.height()));
}

// Joins the current point to the first end as well, so up to two segments appear. On an empty path
// Qt's current point is (0, 0).
HRESULT SDGraphicsPath::AppendLine(float x1, float y1, float x2, float y2)
{
    m_path->lineTo(x1, y1);
    m_path->lineTo(x2, y2);
    return S_OK;
}

HRESULT SDGraphicsPath::AppendArc(float x, float y, float width, float height, float start,
                                  float sweep)
{
    m_path->arcTo(toQRectF(x, y, width, height), -start, -sweep);
    return S_OK;
}

// The fill rule goes back to odd-even too, so a winding mode has to be set again.
HRESULT SDGraphicsPath::Reset()
{
    // Assigned in place so that a pointer from GetRawPath stays valid.
    *m_path = QPainterPath();
    return S_OK;
}
