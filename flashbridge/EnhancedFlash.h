// Start and end of the Flash bridge for the whole process: the main
// program initialises it once at start and shuts it down after its event
// loop has ended.
#pragma once

#include "AtlString.h"

namespace EnhancedFlash {

// Creates the process-wide bridge controller on the first call (it lives
// until the process ends); later calls do nothing.
void Initialize();
// Does nothing: the controller stays until the process ends.
void Shutdown();
// Whether Initialize has made the controller.
bool IsInitialized();
// The version of the bridge library that movies are told: "1.0.1".
CAtlString GetFlashLibraryVersion();

} // namespace EnhancedFlash
