// Binary values in the registry-style preference tree, which only the
// capture tool keeps: stored as a byte array at <key with '/'>/<name>.
#pragma once

#include "AtlString.h"

namespace capture
{

// 0 with a new array of size bytes in data (the caller frees it with
// delete[]); 2, leaving size and data alone, when the value does not
// exist, is empty or no settings object can be made. The application id
// is not used.
unsigned long GetPreferenceBinaryData(int scope, CAtlString key, CAtlString name, unsigned long& size,
                                      unsigned char** data, CAtlString application);
// 0 once the size bytes are stored; 2 when no settings object can be made.
// The application id is not used.
unsigned long WritePreferenceBinaryData(int scope, CAtlString key, CAtlString name, unsigned long size,
                                        const unsigned char* data, CAtlString application);

} // namespace capture
