// Runs independent pieces of work on a few threads at once, this thread
// among them, for work that is long enough to be worth a thread.
#pragma once

#include <cstddef>
#include <functional>

// Calls work(i) once for every i below count, on at most mostThreads
// threads (fewer on a machine with fewer cores, and this thread alone when
// no other can be started), and returns when every call has returned. The
// calls may come in any order; work must not throw.
void ParallelFor(size_t count, unsigned mostThreads, const std::function<void(size_t)>& work);

// The number of processors, as std::thread::hardware_concurrency() gives it
// (0 when unknown), asked of the system once: it reads a file each time.
unsigned ProcessorCount();
