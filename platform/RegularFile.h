// Reading a file a user named without ever waiting on what is no file: a
// pipe, a device or a socket found where a file was expected is refused
// before it is opened, so that no thread blocks in the open and nothing is
// read from it.
#pragma once

#include <string>
#include <sys/stat.h>

namespace RegularFile {

// Whether the path (links followed) names a regular file.
bool Is(const std::string& path);

// A descriptor open for reading (close-on-exec) on the regular file the path
// names, or -1 with errno set: that of the failed look or open, EISDIR for a
// folder, EINVAL for any other kind of file. info, when given, gets the
// status of the file opened.
int OpenForReading(const std::string& path, struct stat* info = nullptr);

} // namespace RegularFile
