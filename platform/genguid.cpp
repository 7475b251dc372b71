#include "genguid.h"

#include <sys/random.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <cstddef>
#include <cstring>

namespace {

// Random bytes come from the kernel a block at a time: a call per
// identifier showed when large lessons open (every object gets one). A
// block belongs to the process that drew it, so a forked child draws its own.
struct RandomBlock
{
    unsigned char bytes[4096];
    size_t used = sizeof bytes;
    pid_t owner = 0;
};

thread_local RandomBlock t_block;

bool Refill(RandomBlock& block)
{
    size_t filled = 0;
    while (filled < sizeof block.bytes) {
        const ssize_t got = getrandom(block.bytes + filled, sizeof block.bytes - filled, 0);
        if (got <= 0)
            return false;
        filled += static_cast<size_t>(got);
    }
    block.used = 0;
    return true;
}

// A random (version 4) UUID, as uuid_generate makes one.
void RandomUuid(uuid_t uuid)
{
    RandomBlock& block = t_block;
    const pid_t self = getpid();
    if (block.owner != self || block.used + sizeof(uuid_t) > sizeof block.bytes) {
        block.owner = self;
        if (!Refill(block)) {
            block.used = sizeof block.bytes;
            uuid_generate(uuid);
            return;
        }
    }
    std::memcpy(uuid, block.bytes + block.used, sizeof(uuid_t));
    // Spent bytes are not left behind for anything that reads this memory.
    std::memset(block.bytes + block.used, 0, sizeof(uuid_t));
    block.used += sizeof(uuid_t);
    uuid[6] = static_cast<unsigned char>((uuid[6] & 0x0F) | 0x40);
    uuid[8] = static_cast<unsigned char>((uuid[8] & 0x3F) | 0x80);
}

} // namespace

CAtlString GenUUID::NewId(const CAtlString& prefix)
{
    uuid_t uuid;
    RandomUuid(uuid);

    // 25 groups of 5 bits, most significant bit of the first byte first.
    const int kGroups = 25;
    wchar_t text[kGroups + 1];
    for (int g = 0; g < kGroups; ++g) {
        int value = 0;
        for (int b = 0; b < 5; ++b) {
            int bit = g * 5 + b;
            int set = (uuid[bit / 8] >> (7 - bit % 8)) & 1;
            value = (value << 1) | set;
        }
        text[g] = value < 10 ? wchar_t(L'0' + value) : wchar_t(L'A' + value - 10);
    }
    text[kGroups] = L'\0';

    CAtlString id(prefix);
    id += text;
    return id;
}
