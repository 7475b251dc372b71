// Tallix::CookieJar: the cookies a server handed out, each tied to the
// address of the peer that received it and optionally expiring.
#pragma once

#include "address.h"
#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

#include <mutex>
#include <vector>

namespace Tallix {

class CookieJar
{
public:
    struct Entry {
        StringBuffer name;
        StringBuffer value;
        boost::shared_ptr<Tallix::Address> address;
        // Seconds since 1970; 0 for none.
        int expiry = 0;
    };

    // Replaces the entries of that name and value by one without expiry.
    void Add(const unsigned short* name, const unsigned short* value, const boost::shared_ptr<Tallix::Address>& address);
    bool Contains(const unsigned short* name, const unsigned short* value) const;
    // True when the first entry of that name and value was handed to
    // `address`; its expiry is then cleared.
    bool Validate(const unsigned short* name, const unsigned short* value, const Tallix::Address& address);
    // A count of 0 or less removes the matching entries; otherwise they
    // expire that many seconds from now.
    void SetExpiry(const unsigned short* name, const unsigned short* value, int seconds);
    void SetExpiry(const unsigned short* name, int seconds);
    // Removes every entry whose expiry has passed.
    void CheckExpiry();
    // Whether any entry has an expiry, which only a later check removes.
    bool HasExpiring() const;
    // Removes every entry.
    void Clear();

private:
    void Expire(const unsigned short* name, const unsigned short* value, int seconds);

    // The daemon purges the jar while a stop on another thread may clear
    // it: one lock of its own serves both.
    mutable std::mutex lock_;
    std::vector<boost::shared_ptr<Entry>> entries_;
};

} // namespace Tallix
