#include "subscription.h"

namespace Tallix {

void Subscription::Collection::Clear()
{
    items_.clear();
}

} // namespace Tallix
