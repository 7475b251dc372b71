#include "genguid.h"

#include <uuid/uuid.h>

CAtlString GenUUID::NewId(const CAtlString& prefix)
{
    uuid_t uuid;
    uuid_generate(uuid);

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
