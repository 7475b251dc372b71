#include "HeldWindowInput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace {

// A copy of the input the holding keeps; null for any other event.
std::unique_ptr<QEvent> copyOf(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return std::unique_ptr<QEvent>(new QMouseEvent(static_cast<const QMouseEvent&>(event)));
    case QEvent::Wheel:
        return std::unique_ptr<QEvent>(new QWheelEvent(static_cast<const QWheelEvent&>(event)));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return std::unique_ptr<QEvent>(new QKeyEvent(static_cast<const QKeyEvent&>(event)));
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return std::unique_ptr<QEvent>(new QTabletEvent(static_cast<const QTabletEvent&>(event)));
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return std::unique_ptr<QEvent>(new QTouchEvent(static_cast<const QTouchEvent&>(event)));
    default:
        return nullptr;
    }
}

} // namespace

HeldWindowInput::HeldWindowInput(QWidget* window) : m_window(window)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

HeldWindowInput::~HeldWindowInput()
{
    release();
}

void HeldWindowInput::release()
{
    if (!m_holding)
        return;
    m_holding = false;
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    // Taken out first: an event handed over may start work that holds again.
    std::vector<Held> held;
    held.swap(m_held);
    for (Held& entry : held)
        if (entry.receiver)
            QCoreApplication::sendEvent(entry.receiver, entry.event.get());
}

bool HeldWindowInput::belongsToWindow(QObject* receiver) const
{
    if (!m_window || !receiver)
        return false;
    if (receiver->isWidgetType())
        return static_cast<QWidget*>(receiver)->window() == m_window;
    // Input from the window system comes to a window first (the window's
    // own, or that of a widget inside it with a window of its own), which
    // hands it to the widget under the pointer or with the keys.
    QWindow* own = m_window->windowHandle();
    for (QWindow* window = qobject_cast<QWindow*>(receiver); window && own; window = window->parent())
        if (window == own)
            return true;
    return false;
}

bool HeldWindowInput::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_holding || !event || !belongsToWindow(watched))
        return false;
    std::unique_ptr<QEvent> copy = copyOf(*event);
    if (!copy)
        return false;
    m_held.push_back(Held{watched, std::move(copy)});
    return true;
}
