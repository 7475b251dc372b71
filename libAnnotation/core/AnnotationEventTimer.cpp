#include "AnnotationEventTimer.h"

CAnnotationEventTimer::CAnnotationEventTimer(const boost::function<void()>& callback, int intervalMs)
    : m_callback(callback), m_interval(intervalMs), m_timerId(0)
{
}

CAnnotationEventTimer::~CAnnotationEventTimer()
{
    Cancel();
    m_callback.clear();
}

int CAnnotationEventTimer::Resume()
{
    Cancel();
    // Released through the event loop: a callback may cancel its own timer
    // while the timer object is still delivering the event.
    m_timer.reset(new AnnotationTimer<CAnnotationEventTimer>(this), [](QObject* timer) { timer->deleteLater(); });
    m_timerId = m_timer->startTimer(m_interval);
    return m_timerId;
}

void CAnnotationEventTimer::Cancel()
{
    if (!m_timer)
        return;
    if (m_timerId != 0)
        m_timer->killTimer(m_timerId);
    m_timerId = 0;
    m_timer.reset();
}

void CAnnotationEventTimer::OnTimer()
{
    if (m_callback)
        m_callback();
}
