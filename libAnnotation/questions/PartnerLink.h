// CPartnerLink: the partner of a matching piece or an ordering item. It holds
// no reference, so that two partners can still be freed; instead, when an
// item goes or forgets its partner, every item of ours that points at it
// forgets it too, so no item is left pointing at a freed one.
#pragma once

#include <set>

template <class Interface>
class CPartnerLink
{
public:
    // The link of a partner that is one of ours; null for any other object.
    typedef CPartnerLink* (*Finder)(Interface* partner);

    explicit CPartnerLink(Finder finder) : m_finder(finder) {}
    ~CPartnerLink() { Clear(); }
    CPartnerLink(const CPartnerLink&) = delete;
    CPartnerLink& operator=(const CPartnerLink&) = delete;

    Interface* Get() const { return m_partner; }

    // An empty partner only forgets the old one.
    void Set(Interface* partner)
    {
        Forget();
        m_partner = partner;
        m_partnerLink = partner != nullptr ? m_finder(partner) : nullptr;
        if (m_partnerLink != nullptr)
            m_partnerLink->m_pointingHere.insert(this);
    }

    // Forgets the partner, and makes everyone pointing here forget us.
    void Clear()
    {
        Forget();
        for (CPartnerLink* other : m_pointingHere) {
            other->m_partner = nullptr;
            other->m_partnerLink = nullptr;
        }
        m_pointingHere.clear();
    }

private:
    void Forget()
    {
        if (m_partnerLink != nullptr)
            m_partnerLink->m_pointingHere.erase(this);
        m_partner = nullptr;
        m_partnerLink = nullptr;
    }

    Finder m_finder;
    Interface* m_partner = nullptr;
    CPartnerLink* m_partnerLink = nullptr;
    std::set<CPartnerLink*> m_pointingHere;
};
