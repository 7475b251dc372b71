// The value-returning event of the delegate family: listeners take no
// argument and return a T; firing answers the value of the last listener
// called. Ids index every connection ever made and are never reused.
#pragma once

#include "Delegate.h"

#include <boost/function.hpp>
#include <boost/optional.hpp>

template <class T>
class IRDelegate0
{
public:
    typedef boost::function0<T> Listener;

    virtual T operator()() = 0;
    virtual ~IRDelegate0() {}
    virtual void operator-=(int id) = 0;
    virtual void removeEventListener(int id) = 0;
    virtual int getLastConnection() = 0;
    virtual void block(int id) = 0;
    virtual void unblock(int id) = 0;
    virtual void blockAll() = 0;
    virtual void unblockAll() = 0;
    virtual void operator+=(const Listener& listener) = 0;
    virtual int addEventListener(const Listener& listener, ListenerPriority::PriorityValue priority) = 0;
};

// Built on the family's own event: each listener writes its value into the
// answer, so the last one called (by priority, then order of adding) wins,
// and ids, blocking and removal are the event's.
template <class T>
class CRDelegate0 : public IRDelegate0<T>
{
public:
    typedef typename IRDelegate0<T>::Listener Listener;

    CRDelegate0() {}
    CRDelegate0(const CRDelegate0&) = delete;
    CRDelegate0& operator=(const CRDelegate0&) = delete;

    // Without a connected, unblocked listener there is no value to answer: a
    // default T then, never an exception into the caller.
    T operator()() override
    {
        boost::optional<T> answer;
        m_event(answer);
        return answer ? *answer : T();
    }

    void operator-=(int id) override { this->removeEventListener(id); }
    void removeEventListener(int id) override { m_event.removeEventListener(id); }
    int getLastConnection() override { return m_event.getLastConnection(); }
    bool validateID(int id) const { return m_event.validateID(id); }
    void block(int id) override { m_event.block(id); }
    void unblock(int id) override { m_event.unblock(id); }
    void blockAll() override { m_event.blockAll(); }
    void unblockAll() override { m_event.unblockAll(); }

    void operator+=(const Listener& listener) override
    {
        this->addEventListener(listener, ListenerPriority::Normal);
    }

    int addEventListener(const Listener& listener, ListenerPriority::PriorityValue priority) override
    {
        return m_event.addEventListener([listener](boost::optional<T>& answer) { answer = listener(); }, priority);
    }

private:
    CDelegate<boost::optional<T>&> m_event;
};
