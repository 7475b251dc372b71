/*
 * Turns names and integers into identifiers that can be compared by pointer. A request first
 * searches a table; on a miss it allocates an entry, fills it and records it, so the next request
 * for the same key gets the same pointer. Names go into one map, integers into another, and -1 and
 * 0 into two fixed slots. The reading functions take the pointer back and use isString to choose
 * the union member that holds the value. Lack of memory gives a null result.
 */
#include "PrivateIdentifier.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

PrivateIdentifier* NewIdentifier()
{
    PrivateIdentifier* identifier = new (std::nothrow) PrivateIdentifier;
    if (identifier) {
        identifier->value.name = nullptr;
        identifier->isString = false;
    }
    return identifier;
}

PrivateIdentifier* NewIntIdentifier(int32_t number)
{
    PrivateIdentifier* identifier = NewIdentifier();
    if (identifier)
        identifier->value.number = number;
    return identifier;
}

// The identifiers of -1 and 0.
PrivateIdentifier*& SmallIntSlot(int32_t number)
{
    static PrivateIdentifier* slots[2] = {nullptr, nullptr};
    // The index is number + 1: -1 uses slots[0] and 0 uses slots[1]. Other numbers would fall
    // outside the array, so the caller tests for these two first.
    return slots[number + 1];
}

} // namespace

std::map<std::string, PrivateIdentifier*>& getStringIdentifierMap()
{
    // The map is never deleted, so no destructor empties it at exit and identifiers stay valid for
    // code that runs during shutdown.
    static std::map<std::string, PrivateIdentifier*>* map = new std::map<std::string, PrivateIdentifier*>();
    return *map;
}

std::map<int32_t, PrivateIdentifier*>& getIntIdentifierMap()
{
    static std::map<int32_t, PrivateIdentifier*>* map = new std::map<int32_t, PrivateIdentifier*>();
    return *map;
}

NPIdentifier NPN_GetStringIdentifier(const NPUTF8* name)
{
    if (!name)
        return nullptr;
    try {
        std::map<std::string, PrivateIdentifier*>& map = getStringIdentifierMap();
        const std::string key(name);
        auto found = map.find(key);
        if (found != map.end())
            return found->second;
        PrivateIdentifier* identifier = NewIdentifier();
        char* copy = new (std::nothrow) char[key.size() + 1];
        // Deleting null does nothing, so one branch covers the failure of either allocation.
        if (!identifier || !copy) {
            delete identifier;
            delete[] copy;
            return nullptr;
        }
        std::memcpy(copy, key.c_str(), key.size() + 1);
        identifier->value.name = copy;
        identifier->isString = true;
        try {
            map.emplace(key, identifier);
        } catch (const std::bad_alloc&) {
            // The map did not take the identifier, so nothing else would free it or find it again.
            delete[] copy;
            delete identifier;
            return nullptr;
        }
        return identifier;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void NPN_GetStringIdentifiers(const NPUTF8** names, int32_t nameCount, NPIdentifier* identifiers)
{
    if (!names || !identifiers)
        return;
    for (int32_t i = 0; i < nameCount; ++i)
        identifiers[i] = NPN_GetStringIdentifier(names[i]);
}

NPIdentifier NPN_GetIntIdentifier(int32_t intid)
{
    if (intid == -1 || intid == 0) {
        PrivateIdentifier*& slot = SmallIntSlot(intid);
        // A failed allocation leaves the slot null, and the next call tries again.
        if (!slot)
            slot = NewIntIdentifier(intid);
        return slot;
    }
    try {
        std::map<int32_t, PrivateIdentifier*>& map = getIntIdentifierMap();
        auto found = map.find(intid);
        if (found != map.end())
            return found->second;
        PrivateIdentifier* identifier = NewIntIdentifier(intid);
        if (!identifier)
            return nullptr;
        try {
            map.emplace(intid, identifier);
        } catch (const std::bad_alloc&) {
            delete identifier;
            return nullptr;
        }
        return identifier;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool NPN_IdentifierIsString(NPIdentifier identifier)
{
    return identifier && static_cast<PrivateIdentifier*>(identifier)->isString;
}

const char* IdentifierName(NPIdentifier identifier)
{
    return NPN_IdentifierIsString(identifier) ? static_cast<PrivateIdentifier*>(identifier)->value.name : nullptr;
}

NPUTF8* NPN_UTF8FromIdentifier(NPIdentifier identifier)
{
    const char* name = IdentifierName(identifier);
    if (!name)
        return nullptr;
    const size_t size = std::strlen(name) + 1;
    // The plug-in frees it with NPN_MemFree.
    NPUTF8* copy = static_cast<NPUTF8*>(std::malloc(size));
    if (copy)
        std::memcpy(copy, name, size);
    return copy;
}

int32_t NPN_IntFromIdentifier(NPIdentifier identifier)
{
    // The test for names must come before the read: for a name the union holds a pointer, not a
    // number.
    if (!identifier || NPN_IdentifierIsString(identifier))
        return 0;
    return static_cast<PrivateIdentifier*>(identifier)->value.number;
}
