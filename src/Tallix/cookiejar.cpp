#include "cookiejar.h"

namespace Tallix {

void CookieJar::Clear()
{
    entries_.clear();
}

} // namespace Tallix
