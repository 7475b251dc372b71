// A pipe made where a test names a file, and whether anything opened it to
// read. A thread keeps trying to open it for writing without waiting, which
// succeeds only while a reader holds it or waits in its open; the try then
// lets that reader go on (it reads an empty file), so that code which waits
// on a pipe fails its test instead of hanging it.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class PipeWatch
{
public:
    explicit PipeWatch(const std::string& path) : m_path(path)
    {
        m_made = ::mkfifo(path.c_str(), 0666) == 0;
        if (m_made)
            m_thread = std::thread([this] { watch(); });
    }
    ~PipeWatch()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    bool Made() const { return m_made; }
    bool OpenedToRead() const { return m_opened; }

private:
    void watch()
    {
        while (!m_stop) {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::string m_path;
    bool m_made = false;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
