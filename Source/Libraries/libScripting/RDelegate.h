// The value-returning event of the delegate family: listeners take no
// argument and return a T; firing answers the value of the last listener
// called. Ids index every connection ever made and are never reused.
#pragma once

#include "Delegate.h"

#include <boost/function.hpp>
#include <boost/signals2/optional_last_value.hpp>
#include <boost/signals2/shared_connection_block.hpp>
#include <boost/signals2/signal.hpp>

#include <vector>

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

template <class T>
class CRDelegate0 : public IRDelegate0<T>
{
public:
    typedef typename IRDelegate0<T>::Listener Listener;

    CRDelegate0() {}
    CRDelegate0(const CRDelegate0&) = delete;
    CRDelegate0& operator=(const CRDelegate0&) = delete;

    ~CRDelegate0() override
    {
        for (Entry& entry : m_connections) {
            if (entry.connection.connected())
                entry.connection.disconnect();
        }
    }

    // Without a connected, unblocked listener there is no value to answer: a
    // default T then, never an exception into the caller.
    T operator()() override
    {
        const boost::optional<T> value = m_signal();
        return value ? *value : T();
    }

    void operator-=(int id) override { this->removeEventListener(id); }

    void removeEventListener(int id) override
    {
        if (validateID(id) && m_connections[static_cast<size_t>(id)].connection.connected())
            m_connections[static_cast<size_t>(id)].connection.disconnect();
    }

    int getLastConnection() override { return static_cast<int>(m_connections.size()) - 1; }

    bool validateID(int id) const { return id >= 0 && static_cast<size_t>(id) < m_connections.size(); }

    void block(int id) override
    {
        if (validateID(id))
            SetBlocked(m_connections[static_cast<size_t>(id)], true);
    }
    void unblock(int id) override
    {
        if (validateID(id))
            SetBlocked(m_connections[static_cast<size_t>(id)], false);
    }
    void blockAll() override
    {
        for (Entry& entry : m_connections)
            SetBlocked(entry, true);
    }
    void unblockAll() override
    {
        for (Entry& entry : m_connections)
            SetBlocked(entry, false);
    }

    void operator+=(const Listener& listener) override
    {
        this->addEventListener(listener, ListenerPriority::Normal);
    }

    int addEventListener(const Listener& listener, ListenerPriority::PriorityValue priority) override
    {
        Entry entry;
        entry.connection = m_signal.connect(static_cast<int>(priority), listener, boost::signals2::at_back);
        entry.blocker = boost::signals2::shared_connection_block(entry.connection, false);
        m_connections.push_back(entry);
        return static_cast<int>(m_connections.size()) - 1;
    }

private:
    struct Entry {
        boost::signals2::connection connection;
        boost::signals2::shared_connection_block blocker;
    };

    static void SetBlocked(Entry& entry, bool blocked)
    {
        if (!entry.connection.connected())
            return;
        if (blocked && !entry.blocker.blocking())
            entry.blocker.block();
        else if (!blocked && entry.blocker.blocking())
            entry.blocker.unblock();
    }

    std::vector<Entry> m_connections;
    boost::signals2::signal<T(), boost::signals2::optional_last_value<T>, int, std::less<int>> m_signal;
};
