// Start and end of the Flash bridge for the whole process: the main
// program initialises it once at start and shuts it down after its event
// loop has ended.
#pragma once

#include "AtlString.h"

namespace EnhancedFlash {

// Creates the process-wide bridge controller, which enters the bridge's
// components in the registry; calls while it exists do nothing.
void Initialize();
// Tears the bridge down at program exit, its components leaving the
// registry, so that nothing of it is left to the unordered end of the
// process; a later Initialize starts it anew.
void Shutdown();
// Whether the controller exists.
bool IsInitialized();
// The version of the bridge library that movies are told: "1.0.1".
CAtlString GetFlashLibraryVersion();
// 0 on the first call, then one more on each.
int GetUniqueID();

} // namespace EnhancedFlash
