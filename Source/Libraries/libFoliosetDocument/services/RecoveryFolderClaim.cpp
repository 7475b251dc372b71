#include "RecoveryFolderClaim.h"

#include "ICrashRecovery.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

CRecoveryFolderClaim::CRecoveryFolderClaim(const COrvelDirectoryPath& folder)
{
    Claim(folder);
}

CRecoveryFolderClaim::~CRecoveryFolderClaim()
{
    Release();
}

bool CRecoveryFolderClaim::Claim(const COrvelDirectoryPath& folder)
{
    if (m_fd >= 0)
        return true;
    if (folder.IsEmptyPath())
        return false;
    // A link in the folder's place is not followed: what it leads to is not
    // the document's.
    const int fd = ::open(folder.GetDirectoryPathStringA().GetString(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A lock of the open folder, not of a process: a second claim of the
    // same program is refused too.
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CRecoveryFolderClaim::Release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

COrvelDirectoryPath CRecoveryFolderClaim::ClaimNewFolder(const COrvelDirectoryPath& base, const CAtlString& name)
{
    Release();
    // A clean-up takes a folder at most now and then; a claim that keeps
    // failing (no descriptors left) must not leave a trail of folders.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const COrvelDirectoryPath folder = CreateUniqueWorkingFolder(base, name);
        if (folder.IsEmptyPath())
            return folder;
        // Held, and still the folder made: not one made again under the
        // name after a clean-up removed ours.
        struct stat held;
        struct stat named;
        if (Claim(folder) && ::fstat(m_fd, &held) == 0 &&
            ::lstat(folder.GetDirectoryPathStringA().GetString(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return folder;
        Release();
    }
    return COrvelDirectoryPath();
}

void CRecoveryFolderClaim::TakeFrom(CRecoveryFolderClaim& other)
{
    if (&other == this)
        return;
    Release();
    m_fd = other.m_fd;
    other.m_fd = -1;
}
