// Tallix::CookieJar: the cookies a server handed out, each tied to the
// address of the peer that received it and optionally expiring.
#pragma once

#include "address.h"
#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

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

    // Removes every entry whose expiry has passed.
    void CheckExpiry();
    // Removes every entry.
    void Clear();

private:
    std::vector<boost::shared_ptr<Entry>> entries_;
};

} // namespace Tallix
