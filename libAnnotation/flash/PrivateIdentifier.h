// The identifiers the host hands the plug-in for property and method names
// and for integers. They are interned, so equal names give the same
// identifier and identifiers compare by identity, and they live until the
// process ends.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "NPAPITypes.h"

struct PrivateIdentifier {
    union {
        // A private zero-terminated copy of the UTF-8 name.
        char* name;
        int32_t number;
    } value;
    bool isString;
};

// The identifiers by name and by integer (but -1 and 0, which have slots of
// their own), made on first use and never emptied. GUI thread only.
std::map<std::string, PrivateIdentifier*>& getStringIdentifierMap();
std::map<int32_t, PrivateIdentifier*>& getIntIdentifierMap();

// Null for a null name, and when no memory is left.
NPIdentifier NPN_GetStringIdentifier(const NPUTF8* name);
void NPN_GetStringIdentifiers(const NPUTF8** names, int32_t nameCount, NPIdentifier* identifiers);
NPIdentifier NPN_GetIntIdentifier(int32_t intid);
bool NPN_IdentifierIsString(NPIdentifier identifier);
// A new copy of the name from the plug-in's heap; null for integers.
NPUTF8* NPN_UTF8FromIdentifier(NPIdentifier identifier);
// The integer; 0 for names.
int32_t NPN_IntFromIdentifier(NPIdentifier identifier);

// The name of a string identifier, null for others.
const char* IdentifierName(NPIdentifier identifier);
