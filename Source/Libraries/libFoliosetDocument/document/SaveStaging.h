// Where a save puts the files it writes for the lesson's archive when the
// working folder's disk has no room for them: a folder of its own beside
// the target, made when first needed and removed with this object.
#pragma once

#include "orvelfileutils.h"

class CSaveStaging
{
public:
    // Files of the working folder are staged under the same names below
    // a folder beside target.
    CSaveStaging(const COrvelDirectoryPath& workingFolder, const COrvelFilePath& target);
    ~CSaveStaging();
    CSaveStaging(const CSaveStaging&) = delete;
    CSaveStaging& operator=(const CSaveStaging&) = delete;

    // Where the working folder's file goes instead (its folders made);
    // empty when the staging folder cannot be made.
    COrvelFilePath StagedPathOf(const COrvelFilePath& workingFile);
    // The staging folder, made; empty when it cannot be made.
    COrvelDirectoryPath Folder();
    // The staged file in place of the working folder's one, when there is one.
    COrvelFilePath Replace(const COrvelFilePath& workingFile) const;
    bool Holds(const COrvelFilePath& file) const;

    // Whether a write into the folder that failed with result found its
    // disk full. Its own error tells; only for a writer whose error does not
    // tell why is the room left asked (HasNoRoom), which is measured after
    // the failure, when the failed write's part is gone again.
    static bool FoundNoRoom(HRESULT result, const COrvelDirectoryPath& folder);
    // Whether the folder's disk has so little room left that a failed
    // write there, which does not tell why, is put down to it.
    static bool HasNoRoom(const COrvelDirectoryPath& folder);

private:
    COrvelDirectoryPath m_WorkingFolder;
    COrvelDirectoryPath m_Folder;
    bool m_bMade = false;
};
