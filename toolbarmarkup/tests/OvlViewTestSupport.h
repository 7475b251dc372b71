// Shared helpers of the view tests: a controller that records what reaches
// it, a host-like top view that records repaint requests, views bound to
// models read from XML, a canvas to paint into and probe, and a context that
// records the lines it is asked to draw.
#pragma once

#include "OvlTestSupport.h"

#include "OvlController.h"
#include "OvlEvent.h"
#include "OvlMouseEvent.h"
#include "OvlTrigger.h"
#include "OvlWidgetModel.h"
#include "OvlWidgetView.h"

#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDPen.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ovl_view_test {

using ovl_test::narrow;

struct ReceivedTrigger {
    OvlWidgetView* sender;
    std::string target;
    std::string command;
    TriggerType type;
    boost::shared_ptr<OvlEvent> event;
};

class RecordingController : public OvlController
{
public:
    void OnTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                   const boost::shared_ptr<OvlEvent>& event) override
    {
        received.push_back({sender, narrow(trigger->GetTarget()), narrow(trigger->GetCommand()), trigger->GetType(),
                            event});
        if (onTrigger)
            onTrigger();
    }
    boost::shared_ptr<SDImage> GetImageResource(const CAtlString& name) override
    {
        imageRequests.push_back(narrow(name));
        const auto found = images.find(narrow(name));
        return found == images.end() ? boost::shared_ptr<SDImage>() : found->second;
    }
    // Unchanged unless an alias was given.
    CAtlString GetStringForAlias(const CAtlString& text) override
    {
        const auto found = aliases.find(narrow(text));
        return found == aliases.end() ? text : CAtlString(found->second.c_str());
    }

    std::vector<std::string> commands() const
    {
        std::vector<std::string> result;
        for (const ReceivedTrigger& trigger : received)
            result.push_back(trigger.command);
        return result;
    }

    std::vector<ReceivedTrigger> received;
    std::vector<std::string> imageRequests;
    std::map<std::string, boost::shared_ptr<SDImage>> images;
    std::map<std::string, std::string> aliases;
    std::function<void()> onTrigger;
};

// Stands where the host window will: the top of a chain, without model or
// controller, so triggers that climb to it are dropped; it keeps the
// repaint requests that reach it and has a size of its own.
class TopView : public OvlWidgetView
{
public:
    explicit TopView(float width = 0.0f, float height = 0.0f) : width(width), height(height) {}
    void Invalidate(const RectF& rect) override { invalidated.push_back(rect); }
    float GetWidth() const override { return width; }
    float GetHeight() const override { return height; }

    float width;
    float height;
    std::vector<RectF> invalidated;
};

template <class Model>
boost::shared_ptr<Model> model(const char* xml)
{
    boost::shared_ptr<Model> made = ovl_test::modelFrom<Model>(xml);
    EXPECT_TRUE(made) << xml;
    return made;
}

// A view of the exact class, bound through its own Initialize.
template <class View, class Model>
boost::shared_ptr<View> bind(const boost::shared_ptr<Model>& model, const boost::shared_ptr<OvlController>& controller,
                             OvlWidgetView* parent = nullptr)
{
    boost::shared_ptr<View> view(new View);
    view->Initialize(model, controller, parent);
    return view;
}

inline boost::shared_ptr<OvlMouseEvent> mouse(float x, float y, OVL_MOUSE_BUTTON button = OVL_MOUSE_BUTTON_NONE)
{
    return boost::make_shared<OvlMouseEvent>(x, y, button);
}

// A picture of one colour, as a controller resource or a file would give.
inline boost::shared_ptr<SDImage> solidImage(QColor colour, int width = 8, int height = 8)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return boost::shared_ptr<SDImage>(new SDImage(pixmap));
}

// A transparent picture to paint into; pixels are read once painting ends.
class Canvas
{
public:
    Canvas(int width, int height, QColor background = Qt::transparent)
        : m_image(width, height, QImage::Format_ARGB32)
    {
        m_image.fill(background);
        m_painter.reset(new QPainter(&m_image));
        m_context.reset(new SDGraphicsContext(m_painter));
    }
    const boost::shared_ptr<SDGraphicsContext>& context() const { return m_context; }
    QColor pixel(int x, int y)
    {
        finish();
        return QColor::fromRgba(m_image.pixel(x, y));
    }
    const QImage& image()
    {
        finish();
        return m_image;
    }
    // The summed alpha of every pixel: how much was painted.
    long long coverage()
    {
        finish();
        long long sum = 0;
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x)
                sum += qAlpha(m_image.pixel(x, y));
        return sum;
    }

private:
    void finish()
    {
        m_context.reset();
        if (m_painter && m_painter->isActive())
            m_painter->end();
    }

    QImage m_image;
    boost::shared_ptr<QPainter> m_painter;
    boost::shared_ptr<SDGraphicsContext> m_context;
};

struct DrawnLine {
    uint32_t colour;
    PointF from;
    PointF to;
};

// A context without a painter that keeps the lines it is asked to draw.
class LineRecordingContext : public SDGraphicsContext
{
public:
    using SDGraphicsContext::DrawLine;
    HRESULT DrawLine(SDPen const* pen, PointF const& from, PointF const& to) override
    {
        lines.push_back({pen ? pen->GetColor().GetValue() : 0u, from, to});
        return S_OK;
    }

    std::vector<DrawnLine> lines;
};

inline bool sameColour(QColor actual, uint32_t argb, int tolerance = 2)
{
    const QColor expected = QColor::fromRgba(argb);
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

inline std::string text(const RectF& rect)
{
    return QString("%1,%2 %3x%4").arg(rect.X).arg(rect.Y).arg(rect.Width).arg(rect.Height).toStdString();
}

inline std::string text(const PointF& point)
{
    return QString("%1,%2").arg(point.X).arg(point.Y).toStdString();
}

inline std::string text(const SizeF& size)
{
    return QString("%1x%2").arg(size.Width).arg(size.Height).toStdString();
}

inline std::string describe(QColor colour)
{
    return colour.name(QColor::HexArgb).toStdString();
}

} // namespace ovl_view_test
