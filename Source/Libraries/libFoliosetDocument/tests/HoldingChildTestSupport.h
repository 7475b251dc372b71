// Another running program for the tests: a child process that takes
// something (a file lock, a folder claim, a mark in the instance file) and
// holds it until the holder in the test goes, or until it is killed.
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class CHoldingChild
{
public:
    // take runs in the child; what it takes must outlive it there (the child
    // ends with _exit, so it may simply be left allocated).
    explicit CHoldingChild(const std::function<bool()>& take)
    {
        int ready[2], stop[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(stop), 0);
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            close(stop[1]);
            const char taken = take() ? 1 : 0;
            (void)!write(ready[1], &taken, 1);
            char byte;
            (void)!read(stop[0], &byte, 1);
            _exit(0);
        }
        close(ready[1]);
        close(stop[0]);
        m_stop = stop[1];
        char taken = 0;
        EXPECT_EQ(read(ready[0], &taken, 1), 1);
        close(ready[0]);
        m_taken = taken == 1;
    }
    ~CHoldingChild() { Release(); }
    CHoldingChild(const CHoldingChild&) = delete;
    CHoldingChild& operator=(const CHoldingChild&) = delete;

    bool Taken() const { return m_taken; }
    pid_t Pid() const { return m_pid; }
    // Ends the child as a crash would, and waits until it has ended without
    // reaping it: a zombie, its id still taken, until Release.
    void Kill()
    {
        if (m_pid < 0)
            return;
        kill(m_pid, SIGKILL);
        siginfo_t info;
        EXPECT_EQ(waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT), 0);
    }
    // Lets the child end, giving up what it holds.
    void Release()
    {
        if (m_pid < 0)
            return;
        close(m_stop);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_stop = -1;
    bool m_taken = false;
};
