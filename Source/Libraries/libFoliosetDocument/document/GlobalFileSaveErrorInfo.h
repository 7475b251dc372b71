// The process-wide list of errors met during the current file save, so that
// a save can tell the user what went wrong after it finished.
#pragma once

#include <vector>

#include "AtlString.h"
#include "WinTypes.h"

class CGlobalFileSaveErrorInfo
{
public:
    struct Entry {
        CAtlStringA file;
        int line;
        long result;
        CAtlString text;
    };

    static void noteErrorOccurred(const char* file, int line, long result, CAtlString text);
    static std::vector<Entry> GetErrors();
    // Called when a new save starts.
    static void Clear();
    // Empties the list, so that a caller can take the problems of one save.
    static void beginFileSave();
    // Moves the records into out (emptied first); false when there were none.
    static bool endFileSave(std::vector<Entry>& out);
};
