// Counts running programs of the current user by command name, so that a
// tool can tell whether another copy of itself, or the main program, runs.
#pragma once

#include "AtlString.h"

// How many lines of the user's process list (one command name a line,
// under the header line "COMMAND") hold the first 14 characters of the
// name; the header counts like any other line, so an empty name counts
// every process plus one. 0 when the process list cannot be read.
int GetProcessInstanceCount(const char* name);
// The name as Latin-1 text.
int GetProcessInstanceCount(const CAtlString& name);
