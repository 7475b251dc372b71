#include "cookiejar.h"

#include <algorithm>
#include <ctime>

namespace Tallix {

namespace {

int Now()
{
    return static_cast<int>(std::time(nullptr));
}

} // namespace

void CookieJar::Add(const unsigned short* name, const unsigned short* value,
                    const boost::shared_ptr<Tallix::Address>& address)
{
    std::lock_guard<std::mutex> guard(lock_);
    const StringBuffer n(name), v(value);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const boost::shared_ptr<Entry>& e) { return e->name == n && e->value == v; }),
                   entries_.end());
    boost::shared_ptr<Entry> entry(new Entry);
    entry->name = n;
    entry->value = v;
    entry->address = address;
    entries_.push_back(entry);
}

bool CookieJar::Contains(const unsigned short* name, const unsigned short* value) const
{
    std::lock_guard<std::mutex> guard(lock_);
    const StringBuffer n(name), v(value);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const boost::shared_ptr<Entry>& e) { return e->name == n && e->value == v; });
}

bool CookieJar::Validate(const unsigned short* name, const unsigned short* value, const Tallix::Address& address)
{
    std::lock_guard<std::mutex> guard(lock_);
    const StringBuffer n(name), v(value);
    for (const boost::shared_ptr<Entry>& e : entries_) {
        if (e->name != n || e->value != v)
            continue;
        if (!e->address || !(*e->address == address))
            return false;
        e->expiry = 0;
        return true;
    }
    return false;
}

void CookieJar::SetExpiry(const unsigned short* name, const unsigned short* value, int seconds)
{
    Expire(name, value, seconds);
}

void CookieJar::SetExpiry(const unsigned short* name, int seconds)
{
    Expire(name, nullptr, seconds);
}

// A null value matches every value.
void CookieJar::Expire(const unsigned short* name, const unsigned short* value, int seconds)
{
    std::lock_guard<std::mutex> guard(lock_);
    const StringBuffer n(name), v(value);
    int now = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = **it;
        if (e.name != n || (value && e.value != v)) {
            ++it;
            continue;
        }
        if (seconds <= 0) {
            it = entries_.erase(it);
            continue;
        }
        if (now == 0)
            now = Now();
        e.expiry = now + seconds;
        ++it;
    }
}

bool CookieJar::HasExpiring() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const boost::shared_ptr<Entry>& entry) { return entry->expiry > 0; });
}

void CookieJar::CheckExpiry()
{
    std::lock_guard<std::mutex> guard(lock_);
    int now = 0;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&now](const boost::shared_ptr<Entry>& entry) {
                                      if (entry->expiry <= 0)
                                          return false;
                                      if (now == 0)
                                          now = Now();
                                      return entry->expiry < now;
                                  }),
                   entries_.end());
}

void CookieJar::Clear()
{
    std::lock_guard<std::mutex> guard(lock_);
    entries_.clear();
}

} // namespace Tallix
