/*
 * Gives the time from a replaceable source, or from std::time while none is set; the source is
 * copied out before the call, so it may itself call Set.
 */
#include "secondsclock.h"

#include "replaceable.h"

#include <ctime>

namespace Tallix {

namespace {

Replaceable<SecondsClock::Source>& CurrentSource()
{
    // The object is never deleted, so code that asks for the time while the process is shutting
    // down still finds a live lock and function.
    static Replaceable<SecondsClock::Source>* source = new Replaceable<SecondsClock::Source>;
    return *source;
}

} // namespace

std::int64_t SecondsClock::Now()
{
    const Source source = CurrentSource().Get();
    return source ? source() : static_cast<std::int64_t>(std::time(nullptr));
}

SecondsClock::Source SecondsClock::Set(Source source)
{
    return CurrentSource().Set(std::move(source));
}

} // namespace Tallix
