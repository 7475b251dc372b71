// Deletes old files and folders left in the suite's temp folders.
#pragma once

#include "AtlString.h"
#include "orvelfileutils.h"

// Deletes the files of folder matching pattern that are days or more old.
void RemoveOldTempFiles(const COrvelDirectoryPath& folder, const CAtlString& pattern, int days);
// Removes, with everything in them, the subfolders of folder matching
// pattern that are days or more old.
void RemoveOldTempFolders(const COrvelDirectoryPath& folder, const CAtlString& pattern, int days);
// Clears day-old leftovers of the program, the marker tool and the gallery.
void RemoveOldFoliosetAndMarkerTempFiles();
