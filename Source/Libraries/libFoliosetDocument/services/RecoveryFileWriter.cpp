/*
 * Passes jobs from callers to one writing thread and their results back. Write queues a job and
 * wakes Run, which takes jobs from the front, writes them through WriteOne with the mutex
 * released, and stores an answer. Tell then hands the answers to their callbacks, called either by
 * a queued event on m_pHome or directly by Finish. The queue, the answers and both flags are
 * shared between the threads and change under m_Mutex.
 */
#include "RecoveryFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QObject>

#include "AtomicFileReplace.h"
#include "WinBase.h"

// m_Thread is declared last in the class, so the mutex, the queue and m_pHome exist before Run
// starts using them.
CRecoveryFileWriter::CRecoveryFileWriter() : m_pHome(new QObject()), m_Thread([this] { Run(); }) {}

CRecoveryFileWriter::~CRecoveryFileWriter()
{
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Idle.wait(lock, [this] { return m_Jobs.empty() && !m_bWriting; });
        m_bStop = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

bool CRecoveryFileWriter::CanWriteHere()
{
    return QAbstractEventDispatcher::instance() != nullptr;
}

void CRecoveryFileWriter::Write(std::string bytes, std::string staged, std::string target, Done done)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Jobs.push_back({std::move(bytes), std::move(staged), std::move(target), std::move(done)});
    }
    m_Wake.notify_one();
}

void CRecoveryFileWriter::Finish()
{
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Idle.wait(lock, [this] { return m_Jobs.empty() && !m_bWriting; });
    }
    // Called with the lock released, since Tell takes the same mutex, which is not recursive.
    Tell();
}

bool CRecoveryFileWriter::IsBusy() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return !m_Jobs.empty() || m_bWriting || !m_Answers.empty();
}

void CRecoveryFileWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_bStop || !m_Jobs.empty(); });
        if (m_Jobs.empty())
            return;
        Job job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        // Set under the same lock that emptied the queue: otherwise a waiter could see no jobs and
        // take the file in hand for finished.
        m_bWriting = true;
        lock.unlock();
        const HRESULT result = WriteOne(job);
        lock.lock();
        // Stored before m_bWriting is cleared, so that Finish, once woken, finds the last answer
        // too.
        m_Answers.push_back({result, std::move(job.done)});
        m_bWriting = false;
        if (m_Jobs.empty())
            m_Idle.notify_all();
        QMetaObject::invokeMethod(m_pHome.get(), [this] { Tell(); }, Qt::QueuedConnection);
    }
}

HRESULT CRecoveryFileWriter::WriteOne(const Job& job)
{
    ::unlink(job.staged.c_str());
    FILE* file = std::fopen(job.staged.c_str(), "wb");
    if (!file)
        return WriteErrorAsHRESULT(errno);
    errno = 0;
    bool written = std::fwrite(job.bytes.data(), 1, job.bytes.size(), file) == job.bytes.size();
    // The call stands before the && so that it runs even after a short write; fclose below
    // likewise.
    written = std::fflush(file) == 0 && written;
    const int error = errno;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        const int failure = error ? error : errno;
        ::unlink(job.staged.c_str());
        return WriteErrorAsHRESULT(failure);
    }
    // Forced to the disk and renamed over the target: a crash leaves the old
    // file or the new one, never a part.
    return AtomicFileReplace::MoveOver(job.staged, job.target) ? S_OK : E_FAIL;
}

void CRecoveryFileWriter::Tell()
{
    std::vector<Answer> answers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Swapped out so that callbacks run unlocked and may call Write. After three files end
        // before the event loop turns, the first Tell hands out three answers and the next two
        // find none.
        answers.swap(m_Answers);
    }
    for (Answer& answer : answers)
        if (answer.done)
            answer.done(answer.result);
}
