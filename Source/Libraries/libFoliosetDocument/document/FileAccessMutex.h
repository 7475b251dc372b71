// The process-wide lock around the accesses to lesson containers, so that
// a save and an open never work on container files at the same time. Not
// recursive: nothing that runs under it may take it again.
#pragma once

#include <mutex>

extern std::mutex fileAccess_mutex;
