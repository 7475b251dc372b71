#include "ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Every index runs exactly once, for no work, less work than threads and
// more, with any number of threads asked for.
TEST(ParallelFor, EveryIndexRunsOnce)
{
    struct Case {
        size_t count;
        unsigned threads;
    } const cases[] = {{0, 4}, {1, 4}, {3, 8}, {1000, 4}, {1000, 1}, {57, 0}};
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> runs(c.count);
        for (std::atomic<int>& run : runs)
            run = 0;
        ParallelFor(c.count, c.threads, [&](size_t i) { ++runs[i]; });
        for (size_t i = 0; i < c.count; ++i)
            EXPECT_EQ(1, runs[i].load()) << c.count << " " << c.threads << " " << i;
    }
}

} // namespace
