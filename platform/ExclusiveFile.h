// New files made exclusively: a name no other writer can share, created with
// mode 0600 in one step, so that nobody can slip a link or a file of their
// own in between choosing the name and writing to it.
#pragma once

#include "orvelfileutils.h"

// A new empty file named prefix, six random characters and extension in the
// folder; its open descriptor (close-on-exec), or -1 with made untouched.
int CreateExclusiveFile(const COrvelDirectoryPath& folder, const char* prefix, const char* extension,
                        COrvelFilePath& made);

