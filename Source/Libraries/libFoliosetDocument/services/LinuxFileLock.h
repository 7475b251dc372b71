// The file lock on open-file-description locks: each lock belongs to its
// own descriptor, so closing one file of the process never drops a lock
// that another descriptor holds on the same file, and a second lock of the
// same process on the same file is refused like another program's.
#pragma once

#include <ctime>

#include "IFileLock.h"

class CLinuxFileLock : public IFileLock
{
public:
    CLinuxFileLock() = default;
    ~CLinuxFileLock() override;
    CLinuxFileLock(const CLinuxFileLock&) = delete;
    CLinuxFileLock& operator=(const CLinuxFileLock&) = delete;

    int64_t GetLength() override;
    bool Open(const COrvelFilePath& path, int mode) override;
    void Close() override;
    bool IsOpen() const override { return m_fd >= 0; }
    bool LocksFileAt(const COrvelFilePath& path) const override;
    bool WrittenSinceLocked() const override;

private:
    COrvelFilePath m_Path;
    int m_fd = -1;
    // The locked file's size and time of last writing when it was locked.
    int64_t m_LockedSize = 0;
    struct timespec m_LockedWritten = {};
};
