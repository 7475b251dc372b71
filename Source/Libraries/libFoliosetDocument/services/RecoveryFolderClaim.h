// A running program's claim on the working folder of one of its documents:
// an exclusive lock on the folder itself, held while the claim lives and
// dropped by the system when the program ends, crashed or not. The start-up
// scan of recovery folders passes a claimed folder over, so that it never
// takes a living document (of another run or of its own) for a crashed one.
#pragma once

#include "orvelfileutils.h"

class CRecoveryFolderClaim
{
public:
    CRecoveryFolderClaim() = default;
    // Claims the folder when no one holds it; never waits.
    explicit CRecoveryFolderClaim(const COrvelDirectoryPath& folder);
    ~CRecoveryFolderClaim();
    CRecoveryFolderClaim(const CRecoveryFolderClaim&) = delete;
    CRecoveryFolderClaim& operator=(const CRecoveryFolderClaim&) = delete;

    // Tries again when the claim is not held (the folder may not have
    // existed yet); true when it is held now.
    bool Claim(const COrvelDirectoryPath& folder);
    bool IsHeld() const { return m_fd >= 0; }
    void Release();
    // Makes a new folder below base as CreateUniqueWorkingFolder does and
    // claims it at once; empty when none could be made. A folder that
    // another program's clean-up took between the two is left to it.
    COrvelDirectoryPath ClaimNewFolder(const COrvelDirectoryPath& base, const CAtlString& name);
    // The held claim moves here; the other holds none after.
    void TakeFrom(CRecoveryFolderClaim& other);

private:
    int m_fd = -1;
};
