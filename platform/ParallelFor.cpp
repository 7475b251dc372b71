/*
 * Hands out indices from one atomic counter, so a thread with short calls simply takes more of
 * them.
 */
#include "ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

unsigned ProcessorCount()
{
    static const unsigned count = std::thread::hardware_concurrency();
    return count;
}

void ParallelFor(size_t count, unsigned mostThreads, const std::function<void(size_t)>& work)
{
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
    const unsigned cores = std::max(1u, ProcessorCount());
    const size_t threads = std::min<size_t>({count, std::max(1u, mostThreads), cores});
    std::vector<std::thread> helpers;
    // Starts at 1 for the calling thread: 4 threads mean 3 helpers.
    for (size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break;
        }
    }
    run();
    // The helpers use this call's locals by reference and must end before it returns.
    for (std::thread& helper : helpers)
        helper.join();
}
