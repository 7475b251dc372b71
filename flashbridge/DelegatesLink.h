// What a domain component shares with every other: a pointer to the
// delegates its event manager owns, and one-line forwarding of raises and
// listener operations to the delegate of a message. Without delegates (a
// component made by anyone but its manager) a raise does nothing and an add
// returns -1.
#pragma once

template <class Delegates>
class CDelegatesLink {
public:
    // Set by the owner before the component is registered.
    void SetDelegates(Delegates* delegates) { m_delegates = delegates; }

protected:
    template <class Delegate, class... Args>
    void Raise(Delegate Delegates::*message, Args&&... args)
    {
        if (m_delegates)
            (m_delegates->*message)(args...);
    }
    template <class Delegate, class Listener>
    int Add(Delegate Delegates::*message, const Listener& listener)
    {
        return m_delegates ? (m_delegates->*message).addEventListener(listener) : -1;
    }
    template <class Delegate>
    void Remove(Delegate Delegates::*message, int id)
    {
        if (m_delegates)
            (m_delegates->*message).removeEventListener(id);
    }
    template <class Delegate>
    void Block(Delegate Delegates::*message, int id)
    {
        if (m_delegates)
            (m_delegates->*message).block(id);
    }
    template <class Delegate>
    void Unblock(Delegate Delegates::*message, int id)
    {
        if (m_delegates)
            (m_delegates->*message).unblock(id);
    }

    Delegates* m_delegates = nullptr;
};
