// Changes to folders: create with parents, remove, empty, copy or move a
// tree, delete files by pattern. Names starting with '.' are never touched.
#pragma once

#include "WinTypes.h"
#include "AtlString.h"
#include "orvelfileutils.h"

class CDirectoryManipulator
{
public:
    static bool CreateDirectory(const COrvelDirectoryPath& folder);
    // Only an empty folder can be removed.
    static bool RemoveDirectory(const COrvelDirectoryPath& folder);
    static bool RemoveFilesFromDirectory(const COrvelDirectoryPath& folder,
                                         const CAtlString& pattern);
    static bool RemoveAllFilesAndSubDirectories(const COrvelDirectoryPath& folder);
    static bool RemoveDirectoryAndContents(const COrvelDirectoryPath& folder);
    static HRESULT RecursivelyCopyDirectory(const COrvelDirectoryPath& from,
                                            const COrvelDirectoryPath& to, bool move);
};
