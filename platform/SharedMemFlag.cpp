/*
 * Shares one int between processes through a System V segment that each call finds by key,
 * attaches and detaches again, so no state is kept between calls.
 */
#include "SharedMemFlag.h"

#include <cerrno>
#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

const size_t kSegmentSize = 32;

key_t segmentKey()
{
    // The key derives from the current directory, so programs share the flag only when run from
    // the same one.
    return ::ftok(".", 80);
}

// Attaches the segment, creating and zeroing it when it is new; the caller
// detaches. Readable and writable by its owner only.
int* attachSegment()
{
    const key_t key = segmentKey();
    if (key == -1)
        return nullptr;
    // Exclusive creation tells a new segment from an existing one, whose value must not be zeroed.
    bool created = true;
    int id = ::shmget(key, kSegmentSize, IPC_CREAT | IPC_EXCL | 0600);
    if (id < 0 && errno == EEXIST) {
        created = false;
        id = ::shmget(key, kSegmentSize, 0);
    }
    if (id < 0)
        return nullptr;
    void* address = ::shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1))
        return nullptr;
    if (created)
        std::memset(address, 0, kSegmentSize);
    return static_cast<int*>(address);
}

} // namespace

BOOL SetSharedMemFlagValue(int value)
{
    int* word = attachSegment();
    if (!word)
        return FALSE;
    *word = value;
    ::shmdt(word);
    return TRUE;
}

int GetSharedMemFlagValue()
{
    // Creates the segment if absent; 0 also stands for failure.
    int* word = attachSegment();
    if (!word)
        return 0;
    const int value = *word;
    ::shmdt(word);
    return value;
}

void DeleteSharedMemFlagMemory()
{
    const key_t key = segmentKey();
    if (key == -1)
        return;
    const int id = ::shmget(key, 0, 0);
    // The segment lasts until its last user detaches.
    if (id >= 0)
        ::shmctl(id, IPC_RMID, nullptr);
}
