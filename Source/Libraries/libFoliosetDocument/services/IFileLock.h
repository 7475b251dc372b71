// A whole-file write lock held on an open file, by which an open document
// keeps other programs from taking it and the export tells a file that
// another program holds from one it may replace.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "orvelfileutils.h"

class IFileLock
{
public:
    virtual ~IFileLock() {}

    // The size in bytes of the file last given to Open; 0 before any.
    virtual int64_t GetLength() = 0;
    // Opens the file for reading and writing and takes the lock; false when
    // the file cannot be opened or another holder has it locked. Never
    // waits for a lock. The mode is kept for callers and not used.
    virtual bool Open(const COrvelFilePath& path, int mode) = 0;
    // Gives the lock up and closes the file; nothing when not open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Whether the lock is held and the path names the very file it holds:
    // false once another file has been put in its place.
    virtual bool LocksFileAt(const COrvelFilePath& path) const = 0;
    // Whether the held file has been written since the lock was taken.
    virtual bool WrittenSinceLocked() const = 0;
};

// A new lock that holds no file yet.
boost::shared_ptr<IFileLock> CreateFileLock();
// Whether some holder has the write lock on the existing file at the path:
// another program, or another lock object of this one. Takes no lock.
bool IsFileLockedByAnother(const COrvelFilePath& path);
