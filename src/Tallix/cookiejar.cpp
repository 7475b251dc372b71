#include "cookiejar.h"

#include <algorithm>
#include <ctime>

namespace Tallix {

void CookieJar::CheckExpiry()
{
    const int now = static_cast<int>(std::time(nullptr));
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [now](const boost::shared_ptr<Entry>& entry) {
                                      return entry->expiry > 0 && entry->expiry < now;
                                  }),
                   entries_.end());
}

void CookieJar::Clear()
{
    entries_.clear();
}

} // namespace Tallix
