// The typed event of the document notifier: listeners subscribe a function of
// the event's signature with a priority, get back an id, and are blocked,
// unblocked and removed by that id. Firing calls the connected, unblocked
// listeners synchronously, smaller priority values first, and within one
// priority in the order they were added.
//
// Ids index the list of every connection ever made on the event; entries are
// never removed or reused, so an id stays valid (possibly disconnected) for
// the event's whole life. An id that was never handed out (a negative one
// among them) is ignored by remove, block and unblock.
#pragma once

#include <atomic>
#include <new>
#include <vector>

#include <boost/function.hpp>
#include <boost/signals2/last_value.hpp>
#include <boost/signals2/shared_connection_block.hpp>
#include <boost/signals2/signal.hpp>

namespace ListenerPriority {
enum PriorityValue : int {
    // The command enabler subscribes with High so that command states are
    // current before any other listener of the same event runs.
    High = -1073741824,
    Normal = 0
};
}

// The abstract event of one argument list; the slot order is fixed.
template <class... Args>
class IDelegate
{
public:
    typedef boost::function<void(Args...)> Listener;

    virtual void operator()(Args... args) = 0;
    virtual ~IDelegate() {}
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

template <class... Args>
class CDelegate : public IDelegate<Args...>
{
public:
    typedef typename IDelegate<Args...>::Listener Listener;

    CDelegate();
    CDelegate(const CDelegate&) = delete;
    CDelegate& operator=(const CDelegate&) = delete;

    // Listeners still registered are never called after the event is gone.
    ~CDelegate() override;

    void operator()(Args... args) override;
    void operator-=(int id) override;
    void removeEventListener(int id) override;
    int getLastConnection() override;

    // Whether the id was handed out by this event; a removed listener's id
    // still is.
    bool validateID(int id) const;

    void block(int id) override;
    void unblock(int id) override;
    void blockAll() override;
    void unblockAll() override;
    void operator+=(const Listener& listener) override;

    // The id is the listener's index; -1 when its connection could not be
    // recorded, in which case the listener is not left connected either, so
    // no listener is ever called that cannot be removed.
    int addEventListener(const Listener& listener, ListenerPriority::PriorityValue priority) override;

    // Without a priority: called in the order added, after nothing else.
    int addEventListener(const Listener& listener);

private:
    struct Entry {
        boost::signals2::connection connection;
        boost::signals2::shared_connection_block blocker;
    };

    static void SetBlocked(Entry& entry, bool blocked);

    typedef boost::signals2::signal<void(Args...), boost::signals2::last_value<void>, int, std::less<int>> Signal;

