// A one-word flag in a small System V shared-memory segment that the
// programs of the suite can see (the main program raises it before it
// enters its event loop).
#pragma once

#include "WinTypes.h"

BOOL SetSharedMemFlagValue(int value);
int GetSharedMemFlagValue();
void DeleteSharedMemFlagMemory();
