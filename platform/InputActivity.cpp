#include "InputActivity.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace {

// Input with no other event for this long is no longer a held press.
const qint64 kLongestHoldMs = 10000;

} // namespace

InputActivity::InputActivity()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

InputActivity& InputActivity::instance()
{
    static InputActivity* activity = new InputActivity();
    return *activity;
}

qint64 InputActivity::waitMs(qint64 quietMs) const
{
    if (!m_sinceInput.isValid())
        return 0;
    // A held button waits a whole quiet time: its release comes first. A
    // release that never came (lost to a grab elsewhere) holds nothing for
    // long.
    const qint64 since = m_sinceInput.elapsed();
    if (m_held && since < kLongestHoldMs)
        return quietMs;
    return std::max<qint64>(0, quietMs - since);
}

bool InputActivity::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
        // A press reaches the filter once per widget it passes through:
        // only whether one is held counts.
        m_held = true;
        m_sinceInput.start();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TabletRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        m_held = false;
        m_sinceInput.start();
        break;
    case QEvent::MouseMove:
    case QEvent::TabletMove:
    case QEvent::TouchUpdate:
    case QEvent::KeyPress:
        m_sinceInput.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
