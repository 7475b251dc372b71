// A repeating timer that object kinds own for delayed and repeated actions;
// its callback runs from the Qt event loop of the GUI thread.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <QObject>
#include <QTimerEvent>

// The Qt object that receives the timer events and calls back its owner.
template <class Owner>
class AnnotationTimer : public QObject
{
public:
    explicit AnnotationTimer(Owner* owner) : m_owner(owner) {}

protected:
    void timerEvent(QTimerEvent*) override { m_owner->OnTimer(); }

private:
    Owner* m_owner;
};

class CAnnotationEventTimer
{
public:
    CAnnotationEventTimer(const boost::function<void()>& callback, int intervalMs);
    CAnnotationEventTimer(const CAnnotationEventTimer&) = delete;
    CAnnotationEventTimer& operator=(const CAnnotationEventTimer&) = delete;
    ~CAnnotationEventTimer();

    // Starts the count again; returns the Qt timer id.
    int Resume();
    // Stops a running timer; nothing when none runs.
    void Cancel();
    void OnTimer();

    bool IsRunning() const { return m_timerId != 0; }

private:
    boost::function<void()> m_callback;
    int m_interval;
    int m_timerId;
    boost::shared_ptr<AnnotationTimer<CAnnotationEventTimer>> m_timer;
};
