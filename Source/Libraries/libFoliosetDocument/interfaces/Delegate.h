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

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include <boost/function.hpp>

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

    // The id is the listener's index; -1 when it could not be recorded, in
    // which case the listener is not connected either, so no listener is
    // ever called that cannot be removed.
    int addEventListener(const Listener& listener, ListenerPriority::PriorityValue priority) override;

    // Without a priority: called in the order added, after nothing else.
    int addEventListener(const Listener& listener);

private:
    struct Slot {
        Slot(int order, const Listener& function) : priority(order), listener(function) {}
        const int priority;
        const Listener listener;
        std::atomic<bool> connected{true};
        std::atomic<bool> blocked{false};
    };
    typedef std::vector<std::shared_ptr<Slot>> Order;

    // The calling order to change: a firing still walking the present one
    // keeps it as it was, and this event takes a copy.
    Order& ChangeableOrder();
    std::shared_ptr<Slot> SlotOf(int id) const;
    void SetBlocked(int id, bool blocked);
    // Present listeners only: one added later is not blocked.
    void SetAllBlocked(bool blocked);

    // A document has a hundred events and makes and drops a few hundred
    // listeners: a plain list under one lock costs a fraction of a general
    // signal's allocations per listener.
    mutable std::mutex m_mutex;
    // Every listener ever added, by id; a removed one is released with its
    // last firing.
    std::vector<std::weak_ptr<Slot>> m_connections;
    // The connected listeners in calling order, shared with running firings.
    std::shared_ptr<Order> m_order;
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
    std::lock_guard<std::mutex> lock(m_mutex);
    // A firing still under way (a listener that ends the event's owner)
    // calls nobody after this.
    if (m_order) {
        for (const std::shared_ptr<Slot>& slot : *m_order)
            slot->connected = false;
    }
}

template <class... Args>
void CDelegate<Args...>::operator()(Args... args)
{
    std::shared_ptr<const Order> order;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        order = m_order;
    }
    if (!order)
        return;
    for (const std::shared_ptr<Slot>& slot : *order) {
        if (slot->connected && !slot->blocked)
            slot->listener(args...);
    }
}

template <class... Args>
void CDelegate<Args...>::operator-=(int id)
{
    this->removeEventListener(id);
}

template <class... Args>
typename CDelegate<Args...>::Order& CDelegate<Args...>::ChangeableOrder()
{
    // Only this event and its firings hold the order, and firings take it
    // under the lock held here: alone, it is changed in place.
    if (!m_order)
        m_order = std::make_shared<Order>();
    else if (m_order.use_count() > 1)
        m_order = std::make_shared<Order>(*m_order);
    return *m_order;
}

template <class... Args>
std::shared_ptr<typename CDelegate<Args...>::Slot> CDelegate<Args...>::SlotOf(int id) const
{
    if (id < 0 || static_cast<size_t>(id) >= m_connections.size())
        return std::shared_ptr<Slot>();
    return m_connections[static_cast<size_t>(id)].lock();
}

template <class... Args>
void CDelegate<Args...>::removeEventListener(int id)
{
    std::shared_ptr<Slot> released;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::shared_ptr<Slot> slot = SlotOf(id);
    if (!slot || !slot->connected)
        return;
    slot->connected = false;
    Order& order = ChangeableOrder();
    order.erase(std::remove(order.begin(), order.end(), slot), order.end());
    // The listener goes after the lock: its captures may end other events.
    released = std::move(slot);
}

template <class... Args>
int CDelegate<Args...>::getLastConnection()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_connections.size()) - 1;
}

template <class... Args>
bool CDelegate<Args...>::validateID(int id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return id >= 0 && static_cast<size_t>(id) < m_connections.size();
}

template <class... Args>
void CDelegate<Args...>::SetBlocked(int id, bool blocked)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::shared_ptr<Slot> slot = SlotOf(id))
        slot->blocked = blocked;
}

template <class... Args>
void CDelegate<Args...>::SetAllBlocked(bool blocked)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_order) {
        for (const std::shared_ptr<Slot>& slot : *m_order)
            slot->blocked = blocked;
    }
}

template <class... Args>
void CDelegate<Args...>::block(int id)
{
    SetBlocked(id, true);
}

template <class... Args>
void CDelegate<Args...>::unblock(int id)
{
    SetBlocked(id, false);
}

template <class... Args>
void CDelegate<Args...>::blockAll()
{
    SetAllBlocked(true);
}

template <class... Args>
void CDelegate<Args...>::unblockAll()
{
    SetAllBlocked(false);
}

template <class... Args>
void CDelegate<Args...>::operator+=(const Listener& listener)
{
    this->addEventListener(listener, ListenerPriority::Normal);
}

template <class... Args>
int CDelegate<Args...>::addEventListener(const Listener& listener, ListenerPriority::PriorityValue priority)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    try {
        std::shared_ptr<Slot> slot = std::make_shared<Slot>(static_cast<int>(priority), listener);
        m_connections.reserve(m_connections.size() + 1);
        Order& order = ChangeableOrder();
        // After every listener of a smaller or the same priority.
        const auto place = std::upper_bound(
            order.begin(), order.end(), slot->priority,
            [](int value, const std::shared_ptr<Slot>& other) { return value < other->priority; });
        order.insert(place, slot);
        m_connections.push_back(slot);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return static_cast<int>(m_connections.size()) - 1;
}

template <class... Args>
int CDelegate<Args...>::addEventListener(const Listener& listener)
{
    return addEventListener(listener, ListenerPriority::Normal);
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
