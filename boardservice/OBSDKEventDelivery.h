// How the event handlers of a core hand an event to the handlers of a kind.
#pragma once

#include <vector>

// The version-2 handler of a kind, when set, then every version-3 handler
// of the list in order.
template <class First, class Rest, class Call> void ToAll(First* first, const std::vector<Rest*>& rest, Call call)
{
    if (first)
        call(first);
    for (Rest* handler : rest)
        call(handler);
}
