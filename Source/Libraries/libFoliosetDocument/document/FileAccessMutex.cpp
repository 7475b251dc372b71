/*
 * Defines the one lock object that the whole process shares.
 */
#include "FileAccessMutex.h"

std::mutex fileAccess_mutex;
