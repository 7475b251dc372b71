// Puts finished files of the recovery folder on disk on a thread of its
// own, in the order given, each written beside its target and renamed over
// it, so that the GUI thread only makes the text. What came of each file
// is told back on the thread that made the writer, from its event loop or
// from Finish.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WinTypes.h"

class QObject;

class CRecoveryFileWriter
{
public:
    // Told, on the writer's own thread, what came of a file.
    using Done = std::function<void(HRESULT)>;

    CRecoveryFileWriter();
    // Finishes every file given, telling none of them.
    ~CRecoveryFileWriter();
    CRecoveryFileWriter(const CRecoveryFileWriter&) = delete;
    CRecoveryFileWriter& operator=(const CRecoveryFileWriter&) = delete;

    // Whether files can be written in the background here: the thread needs
    // an event loop for the answers.
    static bool CanWriteHere();
    // Queues bytes for target (through staged, a file beside it).
    void Write(std::string bytes, std::string staged, std::string target, Done done);
    // Waits until every file given is on disk and tells what came of them.
    void Finish();
    // A file is still being written, or its answer not yet told.
    bool IsBusy() const;

private:
    struct Job {
        std::string bytes, staged, target;
        Done done;
    };
    struct Answer {
        HRESULT result;
        Done done;
    };
    void Run();
    static HRESULT WriteOne(const Job& job);
    // Tells the answers that came in.
    void Tell();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Idle;
    std::deque<Job> m_Jobs;
    std::vector<Answer> m_Answers;
    bool m_bWriting = false;
    bool m_bStop = false;
    // Answers are told through this object's event loop.
    std::unique_ptr<QObject> m_pHome;
    std::thread m_Thread;
};
