// Tallix::SecondsClock: the wall clock in whole seconds since 1970, as the
// stack's expiring things (polled subscriptions, Digest nonces) read it.
// Tests replace it to step over lifetimes without waiting.
#pragma once

#include <cstdint>
#include <functional>

namespace Tallix {

class SecondsClock
{
public:
    typedef std::function<std::int64_t()> Source;

    static std::int64_t Now();
    // Returns the source it replaces; an empty one puts back the system clock.
    static Source Set(Source source);
};

} // namespace Tallix
