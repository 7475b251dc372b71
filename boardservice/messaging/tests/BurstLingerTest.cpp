/*
 * Feeds CBurstLinger made-up moments through Woken and Emptied and checks what the last Emptied
 * answers: a time until which to stay awake, or NO_LINGER. No clock is read, so the edges of the
 * linger time are tested to the nanosecond.
 */
#include "BurstLinger.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const int64_t kLinger = CBurstLinger::DEFAULT_LINGER_NS;

// The queue thread's moments, in nanoseconds: found messages (woken) or
// found its queue empty.
struct Step {
    bool woken;
    int64_t at;
};

struct LingerCase {
    const char* what;
    std::vector<Step> steps;
    // What the last emptying answers.
    int64_t lingerUntil;
    // Cases that leave this out run with the default linger time; only the last one sets it, to 0.
    int64_t lingerTime = kLinger;
};

} // namespace

TEST(BurstLinger, WaitsAwakeOnlyWhileMessagesComeWithinTheLingerTime)
{
    // An arbitrary start. In the second case the queue empties at t + 10 and a message comes 990
    // ns later, within the linger time, so the emptying at t + 1200 answers t + 1200 + kLinger.
    const int64_t t = 1000000000;
    const LingerCase cases[] = {
        {"the first message of all", {{true, t}, {false, t + 10}}, CBurstLinger::NO_LINGER},
        {"a message soon after the queue emptied", {{true, t}, {false, t + 10}, {true, t + 1000}, {false, t + 1200}},
         t + 1200 + kLinger},
        {"a message at the linger time's end", {{true, t}, {false, t}, {true, t + kLinger}, {false, t + kLinger}},
         t + 2 * kLinger},
        {"a message just past it", {{true, t}, {false, t}, {true, t + kLinger + 1}, {false, t + kLinger + 1}},
         CBurstLinger::NO_LINGER},
        {"a message alone after a burst's linger ran out",
         {{true, t}, {false, t}, {true, t + 100}, {false, t + 100}, {true, t + 20000000}, {false, t + 20000100}},
         CBurstLinger::NO_LINGER},
        {"a burst that starts again",
         {{true, t}, {false, t}, {true, t + 20000000}, {false, t + 20000000}, {true, t + 20000300},
          {false, t + 20000400}},
         t + 20000400 + kLinger},
        {"no linger time", {{true, t}, {false, t}, {true, t}, {false, t}}, CBurstLinger::NO_LINGER, 0},
    };
    for (const LingerCase& c : cases) {
        // A new object for each case, since the answer depends on the earlier steps.
        CBurstLinger linger(c.lingerTime);
        int64_t answer = 0;
        for (const Step& step : c.steps) {
            if (step.woken)
                linger.Woken(step.at);
            else
                answer = linger.Emptied(step.at);
        }
        EXPECT_EQ(answer, c.lingerUntil) << c.what;
    }
}