    std::vector<Entry> m_connections;
    // Made with the first listener: a document has a hundred events, most
    // of them without one, and a signal takes a few allocations to make.
    std::atomic<Signal*> m_signal{nullptr};
};

// The members are defined apart from the class, and not inline, so that a
// header naming many events can declare their instantiations extern and have
// them compiled once (see FoliosetNotifier.h).
template <class... Args>
CDelegate<Args...>::CDelegate()
{
}

template <class... Args>
CDelegate<Args...>::~CDelegate()
{
    for (Entry& entry : m_connections) {
        if (entry.connection.connected())
            entry.connection.disconnect();
    }
    delete m_signal.load(std::memory_order_acquire);
}

template <class... Args>
void CDelegate<Args...>::operator()(Args... args)
{
    if (Signal* signal = m_signal.load(std::memory_order_acquire))
        (*signal)(args...);
}

template <class... Args>
void CDelegate<Args...>::operator-=(int id)
{
    this->removeEventListener(id);
}

template <class... Args>
void CDelegate<Args...>::removeEventListener(int id)
{
    if (!validateID(id))
        return;
    Entry& entry = m_connections[static_cast<size_t>(id)];
    if (entry.connection.connected())
        entry.connection.disconnect();
}

template <class... Args>
int CDelegate<Args...>::getLastConnection()
{
    return static_cast<int>(m_connections.size()) - 1;
}

template <class... Args>
bool CDelegate<Args...>::validateID(int id) const
{
    return id >= 0 && static_cast<size_t>(id) < m_connections.size();
}

template <class... Args>
void CDelegate<Args...>::block(int id)
{
    if (validateID(id))
        SetBlocked(m_connections[static_cast<size_t>(id)], true);
}

template <class... Args>
void CDelegate<Args...>::unblock(int id)
{
    if (validateID(id))
        SetBlocked(m_connections[static_cast<size_t>(id)], false);
}

template <class... Args>
void CDelegate<Args...>::blockAll()
{
    for (Entry& entry : m_connections)
        SetBlocked(entry, true);
}

template <class... Args>
void CDelegate<Args...>::unblockAll()
{
    for (Entry& entry : m_connections)
        SetBlocked(entry, false);
}

template <class... Args>
void CDelegate<Args...>::operator+=(const Listener& listener)
{
    this->addEventListener(listener, ListenerPriority::Normal);
}

template <class... Args>
int CDelegate<Args...>::addEventListener(const Listener& listener, ListenerPriority::PriorityValue priority)
{
    Signal* signal = m_signal.load(std::memory_order_acquire);
    if (!signal) {
        signal = new (std::nothrow) Signal;
        if (!signal)
            return -1;
        m_signal.store(signal, std::memory_order_release);
    }
    Entry entry;
    entry.connection = signal->connect(static_cast<int>(priority), listener, boost::signals2::at_back);
    // Each entry carries its own block, made released, so blocking one
    // listener (or all present ones) never touches a later listener.
    entry.blocker = boost::signals2::shared_connection_block(entry.connection, false);
    try {
        m_connections.push_back(entry);
    } catch (const std::bad_alloc&) {
        entry.connection.disconnect();
        return -1;
    }
    return static_cast<int>(m_connections.size()) - 1;
}

template <class... Args>
int CDelegate<Args...>::addEventListener(const Listener& listener)
{
    return addEventListener(listener, ListenerPriority::Normal);
}

template <class... Args>
void CDelegate<Args...>::SetBlocked(Entry& entry, bool blocked)
{
    if (!entry.connection.connected())
        return;
    if (blocked && !entry.blocker.blocking())
        entry.blocker.block();
    else if (!blocked && entry.blocker.blocking())
        entry.blocker.unblock();
}

// The names by argument count.
typedef IDelegate<> IDelegate0;
template <class A1>
using IDelegate1 = IDelegate<A1>;
template <class A1, class A2>
using IDelegate2 = IDelegate<A1, A2>;
template <class A1, class A2, class A3>
using IDelegate3 = IDelegate<A1, A2, A3>;
template <class A1, class A2, class A3, class A4>
using IDelegate4 = IDelegate<A1, A2, A3, A4>;
template <class A1, class A2, class A3, class A4, class A5>
using IDelegate5 = IDelegate<A1, A2, A3, A4, A5>;
template <class A1, class A2, class A3, class A4, class A5, class A6>
using IDelegate6 = IDelegate<A1, A2, A3, A4, A5, A6>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7>
using IDelegate7 = IDelegate<A1, A2, A3, A4, A5, A6, A7>;

typedef CDelegate<> CDelegate0;
template <class A1>
using CDelegate1 = CDelegate<A1>;
template <class A1, class A2>
using CDelegate2 = CDelegate<A1, A2>;
template <class A1, class A2, class A3>
using CDelegate3 = CDelegate<A1, A2, A3>;
template <class A1, class A2, class A3, class A4>
using CDelegate4 = CDelegate<A1, A2, A3, A4>;
template <class A1, class A2, class A3, class A4, class A5>
using CDelegate5 = CDelegate<A1, A2, A3, A4, A5>;
template <class A1, class A2, class A3, class A4, class A5, class A6>
using CDelegate6 = CDelegate<A1, A2, A3, A4, A5, A6>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7>
using CDelegate7 = CDelegate<A1, A2, A3, A4, A5, A6, A7>;
