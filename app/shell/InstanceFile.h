// The instance file "folioset.pid": one decimal process id and a line feed
// per run (the id followed by " unmarked" for a run that the system refused
// its mark, below). While an object of this class lives it holds an exclusive lock on
// the file, so that two runs starting together take turns over the test for
// a live run, the clean-up, the append and the claim of a temporary folder.
#pragma once

#include <QString>

#include <sys/types.h>

class CInstanceFile
{
public:
    // Opens the file, creating it when missing, and waits for the lock.
    explicit CInstanceFile(const QString& path);
    ~CInstanceFile();
    CInstanceFile(const CInstanceFile&) = delete;
    CInstanceFile& operator=(const CInstanceFile&) = delete;

    // Whether another run named in the file is still alive: one that holds
    // its mark (below). A run that ended, killed or not, holds none, even
    // while it is an unreaped zombie or another process has taken its id
    // over. A run that holds no mark lives while a process of its id has
    // not ended. Lines that are no positive number, and this process's own
    // id, are passed over.
    bool isOtherInstanceRunning() const;
    // Empties the file (in place, so the lock stays on it).
    void clear();
    // Appends the id and a line feed; false when the file cannot be written.
    // For this process's own id the run also takes its mark: a shared lock
    // on the byte of the file at the id, held until the process ends (the
    // system lets it go then, however the process ends). Where the mark is
    // refused, the line says so.
    bool append(pid_t pid);

private:
    QString m_path;
    int m_fd = -1;
};
