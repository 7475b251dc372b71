// A folder of this run's own in the user's temporary folder, made with a
// fresh name so that two conversions never share or empty each other's
// working files; removed with its content when the object goes.
#pragma once

#include "orvelfileutils.h"

class CPrivateTempFolder
{
public:
    explicit CPrivateTempFolder(const char* prefix);
    // The same inside parent, which must exist.
    CPrivateTempFolder(const COrvelDirectoryPath& parent, const char* prefix);
    ~CPrivateTempFolder();

    CPrivateTempFolder(const CPrivateTempFolder&) = delete;
    CPrivateTempFolder& operator=(const CPrivateTempFolder&) = delete;

    // False when the folder could not be made.
    bool IsValid() const { return !m_folder.IsEmptyPath(); }
    const COrvelDirectoryPath& GetFolder() const { return m_folder; }
    COrvelFilePath CreateFilePath(const CAtlString& name) const;
    // Puts the folder in place of target (which must be missing or empty,
    // on the same file system) with the usual permissions; it is then no
    // longer removed. False, keeping it, when the move fails.
    bool MoveTo(const COrvelDirectoryPath& target);
    // Hands the folder to the caller, who removes it: it stays when the
    // object goes.
    void Keep() { m_kept = true; }

private:
    void Make(const COrvelDirectoryPath& parent, const char* prefix);

    COrvelDirectoryPath m_folder;
    bool m_kept = false;
};
