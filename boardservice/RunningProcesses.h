// Finds the user's running processes by their program file, so that a
// companion program is not started twice.
#pragma once

#include <string>
#include <sys/types.h>

// The id of a process of this user whose program file is exactly path
// (after resolving links), or 0 when there is none or /proc cannot be read.
// Processes that only name the path in their arguments do not count.
pid_t FindRunningProgram(const std::string& path);
