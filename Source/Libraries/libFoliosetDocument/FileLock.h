// The file lock on open-file-description locks: each lock belongs to its
// own descriptor, so closing one file of the process never drops a lock
// that another descriptor holds on the same file.
#pragma once

#include "IFileLock.h"

class CFileLock : public IFileLock
{
public:
    CFileLock() = default;
    ~CFileLock() override;
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    bool Open(const COrvelFilePath& path, int mode) override;
    void Close() override;
    bool IsOpen() const override { return m_fd >= 0; }

private:
    int m_fd = -1;
};
